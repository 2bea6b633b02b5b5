#pragma once
// The item windows on the shell's desktop under the test hand (headless glyphs),
// with the sample layouts and texts of the item windows, the item table rows
// of the realm's bag and warehouse, a hand-stepped clock and a real game
// connection to the local realm's game peer. Header only: the item, trade
// and warehouse tests share it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "tools/item_samples.h"
#include "tools/realm/item_session.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/item/item_info.h"
#include "windows/item/item_use_msg_wnd.h"
#include "windows/item/item_window.h"
#include "windows/item/quantity_dialog.h"
#include "windows/trade/trade_manager.h"
#include "windows/trade/trade_window.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_window.h"

class ItemWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        const std::string texts = tools::ItemSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        hand_ = std::make_unique<test_hand::Hand>();
        // Only the rows below: item and recipe tables merge on load, and
        // another test may have read the whole sample table or added recipes
        // of its own.
        CItemContainer::Instance() = CItemContainer{};
        CItemRecipeContainer::Instance() = CItemRecipeContainer{};
        // Column 17 marks a stackable item.
        game_test::LoadItems({{5001, "POTION", {{17, "1"}}}, {5002, "SHORT_SWORD", {}}, {5003, "HELM", {}},
                              {100, "FOOD", {{17, "1"}}}, {5005, "USE", {}}, {5303, "USE", {}}, {5301, "SWORD", {}},
                              {5302, "ARMOR_UPPER", {}}, {5103, "USE", {{17, "1"}}}, {5105, "USE", {{17, "1"}}},
                              {5107, "USE", {{17, "1"}}}, {5108, "USE", {}}, {5109, "USE", {}}});
        CItemManager::Instance().ClearAll();
        GetItemWindowHooks() = ItemWindowHooks{};
        GetItemActionRules() = ItemActionRules{};
        GetItemSends() = DefaultItemSends();
        CWarehouseManager::Instance().Reset();
        CTradeMng::Instance().Reset();
        ResetItemWindowState();
        // The details, warehouse and trade windows keep their places in memory (a
        // test that moved one would open it there for the next); the details
        // window keeps its tab in the settings.
        WriteSettingInt("ItemInfo", "Tab", 0);
        ResetItemInfoPlace();
        ResetWarehouseWndPlace();
        ResetTradeWndPlace();
        RegisterItemWindowFamily();
        GetItemWindowHooks().itemsChanged = [](uint32_t mask) { CItemWindow::Instance().Refresh(mask); };
        clock_.SetSeconds(100.0);
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseTradeWnd();
        CloseWarehouseWnd();
        CloseItemInfo();
        CloseItemWindow();
        CItemUseMsgWnd::Instance().Reset();
        CMoveItem::Instance().Reset();
        connection_.Close();
        CWarehouseManager::Instance().Reset();
        CTradeMng::Instance().Reset();
        CItemManager::Instance().ClearAll();
        GetItemWindowHooks() = ItemWindowHooks{};
        hand_.reset();
        pictures_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
    }

    // The realm's bag through the item list handler.
    void ReceiveBag() {
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(realm::RealmBag())));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return CItemManager::Instance().FindItem(1012) != nullptr; }));
    }
    // The player's double click on the bag icon that shows the serial (the
    // inventory window open).
    void DoubleClickBagItem(int32_t serial) {
        CItemWindow& w = CItemWindow::Instance();
        for (int32_t i = 0; i < w.Rows() * w.Columns(); ++i) {
            if (w.Icon(i).serial == serial) return hand_->DoubleClick(w.Icon(i));
        }
        ADD_FAILURE() << "no bag icon shows " << serial;
    }
    // Gives the item icons their pictures, so that a press on one starts a
    // drag; before the windows open.
    void GiveIconsPictures() { pictures_ = std::make_unique<ScopedIconPictures>(); }
    // The player drags the bag icon that shows the serial (the inventory
    // window open, the icons with pictures) to a control or a point.
    void DragBagItem(int32_t serial, test_hand::At to) {
        CItemWindow& w = CItemWindow::Instance();
        for (int32_t i = 0; i < w.Rows() * w.Columns(); ++i) {
            if (w.Icon(i).serial != serial) continue;
            EXPECT_TRUE(w.Icon(i).HasPicture()) << "without a picture a press starts no drag";
            return hand_->Drag(w.Icon(i), to);
        }
        ADD_FAILURE() << "no bag icon shows " << serial;
    }
    // The player's answer to the open quantity dialog: the count typed into
    // its edit and Enter, then its OK button.
    void AnswerQuantity(std::u16string_view count) {
        ASSERT_TRUE(IsItemQuantityDialogOpen());
        CMoveItem& dialog = CMoveItem::Instance();
        hand_->Click(dialog.edit);
        hand_->Type(count);
        hand_->Key(platform::VK_RETURN);
        hand_->Click(dialog.okButton);
    }
    // The player's answer to the newest message box: its Cancel for kIdCancel,
    // else its OK, which answers the box's own id (id, checked).
    void AnswerBox(int32_t id) {
        ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "no box asks for answer " << id;
        if (id == kIdCancel) return hand_->Click(test_hand::NewestMsgBoxButton(false));
        EXPECT_EQ(GetOpenMsgBoxes().back()->answerId, id) << "the box asks another question";
        hand_->Click(test_hand::NewestMsgBoxButton());
    }
    // The player's click on a window's button by its command id.
    void ClickButton(const vanta::CCtrlBase& window, int32_t id) { hand_->Click(test_hand::ControlById(window, id)); }
    // The player types an amount into a money entry (emptied first).
    void TypeMoney(const vanta::CCtrlBase& entry, std::u16string_view amount) {
        hand_->Click(entry);
        for (int n = 0; n < 16; ++n) hand_->Key(platform::VK_BACK);
        hand_->Type(amount);
    }

    // The realm's answers to what the client sent, as the running realm gives them.
    void PeerAnswers(const std::vector<uint8_t>& request) {
        for (const std::vector<uint8_t>& r : session_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    std::unique_ptr<ScopedIconPictures> pictures_;
    // The player's hand over the shell's desktop (1024 x 768).
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::ItemSession session_;
};
