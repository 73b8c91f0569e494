// The main window's popup menus: the right-click menu, the output device menu and the menus
// of the control bar's buttons, drawn by our own menu control.

#include "player/app/Commands.h"
#include "player/app/WindowRules.h"
#include "player/app/frmMain.h"
#include "player/app/frmOptions.h"
#include "player/engine/Transport.h"
#include "player/ui/artwork/Artwork.h"
#include "widgets/skin/ctlMenus.h"
#include "widgets/skin/frmMenus.h"

namespace player {

namespace {

constexpr int CancelKey = -100;  // the device menu's "Cancel": no command
const QColor Lit(0xFF, 0xAB, 0x08);

}  // namespace

void frmMain::ShowPopMenu() {
    MenuState state;
    const bool playing = transport_.GetPlayerState() == engine::StatePlaying;
    state.playEnabled = !transport_.CurrentFile().empty() && !playing;
    state.pauseEnabled = playing;
    state.stopEnabled = transport_.GetPlayerPos() > 0 || playing;
    state.jumpsEnabled = !transport_.Media().segments.empty();
    state.fullScreen = fullScreen_;
    std::vector<MenuRow> items;
    for (const MenuEntry& entry : PopupMenuEntries(state))
        items.push_back({entry.caption, entry.key});

    const bool optionsShown = options_->isVisible();
    if (optionsShown)
        options_->SetOnTop(false);
    const int chosen = RunMenu(items);
    if (optionsShown)
        options_->SetOnTop(true);
    if (chosen == ShowOptionsKey) {
        ToggleOptions(true);
    } else if (chosen >= 0) {
        MainPopup(chosen);
    }
}

void frmMain::ShowDeviceMenu() {
    std::vector<MenuRow> items;
    for (int i = 0; i < player_.DeviceCount(); ++i) {
        items.push_back({QString::fromStdString(player_.DeviceName(i)), FirstDeviceCommand + i});
    }
    items.push_back({QStringLiteral("-"), SeparatorKey});
    items.push_back({QStringLiteral("Cancel"), CancelKey});
    const int chosen = RunMenu(items);
    if (chosen >= FirstDeviceCommand)
        MainPopup(chosen);
}

void frmMain::ShowBarMenu(ControlBar::BarMenu menu, QRect anchor) {
    std::vector<MenuRow> rows;
    for (const ControlBar::MenuEntry& entry : bar_->MenuEntries(menu)) {
        rows.push_back(
            {entry.caption,
             entry.command == ControlBar::SeparatorCommand ? SeparatorKey : entry.command,
             entry.enabled, entry.lit});
    }
    const bool optionsShown = options_->isVisible();
    if (optionsShown)
        options_->SetOnTop(false);
    const int chosen = RunMenu(rows, anchor);
    if (optionsShown)
        options_->SetOnTop(true);
    if (chosen >= 0)
        MainPopup(chosen);
    else
        MirrorState();  // the button that opened it shows the state again
}

// Shows one of our own menus; the command of the chosen row, or -1.
int frmMain::RunMenu(const std::vector<MenuRow>& rows, QRect anchor) {
    widgets::ctlMenus menu;
    widgets::UsePopupLook(menu);
    menu.SetUseIcons(true);
    for (const MenuRow& row : rows) {
        QIcon icon;
        if (const auto id = artwork::ButtonForCommand(row.command))
            icon = artwork::GlyphIcon(*id, row.lit ? Lit : QColor(Qt::white));
        menu.AddItem(row.caption, QString::number(row.command), row.enabled, icon,
                     row.lit ? Lit : QColor());
    }
    if (anchor.isValid()) {
        // Above the button, as far as the screen allows: the bar lies along the bottom.
        connect(&menu, &widgets::ctlMenus::MenuShown, this, [anchor](widgets::frmMenus* window) {
            window->Place(QPoint(anchor.left(), anchor.top() - window->height()));
        });
    }
    const std::optional<widgets::MenuChoice> choice =
        menu.ShowMenu(anchor.isValid() ? anchor.topLeft() : QPoint(-1, -1));
    if (!choice)
        return -1;
    bool ok = false;
    const int command = choice->key.toInt(&ok);
    return ok && command != SeparatorKey && command != CancelKey ? command : -1;
}

}  // namespace player
