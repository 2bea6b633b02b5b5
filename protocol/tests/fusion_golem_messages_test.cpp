// Fusion, assembly, golem list, stamp card and daily dungeon records through
// the game receive table: lists into their windows or deferred events,
// results into texts and window states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/daily_tables.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/fusion_services.h"
#include "protocol/golem_list.h"
#include "protocol/item_services.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/material_window.h"
#include "windows/golem/golem_list.h"
#include "windows/guide/login_stamp.h"
#include "windows/guide/stamp_cards.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/potential_force_window.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::U32List;

// The success text begins with a space because the item's name is put in front of it. Result -6
// has two texts, one for the chat and one for the box.
constexpr char kFusionGolemTexts[] =
    "GAME_IRIS_CARD_ASSEMBLE_OK,\" assembled\"\n"
    "GAME_IRIS_CARD_ASSEMBLE_ERR2,\"assemble 2\"\n"
    "GAME_IRIS_CARD_ASSEMBLE_ERR6,\"assemble 6\"\n"
    "GAME_IRIS_CARD_ASSEMBLE_ERR6_DLG,\"assemble 6 box\"\n"
    "GAME_FUSIONRELEASE_ERR0,\"release 0\"\n"
    "GAME_FUSIONRELEASE_ERR3,\"release 3\"\n"
    "GAME_GOLEMLIST_SEARCHLIST_NOTITEM_ERR,\"no golem\"\n";

// Each test packs a message with LayoutRecord, sends it through Parse and reads the session, list
// or request object that a window would show, or the event queued for it. Those objects are shared
// by all tests, so SetUp empties them. The two close requests to the server are replaced by
// counters, which lets a test see when a list was turned away.
class FusionGolemMessagesTest : public message_test::MessageTest {
protected:
    FusionGolemMessagesTest() : MessageTest(kFusionGolemTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // The item's name is later expected as "Item1002" in the assembly text.
        game_test::LoadItems({{1002, "CARD", {}}});
        CItemManager::Instance().ClearAll();
        IrisCardAssembleRequest::Get() = IrisCardAssembleRequest{};
        CloseFusionReleaseWnd();
        ClosePotentialForceWnd();
        FusionReleaseSession::Instance().Reset();
        PotentialForceSession::Instance().Reset();
        GolemSearchList::Instance().Reset();
        GetLoginStampState() = LoginStampState{};
        ItemServiceSends& sends = GetItemServiceSends();
        // The comma expression counts the call and then returns 0 as the result of the send. The
        // windows were closed above, before the counters were in place, so closing them cannot add
        // to the counts.
        sends.potentialForceClose = [this] { return ++forceCloses_, 0; };
        sends.fusionReleaseClose = [this] { return ++releaseCloses_, 0; };
    }
    void TearDown() override {
        // The counting sends hold this, so the defaults must be back before the fixture is
        // destroyed.
        GetItemServiceSends() = DefaultItemServiceSends();
        CItemManager::Instance().ClearAll();
        MessageTest::TearDown();
    }
    // The tests vary the id, the name and the type mask; the other fields stay fixed.
    static std::vector<uint8_t> Golem(uint32_t id, const std::string& name, uint32_t typeMask) {
        return LayoutRecord<GolemListEntryMsg>(id, TextBytes(name), TextBytes("hello"), 0u, 0, typeMask);
    }
    // Gives the ids in the list's own order, including golems that are kept but not listed, so
    // both reordering and removal can be checked.
    static std::vector<uint32_t> GolemIds() {
        std::vector<uint32_t> ids;
        for (const GolemSearchEntry& e : GolemSearchList::Instance().Entries()) ids.push_back(e.golemId);
        return ids;
    }
    int32_t forceCloses_ = 0;
    int32_t releaseCloses_ = 0;
};

TEST_F(FusionGolemMessagesTest, AssemblyTakesHeldCardsAndKeepsTheChoiceAfterMinusSix) {
    realm::RealmItem card;
    card.serial = 70;
    card.itemId = 1002;
    realm::RealmItem copy = card;
    copy.serial = 72;
    // The cards must be held before the assembly list arrives, because the list names serials and
    // the request keeps item ids. Serials 70 and 72 are two copies of item 1002.
    ASSERT_EQ(Parse(realm::ItemListShortRecord({card, copy})), 0);
    EXPECT_EQ(Parse(LayoutRecord<IrisCardAssembleListMsg>(U32List{70, 71, 72}, 9u, 1, 2)), 0);
    IrisCardAssembleRequest& request = IrisCardAssembleRequest::Get();
    EXPECT_EQ(request.bases, (std::vector<uint32_t>{1002})) << "71 is not held; two copies give one card";
    EXPECT_EQ(request.fee, 9u);
    EXPECT_EQ(request.bpFlag, 1);
    EXPECT_EQ(request.bonusRate, 2);

    // The result message carries no item, so the success text takes the name from the last
    // request, which is filled in by hand here.
    request.last.baseItemId = 1002;
    EXPECT_EQ(Parse(LayoutRecord<IrisCardAssembleResultMsg>(1, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Item1002 assembled"}));
    // The result travels as an unsigned byte, so -6 is sent as 250 and must be read back as
    // signed. Its second field replaces the bonus rate of 2.
    EXPECT_EQ(Parse(LayoutRecord<IrisCardAssembleResultMsg>(static_cast<uint8_t>(-6), 42)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"assemble 6"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"assemble 6 box"}));
    EXPECT_EQ(request.bonusRate, 42) << "-6 brings the new bonus rate";
    EXPECT_EQ(Parse(LayoutRecord<IrisCardAssembleResultMsg>(static_cast<uint8_t>(-2), 0)), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"assemble 2"}));
    EXPECT_FALSE(IsIrisCardAssembleWndOpen());
}

TEST_F(FusionGolemMessagesTest, ListsGoToTheWindowOrThroughTheirEvents) {
    // With 0 as the last field the list goes straight into the session and no event is queued;
    // with 1 or 2, as below, it goes through the deferred queue.
    EXPECT_EQ(Parse(LayoutRecord<FusionReleaseListMsg>(U32List{4, 5}, 0)), 0);
    EXPECT_EQ(FusionReleaseSession::Instance().Serials(), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(FrontEvent(), 0);
    U32List hundred(100);
    for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<uint32_t>(i + 1);
    EXPECT_EQ(Parse(LayoutRecord<FusionReleaseListMsg>(hundred, 1)), 0);
    std::vector<uint32_t> words;
    // The event data is a count followed by the serials, so a hundred serials need 101 words and
    // the last one is words[100].
    EXPECT_EQ(FrontEvent(&words, 101), kEventFusionReleaseList);
    EXPECT_EQ(words[0], 100u);
    EXPECT_EQ(words[100], 100u);
    // FrontEvent looks at the head of the queue, so the old event has to go before the next one
    // can be checked.
    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(LayoutRecord<PotentialForceListMsg>(U32List{8}, 0)), 0);
    EXPECT_EQ(PotentialForceSession::Instance().Serials(), (std::vector<uint32_t>{8}));
    EXPECT_EQ(Parse(LayoutRecord<PotentialForceListMsg>(U32List{8, 9}, 2)), 0);
    EXPECT_EQ(FrontEvent(&words, 3), kEventPotentialForceList);
    // The leading 2 is the number of serials, not the 2 sent as the message's last field.
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 8, 9}));
    EXPECT_EQ(forceCloses_ + releaseCloses_, 0);
    // A full queue: the server hears the close instead.
    for (int32_t i = 0; i < kDeferredEventSlots; ++i) PostDeferredEvent(5, nullptr, 0);
    // Both lists ask for the deferred route, which has no free slot left, and each must trigger
    // its own close exactly once.
    EXPECT_EQ(Parse(LayoutRecord<FusionReleaseListMsg>(U32List{4}, 1)), 0);
    EXPECT_EQ(Parse(LayoutRecord<PotentialForceListMsg>(U32List{4}, 1)), 0);
    EXPECT_EQ(releaseCloses_, 1);
    EXPECT_EQ(forceCloses_, 1);
}

TEST_F(FusionGolemMessagesTest, FusionReleaseResultsCloseBothWindows) {
    // 253 is -3 as a signed byte and picks the text "release 3". 7 has no text, so three results
    // leave two lines in the chat and two in the box.
    for (uint8_t result : {0, 253, 7}) {
        EXPECT_EQ(Parse(LayoutRecord<FusionReleaseResultMsg>(result)), 0);
        EXPECT_FALSE(IsFusionReleaseWndOpen());
    }
    EXPECT_EQ(TakeChatTexts(), (Texts{u"release 0", u"release 3"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"release 0", u"release 3"}));
}

TEST_F(FusionGolemMessagesTest, GolemListEntriesAndItemMatchesReachTheList) {
    // The name has 28 characters and is cut to "Alpha golem with a ", with the trailing space as
    // the 19th.
    EXPECT_EQ(Parse(Golem(1, "Alpha golem with a long name", 1)), 0);
    EXPECT_EQ(Parse(Golem(2, "Beta", 2)), 0);
    EXPECT_EQ(Parse(Golem(3, "Gamma", 16)), 0);
    // The repeated id is ignored whole. Had its type mask of 1 replaced the 16, golem 3 would be
    // listed and the count below would be 3.
    EXPECT_EQ(Parse(Golem(3, "Gamma again", 1)), 0);
    EXPECT_EQ(Parse(Golem(0xFFFFFFFF, "Negative", 1)), 0);
    EXPECT_EQ(GolemIds(), (std::vector<uint32_t>{1, 2, 3})) << "a known or negative id is not listed again";
    const GolemSearchList& list = GolemSearchList::Instance();
    EXPECT_EQ(list.Entries()[0].name.size(), 19u) << "names are cut to 19 characters";
    EXPECT_EQ(list.ListedCount(), 2) << "type mask 16 shares no bit with 15";
    // A hit moves a listed golem to the front, so 2 passes 1. The id 0 belongs to no entry and
    // changes nothing.
    EXPECT_EQ(Parse(LayoutRecord<GolemSearchHitMsg>(2u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<GolemSearchHitMsg>(3u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<GolemSearchHitMsg>(0u)), 0);
    EXPECT_EQ(GolemIds(), (std::vector<uint32_t>{2, 1, 3})) << "golem 3 is not listed, so it does not match";
    EXPECT_EQ(list.Entries()[0].matchType, GolemSearchList::kItemMatch);
    EXPECT_EQ(Parse(LayoutRecord<GolemListRemoveMsg>(2u, 0u)), 0);
    // Removing the id -1 has no effect, just as adding it had none.
    EXPECT_EQ(Parse(LayoutRecord<GolemListRemoveMsg>(0xFFFFFFFFu, 0u)), 0);
    EXPECT_EQ(GolemIds(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(Parse(LayoutRecord<GolemSearchEndMsg>()), 0);
    EXPECT_TRUE(TakeBoxTexts().empty()) << "silent while the window is closed";
}

TEST_F(FusionGolemMessagesTest, StampCardsAndDailyDungeon) {
    // The stamp windows need a desktop. This one lives on the stack, so the windows must be closed
    // and the instance cleared before the test returns.
    vanta::CCtrlDesktop desktop;
    vanta::CCtrlDesktop::SetInstance(&desktop);
    ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0),
              1);
    // After the id, name, size and background come groups of five: x, y, width, height and
    // picture. A group at (0, 0) ends the places, so campaign 9 has two and campaign 12 has none.
    const std::string campaigns = "9,Harvest,300,200,bg.tga,20,20,48,48,a.tga,80,20,48,48,a.tga,0,0,0,0,x.tga\r\n"
                                  "12,Empty,300,200,bg.tga,0,0,0,0,a.tga\r\n";
    ASSERT_TRUE(CEverydayStampContainer::Instance().Load(campaigns.data(), campaigns.size()));
    const LoginStampState& state = GetLoginStampState();
    EXPECT_EQ(Parse(LayoutRecord<EveryDayIconValueMsg>(1)), 0);
    EXPECT_TRUE(CEveryDayIcon::Instance().IsCreated());
    // The fields are the campaign, with 0 for the daily card, the stamp count and the mode. The
    // count is stored even though mode 3 opens no window.
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(0, 12u, 3)), 0);
    EXPECT_EQ(state.dailyCount, 10) << "at most ten stamps";
    EXPECT_FALSE(CEveryDayStampWnd::Instance().IsCreated()) << "mode 3 opens nothing";
    // Mode 2 marks the last stamp as new: with a count of 3 that is slot 2, and the slots from 3
    // on stay without a picture.
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(0, 3u, 2)), 0);
    ASSERT_TRUE(CEveryDayStampWnd::Instance().IsCreated());
    const std::vector<StampSlot>& daily = CEveryDayStampWnd::Instance().Slots();
    ASSERT_EQ(daily.size(), 10u);
    EXPECT_EQ(daily[2].picture, kStampPictureBase + 2);
    EXPECT_EQ(daily[3].picture, 0);
    EXPECT_NE(daily[2].pressedAtMs, 0u) << "the new stamp is pressed";
    EXPECT_EQ(daily[1].pressedAtMs, 0u);
    // Mode 1 shows the same three stamps again and clears the press time of slot 2. The reference
    // daily is read again afterwards, so the window must keep the same slot list.
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(0, 3u, 1)), 0);
    EXPECT_EQ(daily[2].pressedAtMs, 0u) << "a refresh without a new stamp";
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(9, 46u, 1)), 0);
    EXPECT_EQ(state.campaignId, 9);
    ASSERT_TRUE(CCampaignStampWnd::Instance().IsCreated());
    EXPECT_EQ(std::u16string(CCampaignStampWnd::Instance().GetText()), u"Harvest");
    EXPECT_EQ(CCampaignStampWnd::Instance().Width(), 300);
    ASSERT_EQ(CCampaignStampWnd::Instance().Slots().size(), 2u) << "the places up to (0, 0)";
    EXPECT_NE(CCampaignStampWnd::Instance().Slots()[1].picture, 0) << "a count above the places fills them all";
    // Mode 0 closes the campaign card.
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(9, 46u, 0)), 0);
    EXPECT_FALSE(CCampaignStampWnd::Instance().IsCreated());
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(12, 1u, 1)), 0);
    EXPECT_FALSE(CCampaignStampWnd::Instance().IsCreated()) << "a campaign without places has no card";
    EXPECT_EQ(Parse(LayoutRecord<LoginStampCardMsg>(7, 1u, 2)), 0);
    EXPECT_FALSE(CCampaignStampWnd::Instance().IsCreated()) << "nor one without a record";
    // The windows go first, while the desktop they were created on still exists.
    CloseLoginStampWnds();
    EXPECT_FALSE(CEveryDayIcon::Instance().IsCreated());
    EXPECT_FALSE(CEveryDayStampWnd::Instance().IsCreated());
    desktop.Destroy();
    vanta::CCtrlDesktop::SetInstance(nullptr);
    const std::string none;
    // The container is shared, so the two test campaigns are replaced before other tests use it.
    CEverydayStampContainer::Instance().Load(none.data(), none.size());

    EXPECT_EQ(Parse(LayoutRecord<DailyDungeonListMsg>(12u, ByteList{4, 6})), 0);
    std::vector<uint32_t> words;
    EXPECT_EQ(FrontEvent(&words, 4), kEventDailyDungeon);
    // The number of codes is put in front: two codes, then the value 12, then 4 and 6.
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 12, 4, 6}));
    GetDeferredEventQueue().Reset();
    // The queue was emptied just before, so 0 shows that a list that is too long is dropped whole
    // and not shortened.
    EXPECT_EQ(Parse(LayoutRecord<DailyDungeonListMsg>(12u, ByteList(6, 1))), 0);
    EXPECT_EQ(FrontEvent(), 0) << "six codes exceed the field";
}

}  // namespace
