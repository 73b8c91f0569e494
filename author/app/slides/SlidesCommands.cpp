// The Slides tab's commands on slides: the list, the images, the colours and the effects.
// Each changes exactly the slides it names (the selected ones from slide 0 or from slide 1),
// is kept in the show's history so that it can be taken back, then shows the current slide
// again.

#include <QApplication>
#include <QTableView>

#include "author/app/FileDialogs.h"
#include "author/app/models/SlideImages.h"
#include "author/app/slides/PictureWork.h"
#include "author/app/slides/SlideEdits.h"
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
    // When Room refuses one more slide, no edit is recorded, but the current slide is still drawn
    // again. The span {Count, Count} is the end of the list as it is before the slide is appended.
    if (Room(1)) {
        EditSlides(QStringLiteral("New"), {list_.Count(), list_.Count()},
                   [this] { list_.AddSlide(true); });
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::CopySlide() {
    if (Room(1)) {
        // This differs from NewSlide only in the false passed to AddSlide and in the history text.
        EditSlides(QStringLiteral("Copy"), {list_.Count(), list_.Count()},
                   [this] { list_.AddSlide(false); });
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::DeleteSlides() {
    // The span recorded for history covers the selection from slide 1, the same set the Del key
    // checks before calling this.
    EditSlides(QStringLiteral("Del - Slide"), SelectedSpan(1), [this] { list_.RemoveSelected(); });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::DeleteImagesOnly() {
    EditSlides(QStringLiteral("Del - Image Only"), SelectedSpan(1), [this] {
        // The selection is read once and passed to Rebuild, so only the slides that lost their
        // image have their pictures made again.
        const std::vector<int> chosen = list_.SelectedFrom(1);
        for (const int n : chosen) {
            list_[n].SetImagePath({});
        }
        Rebuild(chosen, PictureRebuild::All);
    });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::SelectAllSlides() {
    // Selecting changes no slide, so it is not wrapped in EditSlides and adds no history step.
    list_.SelectAll();
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::MoveUp() {
    const int n = list_.Current();
    bool moved = false;
    // Spans are a start and an end one past the last slide, as OptimisePalette's {0, Count} for
    // every slide shows. With current slide 4, {3, 5} covers slides 3 and 4, which swap places.
    EditSlides(QStringLiteral("Up"), {n - 1, n + 1}, [&] { moved = list_.MoveCurrentUp(); });
    // MoveCurrentUp returns whether it moved the slide; when it did not, the edit changed nothing
    // and the user hears a beep.
    if (!moved) {
        QApplication::beep();
    }
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::MoveDown() {
    const int n = list_.Current();
    bool moved = false;
    // With current slide 4, {4, 6} covers slides 4 and 5, the pair that a move down swaps.
    EditSlides(QStringLiteral("Down"), {n, n + 2}, [&] { moved = list_.MoveCurrentDown(); });
    if (!moved) {
        QApplication::beep();
    }
    ShowSlide(list_.Current(), StoredPicture);
}

// --- Images -------------------------------------------------------------------------------

bool SlidesPanel::TakesFirstImage() const {
    // A new show's slide 1 waits for its picture; one the user made a clear screen does not.
    return list_.Count() == 2 && !list_[1].HasImage() &&
           !slides::SameName(list_[1].Effect(), slides::ClearScreenEffect);
}

void SlidesPanel::LoadImages() {
    // The dialog proposes the current slide's image; the settings' picFile is carried over
    // as it was read, never changed by loading images.
    const QString start = QString::fromStdString(list_[list_.Current()].ImagePath());
    // An empty list means the dialog was cancelled; more than one path means the user chose
    // several files.
    QStringList paths = SelectedPaths(shell_.ShowFileDialog(
        QStringLiteral("OPENPIC"), ImageFilter, QStringLiteral("Select an Image File"), start));
    if (paths.isEmpty()) {
        return;
    }

    if (paths.size() > 1) {
        // Each image a new slide at the end, in the dialog's order; the first into slide 1
        // when that is the new show's empty slide.
        const bool intoSlideOne = TakesFirstImage();
        // The room needed is one slide per image, minus the one that goes into the empty slide 1;
        // for example, 5 images into a new show need room for 4 new slides.
        if (!Room(static_cast<int>(paths.size()) - (intoSlideOne ? 1 : 0))) {
            return;
        }
        QStringList unreadable;
        // The recorded span starts at the first slide that changes and ends at the count before
        // the edit.
        const int first = intoSlideOne ? 1 : list_.Count();
        EditSlides(QStringLiteral("Load Image"), {first, list_.Count()}, [&] {
            if (intoSlideOne) {
                list_.SetCurrent(1);
                // takeFirst removes the path from the list, so AddImageSlides receives only the
                // remaining images.
                list_[1].SetImagePath(paths.takeFirst().toStdString());
                Rebuild({1}, PictureRebuild::All);
                // After Rebuild, imageRead false means the file could not be read; such paths are
                // collected so that one warning is shown once the edit is done.
                if (!list_[1].pictures.imageRead) {
                    unreadable << QString::fromStdString(list_[1].ImagePath());
                }
            }
            // AddImageSlides returns the paths it could not read, which are added to the same
            // list; its callback refreshes each new row and scrolls to it.
            unreadable << AddImageSlides(Owner(), list_, paths, [this](int n) {
                RefreshView(n);
                c_.vs->scrollToBottom();
            });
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
    // When slide 0 is the only selected slide, the user is warned and nothing changes; when slide
    // 0 is selected along with others, it is just skipped, because the loop starts at slide 1.
    if (selected == std::vector<int>{0}) {
        Warn(QStringLiteral("First image must be a clear screen"));
        return;
    }
    std::vector<int> changed;
    bool leftUnchanged = false;
    EditSlides(QStringLiteral("Load Image"), SelectedSpan(1), [&] {
        for (const int n : list_.SelectedFrom(1)) {
            // Slides whose effect is a clear screen keep no image, so they are skipped and the
            // user is told afterwards.
            if (slides::SameName(list_[n].Effect(), slides::ClearScreenEffect)) {
                leftUnchanged = true;
                continue;
            }
            list_[n].SetImagePath(paths.front().toStdString());
            changed.push_back(n);
        }
        // Only slides that actually took the image are rebuilt.
        Rebuild(changed, PictureRebuild::All);
    });
    ShowSlide(list_.Current(), StoredPicture);
    if (leftUnchanged) {
        Warn(
            QStringLiteral("You cannot add an image where the special effect is 'Clear "
                           "Screen'.\nAt least one image was not changed."));
    }
    // Every changed slide took the same file, so the first unread one is enough for a single
    // warning.
    for (const int n : changed) {
        if (!list_[n].pictures.imageRead) {
            Warn(QStringLiteral("This image could not be read; its slides show the background "
                                "colour only:\n") +
                 paths.front());
            break;
        }
    }
}

void SlidesPanel::SetSelectedField(const QString& text, int from, int field, std::int32_t value,
                                   std::optional<PictureRebuild> rebuild) {
    // Only slides whose field differs from the value are changed and rebuilt; a rebuild of
    // std::nullopt, as SetBorderColour passes, rebuilds no picture at all.
    EditSlides(text, SelectedSpan(from), [&] {
        std::vector<int> changed;
        for (const int n : list_.SelectedFrom(from)) {
            if (list_[n].Number(field) != value) {
                list_[n].SetNumber(field, value);
                changed.push_back(n);
            }
        }
        if (rebuild) {
            Rebuild(changed, *rebuild);
        }
    });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::ResizeClicked() {
    // While updating_ is set, the click records no edit.
    if (!updating_) {
        SetSelectedField(QStringLiteral("Resize"), 0, slides::ResizeField, c_.resize->Selected(),
                         PictureRebuild::All);
    }
}

void SlidesPanel::AlignClicked() {
    if (!updating_) {
        SetSelectedField(QStringLiteral("Align"), 0, slides::AlignField, c_.align->Selected(),
                         PictureRebuild::All);
    }
}

void SlidesPanel::CropClicked() {
    if (!updating_) {
        SetSelectedField(QStringLiteral("Crop"), 0, slides::CropField, c_.crop->Selected(),
                         PictureRebuild::All);
    }
}

void SlidesPanel::DitheredClicked() {
    if (updating_) {
        return;
    }
    // The check's value is read once, before the edit, so every selected slide from 1 gets the
    // same setting.
    const bool on = c_.dithered->Value();
    EditSlides(QStringLiteral("Dithered"), SelectedSpan(1), [&] {
        std::vector<int> changed;
        for (const int n : list_.SelectedFrom(1)) {
            if (list_[n].Dither() != on) {
                list_[n].SetFlag(slides::DitherField, on);
                changed.push_back(n);
            }
        }
        // A change of dithering rebuilds only the palette part of the pictures.
        Rebuild(changed, PictureRebuild::Palette);
    });
    ShowSlide(list_.Current(), StoredPicture);
}

// --- Colours ------------------------------------------------------------------------------

void SlidesPanel::ColoursMenu(int index) {
    // The index is stored in the member before the menu opens, and the colour branches read it
    // back from there.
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
    SetSelectedField(QStringLiteral("Set Border Colour"), 0, slides::BorderField, index,
                     std::nullopt);
}

void SlidesPanel::SetBackgroundColour(int index) {
    // Only the low four bits pick one of the 16 palette entries, so index 17 reads entry 1; the
    // current slide's palette supplies the colour, which then goes to every selected slide.
    const auto colour =
        static_cast<std::int32_t>(list_[list_.Current()].PaletteColour(index & 0x0F));
    SetSelectedField(QStringLiteral("Set Background Colour"), 0, slides::BackgroundField, colour,
                     PictureRebuild::All);
}

void SlidesPanel::ChooseBackground() {
    const std::int64_t chosen = shell_.ChooseColour(list_[list_.Current()].Background(), false);
    // A negative result means no colour was chosen, and nothing changes.
    if (chosen >= 0) {
        SetSelectedField(QStringLiteral("Custom Background Colour"), 0, slides::BackgroundField,
                         static_cast<std::int32_t>(chosen), PictureRebuild::All);
    }
}

void SlidesPanel::OptimisePalette(bool all) {
    EditSlides(all ? QStringLiteral("Optimised Palette - All Slides")
                   : QStringLiteral("Optimised Palette - Selected Slides"),
               all ? std::pair{0, list_.Count()} : SelectedSpan(0),
               [&] { OptimisePalettes(Owner(), list_, all, [this](int n) { RefreshView(n); }); });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::EditPalette() {
    shell_.EditPaletteInTracks(CurrentPalette());
}

// --- Effects and times --------------------------------------------------------------------

void SlidesPanel::SelectEffect() {
    const int n = list_.Current();
    const slides::Slide& slide = list_[n];
    // std::max keeps the index in range: for slide 0, the previous picture shown in the chooser is
    // slide 0 itself.
    const slides::Slide& previous = list_[std::max(n - 1, 0)];
    frmFXSelect chooser(Owner(), list_.EffectsFolder(), QString::fromStdString(slide.Effect()),
                        slide.Reverse(),
                        ReducedImage(previous.pictures.reduced, previous.pictures.table),
                        ReducedImage(slide.pictures.reduced, slide.pictures.table));
    chooser.exec();
    // When the chooser closes without a choice, the slides are left as they are.
    if (chooser.Chosen()) {
        ApplyEffect(chooser.ChosenName(), chooser.ChosenReverse());
    }
}

void SlidesPanel::ApplyEffect(const QString& effect, bool reverse) {
    EditSlides(QStringLiteral("Special Effect"), SelectedSpan(0), [&] {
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
        // Only slides that became clear screens are rebuilt; setting another effect leaves the
        // pictures as they were.
        Rebuild(cleared, PictureRebuild::All);
    });
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::ReverseClicked() {
    if (updating_) {
        return;
    }
    const bool on = c_.reverse->Value();
    EditSlides(QStringLiteral("Reverse"), SelectedSpan(0), [&] {
        // Reverse touches only the flag, so no picture is rebuilt.
        for (const int n : list_.SelectedFrom(0)) {
            list_[n].SetFlag(slides::ReverseField, on);
        }
    });
    ShowSlide(list_.Current(), StoredPicture);
}

// The time controls keep what the user typed: nothing else on the tab changes with them,
// so they are not loaded again while the user works in them. Typing a time is one step of
// the history, however many digits it takes.
void SlidesPanel::ViewingTimeChanged() {
    if (updating_) {
        return;
    }
    // The time is read once and written to every selected slide from slide 1 on.
    const int packs = timeedit::GetVal(c_.ctlFXSeconds);
    EditSlides(
        QStringLiteral("Viewing Time"), SelectedSpan(1),
        [&] {
            for (const int n : list_.SelectedFrom(1)) {
                list_[n].SetNumber(slides::ViewingTimeField, packs);
            }
        },
        SlideEditKind::ViewingTime);
}

void SlidesPanel::FadeTimeChanged() {
    if (updating_) {
        return;
    }
    // The fade time follows the same pattern as the viewing time: one value, slides from 1, its
    // own edit kind and no redraw.
    const int packs = timeedit::GetVal(c_.FadeTime);
    EditSlides(
        QStringLiteral("Fade Duration"), SelectedSpan(1),
        [&] {
            for (const int n : list_.SelectedFrom(1)) {
                list_[n].SetNumber(slides::FadeDurationField, packs);
            }
        },
        SlideEditKind::FadeDuration);
}

}  // namespace author
