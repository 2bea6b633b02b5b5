// The equipment window on the real road: the realm's game peer hands over
// the character's worn items and element rows, the client's handlers fill
// the item manager, the window opened by its routine shows them, and a
// double click or a drop from the inventory sends the record the peer reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "services/window_registry.h"
#include "chara/tests/figure_record_of.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_stats.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "chara/window_preview_view.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "field/camera.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/slash_commands.h"
#include "game/tests/game_fixture.h"
#include "services/settings/client_settings.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/realm/dem_custom_session.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/equip_keeper.h"
#include "tools/realm/own_equipment.h"
#include "core/fs/settings_store.h"
#include "tools/status_samples.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "session/game_send.h"
#include "windows/status/chara_equip_info.h"
#include "windows/status/element_win.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_windows.h"
#include "windows/status/status_previews.h"
#include "windows/status/status_up_wnd.h"
#include "windows/item/item_info.h"
#include "windows/item/item_window.h"
#include "windows/status/tests/status_samples_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr uint32_t kOwnObjectId = 5001;

class EquipWindowTest : public StatusSamplesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StatusSamplesTest::SetUp());
        game_test::LoadItems({{5003, "HELM", {{2, "5003"}}}, {5002, "SHORT_SWORD", {{2, "5002"}}}});  // column 2: picture
        const std::string rows = tools::StatusSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 932));
        std::vector<std::string> icons;
        for (const realm::RealmItem& item : realm::OwnEquipmentItems()) icons.push_back(std::to_string(item.itemId) + "p.TGA");
        WriteIcons(kIconItemArchive, icons);
        CItemManager::Instance().ClearAll();
        // The equip throttle runs on a clock of the test's, started afresh:
        // an equip request of an earlier test does not hold this one's back.
        CItemManager::Instance().SetClock([] { return 0u; });
        ResetStatusWindows();
        InitGameTasks();
        realm::EnteringCharacter chara;
        chara.objectId = kOwnObjectId;
        chara.looks[0] = static_cast<uint16_t>(Race());
        ASSERT_NO_FATAL_FAILURE(status_road_test::EnterOwnCharacter(chara));
        ASSERT_NO_FATAL_FAILURE(status_road_test::ConnectPeer(connection_));
    }
    void TearDown() override {
        CloseEquipWindow();
        CCharaEquipInfoWnd::Instance().Reset();
        connection_.Close();
        ReleaseMyPlayer();
        KillRootTask();
        CItemManager::Instance().ClearAll();
        CItemManager::Instance().SetClock(nullptr);
        ResetStatusWindows();
        GetTextTable().Clear();
        StatusSamplesTest::TearDown();
    }
    // The worn items and element rows from the peer, through the handlers.
    void HandOverEquipment() {
        for (const std::vector<uint8_t>& record : realm::OwnEquipmentRecords()) ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(PollUntil([] { return CElementWin::Instance().Row(1)[4] == 15; }));
    }
    static const CEquipIcon& Icon(int32_t k) { return CEquipWindow::Instance().Icon(k); }
    // The player drags the bag's icon of the serial onto the target (the
    // inventory opened beside the equipment window, which it opens under).
    void DragFromBag(int32_t serial, const vanta::CCtrlBase& target) {
        const CItemIcon* icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(icon = ShowBagIcon(serial));
        ASSERT_TRUE(icon->HasPicture()) << "its picture: a press starts a drag";
        hand_->CheckReach(true);
        hand_->Drag(*icon, target);
        hand_->CheckReach(false);
    }
    // The bag opened beside the equipment window, and its icon of the serial.
    static const CItemIcon* ShowBagIcon(int32_t serial) {
        OpenItemWindow();
        EXPECT_TRUE(IsItemWindowOpen());
        CItemWindow& inventory = CItemWindow::Instance();
        inventory.SetWindowPos(0, 10, 60, 0, 0, 0x1 | 0x4);
        // The equipment window beside it, wherever an earlier test left it.
        CEquipWindow::Instance().SetWindowPos(0, inventory.GetAbsRect().right + 10, 60, 0, 0, 0x1 | 0x4);
        for (int32_t i = 0; i < inventory.Rows() * inventory.Columns(); ++i) {
            if (inventory.Icon(i).serial == serial) return &inventory.Icon(i);
        }
        ADD_FAILURE() << "the bag shows no " << serial;
        return &inventory.Icon(0);
    }
    size_t RecordsSentSoFar() {
        for (int i = 0; i < 2000; ++i) nmw_poll();
        return connection_.Peer().Log().received.size();
    }
    virtual int32_t Race() const { return 0; }

    game_peer_test::GamePeerConnection connection_;
};

TEST_F(EquipWindowTest, TheRealmsWornItemsShowInTheirPlacesAndTheElementRowsInThePanel) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    ASSERT_TRUE(IsEquipWindowOpen());
    HandOverEquipment();
    const struct {
        int32_t icon;
        int32_t serial;
    } shown[] = {{0, 7001}, {4, 7002}, {5, 7003}, {6, 7004}, {7, 7005}, {8, 7006}, {9, 7007}, {10, 7008}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.icon);
        EXPECT_EQ(Icon(s.icon).serial, s.serial);
        EXPECT_TRUE(Icon(s.icon).HasPicture()) << "its icon picture";
        EXPECT_EQ(Icon(s.icon).view.mirrorOf, -1);
    }
    EXPECT_EQ(Icon(1).view.mirrorOf, 6) << "the helm also covers the head accessory place";
    EXPECT_EQ(Icon(11).master, nullptr);
    EXPECT_EQ(Icon(10).PlaceToolTip(), u"Road boots");
    EXPECT_EQ(Icon(12).PlaceToolTip(), u"Partner") << "an empty place names itself";

    // A time-limited item whose time has not started: its whole lifetime,
    // up to the next minute, two digits each.
    ItemRecord* boots = CItemManager::Instance().FindItem(7008);
    ASSERT_NE(boots, nullptr);
    boots->TimerFlag = 0;
    boots->RemainSeconds = 3841;
    EXPECT_EQ(Icon(10).PlaceToolTip(), u"Road boots\nTime left 01h 05m");
    boots->RemainSeconds = 2 * 86400 + 60;
    EXPECT_EQ(Icon(10).PlaceToolTip(), u"Road boots\nTime left  2d 00h 01m");
    boots->RemainSeconds = 0;

    // The preview holds the right-hand weapon with its two graphics.
    const ItemRecord* sword = CItemManager::Instance().GetEquipSlot(14);
    ASSERT_NE(sword, nullptr);
    auto* swordMaster = const_cast<ItemMasterRecord*>(CItemContainer::Instance().Find(static_cast<int32_t>(sword->ItemId)));
    ASSERT_NE(swordMaster, nullptr);
    swordMaster->displayNo[0] = 31;
    swordMaster->displayNo[1] = 32;

    CEquipWindow& window = CEquipWindow::Instance();
    window.SetStyle(1, 0);
    auto* preview = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowCharaById(320015));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetRightWeaponGraphic(0), 31);
    EXPECT_EQ(preview->GetRightWeaponGraphic(1), 32);
    swordMaster->displayNo[0] = swordMaster->displayNo[1] = 0;
    EXPECT_EQ(std::u16string(window.WeaponValue(0).GetText()), u"12");
    EXPECT_EQ(std::u16string(window.ArmourValue(4).GetText()), u"15");
    EXPECT_EQ(window.WeaponValue(0).textColour, GetTextColor(75)) << "the largest of its row";
    EXPECT_EQ(window.WeaponValue(5).textColour, GetTextColor(82));
    EXPECT_EQ(window.Width(), 150 + CEquipWindow::kExtraWidth) << "the extended style grows by the preview";
    window.SetStyle(0, 0);
    EXPECT_EQ(window.Width(), 150);
}

// A place another character possesses names the possessor in its tooltip,
// in lines that fit 256 pixels of the tooltip's font.
TEST_F(EquipWindowTest, APossessedPlaceNamesItsPossessorInLinesThatFit) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverEquipment();
    const vanta_test::ScopedHeadlessFontSlots fonts;
    CdxTexFont* font = vanta::GetTexFont(1);
    ASSERT_NE(font, nullptr);
    const std::u16string possessor = u"Wandering Knight of the Western Watchtower Wall";
    ASSERT_GT(font->GetTextExtent(possessor.c_str()).cx, 256) << "a name wider than a line";
    CItemManager& items = CItemManager::Instance();
    items.AddPossessionEntry(1000000005, 3, possessor);  // the body armour's place
    items.ConfirmPossessionEntry(1000000005);
    GetOwnPlayerStats().linkedCharaIds = {0, 0, 0, 77};
    CEquipWindow::Instance().UpdateSlotStates(-1);
    ASSERT_EQ(Icon(5).state, 1);
    const std::u16string tip = Icon(5).PlaceToolTip();
    GetOwnPlayerStats().linkedCharaIds = {};
    items.RemovePossessionByPlace(3);
    const size_t first = tip.find(u'\n');
    ASSERT_NE(first, std::u16string::npos);
    std::u16string joined;
    int32_t lines = 0;
    for (size_t at = first + 1; at <= tip.size();) {
        const size_t end = std::min(tip.find(u'\n', at), tip.size());
        const std::u16string line = tip.substr(at, end - at);
        EXPECT_LE(font->GetTextExtent(line.c_str()).cx, 256) << "line " << lines;
        joined += line;
        ++lines;
        at = end + 1;
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(joined, possessor) << "only line breaks were added";
}

// A right drag over the extended window's preview turns the figure; the
// field's camera holds still meanwhile and takes the button again after.
TEST_F(EquipWindowTest, TurningThePreviewHoldsTheFieldsCameraStill) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& w = CEquipWindow::Instance();
    w.SetStyle(1, 0);
    const vanta::Rect preview = w.PreviewRect(0);
    hand_->Press(test_hand::At(w, preview), test_hand::Button::kRight);
    EXPECT_TRUE(w.TurningPreview());
    EXPECT_EQ(GetGameInputState().windowModelDragging, 1) << "the field's camera is not dragged along";
    EXPECT_EQ(FindPreviewDragCamera(&w), &EquipWindowPreviewView(0).camera) << "the input turns this figure";
    hand_->Release(test_hand::Button::kRight);
    EXPECT_FALSE(w.TurningPreview());
    EXPECT_EQ(GetGameInputState().windowModelDragging, 0);
    EXPECT_EQ(FindPreviewDragCamera(&w), nullptr);
    w.SetStyle(0, 0);
}

// With the inertial drag type the input only gathers a turn speed from the
// drag (the camera's drag flag and yaw step); the window turns the figure by
// it every frame the button is held, and the turn stops with the button.
TEST_F(EquipWindowTest, AnInertialRightDragKeepsTurningTheFigureWhileTheButtonIsHeld) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& w = CEquipWindow::Instance();
    w.SetStyle(1, 0);
    CCamera& camera = EquipWindowPreviewView(0).camera;
    hand_->Press(test_hand::At(w, w.PreviewRect(0)), test_hand::Button::kRight);
    ASSERT_EQ(FindPreviewDragCamera(&w), &camera);
    // What the input's drag routine gathered from the pointer's move.
    camera.dragActive = 1;
    camera.yawSpeed = 0.05f;
    const float start = camera.GetYaw();
    hand_->Frames(3);
    const float held = camera.GetYaw();
    hand_->Release(test_hand::Button::kRight);
    hand_->Frames(2);
    const float released = camera.GetYaw();
    w.SetStyle(0, 0);
    EXPECT_NEAR(held - start, 3 * 0.05f, 1e-5f) << "one step a frame while held";
    EXPECT_FLOAT_EQ(released, held) << "the release stops the turn";
}

// The wheel zooms the preview where the window shows it, not through a
// window that stands over the preview.
TEST_F(EquipWindowTest, TheWheelZoomsThePreviewOnlyWhereNoWindowStandsOverIt) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& w = CEquipWindow::Instance();
    w.SetStyle(1, 0);
    const vanta::Rect abs = w.GetAbsRect();
    const vanta::Rect preview = w.PreviewRect(0);
    const platform::Point covered{abs.left + preview.left + 10, abs.top + preview.top + 60};
    const platform::Point open{abs.left + preview.right - 10, abs.top + preview.top + 60};
    CCtrlDialog cover;
    cover.layer = 1;
    const vanta::Rect over{covered.x - 10, covered.y - 10, covered.x + 40, covered.y + 40};
    ASSERT_NE(cover.Create(u"", 0x10000000, over, vanta::CCtrlBase::GetDesktop(), 7001), 0);
    w.Activate();
    ASSERT_EQ(w.GetActiveWindow(), &w);
    SetFrameDeltaTime(0.1f);
    CCamera& camera = EquipWindowPreviewView(0).camera;
    const float zoom = camera.GetZoom();
    hand_->Wheel(covered, 1);
    const float underCover = camera.GetZoom();
    hand_->Wheel(open, 1);
    const float zoomed = camera.GetZoom();
    cover.Destroy();
    SetFrameDeltaTime(0.0f);
    w.SetStyle(0, 0);
    EXPECT_EQ(underCover, zoom) << "the covered part of the preview";
    EXPECT_NEAR(zoomed, zoom + 0.5f, 1e-5f) << "the part that shows: 5 x the frame time a notch";
}

TEST_F(EquipWindowTest, ADoubleClickTakesTheItemOffIntoTheInventory) {
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_equip"));
    ASSERT_TRUE(IsEquipWindowOpen());
    HandOverEquipment();
    hand_->DoubleClick(CEquipWindow::Instance().Icon(10));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2530);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 7008u) << "the boots";
    EXPECT_EQ((*sent)[6], 2) << "into the inventory";
    EXPECT_EQ(Be16(*sent, 7), 1);
    // The realm grants it: the boots leave their place for the bag.
    std::vector<realm::RealmItem> bag = realm::OwnEquipmentItems();
    for (const std::vector<uint8_t>& answer : realm::AnswerEquipRequest(*sent, bag))
        ASSERT_TRUE(connection_.Peer().Send(answer));
    ASSERT_TRUE(PollUntil([] { return Icon(10).serial != 7008; }));
    const ItemRecord* boots = CItemManager::Instance().FindItem(7008);
    ASSERT_NE(boots, nullptr);
    EXPECT_EQ(boots->Place, 2);

    EXPECT_FALSE(CEquipWindow::Instance().Icon(1).IsVisible()) << "the helm's mirror place is hidden";
    hand_->DoubleClick(CEquipWindow::Instance().Icon(9));
    sent = connection_.AwaitAnswer(2530);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 7007u) << "the shield";
}

TEST_F(EquipWindowTest, AnInventoryItemDroppedOnAPlaceIsEquippedThereAndAWrongOneRefused) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverEquipment();
    DragFromBag(7009, CEquipWindow::Instance().Icon(0));  // the iron helm onto the head place
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2535);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 7009u) << "the iron helm";
    EXPECT_EQ((*sent)[6], 6) << "onto the head";
    // The realm grants it: the leather helm goes into the bag, the iron one
    // takes the head.
    std::vector<realm::RealmItem> bag = realm::OwnEquipmentItems();
    const std::vector<uint8_t> request = *sent;
    for (const std::vector<uint8_t>& answer : realm::AnswerEquipRequest(request, bag))
        ASSERT_TRUE(connection_.Peer().Send(answer));
    ASSERT_TRUE(PollUntil([] { return Icon(0).serial == 7009; }));
    const ItemRecord* leather = CItemManager::Instance().FindItem(7001);
    ASSERT_NE(leather, nullptr) << "the helm taken off stays the character's";
    EXPECT_EQ(leather->Place, 2);

    // Dropped from another equipment place, or an unknown serial: nothing.
    const size_t before = connection_.Peer().Log().received.size();
    // No press makes these drops (an icon never drops on itself, and no icon
    // shows a serial the player does not hold): the icon's guard, sent here.
    int64_t result = 0;
    CEquipWindow::Instance().Icon(0).OnMessage(kIconDropMessage, kEquipmentIconId, 7009, &result);
    CEquipWindow::Instance().Icon(0).OnMessage(kIconDropMessage, kInventoryIconId, 99999, &result);
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(connection_.Peer().Log().received.size(), before);
}

// The own player's rules hold in the running client: a helm dropped on the
// head while an item use awaits its answer, or double-clicked in the bag while
// the player casts, asks nothing of the realm; the double click keeps it as
// the reserved item. Once the player is free the same drop is sent.
TEST_F(EquipWindowTest, TheOwnPlayersStateRefusesOrHoldsBackAnEquipFromTheBag) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverEquipment();
    CMyPlayerChara* me = OwnPlayerChara();
    ASSERT_NE(me, nullptr);
    const size_t before = RecordsSentSoFar();
    me->SetItemUseState(2);
    DragFromBag(7009, Icon(0));
    EXPECT_EQ(RecordsSentSoFar(), before) << "no equip while an item use awaits its answer";
    me->SetItemUseState(0);
    me->SetActionState(5);
    const CItemIcon* helm = nullptr;
    ASSERT_NO_FATAL_FAILURE(helm = ShowBagIcon(7009));
    hand_->DoubleClick(*helm);
    EXPECT_EQ(GetReservedItem(), 7009) << "the helm waits for the cast to end";
    EXPECT_EQ(RecordsSentSoFar(), before);
    me->SetActionState(0);
    SetReservedItem(0);
    DragFromBag(7009, Icon(0));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2535);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 7009u);
}

// Dropped on the field with the drop-without-question setting on, an item
// goes to the realm at once, but not the item the player is using now.
TEST_F(EquipWindowTest, WithTheDropSettingAnItemDroppedOnTheFieldGoesAtOnceUnlessInUse) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverEquipment();
    struct DropSetting {
        uint32_t& flags = GetClientSettings().block.SettingsFlags;
        const uint32_t saved = flags;
        DropSetting() { flags |= kSettingsItemThrow; }
        ~DropSetting() { flags = saved; }
    } dropSetting;
    CMyPlayerChara* me = OwnPlayerChara();
    ASSERT_NE(me, nullptr);
    const platform::Point field{650, 450};  // clear of the bag and the equipment window
    me->SetItemInUse(7009);
    const size_t before = RecordsSentSoFar();
    const CItemIcon* helm = nullptr;
    ASSERT_NO_FATAL_FAILURE(helm = ShowBagIcon(7009));
    hand_->Drag(*helm, field);
    EXPECT_EQ(RecordsSentSoFar(), before) << "the item being used stays";
    me->SetItemInUse(-1);
    ASSERT_NO_FATAL_FAILURE(helm = ShowBagIcon(7009));
    hand_->Drag(*helm, field);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2000);
    ASSERT_NE(sent, nullptr) << "dropped without a question";
    EXPECT_EQ(Be32(*sent, 2), 7009u);
}

// The look-change button asks the realm for the look data, but not while
// the look-change window is open already.
TEST_F(EquipWindowTest, TheLookChangeButtonIsQuietWhileTheLookChangeWindowIsOpen) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& window = CEquipWindow::Instance();
    window.SetStyle(1, 0);
    GameWindowEntry lookChange;
    lookChange.name = "LookChangeWnd";
    lookChange.close = [] {};
    lookChange.isOpen = [] { return true; };
    RegisterGameWindow(std::move(lookChange));
    const size_t before = connection_.Peer().Log().received.size();
    hand_->Click(test_hand::ControlById(window, kEquipLookChangeButtonId));
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(connection_.Peer().Log().received.size(), before);
    UnregisterGameWindow("LookChangeWnd");
    hand_->Click(test_hand::ControlById(window, kEquipLookChangeButtonId));
    EXPECT_NE(connection_.AwaitAnswer(690), nullptr);
}

// The server changes the own player's look: the open window's preview
// wears the new values.
TEST_F(EquipWindowTest, TheOwnAppearanceRecordReDressesThePreview) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& w = CEquipWindow::Instance();
    w.SetStyle(1, 0);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    auto* preview = dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(320015));
    ASSERT_NE(preview, nullptr);
    const CharaFigureRecord r = chara_test::FigureRecordOf(*OwnPlayerChara(), {1, 6, 2});
    manager->ApplyCharaFigure(&r);
    EXPECT_EQ(preview->GetBaseInfo().privileges[1], 6) << "the preview wears the new look";
    w.SetStyle(0, 0);
}

TEST_F(EquipWindowTest, TheToggleClosesTheWindowAndRemembersItsPlace) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    SetEquipWindowPos(200, 150);
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    EXPECT_FALSE(IsEquipWindowOpen());
    EXPECT_EQ(ReadSettingInt("EquipWin", "px", -1), 200);
    EXPECT_EQ(ReadSettingInt("EquipWin", "py", -1), 150);
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    EXPECT_EQ(CEquipWindow::Instance().GetAbsRect().left, 200);
}

TEST(EquipWindowWheel, AWheelStepOverThePreviewAtFiftyFramesLowersTheZoomByATenth) {
    EXPECT_FLOAT_EQ(CEquipWindow::WheelZoomChange(-120, 0.02f), -0.1f);
    EXPECT_FLOAT_EQ(CEquipWindow::WheelZoomChange(60, 0.02f), 0.0f) << "less than a step";
}

TEST_F(EquipWindowTest, AnotherCharactersEquipmentOpensFromTheRealmsAnswerReadOnly) {
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(610);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 4242u);
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
    EXPECT_EQ(std::u16string(window.GetText()), u"Equipment of " + window.Name());
    EXPECT_EQ(window.Icon(0).serial, 800008101) << "the helm, its serial past the own inventory's";
    EXPECT_EQ(window.Icon(1).view.mirrorOf, 7) << "mirrored into the hidden head accessory place";
    EXPECT_EQ(window.Icon(8).serial, 800008103);
    EXPECT_FALSE(window.Icon(8).dragEnabled);
    EXPECT_EQ(window.Icon(12).master, nullptr);
    EXPECT_EQ(CItemManager::Instance().FindItem(800008103), nullptr) << "not among the own items";
    window.Close();
    EXPECT_FALSE(window.IsOpen());
}

// The partner place's item names a row of the partner equipment change
// table: the worn item of the row's kind carries the mark.
TEST_F(EquipWindowTest, ThePartnersEquipmentChangeMarksTheMatchingPlace) {
    const std::string changes = "5306,SHORT_SWORD,0,0\n";
    ASSERT_TRUE(CPetEquipChgContainer::Instance().Load(changes.data(), changes.size()));
    HandOverEquipment();
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& w = CEquipWindow::Instance();
    EXPECT_FALSE(w.PlaceHighlighted(EquipIconOfPlace(14))) << "no partner worn";
    realm::RealmItem partner;  // worn in the partner place
    partner.serial = 7010;
    partner.itemId = 5306;
    partner.place = 18;
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemUpdateRecord(partner)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().GetEquipSlot(18) != nullptr &&
                                      CItemManager::Instance().GetEquipSlot(18)->Serial == 7010; }));
    w.UpdateSlotStates(-1);
    for (int32_t icon = 0; icon < kEquipIconCount; ++icon) {
        EXPECT_EQ(w.PlaceHighlighted(icon), icon == EquipIconOfPlace(14)) << icon;
    }
    CPetEquipChgContainer::Instance().Clear();
}

// An answer locks the request for a second: a request inside the lock is
// refused and closes the window, which releases the lock.
TEST_F(EquipWindowTest, ASecondRequestRightAfterTheAnswerIsRefusedAndClosesTheWindow) {
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    ASSERT_NE(connection_.AwaitAnswer(610), nullptr);
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    EXPECT_EQ(connection_.AwaitAnswer(610), nullptr) << "inside the lock nothing is sent";
    EXPECT_FALSE(window.IsOpen());
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    EXPECT_NE(connection_.AwaitAnswer(610), nullptr) << "closing released the lock";
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
}

// The inspected items are the shown player's: their details read their own
// records (identified, with their own values), not the master's.
TEST_F(EquipWindowTest, AnInspectedItemsDetailsReadItsOwnRecord) {
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
    const ItemRecord* helm = window.FindItem(800008101);
    ASSERT_NE(helm, nullptr);
    ASSERT_EQ(helm->ItemFlags & 1u, 1u) << "the realm's helm is identified";
    CItemInfo::Instance().SetItem(window.Icon(0).master, 800008101, 0);
    EXPECT_TRUE(CItemInfo::Instance().Content().judged);
    CloseItemInfo();
}

// The chat line's window commands open their windows like the menu does.
TEST_F(EquipWindowTest, TheUiCommandsOpenTheStatusAndItemWindows) {
    struct Case {
        const char16_t* line;
        bool (*isOpen)();
    };
    for (const Case& c : {Case{u"/ui_equip", IsEquipWindowOpen}, Case{u"/ui_status", IsStatusUpWinOpen},
                          Case{u"/ui_item", IsItemWindowOpen}}) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        ASSERT_FALSE(c.isOpen());
        EXPECT_TRUE(DispatchSlashCommand(c.line));
        EXPECT_TRUE(c.isOpen());
        EXPECT_TRUE(DispatchSlashCommand(c.line));
        EXPECT_FALSE(c.isOpen()) << "the command toggles";
    }
}

// A DEM character (race 3): its window is taller and shows the parts.
class DemEquipWindowTest : public EquipWindowTest {
protected:
    int32_t Race() const override { return 3; }
    void SetUp() override {
        EquipWindowTest::SetUp();
        const std::string rows = tools::CardSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
        std::vector<std::string> icons;
        for (const realm::RealmDemPartRow& part : realm::kRealmDemPartRows) icons.push_back(std::to_string(part.itemId) + "p.TGA");
        WriteIcons(kIconItemArchive, icons);
    }
    // The realm's parts (four worn, eight in the bag), through the handlers.
    void HandOverParts() {
        for (const std::vector<uint8_t>& record : dem_.PartSwitchOpening()) {
            if (Be16(record, 0) == 7810) continue;  // the part switch stays closed
            ASSERT_TRUE(connection_.Peer().Send(record));
        }
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().GetExtraSlot(4)->Serial != 0; }));
    }
    static const CDEMEquipIcon& Part(int32_t k) { return CEquipWindow::Instance().Part(k); }

    realm::DemCustomSession dem_;
};

TEST_F(DemEquipWindowTest, TheWornPartsShowInThePartIconsAndTheArmsInTheirMirror) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    CEquipWindow& window = CEquipWindow::Instance();
    ASSERT_TRUE(window.IsDem());
    HandOverParts();
    const uint32_t first = realm::kRealmDemPartFirstSerial;
    // The realm wears the old visor (place 6), core (11), legs (12) and striker (14).
    EXPECT_EQ(Part(0).serial, static_cast<int32_t>(first + 8));
    EXPECT_EQ(Part(1).serial, static_cast<int32_t>(first + 9));
    EXPECT_EQ(Part(2).serial, static_cast<int32_t>(first + 10));
    EXPECT_EQ(Part(3).master, nullptr) << "nothing on the back";
    EXPECT_EQ(Part(4).serial, static_cast<int32_t>(first + 11));
    EXPECT_EQ(Part(5).serial, static_cast<int32_t>(first + 11)) << "the arm part's mirror";
    EXPECT_EQ(Part(5).halfTint, 1);
    EXPECT_TRUE(Part(0).HasPicture());
    EXPECT_EQ(Part(3).PartToolTip(), LookupTextF("GAME_DEMEQUIP_PLACE_%d", 3));
    EXPECT_EQ(Part(3).id, 6502);

    // The compact window is 205 pixels taller; the extended style moves the
    // parts, the ride indicators and the form labels with the place icons.
    const int32_t compact = window.Height();
    EXPECT_EQ(window.Part(4).GetAbsRect().left - window.GetAbsRect().left, 19);
    window.SetStyle(1, 0);
    EXPECT_EQ(window.Height(), compact + 130);
    EXPECT_EQ(window.Part(4).GetAbsRect().left - window.GetAbsRect().left, 19 + CEquipWindow::kExtraWidth);
    EXPECT_EQ(window.RideButton(0).GetAbsRect().left - window.GetAbsRect().left, 99 + CEquipWindow::kExtraWidth);
    EXPECT_EQ(window.FormLabel(1).GetAbsRect().top - window.GetAbsRect().top, 327);
    EXPECT_EQ(window.WindowToolTip(2), LookupTextF("GAME_DEMEQUIP_RIDE_%d", 1));
    EXPECT_TRUE(window.WindowToolTip(4).empty());
}

TEST_F(DemEquipWindowTest, TheFormPreviewWearsThePartsInTheSecondFormAndCyclesItsOwnMotions) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverParts();
    CEquipWindow& window = CEquipWindow::Instance();
    window.SetStyle(1, 0);
    auto* form = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowCharaById(320016));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetBaseInfo().form, 1);
    // The head part first, then body, legs and back, the arm part in both hands.
    const std::array<uint32_t, 14> expected{6968, 0, 0, 0, 0, 6969, 6970, 0, 6971, 6971, 0, 0, 0, 0};
    EXPECT_EQ(form->GetCurrentEquipment(), expected);
    auto* preview = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowCharaById(320015));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetBaseInfo().form, 0);

    EXPECT_EQ(window.PreviewRect(1), (vanta::Rect{10, 280, 210, 530}));
    // The form preview's motion and reset buttons stay hidden: no press
    // reaches them; their commands are the window's rule.
    EXPECT_FALSE(test_hand::ControlById(window, kEquipMotionButtonId + 1).IsVisible());
    EXPECT_EQ(window.OnCommand(kEquipMotionButtonId + 1), 1);
    EXPECT_EQ(window.MotionIndex(1), 1) << "the form preview's motion";
    EXPECT_EQ(window.MotionIndex(0), 0);
    EXPECT_EQ(window.OnCommand(kEquipResetButtonId + 1), 1);
    EXPECT_EQ(window.MotionIndex(1), 0);
}

TEST_F(DemEquipWindowTest, InTheSecondFormTheRideIndicatorsLightForHeldPlacesAndNoPlaceShowsAState) {
    ASSERT_TRUE(RunWindowAction("ToggleEquipWindow"));
    HandOverParts();
    CEquipWindow& window = CEquipWindow::Instance();
    EXPECT_EQ(window.RideButton(1).normalImage, 2554) << "free while the first form";
    CCharaMngForCli::Get()->GetMyPlayerChara()->GetBaseInfo().form = 1;
    GetOwnPlayerStats().linkedCharaIds = {0, 77, 0, 55};  // another character holds places 1 and 3
    window.UpdateSlotStates(-1);
    window.UpdateItemIcons(-1);
    EXPECT_EQ(window.RideButton(0).normalImage, 2553);
    EXPECT_EQ(window.RideButton(1).normalImage, 2551) << "held";
    EXPECT_EQ(window.RideButton(2).normalImage, 2555);
    for (int32_t icon : {4, 5, 8, 9}) EXPECT_EQ(Icon(icon).state, 0) << icon;
    GetOwnPlayerStats().linkedCharaIds = {};
}

TEST_F(DemEquipWindowTest, APartDroppedOnItsPlaceIsPutOnAndTheRealmsAnswerShowsIt) {
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_equip"));
    HandOverParts();
    const uint32_t ironVisor = realm::kRealmDemPartFirstSerial;  // in the bag
    DragFromBag(static_cast<int32_t>(ironVisor), CEquipWindow::Instance().Part(0));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(7815);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), ironVisor);
    // The realm puts it on: the old visor goes into the bag, the new one takes the head.
    const std::vector<uint8_t> request = *sent;
    for (const std::vector<uint8_t>& answer : dem_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(answer));
    ASSERT_TRUE(PollUntil([ironVisor] { return Part(0).serial == static_cast<int32_t>(ironVisor); }));
    EXPECT_EQ(Part(4).serial, static_cast<int32_t>(realm::kRealmDemPartFirstSerial + 11)) << "the arms stay";

    // A part icon is neither used nor dragged out: nothing is sent.
    const size_t before = connection_.Peer().Log().received.size();
    hand_->DoubleClick(CEquipWindow::Instance().Part(0));
    hand_->DoubleClick(CEquipWindow::Instance().Part(5));
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(connection_.Peer().Log().received.size(), before);
}

TEST_F(DemEquipWindowTest, AnotherDemPlayersPartsShowBesideThePlacesOfTheWiderWindow) {
    ASSERT_EQ(SendCharaEquipInfoRequest(static_cast<int32_t>(realm::kRealmInspectedDemId)), 0);
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
    ASSERT_TRUE(window.IsDem()) << "the realm's result 1";
    EXPECT_EQ(window.Width(), 260) << "the layout's DEM width";
    EXPECT_EQ(window.Icon(0).GetAbsRect().left - window.GetAbsRect().left, 38 + 25 - 35) << "the places move left";
    const struct {
        int32_t icon, serial, mirrorOf;
    } shown[] = {{0, 800002281, -1}, {1, 800002282, -1}, {2, 0, -1}, {3, 0, -1}, {4, 800002283, -1}, {5, 800002283, 4}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.icon);
        EXPECT_TRUE(window.Part(s.icon).IsVisible());
        EXPECT_EQ(s.serial == 0 ? 0 : window.Part(s.icon).serial, s.serial);
        EXPECT_EQ(window.Part(s.icon).master == nullptr, s.serial == 0);
        EXPECT_EQ(window.Part(s.icon).view.mirrorOf, s.mirrorOf);
    }
    EXPECT_EQ(window.Part(5).halfTint, 1);

    // Another player of another race: the parts are gone and the window narrow again.
    window.Close();
    window.Reset();
    ASSERT_EQ(SendCharaEquipInfoRequest(4242), 0);
    ASSERT_TRUE(PollUntil([&window] { return window.IsOpen(); }));
    EXPECT_FALSE(window.Part(0).IsVisible());
    EXPECT_EQ(window.Width(), 200);
}

}  // namespace
