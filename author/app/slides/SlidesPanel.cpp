/*
 * Implements the Slides tab editor: it builds the panel, wires every control to a command, fits
 * the layout on resize, wraps edits for the history, and keeps the slide list's selection and the
 * table view in step. Data runs from list_ into the table model and the controls through
 * ShowSlide. ShowSlide clamps the slide number, optionally rebuilds that slide's pictures,
 * refreshes the view, puts the selection into it and loads the controls. Commands change list_
 * inside EditSlides, which records the change and then shows the current slide again. The flags
 * updating_ and syncing_ stop control and view handlers from acting on changes the panel makes
 * itself.
 */
#include "author/app/slides/SlidesPanel.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>

#include "author/app/RecentFiles.h"
#include "author/app/models/SlideImages.h"
#include "author/app/models/SlideTableModel.h"
#include "author/app/slides/PictureWork.h"
#include "author/app/slides/SlideEdits.h"
#include "author/app/slides/SlidePreview.h"
#include "author/app/slides/SlidesMenus.h"
#include "author/slides/EffectNames.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/Anchors.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"

namespace author {
namespace {

constexpr const char* MessageTitle = "Glowsmith Classic";
// Shown in the list of the program folder when it is there, as the opening show's picture.
constexpr const char* StartingPicture = "classiclogo.jpg";

bool HasChangeSignal(const QWidget* edit) {
    // The signal is looked up at run time by its signature, because the time edits are held as
    // plain QWidget. A negative index means the widget lacks the signal.
    return edit->metaObject()->indexOfSignal("Change(int,int)") >= 0;
}

}  // namespace

SlidesPanel::SlidesPanel(AuthorShell& shell, QWidget* parent)
    : TabPanel(shell, parent), list_(shell.Folders().effects.toStdString()) {
    // The controls are made as children of this panel and must exist before anything below uses
    // c_.
    c_ = MakeSlidesControls(this, shell_);
    model_ = new SlideTableModel(list_, this);
    c_.vs->setModel(model_);
    c_.vs->setColumnWidth(0, 84);
    // These are the starting values: no lead-in, the default size time and the first size option.
    // PlaceSizeTime(0) puts the time beside that option.
    timeedit::SetVal(c_.ICLeadin, 0);
    timeedit::SetVal(c_.ctlSeconds, static_cast<int>(slides::DefaultSizeTime));
    c_.OptSize->SetSelected(0);
    c_.PlaceSizeTime(0);
    StartingShow();
    // The document is marked started only after the opening slides exist.
    document_.Started();
    // Handlers are connected only after the initial values above are set, so setting those values
    // runs no command.
    Wire();
    Anchor();
    // The first slide shown is slide 1, the one after the opening screen.
    ShowSlide(1, StoredPicture);
}

SlidesPanel::~SlidesPanel() = default;

void SlidesPanel::StartingShow() {
    // Slide 0, the opening screen without dithering, and slide 1 after it; with the
    // program's own picture in slide 1 both share the palette made for it, else both keep
    // the default palette.
    list_.AddSlide(true);
    const QString picture = shell_.Folders().program + QLatin1String(StartingPicture);
    // Only an existing regular file counts. When the picture is missing, both slides keep the
    // default palette.
    if (QFileInfo(picture).isFile()) {
        slides::Slide& slide = list_[1];
        slide.SetImagePath(picture.toStdString());
        slide.SetFlag(slides::DitherField, true);
        // The pictures are created before OptimisePalette, so the palette is made from this
        // picture.
        slides::CreateAllPix(slide);
        slides::OptimisePalette(list_, true);
    }
    RefreshView();
}

void SlidesPanel::Wire() {
    // Selection changes and current-row moves both go to SelectionFromView. It ignores them while
    // syncing_ is set, so the panel's own changes to the view don't loop back into the list.
    connect(c_.vs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionFromView(); });
    connect(c_.vs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SelectionFromView(); });
    connect(c_.vs, &QTableView::doubleClicked, this, [this] { LoadImages(); });

    // Menus open just under their button: at the button's bottom-left corner, in global pixels, as
    // the Show*Menu functions take it.
    const auto below = [](QWidget* button) {
        return button->mapToGlobal(QPoint(0, button->height()));
    };
    connect(c_.newSlide, &widgets::ctlBtn::Click, this, &SlidesPanel::NewSlide);
    connect(c_.copySlide, &widgets::ctlBtn::Click, this, &SlidesPanel::CopySlide);
    // "Del" first asks whether to remove the slides or only their images.
    connect(c_.delSlide, &widgets::ctlBtn::Click, this, [this, below] {
        switch (ShowDelMenu(below(c_.delSlide))) {
            case DelChoice::Slide:
                DeleteSlides();
                break;
            case DelChoice::ImageOnly:
                DeleteImagesOnly();
                break;
            case DelChoice::Nothing:
                break;
        }
    });
    connect(c_.allSlides, &widgets::ctlBtn::Click, this, &SlidesPanel::SelectAllSlides);
    connect(c_.up, &widgets::ctlBtn::Click, this, &SlidesPanel::MoveUp);
    connect(c_.down, &widgets::ctlBtn::Click, this, &SlidesPanel::MoveDown);

    // A click on the preview opens the Colours menu with the palette index the preview reports.
    connect(c_.preview, &SlidePreview::IndexClicked, this, &SlidesPanel::ColoursMenu);
    for (int i = 0; i < 16; ++i) {
        connect(c_.swatches[static_cast<std::size_t>(i)], &widgets::ctlFrame::MouseDown, this,
                [this, i](Qt::MouseButton button) {
                    if (button == Qt::LeftButton) {
                        ColoursMenu(i);
                    }
                });
    }
    connect(c_.optimise, &widgets::ctlBtn::Click, this, [this, below] {
        switch (ShowOptimiseMenu(below(c_.optimise))) {
            case OptimiseChoice::SelectedSlides:
                OptimisePalette(false);
                break;
            case OptimiseChoice::AllSlides:
                OptimisePalette(true);
                break;
            case OptimiseChoice::Nothing:
                break;
        }
    });
    connect(c_.editPalette, &widgets::ctlBtn::Click, this, &SlidesPanel::EditPalette);
    connect(c_.backgroundSwatch, &widgets::ctlFrame::MouseDown, this,
            [this](Qt::MouseButton button) {
                if (button == Qt::LeftButton) {
                    ChooseBackground();
                }
            });
    connect(c_.selectBackground, &widgets::ctlBtn::Click, this, &SlidesPanel::ChooseBackground);

    connect(c_.loadImage, &widgets::ctlBtn::Click, this, &SlidesPanel::LoadImages);
    connect(c_.resize, &widgets::ctlRadio::RadioClicked, this, [this] { ResizeClicked(); });
    connect(c_.align, &widgets::ctlRadio::RadioClicked, this, [this] { AlignClicked(); });
    connect(c_.crop, &widgets::ctlRadio::RadioClicked, this, [this] { CropClicked(); });
    connect(c_.dithered, &widgets::ctlCheck::Click, this, [this] { DitheredClicked(); });

    connect(c_.effect, &widgets::ctlBtn::Click, this, &SlidesPanel::SelectEffect);
    connect(c_.reverse, &widgets::ctlCheck::Click, this, [this] { ReverseClicked(); });
    // These are string-based connections, made only when the edit has Change(int,int). A widget
    // without that signal simply leaves its handler unconnected.
    if (HasChangeSignal(c_.ctlFXSeconds)) {
        connect(c_.ctlFXSeconds, timeedit::ChangeSignal(), this, SLOT(ViewingTimeChanged()));
    }
    if (HasChangeSignal(c_.FadeTime)) {
        connect(c_.FadeTime, timeedit::ChangeSignal(), this, SLOT(FadeTimeChanged()));
    }

    connect(c_.newShow, &widgets::ctlBtn::Click, this, &SlidesPanel::NewShow);
    connect(c_.saveShow, &widgets::ctlBtn::Click, this, &SlidesPanel::SaveShowAs);
    connect(c_.loadShow, &widgets::ctlBtn::Click, this, &SlidesPanel::LoadShowFrom);
    // The recent files that Load offers are the single show file kept in the settings. Choosing it
    // opens it through OpenFile.
    OfferRecentFiles(
        c_.loadShow, [this] { return QStringList{shell_.Settings().showFile}; },
        [this](const QString& path) { OpenFile(path); });
    connect(c_.buildShow, &widgets::ctlBtn::Click, this, &SlidesPanel::BuildShowAs);
    connect(c_.audioShow, &widgets::ctlBtn::Click, this, &SlidesPanel::AudioShow);
    connect(c_.OptSize, &widgets::ctlRadio::RadioClicked, this,
            [this](int, int option) { c_.PlaceSizeTime(option); });
}

// --- The panel's size ----------------------------------------------------------------

void SlidesPanel::Anchor() {
    // The controls are tied once to the panel's size against the design size. PlacePreview then
    // fits the preview into the room that is left.
    c_.FollowPanelSize(this, DesignSize);
    c_.PlacePreview();
}

void SlidesPanel::resizeEvent(QResizeEvent* event) {
    TabPanel::resizeEvent(event);
    // The preview is fitted again on every size change, after the base class has handled the
    // event.
    c_.PlacePreview();
}

// --- The history of edits ------------------------------------------------------------

void SlidesPanel::EditSlides(const QString& text, std::pair<int, int> span,
                             const std::function<void()>& edit, SlideEditKind kind) {
    // The recorder is made before the edit, so it sees slides span.first to span.second - 1 as
    // they were beforehand.
    SlideEditRecorder recorder(list_, span.first, span.second);
    edit();
    // Finish files the change on the document's undo stack as `text`. Its callback refreshes the
    // list and shows the current slide again.
    recorder.Finish(document_.UndoStack(), list_, text, kind, [this] {
        RefreshView();
        ShowSlide(list_.Current(), StoredPicture);
    });
}

void SlidesPanel::EditSlides(const QString& text, std::pair<int, int> span,
                             const std::function<void()>& edit) {
    // Without a kind given, the edit is recorded as SlideEditKind::Single.
    EditSlides(text, span, edit, SlideEditKind::Single);
}

std::pair<int, int> SlidesPanel::SelectedSpan(int from) const {
    const std::vector<int> chosen = list_.SelectedFrom(from);
    // With nothing selected, the span is empty and sits at the end of the list. For example, Count
    // 5 gives {5, 5}.
    if (chosen.empty()) {
        return {list_.Count(), list_.Count()};
    }
    // The span runs from the first to one past the last selected slide, including any unselected
    // slides between them. For example, selected slides 2, 3 and 5 give {2, 6}.
    return {chosen.front(), chosen.back() + 1};
}

// --- The current slide on the controls ---------------------------------------------------

void SlidesPanel::ShowSlide(int n, int mode) {
    // An out-of-range n is pulled into 0..Last. For example, -1 shows slide 0.
    n = std::clamp(n, 0, list_.Last());
    // SetCurrent is called only on a change, so showing the current slide again keeps a multiple
    // selection.
    if (n != list_.Current()) {
        list_.SetCurrent(n);
    }
    // RebuildAll remakes every picture of the slide, and RebuildReduced remakes only the palette
    // picture. StoredPicture rebuilds nothing.
    if (mode == RebuildAll) {
        Rebuild({n}, PictureRebuild::All);
    } else if (mode == RebuildReduced) {
        Rebuild({n}, PictureRebuild::Palette);
    }
    // The controls change together: one repaint when all are loaded.
    setUpdatesEnabled(false);
    RefreshView();
    SelectionToView();
    ShowControls(n);
    setUpdatesEnabled(true);
}

void SlidesPanel::ShowControls(int n) {
    const slides::Slide& slide = list_[n];
    // The preview is built from the reduced picture and its colour table.
    c_.preview->SetPicture(ReducedImage(slide.pictures.reduced, slide.pictures.table));

    // updating_ brackets these setters so the controls' own handlers do nothing while they are
    // loaded.
    updating_ = true;
    c_.align->SetSelected(slide.Number(slides::AlignField));
    c_.crop->SetSelected(slide.Number(slides::CropField));
    c_.resize->SetSelected(slide.Number(slides::ResizeField));
    c_.dithered->SetValue(slide.Dither());
    timeedit::SetVal(c_.ctlFXSeconds, slide.ViewingTime());
    timeedit::SetVal(c_.FadeTime, slide.FadeDuration());
    updating_ = false;

    ShowSwatches(slide);

    // Slide 0 cannot be dithered or moved and has no effect settings. Slide 1 cannot move up past
    // slide 0, and the last slide cannot move down.
    c_.dithered->setEnabled(n > 0);
    c_.up->setEnabled(n > 1);
    c_.down->setEnabled(n > 0 && n < list_.Last());
    // "Del" is disabled only when slide 0 is the sole selected slide.
    c_.delSlide->setEnabled(list_.SelectedFrom(0).size() > 1 || !list_.IsSelected(0));

    const QString effect = QString::fromStdString(slide.Effect());
    c_.effect->SetCaption(effect);
    updating_ = true;
    c_.reverse->SetValue(slide.Reverse());
    updating_ = false;
    // Only "Fade" shows the fade time. "Reverse" is hidden for "Fade" and for "Clear Screen".
    const bool fade = slides::SameName(slide.Effect(), slides::FadeEffect);
    const bool clear = slides::SameName(slide.Effect(), slides::ClearScreenEffect);
    c_.fadeTimeLabel->setVisible(fade);
    c_.FadeTime->setVisible(fade);
    c_.reverse->setVisible(!fade && !clear);

    // The resize, align and crop settings appear only for a slide with an image.
    c_.resizeFrame->setVisible(slide.HasImage());
    c_.alignFrame->setVisible(slide.HasImage());
    c_.cropFrame->setVisible(slide.HasImage());
    c_.effectFrame->setVisible(n > 0);

    c_.preview->SetBorderColour(ScreenColour(slide.BorderColour()));
}

void SlidesPanel::ShowSwatches(const slides::Slide& slide) {
    for (int i = 0; i < 16; ++i) {
        c_.swatches[static_cast<std::size_t>(i)]->SetBackColor(
            ScreenColour(slide.PaletteColour(i)));
    }
    c_.backgroundSwatch->SetBackColor(ToQColor(slide.Background()));
}

// --- The selection ------------------------------------------------------------------------

void SlidesPanel::SelectionToView() {
    // std::exchange keeps the outer value, so a nested call restores syncing_ instead of clearing
    // it.
    const bool wasSyncing = std::exchange(syncing_, true);
    QItemSelection selection;
    int first = -1;
    // The loop runs one step past the end, so a run of selected rows that reaches the last row is
    // still closed. For example, rows 1, 2 and 4 selected out of 5 give the ranges 1-2 and 4-4.
    for (int n = 0; n <= list_.Count(); ++n) {
        const bool selected = n < list_.Count() && list_.IsSelected(n);
        if (selected && first < 0) {
            first = n;
        } else if (!selected && first >= 0) {
            selection.select(model_->index(first, 0), model_->index(n - 1, 0));
            first = -1;
        }
    }
    QItemSelectionModel* model = c_.vs->selectionModel();
    const QModelIndex current = model_->index(list_.Current(), 0);
    // NoUpdate moves the current index without touching the selection, which the next call
    // replaces as a whole.
    model->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    c_.vs->scrollTo(current);
    syncing_ = wasSyncing;
}

void SlidesPanel::RefreshView(int row) {
    const bool wasSyncing = std::exchange(syncing_, true);
    // A negative row refreshes the whole model. Any other row refreshes just that one row.
    if (row < 0) {
        model_->Refresh();
    } else {
        model_->RefreshRow(row);
    }
    syncing_ = wasSyncing;
}

void SlidesPanel::SelectionFromView() {
    if (syncing_) {
        return;
    }
    const QItemSelectionModel* model = c_.vs->selectionModel();
    const QModelIndex current = model->currentIndex();
    // With no valid current index, slide 0 becomes current. A row past the list is clamped to the
    // last slide.
    const int n = current.isValid() ? std::clamp(current.row(), 0, list_.Last()) : 0;
    list_.SetCurrent(n);
    // Every row's selected state is copied from the view into the list.
    for (int row = 0; row < list_.Count(); ++row) {
        list_.Select(row, model->isRowSelected(row, {}));
    }
    // The view already shows the selection: only the controls follow it.
    ShowControls(n);
}

void SlidesPanel::SelectSlides(const std::vector<int>& slides) {
    // An empty list of slides leaves the selection and the controls as they are.
    if (slides.empty()) {
        return;
    }
    // SetCurrent leaves only the first slide selected, and the rest are then added. ShowSlide
    // finds that slide already current, so the whole selection stays.
    list_.SetCurrent(slides.front());
    for (const int n : slides) {
        list_.Select(n, true);
    }
    ShowSlide(slides.front(), StoredPicture);
}

// --- Pictures -----------------------------------------------------------------------------

void SlidesPanel::Rebuild(const std::vector<int>& numbers, PictureRebuild kind) {
    // As each slide is rebuilt, its row is refreshed. The preview is refreshed too when that slide
    // is the current one.
    RebuildPictures(Owner(), list_, numbers, kind, [this](int n) {
        RefreshView(n);
        if (n == list_.Current()) {
            c_.preview->SetPicture(
                ReducedImage(list_[n].pictures.reduced, list_[n].pictures.table));
        }
    });
}

Colours16 SlidesPanel::CurrentPalette() const {
    return list_[list_.Current()].PaletteColours();
}

void SlidesPanel::ApplyPalette(const Colours16& colours) {
    slides::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Slide palettes keep the low four bits of each component set.
        palette[i] = slides::WithLowBits(colours[i]);
    }
    // The span covers the first to the last selected slide, so the history holds all of them.
    // Inside the edit, each selected slide takes the palette and has only its palette picture
    // rebuilt.
    EditSlides(QStringLiteral("<< Image"), SelectedSpan(0), [&] {
        const std::vector<int> chosen = list_.SelectedFrom(0);
        for (const int n : chosen) {
            list_[n].SetPalette(palette);
        }
        Rebuild(chosen, PictureRebuild::Palette);
    });
    ShowSlide(list_.Current(), StoredPicture);
}

// --- Messages -----------------------------------------------------------------------------

QWidget* SlidesPanel::Owner() {
    return shell_.Window();
}

void SlidesPanel::Warn(const QString& text, const QString& title) {
    // An empty title falls back to the program's title.
    QMessageBox box(QMessageBox::Warning, title.isEmpty() ? QLatin1String(MessageTitle) : title,
                    text, QMessageBox::Ok, Owner());
    box.exec();
}

bool SlidesPanel::Room(int more) {
    // For example, with slides::MaxSlides slides already in the show, Room(1) warns and returns
    // false.
    if (list_.Count() + more <= slides::MaxSlides) {
        return true;
    }
    Warn(QStringLiteral("A slide show holds at most %1 slides.").arg(slides::MaxSlides));
    return false;
}

slides::ShowSettings SlidesPanel::ShowSettings() const {
    slides::ShowSettings settings;
    settings.leadIn = timeedit::GetVal(c_.ICLeadin);
    // A size selection outside 0..2, such as -1 when none is chosen, is clamped onto one of the
    // three size options.
    settings.size = static_cast<slides::SizeOption>(std::clamp(c_.OptSize->Selected(), 0, 2));
    settings.sizeTime = timeedit::GetVal(c_.ctlSeconds);
    return settings;
}

}  // namespace author
