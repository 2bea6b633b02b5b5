// The member lists: sort modes, the servers' updates and the ring emblem
// file read for the upload.
#include <gtest/gtest.h>

#include "chara/my_player_entry.h"
#include "core/fs/base_directory.h"
#include "game/friend_list.h"
#include "game/member_lists.h"
#include "game/member_manager.h"
#include "game/partner_protect_rooms.h"
#include "game/tests/game_fixture.h"
#include "platform/os/file_system.h"
#include "ui/framework/msg_box.h"

namespace {

// Builds a bare entry to carry test values. Fields that aren't passed keep the defaults of
// MemberEntry, and the map stays 0 unless given.
MemberEntry Entry(int32_t id, int32_t head, int32_t level, const char16_t* name, int32_t map = 0) {
    MemberEntry e;
    e.charaId = id;
    e.head = head;
    e.level = level;
    e.name = name;
    e.mapId = map;
    return e;
}

// Collects the ids in the list's present order, so that one comparison checks both who is listed
// and how the last sort placed them.
std::vector<int32_t> Ids(const CMemberMng& list) {
    std::vector<int32_t> ids;
    for (const MemberEntry& e : list.Entries()) ids.push_back(e.charaId);
    return ids;
}

// The lists are singletons shared by every test in the process, so this fixture empties them both
// before and after each test. Tests can then count entries and compare whole orders without
// leftovers from one another.
class MemberListsTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        GetMemberWindowHooks() = MemberWindowHooks{};
        // The hook captures this fixture object, so TearDown has to replace it before the object
        // is destroyed; a later refresh would otherwise write into a dead vector.
        GetMemberWindowHooks().refreshTab = [this](int32_t tab) { refreshed.push_back(tab); };
        for (CMemberMng* list : Lists()) list->Clear();
        // Cleared after the lists are emptied, so that nothing recorded during the setup counts
        // towards a test.
        refreshed.clear();
    }
    void TearDown() override {
        for (CMemberMng* list : Lists()) {
            list->Clear();
            // The mode is put back as well as the entries, so that an order chosen in one test
            // doesn't shape the next one.
            list->SetSortMode(0);
        }
        GetMemberWindowHooks() = MemberWindowHooks{};
        // These callbacks decide which party entry is the player's own and what it is filled with.
        // Left in place, they would go on changing entries in later tests that add party members.
        CPartyMng::GetInstance().fillOwnEntry = nullptr;
        CPartyMng::GetInstance().ownCharaId = nullptr;
    }
    static std::vector<CMemberMng*> Lists() {
        return {&CPartyMng::GetInstance(),     &CRingMng::GetInstance(),     &CBlockListMng::GetInstance(),
                &CAbyssTeamMng::GetInstance(), &CPPMemberMng::GetInstance(), &CFriendlistMng::GetInstance()};
    }
    // Tab numbers in the order the lists asked for a refresh: the party reports 2 and the friend
    // list 0. Tests clear it just before the step they measure.
    std::vector<int32_t> refreshed;
};

TEST_F(MemberListsTest, SortModesKeepOrReverseEqualKeys) {
    CRingMng& ring = CRingMng::GetInstance();
    for (const MemberEntry& e : {Entry(1, 0, 10, u"b"), Entry(2, 0, 20, u"a"), Entry(3, 0, 10, u"c")}) {
        // SetMember takes no level, so the level is written into the stored entry afterwards. The
        // three share slot 0, and the id alone tells them apart.
        ring.SetMember(e.head, e.charaId, e.name, 0, 0, 0);
        ring.FindMember(e.charaId)->level = e.level;
    }
    ring.SetSortMode(2);  // the ring's level ascending keeps equal levels in order
    EXPECT_TRUE(ring.Refresh());
    EXPECT_EQ(Ids(ring), (std::vector<int32_t>{1, 3, 2}));
    // The sort starts from the order the last one left. There 1, 3, 2 have levels 10, 10, 20, so 2
    // moves to the front and the equal pair 1, 3 turns into 3, 1.
    ring.SetSortMode(1);  // descending puts equal levels in reverse
    EXPECT_TRUE(ring.Refresh());
    EXPECT_EQ(Ids(ring), (std::vector<int32_t>{2, 3, 1}));
    // Mode 4 orders the ring by name: a, b, c belong to ids 2, 1, 3. With no equal names the
    // previous order doesn't matter.
    ring.SetSortMode(4);
    ring.Refresh();
    EXPECT_EQ(Ids(ring), (std::vector<int32_t>{2, 1, 3}));
    // A mode the ring has no order for makes Refresh return false.
    ring.SetSortMode(13);
    EXPECT_FALSE(ring.Refresh());

    CBlockListMng& block = CBlockListMng::GetInstance();
    block.SetEntry(7, u"x");
    block.SetEntry(8, u"y");
    // Mode numbers are read by each list in its own way: the block list refuses 5 and leaves the
    // tab alone, while the party below sorts by map with the same number.
    block.SetSortMode(5);
    refreshed.clear();
    EXPECT_FALSE(block.Refresh());
    EXPECT_TRUE(refreshed.empty());

    CPartyMng& party = CPartyMng::GetInstance();
    party.SetMember(0, 4, u"d");
    party.SetMember(1, 5, u"e");
    party.FindMember(4)->mapId = 30;
    party.FindMember(5)->mapId = 20;
    // Ascending map order: id 5 on map 20 comes before id 4 on map 30, the reverse of the order
    // they were added in.
    party.SetSortMode(5);
    EXPECT_TRUE(party.Refresh());
    EXPECT_EQ(Ids(party), (std::vector<int32_t>{5, 4}));
}

TEST_F(MemberListsTest, RingRankOrderFollowsItsRules) {
    CRingMng& ring = CRingMng::GetInstance();
    // The last argument is the rank that mode 10 compares. The ranks 4, 0, 1 and 8 go to ids 1 to
    // 4 in turn, so the expected order 2, 4, 3, 1 reads as ranks 0, 8, 1, 4.
    ring.SetMember(0, 1, u"member", 0, 0, 4);
    ring.SetMember(1, 2, u"none", 0, 0, 0);
    ring.SetMember(2, 3, u"master", 0, 0, 1);
    ring.SetMember(3, 4, u"eight", 0, 0, 8);
    ring.SetSortMode(10);
    ring.Refresh();
    // A zero rank goes ahead of any other; before a master only a rank with
    // bit 0 clear goes ahead; 8 goes ahead of the plain ranks.
    EXPECT_EQ(Ids(ring), (std::vector<int32_t>{2, 4, 3, 1}));
    ring.SetSortMode(9);
    EXPECT_TRUE(ring.Refresh());
    EXPECT_EQ(ring.Count(), 4);
}

TEST_F(MemberListsTest, PartyMembersComeGoAndTakeTheOwnValues) {
    CPartyMng& party = CPartyMng::GetInstance();
    // With 42 as the own id, SetMember runs fillOwnEntry for that entry alone. Member 43 therefore
    // keeps 0 hp and the job -1, which stands for no known job.
    party.ownCharaId = [] { return 42; };
    party.fillOwnEntry = [](MemberEntry& own) {
        own.hp = 500;
        own.mapId = 7;
    };
    party.SetMember(0, 42, u"Me");
    party.SetMember(1, 43, u"You");
    EXPECT_EQ(party.FindMember(42)->hp, 500);
    EXPECT_EQ(party.FindMember(43)->hp, 0);
    EXPECT_EQ(party.FindMember(43)->jobId, -1);
    // Members are matched by id, not by slot: a listed id arriving with another slot number and
    // name updates its entry, and the count stays at 2.
    party.SetMember(3, 43, u"Renamed");
    EXPECT_EQ(party.FindMember(43)->name, u"Renamed");
    EXPECT_EQ(party.Count(), 2);

    party.SetMemberJob(43, 0, 13, 50, 9);  // offline: nothing changes
    EXPECT_EQ(party.FindMember(43)->level, 0);
    party.SetMemberOnline(43, 1);
    // With 3 as the second argument the job is stored as -100 instead of 13. The 13 still picks
    // the tier, so the 9 lands in tierLevels[1].
    party.SetMemberJob(43, 3, 13, 50, 9);
    EXPECT_EQ(party.FindMember(43)->jobId, -100);
    EXPECT_EQ(party.FindMember(43)->tierLevels[1], 9);
    // Going offline wipes the level and job but keeps the entry and its name, so the member stays
    // listed.
    party.SetMemberOnline(43, 0);
    EXPECT_EQ(party.FindMember(43)->level, 0);
    EXPECT_EQ(party.FindMember(43)->jobId, -1);
    EXPECT_EQ(party.FindMember(43)->name, u"Renamed");

    refreshed.clear();
    party.SetMember(-1, 99, u"");  // not listed: only the tab refreshes
    EXPECT_EQ(party.Count(), 2);
    EXPECT_EQ(refreshed, std::vector<int32_t>{2});
    // A slot of -1 removes the member with that id, which leaves the own entry 42.
    party.SetMember(-1, 43, u"");
    EXPECT_EQ(Ids(party), std::vector<int32_t>{42});
}

TEST_F(MemberListsTest, RingValuesOnlyForTheListsRing) {
    CRingMng& ring = CRingMng::GetInstance();
    ring.ringId = 5;
    // The first argument names the ring the values belong to. The list holds ring 5, so values for
    // ring 6 are dropped and the capacity stays 0.
    ring.SetRingValues(6, 1, 2, 3);
    EXPECT_EQ(ring.capacity, 0);
    // The third argument is kept as a signed byte, so 0xFF reads back as -1. The last one is the
    // capacity, which the three members added next fill exactly.
    ring.SetRingValues(5, 1, 0xFF, 3);
    EXPECT_EQ(ring.valueB, -1);
    EXPECT_EQ(ring.capacity, 3);
    ring.SetMember(0, 1, u"a", 0, 0, 0);
    ring.SetMember(1, 2, u"b", 0, 0, 0);
    ring.SetMember(2, 3, u"c", 0, 0, 0);
    EXPECT_TRUE(ring.IsFull());
    EXPECT_TRUE(ring.IsFlaggedMember(1) == false);
    ring.SetMemberRank(1, 4);
    EXPECT_TRUE(CBlockListMng::GetInstance().IsFlaggedMember(1));  // asked of any list, answered by the ring
}

TEST_F(MemberListsTest, RingOnlineValuesAreKeptAsSent) {
    CRingMng& ring = CRingMng::GetInstance();
    ring.SetMember(0, 1, u"a", 0, 0, 0);
    ring.SetMemberOnline(1, 2);
    EXPECT_EQ(ring.FindMember(1)->online, 2) << "the party's lists keep 1; the ring the value itself";
    ring.SetMemberOnline(1, 0);
    EXPECT_EQ(ring.FindMember(1)->online, 0);
    // An online message for an unlisted id must not create an entry.
    ring.SetMemberOnline(9, 1);
    EXPECT_EQ(ring.FindMember(9), nullptr);
}

TEST_F(MemberListsTest, RingKicksJoinsAndErrors) {
    game_test::LoadTexts("GAME_RING_CANT_KICK_MASTER,\"master\"\r\nGAME_RING_LEAVE,\"left\"\r\n");
    CRingMng& ring = CRingMng::GetInstance();
    ring.SetMember(0, 1, u"master", 0, 0, 1);
    ring.SetMember(1, 2, u"member", 0, 0, 0);
    // The second argument is the asker's rank word, and the result is a text key or null. Trying
    // to kick the master also writes that key's text to the chat, which is why the text table has
    // to be loaded first.
    EXPECT_STREQ(ring.Request(1, 8), "GAME_RING_CANT_KICK_MASTER");
    EXPECT_EQ(LastChatLine(), u"master");
    EXPECT_EQ(ring.Request(2, 4), nullptr);  // the own rank may not kick
    EXPECT_STREQ(ring.Request(2, 8), "GAME_RING_KICK_Q");
    EXPECT_EQ(ring.Request(99, 8), nullptr);
    // The first argument selects the set of errors: -3 gives a different key under 0 than under 1,
    // and a code without a text gives null.
    EXPECT_STREQ(CRingMng::ErrorKey(0, -3), "GAME_RING_ERR_3");
    EXPECT_STREQ(CRingMng::ErrorKey(1, -3), "GAME_RING_ERR_8");
    EXPECT_EQ(CRingMng::ErrorKey(1, -4), nullptr);
    EXPECT_STREQ(ring.Joined(1, 9, 0, 0, 30), "GAME_RING_ENTER");
    EXPECT_EQ(ring.ringId, 9);
    // Leaving returns the text key and also resets the list: the members go and the ring id falls
    // from 9 to 0.
    EXPECT_STREQ(ring.Left(2), "GAME_RING_LEAVE");
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.ringId, 0);
    EXPECT_EQ(ring.Left(7), nullptr);
    GetTextTable().Clear();
}

// The menu's kick asks with the own entry's rank word; the master is never asked about.
TEST_F(MemberListsTest, RingKickAndLeaveQuestions) {
    game_test::LoadTexts("GAME_RING_KICK_Q,\"Kick %s?\"\r\nGAME_RING_LEAVE_Q,\"Leave?\"\r\n");
    const uint32_t ownId = GetMyPlayerEntryValues().characterId;
    // The one-argument Request finds the asker's rank through the player's own id, so that id has
    // to match a ring entry, here 3. The old value is put back at the end because other code
    // shares it.
    GetMyPlayerEntryValues().characterId = 3;
    CRingMng& ring = CRingMng::GetInstance();
    ring.SetMember(0, 1, u"master", 0, 0, 1);
    ring.SetMember(1, 2, u"member", 0, 0, 0);
    ring.SetMember(2, 3, u"own", 0, 0, 0);
    EXPECT_FALSE(ring.Request(2));  // the own rank word may not kick
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    // Rank word 8 allows the kick, so the refusal that follows comes from the target being the
    // master and not from the asker's rank.
    ring.SetMemberRank(3, 8);
    EXPECT_FALSE(ring.Request(1));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ASSERT_TRUE(ring.Request(2));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Kick member?");
    // The first question must be closed before the next one, or the count of one open box would no
    // longer hold.
    CloseAllMsgBoxes();
    ring.ConfirmLeave();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Leave?");
    CloseAllMsgBoxes();
    GetMyPlayerEntryValues().characterId = ownId;
    GetTextTable().Clear();
}

TEST_F(MemberListsTest, AbyssUpdatesBySlot) {
    CAbyssTeamMng& abyss = CAbyssTeamMng::GetInstance();
    MemberEntry e;
    e.head = 2;
    e.charaId = 5;
    e.jobId = -1;
    abyss.Append(e);
    // The first argument is the slot, not the id: 2 matches the head of entry 5. The map is stored
    // even though the job is skipped.
    abyss.UpdateMember(2, 13, 40, 7, 100, 1);
    EXPECT_EQ(abyss.FindMember(5)->jobId, -1);  // the job only while the stored one is 0 or above
    EXPECT_EQ(abyss.FindMember(5)->mapId, 100);
    // Slot 0 addresses the team itself, so the level 40 goes to the team's values and not to a
    // member.
    abyss.UpdateMember(0, 13, 40, 7, 100, 1);
    EXPECT_EQ(abyss.team.level, 40);
    abyss.UpdateMember(9, 13, 40, 7, 100, 1);  // no such slot
    abyss.SetMemberValues(2, 1, 2, 3, 4);
    EXPECT_EQ(abyss.FindMember(5)->abyssValues[1], 4);
}

TEST_F(MemberListsTest, OwnRoomEntryShowsOnlyAWornPartner) {
    CPPMemberMng& room = CPPMemberMng::GetInstance();
    MemberEntry own;
    own.charaId = 42;
    room.Append(own);
    int32_t layouts = 0;
    // The hook holds a reference to the local counter and the fixture doesn't reset it, so the
    // test clears it itself before returning.
    GetPartnerProtectWindowHooks().updateMenuLayout = [&] { ++layouts; };
    // The third argument tells what kind of item is worn: 85 is shown as a partner and 84 is not.
    // The level is signed, so -3 is kept as it is.
    room.UpdateMyPartner(42, 7001, 85, PartnerValues{-3, 1, 2, 9});
    EXPECT_EQ(room.FindMember(42)->partnerItemId, 7001);
    EXPECT_EQ(room.FindMember(42)->partnerLevel, -3);
    EXPECT_EQ(room.FindMember(42)->partnerByte, 2);
    // An item that is no partner clears the values shown before instead of leaving 7001 in place,
    // and the menu is laid out again for this change too.
    room.UpdateMyPartner(42, 7002, 84, PartnerValues{5, 1, 2, 9});  // a pet is no partner
    EXPECT_EQ(room.FindMember(42)->partnerItemId, 0);
    EXPECT_EQ(room.FindMember(42)->partnerEquipLevel, 0);
    EXPECT_EQ(layouts, 2) << "the partner-protect menu lays its member rows again";
    room.UpdateMyPartner(43, 7001, 85, PartnerValues{});  // no own entry: nothing
    EXPECT_EQ(layouts, 2);
    GetPartnerProtectWindowHooks().updateMenuLayout = nullptr;
}

TEST_F(MemberListsTest, BlockListNamesAndRoom) {
    CBlockListMng& block = CBlockListMng::GetInstance();
    block.SetEntry(10, u"Pest");
    // The same id again renames the entry, so the count stays at 1 and the new name is the one
    // found.
    block.SetEntry(10, u"Pest2");
    EXPECT_EQ(block.Count(), 1);
    EXPECT_TRUE(block.Contains(u"Pest2"));
    EXPECT_FALSE(block.Contains(u""));
    // Ids 100 to 118 join the entry already there, which makes 20, the count at which the list has
    // no more room.
    for (int32_t i = 0; i < 19; ++i) block.SetEntry(100 + i, u"n");
    EXPECT_FALSE(block.HasRoom());
    // A pending name is cut to 31 characters, here from 40.
    CBlockListMng::SetPendingName(std::u16string(40, u'n').c_str());
    EXPECT_EQ(CBlockListMng::GetPendingName().size(), 31u);
}

// ---- the friend list ----

std::vector<int32_t> Slots(const CFriendlistMng& list) {
    // Gathers the slots in list order, unsorted, so that a reused slot number shows up at the
    // place where its entry was added.
    std::vector<int32_t> slots;
    for (const MemberEntry& e : list.Entries()) slots.push_back(e.head);
    return slots;
}

TEST_F(MemberListsTest, NewFriendsTakeTheLowestFreeSlot) {
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    // Ids 10 to 13 take slots 0 to 3. Removing 12 frees slot 2, which the next new friend gets,
    // although its entry goes to the end of the list: 0, 1, 3, 2.
    for (uint32_t id : {10u, 11u, 12u, 13u}) ASSERT_TRUE(friends.AddFriend(id));
    ASSERT_TRUE(friends.RemoveFriend(12).has_value());
    EXPECT_FALSE(friends.RemoveFriend(12).has_value());
    EXPECT_FALSE(friends.AddFriend(11));  // listed already: nothing added
    // SetFriend adds an id that isn't listed yet. The values run: name, race, job, level, tier
    // level, map, online state, comment.
    friends.SetFriend(14, FriendInfo{u"Ash", 0, 11, 30, 4, 7, 1, u""});
    EXPECT_EQ(Slots(friends), (std::vector<int32_t>{0, 1, 3, 2}));
    friends.SetFriend(11, FriendInfo{u"Bo", 0, 11, 31, 4, 7, 1, u""});  // filled anew, keeps its slot
    EXPECT_EQ(Slots(friends), (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(friends.FindMember(11)->level, 31);

    friends.Clear();
    // Ids 1 to 100 fill slots 0 to 99. The list itself doesn't stop there: the next friend is
    // still added and shares slot 0 with id 1, so a slot is no unique key beyond 100 friends.
    for (uint32_t id = 1; id <= 100; ++id) friends.AddFriend(id);
    EXPECT_EQ(friends.Entries().back().head, 99);
    ASSERT_TRUE(friends.AddFriend(101));  // every slot taken: slot 0
    EXPECT_EQ(friends.FindMember(101)->head, 0);
    EXPECT_EQ(friends.Count(), 101);
}

TEST_F(MemberListsTest, FriendRaceJobsLevelsAndGoingOffline) {
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    friends.SetFriend(9, FriendInfo{u"Ash", 3, 13, 40, 8, 77, 2, std::u16string(300, u'c')});
    // The reference stays bound to one entry through the updates below, which change that entry in
    // place; nothing is added or removed meanwhile.
    const MemberEntry& e = *friends.FindMember(9);
    EXPECT_EQ(e.jobId, CFriendlistMng::kHiddenJob);
    EXPECT_EQ(e.tierLevels[1], 8);  // job 13 is of tier 1
    EXPECT_EQ(e.comment.size(), 255u);
    EXPECT_EQ(e.online, 2);
    // A -1 leaves that tier's level as it was: {0, 8, 0, 0} updated with {-1, -1, 3, -1} gives {0,
    // 8, 3, 0}.
    friends.SetFriendLevels(9, 41, {-1, -1, 3, -1}, 15);
    EXPECT_EQ(e.jobId, CFriendlistMng::kHiddenJob);  // race 3 keeps the hidden job
    EXPECT_EQ(e.tierLevels, (std::array<int32_t, 4>{0, 8, 3, 0}));
    EXPECT_EQ(e.level, 41);
    // As a signed 16-bit value 0x8011 is -32751. Such a job replaces the hidden one even for race
    // 3, unlike the plain 15 above.
    friends.SetFriendLevels(9, 42, {-1, -1, -1, -1}, static_cast<int16_t>(0x8011));
    EXPECT_EQ(e.jobId, static_cast<int16_t>(0x8011));  // bit 15 set: stored

    // State 0 means offline and wipes the job, levels, map and comment. The name stays, since the
    // friend is still listed.
    friends.SetFriendState(9, 0);
    EXPECT_EQ(e.jobId, -1);
    EXPECT_EQ(e.level, 0);
    EXPECT_EQ(e.tierLevels, (std::array<int32_t, 4>{}));
    EXPECT_EQ(e.mapId, 0);
    EXPECT_TRUE(e.comment.empty());
    EXPECT_EQ(e.name, u"Ash");

    friends.SetFriendState(404, 0);  // not listed: nothing, no refresh
    refreshed.clear();
    friends.SetFriendMap(404, 5);
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(MemberListsTest, FriendsSortByMapAndByTheCommonModes) {
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    friends.SetFriend(1, FriendInfo{u"c", 0, 11, 5, 1, 300, 1, u""});
    friends.SetFriend(2, FriendInfo{u"a", 0, 11, 9, 1, 100, 1, u""});
    friends.SetFriend(3, FriendInfo{u"b", 0, 11, 7, 1, 300, 1, u""});
    // Ascending maps put id 2 on map 100 first, while 1 and 3, both on map 300, keep their order.
    // One Refresh reports the friend tab, 0, once.
    friends.SetSortMode(5);
    refreshed.clear();
    EXPECT_TRUE(friends.Refresh());
    EXPECT_EQ(Ids(friends), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(refreshed, (std::vector<int32_t>{0}));
    friends.SetSortMode(6);  // descending: equal maps change places
    friends.Refresh();
    EXPECT_EQ(Ids(friends), (std::vector<int32_t>{3, 1, 2}));
    // Here mode 3 is the name order: a, b, c are ids 2, 3, 1.
    friends.SetSortMode(3);
    friends.Refresh();
    EXPECT_EQ(Ids(friends), (std::vector<int32_t>{2, 3, 1}));
    friends.SetSortMode(11);
    EXPECT_FALSE(friends.Refresh());
}

TEST_F(MemberListsTest, RemovingAFriendAsksFirstAndLogoutEmptiesTheList) {
    game_test::LoadTexts("GAME_FRIEND_DEL,\"Remove %s?\"\n");
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    friends.AddFriend(5, u"Mira");
    // An id that isn't on the list is refused without opening a question.
    EXPECT_FALSE(friends.Request(6));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ASSERT_TRUE(friends.Request(5));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Remove Mira?");
    // The question closes by itself after 30 seconds if nobody answers.
    EXPECT_EQ(GetOpenMsgBoxes().back()->autoCloseMs, 30000u);
    CloseAllMsgBoxes();
    GetTextTable().Clear();

    // The player's own comment is kept beside the entries, so the reset has to empty it separately
    // from the list.
    friends.ownComment = u"hi";
    ResetMemberManagers();
    EXPECT_EQ(friends.Count(), 0);
    EXPECT_TRUE(friends.ownComment.empty());
}


// Gives each test an emblem folder to read from and a sender that records the bytes instead of
// sending them, so a test sees exactly what an upload would pass on.
class EmblemUploadTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts("GAME_RING_EMBLEM_SZ_OVER,\"too big\"\r\n");
        // Each folder is made after its parent, one level per call.
        platform::CreateDirectory(GetBaseDirectory() + "/data");
        platform::CreateDirectory(GetBaseDirectory() + "/data/sprite");
        platform::CreateDirectory(GetBaseDirectory() + "/data/sprite/emblem");
        SetRingEmblemUploadSender([this](const std::string& bytes) {
            sent.push_back(bytes);
            return 0;
        });
    }
    void TearDown() override {
        // The sender captures this fixture, so it has to be dropped before the object goes away.
        SetRingEmblemUploadSender(nullptr);
        GetTextTable().Clear();
    }
    void Write(const char* name, size_t size) {
        std::string bytes(size, '\0');
        // Each byte is its index times 7, cut to 8 bits, so a test can check content as well as
        // length: byte 3 is 21.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
        ASSERT_TRUE(platform::WriteFileAtomically(GetBaseDirectory() + "/data/sprite/emblem/" + name, bytes));
    }
    std::vector<std::string> sent;
};

TEST_F(EmblemUploadTest, TheFileGoesWholeUpToItsLimit) {
    // 8192 bytes is the largest size accepted, so the two files lie on either side of the limit.
    Write("ok.png", 8192);
    Write("big.png", 8193);
    EXPECT_TRUE(UploadRingEmblem(u"ok.png"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 8192u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][3]), 21u);
    EXPECT_FALSE(UploadRingEmblem(u"big.png"));
    EXPECT_EQ(LastChatLine(), u"too big");
    // A missing file counts as success and sends an empty string, so true doesn't mean that a file
    // was read.
    EXPECT_TRUE(UploadRingEmblem(u"missing.png"));  // an empty emblem
    EXPECT_EQ(sent.back(), "");
    // The name must be a plain file name: one with a slash or backslash, or an empty one, is
    // refused before anything is sent, so the count stays at the two earlier uploads.
    EXPECT_FALSE(UploadRingEmblem(u"../ok.png"));
    EXPECT_FALSE(UploadRingEmblem(u"sub\\ok.png"));
    EXPECT_FALSE(UploadRingEmblem(u""));
    EXPECT_EQ(sent.size(), 2u);
}

}  // namespace
