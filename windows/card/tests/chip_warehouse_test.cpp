// The chip warehouse over a game connection: the server's opening records
// (7820, 7821, 7822) build the window; puts (7827) and takes (7825) are read
// as the peer receives them and answered (7828, 7826); the stack limit of 99,
// the capacity, the filter, the sort and the answers' texts are tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/tests/game_peer_connection.h"
#include "tools/item_samples.h"
#include "tools/realm/chip_warehouse_session.h"
#include "tools/realm/game_peer.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/chip_warehouse.h"
#include "windows/item/quantity_dialog.h"

namespace {

using realm::GameRecordWriter;

// Drives the chip warehouse through a connected game peer, so the tests cover the records in both
// directions and the list, icons and log lines they change. The fixture fills the text, chip and
// item tables, waits for the client to connect, and has helpers that bag chips, play the server's
// opening and answer a request. A request keeps the manager busy until its answer is handled, so
// stored counts and log lines are read after that. The windows, managers and tables are shared
// instances that outlive a test, which is why SetUp and TearDown reset them. The last test swaps
// the hand-written answers for a realm session with its own stock.
constexpr char kWareTexts[] =
    "GAME_CHIPWARE_GETMSG,\"took %s x%d\"\n"
    "GAME_CHIPWARE_SETMSG,\"stored %s x%d\"\n"
    "GAME_CHIPWARE_WARNING,\"%d chips did not fit\"\n"
    "GAME_WARE_CANT_KEEP_OVER,\"warehouse full\"\n"
    "GAME_WARE_FAILED_MOVE_ITEM,\"move failed\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR1,\"chip err 1\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR2,\"chip err 2\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR3,\"chip err 3\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR4,\"chip err 4\"\n"
    "GAME_SMSG_CHIPWAREHOUSE_ERR5,\"chip err 5\"\n"
    "GAME_SMSG_WAREHOUSE_ERR99,\"ware err 99\"\n"
    "FONT_3POINT_LEADER,\"...\"\n";

// Chips (as the realm keeps them): 3 Red (type 10, stacks), 4 Blue (type 11,
// stacks), 5 Core (type 30, does not stack), 6 with a name (within the
// item table's 32 characters) and an effect too
// long for their labels.
constexpr char kWareChips[] =
    "3,6351,Red chip,10,0,0,0,1,5,0,1,0,0,0,1,0,0,0,0,0,0,0,0,A red chip\r\n"
    "4,6352,Blue chip,11,0,0,0,1,5,0,1,0,0,0,0,1,0,0,0,0,0,0,0,A blue chip\r\n"
    "5,6353,Core chip,30,0,0,0,1,5,0,1,0,0,0,0,0,1,0,0,0,0,0,0,A core chip\r\n"
    "6,6354,Resplendent crimson overdrive,10,0,0,0,1,5,0,1,0,0,0,1,0,0,0,0,0,0,0,0,"
    "Raises the partner's fire resistance by a great deal while it stands in the sun\r\n";

// Serials name single items in the bag. Puts are requested by these, while takes are requested by
// the stored entry's number below.
constexpr int32_t kRedSerial = 1350, kBlueSerial = 1351, kCoreSerial = 1352;
// Ids in the chip table, as the records carry them. They must match the first column of
// kWareChips.
constexpr uint16_t kRed = 3, kBlue = 4, kCore = 5;
// A stored entry is numbered kChipEntryOffset plus the chip id, so red chip 3 becomes 700000003.
// This keeps stored entries apart from the bag serials used here when both go through RequestMove.
constexpr int32_t kRedStored = 700000003, kBlueStored = 700000004;

// Builds the item rows that belong to the chips in kWareChips. The ids 6351 to 6354 are the second
// column there, so a change in one table needs the same change in the other.
std::string WareItemRows() {
    std::string rows;
    for (const auto& [id, name, stacks] : {std::tuple{6351, "Red chip", true}, std::tuple{6352, "Blue chip", true},
                                            std::tuple{6353, "Core chip", false},
                                            std::tuple{6354, "Resplendent crimson overdrive", true}}) {
        // Column 17 carries the stack flag. It is "0" for the core chip alone, which the capacity
        // test relies on to get a separate entry for each core chip it adds.
        rows += tools::FullItemRow({{0, std::to_string(id)}, {2, std::to_string(id)}, {3, name}, {5, "DEMIC_CHIP"},
                                    {17, stacks ? "1" : "0"}});
    }
    return rows;
}

// Member order matters here: the scoped font system refers to the object held by fonts_, so fonts_
// has to be declared first. It is then built before the scope and destroyed after it.
class ChipWarehouseTest : public game_test::LogFixture {
protected:
    // The tables are loaded before the connection opens, so records that arrive later can already
    // be matched to chips and items. The wait at the end makes sure the peer has a client to send
    // to before a test calls Send.
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        game_test::LoadTexts(kWareTexts);
        hand_ = std::make_unique<test_hand::Hand>();
        // Only the warehouse's own chips: the DEMIC tests' chip tables must
        // not answer for them.
        CChipContainer::Instance() = CChipContainer{};
        CChipModelContainer::Instance() = CChipModelContainer{};
        CChipAmountGageContainer::Instance() = CChipAmountGageContainer{};
        const std::string chips = kWareChips;
        ASSERT_TRUE(CChipContainer::Instance().Load(chips.data(), chips.size(), 65001));
        const std::string items = WareItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        CItemManager::Instance().ClearAll();
        GetClientSettings() = ClientSettings{};
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    // The windows are closed while the connection and the hand still exist, because closing the
    // warehouse sends a record to the server. The item manager and the UI state are emptied
    // afterwards, so the next test starts with no chips and no leftover window state.
    void TearDown() override {
        WindowParamDoc::Instance().Clear();
        CloseMoveItem();
        CloseChipWarehouse();
        CloseChipWarehouseWarning();
        connection_.Close();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        GetTextTable().Clear();
    }
    // Puts a chip straight into the item manager without a server record. PutItemRecord gives 0
    // when it takes nothing. A failed ASSERT in a helper like this leaves only the helper, so the
    // test itself runs on.
    static void BagChip(int32_t serial, int32_t itemId, int16_t count) {
        ItemRecord r{};
        r.Serial = static_cast<uint32_t>(serial);
        r.ItemId = static_cast<uint32_t>(itemId);
        r.Count = count;
        r.Place = 2;
        ASSERT_NE(CItemManager::Instance().PutItemRecord(r), 0u);
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
    // The server's opening: hidden window, the stored chips, shown.
    void OpenWith(const std::vector<std::pair<uint16_t, uint8_t>>& stored) {
        // The first record must find the warehouse closed. With a window still open from before,
        // the wait below would pass at once and prove nothing about this opening.
        Send(GameRecordWriter(7820).Record());
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsChipWarehouseOpen(); }));
        EXPECT_FALSE(CChipWarehouseWnd::Instance().IsVisible()) << "7820 prepares the window hidden";
        std::vector<uint8_t> counts;
        // The list starts with a one-byte number of entries, so a test can pass at most 255 of
        // them.
        const auto n = static_cast<uint8_t>(stored.size());
        GameRecordWriter list(7821);
        list.Raw(&n, 1);
        for (const auto& [id, count] : stored) {
            // The ids are written first and the counts follow as a separate block in the same
            // order. For {3, 12} and {5, 1} that is the number 2, the ids 3 and 5, then the counts
            // 12 and 1.
            list.U16(id);
            counts.push_back(count);
        }
        list.Bytes(counts.data(), static_cast<int>(counts.size()));
        Send(list.Record());
        Send(GameRecordWriter(7822).Record());
        // The window becomes visible only after 7822, so by the end of this wait the list sent
        // before it has been handled too.
        ASSERT_TRUE(game_peer_test::PollUntil([] { return CChipWarehouseWnd::Instance().IsVisible(); }));
        CChipWarehouseWnd::Instance().Activate();
    }
    // Reads the manager's list and not the icons, so the filter has no effect on it. A chip that
    // is not stored gives 0, the same as an empty stack.
    static int32_t StoredCount(uint16_t chipId) {
        for (const ChipWarehouseEntry& e : CChipWarehouseManager::Instance().Stored()) {
            if (e.serial == kChipEntryOffset + chipId) return e.count;
        }
        return 0;
    }
    // Call this only while a request is pending. The wait ends when the manager is no longer busy,
    // so without a request it would end before the record had been handled and the checks after it
    // would run too early.
    void Answer(uint16_t id, int32_t result, uint16_t chip, uint8_t count) {
        Send(GameRecordWriter(id).U32(static_cast<uint32_t>(result)).U16(chip).U8(count).Record());
        ASSERT_TRUE(game_peer_test::PollUntil([] { return !CChipWarehouseManager::Instance().Busy(); }));
    }
    // The warehouse window's stored icon that shows the entry.
    static CChipWarehouseIcon& StoredIconOf(int32_t entry) {
        CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
        // Only the icons on show are searched, so an entry hidden by the filter is not found even
        // though it is still in the manager's list.
        for (int32_t i = 0; i < CChipWarehouseWnd::kIcons; ++i) {
            if (w.StoreIcon(i).serial == entry) return w.StoreIcon(i);
        }
        // The function has to return a reference, so a miss records a failure and hands back the
        // first icon instead of stopping the test here.
        ADD_FAILURE() << "no stored icon shows " << entry;
        return w.StoreIcon(0);
    }
    // Counts how often the peer has received a record id since its log began. A test that wants to
    // show nothing was sent compares the number before and after.
    size_t Received(uint16_t id) const {
        const auto& log = connection_.Peer().Log().received;
        return static_cast<size_t>(std::count(log.begin(), log.end(), id));
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(ChipWarehouseTest, TheOpeningListsStoredAndBagChipsAndUnknownChipsAreLeftOut) {
    BagChip(kRedSerial, 6351, 5);
    BagChip(kCoreSerial, 6353, 1);
    // Chip 99 stands between two known chips, so the test also shows that skipping it does not
    // shift the count of the chip after it: the core chip still gets its own 1 and not the 4.
    OpenWith({{kRed, 12}, {99, 4}, {kCore, 1}});
    const CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    ASSERT_EQ(m.Stored().size(), 2u) << "chip 99 is not in the chip table";
    EXPECT_EQ(m.Stored()[0].serial, kRedStored);
    EXPECT_EQ(m.Stored()[0].name, u"Red chip");
    // The kind is the filter button's index and not the chip table's type: type 10 gives kind 0
    // here.
    EXPECT_EQ(m.Stored()[0].kind, 0);
    EXPECT_EQ(m.Stored()[1].kind, 7) << "type 30 is filter kind 7";
    ASSERT_EQ(m.CurrentBag().size(), 2u);
    EXPECT_EQ(m.CurrentBag()[0].serial, kRedSerial);
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    EXPECT_EQ(w.StoreIcon(0).serial, kRedStored);
    EXPECT_EQ(w.StoreIcon(0).badgeValue, 12);
    EXPECT_EQ(w.StoreIcon(1).badgeValue, 1) << "a chip that does not stack shows 1";
    EXPECT_EQ(w.BagIcon(0).serial, kRedSerial);
    // Both numbers are padded to four characters, and the first counts list entries and not chips:
    // 12 red chips and 1 core chip make 2.
    EXPECT_EQ(w.CountText(), u"   2/ 300");
    ASSERT_NE(m.FindItemRecord(kRedStored), nullptr) << "the item detail finds stored chips";
    EXPECT_EQ(m.FindItemRecord(kRedStored)->Count, 12);
}

// A put's count on the wire, and the warning after the answer.
TEST_F(ChipWarehouseTest, PutsStopAtNinetyNineAChipAndTheWarningNamesTheRest) {
    struct Case {
        const char* what;
        int16_t bag;
        uint8_t stored;  // 0: none of the chip stored
        int32_t asked;
        int32_t sent;    // 0: nothing sent
        int32_t warned;  // the warning's count, 0 for none
    };
    // The count sent is the smaller of the count asked for and the room left below 99, and the
    // warning names the difference. With 50 stored there is room for 49, so of 60 chips 49 are
    // sent and 11 are named. A full stack leaves room for 0, so no record goes out.
    const Case cases[] = {
        {"onto a stack of 50", 60, 50, 60, 49, 11},
        {"a new stack of 150", 150, 0, 150, 99, 51},
        {"onto a full stack", 10, 99, 10, 0, 10},
        {"a new stack of 7", 7, 0, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItemManager::Instance().ClearAll();
        BagChip(kRedSerial, 6351, c.bag);
        std::vector<std::pair<uint16_t, uint8_t>> stored;
        // An entry with count 0 would still be an entry, so the cases without a stack open an
        // empty list.
        if (c.stored > 0) stored.emplace_back(kRed, c.stored);
        OpenWith(stored);
        ClearChatLogLines();
        CChipWarehouseManager& m = CChipWarehouseManager::Instance();
        m.RequestMove(c.asked, kRedSerial, ChipWarehouseMove::kPut);
        // With nothing to send there is no answer to wait for, so the warning must be there as
        // soon as RequestMove returns. One case comes this way, which is why its text can be
        // written out with the 10.
        if (c.sent == 0) {
            EXPECT_FALSE(m.Busy()) << "nothing sent";
            EXPECT_TRUE(IsChipWarehouseWarningOpen());
            EXPECT_EQ(CChipWarehouseWarningWnd::Instance().Message(), u"10 chips did not fit");
        } else {
            const std::vector<uint8_t>* put = connection_.AwaitAnswer(7827);
            ASSERT_NE(put, nullptr);
            // The put names the bag item by its 32-bit serial, high byte first, after the two
            // bytes of the record id. The count is the single byte that follows, at offset 6.
            EXPECT_EQ(game_peer_test::Be32(*put, 2), static_cast<uint32_t>(kRedSerial));
            EXPECT_EQ((*put)[6], c.sent);
            EXPECT_FALSE(IsChipWarehouseWarningOpen()) << "the warning waits for the answer";
            Answer(7828, 0, kRed, static_cast<uint8_t>(c.sent));
            // The stored count moves by what was sent and not by what was asked: 50 + 49 gives 99,
            // and 0 + 7 gives 7.
            EXPECT_EQ(StoredCount(kRed), c.stored + c.sent);
            const std::string text = "stored Red chip x" + std::to_string(c.sent);
            EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{std::u16string(text.begin(), text.end())}));
            EXPECT_EQ(IsChipWarehouseWarningOpen(), c.warned > 0);
            if (c.warned > 0) {
                const std::string warn = std::to_string(c.warned) + " chips did not fit";
                EXPECT_EQ(CChipWarehouseWarningWnd::Instance().Message(), std::u16string(warn.begin(), warn.end()));
            }
        }
        // Both windows have to be gone before the next case. An old warning would fail the check
        // that it waits for the answer, and an open warehouse would spoil the wait in OpenWith.
        CloseChipWarehouseWarning();
        CloseChipWarehouse();
    }
}

TEST_F(ChipWarehouseTest, AFullWarehouseRefusesANewStackButNotAChipJoiningOne) {
    BagChip(kRedSerial, 6351, 3);
    BagChip(kBlueSerial, 6352, 3);
    OpenWith({{kRed, 10}});
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    // Fill the list up to the capacity with the core chip, which never merges.
    for (int32_t i = 1; i < CChipWarehouseManager::kCapacity; ++i) m.AddChip(kCore, 1);
    ASSERT_EQ(m.Stored().size(), 300u);
    ClearChatLogLines();
    // No blue chip is stored, so this put would need entry 301. It is refused on the client before
    // anything is sent, and the log says why.
    m.RequestMove(3, kBlueSerial, ChipWarehouseMove::kPut);
    EXPECT_FALSE(m.Busy());
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"warehouse full"}));
    // The red put needs no new entry, since 10 + 3 stays below 99 in the stack that is already
    // there. A check of the capacity alone would wrongly refuse it.
    m.RequestMove(3, kRedSerial, ChipWarehouseMove::kPut);
    EXPECT_TRUE(m.Busy()) << "the red chip joins its stack";
    ASSERT_NE(connection_.AwaitAnswer(7827), nullptr);
}

TEST_F(ChipWarehouseTest, TakesLowerOrRemoveTheStackAndNeverAddAnEntry) {
    ScopedIconPictures pictures;  // a press on a stored icon starts a drag
    OpenWith({{kRed, 20}, {kBlue, 1}});
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    ClearChatLogLines();
    m.RequestMove(5, kRedStored, ChipWarehouseMove::kTake);
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(7825);
    ASSERT_NE(take, nullptr);
    // A take names the chip by its 16-bit table id and not by the entry number: 700000003 goes out
    // as 3. The count is the byte after it.
    EXPECT_EQ(game_peer_test::Be16(*take, 2), kRed);
    EXPECT_EQ((*take)[4], 5);
    EXPECT_EQ((*take)[5], 0) << "the bag tab";
    // Clicks and drops wait while the request is answered.
    const size_t takesSent = Received(7825);
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    hand_->DoubleClick(StoredIconOf(kBlueStored));
    hand_->Drag(StoredIconOf(kBlueStored), w.BagIcon(0));
    EXPECT_EQ(Received(7825), takesSent);
    // The answer carries chip 0 and count 0, yet the stack falls from 20 to 15 and the log says
    // x5. The client therefore takes both from the request it remembers, not from the answer.
    Answer(7826, 0, 0, 0);
    EXPECT_EQ(Received(7825), takesSent) << "nothing was waiting to be sent";
    EXPECT_EQ(StoredCount(kRed), 15);
    // The same double click that was ignored above goes through now that the manager is free. The
    // stack holds one chip, so taking it must remove the entry and not leave one with count 0.
    hand_->DoubleClick(StoredIconOf(kBlueStored));
    ASSERT_NE(connection_.AwaitAnswer(7825), nullptr);
    Answer(7826, 0, 0, 0);
    EXPECT_EQ(m.Stored().size(), 1u) << "the last blue chip left the list";
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"took Red chip x5", u"took Blue chip x1"}));
}

TEST_F(ChipWarehouseTest, RefusedAnswersLogTheirTextAndTheFatalOnesClose) {
    struct Case {
        uint16_t id;
        int32_t result;
        const char16_t* text;
        bool closes;
    };
    // The answer's id and its result choose the text together: -2 gives err 2 for 7828 but err 3
    // for 7826. The cases that leave the window open come first, and the two that close it come
    // last.
    const Case cases[] = {
        {7828, -2, u"chip err 2", false}, {7826, -2, u"chip err 3", false}, {7828, -3, u"chip err 4", false},
        {7826, -3, u"chip err 5", false}, {7828, -1, u"chip err 1", true},  {7826, -9, u"ware err 99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The window stays open across the refusals that do not close it, so it is opened again
        // only after a case that did. OpenWith must not be called on an open window.
        if (!IsChipWarehouseOpen()) OpenWith({{kRed, 20}});
        ClearChatLogLines();
        // The request is a take in every case, even where 7828 answers it. It is there to make the
        // manager busy, and the text follows the answer's id, not the kind of request.
        CChipWarehouseManager::Instance().RequestMove(1, kRedStored, ChipWarehouseMove::kTake);
        ASSERT_TRUE(CChipWarehouseManager::Instance().Busy());
        Answer(c.id, c.result, c.id == 7828 ? kRed : 0, 1);
        EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{c.text}));
        EXPECT_EQ(IsChipWarehouseOpen(), !c.closes);
        // The count can only be checked while the list exists. It must still be 20: a refused take
        // removes nothing and a refused 7828 adds nothing, though it names the red chip with count
        // 1.
        if (IsChipWarehouseOpen()) {
            EXPECT_EQ(StoredCount(kRed), 20);
        }
    }
}

TEST_F(ChipWarehouseTest, TheFilterHidesKindsAndSurvivesReopeningButTheSortDoesNot) {
    OpenWith({{kBlue, 1}, {kRed, 1}, {kCore, 1}});
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    // The server's order is blue, red, core. The first click gives blue, core, red, so the last
    // place shows that the list was really sorted.
    hand_->Click(test_hand::ControlById(w, CChipWarehouseWnd::kSortName));
    EXPECT_EQ(m.Stored()[0].name, u"Blue chip");
    EXPECT_EQ(m.Stored()[2].name, u"Red chip");
    hand_->Click(test_hand::ControlById(w, CChipWarehouseWnd::kSortName));
    EXPECT_EQ(m.Stored()[0].name, u"Red chip") << "the second click sorts downwards";
    for (int32_t k = 0; k < 8; ++k) hand_->Click(w.FilterButton(k));  // each toggles its kind off
    EXPECT_EQ(w.StoreIcon(0).serial, 0) << "every kind hidden";
    EXPECT_EQ(w.StoreBar().max, 1);
    EXPECT_EQ(w.CountText(), u"   3/ 300") << "hidden chips still count";
    // Filter kinds count from the chip types: red's type 10 is kind 0 and blue's type 11 is kind
    // 1. A second click on button 1 brings the blue chip back alone.
    hand_->Click(w.FilterButton(1));
    EXPECT_EQ(w.StoreIcon(0).serial, kBlueStored) << "only the blue chip's kind shows";
    CloseChipWarehouse();
    // Closing stores the filter in the low byte of this option, one bit for each kind, with a set
    // bit meaning hidden. Only kind 1 is shown, so only bit 1 is clear: 0xFF without 0x02 is 0xFD.
    EXPECT_EQ(GetClientSettings().block.OptionValues[12] & 0xFF, 0xFD);
    // Blue is sent first on purpose. The sort left by the second click would put red first, so
    // blue in front shows that the sort was dropped. Filter(k) is true for a hidden kind.
    OpenWith({{kBlue, 1}, {kRed, 1}});
    EXPECT_TRUE(m.Filter(0));
    EXPECT_FALSE(m.Filter(1));
    EXPECT_EQ(m.Stored()[0].name, u"Blue chip") << "the list comes in the server's order again";
}

// The chip under the mouse is named in the chip block; a name or an effect
// wider than its label is cut and ends with the leader.
TEST_F(ChipWarehouseTest, TheChipUnderTheMouseIsDescribedAndALongTextIsCutWithALeader) {
    // This local is destroyed when the test body ends, before TearDown runs. That is why the
    // warehouse is closed at the end of the body and not left to the fixture.
    vanta_test::ScopedHeadlessFontSlots slots;
    const std::string layouts = tools::SampleWindowParamDocument();
    ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
    constexpr int32_t kLongStored = kChipEntryOffset + 6;
    OpenWith({{kRed, 3}, {6, 2}});
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    hand_->MoveTo(StoredIconOf(kRedStored));
    // The description follows the mouse through the window's frames, so frames have to run after
    // the move before the labels are read.
    hand_->Frames(2);
    EXPECT_EQ(w.ChipName(), u"Red chip");
    EXPECT_EQ(w.ChipNameLabel().DisplayText(), u"Red chip") << "a short name is shown whole";
    hand_->MoveTo(StoredIconOf(kLongStored));
    hand_->Frames(2);
    ASSERT_EQ(w.ChipName(), u"Resplendent crimson overdrive");
    for (const vanta::CStatic* label : {&w.ChipNameLabel(), &w.ChipEffectLabel()}) {
        const std::u16string& shown = label->DisplayText();
        const std::u16string full = label->GetText();
        // The size is checked first because the lines below subtract 3 from an unsigned number,
        // which would wrap round for a shorter text.
        ASSERT_GT(shown.size(), 3u) << "the label keeps the start of its text";
        EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
        // Without its last three characters the shown text must be an exact start of the full one.
        // GetText still gives the whole text, so the cut affects only what is displayed.
        EXPECT_EQ(full.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
        EXPECT_LT(shown.size(), full.size());
    }
    CloseChipWarehouse();  // before the font slots go
}

// The realm's warehouse: its opening, a put by a double click on the bag
// icon and a take through the quantity dialog, each answered by the realm.
TEST_F(ChipWarehouseTest, TheRealmsWarehouseTakesAPutAndGivesATakeBack) {
    ScopedIconPictures pictures;  // a press on a stored icon starts a drag
    // The windows' layouts: the quantity dialog's edit and buttons have their places.
    const std::string layouts = tools::SampleWindowParamDocument();
    ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
    // The session keeps its own stock and builds its answers from the requests as they arrived, so
    // its counts can be compared with the client's after each move.
    realm::ChipWarehouseSession session;
    for (const realm::RealmItem& chip : realm::ChipWarehouseBagItems()) {
        BagChip(static_cast<int32_t>(chip.serial), static_cast<int32_t>(chip.itemId), chip.count);
    }
    for (const std::vector<uint8_t>& r : session.OpeningRecords()) Send(r);
    // OpenWith is not used here, so the test itself waits for the whole opening: the window open,
    // visible, and with the realm's three stored chips in the list.
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        return IsChipWarehouseOpen() && CChipWarehouseWnd::Instance().IsVisible() &&
               CChipWarehouseManager::Instance().Stored().size() == 3;
    }));
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    w.Activate();
    ASSERT_EQ(StoredCount(kRed), 80);
    // Passes the client's request to the session and sends back the records it answers with. Call
    // it after the action that sends the request. The ASSERTs inside leave only the lambda, not
    // the test.
    const auto answer = [&](uint16_t id) {
        const std::vector<uint8_t>* request = connection_.AwaitAnswer(id);
        ASSERT_NE(request, nullptr);
        for (const std::vector<uint8_t>& r : session.Answer(*request)) Send(r);
        ASSERT_TRUE(game_peer_test::PollUntil([] { return !CChipWarehouseManager::Instance().Busy(); }));
    };
    // Thirty red chips onto the stack of eighty: 19 are stored, the warning names 11.
    ASSERT_EQ(w.BagIcon(0).serial, kRedSerial);
    hand_->DoubleClick(w.BagIcon(0));
    answer(7827);
    EXPECT_EQ(session.Stored(kRed), 99);
    EXPECT_EQ(StoredCount(kRed), 99);
    // The bag is waited for separately, since the manager can be free before the item's new count
    // has arrived. Of the 30 chips 19 were stored, which leaves 11.
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        const ItemRecord* red = CItemManager::Instance().FindItem(kRedSerial);
        return red != nullptr && red->Count == 11;
    })) << "the bag keeps what did not fit";
    EXPECT_TRUE(IsChipWarehouseWarningOpen());
    CloseChipWarehouseWarning();
    // Five of the twelve blue chips through the quantity dialog (kind 22).
    EXPECT_TRUE(StoredIconOf(kBlueStored).HasPicture()) << "without a picture a press starts no drag";
    // A drag from a stack of twelve asks how many to take, so no request is sent until the dialog
    // is confirmed.
    hand_->Drag(StoredIconOf(kBlueStored), w.BagIcon(0));
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    CMoveItem& dialog = CMoveItem::Instance();
    hand_->CheckReach(true);
    hand_->Click(dialog.edit);
    hand_->Type(u"5");
    hand_->Key(platform::VK_RETURN);
    hand_->Click(dialog.okButton);
    answer(7825);
    EXPECT_EQ(session.Stored(kBlue), 7);
    EXPECT_EQ(StoredCount(kBlue), 7);
    // Five chips come out of the warehouse, 12 - 5 = 7, and the bag ends with 6 under the same
    // serial. They joined the one blue chip already there and did not make a new item.
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        const ItemRecord* blue = CItemManager::Instance().FindItem(kBlueSerial);
        return blue != nullptr && blue->Count == 6;
    })) << "the taken chips join the bag's blue chip";
    CloseChipWarehouse();
    // Closing the warehouse tells the server with 7823. The test waits here because the record
    // needs time to reach the peer.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return Received(7823) == 1; }));
}

}  // namespace
