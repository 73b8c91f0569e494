// The main window's popup menus: the right-click menu and the output device menu, drawn by
// our own menu control.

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

}  // namespace

void frmMain::ShowPopMenu() {
    MenuState state;
    const bool playing = transport_.GetPlayerState() == engine::StatePlaying;
    state.playEnabled = !transport_.CurrentFile().empty() && !playing;
    state.pauseEnabled = playing;
    state.stopEnabled = transport_.GetPlayerPos() > 0 || playing;
    state.jumpsEnabled = !transport_.Media().segments.empty();
    state.fullScreen = fullScreen_;
    std::vector<std::pair<QString, int>> items;
    for (const MenuEntry& entry : PopupMenuEntries(state))
        items.emplace_back(entry.caption, entry.key);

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
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i < player_.DeviceCount(); ++i) {
        items.emplace_back(QString::fromStdString(player_.DeviceName(i)), FirstDeviceCommand + i);
    }
    items.emplace_back(QStringLiteral("-"), SeparatorKey);
    items.emplace_back(QStringLiteral("Cancel"), CancelKey);
    const int chosen = RunMenu(items);
    if (chosen >= FirstDeviceCommand)
        MainPopup(chosen);
}

// Shows one of our own menus at the pointer; the command of the chosen row, or -1.
int frmMain::RunMenu(const std::vector<std::pair<QString, int>>& items) {
    widgets::ctlMenus menu;
    widgets::UsePopupLook(menu);
    menu.SetUseIcons(true);
    for (const auto& [caption, command] : items) {
        QIcon icon;
        if (const auto id = artwork::ButtonForCommand(command))
            icon = artwork::GlyphIcon(*id, Qt::white);
        menu.AddItem(caption, QString::number(command), true, icon);
    }
    const std::optional<widgets::MenuChoice> choice = menu.ShowMenu();
    if (!choice)
        return -1;
    bool ok = false;
    const int command = choice->key.toInt(&ok);
    return ok && command != SeparatorKey && command != CancelKey ? command : -1;
}

}  // namespace player
