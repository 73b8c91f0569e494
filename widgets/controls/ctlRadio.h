#pragma once
// A whole group of radio buttons in one control, each placed freely inside it, so that a
// choice is one value (Selected, counted from 0) with one event. Hidden radios keep their
// index. The control sizes itself to hold every visible radio with its caption.

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace widgets {

class PropertyBag;

class ctlRadio : public QWidget {
    Q_OBJECT

public:
    // More radios than this are not made (from a stored count or SetRadio).
    static constexpr int kMaxRadios = 1000;
    // SetRadio's "leave it as it is".
    static constexpr int kUnchanged = -999;

    explicit ctlRadio(QWidget* parent = nullptr);

    // A new instance on a window: each radio's caption is "Radio " and its index.
    void InitProperties();
    // Stored as "ENABLED", "COUNT", "SELECTED", "FONT", and for each radio i "X" + i, "Y" + i,
    // "CAPTION" + i, "VISIBLE" + i, "ENABLED" + i and "TOOLTIP" + i; only what differs from
    // the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int Count() const { return static_cast<int>(radios_.size()); }
    // 1 or more: keeps the radios there are and adds default ones, or drops the last ones.
    void SetCount(int count);
    // Any index may be set, also that of a hidden or disabled radio; no event.
    int Selected() const { return selected_; }
    void SetSelected(int index);

    // Reading outside 0 .. Count - 1 gives 0 (false), or "False" for the texts; writing there
    // is ignored.
    int RadioX(int i) const;
    void SetRadioX(int i, int x);
    int RadioY(int i) const;
    void SetRadioY(int i, int y);
    QString RadioCaption(int i) const;
    void SetRadioCaption(int i, const QString& caption);
    bool RadioVisible(int i) const;
    void SetRadioVisible(int i, bool visible);
    bool RadioEnabled(int i) const;
    void SetRadioEnabled(int i, bool enabled);
    QString RadioToolTip(int i) const;
    void SetRadioToolTip(int i, const QString& tip);
    // Several values at once: x or y of -999 and a tool tip of "-999" leave that value as it
    // is. An index at or beyond Count enlarges the group to index + 1 radios.
    void SetRadio(int index, const QString& caption, int x, int y, const QString& toolTip);

    // The tool tip away from the radios.
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag);

    // The union of the radio's 10 x 10 circle and its caption; empty while it is hidden.
    QRect HitRect(int i) const;
    // The first visible, enabled radio whose hit rectangle holds the point, or -1.
    int RadioAt(QPoint point) const;

    QSize sizeHint() const override { return size_; }

signals:
    // Every click on a radio, also on the one already selected.
    void RadioClicked(int previous, int current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Radio {
        int x = 0;
        int y = 0;
        QString caption;
        bool visible = true;
        bool enabled = true;
        QString toolTip;
        QRect hit;
    };

    static Radio DefaultRadio(int index);
    bool Has(int i) const { return i >= 0 && i < Count(); }
    // Hit rectangles and the control's size, after every change.
    void LayOut();
    void PaintRadio(QPainter& painter, int i) const;

    std::vector<Radio> radios_;
    int selected_ = 0;
    QString tag_;
    QSize size_{100, 32};
};

}  // namespace widgets
