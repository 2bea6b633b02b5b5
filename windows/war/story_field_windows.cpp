// The close-all entries of the story field room windows and the recapture
// gauge windows.
#include <utility>

#include "services/window_registry.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_window_entries.h"

namespace story_field_windows {
namespace {

constexpr int32_t kStoryRoomListCloseOrder = 334;
constexpr int32_t kStoryPwdCloseOrder = 335;
constexpr int32_t kRecaptureCloseOrder = 336;

}  // namespace
}  // namespace story_field_windows

GameWindowEntry WarWindowEntry(const char* name, void (*close)(), bool (*isOpen)(), int32_t closeOrder) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = closeOrder;
    return entry;
}

void RegisterStoryFieldWindows() {
    GameWindowEntry list = WarWindowEntry("CStoryFieldRoomListWnd", CloseStoryFieldRoomListWnd,
                                            IsStoryFieldRoomListWndOpen, story_field_windows::kStoryRoomListCloseOrder);
    list.fieldCloseOrder = story_field_windows::kStoryRoomListCloseOrder;
    list.logoutReset = [] { CStoryFieldRoomMng::Instance().Reset(); };
    RegisterGameWindow(std::move(list));
    RegisterGameWindow(WarWindowEntry("CStoryFieldPwdInputWnd", CloseStoryFieldPwdInputWnd,
                                        IsStoryFieldPwdInputWndOpen, story_field_windows::kStoryPwdCloseOrder));
    RegisterGameWindow(WarWindowEntry("CRecaptureGaugeWnd", [] { CloseAllWarGaugeWindows(); }, IsRecaptureGaugeOpen,
                                        story_field_windows::kRecaptureCloseOrder));
    RegisterStoryFieldRoomWindows();
}
