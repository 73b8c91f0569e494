// The Slides tab's commands on slides: the list, the images, the colours and the effects.
// Each changes exactly the slides it names (the selected ones from slide 0 or from slide 1),
// then shows the current slide again.

#include <QApplication>
#include <QTableView>

#include "author/app/FileDialogs.h"
#include "author/app/models/SlideImages.h"
#include "author/app/slides/PictureWork.h"
#include "author/app/slides/SlidesMenus.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/app/slides/frmFXSelect.h"
#include "author/slides/EffectNames.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"

namespace author {
namespace {

// "All Formats" also shows the long spellings cameras and scanners use (.jpeg, .tiff).
const QString ImageFilter = QStringLiteral(
    "All Formats|*.bmp;*.gif;*.jpg;*.jpeg;*.pcx;*.pic;*.png;*.tga;*.tif;*.tiff|"
    "BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPG (*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|PIC (*.pic)|*.pic|"
    "PNG (*.png)|*.png|TGA (*.tga)|*.tga|TIF (*.tif)|*.tif");

}  // namespace

// --- The list -----------------------------------------------------------------------------

void SlidesPanel::NewSlide() {
    if (Room(1)) {
        list_.AddSlide(true);
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::CopySlide() {
    if (Room(1)) {
        list_.AddSlide(false);
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::DeleteSlides() {
    list_.RemoveSelected();
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::DeleteImagesOnly() {
    const std::vector<int> chosen = list_.SelectedFrom(1);
    for (const int n : chosen) {
        list_[n].SetImagePath({});
    }
    Rebuild(chosen, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::SelectAllSlides() {
    list_.SelectAll();
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::MoveUp() {
    if (!list_.MoveCurrentUp()) {
        QApplication::beep();
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::MoveDown() {
    if (!list_.MoveCurrentDown()) {
        QApplication::beep();
    }
    ShowSlide(list_.Current(), StoredPicture);
}

// --- Images -------------------------------------------------------------------------------

void SlidesPanel::LoadImages() {
    // The dialog proposes the current slide's image; the settings' picFile is carried over
    // as it was read, never changed by loading images.
    const QString start = QString::fromStdString(list_[list_.Current()].ImagePath());
    const QStringList paths = SelectedPaths(shell_.ShowFileDialog(
        QStringLiteral("OPENPIC"), ImageFilter, QStringLiteral("Select an Image File"), start));
    if (paths.isEmpty()) {
        return;
    }

    if (paths.size() > 1) {
        // Each image a new slide at the end, in the dialog's order.
        if (!Room(static_cast<int>(paths.size()))) {
            return;
        }
        const QStringList unreadable = AddImageSlides(Owner(), list_, paths, [this](int n) {
            RefreshView(n);
            c_.vs->scrollToBottom();
        });
        ShowSlide(list_.Current(), StoredPicture);
        if (!unreadable.isEmpty()) {
            Warn(QStringLiteral("These images could not be read; their slides show the "
                                "background colour only:\n") +
                 unreadable.join(QLatin1Char('\n')));
        }
        return;
    }

    // One image for every selected slide from 1, but not where the effect clears the screen.
    const std::vector<int> selected = list_.SelectedFrom(0);
    if (selected == std::vector<int>{0}) {
        Warn(QStringLiteral("First image must be a clear screen"));
        return;
    }
    std::vector<int> changed;
    bool leftUnchanged = false;
    for (const int n : list_.SelectedFrom(1)) {
        if (slides::SameName(list_[n].Effect(), slides::ClearScreenEffect)) {
            leftUnchanged = true;
            continue;
        }
        list_[n].SetImagePath(paths.front().toStdString());
        changed.push_back(n);
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
    if (leftUnchanged) {
        Warn(
            QStringLiteral("You cannot add an image where the special effect is 'Clear "
                           "Screen'.\nAt least one image was not changed."));
    }
    for (const int n : changed) {
        if (!list_[n].pictures.imageRead) {
            Warn(QStringLiteral("This image could not be read; its slides show the background "
                                "colour only:\n") +
                 paths.front());
            break;
        }
    }
}

void SlidesPanel::ResizeClicked() {
    if (updating_) {
        return;
    }
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(0)) {
        if (list_[n].Number(slides::ResizeField) != c_.resize->Selected()) {
            list_[n].SetNumber(slides::ResizeField, c_.resize->Selected());
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::AlignClicked() {
    if (updating_) {
        return;
    }
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(0)) {
        if (list_[n].Number(slides::AlignField) != c_.align->Selected()) {
            list_[n].SetNumber(slides::AlignField, c_.align->Selected());
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::CropClicked() {
    if (updating_) {
        return;
    }
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(0)) {
        if (list_[n].Number(slides::CropField) != c_.crop->Selected()) {
            list_[n].SetNumber(slides::CropField, c_.crop->Selected());
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::DitheredClicked() {
    if (updating_) {
        return;
    }
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(1)) {
        if (list_[n].Dither() != c_.dithered->Value()) {
            list_[n].SetFlag(slides::DitherField, c_.dithered->Value());
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::Palette);
    ShowSlide(list_.Current(), StoredPicture);
}

// --- Colours ------------------------------------------------------------------------------

void SlidesPanel::ColoursMenu(int index) {
    colourIndex_ = index;
    switch (ShowColoursMenu()) {
        case ColoursChoice::SetBorderColour:
            SetBorderColour(colourIndex_);
            break;
        case ColoursChoice::SetBackgroundColour:
            SetBackgroundColour(colourIndex_);
            break;
        case ColoursChoice::CustomBackgroundColour:
            ChooseBackground();
            break;
        case ColoursChoice::LoadImage:
            LoadImages();
            break;
        case ColoursChoice::Nothing:
            break;
    }
}

void SlidesPanel::SetBorderColour(int index) {
    for (const int n : list_.SelectedFrom(0)) {
        list_[n].SetNumber(slides::BorderField, index);
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::SetBackgroundColour(int index) {
    const auto colour =
        static_cast<std::int32_t>(list_[list_.Current()].PaletteColour(index & 0x0F));
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(0)) {
        if (list_[n].Number(slides::BackgroundField) != colour) {
            list_[n].SetNumber(slides::BackgroundField, colour);
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::ChooseBackground() {
    const std::int64_t chosen = shell_.ChooseColour(list_[list_.Current()].Background(), false);
    if (chosen < 0) {
        return;
    }
    std::vector<int> changed;
    for (const int n : list_.SelectedFrom(0)) {
        if (list_[n].Number(slides::BackgroundField) != chosen) {
            list_[n].SetNumber(slides::BackgroundField, static_cast<std::int32_t>(chosen));
            changed.push_back(n);
        }
    }
    Rebuild(changed, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::OptimisePalette(bool all) {
    OptimisePalettes(Owner(), list_, all, [this](int n) { RefreshView(n); });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::EditPalette() {
    shell_.EditPaletteInTracks(CurrentPalette());
}

// --- Effects and times --------------------------------------------------------------------

void SlidesPanel::SelectEffect() {
    const int n = list_.Current();
    const slides::Slide& slide = list_[n];
    const slides::Slide& previous = list_[std::max(n - 1, 0)];
    frmFXSelect chooser(Owner(), list_.EffectsFolder(), QString::fromStdString(slide.Effect()),
                        slide.Reverse(),
                        ReducedImage(previous.pictures.reduced, previous.pictures.table),
                        ReducedImage(slide.pictures.reduced, slide.pictures.table));
    chooser.exec();
    if (chooser.Chosen()) {
        ApplyEffect(chooser.ChosenName(), chooser.ChosenReverse());
    }
}

void SlidesPanel::ApplyEffect(const QString& effect, bool reverse) {
    std::vector<int> cleared;
    for (const int n : list_.SelectedFrom(0)) {
        slides::Slide& slide = list_[n];
        slide.SetEffect(effect.toStdString());
        slide.SetFlag(slides::ReverseField, reverse);
        // A clear screen shows no picture: the slide loses its image and its dithering.
        if (slides::SameName(slide.Effect(), slides::ClearScreenEffect)) {
            slide.SetImagePath({});
            slide.SetNumber(slides::DitherField, 0);
            cleared.push_back(n);
        }
    }
    Rebuild(cleared, PictureRebuild::All);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::ReverseClicked() {
    if (updating_) {
        return;
    }
    for (const int n : list_.SelectedFrom(0)) {
        list_[n].SetFlag(slides::ReverseField, c_.reverse->Value());
    }
    ShowSlide(list_.Current(), StoredPicture);
}

// The time controls keep what the user typed: nothing else on the tab changes with them,
// so they are not loaded again while the user works in them.
void SlidesPanel::ViewingTimeChanged() {
    if (updating_) {
        return;
    }
    const int packs = timeedit::GetVal(c_.ctlFXSeconds);
    for (const int n : list_.SelectedFrom(1)) {
        list_[n].SetNumber(slides::ViewingTimeField, packs);
    }
}

void SlidesPanel::FadeTimeChanged() {
    if (updating_) {
        return;
    }
    const int packs = timeedit::GetVal(c_.FadeTime);
    for (const int n : list_.SelectedFrom(1)) {
        list_[n].SetNumber(slides::FadeDurationField, packs);
    }
}

}  // namespace author
