#pragma once
// The tab strip's design-time page "Tab Data": one line per tab, "VIS" or nothing, its caption
// and its tool tip; applying sets the strip's tabs from the lines.

#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "widgets/pages/ListPage.h"

namespace widgets {

class ctlCheck;
class ctlTabs;

class propTabData : public ListPage {
    Q_OBJECT

public:
    struct Line {
        bool visible = true;
        QString caption;
        QString tip;
    };

    explicit propTabData(ctlTabs& tabs, QWidget* parent = nullptr);

    // The selected line's caption, tool tip and visibility, as the boxes edit them.
    void SetCaption(const QString& caption);
    void SetTip(const QString& tip);
    void SetVisible(bool visible);

protected:
    int Lines() const override { return static_cast<int>(lines_.size()); }
    QString TextOf(int line) const override;
    void InsertDefault(int at) override;
    void Remove(int line) override;
    void Swap(int a, int b) override;
    void LoadEditors(int line) override;
    void ApplyToControl() override;

private:
    ctlTabs& tabs_;
    std::vector<Line> lines_;
    QPointer<QLineEdit> caption_;
    QPointer<QLineEdit> tip_;
    QPointer<ctlCheck> visible_;
};

}  // namespace widgets
