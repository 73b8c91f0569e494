#pragma once
// The controls of the Slides tab and where they stand on its panel (about 644 x 424
// pixels): the slide list on the left, the preview with the palette and background beneath
// it in the middle, the image and effect settings on the right, and the slide show's own
// commands along the bottom.

#include <QSize>
#include <QString>
#include <array>

class QLabel;
class QTableView;
class QWidget;

namespace widgets {
class ctlBtn;
class ctlCheck;
class ctlFrame;
class ctlRadio;
}  // namespace widgets

namespace author {

class AuthorShell;
class SlidePreview;

struct SlidesControls {
    // "Slides": the list and the commands on slides.
    widgets::ctlFrame* slidesFrame = nullptr;
    QTableView* vs = nullptr;
    widgets::ctlBtn* newSlide = nullptr;
    widgets::ctlBtn* copySlide = nullptr;
    widgets::ctlBtn* delSlide = nullptr;
    widgets::ctlBtn* allSlides = nullptr;
    widgets::ctlBtn* up = nullptr;
    widgets::ctlBtn* down = nullptr;

    SlidePreview* preview = nullptr;

    // The palette: 16 swatches, "Optimised Palette", "Edit Palette >>".
    widgets::ctlFrame* paletteFrame = nullptr;
    std::array<widgets::ctlFrame*, 16> swatches{};
    widgets::ctlBtn* optimise = nullptr;
    widgets::ctlBtn* editPalette = nullptr;

    // "Background": its swatch and "Select".
    widgets::ctlFrame* backgroundFrame = nullptr;
    widgets::ctlFrame* backgroundSwatch = nullptr;
    widgets::ctlBtn* selectBackground = nullptr;

    // "Image": "Load Image", the resize mode, the align and crop positions, "Dithered".
    widgets::ctlFrame* imageFrame = nullptr;
    widgets::ctlBtn* loadImage = nullptr;
    widgets::ctlFrame* resizeFrame = nullptr;
    widgets::ctlRadio* resize = nullptr;
    widgets::ctlFrame* alignFrame = nullptr;
    widgets::ctlRadio* align = nullptr;
    widgets::ctlFrame* cropFrame = nullptr;
    widgets::ctlRadio* crop = nullptr;
    widgets::ctlCheck* dithered = nullptr;

    // "Special Effect": the effect button (its caption the effect), "Reverse", the times.
    widgets::ctlFrame* effectFrame = nullptr;
    widgets::ctlBtn* effect = nullptr;
    widgets::ctlCheck* reverse = nullptr;
    QLabel* viewingTimeLabel = nullptr;
    QWidget* ctlFXSeconds = nullptr;
    QLabel* fadeTimeLabel = nullptr;
    QWidget* FadeTime = nullptr;

    // "Slide Show": New, Save, Load, Build Show, Audio Show, the lead-in and the size.
    widgets::ctlFrame* showFrame = nullptr;
    widgets::ctlBtn* newShow = nullptr;
    widgets::ctlBtn* saveShow = nullptr;
    widgets::ctlBtn* loadShow = nullptr;
    widgets::ctlBtn* buildShow = nullptr;
    widgets::ctlBtn* audioShow = nullptr;
    QWidget* ICLeadin = nullptr;
    widgets::ctlRadio* OptSize = nullptr;
    QWidget* ctlSeconds = nullptr;

    // The size time stands beside the chosen size option.
    void PlaceSizeTime(int option) const;
    // From now on the controls follow `panel` when it is larger than `designSize`: the list
    // grows down, the image and effect settings keep to the right and the slide show's
    // commands to the bottom.
    void FollowPanelSize(QWidget* panel, QSize designSize) const;
    // The preview as large as the room between the list and the right column allows, in
    // the screen's proportions, with the palette and background under it.
    void PlacePreview() const;
};

// Makes the controls on `panel`; the time controls come from the shell.
SlidesControls MakeSlidesControls(QWidget* panel, AuthorShell& shell);

}  // namespace author
