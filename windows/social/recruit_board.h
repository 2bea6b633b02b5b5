#pragma once
// The recruitment board: one page of what players posted (types 1 to 4, kept
// by the game server) or of the open chat rooms (type 5, kept by the lobby),
// 15 rows a page. The answer handlers fill the page; the board window
// (CRecruitBoardWnd) shows it, pages through it, changes the type, and turns
// a row's buttons into a join request, a whisper window or a chat room entry.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vanta {
class CCtrlBase;
}

// An entry of types 1 to 4 as the recruitment list fills it.
struct RecruitEntry {
    uint32_t id = 0;
    uint32_t mapId = 0;  // where the poster stands
    uint16_t level = 0;  // the poster's level
    std::u16string name;
    std::u16string title;
    std::u16string comment;
};

class RecruitmentBoard {
public:
    static RecruitmentBoard& Instance();
    std::vector<RecruitEntry> entries;
    int32_t redraws = 0;
    void Reset() { *this = RecruitmentBoard{}; }
};

// One shown row: its four cells and what its buttons do.
struct RecruitRow {
    std::array<std::u16string, 4> cells;  // title, name (or members), text, map
    uint32_t posterId = 0;
    std::u16string posterName;
    int32_t roomId = 0;
    bool password = false;
};
constexpr int32_t kRecruitRows = 15;
constexpr uint8_t kRecruitMentorType = 4;
constexpr uint8_t kRecruitChatroomType = 5;

// The rows of the page of a type, at most 15: types 1..4 stop at the first
// entry without a name, type 5 at the first room with id 0.
std::vector<RecruitRow> RecruitPageRows(uint8_t type);
// The page the next (+1) or previous (-1) button asks for: after the last
// page comes page 0, before page 0 the last page.
int32_t RecruitStepPage(int32_t current, int32_t pages, int32_t step);
// The page label: "GAME_RECRUIT_PAGE" with the shown page (from 1) and the page count.
std::u16string RecruitPageLabel();

// The board's requests and checks; a test installs its own.
struct RecruitServices {
    std::function<int32_t(int32_t type, int32_t page)> requestList;  // 7070
    std::function<int32_t(uint32_t page)> requestRooms;             // lobby 315
    std::function<int32_t(uint32_t id)> join;                       // 7080
    // 8160 or 8164 by the own rank; kNoBondInvite when it allows neither.
    std::function<int32_t(uint32_t id)> requestMentor;
    std::function<int32_t(uint32_t roomId)> enterRoom;              // lobby 305, no password
    std::function<bool()> hasOwnPlayer;
    std::function<bool()> inParty;
    std::function<int32_t()> currentRoom;  // the chat room the player is in, 0 none
    std::function<std::u16string(int32_t mapId)> mapName;  // a poster's map as the board names it
};
RecruitServices& GetRecruitServices();

// Asks for a page of the board's type: nothing while a request is pending;
// a negative page asks for 0, a page past the last for the last.
bool RequestRecruitPage(int32_t page);
// Row k's join button: refused without an own player, or with a party
// ("GAME_SMSG_PARTY_JOINERR10").
bool JoinRecruitRow(int32_t row);
// Row k's request button of a mentor posting (type 4): a bond request to the
// poster as the own rank allows; nothing without an own player.
bool RequestRecruitMentor(int32_t row);
// Row k's first button: the mentor request on type 4, else the join.
bool RecruitRowAction(int32_t row);
// Row k's enter button (type 5): the room the player is in leaves through the
// confirmation, another is entered; a room with a password opens the password
// prompt first. Nothing while the player is in another room.
bool EnterRecruitRoom(int32_t row);

// The chat room row (0..14) the board marks as the administered room: the
// player administers the room he is in and the shown page lists it; -1 else.
int32_t RecruitAdministeredRow();
// Whether row k of the open board shows the key picture of a room with a
// password.
bool RecruitRowKeyShown(int32_t row);

class CRecruitBoardWnd;

// Opens the board on a type (1..5); an open board changes to it.
void OpenRecruitWin(int32_t type);
void ToggleRecruitWin();
void CloseRecruitWindows();
bool IsRecruitWinOpen();
// The board window while it is open (the controls a player aims at), or null.
vanta::CCtrlBase* GetRecruitBoardWindow();
// The row buttons: join or mentor request 1705 + 2k, whisper 1706 + 2k.
constexpr int32_t kRecruitFirstRowButtonId = 1705;
// The board's post button: the posting window on the board's type.
constexpr int32_t kRecruitPostButtonId = 1780;
// The answer handlers' refresh of the open board.
void RefreshRecruitBoard();
void RegisterRecruitBoard();
