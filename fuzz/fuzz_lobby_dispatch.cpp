// The lobby and account receive dispatch over arbitrary records, on no
// connection: the first byte picks the table (even: lobby, odd: account), the
// rest is the record. A character selection task is kept so that the list
// handlers fill its manager.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>

#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "session/account_session.h"
#include "session/lobby_dispatch.h"
#include "ui/framework/msg_box.h"
#include "windows/login/chara_select.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        InitGameTasks();
        return true;
    }();
    (void)started;
    if (size < 1) return 0;
    if (FindCharaSelectTask() == nullptr) {
        Task_RemoveDead(GetRootTask());
        CreateCharaSelectTask();
    }
    const uint8_t* record = data + 1;
    const int length = static_cast<int>(size - 1);
    if ((data[0] & 1) == 0) {
        ParseLobbyServerMessage(NmwConnHandle{}, record, length);
    } else {
        ParseAccountServerMessage(NmwConnHandle{}, record, length);
    }
    CloseAllMsgBoxes();
    ResetLogoutSequence();
    return 0;
}
