/*
 * Builds the Slides tab's widgets at fixed design positions and returns a SlidesControls holding
 * pointers to them. MakeSlidesControls sets the tab's font first, then five helpers create, in
 * order, the slide list with its buttons, the preview with its palette and background frames, the
 * image frame, the effect frame and the slide show frame. Every widget is created with the panel
 * or one of its frames as parent. The SlidesControls methods then work on the pointers that
 * MakeSlidesControls filled in, so it must run before them. FollowPanelSize makes the frames
 * follow the panel's size, PlacePreview fits the preview into the room left over, and
 * PlaceSizeTime puts the length box beside the chosen size option.
 */
#include "author/app/slides/SlidesControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <algorithm>

#include "author/app/AuthorShell.h"
#include "author/app/slides/SlideCellDelegate.h"
#include "author/app/slides/SlidePreview.h"
#include "widgets/controls/Anchors.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"

namespace author {
namespace {

// Heights in pixels shared by the rows of buttons, the colour swatches and the time controls'
// labels.
constexpr int ButtonHeight = 24;
constexpr int SwatchSize = 18;
constexpr int TimeHeight = 19;
// The size options: radio i at 20 i pixels down, the first 16 pixels into the frame, so that
// the time control beside the lowest, with its units under it, stays inside the frame.
constexpr int SizeOptionStep = 20;
// For example, radio 2 sits at 2 × 20 + 16 = 56 pixels down in the show frame.
constexpr int SizeOptionTop = 16;

// The helpers below create each widget with a parent, set it up and return the pointer, which
// MakeSlidesControls keeps in the controls.
widgets::ctlFrame* Frame(QWidget* parent, const QString& caption, QRect place) {
    auto* frame = new widgets::ctlFrame(parent);
    frame->SetCaption(caption);
    frame->SetFrameBorder(widgets::ctlFrame::Etched);
    frame->setGeometry(place);
    return frame;
}

widgets::ctlBtn* Button(QWidget* parent, const QString& caption, QRect place,
                        const QString& tip = {}) {
    auto* button = new widgets::ctlBtn(parent);
    button->SetCaption(caption);
    button->setToolTip(tip);
    button->setGeometry(place);
    return button;
}

widgets::ctlFrame* Swatch(QWidget* parent, QRect place) {
    auto* swatch = new widgets::ctlFrame(parent);
    // A sunken frame with a pointing-hand cursor, so it reads as a clickable patch of colour.
    swatch->SetCaption(QStringLiteral(" "));
    swatch->SetFrameBorder(widgets::ctlFrame::Sunken);
    swatch->setGeometry(place);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

widgets::ctlCheck* Check(QWidget* parent, const QString& caption, QRect place) {
    auto* check = new widgets::ctlCheck(parent);
    check->SetCaption(caption);
    check->setGeometry(place);
    return check;
}

QWidget* TimeEdit(AuthorShell& shell, QWidget* parent, QPoint at) {
    // The shell creates the time control; only its position is set here, and its size is left as
    // the shell made it.
    QWidget* edit = shell.CreateTimeEdit(parent);
    edit->move(at);
    return edit;
}

QLabel* Label(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

// A 3 x 3 grid of positions 1 to 9 (radio 0 hidden, so the value is the position).
widgets::ctlRadio* PositionGrid(QWidget* parent, QPoint at, const QString& what) {
    static const char* const names[] = {"top left",    "top centre",    "top right",
                                        "middle left", "centre",        "middle right",
                                        "bottom left", "bottom centre", "bottom right"};
    auto* grid = new widgets::ctlRadio(parent);
    // Ten radios with radio 0 hidden make the values 1 to 9 match the positions. Position p sits
    // at column (p − 1) % 3 and row (p − 1) / 3, 16 pixels apart; for example, 6 is placed at (32,
    // 16).
    grid->SetCount(10);
    grid->SetRadioVisible(0, false);
    for (int p = 1; p <= 9; ++p) {
        grid->SetRadio(p, QString(), 16 * ((p - 1) % 3), 16 * ((p - 1) / 3),
                       what + QLatin1Char(' ') + QLatin1String(names[p - 1]));
    }
    grid->move(at);
    return grid;
}

// An arrow for the up and down buttons, drawn for sharp edges at any pixel ratio.
QIcon Arrow(bool up) {
    QIcon icon;
    // A pixmap is drawn at scale 1 and at scale 2, each with its device pixel ratio, so the icon
    // has a 12 by 8 logical size and a sharp double-resolution version.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(12 * scale, 8 * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const QPolygonF triangle =
            up ? QPolygonF({{1, 7}, {11, 7}, {6, 1}}) : QPolygonF({{1, 1}, {11, 1}, {6, 7}});
        painter.drawPolygon(triangle);
        // Painting is ended before the pixmap is added to the icon, so the finished image is the
        // one stored.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void MakeSlidesFrame(SlidesControls& c, QWidget* panel) {
    c.slidesFrame = Frame(panel, QStringLiteral("Slides"), {0, 0, 130, 424});
    QWidget* f = c.slidesFrame;
    c.vs = new QTableView(f);
    c.vs->setGeometry(15, 20, 100, 306);
    c.vs->horizontalHeader()->hide();
    c.vs->verticalHeader()->hide();
    // Rows are a fixed 60 pixels with no headers; whole rows are selected, several at once with
    // the extended mode, and cells cannot be edited.
    c.vs->verticalHeader()->setDefaultSectionSize(60);
    c.vs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.vs->horizontalHeader()->setStretchLastSection(true);
    c.vs->setShowGrid(false);
    c.vs->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.vs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c.vs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.vs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.vs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.vs->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    c.vs->setItemDelegate(new SlideCellDelegate(c.vs));
    c.newSlide = Button(f, QStringLiteral("New"), {6, 334, 58, ButtonHeight},
                        QStringLiteral("Add an empty slide at the end"));
    c.copySlide = Button(f, QStringLiteral("Copy"), {66, 334, 58, ButtonHeight},
                         QStringLiteral("Add a copy of this slide at the end"));
    c.delSlide = Button(f, QStringLiteral("Del"), {6, 362, 58, ButtonHeight},
                        QStringLiteral("Remove the selected slides or their images"));
    c.allSlides = Button(f, QStringLiteral("All Slides"), {66, 362, 58, ButtonHeight},
                         QStringLiteral("Select every slide"));
    // The up and down buttons have no caption and show the drawn arrows at their 12 by 8 logical
    // size.
    c.up = Button(f, QString(), {6, 390, 58, ButtonHeight}, QStringLiteral("Move the slide up"));
    c.up->SetPicture(Arrow(true), QSize(12, 8));
    c.down =
        Button(f, QString(), {66, 390, 58, ButtonHeight}, QStringLiteral("Move the slide down"));
    c.down->SetPicture(Arrow(false), QSize(12, 8));
}

void MakePictureColumn(SlidesControls& c, QWidget* panel) {
    c.preview = new SlidePreview(panel);
    c.preview->move(136, 4);
    c.preview->setToolTip(QStringLiteral("Click a colour of the picture to use it"));

    c.paletteFrame = Frame(panel, QStringLiteral("Palette"), {136, 214, 304, 70});
    // The sixteen 18-pixel swatches sit side by side from x = 8; swatch 15 starts at 278 and ends
    // at 296, inside the 304-pixel frame.
    for (int i = 0; i < 16; ++i) {
        c.swatches[static_cast<std::size_t>(i)] =
            Swatch(c.paletteFrame, {8 + SwatchSize * i, 18, SwatchSize, SwatchSize});
        c.swatches[static_cast<std::size_t>(i)]->setToolTip(QStringLiteral("Colour %1").arg(i));
    }
    c.optimise = Button(c.paletteFrame, QStringLiteral("Optimised Palette"), {8, 40, 140, 22},
                        QStringLiteral("Choose the 16 colours that suit the pictures best"));
    c.editPalette = Button(c.paletteFrame, QStringLiteral("Edit Palette >>"), {156, 40, 140, 22},
                           QStringLiteral("Edit this colour palette in the Tracks window"));

    c.backgroundFrame = Frame(panel, QStringLiteral("Background"), {136, 286, 304, 46});
    c.backgroundSwatch = Swatch(c.backgroundFrame, {8, 19, 200, SwatchSize});
    c.backgroundSwatch->setToolTip(QStringLiteral("The colour behind the image"));
    c.selectBackground = Button(c.backgroundFrame, QStringLiteral("Select"), {216, 17, 80, 22});
}

void MakeImageFrame(SlidesControls& c, QWidget* panel) {
    c.imageFrame = Frame(panel, QStringLiteral("Image"), {446, 0, 198, 200});
    QWidget* f = c.imageFrame;
    c.loadImage = Button(f, QStringLiteral("Load Image"), {8, 18, 182, ButtonHeight},
                         QStringLiteral("Load an image into the selected slides, or several "
                                        "images as new slides"));
    c.resizeFrame = Frame(f, QStringLiteral("Resize"), {8, 48, 182, 40});
    c.resize = new widgets::ctlRadio(c.resizeFrame);
    // The radio values 0, 1 and 2 (Fit, Stretch, Crop) are what ResizeClicked stores in the
    // slides.
    c.resize->SetCount(3);
    c.resize->SetRadio(0, QStringLiteral("Fit"), 0, 0,
                       QStringLiteral("The whole image, in its own proportions"));
    c.resize->SetRadio(1, QStringLiteral("Stretch"), 50, 0,
                       QStringLiteral("The image stretched over the whole screen"));
    c.resize->SetRadio(2, QStringLiteral("Crop"), 120, 0,
                       QStringLiteral("The image at its own size, cut to the screen"));
    c.resize->move(10, 19);
    c.alignFrame = Frame(f, QStringLiteral("Align"), {8, 92, 86, 76});
    // Both grids give values 1 to 9, which AlignClicked and CropClicked store in the slides.
    c.align = PositionGrid(c.alignFrame, {21, 22}, QStringLiteral("Align"));
    c.cropFrame = Frame(f, QStringLiteral("Crop"), {102, 92, 88, 76});
    c.crop = PositionGrid(c.cropFrame, {22, 22}, QStringLiteral("Crop"));
    c.dithered = Check(f, QStringLiteral("Dithered"), {12, 176, 100, 17});
}

void MakeEffectFrame(SlidesControls& c, QWidget* panel, AuthorShell& shell) {
    c.effectFrame = Frame(panel, QStringLiteral("Special Effect"), {446, 204, 198, 128});
    QWidget* f = c.effectFrame;
    c.effect =
        Button(f, QString(), {8, 18, 182, ButtonHeight}, QStringLiteral("Select a Special Effect"));
    c.reverse = Check(f, QStringLiteral("Reverse"), {12, 45, 100, 17});
    // The time controls name their units under their boxes: the rows leave room for that.
    c.viewingTimeLabel = Label(f, QStringLiteral("Viewing Time"), {10, 66, 78, TimeHeight});
    c.ctlFXSeconds = TimeEdit(shell, f, {90, 66});
    c.fadeTimeLabel = Label(f, QStringLiteral("Fade Duration"), {10, 96, 78, TimeHeight});
    c.FadeTime = TimeEdit(shell, f, {90, 96});
}

void MakeShowFrame(SlidesControls& c, QWidget* panel, AuthorShell& shell) {
    c.showFrame = Frame(panel, QStringLiteral("Slide Show"), {136, 336, 508, 88});
    QWidget* f = c.showFrame;
    c.newShow = Button(f, QStringLiteral("New"), {8, 18, 48, ButtonHeight},
                       QStringLiteral("Start a new slide show"));
    c.saveShow = Button(f, QStringLiteral("Save"), {60, 18, 48, ButtonHeight},
                        QStringLiteral("Save this slide show"));
    c.loadShow = Button(f, QStringLiteral("Load"), {112, 18, 48, ButtonHeight},
                        QStringLiteral("Load a slide show"));
    c.buildShow = Button(f, QStringLiteral("Build Show"), {8, 52, 74, 28},
                         QStringLiteral("Create a CD+G file using the images in this slide show"));
    c.audioShow = Button(f, QStringLiteral("Audio Show"), {86, 52, 74, 28},
                         QStringLiteral("Combine the slide show with audio to create a CD+G file"));
    auto* leadInLabel = Label(f, QStringLiteral("Lead-in Gap Length"), {172, 20, 118, TimeHeight});
    leadInLabel->setToolTip(
        QStringLiteral("The period of time before the track begins, needed for older CD+G "
                       "machines"));
    c.ICLeadin = TimeEdit(shell, f, {172, 42});
    // The lead-in box shares its label's tooltip, so hovering over either shows the same text.
    c.ICLeadin->setToolTip(leadInLabel->toolTip());
    c.OptSize = new widgets::ctlRadio(f);
    c.OptSize->SetCount(3);
    c.OptSize->SetRadio(0, QStringLiteral("Minimum Size"), 0, 0,
                        QStringLiteral("The CD+G slide show file will be the smallest possible "
                                       "size"));
    c.OptSize->SetRadio(1, QStringLiteral("Add Time to End"), 0, SizeOptionStep,
                        QStringLiteral("Adds time to the CD+G slide show file after the slide "
                                       "show has ended"));
    c.OptSize->SetRadio(2, QStringLiteral("Fixed Length"), 0, 2 * SizeOptionStep,
                        QStringLiteral("Adds time to the CD+G slide show file so it is an exact "
                                       "length"));
    // The options start 4 pixels below SizeOptionTop, where the time box's own top is.
    c.OptSize->move(296, SizeOptionTop + 4);
    c.ctlSeconds = TimeEdit(shell, f, {398, SizeOptionTop});
}

}  // namespace

void SlidesControls::PlaceSizeTime(int option) const {
    // The x position is kept and only the row changes: option 1 puts the box at 36 and option 2 at
    // 56, while option 0, Minimum Size, hides it.
    ctlSeconds->move(ctlSeconds->x(), SizeOptionStep * option + SizeOptionTop);
    ctlSeconds->setVisible(option == 1 || option == 2);
}

void SlidesControls::FollowPanelSize(QWidget* panel, QSize designSize) const {
    // The outer anchors work against the panel's design size; the second set works against the
    // slides frame's own size, so the list grows inside that frame and its buttons stay at its
    // bottom.
    auto* anchors = new widgets::Anchors(panel, designSize);
    anchors->Add(slidesFrame, widgets::GrowTall);
    anchors->Add(imageFrame, widgets::KeepRight);
    anchors->Add(effectFrame, widgets::KeepRight);
    anchors->Add(showFrame, widgets::KeepBottomGrowWide);
    auto* list = new widgets::Anchors(slidesFrame, slidesFrame->size());
    list->Add(vs, widgets::GrowTall);
    for (QWidget* button : {newSlide, copySlide, delSlide, allSlides, up, down}) {
        list->Add(button, widgets::KeepBottom);
    }
}

void SlidesControls::PlacePreview() const {
    // The room: from the list to the right column, from the top down to what the palette
    // and the background need above the slide show's frame.
    constexpr int Left = 136;
    constexpr int Top = 4;
    constexpr int Gap = 2;
    // The room runs from the list's edge to 6 pixels before the image frame.
    const int width = imageFrame->x() - 6 - Left;
    // With the design heights, the space kept below is 2 + 70 + 2 + 46 + 4 = 124 pixels.
    const int below = Gap + paletteFrame->height() + Gap + backgroundFrame->height() + 4;
    const int height = showFrame->y() - below - Top;
    const QSize border(2 * SlidePreview::Border, 2 * SlidePreview::Border);
    const QSize screen = preview->sizeHint() - border;
    // The largest picture of the screen's proportions (3:2) in the room, never smaller
    // than the screen itself.
    const int pictureHeight = std::max(
        screen.height(), std::min((width - border.width()) * screen.height() / screen.width(),
                                  height - border.height()));
    // An even height keeps the 3:2 width whole; for example, 251 becomes 250, giving a width of
    // 375.
    const int evenHeight = pictureHeight - pictureHeight % 2;
    const QSize picture(evenHeight * screen.width() / screen.height(), evenHeight);
    const QSize outer = picture + border;
    // The preview, the palette frame and the background frame are all centred on the middle of the
    // room and stacked Gap pixels apart.
    const int centre = Left + width / 2;
    preview->setGeometry(centre - outer.width() / 2, Top, outer.width(), outer.height());
    // geometry().bottom() is the last row of the preview, so adding 1 gives the first row below
    // it.
    paletteFrame->move(centre - paletteFrame->width() / 2, preview->geometry().bottom() + 1 + Gap);
    backgroundFrame->move(centre - backgroundFrame->width() / 2,
                          paletteFrame->geometry().bottom() + 1 + Gap);
}

SlidesControls MakeSlidesControls(QWidget* panel, AuthorShell& shell) {
    // The tab's texts in the size of the tab strip's, so that every caption fits its place.
    QFont font = panel->font();
    // The font size is set on the panel before any child widget is created.
    font.setPointSizeF(8.25);
    panel->setFont(font);
    SlidesControls c;
    MakeSlidesFrame(c, panel);
    MakePictureColumn(c, panel);
    MakeImageFrame(c, panel);
    MakeEffectFrame(c, panel, shell);
    MakeShowFrame(c, panel, shell);
    return c;
}

}  // namespace author
