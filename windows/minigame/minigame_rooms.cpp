/*
 * Holds the lobby's shared state (room list, chosen room and its settings, services) and the
 * decisions the windows act on, without touching any control. An answer arrives as
 * OnRoomListHeader followed by AddRoom for each room; the header empties the list and lets the
 * next request go out. Joining starts with ChooseMinigameRoom, which stores the selection that
 * ConfirmMinigameRules later reads, so the two must run in that order. Sending functions return 0
 * for success.
 */
#include "windows/minigame/minigame_rooms.h"

#include <algorithm>

#include "game/member_manager.h"
#include "session/lobby_room_send.h"
#include "windows/minigame/minigame_info.h"

namespace minigame_rooms {
namespace {

// Ordered as the button setters take them: three for SetImages, then the focus image, then the
// disabled one.
constexpr std::array<int32_t, 5> kJoinImages = {1060, 1063, 1061, 1062, 1064};
constexpr std::array<int32_t, 5> kLeaveImages = {1065, 1068, 1066, 1067, 1069};
constexpr std::array<int32_t, 5> kClosedImages = {2213, 2216, 2214, 2215, 2217};

int32_t RoomsCurrentRoom() {
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    return s.currentRoom ? s.currentRoom() : 0;
}

}  // namespace
}  // namespace minigame_rooms

using namespace minigame_rooms;

MinigameRoomList& GetMinigameRoomList() {
    static MinigameRoomList list;
    return list;
}

MinigameRoomSettings& GetMinigameRoomSettings() {
    static MinigameRoomSettings settings;
    return settings;
}

int32_t& MinigameSelectedRoomId() {
    static int32_t id = 0;
    return id;
}

// The defaults are filled in once, on the first call. Callers get a reference, so a service can be
// replaced at run time. tableOpen is not set here, and callers test each service before using it.
MinigameLobbyServices& GetMinigameLobbyServices() {
    static MinigameLobbyServices services = [] {
        MinigameLobbyServices s;
        s.requestList = [](uint8_t type, uint32_t page) { return SendMiniGameChatroomListRequest(type, page); };
        s.join = [](uint32_t room, uint8_t type, const std::u16string& password) {
            return SendMiniGameChatroomEnter(room, type, password.c_str());
        };
        s.create = [](uint8_t type, const std::u16string& name, const std::u16string& comment,
                      const std::u16string& password, uint16_t size, uint16_t games, uint32_t rules) {
            return SendMiniGameChatroomCreate(type, name.c_str(), comment.c_str(), password.c_str(), size, games,
                                              rules);
        };
        s.currentRoom = [] { return static_cast<int32_t>(GetMinigameRoomInfo().roomId); };
        return s;
    }();
    return services;
}

// Must come before the page's AddRoom calls, because it clears the rooms. It also ends the pending
// state, without which no further page could be requested.
void OnRoomListHeader(uint8_t type, int32_t page, int32_t pageCount) {
    MinigameRoomList& list = GetMinigameRoomList();
    list.listType = type;
    list.page = page;
    list.pageCount = pageCount;
    list.rooms.clear();
    list.requestPending = 0;
}

void AddRoom(const MinigameRoom& room) {
    MinigameRoomList& list = GetMinigameRoomList();
    // Rooms beyond a full page are dropped, so an index into the list never exceeds the window's
    // rows.
    if (static_cast<int32_t>(list.rooms.size()) < MinigameRoomList::kRoomsPerPage) list.rooms.push_back(room);
}

int32_t MinigameStepPage(int32_t page, int32_t pageCount, int32_t step) {
    // Stepping forward wraps to the start: from page 2 of 3, 3 >= 3 gives 0. A count of 0 also
    // gives 0.
    if (step > 0) return page + 1 >= pageCount ? 0 : page + 1;
    return page - 1 < 0 ? pageCount : page - 1;
}

// Allows one request at a time. Returns false, leaving the pending mark as it was, when one is
// already under way, the service is missing or sending failed.
bool RequestRoomListPage(int32_t page) {
    MinigameRoomList& list = GetMinigameRoomList();
    if (list.requestPending != 0) return false;
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a negative page becomes 0.
    const int32_t asked = std::clamp(page, 0, std::max(list.pageCount, 0));
    if (!s.requestList || s.requestList(list.listType, static_cast<uint32_t>(asked)) != 0) return false;
    list.requestPending = 1;
    return true;
}

bool RequestRoomListOfType(uint8_t type) {
    MinigameRoomList& list = GetMinigameRoomList();
    // The type is stored before the pending test, so it changes even when false is returned and
    // nothing is sent. A header arriving later sets it again from the answer.
    list.listType = type;
    if (list.requestPending != 0) return false;
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    if (!s.requestList || s.requestList(type, 0) != 0) return false;
    list.requestPending = 1;
    return true;
}

// Closed is tested first and so wins even for the room the player is in. A current room below 1
// means none, so joining is enabled; the player's own room offers leaving. While in another room
// the join images are used and enabled keeps its default.
MinigameJoinButton MinigameJoinButtonOf(const MinigameRoom& room, int32_t currentRoom) {
    MinigameJoinButton b;
    if (room.closed != 0) {
        b.images = kClosedImages;
        return b;
    }
    if (currentRoom < 1) {
        b.images = kJoinImages;
        b.enabled = true;
    } else if (currentRoom == room.roomId) {
        b.images = kLeaveImages;
        b.enabled = true;
    } else {
        b.images = kJoinImages;
    }
    return b;
}

// Checks the row against the list again, since the list can be shorter than the window's rows.
// Choosing the current room returns before anything is stored, so an earlier selection and its
// settings survive the leave question.
MinigameJoinStep ChooseMinigameRoom(int32_t row) {
    MinigameRoomList& list = GetMinigameRoomList();
    if (row < 0 || row >= static_cast<int32_t>(list.rooms.size())) return MinigameJoinStep::None;
    const MinigameRoom& room = list.rooms[static_cast<size_t>(row)];
    if (room.roomId == 0) return MinigameJoinStep::None;
    if (RoomsCurrentRoom() == room.roomId) return MinigameJoinStep::ConfirmLeave;
    MinigameSelectedRoomId() = room.roomId;
    // The settings are a copy, so the rule window keeps its values when a new page replaces the
    // list. The password mark is reduced to 0 or 1 because ConfirmMinigameRules compares it with
    // 1: a stored 2 becomes 1.
    GetMinigameRoomSettings() = MinigameRoomSettings{0,
                                                     room.maxPlayers,
                                                     room.gameCount,
                                                     room.ruleFlags,
                                                     MinigameStakeFor(list.listType, room.gameCount),
                                                     room.hasPassword != 0 ? 1 : 0};
    return MinigameJoinStep::RuleWindow;
}

// The order matters: an open table only closes the rule window and sends nothing, and a room with
// a password goes to the prompt, whose OK sends the join. Only a room without one is joined here,
// with an empty password.
MinigameRuleOk ConfirmMinigameRules() {
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    if (s.tableOpen && s.tableOpen()) return MinigameRuleOk::Close;
    if (GetMinigameRoomSettings().hasPassword == 1) return MinigameRuleOk::AskPassword;
    if (!s.join) return MinigameRuleOk::NotSent;
    const int32_t sent = s.join(static_cast<uint32_t>(MinigameSelectedRoomId()), GetMinigameRoomList().listType, u"");
    return sent == 0 ? MinigameRuleOk::Sent : MinigameRuleOk::NotSent;
}
