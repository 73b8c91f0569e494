/*
 * Builds the Slides tab's three popup menus from tables of caption and choice, and turns the menu
 * control's answer back into a choice. Each public function hands its rows to Run, which adds one
 * item per row in table order, shows the menu and maps the picked item back to the choice of its
 * row. Closing the menu without a pick gives the caller's "nothing" value.
 */
#include "author/app/slides/SlidesMenus.h"

#include <utility>
#include <vector>

#include "widgets/skin/ctlMenus.h"
#include "widgets/skin/frmMenus.h"

namespace author {
namespace {

// Shows rows of caption and choice; the choice of the row picked, or `nothing`.
template <typename Choice>
Choice Run(const std::vector<std::pair<QString, Choice>>& rows, Choice nothing, QPoint at) {
    widgets::ctlMenus menu;
    widgets::UsePopupLook(menu);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Items are added in row order, so the menu's item positions line up with the rows of the
        // table.
        menu.AddItem(rows[i].first, QString::number(i));
    }
    const std::optional<widgets::MenuChoice> chosen = menu.ShowMenu(at);
    // No pick (Esc, a click elsewhere) returns the caller's "nothing" choice.
    if (!chosen) {
        return nothing;
    }
    // The menu's index counts from 1, so the row is index - 1. For example, picking "Image Only",
    // the second item, gives index 2 and rows[1].
    return rows[static_cast<std::size_t>(chosen->index - 1)].second;
}

}  // namespace

DelChoice ShowDelMenu(QPoint at) {
    // The "-" row and "Cancel" both map to Nothing, so picking either works the same as closing
    // the menu.
    return Run<DelChoice>({{QStringLiteral("Slide"), DelChoice::Slide},
                           {QStringLiteral("Image Only"), DelChoice::ImageOnly},
                           {QStringLiteral("-"), DelChoice::Nothing},
                           {QStringLiteral("Cancel"), DelChoice::Nothing}},
                          DelChoice::Nothing, at);
}

ColoursChoice ShowColoursMenu(QPoint at) {
    return Run<ColoursChoice>(
        {{QStringLiteral("Set Border Colour"), ColoursChoice::SetBorderColour},
         {QStringLiteral("Set Background Colour"), ColoursChoice::SetBackgroundColour},
         {QStringLiteral("Custom Background Colour"), ColoursChoice::CustomBackgroundColour},
         {QStringLiteral("-"), ColoursChoice::Nothing},
         {QStringLiteral("Load Image"), ColoursChoice::LoadImage},
         {QStringLiteral("-"), ColoursChoice::Nothing},
         {QStringLiteral("Cancel"), ColoursChoice::Nothing}},
        ColoursChoice::Nothing, at);
}

OptimiseChoice ShowOptimiseMenu(QPoint at) {
    return Run<OptimiseChoice>(
        {{QStringLiteral("Optimise - Selected Slides"), OptimiseChoice::SelectedSlides},
         {QStringLiteral("Optimise - All Slides"), OptimiseChoice::AllSlides},
         {QStringLiteral("-"), OptimiseChoice::Nothing},
         {QStringLiteral("Cancel"), OptimiseChoice::Nothing}},
        OptimiseChoice::Nothing, at);
}

}  // namespace author
