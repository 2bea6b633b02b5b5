/*
 * Ties typed commands to interface actions; the capture-free lambdas look their target up when the
 * command runs, not at registration.
 */
#include "ui/framework/interface_slash_commands.h"

#include "game/slash_commands.h"
#include "ui/framework/help_page.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"

void RegisterInterfaceSlashCommands() {
    RegisterSlashCommand(u"/ui_system", [] { RunWindowAction("ToggleSystemWnd"); });
    RegisterSlashCommand(u"/ui_statusicon", [] { RunWindowAction("ToggleStatusIconWnd"); });
    RegisterSlashCommand(u"/help", OpenHelpPage);
    // Pages 1 and 2 are toggled, while /ui_sc_def sets page 0 outright.
    RegisterSlashCommand(u"/ui_sc_alt", [] { ShortcutSlotData::Instance().TogglePage(1); });
    RegisterSlashCommand(u"/ui_sc_ctrl", [] { ShortcutSlotData::Instance().TogglePage(2); });
    RegisterSlashCommand(u"/ui_sc_def", [] { ShortcutSlotData::Instance().SetPage(0); });
}
