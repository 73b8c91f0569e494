#pragma once
// "Special Effect": the effect chooser. It lists the built-in effects and then the effect
// files of the effects folder, previews a block effect from the previous slide's picture to
// this slide's, and hands back the effect and the Reverse flag when accepted.

#include <QDialog>
#include <QImage>
#include <filesystem>

class QStringListModel;
class QTableView;

namespace widgets {
class ctlBtn;
class ctlCheck;
}  // namespace widgets

namespace author {

class BlockPreview;

class frmFXSelect : public QDialog {
    Q_OBJECT

public:
    // `effect` and `reverse` are the slide's; `previous` and `current` the previous slide's
    // and this slide's pictures (8-bit indexed, as the preview shows them).
    frmFXSelect(QWidget* owner, const std::filesystem::path& effectsFolder, const QString& effect,
                bool reverse, const QImage& previous, const QImage& current);

    // True when the user accepted; then the chosen name and Reverse flag.
    bool Chosen() const { return chosen_; }
    QString ChosenName() const { return chosenName_; }
    bool ChosenReverse() const { return chosenReverse_; }

    // For tests and screenshots.
    QStringList Names() const;
    int SelectedRow() const;
    void SelectRow(int row);
    QTableView* EffectList() const { return list_; }
    widgets::ctlCheck* ReverseBox() const { return reverse_; }
    BlockPreview* Preview() const { return preview_; }
    widgets::ctlBtn* OkButton() const { return ok_; }
    widgets::ctlBtn* CancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void RowChosen();
    void PreviewEffect();
    void StopPreview();
    void ChosenPic(bool accept);

    std::filesystem::path effectsFolder_;
    QImage previous_;
    QImage current_;
    QStringListModel* names_ = nullptr;
    QTableView* list_ = nullptr;
    BlockPreview* preview_ = nullptr;
    widgets::ctlCheck* reverse_ = nullptr;
    widgets::ctlBtn* ok_ = nullptr;
    widgets::ctlBtn* cancel_ = nullptr;
    QString chosenName_;
    bool chosenReverse_ = false;
    bool chosen_ = false;
    bool loading_ = true;
    bool closing_ = false;
    bool wasInactive_ = false;
};

}  // namespace author
