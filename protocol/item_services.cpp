/*
 * Connects the server's service messages for repair, reinforcement, potential force, synthesis and
 * recipes to the sessions and windows that show them. Opening handlers copy or unpack the offered
 * lists, then fill a session or open a window; result handlers pass the answer to the same
 * session. Close messages go through one shared table of functions, which can be swapped at run
 * time. The recipe handlers change a shared set of known recipes first and redraw the windows
 * afterwards.
 */
#include "protocol/item_services.h"

#include <array>
#include <string>
#include <vector>

#include "protocol/notice_box.h"
#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/item_kinds.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/reinforce_window.h"
#include "windows/item/repair_window.h"
#include "windows/item/recipe_window.h"
#include "windows/item/recipe_list.h"
#include "windows/item/synthesis_window.h"

namespace {

constexpr int8_t kLastKeptOpen = -5;

// Copies the ids, so the list stays valid apart from the message's span.
std::vector<uint32_t> IdsOf(wire::Span<uint32_t> ids) { return std::vector<uint32_t>(ids.data, ids.data + ids.count); }

// A repair list that gives no row (or comes while the window is open) is
// answered with the notice and the dialogue's end.
void OpenRepairOrRefuse(bool built, int32_t mode) {
    // The list is built before this call, as its argument, so the window opens on rows that are
    // already there.
    if (built) {
        OpenRepairWnd(mode);
        return;
    }
    ShowNoticeBox(LookupTextF("GAME_REPAIR_HAVENT_ITEM"));
    // The server is told that the dialogue is over, since no window opens that could end it later.
    SendServiceClose(GetItemServiceSends().repairClose);
}

}  // namespace

std::u16string ServiceItemName(uint32_t itemId) {
    const ItemMasterRecord* item = FindKnownItem(static_cast<int32_t>(itemId));
    // A missing row gives an empty string, so callers need no null check.
    return item ? item->name : std::u16string();
}

void SendServiceClose(const std::function<int32_t()>& send) {
    // Calling an empty std::function throws, so an unset entry is skipped. The send's return value
    // is dropped.
    if (send) send();
}

ItemServiceSends DefaultItemServiceSends() {
    // Builds a fresh table on each call, so assigning the result to GetItemServiceSends() restores
    // the real sends.
    ItemServiceSends sends;
    sends.repairClose = [] { return SendRepairEnd(); };
    sends.reinforceClose = [] { return SendReinforceClose(); };
    sends.potentialForceClose = [] { return SendPotentialForceClose(); };
    sends.reFortifyEnd = [] { return SendReFortifyEnd(); };
    sends.fusionReleaseClose = [] { return SendFusionReleaseClose(); };
    return sends;
}

ItemServiceSends& GetItemServiceSends() {
    // Built on the first call and shared from then on. The reference is writable, and a replaced
    // entry stays until it is assigned again.
    static ItemServiceSends sends = DefaultItemServiceSends();
    return sends;
}

int32_t OnRepairOpen(const RecordView<RepairOpenMsg>& msg) {
    OpenRepairOrRefuse(BuildRepairList(IdsOf(msg.Get<item_service::ItemIds>()), repair::kModeRepair), repair::kModeRepair);
    return 0;
}

int32_t OnMaxRepairOpen(const RecordView<MaxRepairOpenMsg>& msg) {
    // Maximum durability has its own list builder; the mode passed on tells the repair window
    // which service it shows.
    OpenRepairOrRefuse(BuildMaxRepairList(IdsOf(msg.Get<item_service::ItemIds>())), repair::kModeMaxRepair);
    return 0;
}

int32_t OnReinforceOpen(const RecordView<ReinforceOpenMsg>& msg) {
    using namespace item_service;
    const std::vector<uint32_t> ids = IdsOf(msg.Get<ItemIds>());
    const uint8_t bonus = msg.Get<Value2>();
    const uint16_t rate = msg.Get<Value3>();
    // Zero hands the list to the session at once. Any other value packs the same data into event
    // words for a later frame.
    if (msg.Get<Deferred>() == 0) {
        ReinforceSession::Instance().SetItemList(ids, msg.Get<Value1>(), bonus, rate);
        return 0;
    }
    EventWords words;
    // The bonus byte and the rate go into their words widened with their sign.
    words.Word(static_cast<uint32_t>(ids.size()))
        .Word(msg.Get<Value1>())
        .Word(static_cast<uint32_t>(static_cast<int8_t>(bonus)))
        .Word(static_cast<uint32_t>(static_cast<int16_t>(rate)));
    for (uint32_t id : ids) words.Word(id);
    // If the event cannot be posted, no window will come up, so the service is closed with the
    // server here.
    if (!words.TryPost(kEventReinforceList)) SendServiceClose(GetItemServiceSends().reinforceClose);
    return 0;
}

int32_t OnReinforceResult(const RecordView<ReinforceResultMsg>& msg) {
    using namespace item_service;
    // The result byte is signed: 0xFF reaches the session as -1. Of the three values, the first is
    // passed on.
    ReinforceSession::Instance().OnResult(static_cast<int8_t>(msg.Get<Result>()), msg.Get<ResultValues>(0));
    return 0;
}

int32_t OnPotentialForceOpen(const RecordView<PotentialForceOpenMsg>& msg) {
    using namespace item_service;
    const wire::Span<uint32_t> ids = msg.Get<ItemIds>();
    std::array<wire::ByteSpan, 3> columns = {msg.Get<EntryBytes>(0), msg.Get<EntryBytes>(1), msg.Get<EntryBytes>(2)};
    for (int k = 0; k < 3; ++k) {
        // Each byte column must cover every id, because the loop below indexes all three by the
        // id's position. Longer columns are accepted. One short column drops the whole message and
        // leaves the session's offers alone.
        if (columns[static_cast<size_t>(k)].count < ids.count) {
            WriteClientLogF(1, 0, "potential force list: byte column %d has %d of %d entries; dropped", k + 1,
                            columns[static_cast<size_t>(k)].count, ids.count);
            return 0;
        }
    }
    std::vector<PotentialOffer> offers(static_cast<size_t>(ids.count));
    for (int32_t i = 0; i < ids.count; ++i) {
        PotentialOffer& o = offers[static_cast<size_t>(i)];
        o.itemId = static_cast<int32_t>(ids[i]);
        // The bytes are signed, so 0xFE is read as -2.
        o.type = static_cast<int8_t>(columns[0].data[i]);
        o.lowest = static_cast<int8_t>(columns[1].data[i]);
        o.highest = static_cast<int8_t>(columns[2].data[i]);
    }
    PotentialForceSession::Instance().SetOffers(std::move(offers), static_cast<int8_t>(msg.Get<ForceValue1>()),
                                                static_cast<int16_t>(msg.Get<ForceValue2>()));
    return 0;
}

int32_t OnPotentialForceResult(const RecordView<PotentialForceResultMsg>& msg) {
    using namespace item_service;
    PotentialForceSession::Instance().OnResult(static_cast<int8_t>(msg.Get<ForceResult>()), msg.Get<ForceValue>());
    return 0;
}

int32_t OnSynthesisOpen(const RecordView<SynthesisOpenMsg>& msg) {
    using namespace item_service;
    // Skill id, level and the two mode flags, sign-extended.
    OpenSyntheDlg(msg.Get<SynthesisId>(), static_cast<int8_t>(msg.Get<SynthesisValues>(0)),
                  static_cast<int8_t>(msg.Get<SynthesisValues>(1)), static_cast<int8_t>(msg.Get<SynthesisValues>(2)));
    return 0;
}

namespace {

void RefreshRecipeWindows() {
    CRecipeListDlg::Instance().Refresh();
    RefreshRecipeWndAfterLearning();
}

}  // namespace

int32_t OnRecipeList(const RecordView<RecipeListMsg>& msg) {
    const wire::Span<uint64_t> words = msg.Get<item_service::RecipeEntries>();
    // The message carries the full set as 64-bit words and replaces what was known, while
    // OnRecipeAdd adds to it.
    GetRecipeKnownSet().Replace(words.data, words.count);
    RefreshRecipeWindows();
    return 0;
}

int32_t OnRecipeAdd(const RecordView<RecipeAddMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<item_service::RecipeIds>();
    // Ids are marked one by one, and the windows are redrawn once after the loop.
    for (int32_t i = 0; i < ids.count; ++i) GetRecipeKnownSet().SetKnown(static_cast<int32_t>(ids[i]), true);
    RefreshRecipeWindows();
    return 0;
}

int32_t OnRecipeListOpen(const RecordView<RecipeListOpenMsg>&) {
    OpenRecipeListDlg();
    return 0;
}
