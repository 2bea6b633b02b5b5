/*
 * Works out what the friend window shows and offers without touching a control: values go in, and
 * row texts, colours, icon ids, sort codes, menu choices and command lists come out. PageIds picks
 * the ids on view, then FillRow, FillHeaderRow and FillBondRow turn one member into a RowView,
 * reading the world through the caller's RowServices. For a right click, ChooseMenu comes first
 * and its invite kind feeds InviteCommands. Nothing is kept between calls.
 */
#include "windows/social/friend_list_model.h"

#include <algorithm>
#include <string>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "windows/social/friend_menus.h"

namespace friend_wnd {

namespace {

constexpr int32_t kSpecialJob = -100;
constexpr int32_t kAbyssMapKind = 16;

// The digits are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Number(int32_t v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// An unset service gives an empty text, so a caller may leave out a service it does not need.
std::u16string Call(const std::function<std::u16string(int32_t)>& f, int32_t v) { return f ? f(v) : std::u16string(); }

std::u16string OnOff(int32_t online) { return online != 0 ? u"ON" : u"OFF"; }

// Starts a row with its cells shown, empty and in the normal colour; FillRow then changes only
// what its tab needs.
RowView Blank(int32_t id) {
    RowView v;
    v.id = id;
    v.shown = true;
    v.colours.fill(kNormalColour);
    v.cellShown.fill(true);
    return v;
}

}  // namespace

// At height 310 the friends tab shows 0 / 15 + 12 = 12 rows and the party tab 13; at 450 the
// friends tab shows 140 / 15 + 12 = 21. Below 310 the quotient turns negative, so 150 leaves -10 +
// 12 = 2. The clamp keeps the result within the kRows rows that exist.
int32_t VisibleRows(int32_t tab, int32_t height, int32_t clientHeight) {
    int32_t rows = 0;
    switch (tab) {
        case kFriends:
        case kAbyss: rows = (height - 310) / 15 + 12; break;
        case kParty:
        case kBlock: rows = (height - 310) / 15 + 13; break;
        case kRing:
        case kPartnerProtect: rows = (height - 150) / 18 + 2; break;
        // The client height alone decides here: 170 gives three rows, 171 all four.
        case kBond: return clientHeight <= 170 ? 3 : kBondRows;
        default: return 0;
    }
    return std::clamp(rows, 0, kRows);
}

// A column owns an odd code and the even one after it, and the even one is chosen unless it is
// already current. Column 0 pressed on code 7 gives 4 with the mark, pressed again 3 without it,
// then 4 again. An unknown column keeps the current code.
SortChoice PressSortColumn(int32_t column, int32_t current) {
    static constexpr int32_t kOdd[kColumns] = {3, 7, 1, 5, 9, 11};
    if (column < 0 || column >= kColumns) return SortChoice{current, false};
    const int32_t odd = kOdd[column];
    const int32_t even = odd + 1;
    const int32_t code = current == even ? odd : even;
    return SortChoice{code, code == even};
}

// The way back from PressSortColumn for the even codes: 8 marks column 1, whose odd code is 7. Odd
// codes mark nothing, and 12 counts only on the partner-protect tab.
int32_t MarkedSortColumn(int32_t tab, int32_t code) {
    if (tab == kBond) return -1;
    if (tab == kBlock) return code == 4 ? 0 : -1;
    switch (code) {
        case 2: return 2;
        case 4: return 0;
        case 6: return 3;
        case 8: return 1;
        case 10: return 4;
        case 12: return tab == kPartnerProtect ? 5 : -1;
        default: return -1;
    }
}

// Walks the list in its present order and passes over the first `scroll` entries. With four
// members, scroll 2 and visible 3, the result holds the third and fourth ids and -1 after them. A
// negative scroll counts as 0.
std::array<int32_t, kRows> PageIds(const CMemberMng& list, int32_t scroll, int32_t visible) {
    std::array<int32_t, kRows> ids;
    ids.fill(-1);
    const int32_t shown = std::clamp(visible, 0, kRows);
    int32_t skip = std::max(scroll, 0);
    int32_t row = 0;
    for (const MemberEntry& e : list.Entries()) {
        if (row >= shown) break;
        if (skip > 0) {
            --skip;
            continue;
        }
        ids[static_cast<size_t>(row++)] = e.charaId;
    }
    return ids;
}

// The job's tier picks the slot of tierLevels: level 85 with 40 in that slot reads "85/40".
std::u16string LevelText(const MemberEntry& e) {
    if (e.jobId == kSpecialJob) return Number(e.level) + u"/-";
    const int32_t tier = GetJobTier(e.jobId);
    return Number(e.level) + u"/" + Number(e.tierLevels[static_cast<size_t>(tier)]);
}

uint32_t PartyNameColour(int32_t state) {
    static constexpr uint32_t kColours[] = {0xFF86411F, 0xFFFF3A3A, 0xFFFF6600, 0xFF00AA00,
                                            0xFF009999, 0xFF3A6EFF, 0xFF9933FF, 0xFFFF53F0};
    // The range test must match the table's eight entries; any other state falls back to the
    // normal colour.
    return state >= 0 && state < 8 ? kColours[state] : kNormalColour;
}

uint32_t PartnerProtectNameColour(int32_t state) {
    static constexpr uint32_t kColours[] = {0xFF00AA00, 0xFFFF6600, 0xFFFF3A3A, 0xFF3A6EFF, 0xFF009999,
                                            0xFF9933FF, 0xFFFF53F0, 0xFF007E00, 0xFFFFFFFF, 0xFF86411F};
    // Ten entries here, so states 0 to 9 are valid.
    return state >= 0 && state < 10 ? kColours[state] : kNormalColour;
}

// A group of ten ends on its round number: 10 gives 0, 11 and 20 give 1, 21 gives 2. Ranks of 9
// and below, negative ones included, give 0.
int32_t RoomRankTextIndex(int32_t rank) { return rank > 9 ? (rank - 1) / 10 : 0; }

// Cells a tab does not set stay empty. The ring tab leaves cells 1 and 4 so, and the
// partner-protect tab cells 4 and 5, because the window draws icons there.
RowView FillRow(int32_t tab, const MemberEntry& e, int32_t commentLayout, const RowServices& s) {
    RowView v = Blank(e.charaId);
    v.cells[0] = e.name;
    switch (tab) {
        case kFriends: {
            // While the column grows or shrinks (layouts 2 and 3) neither job nor comment is
            // filled, so only the name remains.
            const bool comment = commentLayout != 0;
            if (commentLayout == 1) v.cells[1] = e.comment;
            if (commentLayout == 0) v.cells[1] = Call(s.jobName, e.jobId);
            if (!comment && e.level != 0) v.cells[2] = LevelText(e);
            if (!comment && e.mapId != 0) v.cells[3] = Call(s.mapName, e.mapId);
            if (!comment) v.cells[4] = Call(s.friendState, e.online);
            break;
        }
        case kRing: {
            const int32_t jobLevel = e.tierLevels[static_cast<size_t>(GetJobTier(e.jobId))];
            // The special job passes without a job level because LevelText writes "-" in its
            // place; for other jobs a job level of 0 leaves the cell empty.
            if (e.level != 0 && (jobLevel != 0 || e.jobId == kSpecialJob)) v.cells[2] = LevelText(e);
            v.cells[3] = Call(s.jobName, e.jobId);
            v.cells[5] = OnOff(e.online);
            break;
        }
        case kParty:
            v.colours[0] = PartyNameColour(e.head);
            v.cells[1] = Call(s.jobName, e.jobId);
            v.cells[2] = e.level != 0 ? LevelText(e) : std::u16string();
            if (e.mapId != 0) v.cells[3] = Call(s.mapName, e.mapId);
            v.cells[4] = OnOff(e.online);
            break;
        case kBlock:
            for (int32_t c = 1; c < kColumns; ++c) v.cellShown[static_cast<size_t>(c)] = false;
            break;
        case kAbyss:
            // A member without a map shows no job or level, only the text of state 0 in the map
            // column.
            if (e.mapId > 0) {
                v.cells[1] = Call(s.jobName, e.jobId);
                v.cells[2] = LevelText(e);
                // On a map of the abyss kind the floor number from `further` takes the place of
                // the map's name. Without a mapKind service the name is used.
                const bool abyssMap = s.mapKind && s.mapKind(e.mapId) == kAbyssMapKind;
                v.cells[3] = abyssMap ? FillTextArguments(LookupTextF("%s", "GAME_ABYSSTEAM_MEMBER_FLOOR"),
                                                          {TextArgument::Number(e.further)})
                                      : Call(s.mapName, e.mapId);
            } else {
                v.cells[3] = Call(s.friendState, 0);
            }
            break;
        case kPartnerProtect: {
            // A member's partner values: level, level kind (the transformed
            // flag), grade (the partner byte), rank (the equip level).
            v.colours[0] = PartnerProtectNameColour(e.head);
            if (e.partnerItemId != 0) v.cells[1] = Call(s.partnerName, e.partnerItemId);
            v.cells[2] = FillTextArguments(LookupTextF("GAME_FRIEND_ROOM_LV_%d", e.partnerTransformed),
                                           {TextArgument::Number(e.partnerLevel)});
            const int32_t rank = e.partnerEquipLevel;
            // The rank picks the text and is also the number put into it: rank 25 takes the text
            // with index 2 and passes 25.
            v.cells[3] = FillTextArguments(LookupTextF("GAME_FRIEND_ROOM_RANK_%d", RoomRankTextIndex(rank)),
                                           {TextArgument::Number(rank)});
            break;
        }
        default: break;
    }
    return v;
}

RowView FillHeaderRow(int32_t tab, const MemberEntry& e, const RowServices& s) {
    // Layout 0 is forced, so the header row is filled with the job columns whatever the comment
    // column is doing.
    RowView v = FillRow(tab == kAbyss ? kAbyss : kFriends, e, 0, s);
    v.colours.fill(kOwnRowColour);
    return v;
}

PartnerProtectRowIcons PartnerProtectIcons(const MemberEntry& e, bool roomMaster) {
    PartnerProtectRowIcons icons;
    // Grades 0 to 9 give images 2809 to 2818, and ready values 0 to 2 give 1416 to 1418. The
    // clamps keep a value outside these ranges from picking an unrelated image.
    if (e.partnerItemId != 0) icons.grade = 2809 + std::clamp(e.partnerByte, 0, 9);
    icons.second = 1416 + std::clamp(e.ready, 0, 2);
    if (roomMaster) icons.master = 1460;
    return icons;
}

namespace {
std::u16string Tip(std::u16string text) {
    if (text.size() > kToolTipChars) text.resize(kToolTipChars);
    return text;
}
}  // namespace

std::u16string NameToolTip(int32_t tab, const MemberEntry& e, int32_t commentLayout) {
    // Only the fully open comment column (layout 1) gives the comment; an empty comment falls back
    // to the name.
    if (tab == kFriends && commentLayout == 1 && !e.comment.empty()) return Tip(e.comment);
    return Tip(e.name);
}

std::u16string MapToolTip(int32_t tab, const MemberEntry& e, int32_t commentLayout, const RowServices& s) {
    // Tested before the general rule below, under which a row without a map has no tooltip at all.
    if (tab == kAbyss && e.mapId == 0) return Tip(Call(s.friendState, 0));
    const bool mapColumn = (tab == kFriends && commentLayout == 0) || tab == kParty || tab == kAbyss;
    if (!mapColumn || e.mapId == 0) return std::u16string();
    return Tip(Call(s.mapName, e.mapId));
}

// ---- menus ----

MenuOffer ChooseMenu(const MenuContext& c) {
    // The defaults mean no menu, so a branch that sets neither baseMenu nor inviteKind offers
    // nothing.
    MenuOffer o;
    const auto menu = [](FriendMenu m) { return static_cast<int32_t>(m); };
    switch (c.tab) {
        case kFriends:
            if (c.headerRow) {
                o.baseMenu = menu(FriendMenu::OwnState);
            } else {
                o.baseMenu = menu(c.mailAddresseeEntered ? FriendMenu::FriendsWithAddressee : FriendMenu::Friends);
                if (c.rowOnline) o.inviteKind = kFriends;
            }
            break;
        case kRing:
            if (c.ownRow) {
                o.baseMenu = menu(FriendMenu::RingOwnRow);
                break;
            }
            o.baseMenu = menu(c.mailAddresseeEntered ? FriendMenu::RingMasterWithAddressee : FriendMenu::RingMaster);
            // Right 1 keeps the whole base list, right 8 without it drops the first item, and
            // neither drops the first two. Rights 9 keep everything, because bit 1 is tested
            // first.
            o.skipFirst = (c.ownRingRights & 1) != 0 ? 0 : (c.ownRingRights & 8) != 0 ? 1 : 2;
            if (c.rowOnline) o.inviteKind = kRing;
            break;
        case kParty:
            if (c.ownIsPartyLeader) {
                o.baseMenu = menu(c.ownRow ? FriendMenu::PartyLeaderOnSelf : FriendMenu::PartyLeaderOnMember);
            } else if (c.ownRow) {
                o.baseMenu = menu(FriendMenu::PartyMemberOnSelf);
            } else {
                o.baseMenu = menu(c.rowIsPartyLeader ? FriendMenu::PartyMemberOnLeader : FriendMenu::PartyMemberOnMember);
            }
            if (!c.ownRow && c.rowOnline) o.inviteKind = kParty;
            break;
        case kBlock: o.baseMenu = menu(FriendMenu::BlockList); break;
        case kBond:
            // A bond leader gets a special menu on row 0 and the member menu on the others. A
            // bonded member gets the member menu on the leader's row and on their own; on a fellow
            // member's row only the invitations remain.
            if (!c.hasOwnPlayer) {
                o.baseMenu = menu(FriendMenu::BondMember);
            } else if (c.bondRole == 1) {
                o.baseMenu = menu(c.bondRow == 0 ? FriendMenu::BondLeaderOwnRow : FriendMenu::BondMember);
            } else if (c.bondRow == 0 || c.ownRow) {
                o.baseMenu = menu(FriendMenu::BondMember);
            }
            if (!c.ownRow && c.rowOnline) o.inviteKind = kBond;
            break;
        case kAbyss:
            if (c.ownRow || (c.headerRow && c.ownIsAbyssLeader)) {
                o.baseMenu = menu(c.ownIsAbyssLeader ? FriendMenu::AbyssTeamLeaderOwnRow : FriendMenu::AbyssTeamOwnRow);
            } else if (c.rowMapId > 0) {
                // Another member's row has no base menu, so a row without a map offers nothing.
                o.inviteKind = kAbyss;
            }
            break;
        case kPartnerProtect:
            if (c.ownRow) {
                o.baseMenu = menu(c.ownIsRoomMaster ? FriendMenu::PartnerProtectMasterOwnRow
                                                    : FriendMenu::PartnerProtectOwnRow);
            } else {
                // On another member's row only the room master gets a base menu, while the
                // invitation kind is set for anyone and whether or not the member is on line.
                if (c.ownIsRoomMaster) o.baseMenu = menu(FriendMenu::PartnerProtectOther);
                o.inviteKind = kPartnerProtect;
            }
            break;
        default: break;
    }
    return o;
}

// The friends, party and ring kinds leave out the invitation to their own list. The party item
// also needs an own player who leads a party or has none, the ring item one of the rights 1 and 4.
// With both met, kBond gives 14100, 14101 and 14102, kAbyss 14100 and 14102, and kPartnerProtect
// 14100 alone.
std::vector<int32_t> InviteCommands(int32_t kind, bool hasOwnPlayer, bool ownIsPartyLeader, bool ownHasParty,
                                    int32_t ownRingRights) {
    std::vector<int32_t> commands;
    if (!hasOwnPlayer) return commands;
    if (kind != kFriends) commands.push_back(14100);
    if (kind != kParty && kind != kAbyss && kind != kPartnerProtect && (ownIsPartyLeader || !ownHasParty)) {
        commands.push_back(14101);
    }
    if (kind != kRing && kind != kPartnerProtect && (ownRingRights & 0x5) != 0) commands.push_back(14102);
    return commands;
}

std::vector<int32_t> BondReleaseTargets(int32_t role, int32_t row, const std::vector<int32_t>& bondIds, int32_t count) {
    std::vector<int32_t> out;
    // Reads an index outside the list as id 0, so a count larger than the list ends the loop
    // below. With ids 10, 20, 0, 30 and count 3, role 1 on row 0 gives only 20, while on row 3 it
    // gives 30.
    const auto idAt = [&bondIds](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < bondIds.size() ? bondIds[static_cast<size_t>(i)] : 0;
    };
    if (role == 1 && row == 0) {
        for (int32_t i = 1; i <= count; ++i) {
            if (idAt(i) < 1) break;
            out.push_back(idAt(i));
        }
    } else if (role == 1 && row > 0) {
        if (idAt(row) > 0) out.push_back(idAt(row));
    } else if (role >= 2) {
        if (idAt(0) > 0) out.push_back(idAt(0));
    }
    return out;
}

namespace {
std::u16string BondPointsText(uint32_t points) {
    const std::string digits = std::to_string(points);
    return std::u16string(digits.begin(), digits.end());
}
}  // namespace

RowView FillBondRow(const BondRowInput& in, const RowServices& services) {
    static constexpr const char* kRoleCaptions[kBondRows] = {
        "GAME_BOND_FRIENDLIST_BTN_ROW_0", "GAME_BOND_FRIENDLIST_BTN_ROW_1", "GAME_BOND_FRIENDLIST_BTN_ROW_2",
        "GAME_BOND_FRIENDLIST_BTN_ROW_3"};
    RowView v;
    // An index without a caption gives a default row, which is hidden.
    if (in.index < 0 || in.index >= kBondRows) return v;
    v.shown = true;
    v.cellShown.fill(true);
    v.colours.fill(kNormalColour);
    const bool bonded = in.role > 0;
    // Without a bond the count is taken as 0 whatever the input says. With a bond of count 2, rows
    // 0 to 2 keep the normal caption colour and row 3 turns grey.
    const int32_t count = bonded ? in.count : 0;
    v.cells[0] = LookupTextF("%s", kRoleCaptions[in.index]);
    if (!bonded || in.index > count) v.colours[0] = kGreyColour;
    // The caption is already set, so an empty place still shows its role.
    if (!bonded || !in.hasEntry) return v;
    v.cells[1] = in.name;
    if (in.mapId != 0 && services.mapName) v.cells[2] = services.mapName(in.mapId);
    v.cells[3] = in.online ? u"ON" : u"OFF";
    if (in.role == 1) {
        if (in.index == 0) {
            v.cells[4] = BondPointsText(in.nowPoints);
            v.cells[5] = BondPointsText(in.totalPoints);
        } else if (in.online) {
            v.cells[4] = v.cells[5] = u"----------";
        }
    }
    return v;
}

}  // namespace friend_wnd
