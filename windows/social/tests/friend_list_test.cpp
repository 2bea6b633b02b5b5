// The friend window's rules in tables, the window on a desktop of the test's
// own, and its roads: the realm's party invitation accepted and the party tab
// filled, a party invitation from a friend's menu, a friend request typed
// into the register window going through the lobby's name lookup.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/member_follow.h"
#include "chara/my_player_route_hooks.h"
#include "chara/tests/test_world.h"
#include "field/field_map.h"
#include "field/world_node_manager.h"
#include "data/partner_tables.h"
#include "game/friend_list.h"
#include "game/member_lists.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/partner_protect_rooms.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"
#include "nmw/pack.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/font/font.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "protocol/answer_senders.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/game_msg_ids.h"
#include "session/lobby_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/realm/social_records.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/request_boxes.h"
#include "windows/social/friend_list_model.h"
#include "windows/social/friend_list_wnd.h"
#include "windows/social/friend_menus.h"
#include "windows/social/member_register_wnd.h"
#include "windows/social/party_boxes.h"
#include "windows/social/ring_permit_wnd.h"
#include "windows/social/tests/social_desktop.h"
#include "chara/own_bond_list.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "ui/framework/window_params.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "tools/realm/chara_action_records.h"
#include "tools/realm/player_records.h"

namespace {

using namespace friend_wnd;

// GetText can return null for a cell without text, and a string must not be built from null, so
// such a cell reads as empty. That lets the tests compare an unset cell with u"" directly.
std::u16string CellText(const CFriendlistWnd::Row& row, int32_t column) {
    const char16_t* t = row.cells[static_cast<size_t>(column)].GetText();
    return t ? t : u"";
}

// Items without text are left out, so the result holds the entries a player could choose, in menu
// order. ChooseFriendRowMenuEntry hands a command's index in this list to PopupMenuRow, so what is
// skipped here also decides which row gets clicked.
std::vector<int32_t> Commands(const std::vector<PopupMenuItem>& items) {
    std::vector<int32_t> out;
    for (const PopupMenuItem& i : items) {
        if (i.text != nullptr) out.push_back(i.command);
    }
    return out;
}

// The player's right click on a row of the friend window and the click on
// the menu's entry of that command.
void ChooseFriendRowMenuEntry(test_hand::Hand& hand, const CFriendlistWnd& w, int32_t row, int32_t command) {
    // The right click has to come first, because it builds the menu that LastMenu then returns. A
    // failed ASSERT in this helper ends the helper alone: the calling test runs on without the
    // entry having been clicked.
    hand.RightClick(w.RowAt(row).cells[0]);
    const std::vector<int32_t> commands = Commands(w.LastMenu());
    const auto entry = std::find(commands.begin(), commands.end(), command);
    ASSERT_NE(entry, commands.end()) << "the row's menu offers no command " << command;
    hand.Click(test_hand::PopupMenuRow(static_cast<int32_t>(entry - commands.begin())));
}

// The player types a name into a register window, presses its OK and the
// confirmation's OK.
void RegisterNameByHand(test_hand::Hand& hand, CMemberRegisterWnd& reg, std::u16string_view name) {
    // The click puts the focus in the edit, so the typed characters go there. The window's OK
    // sends nothing yet but opens a confirmation, and the last click takes the newest box to be
    // that confirmation.
    hand.Click(reg.nameEdit);
    hand.Type(name);
    hand.Click(reg.okButton);
    hand.Click(test_hand::NewestMsgBoxButton(true));
}

// The lists are singletons that outlive a test, so the fixtures call this both before and after
// each one. pendingRegisterKind is set back to -1, the value it has while no name lookup is
// waiting for its answer. The sort modes go back to 0 because a test that presses a column header
// leaves its code in the list.
void ResetLists() {
    CFriendlistMng::GetInstance().Clear();
    CFriendlistMng::GetInstance().pendingRegisterKind = -1;
    CPartyMng::GetInstance().Clear();
    CRingMng::GetInstance().Clear();
    CBlockListMng::GetInstance().Clear();
    CAbyssTeamMng::GetInstance().Clear();
    CPPMemberMng::GetInstance().Clear();
    for (CMemberMng* list : std::initializer_list<CMemberMng*>{&CFriendlistMng::GetInstance(), &CPartyMng::GetInstance(),
                                                                &CRingMng::GetInstance(), &CBlockListMng::GetInstance()}) {
        list->SetSortMode(0);
    }
}

// The job level is stored in the slot of the job's tier, not in a field of its own, so the job
// must be known before the level can be placed. Fields not set here, such as map, online state and
// head, keep their defaults, and tests set those they need.
MemberEntry Member(int32_t id, const std::u16string& name, int32_t level, int32_t job, int32_t jobLevel) {
    MemberEntry e;
    e.charaId = id;
    e.name = name;
    e.level = level;
    e.jobId = job;
    e.tierLevels[static_cast<size_t>(GetJobTier(job))] = jobLevel;
    return e;
}

// The friend window on its friends tab with one friend on line.
CFriendlistWnd* OpenWithOnlineFriend(uint32_t id, const std::u16string& name) {
    // A state other than 0 puts the friend on line. The window must not be showing the friends tab
    // already when this is called: OpenFriendWnd would then close it instead, and there would be
    // no open window to return.
    FriendInfo info;
    info.name = name;
    info.state = 1;
    CFriendlistMng::GetInstance().SetFriend(id, info);
    OpenFriendWnd(kFriends);
    return GetFriendWnd();
}

// ---- the rules ----

TEST(FriendWindowRules, RowsFollowTheHeightPerTab) {
    // In each case the client height is 20 below the window height. The same 430 client pixels
    // hold 22 rows on the party tab, 18 on the ring tab and 4 on the bond tab, so a row count
    // worked out for one tab cannot be used for another.
    struct Case {
        int32_t tab, height, client, rows;
    } cases[] = {
        {kFriends, 450, 430, 21}, {kParty, 450, 430, 22}, {kRing, 450, 430, 18}, {kBlock, 450, 430, 22},
        {kAbyss, 450, 430, 21},   {kPartnerProtect, 450, 430, 18}, {kBond, 450, 430, 4}, {kBond, 190, 170, 3},
        {kFriends, 310, 290, 12}, {kRing, 150, 130, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleRows(c.tab, c.height, c.client), c.rows) << "tab " << c.tab << " height " << c.height;
    }
    EXPECT_LE(VisibleRows(kFriends, 900, 880), kRows) << "never more rows than the window has";
}

TEST(FriendWindowRules, ASortColumnTogglesItsTwoCodesAndIsMarkedOnTheEvenOne) {
    // A press gives the column's even code unless that code is the current one already, and then
    // the odd code just below it. Column 0 goes from 0 to 4 and from 4 to 3. Column 2 pressed
    // while 7 is current gives 2, because 7 is not its own even code. The codes do not follow the
    // order of the columns.
    SortChoice first = PressSortColumn(0, 0);
    EXPECT_EQ(first.code, 4);
    EXPECT_TRUE(first.marked);
    SortChoice second = PressSortColumn(0, first.code);
    EXPECT_EQ(second.code, 3);
    EXPECT_FALSE(second.marked);
    EXPECT_EQ(PressSortColumn(5, 12).code, 11);
    EXPECT_EQ(PressSortColumn(2, 7).code, 2);
    // This is the way back, from the code a list has stored to the column button that carries the
    // mark, with -1 for no mark. The tab matters as well as the code: 12 marks column 5 on one tab
    // and nothing on another.
    EXPECT_EQ(MarkedSortColumn(kFriends, 4), 0);
    EXPECT_EQ(MarkedSortColumn(kFriends, 8), 1);
    EXPECT_EQ(MarkedSortColumn(kFriends, 12), -1) << "column 5 is only marked on the partner-protect tab";
    EXPECT_EQ(MarkedSortColumn(kPartnerProtect, 12), 5);
    EXPECT_EQ(MarkedSortColumn(kBlock, 2), -1) << "the block list only sorts by name";
    EXPECT_EQ(MarkedSortColumn(kBond, 4), -1);
}

TEST(FriendWindowRules, PagesStartAtTheScrollPositionAndEmptyRowsAreMinusOne) {
    ResetLists();
    CPartyMng& party = CPartyMng::GetInstance();
    for (int32_t i = 0; i < 5; ++i) party.Append(Member(100 + i, u"m", 1, 11, 1));
    // The ids run from 100 to 104. Starting at position 3 with four visible rows, the first two
    // take 103 and 104, and the list ends there. The rest of the page must be filled with -1, or
    // the window would go on showing members from an earlier scroll position.
    const auto page = PageIds(party, 3, 4);
    EXPECT_EQ(page[0], 103);
    EXPECT_EQ(page[1], 104);
    EXPECT_EQ(page[2], -1) << "scrolled to the end the last rows are empty";
    EXPECT_EQ(page[3], -1);
    // Member 102 exists, but with two visible rows the third slot must not name it: a hidden row
    // with an id could still be taken for a member.
    const auto shortPage = PageIds(party, 0, 2);
    EXPECT_EQ(shortPage[1], 101);
    EXPECT_EQ(shortPage[2], -1) << "rows past the visible count stay empty";
    ResetLists();
}

TEST(FriendWindowRules, RowTextsPerTab) {
    // The texts come from functions passed in, so the rule can be checked with known answers. Each
    // function answers one key with a text of its own and other keys with something different, so
    // a row that looks up the wrong field fails the comparison.
    RowServices s;
    s.jobName = [](int32_t job) { return job == 11 ? std::u16string(u"Fighter") : std::u16string(u"?"); };
    s.mapName = [](int32_t map) { return map == 5 ? std::u16string(u"Eastwood") : std::u16string(); };
    s.friendState = [](int32_t state) { return state == 0 ? std::u16string(u"off") : std::u16string(u"on"); };
    MemberEntry e = Member(7, u"Brandt", 24, 11, 7);
    e.mapId = 5;
    e.online = 1;
    // The third argument is the comment layout: 0 for the normal columns, 1 for the wide comment
    // column and 2 for the time in which the column is still growing.
    RowView friendRow = FillRow(kFriends, e, 0, s);
    EXPECT_EQ(friendRow.cells[0], u"Brandt");
    EXPECT_EQ(friendRow.cells[1], u"Fighter");
    EXPECT_EQ(friendRow.cells[2], u"24/7");
    EXPECT_EQ(friendRow.cells[3], u"Eastwood");
    EXPECT_EQ(friendRow.cells[4], u"on");
    e.comment = u"by the river";
    RowView commentRow = FillRow(kFriends, e, 1, s);
    EXPECT_EQ(commentRow.cells[1], u"by the river");
    EXPECT_EQ(commentRow.cells[2], u"") << "the comment layout shows no level";
    EXPECT_EQ(FillRow(kFriends, e, 2, s).cells[1], u"") << "empty while the column grows";

    // Column numbers depend on the tab: the on-line state is in cell 4 for friends and party
    // members but in cell 5 for ring members, whose fourth column is taken by something else.
    MemberEntry noJobLevel = Member(8, u"Wren", 10, 11, 0);
    EXPECT_EQ(FillRow(kRing, noJobLevel, 0, s).cells[2], u"") << "a ring member without job level shows no level";
    EXPECT_EQ(FillRow(kRing, e, 0, s).cells[5], u"ON");
    // Job -100 is an exception to the rule just checked. With job level 0 a ring member of job 11
    // shows no level at all, while this one keeps the base level 30 and gets a dash in place of
    // the job level.
    MemberEntry special = Member(9, u"Dem", 30, -100, 0);
    EXPECT_EQ(FillRow(kRing, special, 0, s).cells[2], u"30/-");

    // Level 0 is how a party member looks before a level is known, so the cell stays empty rather
    // than showing a zero. The online field was not set and is read as off line.
    MemberEntry partyNoLevel = Member(10, u"New", 0, 11, 0);
    partyNoLevel.head = 3;
    RowView partyRow = FillRow(kParty, partyNoLevel, 0, s);
    EXPECT_EQ(partyRow.cells[2], u"") << "a party member with base level 0 has an empty level";
    EXPECT_EQ(partyRow.colours[0], 0xFF00AA00u) << "party names take their state's colour";
    EXPECT_EQ(partyRow.cells[4], u"OFF");

    // Job 11, level 40 and job level 9 are all set, yet none of them may show: for an abyss
    // member, map 0 decides alone. The map cell then takes the text of friend state 0, so it reads
    // as off line and not as an empty place.
    MemberEntry abyss = Member(11, u"Far", 40, 11, 9);
    abyss.mapId = 0;
    RowView abyssRow = FillRow(kAbyss, abyss, 0, s);
    EXPECT_EQ(abyssRow.cells[1], u"") << "no job without a map";
    EXPECT_EQ(abyssRow.cells[2], u"");
    EXPECT_EQ(abyssRow.cells[3], u"off") << "the map column shows state 0's text";

    RowView blockRow = FillRow(kBlock, e, 0, s);
    EXPECT_TRUE(blockRow.cellShown[0]);
    EXPECT_FALSE(blockRow.cellShown[1]);

    // The checks at the edges matter here, because these functions turn a received number into a
    // table index. Rank 9 still belongs to the first text and 25 to the third, and a state past
    // the end of the colour table must give a usable colour instead of reading beyond it.
    EXPECT_EQ(RoomRankTextIndex(9), 0);
    EXPECT_EQ(RoomRankTextIndex(25), 2);
    EXPECT_EQ(PartnerProtectNameColour(8), 0xFFFFFFFFu);
    EXPECT_EQ(PartyNameColour(12), kNormalColour) << "a state past the table keeps the normal colour";
}

TEST(FriendWindowRules, MenusPerTabAndRow) {
    // ChooseMenu answers in three parts: the base menu or -1 for none, the tab whose invitations
    // are added or -1 for none, and how many leading items of the base menu are left out. One
    // context is changed step by step below, so each expectation also depends on the fields set
    // before it.
    MenuContext friendRow;
    friendRow.tab = kFriends;
    friendRow.rowOnline = true;
    MenuOffer o = ChooseMenu(friendRow);
    EXPECT_EQ(o.baseMenu, static_cast<int32_t>(FriendMenu::Friends));
    EXPECT_EQ(o.inviteKind, kFriends);
    friendRow.rowOnline = false;
    EXPECT_EQ(ChooseMenu(friendRow).inviteKind, -1) << "no invitations for an off-line friend";
    friendRow.headerRow = true;
    EXPECT_EQ(ChooseMenu(friendRow).baseMenu, static_cast<int32_t>(FriendMenu::OwnState));

    MenuContext ring;
    // The own rights shorten the menu from the top. Rights 1, which the ring master holds, keep
    // the whole menu, flag 8 loses the first item, and a member with no rights loses the first
    // two. On the own row a different menu is taken, even with the master's rights still set.
    ring.tab = kRing;
    ring.ownRingRights = 8;
    EXPECT_EQ(ChooseMenu(ring).skipFirst, 1u) << "rights flag 8: from the expel item on";
    ring.ownRingRights = 0;
    EXPECT_EQ(ChooseMenu(ring).skipFirst, 2u);
    ring.ownRingRights = 1;
    EXPECT_EQ(ChooseMenu(ring).skipFirst, 0u);
    ring.ownRow = true;
    EXPECT_EQ(ChooseMenu(ring).baseMenu, static_cast<int32_t>(FriendMenu::RingOwnRow));

    // The party menu depends on both sides, on whether the own player leads and on whose row was
    // clicked. In the second step rowIsPartyLeader is still true, as it must be when the leader
    // clicks the own row, and the own row decides.
    MenuContext party;
    party.tab = kParty;
    party.ownIsPartyLeader = false;
    party.rowIsPartyLeader = true;
    EXPECT_EQ(ChooseMenu(party).baseMenu, static_cast<int32_t>(FriendMenu::PartyMemberOnLeader));
    party.ownIsPartyLeader = true;
    party.ownRow = true;
    EXPECT_EQ(ChooseMenu(party).baseMenu, static_cast<int32_t>(FriendMenu::PartyLeaderOnSelf));

    // Row 0 is the leader's. A bonded member, here role 2, gets a menu on that row alone, because
    // ending the bond with the leader is all that member can do. For role 1 the same row 0 is the
    // own row and has another menu.
    MenuContext bond;
    bond.tab = kBond;
    bond.bondRole = 2;
    bond.bondRow = 2;
    EXPECT_EQ(ChooseMenu(bond).baseMenu, -1) << "a bonded member may not release other rows";
    bond.bondRow = 0;
    EXPECT_EQ(ChooseMenu(bond).baseMenu, static_cast<int32_t>(FriendMenu::BondMember));
    bond.bondRole = 1;
    EXPECT_EQ(ChooseMenu(bond).baseMenu, static_cast<int32_t>(FriendMenu::BondLeaderOwnRow));

    // 14100 is the friend request, 14101 the party invitation and 14102 the ring invitation. A tab
    // leaves out the kind it already lists: a friend is offered party and ring but no friend
    // request, and a ring member no ring invitation. The first flag says whether there is an own
    // player, and without one the other flags do not matter.
    EXPECT_EQ(InviteCommands(kPartnerProtect, true, true, false, 1), (std::vector<int32_t>{14100}))
        << "the partner-protect lists never offer a party or ring invitation";
    EXPECT_EQ(InviteCommands(kFriends, true, false, false, 4), (std::vector<int32_t>{14101, 14102}));
    EXPECT_EQ(InviteCommands(kRing, true, false, true, 4), (std::vector<int32_t>{14100}))
        << "a party member who does not lead invites nobody to the party";
    EXPECT_TRUE(InviteCommands(kRing, false, true, true, 4).empty()) << "nothing without an own player";
}

TEST(FriendWindowRules, BondReleaseNamesTheRightMembers) {
    // The arguments are the own role, the clicked row, the ids by row and a count. The leader on
    // row 0 releases the whole bond, which gives 11 and 12 and ends at the 0 in slot 3, so 14 is
    // not reached. On another row the leader releases that row's member. A bonded member releases
    // id 10 in slot 0, whichever row was clicked.
    const std::vector<int32_t> ids = {10, 11, 12, 0, 14};
    EXPECT_EQ(BondReleaseTargets(1, 0, ids, 4), (std::vector<int32_t>{11, 12})) << "stops at the first id below 1";
    EXPECT_EQ(BondReleaseTargets(1, 2, ids, 4), (std::vector<int32_t>{12}));
    EXPECT_EQ(BondReleaseTargets(3, 2, ids, 4), (std::vector<int32_t>{10})) << "a bonded member releases the leader";
    EXPECT_TRUE(BondReleaseTargets(0, 0, ids, 4).empty());
    EXPECT_TRUE(BondReleaseTargets(1, 7, ids, 4).empty()) << "a row past the list names nobody";
}

// ---- the window on a desktop ----

class FriendWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        ResetLists();
        ResetFriendWndPlace();
        InitFriendMenuTexts();
        // The member lists reach the window through these two hooks. With them unset, a change to
        // a list would leave the rows of an open window as they were, and the tests that change a
        // list after opening would read old cells.
        GetMemberWindowHooks().refreshTab = RefreshFriendList;
        GetMemberWindowHooks().relayoutTab = SetupFriendTab;
    }
    // The order matters: windows, menus and boxes close while the desktop still exists, and the
    // hooks are cleared before the lists, so that emptying a list does not call back into a window
    // that has gone.
    void TearDown() override {
        CloseFriendWnd();
        CloseMemberRegisterWnds();
        ClosePopupMenus();
        CloseAllMsgBoxes();
        GetMemberWindowHooks().refreshTab = nullptr;
        GetMemberWindowHooks().relayoutTab = nullptr;
        ResetLists();
        desktop_.TearDown();
    }
    SocialDesktop desktop_;
};

TEST_F(FriendWindowTest, TheFriendsTabShowsTheListAndFollowsItsChanges) {
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    FriendInfo brandt;
    brandt.name = u"Brandt";
    brandt.jobId = 11;
    brandt.level = 24;
    brandt.jobLevel = 7;
    brandt.state = 2;
    // The friend is in the list before the window opens, so the first checks cover the filling at
    // opening. The changes further down cover the refresh of a window that is already open.
    friends.SetFriend(2001, brandt);
    OpenFriendWnd(kFriends);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CurrentTab(), kFriends);
    EXPECT_EQ(w->RowAt(0).id, 2001);
    EXPECT_EQ(CellText(w->RowAt(0), 0), u"Brandt");
    EXPECT_EQ(CellText(w->RowAt(0), 2), u"24/7");
    EXPECT_EQ(CellText(w->RowAt(0), 4), u"Hunting");
    EXPECT_EQ(w->RowAt(1).id, -1);
    EXPECT_TRUE(w->sortButtons[0].IsVisible());
    EXPECT_FALSE(w->sortButtons[5].IsVisible()) << "the friends tab has five columns";

    // A friend goes off line: the list refreshes the window through its hook.
    friends.SetFriendState(2001, 0);
    // Level 24 and job level 7 are still stored in the list. It is state 0 that makes the row
    // leave them out, so they can show again when the friend returns.
    EXPECT_EQ(CellText(w->RowAt(0), 4), u"Off line");
    EXPECT_EQ(CellText(w->RowAt(0), 2), u"") << "an off-line friend has no level";

    // Sorting by name marks the column; pressing again unmarks it.
    desktop_.Hand().Click(w->sortButtons[0]);
    EXPECT_EQ(friends.SortMode(), 4);
    EXPECT_TRUE(w->sortButtons[0].marked);
    desktop_.Hand().Click(w->sortButtons[0]);
    EXPECT_EQ(friends.SortMode(), 3);
    EXPECT_FALSE(w->sortButtons[0].marked);

    // The opener with the shown tab closes; another tab switches.
    OpenFriendWnd(kBlock);
    ASSERT_TRUE(IsFriendWndOpen());
    EXPECT_EQ(w->CurrentTab(), kBlock);
    EXPECT_TRUE(w->blockRegisterButton.IsVisible());
    EXPECT_FALSE(w->registerButton.IsVisible()) << "the block list has its own register button";
    OpenFriendWnd(kBlock);
    EXPECT_FALSE(IsFriendWndOpen());
    // The call before this one closed the window, so the pointer w is not used again and the new
    // window is fetched with GetFriendWnd. The tab shown last therefore has to be kept outside the
    // window itself.
    OpenFriendWnd(kLastShownTab);
    ASSERT_TRUE(IsFriendWndOpen());
    EXPECT_EQ(GetFriendWnd()->CurrentTab(), kBlock) << "7 reopens the tab shown last";
}

// The layout button widens the comment column; a comment typed there and
// ended with Enter becomes the own comment and the window stays.
TEST_F(FriendWindowTest, EnterInTheCommentColumnKeepsTheOwnCommentAndTheWindow) {
    // The column grows with time, so the test puts its own clock in place and moves it by hand.
    // The result does not depend on how fast the machine runs.
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    OpenFriendWnd(kFriends);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(w->changeLayoutButton);
    // Each step gives the window 20 milliseconds and one frame to grow in. The limit of 40 steps,
    // 800 milliseconds in all, turns a column that stops growing into a failed check below instead
    // of an endless loop.
    for (int step = 0; step < 40 && w->CommentLayout() != 1; ++step) {
        clock.AdvanceMilliseconds(20);
        hand.Frames(1);
    }
    ASSERT_EQ(w->CommentLayout(), 1) << "the comment column is shown";
    hand.Click(w->commentEdit);
    hand.Type(u"by the river");
    hand.Key(platform::VK_RETURN);
    ASSERT_TRUE(IsFriendWndOpen()) << "Enter in the comment does not end the window";
    EXPECT_EQ(CFriendlistMng::GetInstance().ownComment, u"by the river");
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &w->changeLayoutButton) << "the focus moves to the layout button";
}

TEST_F(FriendWindowTest, AtLogoutTheOpenWindowWritesItsPlaceHeightAndTab) {
    // The temporary directory is set up before the settings store starts, so the test works on
    // settings of its own. The default of -1 in the reads below tells a key that was not written
    // from one that was, as none of the expected values is -1.
    vyr_test::TempBaseDirectory base{"friend_logout"};
    SettingsStore::Init(nullptr, "vyrwnd");
    OpenFriendWnd(kBlock);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    SetFriendWndPos(40, 60);
    WindowPlacement::WriteOpenPlaces();
    EXPECT_TRUE(IsFriendWndOpen()) << "the write leaves the window open";
    EXPECT_EQ(ReadSettingInt("FriendWin", "px", -1), 40);
    EXPECT_EQ(ReadSettingInt("FriendWin", "py", -1), 60);
    EXPECT_EQ(ReadSettingInt("FriendWin", "cy", -1), w->Height());
    EXPECT_EQ(ReadSettingInt("FriendWin", "Tab", -1), kBlock) << "the window's own writer runs, not only the place";
    // The window is closed here and not left to TearDown, because the temporary directory is a
    // local of this test and is gone by the time TearDown runs.
    CloseFriendWnd();
}

TEST_F(FriendWindowTest, ARightClickOffersTheRowsMenuWithInvitations) {
    CFriendlistWnd* w = OpenWithOnlineFriend(2002, u"Wren");
    ASSERT_NE(w, nullptr);
    // The cell is clicked and not the row, since a row is a group of cell controls.
    desktop_.Hand().RightClick(w->RowAt(0).cells[0]);
    // Without an own player no invitation is offered.
    EXPECT_EQ(Commands(w->LastMenu()), (std::vector<int32_t>{1102, 1103, 1101}));
    EXPECT_TRUE(IsPopupMenuOpen());
    // The first menu has to be closed before the second click. Otherwise IsPopupMenuOpen would
    // still report that one, and the check on the empty row would tell nothing about the row.
    ClosePopupMenus();
    desktop_.Hand().RightClick(w->RowAt(3).cells[0]);
    EXPECT_FALSE(IsPopupMenuOpen()) << "an empty row has no menu";
}

TEST_F(FriendWindowTest, PartyBoxesAreOnePerKindAndTheNameWindowNeedsTheLeader) {
    // The second request for the same kind must find the open box, so the pointers are compared.
    // After CloseAllMsgBoxes the lookup has to give null: a remembered pointer to the closed box
    // would block the question from being asked again.
    ShowPartyDecideBox(1, 0);
    CPartyDecideMsgWin* first = GetPartyDecideBox(1);
    ASSERT_NE(first, nullptr);
    ShowPartyDecideBox(1, 0);
    EXPECT_EQ(GetPartyDecideBox(1), first) << "asking to leave twice shows one box";
    ShowPartyDecideBox(3, 0);
    EXPECT_EQ(GetPartyDecideBox(3), nullptr);
    CloseAllMsgBoxes();
    EXPECT_EQ(GetPartyDecideBox(1), nullptr) << "a closed box leaves its place free";
    OpenPartyNameWnd();
    EXPECT_EQ(GetPartyNameWnd(), nullptr) << "a non-leader gets no party name window";
    // The width is counted in columns and not in characters: a Latin letter takes one and the wide
    // character two. So 8 letters give 8, 8 wide characters give 16, which is the most that fits,
    // and a ninth brings it to 18.
    EXPECT_EQ(PartyNameColumns(u"abcdefgh"), 8u);
    EXPECT_EQ(PartyNameColumns(std::u16string(8, u'\u72e9')), 16u) << "eight two-byte characters fit";
    EXPECT_EQ(PartyNameColumns(std::u16string(9, u'\u72e9')), 18u) << "nine do not";
}

TEST_F(FriendWindowTest, RingRightTwoIsHeldByOneMemberOnly) {
    // The last argument holds the member's rights as bit flags. Brandt starts with right 2, which
    // one member at a time may hold, so whether Wren can get it depends on the rest of the list
    // and not on her own entry.
    CRingMng& ring = CRingMng::GetInstance();
    ring.SetMember(0, 1, u"Rowan", 0, 0, 1);
    ring.SetMember(1, 2001, u"Brandt", 0, 0, 2);
    ring.SetMember(2, 2002, u"Wren", 0, 0, 0);
    OpenRingPermitWin(2002);
    CRingPermitWin* w = GetRingPermitWin();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->RightTwoAllowed());
    EXPECT_FALSE(w->toggles[0].IsEnabled()) << "another member holds right 2";
    // The toggles stand for the flags from 2 upwards: toggle 0 is right 2, toggle 1 right 4 and
    // toggle 3 right 16. Clicking this one from no rights therefore gives 4.
    desktop_.Hand().Click(w->toggles[1]);
    EXPECT_EQ(w->Rights(), 4);
    OpenRingPermitWin(2001);
    EXPECT_EQ(w->MemberId(), 2002) << "opening again only activates the window";
    CloseRingPermitWin();
    // The window keeps the member it was opened for, so it must be closed before it can show
    // another. Brandt's own right 2 does not count against him, or he could not be made to give it
    // up.
    OpenRingPermitWin(2001);
    w = GetRingPermitWin();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->RightTwoAllowed()) << "the holder may give it up";
    CloseRingPermitWin();
    OpenRingPermitWin(555);
    w = GetRingPermitWin();
    ASSERT_NE(w, nullptr);
    // Id 555 was not added to the ring. The window still opens, but it must start from empty
    // values and not from those of the member shown before.
    EXPECT_EQ(w->Rights(), 0) << "a member no longer listed starts with no rights";
    EXPECT_EQ(std::u16string(w->nameStatic.GetText() ? w->nameStatic.GetText() : u""), u"");
    CloseRingPermitWin();
}

TEST_F(FriendWindowTest, OneRegisterWindowAtATimeAndAnEmptyNameAsksNothing) {
    OpenFriendRegisterWnd(400, 200);
    ASSERT_NE(GetMemberRegisterWnd(RegisterKind::Friend), nullptr);
    OpenPartyRegisterWnd(400, 200);
    EXPECT_EQ(GetMemberRegisterWnd(RegisterKind::Friend), nullptr) << "the friend one closes first";
    CMemberRegisterWnd* party = GetMemberRegisterWnd(RegisterKind::Party);
    ASSERT_NE(party, nullptr);
    // Nothing has been typed yet, and with an empty name no confirmation may open.
    EXPECT_FALSE(party->AskConfirmation());
    // The limit is on encoded bytes, not on characters. This character takes three bytes in UTF-8,
    // so 11 of them make 33, although a Latin name of 11 letters would take 11.
    party->nameEdit.SetText(std::u16string(11, u'\u72e9').c_str());  // 33 UTF-8 bytes
    EXPECT_FALSE(party->SendName()) << "a name the lookup cannot carry is not sent";
    EXPECT_NE(GetMemberRegisterWnd(RegisterKind::Party), nullptr) << "the window stays for a shorter name";
    EXPECT_EQ(CFriendlistMng::GetInstance().pendingRegisterKind, -1);
}

// Enter after the typed name asks as OK does; the window waits for the answer.
TEST_F(FriendWindowTest, EnterInARegisterWindowAsksForTheTypedName) {
    OpenBlockRegisterWnd(400, 200);
    CMemberRegisterWnd* block = GetMemberRegisterWnd(RegisterKind::Block);
    ASSERT_NE(block, nullptr);
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(block->nameEdit);
    hand.Type(u"Mallory");
    hand.Key(platform::VK_RETURN);
    EXPECT_NE(GetMemberRegisterWnd(RegisterKind::Block), nullptr) << "Enter does not end the window";
    // The text is searched for the name and not compared as a whole, so the wording of the
    // question can change without breaking this test. The newest box is at the back of the list.
    ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "the confirmation asks";
    EXPECT_NE(GetOpenMsgBoxes().back()->text.find(u"Mallory"), std::u16string::npos);
}

// ---- the roads ----

class FriendPartyRoadTest : public FriendWindowTest {
protected:
    // The answer sender is what carries a window's answers into the session, so it is installed
    // before the connection opens. After that a click in a window ends as a record the peer can
    // read, and a record from the peer changes the lists as in the game.
    void SetUp() override {
        FriendWindowTest::SetUp();
        GetClientSettings() = ClientSettings{};
        InstallSessionAnswerSender();
        connection_.Open();
    }
    void TearDown() override {
        // Taken down in the opposite order: the connection closes first, so that no late record
        // changes the lists or opens a box while the base fixture is clearing them.
        connection_.Close();
        SetAnswerSender(nullptr);
        FriendWindowTest::TearDown();
    }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(FriendPartyRoadTest, TheRealmsInvitationAcceptedFillsThePartyTab) {
    // The peer can send only once the client's connection has been accepted, and that happens
    // while polling. Tests that begin with a record from the peer therefore wait here first.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::PartyInviteRecord(2001, "Brandt", "Wayfarers")));
    CBaseMsgBox* box = nullptr;
    // The assignment inside the condition is intended: the poll both waits for the box and keeps
    // the pointer to it. The box is found by its kind and the inviter's id, so another open box
    // would not be taken for it.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return (box = FindMsgBox(kPartyMsgBoxKind, 2001)) != nullptr; }));
    desktop_.Hand().Click(box->okButton);
    const std::vector<uint8_t>* accept = connection_.AwaitAnswer(kGameMsgPartyInviteAnswer);
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*accept, 2), 2001u) << "the answer names the inviter";
    // Accepting does not by itself complete the test's party: the two members, the inviter and the
    // own player, are waited for. Row 0 then holds Brandt, who leads, and row 1 the own player.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CPartyMng::GetInstance().Count() == 2; }));
    OpenFriendWnd(kParty);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CellText(w->RowAt(0), 0), u"Brandt");
    EXPECT_EQ(CellText(w->RowAt(0), 4), u"ON");
    EXPECT_EQ(CellText(w->RowAt(1), 0), u"Rowan");
    EXPECT_EQ(w->RowAt(0).cells[0].textColour, PartyNameColour(0)) << "the leader's state colour";
}

TEST_F(FriendPartyRoadTest, APartyInvitationFromAFriendsMenuReachesTheRealmAndTheMemberJoins) {
    const SocialOwnPlayer own(700);  // a menu's invitations need the own player
    CFriendlistWnd* w = OpenWithOnlineFriend(2002, u"Wren");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowAt(0).id, 2002);
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 14101);
    const std::vector<uint8_t>* invite = connection_.AwaitAnswer(kGameMsgPartyInvite);
    ASSERT_NE(invite, nullptr);
    // The first field of these records is read at byte 2, here a 32-bit character id in big-endian
    // order. The row's id went through menu and sender to get there, so this also shows that the
    // menu kept the right row.
    EXPECT_EQ(game_peer_test::Be32(*invite, 2), 2002u) << "the invitation names the row's character";
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CPartyMng::GetInstance().Contains(2002); }));
    EXPECT_EQ(connection_.Peer().Lists().Party().size(), 2u) << "the realm formed a party with the invitee";
}

// The ring master right-clicks a member of the ring tab, takes the rights
// entry, toggles two rights and confirms: the realm reads the member and
// the rights; right 2, held by another member, cannot be given.
TEST_F(FriendPartyRoadTest, TheRingMasterSetsAMembersRightsFromTheRingTab) {
    const SocialOwnPlayer own(700);
    CRingMng& ring = CRingMng::GetInstance();
    ring.SetMember(0, 700, u"Rowan", 0, 0, 1);
    ring.SetMember(1, 2001, u"Brandt", 0, 0, 2);
    ring.SetMember(2, 2002, u"Wren", 0, 0, 0);
    OpenFriendWnd(kRing);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    // The row is looked up by id, because the list may order its members differently from the
    // order in which they were added.
    int32_t wren = -1;
    for (int32_t i = 0; i < 3; ++i) {
        if (w->RowAt(i).id == 2002) wren = i;
    }
    ASSERT_GE(wren, 0) << "Wren has a row";
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, wren, 982);
    CRingPermitWin* permit = GetRingPermitWin();
    ASSERT_NE(permit, nullptr) << "the rights entry opens the window";
    EXPECT_EQ(permit->MemberId(), 2002);
    EXPECT_EQ(std::u16string(permit->nameStatic.GetText()), u"Wren");
    desktop_.Hand().Click(permit->toggles[0]);
    desktop_.Hand().Click(permit->toggles[1]);
    desktop_.Hand().Click(permit->toggles[3]);
    // Three toggles were clicked but two flags are set: the click on toggle 0 had no effect
    // because Brandt holds right 2. The rest is 4 + 16 = 20, and this sum is what the record
    // carries at byte 6, behind the four bytes of the id.
    EXPECT_EQ(permit->Rights(), 4 | 16) << "right 2 stays with Brandt";
    desktop_.Hand().Click(permit->okButton);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(kGameMsgRingPermit);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*sent, 2), 2002u);
    EXPECT_EQ(game_peer_test::Be32(*sent, 6), 20u);
    EXPECT_EQ(GetRingPermitWin(), nullptr) << "OK closes the window";
}

TEST_F(FriendPartyRoadTest, ABlockedNameIsRegisteredAndRemovedThroughTheRealm) {
    OpenFriendWnd(kBlock);
    OpenBlockRegisterWnd(400, 200);
    CMemberRegisterWnd* reg = GetMemberRegisterWnd(RegisterKind::Block);
    ASSERT_NE(reg, nullptr);
    // One name goes the whole way: typed, confirmed, sent to the realm, and listed once the
    // realm's answer has come back. The list is waited for separately, because the register window
    // is closed well before the answer arrives.
    RegisterNameByHand(desktop_.Hand(), *reg, u"Pest");
    EXPECT_EQ(GetMemberRegisterWnd(RegisterKind::Block), nullptr);
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgBlockListRegister), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CBlockListMng::GetInstance().Count() == 1; }));
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CellText(w->RowAt(0), 0), u"Pest");
    // The test has no id of its own for this name, so the id is read from the row and later
    // compared with the one in the removal record.
    const int32_t id = w->RowAt(0).id;
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 8410);
    // The menu entry asks before it removes anybody, so a second click confirms. The row goes
    // empty after the realm's answer has taken the name out of the list.
    desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* removal = connection_.AwaitAnswer(kGameMsgBlockListDelete);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(static_cast<int32_t>(game_peer_test::Be32(*removal, 2)), id);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CBlockListMng::GetInstance().Count() == 0; }));
    EXPECT_EQ(w->RowAt(0).id, -1);
}

// A kick the server refuses (9074) names the member in the chat log and
// offers to block the name; the offer's OK sends it to the block list even
// with the friend window closed.
TEST_F(FriendPartyRoadTest, ARefusedKickOffersToBlockTheMemberAndTheOfferSendsTheName) {
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    // In the game the kick question leaves this name behind. It is set by hand here, because the
    // refusal record carries only a result code and the client must already know whom it concerns.
    CPartnerProtectMng::Rooms().kickName = u"Pest";
    ClearChatLogLines();
    // The result is a signed byte: -2 is sent as 0xFE and has to be read back as negative to count
    // as this refusal.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(9074).U8(static_cast<uint8_t>(-2)).Record()));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_FALSE(IsFriendWndOpen());
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"Pest is no longer in the room.");
    desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* block = connection_.AwaitAnswer(kGameMsgBlockListRegister);
    ASSERT_NE(block, nullptr);
    // count goes in as the buffer's size and the call may change it. The buffer starts as zeros
    // and is much longer than the name, so it can be read as a terminated string afterwards.
    uint8_t name[64] = {};
    int count = sizeof name;
    ASSERT_GE(nmw_get_bytes(block->data(), static_cast<int>(block->size()), 2, name, &count), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name)), "Pest");
    // The room state is shared between tests and ResetLists does not touch it, so the name is
    // cleared here.
    CPartnerProtectMng::Rooms().kickName.clear();
}

// The party tab's trace entry on the real road: the realm's party member is
// listed through its records, the entry asks first, and the box's OK makes
// the own player follow the member: battle stance 0 to the realm and a walk
// to the member's cell. A member gone off line cannot be traced.
class PartyTraceWorld final : public TestWorld {
public:
    // The map id is a plain member, so the test can move the whole world to the map on which the
    // realm places the party member. That map is not known until the member's records have
    // arrived.
    PartyTraceWorld() : TestWorld(64, 64) {}
    int32_t GetCurrentMapId() const override { return mapId; }
    int32_t mapId = 0;
};

TEST_F(FriendPartyRoadTest, TheTraceEntryMakesTheOwnPlayerFollowThePartyMember) {
    PartyTraceWorld world;
    world.AddNode(1, 30, 30);
    // The world gets one node at cell (30, 30) and a route of one step to follow. The own player
    // begins at (10, 10), so a walk that was not started is easy to tell from one that was.
    world.SetRoute({RouteStep{1, 0}});
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 10, 10));
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->SetLive(true);
    me->SetPosition(world.CellToWorld(10, 10));
    // These hooks link the route code to the own player, and without them a trace could set the
    // route state but move nobody. They are taken out again at the end, before the player is
    // destroyed.
    InstallOwnPlayerRouteHooks(true);

    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::PartyInviteRecord(2001, "Brandt", "Wayfarers")));
    CBaseMsgBox* invitation = nullptr;
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return (invitation = FindMsgBox(kPartyMsgBoxKind, 2001)) != nullptr; }));
    desktop_.Hand().Click(invitation->okButton);
    const MemberEntry* brandt = nullptr;
    // Being in the party is not enough: the trace needs the member's place. The poll goes on until
    // the entry is on line with a map id other than 0, and looks the entry up anew on each round.
    ASSERT_TRUE(game_peer_test::PollUntil([&] {
        brandt = CPartyMng::GetInstance().FindMember(2001);
        return brandt != nullptr && brandt->online != 0 && brandt->mapId != 0;
    }));
    // The world is put on the member's map, so the trace is a walk within one map and the goal can
    // be the member's own cell.
    world.mapId = brandt->mapId;
    const RouteCell memberCell{brandt->cellX, brandt->cellY};
    ASSERT_NE(memberCell, (RouteCell{10, 10})) << "the member stands elsewhere";

    OpenFriendWnd(kParty);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowAt(0).id, 2001);
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 1108);
    // One box means the invitation's box has gone and the trace's question is the one open. The
    // next check makes sure that opening the question alone has started nothing.
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the trace asks first";
    EXPECT_FALSE(GetCharaWorld().WorldRoute().followMode) << "nothing moves before the answer";
    desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_TRUE(CWorldNodeManager::Instance().traceActive);
    EXPECT_TRUE(GetCharaWorld().WorldRoute().followMode);
    EXPECT_EQ(GetCharaWorld().WorldRoute().followMemberId, 2001);
    EXPECT_TRUE(me->IsFollowingRoute()) << "the own player walks";
    EXPECT_EQ(me->GetGoalCell(), memberCell) << "to the member's cell";
    // The stance must be told to the realm as well as the walk started. Its value is the single
    // byte at position 2.
    const std::vector<uint8_t>* stance = connection_.AwaitAnswer(kGameMsgBattleStance);
    ASSERT_NE(stance, nullptr);
    EXPECT_EQ(stance->at(2), 0) << "out of battle to follow";

    // Before the next due update nothing is asked again; once it is due the
    // walk keeps its goal while the member stays.
    UpdateMemberFollow(*me, 0.5f);
    EXPECT_EQ(me->GetGoalCell(), memberCell);

    // The member goes off line: the entry refuses the trace with a line.
    CPartyMng::GetInstance().SetMemberOnline(2001, 0);
    ClearChatLogLines();
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 1108);
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"That member is not on line.");
    // The follow waits ten seconds for the member, then gives up with the line.
    UpdateMemberFollow(*me, 1.0f);
    UpdateMemberFollow(*me, 5.0f);
    EXPECT_TRUE(GetCharaWorld().WorldRoute().followMode) << "still waiting";
    // The waiting time adds up over the updates: 1 + 5 = 6 seconds still waits, and 6 more make
    // 12, past the ten. The follow mode ends with this update, and the trace error goes to the
    // world's log.
    UpdateMemberFollow(*me, 6.0f);
    EXPECT_FALSE(GetCharaWorld().WorldRoute().followMode);
    EXPECT_NE(std::find(world.logTexts.begin(), world.logTexts.end(), "GAME_ROUTESEARCH_TRACE_ERROR0"),
              world.logTexts.end());

    // The route, the node manager and the character manager are shared, so each is cleared by
    // hand. The hooks go first, while the player they act on still exists.
    InstallOwnPlayerRouteHooks(false);
    GetCharaWorld().WorldRoute().Clear();
    CWorldNodeManager::Instance().ClearRoute();
    CCharaMngForCli::Destroy();
}

// The realm's bond list (8171) and count (8172) through the receive table:
// the closed bond tab opens, the player clicks it and the grid shows the
// leader and the bonded member with their places, states and points.
TEST_F(FriendPartyRoadTest, TheRealmsBondListOpensTheBondTabAndFillsItsGrid) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 10, 10));
    // The own player has two ids here: 7 is the object's id and 700 the character's. The bond
    // records name characters, so 700 is set both on the player and in the entry values, and the
    // client can then recognise its own entry.
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->SetLive(true);
    me->SetCharaId(700);
    GetMyPlayerEntryValues().characterId = 700;
    ResetOwnBondList();
    OpenFriendWnd(kFriends);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    // The point is the middle of the tab: the tabs have equal widths, so the bond tab starts at
    // its index times the width, and half a width is added.
    const test_hand::At bondTab(w->tabs, platform::Point{kBond * w->tabs.tabWidth + w->tabs.tabWidth / 2, 9});
    desktop_.Hand().Click(bondTab);
    EXPECT_EQ(w->CurrentTab(), kFriends) << "no bond yet: the tab is closed";

    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    // The own role is sent ahead of the list and the count. It decides how the grid is read, since
    // the leader sees points that a bonded member does not.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8170).U32(700).U8(0).Record()));  // the own role: leader
    ASSERT_TRUE(connection_.Peer().Send(realm::BondListRecord(700, "Rowan", 0, 0, 1)));
    ASSERT_TRUE(connection_.Peer().Send(realm::BondListRecord(2002, "Wren", 1, 0, 1)));
    ASSERT_TRUE(connection_.Peer().Send(realm::BondCountRecord(35, 480, 1)));
    // The count record was sent last and records are handled in order, so a count of 1 means that
    // the role and both entries have been taken in too.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return GetOwnBondList().count == 1; }));
    desktop_.Hand().Click(bondTab);
    ASSERT_EQ(w->CurrentTab(), kBond) << "the bond list opened the tab";
    EXPECT_EQ(CellText(w->RowAt(0), 0), u"Leader");
    EXPECT_EQ(CellText(w->RowAt(0), 1), u"Rowan");
    EXPECT_EQ(CellText(w->RowAt(0), 3), u"ON");
    EXPECT_EQ(CellText(w->RowAt(0), 4), u"35") << "the leader's own points";
    // 35 and 480 came with the count record and belong to the own side of the bond, so they stand
    // in the leader's row and not in Wren's.
    EXPECT_EQ(CellText(w->RowAt(0), 5), u"480");
    EXPECT_EQ(CellText(w->RowAt(1), 1), u"Wren");
    EXPECT_EQ(CellText(w->RowAt(1), 4), u"----------") << "an on-line member's points are not shown";
    // The count of 1 leaves out the leader, so rows 0 and 1 are in use and row 2 is the first grey
    // one.
    EXPECT_EQ(w->RowAt(2).cells[0].textColour, kGreyColour) << "past the bond count";
    EXPECT_TRUE(w->sortButtons[5].IsVisible()) << "the bond grid's own header";
    // The bonded member on line is offered a friend request; off line not.
    desktop_.Hand().RightClick(w->RowAt(1).cells[1]);
    EXPECT_EQ(Commands(w->LastMenu()), (std::vector<int32_t>{8415, 14100, 14101}));
    ClosePopupMenus();
    ASSERT_TRUE(connection_.Peer().Send(realm::BondListRecord(2002, "Wren", 1, 0, 0)));
    // The same entry is sent again with its last value at 0, which puts Wren off line. The poll
    // reads that value, because the number of entries does not change and could not tell when the
    // record has arrived.
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        const OwnBondList& bond = GetOwnBondList();
        return bond.entries.size() > 1 && bond.entries[1].valueB == 0;
    }));
    desktop_.Hand().RightClick(w->RowAt(1).cells[1]);
    EXPECT_EQ(Commands(w->LastMenu()), (std::vector<int32_t>{8415})) << "no invitations to an off-line member";
    ClosePopupMenus();

    // The bond released (the own value back to none), then the list told:
    // the window goes back to the friends tab.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8170).U32(700).U8(0xFF).Record()));
    // An index of -1 takes the entry out of the list. By then the own role is already none, so
    // this list update finds no bond and moves the window off a tab that is closed again.
    ASSERT_TRUE(connection_.Peer().Send(realm::BondListRecord(2002, "", -1, 0, 0)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return GetOwnBondList().entries.size() == 1; }));
    EXPECT_EQ(w->CurrentTab(), kFriends);
    ResetOwnBondList();
    CCharaMngForCli::Destroy();
}

// The own player joins a ring while the friend window is open: the game
// server names the own ring (6865) and the ring tab, closed until then, takes
// the player's click.
TEST_F(FriendPartyRoadTest, TheOwnRingNamedOpensTheRingTabOfTheOpenWindow) {
    const SocialOwnPlayer own(700);
    OpenFriendWnd(kFriends);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    const test_hand::At ringTab(w->tabs, platform::Point{kRing * w->tabs.tabWidth + w->tabs.tabWidth / 2, 9});
    desktop_.Hand().Click(ringTab);
    ASSERT_EQ(w->CurrentTab(), kFriends) << "no ring yet: the tab is closed";
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    // The ring record names the object id 7 and not the character id 700. The tab opens only when
    // the client sees that the object is its own player.
    ASSERT_TRUE(connection_.Peer().Send(realm::CharaRingRecord(7, 42, "Oakshield")));  // the own object id
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerChara()->GetRingId() == 42; }));
    // The tab does not switch by itself when the ring becomes known: the window stays on the
    // friends tab until this second click.
    desktop_.Hand().Click(ringTab);
    EXPECT_EQ(w->CurrentTab(), kRing);
}

TEST(FriendWindowRules, BondRowsShowRolesPlacesStatesAndTheLeadersPoints) {
    RowServices services;
    services.mapName = [](int32_t map) { return map == 10010000 ? std::u16string(u"Hill") : std::u16string(); };
    struct Case {
        // The input begins with the row's index, the own role and the bond count, then whether an
        // entry exists and its name, map and on-line state, and last the two point values. All six
        // rows carry 7 and 90, so the cells show when the rule holds the points back.
        BondRowInput in;
        std::array<std::u16string, 6> cells;
        bool grey;
    } cases[] = {
        {{0, 1, 2, true, u"Rowan", 10010000, true, 7, 90}, {u"", u"Rowan", u"Hill", u"ON", u"7", u"90"}, false},
        {{2, 1, 2, true, u"Ivo", 0, true, 7, 90}, {u"", u"Ivo", u"", u"ON", u"----------", u"----------"}, false},
        {{1, 1, 2, true, u"Pia", 0, false, 7, 90}, {u"", u"Pia", u"", u"OFF", u"", u""}, false},
        {{1, 2, 2, true, u"Pia", 0, true, 7, 90}, {u"", u"Pia", u"", u"ON", u"", u""}, false},  // a member sees no points
        {{3, 1, 2, false, u"", 0, false, 7, 90}, {u"", u"", u"", u"", u"", u""}, true},        // past the count
        {{0, 0, 2, true, u"Rowan", 0, true, 7, 90}, {u"", u"", u"", u"", u"", u""}, true},      // no bond
    };
    for (const Case& c : cases) {
        const RowView v = FillBondRow(c.in, services);
        // The comparison starts at column 1. Column 0 holds the role text, which comes from the
        // text table and not from these services, so the expected cells leave it empty. The row's
        // grey is judged by the colour of that first cell.
        for (int32_t col = 1; col < kColumns; ++col) {
            EXPECT_EQ(v.cells[static_cast<size_t>(col)], c.cells[static_cast<size_t>(col)]) << c.in.index << "/" << col;
        }
        EXPECT_EQ(v.colours[0] == kGreyColour, c.grey) << c.in.index;
    }
}

TEST_F(FriendWindowTest, ADoubleClickOnAPartyRowOpensThatMembersWindow) {
    CPartyMng::GetInstance().SetMember(0, 2001, u"Brandt");
    CPartyMng::GetInstance().SetMember(1, 2002, u"Wren");
    // The opener records ids and opens no window, so one list shows both that the right member was
    // passed and that the other two double clicks passed nobody.
    std::vector<int32_t> opened;
    SetPartyMemberWindowOpener([&opened](const MemberEntry& e) { opened.push_back(e.charaId); });
    OpenFriendWnd(kParty);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowAt(1).id, 2002);
    desktop_.Hand().DoubleClick(w->RowAt(1).cells[0]);
    // Four pixels right of and eight below the corner of the empty row's first cell. The row has
    // no member, so the double click must end before the opener is called.
    desktop_.Hand().DoubleClick(test_hand::At(w->RowAt(5).cells[0].GetAbsRect().left + 4,
                                              w->RowAt(5).cells[0].GetAbsRect().top + 8));  // an empty row
    OpenFriendWnd(kFriends);
    desktop_.Hand().DoubleClick(GetFriendWnd()->RowAt(0).cells[0]);  // not the party tab
    EXPECT_EQ(opened, std::vector<int32_t>{2002});
    // The opener holds a reference to the local vector, so it has to be removed before the test
    // ends.
    SetPartyMemberWindowOpener(nullptr);
}

// The partner-protect tab heads its rows with the room: its name, the
// stage's text, the members against the stage's places, and the key of a
// locked room; the other tabs hide it.
TEST_F(FriendWindowTest, ThePartnerProtectTabShowsTheRoomsHeader) {
    // The stage's id is the first field, 7, and stageEntryId below must be the same for the header
    // to find the stage. The size passed leaves out the closing zero of the array, which is not
    // part of the text.
    constexpr char kStage[] = "7,1,1,Old mill,Guard the mill wheel,1,20,4,0,0,2\r\n";
    ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(kStage, sizeof kStage - 1));
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    rooms.inRoom = true;
    rooms.current.name = u"Moonlit";
    rooms.current.stageEntryId = 7;
    rooms.current.passwordFlag = 1;
    CPPMemberMng::GetInstance().Append(Member(2005, u"Ivo", 30, 11, 5));
    OpenFriendWnd(kPartnerProtect);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->roomName.IsVisible());
    EXPECT_TRUE(w->roomMembers.IsVisible());
    EXPECT_TRUE(w->roomKey.IsVisible()) << "a locked room";
    EXPECT_TRUE(w->roomDifficulty.IsVisible());
    // The difficulty is placed behind the stage's text, so its position follows from the layout.
    // Comparing the two left edges checks the order without fixing a pixel value.
    EXPECT_GT(w->roomDifficulty.GetAbsRect().left, w->roomInfo.GetAbsRect().left) << "after the stage's text";
    OpenFriendWnd(kFriends);
    EXPECT_FALSE(w->roomName.IsVisible());
    EXPECT_FALSE(w->roomKey.IsVisible());
    // The room state outlives the test, so it is put back to its defaults. A later test would
    // otherwise start inside a locked room.
    rooms = PartnerProtectRoomState{};
}

// A partner-protect row reads its partner's values as the room sends them:
// the level in the text of its level kind, the rank from the rank value, the
// grade and second grade as icons, and the master's mark.
TEST(FriendWindowRules, PartnerProtectRowsReadThePartnersValues) {
    MemberEntry m = Member(2005, u"Ivo", 30, 11, 5);
    m.partnerItemId = 90001;
    m.partnerLevel = 12;
    m.partnerTransformed = 1;  // level kind
    m.partnerByte = 4;         // grade
    m.partnerEquipLevel = 25;  // rank
    m.ready = 1;               // second grade
    const RowView row = FillRow(kPartnerProtect, m, 0, RowServices{});
    // The level kind picks the text and the level fills its number: kind 1 takes the text ending
    // in 1, with 12 put in. The expected value is built from the same table, so the test holds
    // whatever the wording is.
    EXPECT_EQ(row.cells[2], FillTextArguments(LookupTextF("GAME_FRIEND_ROOM_LV_1"), {TextArgument::Number(12)}));
    EXPECT_EQ(row.cells[3], LookupTextF("GAME_FRIEND_ROOM_RANK_2")) << "rank 25 takes text index 2";
    const struct {
        int32_t grade, second, item;
        bool master;
        PartnerProtectRowIcons icons;
    } cases[] = {
        {4, 1, 90001, false, {2813, 1417, 0}},
        {15, 7, 90001, true, {2818, 1418, 1460}},  // clamped to the last pictures
        {-3, -1, 90001, false, {2809, 1416, 0}},
        {4, 2, 0, true, {0, 1418, 1460}},  // no partner: no grade
    };
    // The grade's picture is 2809 plus the grade, held between 0 and 9: grade 4 gives 2813, 15
    // gives 2818 and -3 gives 2809. The second grade is 1416 plus its value, held between 0 and 2.
    // Without a partner item the grade's picture is 0, while the second grade and the master's
    // mark do not depend on the partner.
    for (const auto& c : cases) {
        m.partnerByte = c.grade;
        m.ready = c.second;
        m.partnerItemId = c.item;
        const PartnerProtectRowIcons icons = PartnerProtectIcons(m, c.master);
        EXPECT_EQ(icons.grade, c.icons.grade) << c.grade << " " << c.item;
        EXPECT_EQ(icons.second, c.icons.second) << c.second;
        EXPECT_EQ(icons.master, c.icons.master);
    }
}

TEST(FriendWindowRules, ToolTipsHoldNamesCommentsAndMaps) {
    RowServices s;
    s.mapName = [](int32_t map) { return map == 5 ? std::u16string(u"Eastwood") : std::u16string(); };
    s.friendState = [](int32_t state) { return state == 0 ? std::u16string(u"off") : std::u16string(u"on"); };
    // The name has 80 characters, 16 more than a tooltip holds, so the expected text also shows
    // that the cut keeps the start.
    MemberEntry e = Member(7, std::u16string(80, u'n'), 24, 11, 7);
    e.mapId = 5;
    EXPECT_EQ(NameToolTip(kRing, e, 0), std::u16string(kToolTipChars, u'n')) << "at most 64 characters";
    e.name = u"Brandt";
    e.comment = u"by the river";
    EXPECT_EQ(NameToolTip(kFriends, e, 0), u"Brandt");
    EXPECT_EQ(NameToolTip(kFriends, e, 1), u"by the river") << "the comment layout shows the comment";
    EXPECT_EQ(NameToolTip(kParty, e, 1), u"Brandt");
    EXPECT_EQ(MapToolTip(kFriends, e, 0, s), u"Eastwood");
    EXPECT_EQ(MapToolTip(kFriends, e, 1, s), u"") << "no map column in the comment layout";
    EXPECT_EQ(MapToolTip(kParty, e, 0, s), u"Eastwood");
    EXPECT_EQ(MapToolTip(kRing, e, 0, s), u"") << "the ring's fourth column is the job";
    e.mapId = 0;
    EXPECT_EQ(MapToolTip(kParty, e, 0, s), u"");
    // Here the tooltip follows the cell, which shows state 0's text for an abyss member without a
    // map. A party member with map 0 gets no tooltip text at all.
    EXPECT_EQ(MapToolTip(kAbyss, e, 0, s), u"off") << "an abyss member without a map";
}

// The player rests the pointer on a cell and reads what it cannot show: the
// full name of a friend, the own name on the header row, and an abyss
// member's place.
TEST_F(FriendWindowTest, ThePointerOnACellShowsItsToolTip) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    clock.SetSeconds(100.0);
    const SocialOwnPlayer own(700);
    vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    // The tooltip belongs to the desktop and is switched on for this test alone. It is switched
    // off again at the end.
    tip.SetEnabled(1);
    const std::u16string longName = u"Brandt of the Eastern Marches and Beyond";
    CAbyssTeamMng::GetInstance().Append(Member(2002, u"Far", 40, 11, 9));  // its tab is offered
    CFriendlistWnd* w = OpenWithOnlineFriend(2001, longName);
    ASSERT_NE(w, nullptr);
    // The first frame lets the desktop see the pointer resting on the cell. Then 400 milliseconds
    // pass on the test's clock, and the second frame can show the tip. An empty result means that
    // no tip is up, which differs from each text expected below.
    const auto tipAt = [&](const vanta::CCtrlBase& cell) {
        desktop_.Hand().MoveTo(cell);
        desktop_.Hand().Frames();
        clock.AdvanceMilliseconds(400);
        desktop_.Hand().Frames();
        return tip.IsShown() ? tip.ShownText() : std::u16string();
    };
    EXPECT_EQ(tipAt(w->RowAt(0).cells[0]), longName);
    EXPECT_EQ(tipAt(w->HeaderRow().cells[0]), u"Rowan") << "the header row is the own player";
    OpenFriendWnd(kAbyss);
    ASSERT_EQ(w->CurrentTab(), kAbyss);
    ASSERT_EQ(w->RowAt(0).id, 2002);
    EXPECT_EQ(tipAt(w->RowAt(0).cells[3]), LookupTextF("GAME_FRIEND_STATE_0")) << "no map: state 0's text";
    EXPECT_EQ(tipAt(w->RowAt(0).cells[0]), u"Far");
    tip.SetEnabled(0);
}

// A map name longer than its column is cut to the column's 135 pixels on
// one line; a name in a colour outside the standard text colours is drawn
// with the shadow that colour takes.
TEST_F(FriendWindowTest, AMapNameIsCutToItsColumnAndAnUnusualColourGetsItsShadow) {
    // Cutting a text to pixels needs a font that can measure, so a headless font system and its
    // slots are set up before the window opens. They are locals and go away in the reverse order
    // at the end of the test.
    const std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    const platform::font::ScopedFontSystem scopedFonts{*fonts};
    const vanta_test::ScopedHeadlessFontSlots slots;
    constexpr char kNames[] = "10010000,The long windswept meadow beyond the northern hills\r\n";
    ASSERT_TRUE(CFieldMap::Instance().LoadMapNames(kNames, sizeof kNames - 1));
    FriendInfo info;
    info.name = u"Brandt";
    info.state = 1;
    info.level = 24;
    info.mapId = 10010000;
    CFriendlistMng::GetInstance().SetFriend(2001, info);
    OpenFriendWnd(kFriends);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    CdxTexFont* font = vanta::GetTexFont(1);
    ASSERT_NE(font, nullptr);
    const std::u16string full = CFieldMap::Instance().GetMapName(10010000);
    const std::u16string shown = CellText(w->RowAt(0), 3);
    // Three checks together describe a correct cut: something is left, it is shorter than the full
    // name, and it is the name's beginning, which a search at position 0 alone confirms. The width
    // is then measured with the font itself.
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), full.size()) << "cut to the column";
    EXPECT_EQ(full.rfind(shown, 0), 0u) << "the name's start";
    EXPECT_LE(font->GetTextExtent(shown.c_str()).cx, 135);
    // The map names are held in a shared object, so they are removed before another test can see
    // them.
    CFieldMap::Instance().ClearMapTables();

    MemberEntry white = Member(2005, u"Ivo", 30, 11, 5);
    white.head = 8;  // white: not a standard text colour
    MemberEntry green = Member(2006, u"Uta", 30, 11, 5);
    green.head = 0;  // the standard green
    CPPMemberMng::GetInstance().Append(white);
    CPPMemberMng::GetInstance().Append(green);
    OpenFriendWnd(kPartnerProtect);
    ASSERT_EQ(w->CurrentTab(), kPartnerProtect);
    ASSERT_EQ(w->RowAt(0).id, 2005);
    // The shadow is the bit with value 8 in the cell's text format. Both names are checked,
    // because a format that had the bit set for each colour would pass the first line alone.
    EXPECT_EQ(w->RowAt(0).cells[0].textFormat & 8u, 8u) << "white takes the shadow";
    EXPECT_EQ(w->RowAt(1).cells[0].textFormat & 8u, 0u);
    CloseFriendWnd();  // before the font slots go
}

// While the room's stage runs nobody is kicked: the friend window's menu
// leaves a line and asks nothing.
TEST_F(FriendWindowTest, AKickWhileTheStageRunsIsRefusedWithALine) {
    const SocialOwnPlayer own(700);
    CPPMemberMng& room = CPPMemberMng::GetInstance();
    room.masterId = 700;  // the own character leads the room: its menu offers the kick
    MemberEntry other = Member(2005, u"Ivo", 30, 11, 5);
    other.head = 2;
    room.Append(other);
    OpenFriendWnd(kPartnerProtect);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowAt(0).id, 2005);
    CPartnerProtectMng::Rooms().stagePhase = 1;
    // The log is emptied first, so a line found below must come from the refused kick.
    ClearChatLogLines();
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 8442);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "no question while the stage runs";
    EXPECT_FALSE(GetChatLogLines().empty());
    CPartnerProtectMng::Rooms().stagePhase = 0;
    ChooseFriendRowMenuEntry(desktop_.Hand(), *w, 0, 8442);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "the question once the stage is over";
    // The name is stored when the question is asked, not when the kick is sent. The refusal's
    // offer to block the member reads it from here later.
    EXPECT_EQ(CPartnerProtectMng::Rooms().kickName, u"Ivo");
    CPartnerProtectMng::Rooms().kickName.clear();
}

class FriendRequestRoadTest : public LobbyRealmTest {
protected:
    // The lobby starts first, then the desktop and the lists. Mira is made known to the lobby
    // before the login, and she is the one name its lookup can find, so another name is refused.
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        ResetLists();
        ResetFriendWndPlace();
        GetMemberWindowHooks().refreshTab = RefreshFriendList;
        lobby_->players = {{501, "Mira"}};
        LobbyLogin();
    }
    // The window side is closed and cleared before the lobby goes down, in the reverse order of
    // SetUp.
    void TearDown() override {
        CloseFriendWnd();
        CloseMemberRegisterWnds();
        CloseAllMsgBoxes();
        GetMemberWindowHooks().refreshTab = nullptr;
        ResetLists();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    SocialDesktop desktop_;
};

TEST_F(FriendRequestRoadTest, ANameTypedIntoTheRegisterWindowBecomesAFriend) {
    const SocialOwnPlayer own(700);  // the friends tab's register button is the own player's
    OpenFriendWnd(kFriends);
    ASSERT_TRUE(IsFriendWndOpen());
    desktop_.Hand().CheckReach(true);
    desktop_.Hand().Click(GetFriendWnd()->registerButton);
    CMemberRegisterWnd* reg = GetMemberRegisterWnd(RegisterKind::Friend);
    ASSERT_NE(reg, nullptr);
    RegisterNameByHand(desktop_.Hand(), *reg, u"Mira");
    EXPECT_EQ(GetMemberRegisterWnd(RegisterKind::Friend), nullptr) << "the window closes once the name went out";
    // The friend request needs an id, but the player typed a name. So the name is first sent as a
    // lookup, and the request goes out when the answer brings the id. The poll covers both steps.
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgFriendRequest) == 1; }))
        << "the lookup's answer sends the request";
    const auto* lookup = lobby_->LastReceived(kLobbyMsgCharaIdRequest);
    ASSERT_NE(lookup, nullptr);
    const auto* request = lobby_->LastReceived(kLobbyMsgFriendRequest);
    ASSERT_NE(request, nullptr);
    uint32_t id = 0;
    // The request must carry 501, the id the lobby keeps for Mira. The client had no other way to
    // learn it than the lookup's answer.
    ASSERT_GE(nmw_get_u32(request->record.data(), static_cast<int>(request->record.size()), 2, &id), 0);
    EXPECT_EQ(id, 501u);
    ASSERT_TRUE(PollUntil([] { return CFriendlistMng::GetInstance().Contains(501); }));
    EXPECT_EQ(CFriendlistMng::GetInstance().pendingRegisterKind, -1);
    CFriendlistWnd* w = GetFriendWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CellText(w->RowAt(0), 0), u"Mira");
}

TEST_F(FriendRequestRoadTest, AnUnknownNameLeavesALineAndSendsNoRequest) {
    OpenFriendRegisterWnd(400, 200);
    CMemberRegisterWnd* reg = GetMemberRegisterWnd(RegisterKind::Friend);
    ASSERT_NE(reg, nullptr);
    RegisterNameByHand(desktop_.Hand(), *reg, u"Nobody");
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgCharaIdRequest) == 1; }));
    // 0 is the friend kind: it stays set while the lookup is under way, so that the answer can be
    // matched to what the player wanted. The refusal sets it back to -1, which leaves the next
    // name free to be asked for.
    EXPECT_EQ(CFriendlistMng::GetInstance().pendingRegisterKind, 0);
    ASSERT_TRUE(PollUntil([] { return CFriendlistMng::GetInstance().pendingRegisterKind == -1; }))
        << "the lookup's refusal arrives";
    // This is checked after the refusal has been handled. Checked earlier, a count of 0 would only
    // mean that the answer had not come yet.
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgFriendRequest), 0);
}

}  // namespace
