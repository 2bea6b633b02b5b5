#pragma once
// The friend window's rules as plain functions over the member lists: how
// many rows a tab shows for a height, what a sort button press chooses, which
// column a list's sort code marks, the texts and colours of each row, which
// right-click menu a row offers with its invitation items, and whom a bond
// release names. The window (friend_list_wnd.h) holds the controls and draws
// what these give. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/member_manager.h"
#include "ui/framework/popup_menu.h"

namespace friend_wnd {

constexpr int32_t kTabCount = 7;
constexpr int32_t kLastShownTab = 7;  // the openers' "the tab last shown"
constexpr int32_t kRows = 30;
constexpr int32_t kColumns = 6;
constexpr int32_t kBondRows = 4;

enum Tab : int32_t { kFriends = 0, kRing, kParty, kBlock, kBond, kAbyss, kPartnerProtect };

constexpr uint32_t kNormalColour = 0xFF86411F;
constexpr uint32_t kOwnRowColour = 0xFF00AA00;
constexpr uint32_t kGreyColour = 0xFF808080;
constexpr uint32_t kLevelCapColour = 0xFFFF00FF;

// The rows a tab shows in a window h high with a client area hc high.
int32_t VisibleRows(int32_t tab, int32_t height, int32_t clientHeight);

// A sort button press on a column (0..5) of a list sorted by `current`: the
// new sort code and whether the column's button is marked.
struct SortChoice {
    int32_t code = 0;
    bool marked = false;
};
SortChoice PressSortColumn(int32_t column, int32_t current);
// The column a list's sort code marks on a tab, -1 for none.
int32_t MarkedSortColumn(int32_t tab, int32_t code);

// The ids of the rows from the scroll position on (at most `visible`), the
// remaining rows -1; kRows entries.
std::array<int32_t, kRows> PageIds(const CMemberMng& list, int32_t scroll, int32_t visible);

// What the rows read of the world; the window fills it from the own player,
// the tables and the field, a test with its own values.
struct RowServices {
    std::function<std::u16string(int32_t jobId)> jobName;
    std::function<std::u16string(int32_t mapId)> mapName;
    std::function<std::u16string(int32_t state)> friendState;  // "GAME_FRIEND_STATE_%d"
    std::function<std::u16string(int32_t itemId)> partnerName;
    std::function<int32_t(int32_t mapId)> mapKind;
};

struct RowView {
    int32_t id = -1;
    bool shown = false;
    std::array<std::u16string, kColumns> cells;
    std::array<uint32_t, kColumns> colours{};
    std::array<bool, kColumns> cellShown{};
};

// "%d/%d" with the base level and the job level of the entry's tier, or
// "%d/-" for the special job.
std::u16string LevelText(const MemberEntry& e);
// The name colour of a party member by its state byte, of a partner-protect
// member by its state byte.
uint32_t PartyNameColour(int32_t state);
uint32_t PartnerProtectNameColour(int32_t state);

// The "GAME_FRIEND_ROOM_RANK_%d" index of a partner-protect rank.
int32_t RoomRankTextIndex(int32_t rank);
// One row of a tab for the entry (comment layout: 0 job column, 1 comment
// column, 2 and 3 the column growing or shrinking).
RowView FillRow(int32_t tab, const MemberEntry& e, int32_t commentLayout, const RowServices& services);
// The own player's header row on the friends tab (the own entry), or the
// abyss team leader's on the abyss tab.
RowView FillHeaderRow(int32_t tab, const MemberEntry& e, const RowServices& services);

// One row of the bond tab (row i = bond list index i, 0 the leader): the
// role caption, grey past the bond count or without a bond; the member's
// name, map and on-line state; the points columns for a bond leader (role 1):
// row 0 the own current and total points, on-line members "----------".
struct BondRowInput {
    int32_t index = 0;
    int32_t role = 0;   // 1 leads the bond, 2+ bonded, 0 or less none
    int32_t count = 0;  // the bond member count
    bool hasEntry = false;
    std::u16string name;
    int32_t mapId = 0;
    bool online = false;
    uint32_t nowPoints = 0, totalPoints = 0;
};
RowView FillBondRow(const BondRowInput& in, const RowServices& services);

// The icons drawn over a partner-protect row (UI image ids, 0 for none):
// the grade in column 4 while the member has a partner, the second grade in
// column 5 and the room master's mark left of the name.
struct PartnerProtectRowIcons {
    int32_t grade = 0;
    int32_t second = 0;
    int32_t master = 0;
};
PartnerProtectRowIcons PartnerProtectIcons(const MemberEntry& e, bool roomMaster);

// ---- tooltips (at most kToolTipChars characters) ----

constexpr size_t kToolTipChars = 64;
// A row's name cell: the full name; on the friends tab in the comment layout
// the member's comment when there is one.
std::u16string NameToolTip(int32_t tab, const MemberEntry& e, int32_t commentLayout);
// A row's map cell on the friends tab (job layout), the party and the abyss
// team: the map name; the abyss team shows state 0's text without a map.
// Empty elsewhere.
std::u16string MapToolTip(int32_t tab, const MemberEntry& e, int32_t commentLayout, const RowServices& services);

// ---- right-click menus ----

// What a right click on a row knows.
struct MenuContext {
    int32_t tab = 0;
    bool headerRow = false;
    bool ownRow = false;
    bool hasOwnPlayer = true;
    bool rowOnline = false;
    int32_t rowMapId = 0;
    bool rowIsPartyLeader = false;   // tab 2: the row's member leads the party
    bool ownIsPartyLeader = false;   // own party entry state 0
    bool ownHasParty = false;        // the own player has a party name
    int32_t ownRingRights = 0;       // rights flags of the own ring entry
    bool mailAddresseeEntered = false;
    int32_t bondRole = 0;            // 1 leads a bond, 2+ bonded
    int32_t bondRow = 0;             // tab 4: the clicked bond row
    bool ownIsAbyssLeader = false;
    bool ownIsRoomMaster = false;
};

// The commands of the menu a row offers (without its texts), the invitation
// commands appended last. Empty when nothing is offered.
struct MenuOffer {
    int32_t baseMenu = -1;       // a FriendMenu, -1 for an empty base list
    size_t skipFirst = 0;        // items of the base list left out (ring rights)
    int32_t inviteKind = -1;     // -1: no invitation items
};
MenuOffer ChooseMenu(const MenuContext& c);

// The invitation commands (14100 friend, 14101 party, 14102 ring) added for
// a list kind (the tab, 6 for the partner-protect lists of other windows).
std::vector<int32_t> InviteCommands(int32_t kind, bool hasOwnPlayer, bool ownIsPartyLeader, bool ownHasParty,
                                    int32_t ownRingRights);

// The character ids a bond release (answer 8417) sends 8168 for: role 1 on
// row 0 every bonded member 1..count in order up to the first id below 1;
// role 1 on a row the member of that row; role 2 or more the leader (entry
// 0); otherwise none.
std::vector<int32_t> BondReleaseTargets(int32_t role, int32_t row, const std::vector<int32_t>& bondIds,
                                        int32_t count);

}  // namespace friend_wnd
