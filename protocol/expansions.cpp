/*
 * Handles the server's messages about castle expansions and booth shops. Expansion handlers first
 * store what arrived in shared lists and then open, redraw or close the window that shows them,
 * while the booth handlers pack their fields into a deferred shop event that opens the shop later.
 * Result codes arrive unsigned and are cast to signed, negative ones picking an error text by
 * their absolute value. The handlers return 0 whether or not the message had an effect.
 */
#include "protocol/expansions.h"

#include <string>

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "game/server_events.h"
#include "protocol/castle_objects.h"
#include "protocol/event_words.h"
#include "protocol/housing_support.h"
#include "protocol/npc_shop.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/castle/castle_windows.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/item/set_expansion_window.h"
#include "windows/shop/shop_manager.h"
#include "windows/shop/shop_windows.h"

namespace {

constexpr uint32_t kBoothShopKind = kShopBooth;

// The codes -1 and -2 are common to both callers; the third one is -3 with the flag set and -4
// without it. So -4 logs the text ending in 4 for the expansion window and nothing for the booth.
// Other codes, success included, are silent.
void ShowOpenResult(int32_t result, bool withThree) {
    if (result == -1 || result == -2 || (withThree ? result == -3 : result == -4)) {
        LogSystemLine(LookupTextF("GAME_SETEXPANSION_RESULT_ERR_%d", -result));
    }
}

}  // namespace

int32_t OnGetExpansionList(const RecordView<GetExpansionListMsg>& msg) {
    const wire::ByteSpan states = msg.Get<0>();
    // The record holds every expansion's state: a list that arrives while the
    // window is open replaces the one it shows.
    ExpansionStateList() = ExpansionStatesFromBytes(states.data, states.count);
    CGetExpansionWnd& window = CGetExpansionWnd::Instance();
    // Selecting the current category again makes the open window take up the states just stored,
    // so this has to come after the assignment.
    if (window.IsOpen()) window.SelectCategory(window.SelectedCategory());
    OpenGetExpansionWnd();
    return 0;
}

int32_t OnGetExpansionBuyResult(const RecordView<GetExpansionBuyResultMsg>& msg) {
    // The byte is signed: 255 is read as -1 and 253 as -3.
    const auto result = static_cast<int8_t>(msg.Get<0>());
    const CGetExpansionWnd& window = CGetExpansionWnd::Instance();
    // The message does not name the expansion bought, so the name comes from the window's
    // selection. The success line therefore needs the window still open and has to be logged
    // before the close below.
    if (result == 0 && window.IsOpen()) {
        if (const ExpansionRecord* record = FindShopExpansion(window.SelectedExpansion())) {
            LogKeyWith("GAME_GETEXPANSION_RESULT_OK", {TextArgument::Text(record->name.c_str())});
        }
    } else if (result <= -1 && result >= -3) {
        LogSystemLine(LookupTextF("GAME_GETEXPANSION_RESULT_ERR%d", -result));
    }
    // Runs for every result, failures included.
    CloseGetExpansionWnd();
    return 0;
}

int32_t OnSetExpansionOpenResult(const RecordView<SetExpansionOpenResultMsg>& msg) {
    ShowOpenResult(static_cast<int32_t>(msg.Get<0>()), false);
    return 0;
}

int32_t OnSetExpansionList(const RecordView<SetExpansionListMsg>& msg) {
    const wire::Span<uint16_t> ids = msg.Get<0>();
    // With nothing to fit, the player gets a message box and the server is sent the close, as no
    // window opens that could end the exchange later.
    if (ids.count == 0) {
        const std::u16string text = LookupTextF("GAME_SETEXPANSION_NOTDATA");
        ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        GetHousingSends().setExpansionClose();
        return 0;
    }
    // A list that arrives while the window is open adds to the candidates
    // the open list does not show.
    ExpansionChoiceList& choices = ExpansionChoiceList::Instance();
    for (int32_t i = 0; i < ids.count; ++i) choices.Add(ids[i]);
    // Adds an entry with id 0 after the ids from the server.
    choices.Add(0);
    OpenSetExpansionWnd();
    return 0;
}

int32_t OnSetExpansionDetail(const RecordView<SetExpansionDetailMsg>& msg) {
    const wire::Span<uint16_t> values = msg.Get<2>();
    const wire::ByteSpan levels = msg.Get<3>();
    // A record whose level list does not cover its values is dropped whole, before anything is
    // stored.
    if (!ListsCover(SetExpansionDetailMsg::kId, values.count, {levels.count})) return 0;
    ExpansionChoiceList::Instance().SetDetails(msg.Get<1>(), values.data, values.count, levels.data, levels.count);
    CSetExpansionWnd& window = CSetExpansionWnd::Instance();
    // The details are stored even with the window closed; only the redraw depends on it.
    if (window.IsOpen()) window.ShowChoice();
    return 0;
}

int32_t OnSetExpansionResult(const RecordView<SetExpansionResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    const auto objectId = static_cast<int32_t>(msg.Get<1>());
    CastleExpansionList& list = CastleExpansionList::Instance();
    // Taken before the update, since the message carries no item id: a known object keeps its own,
    // an unknown one is stored with 0.
    const std::optional<CastleExpansionEntry> entry = list.CopyEntry(objectId);
    if (result <= -1 && result >= -5) {
        LogSystemLine(LookupTextF("GAME_SETEXPANSION_ERR_%d", -result));
    } else if (result == 0 || result == 1) {
        const auto picture = static_cast<int32_t>(msg.Get<3>());
        const auto npcId = static_cast<int32_t>(msg.Get<4>());
        // Mind the order: the list takes the NPC id before the picture, the reverse of the
        // message's fields 3 and 4.
        list.Upsert(objectId, entry ? entry->itemId : 0, static_cast<int16_t>(msg.Get<2>()), npcId, picture);
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
            manager->SetBoothLook(objectId, picture);
            // The furniture's NPC is a separate object, whose id is the furniture's id plus a
            // fixed offset.
            manager->SetFurnitureNpcLook(objectId + kPartObjectOffset, npcId);
        }
    }
    // Both calls run for every result, so a failed fitting closes the window as well.
    CloseSetExpansionWnd();
    RefreshFurnitureListWnd();
    return 0;
}

int32_t OnBoothOpenResult(const RecordView<BoothOpenResultMsg>& msg) {
    ShowOpenResult(static_cast<int32_t>(msg.Get<0>()), true);
    return 0;
}

int32_t OnBoothStock(const RecordView<BoothStockMsg>& msg) {
    const uint32_t boothId = msg.Get<0>();
    const wire::Span<uint32_t> items = msg.Get<1>();
    const wire::ByteSpan levels = msg.Get<2>();
    const uint64_t bank = msg.Get<5>();
    // Word order of the buy event: 0, field 3, item count, field 4, bank, shop kind, booth id,
    // field 7, then all items and after them all levels. With 2 items, the items are words 8 and 9
    // and the levels start at word 10.
    EventWords words;
    words.Word(0).Word(msg.Get<3>()).Word(static_cast<uint32_t>(items.count));
    // An event word has 32 bits, so only the low half of the bank goes in: 4294967301 would become
    // 5. The full balance is stored separately below.
    words.Word(static_cast<uint32_t>(msg.Get<4>())).Word(static_cast<uint32_t>(bank));
    words.Word(kBoothShopKind).Word(boothId).Word(msg.Get<7>());
    for (int32_t i = 0; i < items.count; ++i) words.Word(items[i]);
    // Sign-extended through int8_t, so a level byte of 255 becomes -1 in its word and not 255.
    for (int32_t i = 0; i < levels.count; ++i) words.Word(static_cast<uint32_t>(static_cast<int8_t>(levels.data[i])));
    words.Post(COMM_SHOP_BUY);
    if (msg.Get<8>() != 0) {
        const std::u16string text = LookupTextF("GAME_SHOP_BOOTH_NEW_STOCK");
        ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    }
    StoreShopBankBalance(bank);
    return 0;
}

int32_t OnBoothSellList(const RecordView<BoothSellListMsg>& msg) {
    const uint32_t boothId = msg.Get<0>(0);
    const uint64_t bank = msg.Get<1>();
    // The sell shop's words as the NPC shop's (1539): rate, price cap, bank,
    // then the booth id and the booth kind.
    EventWords words;
    words.Word(msg.Get<0>(1)).Word(msg.Get<0>(2)).Word(static_cast<uint32_t>(bank));
    // Booth id first, then kind, the opposite of the order in the stock event.
    words.Word(boothId).Word(kBoothShopKind);
    words.Post(COMM_SHOP_SELL);
    StoreShopBankBalance(bank);
    return 0;
}

int32_t OnBoothClosed(const RecordView<BoothClosedMsg>& msg) {
    OnShopBoothExit(static_cast<int32_t>(msg.Get<0>()), msg.Get<1>());
    return 0;
}
