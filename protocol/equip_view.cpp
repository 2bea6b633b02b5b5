/*
 * Unpacks an equipment look message into a record, then either queues it behind the server's event
 * commands or applies it directly. The object id, compared with the own player's, picks the path.
 */
#include "protocol/equip_view.h"

#include <algorithm>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/equip_view.h"
#include "core/fs/client_log.h"

namespace {

constexpr int32_t kEquipEvent = 24;

EquipViewRecord RecordOf(const RecordView<EquipViewMsg>& msg) {
    using namespace equip_view;
    EquipViewRecord r;
    r.objectId = static_cast<int32_t>(msg.Get<ObjectId>());
    const auto items = msg.Get<Items>();
    // The smaller count bounds the copy, so a longer list cannot overrun the record and a shorter
    // one is not read past its end.
    std::copy_n(items.data, std::min(items.count, EquipViewRecord::kItems), r.items.begin());
    for (int k = 0; k < 3; ++k) {
        const auto look = msg.Get<Looks>(k);
        r.looks[static_cast<size_t>(k)].assign(look.data, look.data + look.count);
    }
    r.lookItemId = msg.Get<LookItem>();
    r.byte1 = static_cast<int8_t>(msg.Get<Byte1>());
    r.byte2 = static_cast<int8_t>(msg.Get<Byte2>());
    return r;
}

}  // namespace

// The own player's look keeps its place among the server's event commands;
// any other character takes it at once.
int32_t OnEquipView(const RecordView<EquipViewMsg>& msg) {
    const EquipViewRecord record = RecordOf(msg);
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Queuing also needs the own character to exist; without it the look goes to ApplyEquipView
    // like any other.
    if (manager != nullptr && record.objectId == manager->GetMyPlayerId() && manager->GetMyPlayerChara() != nullptr) {
        const std::vector<uint8_t> data = EncodeEquipViewEvent(record);
        // Any result but Queued falls through, so the look is applied now rather than lost.
        if (GetDeferredEventQueue().Post(kEquipEvent, data.data(), static_cast<int32_t>(data.size()), ClientStateWord) ==
            DeferredPostResult::Queued) {
            return 0;
        }
    }
    if (!ApplyEquipView(record)) WriteClientLogF(1, 0, "equipment look for unknown character %d, dropped", record.objectId);
    return 0;
}
