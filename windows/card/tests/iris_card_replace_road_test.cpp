// The iris card replacement window on its real road: the realm's card slot
// session gives the player a sword with two cards set and three carried
// cards; the item details' card button sends 7600; the answers (7601, the
// slot state 7621) open and fill the window; a card dropped or
// double-clicked goes out as 7606 or 7611, which the peer reads field by
// field; the realm's answers (7607, 2517, 7621) refill the window. The
// multi system panel's combination request (7632) and a refusal that frees
// the window and the panel again close the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/item_samples.h"
#include "tools/material_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/material_card_replace.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/ui_state.h"
#include "platform/os/url_opener.h"
#include "services/game_entry_state.h"
#include "services/log/log_lines.h"
#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "windows/card/iris_card_images.h"
#include "windows/card/iris_card_multi_sys_wnd.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/card/tests/card_realm_fixture.h"
#include "windows/item/item_info.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

class IrisCardReplaceRoadTest : public CardRealmRoadTest<realm::CardReplaceSession> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenDesktop(tools::MaterialSampleTexts() + "GAME_RELEASE_ABILITY_STR_UP,\"STR\"\r\n",
                                            platform::Size{1280, 1024}));
        const std::string items = tools::CardSampleItemRows() +
                                  tools::FullItemRow({{0, "5002"}, {3, "Short sword"}, {5, "SHORT_SWORD"}});
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        const std::string cards = tools::CardSampleCardTable();
        ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 65001));
        const std::string vectors = tools::CardSampleAbilityVectors();
        ASSERT_TRUE(CAbilityVectorContainer::Instance().Load(vectors.data(), vectors.size(), 65001));
        // The combination table keeps what it read: its row is read once.
        if (CCombinationContainer::Instance().Find(2) == nullptr) {
            const std::string combos = "2,Ember wings,9003,9005,0,0,COMB_DAMAGE_DOWN,Blazing wings,7,1,1,1\r\n";
            ASSERT_TRUE(CCombinationContainer::Instance().Load(combos.data(), combos.size(), 65001));
        }
        CItemManager::Instance().ClearAll();
        GetIrisMultiSysState() = IrisMultiSysState{};
        ASSERT_NO_FATAL_FAILURE(EnterGame());
        for (const std::vector<uint8_t>& r : session_.OpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1138) != nullptr; }));
    }
    void TearDown() override {
        CloseIrisCardMultiSysWnd();
        CloseIrisCardReplaceWnd();
        CloseItemInfo();
        LeaveGame();
    }
    // The sword's details, its card button, and the realm's answers.
    void OpenReplace(int32_t look = 0) {
        const ItemRecord* sword = CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kCardSwordSerial));
        ASSERT_NE(sword, nullptr);
        OpenItemInfo(0, 0, sword->Master, static_cast<int32_t>(realm::kCardSwordSerial), look);
        CItemInfo::Instance().AskCardReplace();
        const std::vector<uint8_t>* open = connection_.AwaitAnswer(7600);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(Be32(*open, 2), realm::kCardSwordSerial);
        PeerAnswers(*open);
        ASSERT_TRUE(PollUntil([] { return IsIrisCardReplaceWndOpen() && CIrisCardReplaceWnd::Instance().Model().Compared(); }));
    }
    // Frames until the effects of an answer have played.
    static void RunEffects() {
        CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
        SetFrameDeltaTime(0.25f);
        for (int i = 0; i < 10 && (window.EffectsPlaying() || window.Model().Waiting()); ++i) {
            window.DrawAlt();
            window.Update();
        }
        SetFrameDeltaTime(0.0f);
    }
    static int32_t DeckCellOf(uint32_t serial) {
        const auto& deck = CIrisCardReplaceWnd::Instance().Model().Deck(0);
        for (size_t i = 0; i < deck.size(); ++i) {
            if (deck[i].serial == serial) return static_cast<int32_t>(i);
        }
        return -1;
    }
    static std::vector<int32_t> SlotIds() {
        std::vector<int32_t> ids;
        for (const IrisCardSlotEntry& c : CIrisCardReplaceWnd::Instance().Model().SlotCards()) ids.push_back(c.cardId);
        return ids;
    }

    // The card pictures' default: a carried card the player presses has a
    // picture to drag.
    ScopedIconPictures pictures_{{{8, "10000000iris_s.png"}}};
};

TEST_F(IrisCardReplaceRoadTest, ACarriedCardIsSetAndASlotCardTakenOut) {
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{9001, 9003}));
    EXPECT_EQ(window.Model().Capacity(), 7);
    EXPECT_EQ(std::u16string(window.ItemName().GetText()), u"Short sword");
    EXPECT_EQ(std::u16string(window.TypeName().GetText()), u"Weapon");
    EXPECT_EQ(std::u16string(window.SlotNumber().GetText()), u"7/10");
    EXPECT_EQ(window.Model().Deck(0).size(), 3u) << "Gale hawk, Ember fox, Evening star";
    EXPECT_EQ(std::u16string(window.ElementStatic(0).GetText()), u"22") << "fire: 10 + 12";
    EXPECT_EQ(std::u16string(window.VectorCell(0, 0).GetText()), u"Strength");
    EXPECT_EQ(std::u16string(window.VectorCell(1, 0).GetText()), u"7");
    EXPECT_TRUE(window.LockButton().IsEnabled());
    EXPECT_EQ(window.TotalTabCount(), 2) << "the sword is carried, not worn";

    // Gale hawk dragged onto the first empty slot.
    const int32_t hawk = DeckCellOf(1134);
    ASSERT_GE(hawk, 0);
    ASSERT_EQ(window.Model().Page(), 0);
    hand_->Drag(test_hand::At(window, CIrisCardReplaceWnd::DeckCellRect(hawk)),
                test_hand::At(window, CIrisCardReplaceWnd::SlotCellRect(2)));
    const std::vector<uint8_t>* insert = connection_.AwaitAnswer(7606);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->size(), 6u);
    EXPECT_EQ(Be32(*insert, 2), 1134u);
    EXPECT_TRUE(window.Model().Waiting());
    PeerAnswers(*insert);
    ASSERT_TRUE(PollUntil([] { return SlotIds().size() == 3; }));
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{9001, 9003, 9005}));
    EXPECT_TRUE(window.EffectsPlaying()) << "the slot effect of the insert";
    RunEffects();
    EXPECT_FALSE(window.Model().Waiting()) << "usable again once the effect played";
    ASSERT_EQ(window.Model().Deck(0).size(), 3u);
    ASSERT_GE(DeckCellOf(1134), 0);
    EXPECT_EQ(window.Model().Deck(0)[static_cast<size_t>(DeckCellOf(1134))].count, 1) << "one hawk left";

    // Morning star double-clicked out of slot 0.
    hand_->DoubleClick(test_hand::At(window, CIrisCardReplaceWnd::SlotCellRect(0)));
    const std::vector<uint8_t>* remove = connection_.AwaitAnswer(7611);
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(remove->size(), 5u);
    EXPECT_EQ(Be16(*remove, 2), 0);
    EXPECT_EQ((*remove)[4], 2) << "store kind: the bag";
    PeerAnswers(*remove);
    ASSERT_TRUE(PollUntil([] { return SlotIds().size() == 2; }));
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{9003, 9005}));
    RunEffects();
    EXPECT_GE(DeckCellOf(1139), 0) << "the card came back as a new stack";
}

// A pressed card follows the pointer: its picture is drawn centred on the
// pointer's place on the desktop while the button is held.
// The item icon carries the value the details window's icon shows it with.
TEST_F(IrisCardReplaceRoadTest, TheItemIconTakesTheDetailsWindowsLook) {
    OpenReplace(5002);
    const CItemIcon& icon = CIrisCardReplaceWnd::Instance().ItemIcon();
    EXPECT_EQ(icon.serial, static_cast<int32_t>(realm::kCardSwordSerial));
    EXPECT_EQ(icon.attachedItemId, 5002);
    // The element pictures stand over the attack and the defence values.
    for (int32_t k = 0; k < 14; ++k) {
        EXPECT_EQ(CIrisCardReplaceWnd::Instance().ElementPicture(k).imageId, 2256 + k % 7) << k;
    }
}

TEST_F(IrisCardReplaceRoadTest, AHeldCardIsDrawnUnderThePointer) {
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    const int32_t hawk = DeckCellOf(1134);
    ASSERT_GE(hawk, 0);
    hand_->Press(test_hand::At(window, CIrisCardReplaceWnd::DeckCellRect(hawk)));
    const vanta::Rect cell = CIrisCardReplaceWnd::SlotCellRect(4);
    const platform::Point at{cell.left + 9, cell.top + 7};
    hand_->MoveTo(test_hand::At(window, at));
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    window.DrawAlt();
    list.End();
    hand_->Release();
    const vanta::Rect abs = window.GetAbsRect();
    const float x = static_cast<float>(abs.left + at.x - kIrisSmallWidth / 2);
    const float y = static_cast<float>(abs.top + at.y - kIrisSmallHeight / 2);
    bool held = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) held = held || (q.x == x && q.y == y);
    }
    EXPECT_TRUE(held) << "the card's picture centred on the pointer";
}

TEST_F(IrisCardReplaceRoadTest, TheLockHintShowsOnceWithoutHoldingTheTabsAndTheWebIconOpensTheChannelsPage) {
    CCharaMngForCli::Get()->SetLockHintFlag(1);
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    EXPECT_TRUE(window.LockHintShown());
    EXPECT_EQ(CCharaMngForCli::Get()->GetLockHintFlag(), 0) << "the hint is shown once";
    RunEffects();
    EXPECT_FALSE(window.EffectsPlaying()) << "the hint does not hold the tabs";
    EXPECT_TRUE(window.LockHintShown()) << "it stays while the window is open";
    CloseIrisCardReplaceWnd();
    OpenReplace();
    EXPECT_FALSE(CIrisCardReplaceWnd::Instance().LockHintShown());

    // The web-page icon: the page of the account's channel.
    const std::string texts = "GAME_OPENIRISCARD_URL_HALVEX_JPN,\"https://halvex.example/iris\"\r\n"
                              "GAME_OPENIRISCARD_URL_KESTRIL_JPN,\"https://kestril.example/iris\"\r\n"
                              "GAME_OPENIRISCARD_URL_WARRENDY_JPN,\"https://warrendy.example/iris\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    platform::RecordingUrlOpener opener;
    platform::SetUrlOpenerBackend(&opener);
    const uint8_t portalStart = PortalStartFlag;
    const uint8_t portalKind = GetGameEntryState().loginPortalKind;
    for (const auto& [kind, start] : {std::pair<uint8_t, uint8_t>{0, 0}, {0, 1}, {3, 1}}) {
        GetGameEntryState().loginPortalKind = kind;
        PortalStartFlag = start;
        hand_->Click(test_hand::CaptionIcon(CIrisCardReplaceWnd::Instance(), 5));
    }
    PortalStartFlag = portalStart;
    GetGameEntryState().loginPortalKind = portalKind;
    platform::SetUrlOpenerBackend(nullptr);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://halvex.example/iris", "https://kestril.example/iris",
                                                      "https://warrendy.example/iris"}));
}

// The card button refuses a busy player first, whatever the item's lock.
TEST_F(IrisCardReplaceRoadTest, TheCardButtonRefusesABusyPlayerBeforeTheLockedSlots) {
    const int32_t serial = static_cast<int32_t>(realm::kCardSwordSerial);
    const ItemRecord* sword = CItemManager::Instance().FindItem(serial);
    ASSERT_NE(sword, nullptr);
    CItemManager::Instance().SetItemFlags(serial, sword->ItemFlags | 0x80u);
    OpenItemInfo(0, 0, sword->Master, serial, 0, 1);  // as the bag opens it: its actions allowed
    const vanta::CButton& button = CItemInfo::Instance().CardReplaceButton();
    ASSERT_TRUE(button.IsVisible());
    // A server-driven event runs (an NPC's talk): the player is busy.
    ClientStateWord |= kClientStateInEvent;
    ClearChatLogLines();
    hand_->Click(button);
    ClientStateWord &= ~kClientStateInEvent;
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(GetChatLogLines().back()->text, LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", 1));
    hand_->Click(button);
    EXPECT_EQ(GetChatLogLines().back()->text, LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", 10)) << "then the locked slots";
    EXPECT_TRUE(connection_.Received(7600).empty()) << "nothing asked";
}

TEST_F(IrisCardReplaceRoadTest, EveryRefusalMakesTheWindowUsableAgain) {
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    const std::vector<std::vector<uint8_t>> refusals = {
        realm::GameRecordWriter(7607).U32(static_cast<uint32_t>(-2)).Record(),
        realm::GameRecordWriter(7617).U32(static_cast<uint32_t>(-9)).Record(),  // no text for it, still freed
        realm::GameRecordWriter(7614).U8(static_cast<uint8_t>(-1)).Record(),
        realm::GameRecordWriter(7614).U8(static_cast<uint8_t>(-7)).Record(),
    };
    for (const std::vector<uint8_t>& r : refusals) {
        window.StartWaitingForPanel();
        ASSERT_TRUE(window.Model().Waiting());
        ASSERT_TRUE(connection_.Peer().Send(r));
        EXPECT_TRUE(PollUntil([&window] { return !window.Model().Waiting(); })) << "answer " << Be16(r, 0);
    }
}

TEST_F(IrisCardReplaceRoadTest, TheMultiSystemAsksForACombinationAndIsFreedByARefusal) {
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    ASSERT_TRUE(window.SetButton(1).IsVisible()) << "Ember fox is part of Ember wings";
    hand_->Click(test_hand::ControlById(window, CIrisCardReplaceWnd::kSetBtnFirst + 1));
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    ASSERT_TRUE(panel.IsCreated());
    panel.FinishSlide();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Mode(), 1);
    EXPECT_EQ(panel.CandidateCount(), 1);
    EXPECT_EQ(std::u16string(panel.ComboName().GetText()), u"Ember wings");
    ASSERT_EQ(panel.Members().size(), 2u);
    EXPECT_EQ(panel.Members()[0].state, 1) << "the key card";
    EXPECT_EQ(panel.Members()[1].state, 1) << "Gale hawk is carried";
    ASSERT_TRUE(panel.SetButton().IsEnabled());
    hand_->Click(test_hand::ControlById(panel, CIrisCardMultiSysWnd::kSetBtn));
    const std::vector<uint8_t>* combo = connection_.AwaitAnswer(7632);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->size(), 6u);
    EXPECT_EQ(Be16(*combo, 2), 2);
    EXPECT_EQ((*combo)[4], 1) << "the start slot";
    EXPECT_EQ((*combo)[5], 2) << "the store kind";
    EXPECT_TRUE(GetIrisMultiSysState().pending);
    EXPECT_TRUE(window.Model().Waiting());

    // A refusal with no text of its own still frees both.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(7633).U8(static_cast<uint8_t>(-6)).Record()));
    ASSERT_TRUE(PollUntil([] { return !GetIrisMultiSysState().pending; }));
    EXPECT_FALSE(window.Model().Waiting());

    // Granted: the realm sets Gale hawk after Ember fox; the panel slides shut.
    hand_->Click(test_hand::ControlById(panel, CIrisCardMultiSysWnd::kSetBtn));
    const std::vector<uint8_t>* again = connection_.AwaitAnswer(7632);
    ASSERT_NE(again, nullptr);
    PeerAnswers(*again);
    ASSERT_TRUE(PollUntil([] { return SlotIds().size() == 3; }));
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{9001, 9003, 9005}));
    ASSERT_TRUE(PollUntil([] { return !GetIrisMultiSysState().pending; }));
    EXPECT_EQ(panel.Slide(), CIrisCardMultiSysWnd::kClosing);
    panel.FinishSlide();
    EXPECT_FALSE(panel.IsCreated());
}

// The simple panel's rows scroll with a wheel turn over them, one row a turn,
// and the scroll bar follows; a wheel beside the panel leaves them. The list
// that has the focus once took the wheel wherever the pointer was, and the
// next frame put its rows back where the bar stood.
TEST_F(IrisCardReplaceRoadTest, TheSimplePanelsRowsScrollWithTheWheelOverThem) {
    if (CSmpleSetInfoContainer::Instance().FindByLabel(u"Any element") == nullptr) {
        const std::string presets = "1,Element,Any element,-1\r\n";
        ASSERT_TRUE(CSmpleSetInfoContainer::Instance().Load(presets.data(), presets.size(), 65001));
    }
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    hand_->Click(test_hand::ControlById(window, CIrisCardReplaceWnd::kSimpleBtn));
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    ASSERT_TRUE(panel.IsCreated());
    panel.FinishSlide();
    ASSERT_TRUE(panel.IsOpen());
    ASSERT_EQ(panel.Mode(), 0);
    const std::vector<std::u16string>& groups = CSmpleSetInfoContainer::Instance().Groups();
    const auto group = std::find(groups.begin(), groups.end(), u"Element");
    ASSERT_NE(group, groups.end());
    const vanta::CCtrlBase& rows = test_hand::ControlById(panel, CIrisCardMultiSysWnd::kListId);
    // A list four rows high: the seven elements scroll.
    auto* list = dynamic_cast<vanta::CListBox*>(const_cast<vanta::CCtrlBase*>(&rows));
    ASSERT_NE(list, nullptr);
    list->SetWindowPos(0, 0, 0, rows.Width(), 4 * std::max(list->itemHeight, 1), vanta::kSizeOnly);
    list->RecalcRows();
    ASSERT_EQ(list->visibleRows, 4);
    panel.SelectCategory(static_cast<int32_t>(group - groups.begin()), 0);
    panel.SelectCategory(0, 1);
    ASSERT_TRUE(panel.ElementMode());
    ASSERT_EQ(panel.ListCount(), 7);
    const vanta::CCtrlBase& bar = test_hand::ControlById(panel, 10262);
    ASSERT_TRUE(bar.IsVisible()) << "more rows than the list shows";
    hand_->Click(rows);  // the list takes the focus
    const vanta::Rect r = panel.GetAbsRect();
    hand_->Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(panel.ListTop(), 0) << "the pointer beside the panel";
    hand_->Wheel(rows, -2);
    EXPECT_EQ(panel.ListTop(), 1) << "one row a turn";
    EXPECT_EQ(panel.BarPosition(), 1) << "the bar follows";
    hand_->Wheel(rows, 1);
    EXPECT_EQ(panel.ListTop(), 0);
    EXPECT_EQ(panel.BarPosition(), 0);
}

// The panel's box around the combination's name stands around it wherever
// the client's window stands on the screen (the hand's stands away from the
// screen's corner).
TEST_F(IrisCardReplaceRoadTest, TheMultiSystemPanelsBoxStandsAroundTheCombinationName) {
    OpenReplace();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    ASSERT_TRUE(window.SetButton(1).IsVisible());
    hand_->Click(window.SetButton(1));
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    ASSERT_TRUE(panel.IsCreated());
    panel.FinishSlide();
    ASSERT_TRUE(panel.IsOpen());
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    panel.DrawAlt();
    list.End();
    const vanta::Rect name = panel.ComboName().GetAbsRect();
    bool boxed = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            boxed = boxed || (q.x == static_cast<float>(name.left + 2) && q.y == static_cast<float>(name.top + 2));
        }
    }
    EXPECT_TRUE(boxed) << "a box from the name's corner (2, 2) in";
}

TEST_F(IrisCardReplaceRoadTest, ANewAbilityListOfTheShownTotalsIsShownFromItsFirstEntry) {
    ASSERT_NO_FATAL_FAILURE(OpenReplace());
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    // Twelve vectors (values 1..12) for the totals shown: more than the list's ten rows.
    IrisSlotState state;
    state.context = window.Model().DisplayedContext();
    for (int16_t k = 0; k < 12; ++k) {
        state.vectorIds.push_back(static_cast<uint32_t>(1 + k / 4));
        state.vectorValues.push_back(static_cast<int16_t>(k + 1));
        state.vectorLevels.push_back(1);
    }
    window.ApplySlotState(state);
    RunEffects();
    ASSERT_EQ(std::u16string(window.VectorCell(1, 0).GetText()), u"1");
    // The player scrolls the list down two rows with the wheel.
    hand_->Wheel(test_hand::At(window, platform::Point{520, 220}), -2);
    ASSERT_EQ(std::u16string(window.VectorCell(1, 0).GetText()), u"3");
    // The next totals of the same context start at the top again.
    window.ApplySlotState(state);
    EXPECT_EQ(std::u16string(window.VectorCell(1, 0).GetText()), u"1");
}

}  // namespace
