#pragma once
// The radio group's design-time page "Radio Data": one line per radio, "V" or nothing, "E" or
// nothing, its x and y, its caption and its tool tip; applying sets the group from the lines.

#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "widgets/pages/ListPage.h"

namespace widgets {

class ctlCheck;
class ctlRadio;
class ctlSpin;

class propRadioData : public ListPage {
    Q_OBJECT

public:
    struct Line {
        bool visible = true;
        bool enabled = true;
        int x = 0;
        int y = 0;
        QString caption;
        QString tip;
    };

    explicit propRadioData(ctlRadio& radio, QWidget* parent = nullptr);

    // The selected line, as the boxes edit it.
    void SetCaption(const QString& caption);
    void SetTip(const QString& tip);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetX(int x);
    void SetY(int y);

protected:
    int Lines() const override { return static_cast<int>(lines_.size()); }
    QString TextOf(int line) const override;
    void InsertDefault(int at) override;
    void Remove(int line) override;
    void Swap(int a, int b) override;
    void LoadEditors(int line) override;
    void ApplyToControl() override;

private:
    ctlRadio& radio_;
    std::vector<Line> lines_;
    QPointer<QLineEdit> caption_;
    QPointer<QLineEdit> tip_;
    QPointer<ctlCheck> visible_;
    QPointer<ctlCheck> enabled_;
    QPointer<ctlSpin> x_;
    QPointer<ctlSpin> y_;
};

}  // namespace widgets
