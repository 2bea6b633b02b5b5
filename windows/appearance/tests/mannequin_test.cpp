// The mannequins: the outfit's rules as tables (the item limit, places taken
// off together, the change values of the send, the dressing rules), the look
// tabs' option lists, and the windows' road through the realm: the realm's
// store and 7233 open the manager, its setting button asks for the dress-up
// window (7235, 7236), a candidate put on and OK go out as 7238 (read back
// field by field) and the answer closes the window (7237); a closed slot is
// opened with the key (7240, 7241); an option is registered (7242, 7243).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/window_preview_view.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/motion_tables.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "game/mannequin_store.h"
#include "game/tests/game_fixture.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/mannequin_samples.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/mannequin_keeper.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/sample_pictures.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "windows/appearance/mannequin_ex_window.h"
#include "windows/appearance/mannequin_look_tabs.h"
#include "windows/appearance/mannequin_mng_window.h"
#include "windows/appearance/mannequin_outfit.h"
#include "windows/appearance/mannequin_window.h"
#include "windows/item/tests/item_window_fixture.h"

namespace mannequin_tests {

// Gives a copy of the newest chat line, or an empty string when the log holds none. A test can
// thus compare with u"" to say that nothing was reported, but only if it cleared the log just
// before; otherwise an older line would answer.
std::u16string LastChatLine() {
    const auto& lines = GetChatLogLines();
    return lines.empty() ? std::u16string() : std::u16string(lines.back()->text);
}

// The sample tables the mannequins read: items, faces, hairs, motions, texts.
void LoadMannequinTables() {
    // Fills the process-wide tables that the outfit rules, the look lists and the windows read. An
    // ASSERT here leaves only this function, so the calling SetUp runs on after a failed load;
    // googletest then skips the test body because a fatal failure is recorded.
    const std::string items = tools::MannequinSampleItemRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    const std::string faces = tools::MannequinSampleFaceRows();
    ASSERT_TRUE(CFaceChangeContainer::Instance().Load(faces.data(), faces.size(), 932));
    const std::string hairs = tools::MannequinSampleHairRows();
    ASSERT_TRUE(CHairInfoContainer::Instance().Load(hairs.data(), hairs.size()));
    const std::string motions = tools::MannequinSampleMotionRows();
    ASSERT_TRUE(CMotionContainer::Instance().Load(motions.data(), motions.size()));
    // The numbers 2 and 6 that lead these rows are the ones the tests put into the emotion pool,
    // so changing them here means changing the pool tests too.
    const std::string emotions = "2,102,Bow,1,/bow,/bow,1,\r\n6,106,Smile,2,/smile,/smile,1,\r\n";
    ASSERT_TRUE(CEmotionContainer::Instance().Load(emotions.data(), emotions.size()));
    // All texts go to the table in one load. The two sex names are added here because the dress-up
    // window's first info value is compared with "Female" and "Male".
    const std::string texts = tools::ItemSampleTexts() + tools::MannequinSampleTexts() +
                              "GAME_CHRMAKE_SEX_MALE,\"Male\"\r\nGAME_CHRMAKE_SEX_FEMALE,\"Female\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
}

// Builds a zeroed record with just three fields set, so the item has no remaining rental time. The
// default flag 0x1 is what makes it pass as appraised: the dressing rules refuse the same item
// with flags 0.
ItemRecord StoredItem(uint32_t serial, uint32_t itemId, uint32_t flags = 0x1) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.ItemFlags = flags;
    return r;
}

// Tests of the rules alone, with no window and no connection. The store, the item manager and the
// chat log outlive a test, so SetUp empties all three and TearDown empties the store and the log
// again; the loaded tables stay until another load.
class MannequinRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMannequinTables();
        // Assigns a fresh store over the one instance instead of replacing the object, so
        // references taken through Instance() stay valid.
        MannequinStore::Instance() = MannequinStore();
        CItemManager::Instance().ClearAll();
        ClearChatLogLines();
    }
    void TearDown() override {
        MannequinStore::Instance() = MannequinStore();
        ClearChatLogLines();
    }
};

// ---- the outfit ----

TEST_F(MannequinRulesTest, TakingOffAtTheItemLimitKeepsTheItemOn) {
    // The limit is 100 items, counted as candidates plus the items held elsewhere, and taking off
    // adds one candidate. At 100 the item must stay on, since it would have no room to go to.
    MannequinStore& store = MannequinStore::Instance();
    // The store counts a slot's places from 0 while the outfit counts them from 6, so index 5 here
    // is place 11 below.
    store.Item(0, 5) = StoredItem(50, 6810);
    struct Case {
        int32_t candidates, others;
        bool takenOff;
    };
    // 95 + 5 is 100 already, so the item stays on; 94 + 5 is 99 and leaves room for one. The last
    // two cases reach the same edge with no candidates at all. In all four the total ends at
    // exactly 100.
    for (const Case& c : {Case{95, 5, false}, Case{94, 5, true}, Case{0, 99, true}, Case{0, 100, false}}) {
        // Names the case in a failure message: 95 candidates and 5 others read as 95005.
        SCOPED_TRACE(c.candidates * 1000 + c.others);
        ClearChatLogLines();
        mannequin::Outfit outfit;
        outfit.LoadFromStore(store, 0);
        // The same serial is repeated on purpose: the total counts entries, not different items.
        outfit.SetCandidates(std::vector<int32_t>(static_cast<size_t>(c.candidates), 7000), c.others);
        outfit.TakeOff(11);
        EXPECT_EQ(outfit.Serial(11), c.takenOff ? 0 : 50);
        EXPECT_EQ(outfit.Total(), c.candidates + c.others + (c.takenOff ? 1 : 0));
        EXPECT_EQ(LastChatLine(), c.takenOff ? u"" : u"You would hold too many items.");
    }
}

// Place 6 takes place 7 off with it, and place 8 takes place 9, but not the other way round. The
// store indexes 0 to 3 are the places 6 to 9. Serial 62 stands at two of them because one item
// covers both, so it must not become two candidates.
TEST_F(MannequinRulesTest, PlacesSixAndEightTakeOffTheirHiddenNeighbours) {
    MannequinStore& store = MannequinStore::Instance();
    store.Item(0, 0) = StoredItem(60, 6812);
    store.Item(0, 1) = StoredItem(61, 6812);
    store.Item(0, 2) = StoredItem(62, 6815);
    store.Item(0, 3) = StoredItem(62, 6815);  // one item over places 8 and 9
    mannequin::Outfit outfit;
    outfit.LoadFromStore(store, 0);
    outfit.TakeOff(7);
    EXPECT_EQ(outfit.Serial(6), 60) << "place 7 alone leaves place 6";
    EXPECT_EQ(outfit.Serial(7), 0);
    // Loading again puts serial 61 back on place 7, which the first half of the test emptied.
    outfit.LoadFromStore(store, 0);
    // Starts the candidate list from nothing, so that the 61 taken off above cannot slip into the
    // list expected below.
    outfit.SetCandidates({}, 0);
    outfit.TakeOff(6);
    EXPECT_EQ(outfit.Serial(6), 0);
    EXPECT_EQ(outfit.Serial(7), 0);
    outfit.TakeOff(8);
    EXPECT_EQ(outfit.Serial(9), 0);
    EXPECT_EQ(outfit.Candidates(), (std::vector<int32_t>{60, 61, 62})) << "an item on two places comes back once";
    // Places 20 and 5 lie just outside the range on either side. The total stays at the three
    // candidates with no other items held.
    outfit.TakeOff(20);
    outfit.TakeOff(5);
    EXPECT_EQ(outfit.Total(), 3) << "places outside 6..19 do nothing";
}

// The send carries one value per place, at index place minus 6. Zero means the place is as the
// store has it, a serial means that item goes on, and -1 means the place is emptied. Zero
// therefore cannot stand for taking an item off, which is why -1 exists.
TEST_F(MannequinRulesTest, ChangeValuesSayWhatTheSendChanges) {
    MannequinStore& store = MannequinStore::Instance();
    store.Item(1, 0) = StoredItem(70, 6812);
    store.Item(1, 5) = StoredItem(71, 6810);
    mannequin::Outfit outfit;
    outfit.LoadFromStore(store, 1);
    EXPECT_EQ(outfit.ChangeValues(store, 1), (std::array<int32_t, 14>{})) << "no change: fourteen zeros";
    // Place 6 held serial 70 in the store, so emptying it must give -1 and not 0.
    outfit.SetSerial(6, 0);
    // Place 11 held 71, and swapping it gives only the new serial 88; the old item gets no value
    // of its own. Place 12, set next, was empty in the store and gives its new serial in the same
    // way.
    outfit.SetSerial(11, 88);
    outfit.SetSerial(12, 89);
    std::array<int32_t, 14> expected{};
    expected[0] = -1;  // emptied where the store holds an item
    expected[5] = 88;
    expected[6] = 89;
    EXPECT_EQ(outfit.ChangeValues(store, 1), expected);
}

TEST_F(MannequinRulesTest, DressingRulesRefuseInTheirOrder) {
    // Three helms and a potion. Only 6903 has column 14 set, which is what makes it an event item
    // in the cases below.
    game_test::LoadItems({{6901, "HELM", {}}, {6902, "HELM", {}}, {6903, "HELM", {{14, "1"}}}, {6904, "POTION", {}}});
    // The rental list is a table of its own beside the items; this row marks 6902 as rented,
    // whatever time its record has left.
    const std::string rental = "6902,1\r\n";
    ASSERT_TRUE(CItemContainer::Instance().LoadRentalFlags(rental.data(), rental.size()));
    struct Case {
        const char* name;
        ItemRecord item;
        int32_t remainSeconds;
        bool dressable;
        const char16_t* text;
    };
    // Each refused case differs from the plain helm in one thing: the item, the remaining time or
    // the flags. Two refusals carry no text, the status 0x40 and the potion, so an empty chat line
    // alone does not mean that the item was accepted.
    const Case cases[] = {
        {"a helm", StoredItem(1, 6901), 0, true, u""},
        {"rented by the table", StoredItem(1, 6902), 0, false, u"Rented items cannot dress a mannequin."},
        {"rented by its time", StoredItem(1, 6901), 60, false, u"Rented items cannot dress a mannequin."},
        {"an event item", StoredItem(1, 6903), 0, false, u"Event items cannot dress a mannequin."},
        {"status 0x40", StoredItem(1, 6901, 0x41), 0, false, u""},
        {"not appraised", StoredItem(1, 6901, 0), 0, false, u"The item is not appraised."},
        {"broken", StoredItem(1, 6901, 0x3), 0, false, u"The item is broken."},
        {"a potion", StoredItem(1, 6904), 0, false, u""},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        ItemRecord item = c.item;
        // StoredItem leaves the time at zero, so it is set on a copy. With 60 seconds left, item
        // 6901 is refused as rented although the rental table does not name it.
        item.RemainSeconds = c.remainSeconds;
        EXPECT_EQ(mannequin::CanDressItem(item, true), c.dressable) << c.name;
        EXPECT_EQ(LastChatLine(), c.text) << c.name;
        ClearChatLogLines();
        // Only the silence is checked here. The second argument decides whether a refusal is
        // written to the chat, so callers that merely sort items can pass false.
        mannequin::CanDressItem(item, false);
        EXPECT_TRUE(GetChatLogLines().empty()) << c.name << ": silent without reporting";
    }
}

// An item's table row holds one column per sex and one per race, and a "0" there shuts that figure
// out. 6901 is closed to sex 1 and 6902 to race 3, while 6903 has neither column set and serves as
// the item that fits.
TEST_F(MannequinRulesTest, ItemsFitTheLooksSexAndRace) {
    game_test::LoadItems({{6901, "HELM", {{game_test::kColSex0 + 1, "0"}}}, {6902, "HELM", {{game_test::kColRace0 + 3, "0"}}}, {6903, "HELM", {}}});
    MannequinLook look;
    look.sex = 1;
    EXPECT_FALSE(mannequin::FitsLook(6901, 0, look)) << "a male-only helm on a female figure";
    EXPECT_TRUE(mannequin::FitsLook(6903, 0, look));
    // The second argument is the item whose look is worn over the first, with 0 for none. 6903
    // fits by itself, so this refusal comes from 6901 alone.
    EXPECT_FALSE(mannequin::FitsLook(6903, 6901, look)) << "its look item must fit too";
    look.race = 3;
    EXPECT_FALSE(mannequin::FitsLook(6902, 0, look));
    EXPECT_FALSE(mannequin::FitsLook(9999, 0, look)) << "an item the table lacks";
}

// PutOn takes a serial and needs both the candidate list and a stored record behind it. Serial 80
// fits either sex, while 81 is closed to the default female figure.
TEST_F(MannequinRulesTest, PuttingOnMovesTheCandidateOnAndAFigureThatNoLongerFitsLosesIt) {
    game_test::LoadItems({{6906, "HELM", {{game_test::kColSex0 + 1, "0"}}}, {6903, "HELM", {}}});
    MannequinStore& store = MannequinStore::Instance();
    store.Item(4, 0) = StoredItem(80, 6903);
    store.Item(4, 1) = StoredItem(81, 6906);  // kept in an unused slot so the store finds it
    mannequin::Outfit outfit;
    outfit.SetCandidates({80, 81}, 10);
    MannequinLook look;  // female
    // A refused item stays a candidate: 81 is still in the list after 80 has left it.
    EXPECT_FALSE(outfit.PutOn(81, look));
    EXPECT_EQ(LastChatLine(), u"This does not fit the mannequin.");
    ASSERT_TRUE(outfit.PutOn(80, look));
    EXPECT_EQ(outfit.Serial(6), 80);
    EXPECT_EQ(outfit.Candidates(), (std::vector<int32_t>{81}));
    // A worn item that no longer suits the figure goes back to the candidates.
    outfit.SetSerial(6, 81);
    // SetSerial above wrote 81 over 80 with no check of the fit, and the list is emptied here, so
    // the 81 found at the end can only come from Resolve taking it off the figure.
    outfit.SetCandidates({}, 10);
    ASSERT_TRUE(outfit.Resolve(look, nullptr, nullptr));
    EXPECT_EQ(outfit.Serial(6), 0);
    EXPECT_EQ(outfit.Candidates(), (std::vector<int32_t>{81}));
}

// ---- the look tabs ----

TEST_F(MannequinRulesTest, TheLookListsTakeTheirBuiltInsAndTheUsablePoolEntries) {
    // The pools hold what the player registered. Each list puts the built-in entries first and
    // then the pool entries that can be used, so free positions and numbers the tables lack must
    // not turn into rows.
    MannequinPools pools;
    // Of these five entries only 106 and 107 get through. They follow the 20 built-ins at the
    // indexes 20 and 21, and their second numbers 0 and 1 tell the two variants of one face apart.
    pools.faces = {0, -1, 106, 999, 107};
    const std::vector<mannequin::FaceOption> faces = mannequin::BuildFaceList(pools);
    ASSERT_EQ(faces.size(), 22u) << "20 built-ins, then 106 and 107; 0 and unknown 999 are not listed";
    EXPECT_EQ(faces[20], (mannequin::FaceOption{106, 0}));
    EXPECT_EQ(faces[21], (mannequin::FaceOption{107, 1}));

    // The last number of a hair option is the sex it suits: 0 male, 1 female, 2 either. The male
    // list gains the first and third option, 8 + 2 = 10, and the female list the first and second,
    // 9 + 2 = 11. Hair 9 is dropped from both.
    pools.hairs[0] = MannequinHairOption{6, 0, 2};
    pools.hairs[1] = MannequinHairOption{6, 1, 1};
    pools.hairs[2] = MannequinHairOption{6, 0, 0};  // male only
    pools.hairs[3] = MannequinHairOption{9, 0, 2};  // the table has no such hair
    EXPECT_EQ(mannequin::BuildHairList(pools, 0).size(), 10u) << "8 male built-ins, the either-sex and the male hair";
    EXPECT_EQ(mannequin::BuildHairList(pools, 1).size(), 11u) << "9 female built-ins, the either-sex and female hairs";

    // A -1 is a free position and leaves no gap in the list. The other entries keep their pool
    // order, and 0 is listed here, unlike in the face list.
    pools.emotions = {-1, 0, 6, 2, -1};
    EXPECT_EQ(mannequin::BuildEmotionList(pools), (std::vector<int32_t>{0, 6, 2}));
    // The built-in colours 50 to 52 come first, then 60 and 82 from the pool. The entries -1, 0
    // and 99 drop out.
    pools.hairColours = {60, -1, 0, 82, 99};
    EXPECT_EQ(mannequin::BuildHairColourList(pools, 0, 1), (std::vector<int32_t>{50, 51, 52, 60, 82}))
        << "only colours with a name";
    pools.motions = {301, 0, -1, 5, -1};
    const std::vector<int32_t> motions = mannequin::BuildMotionList(pools);
    // Only the two ends are fixed: the reset entry leads and the last usable pool motion closes
    // the list. The entries between them may change without breaking the test.
    ASSERT_GE(motions.size(), 3u);
    EXPECT_EQ(motions.front(), mannequin::kResetMotion);
    EXPECT_EQ(motions.back(), 5);
}

// The built-in hair colours come in threes per race, 50 to 52 for race 0 and 80 to 82 for race 3.
// A change of race must carry the chosen column over, or the look would keep a colour of its
// former race.
TEST_F(MannequinRulesTest, ARaceStepFromThreeGivesZeroAndMovesTheHairColour) {
    MannequinLook look;
    look.race = 3;
    look.hairColour = 82;
    look.privileges = {1, 2, 3};
    mannequin::LookTabs tabs;
    tabs.Rebuild(look, MannequinPools{});
    EXPECT_EQ(tabs.HairColours(), (std::vector<int32_t>{80, 81, 82}));
    EXPECT_EQ(tabs.HairColourIndex(), 2);
    // There are four races, 0 to 3, so a step right from 3 gives 4 and wraps to 0. The race has to
    // be stepped before RebuildForBase, which moves the colour to fit the race it finds in the
    // look.
    look.race = static_cast<int8_t>(mannequin::WrapLookIndex(look.race, 1, 4));
    EXPECT_EQ(look.race, 0);
    // Colour 82 is the third of race 3 and becomes 52, the third of race 0. RebuildForBase writes
    // this into the look it is given, so the caller's look changes along with the lists.
    tabs.RebuildForBase(look, MannequinPools{});
    EXPECT_EQ(look.hairColour, 52) << "the same column of the new race";
    look.hairColour = 99;
    tabs.RebuildForBase(look, MannequinPools{});
    EXPECT_EQ(look.hairColour, 50) << "a colour of no race becomes 50";
    look.race = 3;
    EXPECT_EQ(mannequin::LookTabs::InfoRows(look)[8], u"-") << "a race-3 figure has no privileges";
    // The privilege tab's three selector texts are all empty too, so neither the info row nor the
    // tab offers a race-3 figure a privilege.
    EXPECT_EQ(tabs.SelectorTexts(mannequin::kTabPrivilege, look), (std::array<std::u16string, 3>{}));
}

// ---- the windows on the realm's road ----

class MannequinRoadTest : public ItemWindowFixture {
protected:
    // The records go out in the order the client needs them: the own character, then the bag, then
    // the manager's records. Each step waits until its effect shows, since a record is handled
    // some time after it is sent. A test body thus starts with the player present, the key in the
    // bag and the manager open.
    void SetUp() override {
        ItemWindowFixture::SetUp();
        LoadMannequinTables();
        InitGameTasks();
        MannequinStore::Instance() = MannequinStore();
        ClearChatLogLines();
        realm::EnteringCharacter own;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
        // The usual bag and the mannequin items travel in one list record.
        std::vector<realm::RealmItem> bag = realm::RealmBag();
        for (const realm::RealmItem& item : realm::MannequinBagItems()) bag.push_back(item);
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(bag)));
        // The key's arrival stands for the whole list; tests that look up the cap, the boots or
        // the face book rely on it too.
        ASSERT_TRUE(game_peer_test::PollUntil(
            [] { return CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kMannequinKeySerial)) != nullptr; }));
        for (const std::vector<uint8_t>& record : connection_.Peer().Mannequins().ManagerRecords())
            ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsMannequinMngWindowOpen(); }));
    }
    // Many tests end with windows or boxes still open. They are closed here while the player and
    // the tasks still exist, and the base fixture goes last because its connection and its hand
    // serve everything above.
    void TearDown() override {
        CloseMannequinExWindow();
        CloseMannequinWindow();
        CloseMannequinMngWindow();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        MannequinStore::Instance() = MannequinStore();
        ClearChatLogLines();
        ItemWindowFixture::TearDown();
    }
    // Gives the open message box only when there is exactly one. With none or several it gives
    // null, so a leftover box fails the test's ASSERT instead of taking a click meant for another.
    static CBaseMsgBox* OnlyBox() { return GetOpenMsgBoxes().size() == 1 ? GetOpenMsgBoxes()[0] : nullptr; }
    // Opens the dress-up window as a player does: a click on the slot's setting button sends 7235,
    // and the window appears only once the realm has answered. The ASSERTs leave this helper but
    // not the calling test, which goes on after a failure here.
    void OpenDressUp(int32_t slot) {
        hand_->Click(test_hand::ControlById(CMannequinMngWindow::Instance(), kMannequinMngSettingFirst + slot));
        const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7235);
        ASSERT_NE(sent, nullptr);
        ASSERT_GE(sent->size(), 3u);
        // The first two bytes come before the record's content, so the slot is byte 2.
        EXPECT_EQ((*sent)[2], slot);
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsMannequinWindowOpen(); }));
    }
};

// The realm opens the first two of the five slots. The mask, the setting button and the place
// button must follow the store's flags and not keep a state of their own.
TEST_F(MannequinRoadTest, TheManagerShowsTheSlotsAsTheStoreHasThem) {
    CMannequinMngWindow& w = CMannequinMngWindow::Instance();
    const MannequinStore& store = MannequinStore::Instance();
    EXPECT_TRUE(store.IsOpen(0));
    EXPECT_TRUE(store.IsOpen(1));
    EXPECT_FALSE(store.IsOpen(2));
    EXPECT_EQ(store.Look(0).speech, u"Welcome to my garden!");
    EXPECT_EQ(store.Item(0, 5).Serial, realm::kMannequinWornSerial);
    for (int32_t slot = 0; slot < 5; ++slot) {
        const bool open = slot < 2;
        EXPECT_EQ(w.Mask(slot).IsVisible(), !open) << slot;
        EXPECT_EQ(w.SettingButton(slot).IsEnabled(), open) << slot;
        // The place button works on closed slots as well, because there it is the way to open the
        // slot with a key.
        EXPECT_TRUE(w.PlaceButton(slot).IsEnabled()) << slot;
    }
    EXPECT_EQ(std::u16string(w.Title().GetText()),
              u"Mannequin slots from No. 1: open a slot, place its figure or dress it.");
    // A placed slot's place button is disabled; its setting button works on.
    MannequinStore::Instance().SetPlaced(1, true);
    // The flag was written straight into the store, with no record from the realm, so the test has
    // to make the window read it again.
    w.Refresh();
    EXPECT_FALSE(w.PlaceButton(1).IsEnabled());
    EXPECT_TRUE(w.SettingButton(1).IsEnabled());
    // A closed slot's preview wears its stored (default) look behind the mask.
    if (CClientBaseChara* chara = w.PreviewChara(3)) {
        // These checks run only when the closed slot has a preview figure; without one they are
        // passed over and the test still succeeds.
        EXPECT_EQ(chara->GetBaseInfo().sex, 1);
        EXPECT_EQ(chara->GetBaseInfo().hairColour, 50);
    }
}

// The look's scale stays on the previews of the manager and the dress-up
// window once they are dressed and finished.
TEST_F(MannequinRoadTest, ThePreviewsShowTheLooksScale) {
    // A look keeps its scale in thousandths, so 1200 must show as 1.2 on the figure. Dressing and
    // finishing a figure happen after it is made, and a scale set too early would be lost there.
    MannequinStore::Instance().Look(0).scale = 1200;
    CMannequinMngWindow& mng = CMannequinMngWindow::Instance();
    mng.Refresh();
    ASSERT_NE(mng.PreviewChara(0), nullptr);
    ASSERT_NE(mng.PreviewChara(1), nullptr);
    EXPECT_FLOAT_EQ(mng.PreviewChara(0)->GetScaleVec().x, 1.2f);
    // Slot 1 is compared with its own stored scale, which shows that each preview reads its own
    // slot.
    EXPECT_FLOAT_EQ(mng.PreviewChara(1)->GetScaleVec().x, MannequinStore::Instance().Look(1).scale * 0.001f);
    OpenDressUp(0);
    ASSERT_NE(CMannequinWindow::Instance().PreviewChara(), nullptr);
    EXPECT_FLOAT_EQ(CMannequinWindow::Instance().PreviewChara()->GetScaleVec().x, 1.2f);
}

// One button leads two ways, and what decides is whether the bag holds a mannequin key. The test
// uses the only key on slot 2 and then tries slot 3 without one.
TEST_F(MannequinRoadTest, AClosedSlotOpensWithTheKeyOrOffersTheCashShop) {
    CMannequinMngWindow& w = CMannequinMngWindow::Instance();
    hand_->Click(test_hand::ControlById(w, kMannequinMngPlaceFirst + 2));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Use a mannequin key to open this slot?");
    hand_->Click(box->okButton);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7240);
    ASSERT_NE(sent, nullptr);
    // Two leading bytes, one for the slot and four for the key's serial make seven.
    ASSERT_EQ(sent->size(), 7u);
    EXPECT_EQ((*sent)[2], 2);
    // The serial is sent with its highest byte first, so the bytes 0, 0, 1, 5 would read as 261.
    EXPECT_EQ((*sent)[3] << 24 | (*sent)[4] << 16 | (*sent)[5] << 8 | (*sent)[6], static_cast<int>(realm::kMannequinKeySerial));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return MannequinStore::Instance().IsOpen(2); }));
    // No Refresh is called here: the window must lift the mask by itself when the answer arrives.
    EXPECT_FALSE(w.Mask(2).IsVisible());
    EXPECT_TRUE(w.SettingButton(2).IsEnabled());
    EXPECT_EQ(LastChatLine(), u"The mannequin slot is open.");

    // The key is used up: the next closed slot offers the cash shop.
    ASSERT_TRUE(game_peer_test::PollUntil(
        [] { return CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kMannequinKeySerial)) == nullptr; }));
    hand_->Click(test_hand::ControlById(w, kMannequinMngPlaceFirst + 3));
    // The first box is done with once its OK was clicked, so the pointer is fetched anew.
    box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"You hold no mannequin key. Visit the cash shop?");
    hand_->Click(box->okButton);
    const std::vector<uint8_t>* chat = connection_.AwaitAnswer(1000);
    ASSERT_NE(chat, nullptr);
    // The text of a chat record follows its two leading bytes. The cash shop is asked for by a
    // chat command and not by a record of its own.
    const std::string line(chat->begin() + 2, chat->end());
    EXPECT_NE(line.find("/vcashshop"), std::string::npos);
    EXPECT_EQ(connection_.Peer().Mannequins().SlotOpens().size(), 1u) << "the chat line and nothing else";
}

// Walks one change of clothes from start to end: the working copy is loaded from the store, the
// cap and a new speech go into it, OK and its question send it, and the answer closes the window.
// The store keeps the old look until the realm has agreed.
TEST_F(MannequinRoadTest, TheDressUpWindowSendsTheWholeResultAndClosesOnTheAnswer) {
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    EXPECT_EQ(w.Slot(), 0);
    EXPECT_EQ(w.WorkingLook().speech, u"Welcome to my garden!");
    EXPECT_EQ(std::u16string(w.Speech().GetText()), u"Welcome to my garden!");
    EXPECT_EQ(w.Outfit().Serial(11), static_cast<int32_t>(realm::kMannequinWornSerial));
    EXPECT_EQ(w.PlaceIcon(11).serial, static_cast<int32_t>(realm::kMannequinWornSerial));
    const std::vector<int32_t>& candidates = w.Outfit().Candidates();
    const auto cap = static_cast<int32_t>(realm::kMannequinFirstBagSerial + 1);  // the feather cap
    ASSERT_NE(std::find(candidates.begin(), candidates.end(), cap), candidates.end());
    EXPECT_EQ(std::u16string(w.InfoValue(0).GetText()), u"Female");
    EXPECT_EQ(std::u16string(w.InfoValue(5).GetText()), u"Long") << "the built-in hair style 0's name";
    EXPECT_GT(w.HaveIcon(0).serial, 0) << "the candidates are shown";

    // Puts the cap on through the window's own method, so the candidate list and the place icons
    // are kept up as well; dragging has a test of its own.
    w.PutOnItem(cap);
    int32_t capPlace = 0;
    // The place is searched for because the item's kind decides it, not this test. Zero can mean
    // "not found" since the places run from 6 to 19.
    for (int32_t place = 6; place <= 19; ++place) {
        if (w.Outfit().Serial(place) == cap) capPlace = place;
    }
    ASSERT_NE(capPlace, 0);
    EXPECT_EQ(std::find(w.Outfit().Candidates().begin(), w.Outfit().Candidates().end(), cap), w.Outfit().Candidates().end());
    w.Speech().SetText(u"Fresh for spring");

    hand_->Click(test_hand::ControlById(w, kIdOk));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Dress the mannequin like this?");
    hand_->Click(box->okButton);
    ASSERT_NE(connection_.AwaitAnswer(7238), nullptr);
    // The wait above saw the raw record go out; this one lasts until the realm's side has read it
    // into fields.
    ASSERT_TRUE(game_peer_test::PollUntil([this] { return !connection_.Peer().Mannequins().Looks().empty(); }));
    const realm::MannequinLookSent& sent = connection_.Peer().Mannequins().Looks().back();
    EXPECT_EQ(sent.slot, 0);
    EXPECT_EQ(sent.sex, 1);
    EXPECT_EQ(sent.scale, 1000u);
    EXPECT_EQ(sent.motion, 111);
    EXPECT_EQ(sent.hairColour, 50);
    EXPECT_EQ(sent.speech, "Fresh for spring");
    ASSERT_EQ(sent.changes.size(), 14u);
    // Only the cap's place carries a value. Place 11 still wears its item, but unchanged, so it
    // must be sent as 0 and not as that item's serial.
    for (int32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(sent.changes[static_cast<size_t>(i)], i + 6 == capPlace ? cap : 0) << "place " << i + 6;
    }
    // The answer closes the window, which tells the server.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !IsMannequinWindowOpen(); }));
    ASSERT_NE(connection_.AwaitAnswer(7237), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return MannequinStore::Instance().Item(0, 0).Serial != 0 ||
                                                      MannequinStore::Instance().FindItemBySerial(0) == nullptr; }));
    EXPECT_EQ(MannequinStore::Instance().Look(0).speech, u"Fresh for spring");
}

// The wheel over the preview zooms it also while the speech the player
// types into holds the focus.
TEST_F(MannequinRoadTest, TheWheelOverThePreviewZoomsWhileTheSpeechHoldsTheFocus) {
    // The wheel usually belongs to the control with the focus, so the preview has to get it from
    // under the speech field.
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    hand_->Click(w.Speech());
    // Without this check the test could pass with the focus elsewhere and prove nothing about
    // typing.
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.Speech());
    const vanta::Rect box = w.PreviewBox();
    // The frame time is shared by the whole process. It is set for the two wheel turns and put
    // back to zero at the end, so that it does not reach into the next test.
    SetFrameDeltaTime(0.02f);
    const float before = w.PreviewCamera().GetZoom();
    hand_->Wheel(test_hand::At(w, platform::Rect{box.left, box.top, box.right, box.bottom}), 1);
    EXPECT_GT(w.PreviewCamera().GetZoom(), before) << "a notch away from the player over the preview";
    const float zoomed = w.PreviewCamera().GetZoom();
    // This point is 40 to the left of the window's edge. The zoom must stay where the first notch
    // left it, or the window would take the wheel from whatever lies beside it.
    hand_->Wheel(test_hand::At(w.GetAbsRect().left - 40, w.GetAbsRect().top + 10), 1);
    EXPECT_FLOAT_EQ(w.PreviewCamera().GetZoom(), zoomed) << "the wheel beside the window";
    SetFrameDeltaTime(0.0f);
}

// A right drag on a figure hands its turn to the input's camera drag of
// that figure (the manager's second, not its first) and keeps the field's
// camera still; the release gives the button back to the field.
TEST_F(MannequinRoadTest, ARightDragOnAFigureTurnsItsOwnCameraNotTheFields) {
    // Works out the middle of a preview box in the window's own coordinates: a box from 100 to 200
    // gives 150.
    const auto centre = [](const vanta::Rect& box) { return platform::Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; };
    CMannequinMngWindow& mng = CMannequinMngWindow::Instance();
    hand_->Press(test_hand::At(mng, centre(mng.PreviewBox(1))), test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 1) << "the field's camera is not dragged along";
    // The addresses are compared, so the camera has to be the one that belongs to the second
    // figure and not just one with equal values.
    EXPECT_EQ(FindPreviewDragCamera(&mng), &mng.PreviewCamera(1)) << "the figure under the press";
    hand_->Release(test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 0);
    EXPECT_EQ(FindPreviewDragCamera(&mng), nullptr);

    // The same press and release on the dress-up window, which has one figure and therefore one
    // camera.
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    hand_->Press(test_hand::At(w, centre(w.PreviewBox())), test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 1);
    EXPECT_EQ(FindPreviewDragCamera(&w), &w.PreviewCamera());
    hand_->Release(test_hand::Button::kRight);
    EXPECT_EQ(GetGameInputState().windowModelDragging, 0);
}

// As the desktop paints them, the dress-up and option windows' selector
// values stand on frame set 2 and the dress-up window's info values on set 1.
TEST_F(MannequinRoadTest, TheSelectorValuesStandOnTheSelectorFrame) {
    vyr_test::SamplePictures pictures;
    const vanta::ImageRecord selector = vanta::GetFrameImageSet(2)->images[0];
    const vanta::ImageRecord info = vanta::GetFrameImageSet(1)->images[0];
    ASSERT_NE(selector.texture, nullptr);
    // If both corners came from the same part of the picture, finding one would not tell which
    // frame set was drawn.
    ASSERT_NE(selector.source, info.source) << "the two sets' corners tell apart";
    std::vector<vanta::DrawQuad2D> quads;
    // Looks among the painted quads for the corner picture 2 to the left of and above the value,
    // since the frame stands that far outside it. A value at 100, 50 with a 4 by 4 corner needs a
    // quad from 98, 48 to 102, 52. The quads are held by reference, so each check reads the latest
    // painting.
    const auto framed = [&quads](const vanta::CCtrlBase& value, const vanta::ImageRecord& corner) {
        const vanta::Rect r = value.GetAbsRect();
        return vyr_test::SamplePictures::Drawn(
            quads, vanta::Rect{r.left - 2, r.top - 2, r.left - 2 + corner.source.Width(), r.top - 2 + corner.source.Height()},
            corner);
    };
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    ASSERT_EQ(w.CurrentTab(), mannequin::kTabBase);
    quads = vyr_test::SamplePictures::Paint(w);
    EXPECT_TRUE(framed(w.SelectValue(0), selector)) << "the sex";
    EXPECT_TRUE(framed(w.SelectValue(1), selector)) << "the race";
    EXPECT_TRUE(framed(w.InfoValue(0), info));

    hand_->Click(test_hand::ControlById(w, kMannequinEx));
    ASSERT_TRUE(IsMannequinExWindowOpen());
    CMannequinExWindow& ex = CMannequinExWindow::Instance();
    // Painting the option window replaces the quads of the dress-up window, so checks on the first
    // window have to come before this line.
    quads = vyr_test::SamplePictures::Paint(ex);
    EXPECT_TRUE(framed(ex.Value(0), selector));
}

// Two ways out that must leave the realm without a new look: a send refused on the client's side,
// and a cancel confirmed by the player. A request wrongly marked as pending would leave the window
// waiting for an answer that never comes.
TEST_F(MannequinRoadTest, CancelAsksFirstAndAnUnsentResultIsNotPending) {
    OpenDressUp(1);
    CMannequinWindow& w = CMannequinWindow::Instance();
    EXPECT_EQ(w.WorkingLook().race, 1);
    // A speech longer than the record holds is not sent, and nothing waits.
    w.Speech().SetText(std::u16string(124, u'\u3042').c_str());
    EXPECT_FALSE(w.SendLook());
    EXPECT_FALSE(w.SendPending()) << "only a request that left is pending";
    EXPECT_TRUE(IsMannequinWindowOpen());

    hand_->Click(test_hand::ControlById(w, kIdCancel));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Drop your changes and close?");
    hand_->Click(box->okButton);
    // There is no waiting here, because a cancel closes the window at once; only the OK road waits
    // for the realm.
    EXPECT_FALSE(IsMannequinWindowOpen());
    ASSERT_NE(connection_.AwaitAnswer(7237), nullptr);
    // This covers both attempts: neither the overlong speech nor the cancel has reached the realm
    // as a look.
    EXPECT_TRUE(connection_.Peer().Mannequins().Looks().empty());
}

TEST_F(MannequinRoadTest, EscapeOnTheDressUpWindowAsksLikeItsCancel) {
    OpenDressUp(0);
    // The key's press, its character and its release, as the keyboard sends them.
    hand_->Key(platform::VK_ESCAPE);
    // Exactly one box must be open. If the key's press and its character both asked, there would
    // be two, and OnlyBox would give null.
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr) << "Escape reached the Cancel button";
    EXPECT_EQ(box->text, u"Drop your changes and close?");
    hand_->Click(box->okButton);
    EXPECT_FALSE(IsMannequinWindowOpen());
    ASSERT_NE(connection_.AwaitAnswer(7237), nullptr);
}

// The player drags items from the bag onto the dress-up window: dropped on
// the window's body or on a place icon, the item is put on.
TEST_F(MannequinRoadTest, ABagItemDroppedOnTheDressUpWindowIsPutOn) {
    GiveIconsPictures();
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    OpenItemWindow();
    ASSERT_TRUE(IsItemWindowOpen());
    // Both windows must lie side by side, or the item window would cover the places the items are
    // dropped on. The size is left as it is.
    CItemWindow::Instance().SetWindowPos(0, 0, 0, 0, 0, vanta::kNoSize);  // left of the place icons
    hand_->Frames();
    // Gives the place that wears the serial, or 0 when none does, which is never a place number
    // itself.
    const auto wornAt = [&w](int32_t serial) {
        for (int32_t place = 6; place <= 19; ++place) {
            if (w.Outfit().Serial(place) == serial) return place;
        }
        return 0;
    };
    const auto cap = static_cast<int32_t>(realm::kMannequinFirstBagSerial + 1);
    const auto boots = static_cast<int32_t>(realm::kMannequinFirstBagSerial + 3);
    ASSERT_EQ(wornAt(cap), 0);
    DragBagItem(cap, test_hand::At(w, platform::Point{720, 430}));  // the body under the item counter
    EXPECT_NE(wornAt(cap), 0) << "dropped on the window";
    EXPECT_EQ(w.PlaceIcon(wornAt(cap)).serial, cap);
    // The test asks only that the boots are worn somewhere; it does not tie them to the icon they
    // were dropped on.
    DragBagItem(boots, w.PlaceIcon(13));
    EXPECT_NE(wornAt(boots), 0) << "dropped on a place icon";
    // An item put on by dragging must leave the candidates, as it does with PutOnItem, or it would
    // be offered twice.
    const std::vector<int32_t>& candidates = w.Outfit().Candidates();
    EXPECT_EQ(std::find(candidates.begin(), candidates.end(), boots), candidates.end());
    // The item window is not among those this fixture's TearDown closes by name, so the test
    // closes it itself.
    CloseItemWindow();
}

// Each shown row of the face and hair list is a region of the desktop's
// tooltip, which asks the list for the row's whole text (a long name is
// cut in the list).
TEST_F(MannequinRoadTest, TheLookListsRowsAnswerTheTipWithTheirText) {
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    hand_->Click(test_hand::TabOf(w.TabStrip(), mannequin::kTabHair));
    ASSERT_EQ(w.CurrentTab(), mannequin::kTabHair);
    const CToolListBox& list = w.List();
    ASSERT_GT(list.GetCount(), 1);
    ASSERT_GT(list.visibleRows, 1);
    const vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    // A region is found by its owner and a number, the list's id plus the shown row. Its top is
    // counted from the list's own top, so with rows 16 high the second region starts at 16.
    for (int32_t row = 0; row < 2; ++row) {
        const vanta::CToolTip::Region* region = tip.FindTool(&list, kMannequinList + row);
        ASSERT_NE(region, nullptr) << row;
        EXPECT_EQ(region->rect.top, row * list.GetItemHeight());
        EXPECT_EQ(region->flags & vanta::CToolTip::kAskOwner, vanta::CToolTip::kAskOwner) << "the list names the row";
    }
    // The row just past the last shown one must have no region, or the tip would answer for a line
    // that is not on the screen.
    EXPECT_EQ(tip.FindTool(&list, kMannequinList + list.visibleRows), nullptr) << "one region per shown row";
}

// The option window's item rows are regions of the desktop's tooltip too;
// the pool rows are not.
TEST_F(MannequinRoadTest, TheOptionWindowsItemRowsAnswerTheTip) {
    OpenDressUp(0);
    hand_->Click(test_hand::ControlById(CMannequinWindow::Instance(), kMannequinEx));
    ASSERT_TRUE(IsMannequinExWindowOpen());
    CMannequinExWindow& w = CMannequinExWindow::Instance();
    ASSERT_GE(w.ItemList().GetCount(), 1);
    const vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    // The first item row has the list's id itself, as its row number is 0.
    const vanta::CToolTip::Region* region = tip.FindTool(&w.ItemList(), kMannequinExItemList);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->flags & vanta::CToolTip::kAskOwner, vanta::CToolTip::kAskOwner) << "the list names the row";
    EXPECT_EQ(tip.FindTool(&w.PoolList(), kMannequinExPoolList), nullptr);
}

// The store outlives the windows. Closing the manager must leave its looks for the next opening,
// while closing all windows drops looks and items but not which slots are open.
TEST_F(MannequinRoadTest, ClosingEveryWindowForgetsTheLooksWhileClosingTheManagerKeepsThem) {
    MannequinStore& store = MannequinStore::Instance();
    ASSERT_FALSE(store.Look(0).speech.empty()) << "the realm's dressed slot";
    // Joins the item ids of all places, so the result is non-zero as soon as one place holds an
    // item. Without that the emptiness checked at the end would prove nothing.
    uint32_t worn = 0;
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) worn |= store.Item(0, i).ItemId;
    ASSERT_NE(worn, 0u) << "the realm's slot wears items";
    CloseMannequinMngWindow();
    EXPECT_FALSE(store.Look(0).speech.empty()) << "the manager alone";
    OpenMannequinMngWindow();
    ASSERT_TRUE(IsMannequinMngWindowOpen());
    CloseAllWindows(0);
    EXPECT_FALSE(IsMannequinMngWindowOpen());
    EXPECT_TRUE(store.Look(0).speech.empty());
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) EXPECT_EQ(store.Item(0, i).ItemId, 0u) << i;
    EXPECT_TRUE(store.IsOpen(0)) << "the open flags stay";
}

// Steps through the base tab as a player does, starting from a female figure of race 0. Two race
// steps may follow each other at once, but a second sex step may not.
TEST_F(MannequinRoadTest, TheBaseTabStepsSexAndRaceAndThePosesSetTheMotion) {
    OpenDressUp(0);
    CMannequinWindow& w = CMannequinWindow::Instance();
    EXPECT_EQ(w.CurrentTab(), mannequin::kTabBase);
    EXPECT_EQ(w.MotionIcon(0).motion, mannequin::kResetMotion);
    EXPECT_TRUE(w.MotionIcon(0).IsVisible());
    // Each selector row has two buttons with neighbouring ids, left before right: row 1 gives the
    // first id plus 2 and plus 3.
    const auto stepSelector = [&](int32_t row, bool right) {
        hand_->Click(test_hand::ControlById(w, kMannequinSelectFirst + 2 * row + (right ? 1 : 0)));
    };
    // Looks for the icon by the motion it shows, so the test does not depend on the order of the
    // poses. Hidden icons are skipped because they cannot be clicked.
    const auto doubleClickPose = [&](int32_t motion) {
        for (int32_t i = 0; i < kMannequinMotionIcons; ++i) {
            if (w.MotionIcon(i).IsVisible() && w.MotionIcon(i).motion == motion) {
                hand_->DoubleClick(w.MotionIcon(i));
                return;
            }
        }
        ADD_FAILURE() << "no pose icon shows motion " << motion;
    };
    stepSelector(1, false);
    EXPECT_EQ(w.WorkingLook().race, 3) << "left from race 0 wraps to 3";
    stepSelector(1, true);
    EXPECT_EQ(w.WorkingLook().race, 0);
    EXPECT_EQ(w.WorkingLook().privileges, (std::array<int8_t, 3>{}));
    stepSelector(0, true);
    EXPECT_EQ(w.WorkingLook().sex, 0);
    // This click comes right after the last one and must be ignored; were it taken, the sex would
    // be back at 1.
    stepSelector(0, true);
    EXPECT_EQ(w.WorkingLook().sex, 0) << "the sex waits half a second";
    EXPECT_EQ(std::u16string(w.InfoValue(0).GetText()), u"Male");
    // The poses are played by the preview figure, so this part runs only when there is one.
    if (w.PreviewChara() != nullptr) {
        doubleClickPose(mannequin::kResetMotion);
        // The reset entry is not stored as a motion itself: choosing it writes the standing motion
        // 111 into the look.
        EXPECT_EQ(w.WorkingLook().motion, 111);
        doubleClickPose(301);
        EXPECT_EQ(w.WorkingLook().motion, 301);
        EXPECT_EQ(w.PreviewChara()->GetMotion(), 1) << "the pose's motion file plays as the figure's action";
    }
    // The privilege tab of a race-3 figure shows no selector row.
    stepSelector(1, false);
    ASSERT_EQ(w.WorkingLook().race, 3);
    hand_->Click(test_hand::TabOf(w.TabStrip(), mannequin::kTabPrivilege));
    for (int32_t row = 0; row < 3; ++row) EXPECT_FALSE(w.SelectValue(row).IsVisible()) << row;
    EXPECT_EQ(std::u16string(w.InfoValue(8).GetText()), u"-");
}

// Registers one variant of a face and follows it from the bag item through the sent record into
// the pool and on to the dress-up window's list.
TEST_F(MannequinRoadTest, AnOptionIsRegisteredAtTheFirstFreePoolPosition) {
    OpenDressUp(0);
    hand_->Click(test_hand::ControlById(CMannequinWindow::Instance(), kMannequinEx));
    ASSERT_TRUE(IsMannequinExWindowOpen());
    CMannequinExWindow& w = CMannequinExWindow::Instance();
    EXPECT_EQ(w.Tab(), mannequin::kOptionFace);
    ASSERT_EQ(w.ItemSerials().size(), 1u) << "the face book alone is of kind 23";
    ASSERT_EQ(w.Options().size(), 1u);
    EXPECT_EQ(w.Options()[0].eyeFaces, (std::vector<int32_t>{106, 107}));
    EXPECT_EQ(w.PoolPosition(), 0);
    EXPECT_TRUE(w.OkButton().IsEnabled());
    // The second row steps through the variants of the chosen option, here from face 106 to face
    // 107.
    hand_->Click(test_hand::ControlById(w, kMannequinExRow1Right));
    EXPECT_EQ(w.VariantIndex(), 1);
    EXPECT_EQ(std::u16string(w.Value(1).GetText()), u"Narrow eyes");

    hand_->Click(w.OkButton());
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Use Gentle face book to register Gentle face/Narrow eyes?");
    hand_->Click(box->okButton);
    ASSERT_NE(connection_.AwaitAnswer(7242), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([this] { return !connection_.Peer().Mannequins().Options().empty(); }));
    const realm::MannequinOptionSent& sent = connection_.Peer().Mannequins().Options().back();
    EXPECT_EQ(sent.position, 0);
    EXPECT_EQ(sent.serial, realm::kMannequinFirstBagSerial + 5);
    // What is sent is the face number of the chosen variant, the entry at index 1 of the two, and
    // not the index.
    EXPECT_EQ(sent.values, (std::vector<uint32_t>{107}));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !IsMannequinExWindowOpen(); }));
    EXPECT_EQ(MannequinStore::Instance().Pools().faces[0], 107);
    EXPECT_EQ(LastChatLine(), u"The option is registered.");
    // Pool faces come after the built-ins, so the new face must be the last one. The dress-up
    // window was open all along and has to rebuild its list on the answer.
    EXPECT_EQ(CMannequinWindow::Instance().Tabs().Faces().back().face, 107) << "the dress-up window offers it";
}

TEST_F(MannequinRoadTest, WithEveryPoolPositionFilledNoneIsChosenAndNothingIsSent) {
    // Fills all five positions before any window opens, so the option window finds none free when
    // it looks for one.
    MannequinStore::Instance().Pools().emotions = {2, 6, 2, 6, 2};
    OpenDressUp(0);
    hand_->Click(test_hand::ControlById(CMannequinWindow::Instance(), kMannequinEx));
    ASSERT_TRUE(IsMannequinExWindowOpen());
    CMannequinExWindow& w = CMannequinExWindow::Instance();
    hand_->Click(test_hand::TabOf(w.TabStrip(), mannequin::kOptionEmotion));
    EXPECT_EQ(w.ItemSerials().size(), 1u) << "the smile lesson is of kind 24";
    // -1 stands for no position and must not be sent as if it were one.
    EXPECT_EQ(w.PoolPosition(), -1);
    // OK still asks; the answer finds no position and sends nothing.
    hand_->Click(w.OkButton());
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    hand_->Click(box->okButton);
    // Here null is the wanted result: no such record went out. The realm's own list is checked as
    // well.
    EXPECT_EQ(connection_.AwaitAnswer(7242), nullptr);
    EXPECT_TRUE(connection_.Peer().Mannequins().Options().empty());
}

}  // namespace mannequin_tests
