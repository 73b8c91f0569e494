/*
 * Builds a fixed-size dialog with a label and a progress bar inside a frame. The bar always counts
 * 0 to 10000; SetRange records the caller's first and last, and SetValue scales into that span.
 * The label shows an elided path while its tooltip keeps the full text, which Source reads back.
 */
#include "author/app/progress/frmProgress.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlProgress.h"

namespace author {
namespace {

constexpr int BarSteps = 10000;

}  // namespace

frmProgress::frmProgress(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Build Progress"));
    setFixedSize(420, 92);
    auto* frame = new widgets::ctlFrame(this);
    frame->SetCaption(QStringLiteral(" "));
    // Geometry is absolute: the dialog is fixed at 420 x 92, so nothing is laid out by a layout
    // manager.
    frame->setGeometry(8, 4, 404, 80);
    labBuildFile_ = new QLabel(frame);
    labBuildFile_->setGeometry(10, 12, 384, 20);
    labBuildFile_->setTextFormat(Qt::PlainText);
    BuildProgBar_ = new widgets::ctlProgress(frame);
    BuildProgBar_->InitProperties();
    BuildProgBar_->SetGap(1);
    BuildProgBar_->SetMax(BarSteps);
    BuildProgBar_->setGeometry(10, 40, 384, 22);
}

void frmProgress::ShowSource(const QString& label) {
    // A long path keeps its start and its file name.
    labBuildFile_->setText(
        labBuildFile_->fontMetrics().elidedText(label, Qt::ElideMiddle, labBuildFile_->width()));
    labBuildFile_->setToolTip(label);
}

void frmProgress::SetRange(std::int64_t first, std::int64_t last) {
    first_ = first;
    // A last below first becomes first, so the span used by SetValue is never negative.
    last_ = std::max(first, last);
}

void frmProgress::SetValue(std::int64_t value) {
    const std::int64_t span = last_ - first_;
    const std::int64_t at = std::clamp(value, first_, last_) - first_;
    // With a range of 0 to 200000, a value of 50000 gives 50000 * 10000 / 200000 = 2500. An empty
    // span fills the bar.
    BuildProgBar_->SetValue(span == 0 ? BarSteps : static_cast<int>(at * BarSteps / span));
}

QString frmProgress::Source() const {
    // The tooltip holds the unelided label text, so it is returned rather than the shown text.
    return labBuildFile_->toolTip();
}

int frmProgress::BarValue() const {
    return BuildProgBar_->Value();
}

}  // namespace author
