// The close-all entries of the story field room windows and the recapture
// gauge windows, and the story field windows' pictures on a device loss.
#include <utility>

#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_room_edit_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/story_visitor_wnd.h"
#include "windows/war/story_unit_wnd.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_window_entries.h"

namespace story_field_windows {
namespace {

// Lower numbers close first, as the visitor list and the field window below show; keep them
// distinct and in that order when adding a window.
constexpr int32_t kStoryRoomListCloseOrder = 334;
constexpr int32_t kStoryPwdCloseOrder = 335;
constexpr int32_t kRecaptureCloseOrder = 336;
constexpr int32_t kStoryVisitorCloseOrder = 343;  // the visitor list before the window it waits over
constexpr int32_t kStoryFieldCloseOrder = 344;

// An open window lets its pictures go when the device is lost and loads
// them again when it is back; a closed one holds none.
template <typename Window>
DeviceResourceHooks StoryPictureHooks(bool (*isOpen)(), void (Window::*release)(), void (Window::*reload)()) {
    // The first function releases and the second reloads. Both ask isOpen when they run, not when
    // they are registered, so one registration at start serves every later opening and closing of
    // the window.
    return DeviceResourceHooks{[isOpen, release] {
                                   if (isOpen()) (Window::Instance().*release)();
                               },
                               [isOpen, reload] {
                                   if (isOpen()) (Window::Instance().*reload)();
                               }};
}

// Each owner key gets one pair of hooks, and each pair must name the open test, the release and
// the reload of the same window. A new window with pictures of its own needs an entry here, or its
// textures are not handled on a device loss.
void RegisterStoryPictureHooks() {
    SetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldWnd,
                           StoryPictureHooks<CStoryFieldWnd>(IsStoryFieldWndOpen, &CStoryFieldWnd::ReleasePictures,
                                                             &CStoryFieldWnd::ReloadPictures));
    // This window has member icons instead of pictures, so its load method serves as the reload.
    SetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldUnitWnd,
                           StoryPictureHooks<CStoryFieldUnitWnd>(IsStoryFieldUnitWndOpen,
                                                                 &CStoryFieldUnitWnd::ReleaseMemberIcons,
                                                                 &CStoryFieldUnitWnd::LoadMemberIcons));
    SetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldRoomWnd,
                           StoryPictureHooks<CStoryFieldRoomWnd>(IsStoryFieldRoomWndOpen,
                                                                 &CStoryFieldRoomWnd::ReleasePictures,
                                                                 &CStoryFieldRoomWnd::ReloadPictures));
    SetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldRoomEditWnd,
                           StoryPictureHooks<CStoryFieldRoomEditWnd>(IsStoryFieldRoomEditWndOpen,
                                                                     &CStoryFieldRoomEditWnd::ReleasePictures,
                                                                     &CStoryFieldRoomEditWnd::ReloadPictures));
}

}  // namespace
}  // namespace story_field_windows

// Fills the part that the entries here have in common. The field close order and the logout reset
// keep their defaults, so a caller that needs them sets them on the returned entry before
// registering it.
GameWindowEntry WarWindowEntry(const char* name, void (*close)(), bool (*isOpen)(), int32_t closeOrder) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    // An open window of this kind does not keep the player from other actions.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = closeOrder;
    return entry;
}

// Builds and registers the entries one by one. The list, visitor and field windows also get a
// field close order, equal to their normal one; the password window and the gauge go without. An
// entry is moved into the registry, so everything must be set on it before that call.
void RegisterStoryFieldWindows() {
    GameWindowEntry list = WarWindowEntry("CStoryFieldRoomListWnd", CloseStoryFieldRoomListWnd,
                                            IsStoryFieldRoomListWndOpen, story_field_windows::kStoryRoomListCloseOrder);
    list.fieldCloseOrder = story_field_windows::kStoryRoomListCloseOrder;
    // Logging out resets the room even when the list window is closed, since the room state lives
    // in the manager and not in a window. Reset also sends a clearing message for each unit
    // setting still set.
    list.logoutReset = [] { CStoryFieldRoomMng::Instance().Reset(); };
    RegisterGameWindow(std::move(list));
    RegisterGameWindow(WarWindowEntry("CStoryFieldPwdInputWnd", CloseStoryFieldPwdInputWnd,
                                        IsStoryFieldPwdInputWndOpen, story_field_windows::kStoryPwdCloseOrder));
    // The open test asks about the recapture gauge, while closing goes through the routine for all
    // war gauge windows.
    RegisterGameWindow(WarWindowEntry("CRecaptureGaugeWnd", [] { CloseAllWarGaugeWindows(); }, IsRecaptureGaugeOpen,
                                        story_field_windows::kRecaptureCloseOrder));
    // The field choice and its visitor list close with every close-all and field close.
    GameWindowEntry visitors = WarWindowEntry("CStoryVisitorListWnd", CloseStoryVisitorListWnd, IsStoryVisitorListWndOpen,
                                              story_field_windows::kStoryVisitorCloseOrder);
    // Its order is one below the field window's, in both the normal and the field close, so the
    // list goes before the window waiting under it.
    visitors.fieldCloseOrder = story_field_windows::kStoryVisitorCloseOrder;
    RegisterGameWindow(std::move(visitors));
    GameWindowEntry field = WarWindowEntry("CStoryFieldWnd", CloseStoryFieldWnd, IsStoryFieldWndOpen,
                                           story_field_windows::kStoryFieldCloseOrder);
    field.fieldCloseOrder = story_field_windows::kStoryFieldCloseOrder;
    RegisterGameWindow(std::move(field));
    // The room and edit windows register their own entries, because the room window needs a busy
    // test that WarWindowEntry does not give.
    RegisterStoryFieldRoomWindows();
    // The hooks belong to a separate registry from the close entries, so both registrations are
    // needed.
    story_field_windows::RegisterStoryPictureHooks();
}
