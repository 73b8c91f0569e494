#pragma once
// The window of an open popup menu: draws the rows, follows the mouse and the keys, and ends
// the menu with the row chosen or with none.

#include <QWidget>
#include <vector>

#include "widgets/skin/MenuItem.h"

namespace widgets {

class frmMenus : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstRowTop = 4;
    static constexpr int ExtraHeight = 9;  // below the rows and above the first
    static constexpr int StripLeft = 2;
    static constexpr int StripRight = 17;
    static QColor DisabledColor() { return {0x32, 0x32, 0x32}; }

    frmMenus(std::vector<MenuItem> items, MenuLook look, QWidget* parent = nullptr);

    // Sizes the window for its rows and places its top left corner at `topLeft` (global),
    // moved up and left as far as needed to keep it on the screen.
    void Place(QPoint topLeft);

    const std::vector<MenuItem>& Items() const { return items_; }
    int ItemHeight() const { return itemHeight_; }
    int TextX() const;
    int IconX() const;
    // The 1-based row at a point of the window, -1 outside the rows.
    int RowAt(QPoint pos) const;
    QRect RowRect(int row) const;
    int HotRow() const { return hotRow_; }
    bool IsFinished() const { return finished_; }
    // The row chosen when the menu ended, -1 for none.
    int ChosenRow() const { return chosenRow_; }

signals:
    void Finished(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Finish(int row);
    void SetHot(int row);
    // The next choosable row from `from` in `step` direction, wrapping; -1 when none.
    int NextChoosable(int from, int step) const;
    void PaintLeftStrip(class QPainter& painter) const;

    std::vector<MenuItem> items_;
    MenuLook look_;
    int itemHeight_ = 0;
    int hotRow_ = -1;
    int chosenRow_ = -1;
    bool pressed_ = false;
    bool finished_ = false;
};

}  // namespace widgets
