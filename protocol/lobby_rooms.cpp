/*
 * Handles the chat rooms and the mini game rooms of the lobby: results of creating, entering and
 * leaving, room lists and room lines. An enter result first updates the shared room info and then
 * the windows that show it, and an entry or a leave also asks for a fresh room list. Received
 * titles and texts go through the banned word check before they are stored or shown. The two kinds
 * of room run in parallel, but only the chat rooms heed the setting that keeps room windows
 * closed.
 */
#include "protocol/lobby_rooms.h"

#include <string>

#include "services/log/chat_log_file.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "game/player_actions.h"
#include "protocol/system_line.h"
#include "session/lobby_session.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/minigame/minigame_balloons.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_rec_wnd.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/social/room_windows.h"

namespace {

constexpr int32_t kRoomBalloonChannel = -10;
// When this bit is set in the settings, the chat room window is not opened by an entry or a line.
// A window that is already open still gets its updates.
constexpr uint32_t kKeepRoomWindowsClosedFlag = 0x2000000;
constexpr uint8_t kChatroomWireKind = 1;
constexpr uint8_t kOtherRecruitKind = 1;

bool RoomWindowsMayOpen() {
    return (GetClientSettings().block.SettingsFlags & kKeepRoomWindowsClosedFlag) == 0;
}

bool Banned(const std::u16string& text) { return ContainsBannedWord(text, true); }

// A received title or text: a banned word shows the caution text instead.
std::u16string RoomText(const char* utf8, size_t chars) {
    // The whole text is replaced, not just the banned word, so a room stays in the list with the
    // caution as its title.
    std::u16string text = ReceivedText(utf8, chars);
    return Banned(text) ? LookupTextF("GAME_NGWORD_CAUTION") : text;
}

// "<key><n>": negative numbers keep their sign ("...RESULT-2").
void LogResult(const char* key, int64_t n) { LogSystemLine(LookupTextF("%s%lld", key, static_cast<long long>(n))); }
// The key of a received result is its negation, taken in 64 bits so that
// every value the server can send has one.
void LogNegatedResult(const char* key, int32_t received) { LogResult(key, -int64_t{received}); }

void RefreshRecruitBoardOnChatTab() {
    CRecruitWnd& board = CRecruitWnd::GetInstance();
    if (!board.open) return;
    board.Refresh();
    // Refresh can leave the board closed, so it is tested again before the tab is switched and a
    // page is asked for.
    if (!board.open) return;
    board.kind = CRecruitWnd::kChatroomKind;
    // This goes through the pending check, so no second request is sent while a page is still
    // awaited.
    RequestChatroomPage(0);
}

std::u16string Wide(wire::ByteSpan field, size_t chars) { return ReceivedText(field.Text(), chars); }

}  // namespace

RoomInfo& ChatroomInfo() { return GetChatRoomInfo(); }
RoomInfo& MiniGameRoomInfo() { return GetMinigameRoomInfo(); }
MiniGameSetting& GetMiniGameSetting() {
    // Created on the first call and shared from then on: the enter handler fills it, and a later
    // room line takes its room id from it.
    static MiniGameSetting setting;
    return setting;
}

int32_t RequestChatroomPage(uint32_t page) {
    CRecruitWnd& board = CRecruitWnd::GetInstance();
    // 0 is returned here too, so a caller can't tell a skipped request from a sent one.
    if (board.requestPending) return 0;
    const int32_t sent = SendChatroomListRequest(kChatroomWireKind, page);
    // The board is marked pending only when the send gave 0; after a failed send the next call
    // tries again.
    if (sent == 0) board.requestPending = true;
    return sent;
}

// 390 outside the list window's own buttons (after an entry or a leave):
// sent whatever is pending, and marked pending.
void RequestMinigameRoomList(uint8_t type) {
    if (SendMiniGameChatroomListRequest(type, 0) == 0) GetMinigameRoomList().requestPending = 1;
}

int32_t OnChatroomCreateResult(const RecordView<LobbyChatroomCreateResultMsg>& msg) {
    // The sign is turned for the text key: a received -3 looks up
    // "GAME_SMSG_CHATROOM_REG_RESULT3".
    LogNegatedResult("GAME_SMSG_CHATROOM_REG_RESULT", static_cast<int32_t>(msg.Get<field::Result>()));
    return 0;
}

int32_t OnChatroomEnterResult(const RecordView<LobbyChatroomEnterResultMsg>& msg) {
    // The result selects what the message carries: 0 is an entry with all fields, 1 a new member
    // count, 2 a new title and text, 3 a new owner flag. Other values change nothing and are only
    // logged.
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    RoomInfo& info = ChatroomInfo();
    CChatroomWnd& wnd = CChatroomWnd::GetInstance();
    const auto members = static_cast<int16_t>(msg.Get<RoomMembers>());
    if (result == 0) {
        info.Clear();
        info.Set(static_cast<int16_t>(msg.Get<RoomId>()), members, RoomText(msg.Get<RoomTitle>().Text(), 128),
                 RoomText(msg.Get<LobbyText>().Text(), 256), msg.Get<OwnerFlag>());
        // This covers a window that is already open while the setting forbids opening one; the
        // block further down would skip it.
        if (wnd.IsOpen()) {
            wnd.SetTitle(info.title);
            wnd.SetMemberCount(info.members);
        }
        RefreshRecruitBoardOnChatTab();
        if (RoomWindowsMayOpen()) {
            // The title and count are set after Open so that a window opened just now shows the
            // room as well.
            wnd.Open();
            wnd.SetTitle(info.title);
            wnd.SetMemberCount(info.members);
        }
        if (info.ownerFlag != 0) LogSystemLine(LookupTextF("GAME_CHATROOM_ADMIN_GET"));
    } else if (result == 1) {
        info.members = members;
        if (wnd.IsOpen()) wnd.SetMemberCount(members);
    } else if (result == 2) {
        info.title = RoomText(msg.Get<RoomTitle>().Text(), 128);
        info.text = RoomText(msg.Get<LobbyText>().Text(), 256);
        if (wnd.IsOpen()) wnd.SetTitle(info.title);
    } else if (result == 3) {
        info.ownerFlag = msg.Get<OwnerFlag>();
        if (info.ownerFlag != 0) LogSystemLine(LookupTextF("GAME_CHATROOM_ADMIN_GET"));
    }
    // Updates are logged like errors, with the sign turned: result 2 looks up the key ending in
    // "RESULT-2".
    LogNegatedResult("GAME_SMSG_CHATROOM_ENTER_RESULT", result);
    return 0;
}

int32_t OnChatroomLeaveResult(const RecordView<LobbyChatroomLeaveResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    // Only 0 means that the room was left. Any other result keeps the room info and the window and
    // is just logged.
    if (result == 0) {
        ChatroomInfo().Clear();
        RefreshRecruitBoardOnChatTab();
        CChatroomWnd::GetInstance().Close();
    }
    LogNegatedResult("GAME_SMSG_CHATROOM_LEAVE_RESULT", result);
    return 0;
}

int32_t OnChatroomList(const RecordView<LobbyChatroomListMsg>& msg) {
    CRecruitWnd& board = CRecruitWnd::GetInstance();
    // The wire kind and the board's own kind are separate numberings, so the value is translated
    // and not passed through.
    const uint8_t kind = msg.Get<0>() == kChatroomWireKind ? CRecruitWnd::kChatroomKind : kOtherRecruitKind;
    // The old entries are reset before the new ones are appended, so a page replaces the last one.
    board.ResetList(kind, static_cast<int32_t>(msg.Get<1>()), static_cast<int32_t>(msg.Get<2>()));
    const auto ids = msg.Get<3>();
    const auto members = msg.Get<4>();
    const auto flags = msg.Get<5>();
    const auto titles = msg.Get<6>();
    const auto texts = msg.Get<7>();
    // The ids set the number of rows. The other lists may be shorter: with 5 ids and 3 titles, the
    // last two rooms get an empty title instead of a read past the end.
    for (int32_t i = 0; i < ids.count; ++i) {
        ChatroomListEntry e;
        e.roomId = ids[i];
        e.members = i < members.count ? members[i] : 0;
        e.flag = i < flags.count ? flags.data[i] : 0;
        e.title = i < titles.count ? RoomText(titles[i], 256) : std::u16string();
        e.text = i < texts.count ? RoomText(texts[i], 256) : std::u16string();
        board.entries.push_back(e);
    }
    board.Refresh();
    return 0;
}

int32_t OnChatroomMessage(const RecordView<LobbyChatroomLineMsg>& msg) {
    const std::u16string speaker = Wide(msg.Get<PlayerName>(), 64);
    const std::u16string text = Wide(msg.Get<LobbyText>(), 128);
    // Empty lines, lines with a banned word and lines from blocked names vanish without a trace,
    // before they can open the window.
    if (text.empty() || Banned(text) || IsBlockedName(speaker.c_str())) return 0;
    CChatroomWnd& wnd = CChatroomWnd::GetInstance();
    // A line may open the window by itself, so the test for an open window has to come after this.
    if (RoomWindowsMayOpen()) wnd.Open();
    if (wnd.IsOpen()) {
        wnd.AddLine(speaker, text);
        // Only lines shown in the window reach the chat log file. With the window closed, a line
        // with a speaker becomes a balloon and one without a speaker a system line.
        WriteChatLogLine(u"[" + speaker + u"] [" + text + u"]\r\n", true);
    } else if (!speaker.empty()) {
        ShowChatBalloon(kRoomBalloonChannel, text, 0, 0, 0);
    } else {
        LogSystemLine(text);
    }
    return 0;
}

int32_t OnMiniGameChatroomCreateResult(const RecordView<LobbyMiniRoomCreateResultMsg>& msg) {
    LogNegatedResult("GAME_SMSG_MINIGAME_CHATROOM_REG_RESULT", static_cast<int32_t>(msg.Get<field::Result>()));
    return 0;
}

int32_t OnMiniGameChatroomEnterResult(const RecordView<LobbyMiniRoomEnterResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    RoomInfo& info = MiniGameRoomInfo();
    CMiniGameChatroomWnd& wnd = CMiniGameChatroomWnd::GetInstance();
    const auto members = static_cast<int16_t>(msg.Get<RoomMembers>());
    if (result == 0) {
        info.Clear();
        const uint32_t room = msg.Get<RoomId>();
        MiniGameSetting& setting = GetMiniGameSetting();
        // The id is kept in two widths. The 16-bit one holds just the low part: room 70000 gives
        // 4464 there, so the full id is used for the window and the selected room.
        setting.roomId = static_cast<int32_t>(room);
        setting.roomId16 = static_cast<int16_t>(room);
        info.Set(static_cast<int16_t>(room), members, RoomText(msg.Get<RoomTitle>().Text(), 64),
                 RoomText(msg.Get<LobbyText>().Text(), 256), msg.Get<OwnerFlag>());
        wnd.OpenFor(setting.roomId);
        // The start button is for the owner alone and stays hidden while the card window is open.
        wnd.ShowStartButton(msg.Get<OwnerFlag>() != 0 && !IsMillionaireWndOpen());  // the owner deals
        wnd.SetTitle(info.title);
        wnd.SetMemberCount(info.members);
        // The list type is read once, so the list request and the stake below are based on the
        // same type.
        const uint8_t type = GetMinigameRoomList().listType;
        RequestMinigameRoomList(type);
        setting.mode = msg.Get<MiniMode>();
        setting.members = members;
        setting.setting2 = msg.Get<MiniSetting2>();
        setting.setting3 = msg.Get<MiniSetting3>();
        // The stake is derived here from the list type and the second setting; the message does
        // not carry it.
        setting.optionValue = MinigameStakeFor(type, setting.setting2);
        MinigameSelectedRoomId() = setting.roomId;
        MinigameRoomSettings& joined = GetMinigameRoomSettings();
        // The first setting goes only into the joined room's settings. The three values after it
        // are copied from the setting filled above, so this block has to follow it.
        joined.maxPlayers = msg.Get<MiniSetting1>();
        joined.gameCount = setting.setting2;
        joined.ruleFlags = setting.setting3;
        joined.stake = setting.optionValue;
        // The rule window and the room page are refreshed last, once the settings, stake and
        // selected room are all in place.
        RefreshMiniGameRuleChkWnd();
        RefreshRoomListPage();
    } else if (result == 1) {
        info.members = members;
        if (wnd.IsOpen()) wnd.SetMemberCount(members);
    } else if (result == 2) {
        info.title = RoomText(msg.Get<RoomTitle>().Text(), 64);
        info.text = RoomText(msg.Get<LobbyText>().Text(), 256);
        if (wnd.IsOpen()) wnd.SetTitle(info.title);
    } else if (result == 3) {
        info.ownerFlag = msg.Get<OwnerFlag>();
        // The owner control depends on the card window alone and is set even when ownership is
        // lost; the button needs both conditions.
        wnd.ownerControlOn = !IsMillionaireWndOpen();
        wnd.ShowStartButton(info.ownerFlag != 0 && wnd.ownerControlOn);
        if (info.ownerFlag != 0) LogSystemLine(LookupTextF("GAME_MINI_CHATROOM_ADMIN_GET"));
    }
    LogNegatedResult("GAME_SMSG_MINIGAME_CHATROOM_ENTER_RESULT", result);
    return 0;
}

int32_t OnMiniGameChatroomLeaveResult(const RecordView<LobbyMiniRoomLeaveResultMsg>& msg) {
    const auto value = static_cast<int32_t>(msg.Get<field::Result>());
    // Both 0 and 1 mean that the player is out of the room: the info is cleared, a list of type 0
    // is asked for and the mini game windows close.
    if (value == 0 || value == 1) {
        MiniGameRoomInfo().Clear();
        RefreshRoomListPage();
        CMiniGameChatroomWnd::GetInstance().Close();
        RequestMinigameRoomList(0);
        CloseMinigameWindows();
    }
    if (value >= 0) {
        // Values from 0 up name a cause and keep their sign, so 1 looks up "LEAVE_CAUSE1".
        // Negative ones are errors and are negated, so -4 looks up "LEAVE_RESULT4". A value of 2
        // or more is logged without closing anything.
        LogResult("GAME_SMSG_MINIGAME_CHATROOM_LEAVE_CAUSE", value);
    } else {
        LogNegatedResult("GAME_SMSG_MINIGAME_CHATROOM_LEAVE_RESULT", value);
    }
    return 0;
}

int32_t OnMiniGameChatroomList(const RecordView<LobbyMiniRoomListMsg>& msg) {
    // The header has to be handled before the rows are added, as it announces the page that they
    // belong to.
    OnRoomListHeader(msg.Get<0>(), static_cast<int32_t>(msg.Get<1>()), static_cast<int32_t>(msg.Get<2>()));
    const auto ids = msg.Get<3>();
    const auto maxPlayers = msg.Get<4>();
    const auto players = msg.Get<5>();
    const auto gameCounts = msg.Get<6>();
    const auto passwords = msg.Get<7>();
    const auto closed = msg.Get<8>();
    const auto rules = msg.Get<9>();
    const auto owners = msg.Get<10>();
    const auto titles = msg.Get<11>();
    const auto comments = msg.Get<12>();
    // As in the chat room list, the ids drive the loop and a shorter list gives 0 or empty text
    // for the rooms it does not reach.
    for (int32_t i = 0; i < ids.count; ++i) {
        MinigameRoom room;
        room.roomId = ids[i];
        room.maxPlayers = i < maxPlayers.count ? maxPlayers[i] : 0;
        // The two numbers are joined into one text for display, players first: 3 players in a room
        // for 4 read "3/4".
        const int32_t inRoom = i < players.count ? players[i] : 0;
        room.members = ReceivedText(std::to_string(inRoom).c_str(), 8) + u"/" +
                       ReceivedText(std::to_string(room.maxPlayers).c_str(), 8);
        room.gameCount = i < gameCounts.count ? gameCounts[i] : 0;
        room.hasPassword = i < passwords.count ? passwords.data[i] : 0;
        room.closed = i < closed.count ? closed.data[i] : 0;
        room.ruleFlags = i < rules.count ? rules[i] : 0;
        // The owner's name passes the banned word check too, so the caution text can stand in its
        // place.
        room.owner = i < owners.count ? RoomText(owners[i], 256) : std::u16string();
        room.title = i < titles.count ? RoomText(titles[i], 256) : std::u16string();
        room.comment = i < comments.count ? RoomText(comments[i], 256) : std::u16string();
        AddRoom(room);
    }
    RefreshRoomListPage();
    return 0;
}

int32_t OnMiniGameChatroomMessage(const RecordView<LobbyMiniRoomLineMsg>& msg) {
    const std::u16string speaker = Wide(msg.Get<PlayerName>(), 32);
    const std::u16string text = Wide(msg.Get<LobbyText>(), 256);
    if (text.empty() || Banned(text) || IsBlockedName(speaker.c_str())) return 0;
    CMiniGameChatroomWnd& wnd = CMiniGameChatroomWnd::GetInstance();
    // Unlike a chat room line, this opens the window whatever the settings say, for the room
    // stored by the last entry.
    if (!wnd.IsOpen()) wnd.OpenFor(GetMiniGameSetting().roomId);
    wnd.AddLine(speaker, text);
    // The balloon comes in addition to the line in the window. A line without a speaker has no one
    // to show it over.
    if (!speaker.empty()) SetChatBalloon(speaker, text);
    return 0;
}

int32_t OnMiniGameError(const RecordView<LobbyMiniGameErrorMsg>& msg) {
    const auto code = static_cast<int32_t>(msg.Get<field::Result>());
    // Only these five codes are reported; any other value, 0 included, is dropped without a log
    // line.
    if (code != -1 && code != -20 && code != -21 && code != -24 && code != -25) return 0;
    // The code is negated for the key, so -20 looks up "GAME_MINIGAME_ERRLOG_20".
    const std::u16string text = LookupTextF("GAME_MINIGAME_ERRLOG_%d", -code);
    LogSystemLine(text);
    CMiniGameChatroomWnd& wnd = CMiniGameChatroomWnd::GetInstance();
    // The empty speaker marks it as a notice. Unlike a room line, an error does not open a closed
    // window.
    if (wnd.IsOpen()) wnd.AddLine(u"", text);
    return 0;
}
