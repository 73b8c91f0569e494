#pragma once
// The build progress window: the source being copied above a bar. It stays on top of its
// owner, centred, without a close button, while a build runs.

#include <QDialog>
#include <cstdint>

class QLabel;

namespace widgets {
class ctlProgress;
}

namespace author {

class frmProgress : public QDialog {
    Q_OBJECT

public:
    explicit frmProgress(QWidget* owner);

    void ShowSource(const QString& label);
    // Ranges of packs may exceed what the bar counts in: they are scaled to it.
    void SetRange(std::int64_t first, std::int64_t last);
    void SetValue(std::int64_t value);

    QString Source() const;
    int BarValue() const;

protected:
    void reject() override {}  // Esc does not end a build

private:
    QLabel* labBuildFile_;
    widgets::ctlProgress* BuildProgBar_;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
};

}  // namespace author
