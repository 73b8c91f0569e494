#pragma once
// The check box: an 11 x 11 sunken box left or right of a word-wrapped caption, marked with a
// tick, a cross or a filled square while Value is true. Each click and each double click
// toggles Value.

#include <QColor>
#include <QWidget>

namespace widgets {

class PropertyBag;

class ctlCheck : public QWidget {
    Q_OBJECT

public:
    enum Alignments { BoxLeft = 0, BoxRight = 1 };
    enum Styles { Tick = 0, Cross = 1, Filled = 2 };

    explicit ctlCheck(QWidget* parent = nullptr);

    // A new instance on a window: its caption is its own name.
    void InitProperties();
    // Stored as "VALUE", "ALIGNMENT", "ENABLED", "STYLE", "CAPTION", "BACKCOLOR", "FORECOLOR"
    // and "FONT"; only what differs from the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    bool Value() const { return value_; }
    // A program's change raises no Click.
    void SetValue(bool value);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    int Style() const { return style_; }
    void SetStyle(int style);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Unset colours follow the system: button face and button text.
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);

    // The box's place: (0, 1), or (width - 11, 1) with the box on the right.
    QRect BoxRect() const;

    QSize sizeHint() const override { return {100, 17}; }

signals:
    // After Value changed by a click or a double click.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Toggle();
    void PaintMark(QPainter& painter, const QRect& box, const QColor& color) const;

    bool value_ = false;
    int alignment_ = BoxLeft;
    int style_ = Tick;
    QString caption_;
    QColor backColor_, foreColor_;  // invalid: follow the system
    bool pressed_ = false;
    // The release that ends a double click has been counted by the double click itself.
    bool releaseCounted_ = false;
};

}  // namespace widgets
