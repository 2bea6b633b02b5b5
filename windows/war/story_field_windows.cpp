// The close-all entries of the story field room windows and the recapture
// gauge windows.
#include <utility>

#include "services/window_registry.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/war_gauge_windows.h"

namespace story_field_windows {
namespace {

constexpr int32_t kStoryRoomListCloseOrder = 334;
constexpr int32_t kStoryPwdCloseOrder = 335;
constexpr int32_t kRecaptureCloseOrder = 336;

GameWindowEntry StoryWindowEntry(const char* name, void (*close)(), bool (*isOpen)(), int32_t order) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = order;
    return entry;
}

}  // namespace
}  // namespace story_field_windows

void RegisterStoryFieldWindows() {
    using story_field_windows::StoryWindowEntry;
    GameWindowEntry list = StoryWindowEntry("CStoryFieldRoomListWnd", CloseStoryFieldRoomListWnd,
                                            IsStoryFieldRoomListWndOpen, story_field_windows::kStoryRoomListCloseOrder);
    list.fieldCloseOrder = story_field_windows::kStoryRoomListCloseOrder;
    list.logoutReset = [] { CStoryFieldRoomMng::Instance().Reset(); };
    RegisterGameWindow(std::move(list));
    RegisterGameWindow(StoryWindowEntry("CStoryFieldPwdInputWnd", CloseStoryFieldPwdInputWnd,
                                        IsStoryFieldPwdInputWndOpen, story_field_windows::kStoryPwdCloseOrder));
    RegisterGameWindow(StoryWindowEntry("CRecaptureGaugeWnd", [] { CloseAllWarGaugeWindows(); }, IsRecaptureGaugeOpen,
                                        story_field_windows::kRecaptureCloseOrder));
}
