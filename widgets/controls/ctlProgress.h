#pragma once
// The progress bar: a sunken outer edge round a bar that fills from the left in proportion to
// Value within Min .. Max, Gap pixels inside the edge.

#include <QColor>
#include <QWidget>

namespace widgets {

class PropertyBag;

class ctlProgress : public QWidget {
    Q_OBJECT

public:
    explicit ctlProgress(QWidget* parent = nullptr);

    // A new instance on a window: a gap of 1 pixel.
    void InitProperties();
    // Stored as "PROGRESSCOLOR", "GAP", "MIN", "MAX", "VALUE" and "ENABLED"; only what differs
    // from the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Unset: the system's active title bar colour.
    QColor ProgressColor() const;
    void SetProgressColor(const QColor& color);
    int Gap() const { return gap_; }
    void SetGap(int gap);
    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Value() const { return value_; }
    // Raised to Min, then lowered to Max; an unchanged value draws nothing.
    void SetValue(int value);

    // The filled part, empty when there is none (also while disabled).
    QRect BarRect() const;

    QSize sizeHint() const override { return {200, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor progressColor_;  // invalid: follow the system
    int gap_ = 0;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

}  // namespace widgets
