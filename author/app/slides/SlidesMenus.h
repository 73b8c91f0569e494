#pragma once
// The Slides tab's popup menus, drawn by our own menu control: "Del", the Colours menu of
// the swatches and the preview, and "Optimised Palette". Each returns when the menu has
// closed, with what was chosen ("Cancel", Esc or a click elsewhere choose nothing).

#include <QPoint>

namespace author {

enum class DelChoice { Nothing, Slide, ImageOnly };
enum class ColoursChoice {
    Nothing,
    SetBorderColour,
    SetBackgroundColour,
    CustomBackgroundColour,
    LoadImage
};
enum class OptimiseChoice { Nothing, SelectedSlides, AllSlides };

// `at` is the menu's top left corner in global pixels; (-1, -1) puts it at the pointer.
DelChoice ShowDelMenu(QPoint at);
ColoursChoice ShowColoursMenu(QPoint at = QPoint(-1, -1));
OptimiseChoice ShowOptimiseMenu(QPoint at);

}  // namespace author
