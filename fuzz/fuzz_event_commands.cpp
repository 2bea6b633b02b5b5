// Server event commands over arbitrary queued data: every code's executor
// and the queue run with its waits must take any bytes without reading past
// the command's data, and the talk line record must decode from any bytes.
// Then item records from the same bytes go through the item manager's
// checked store and its moves.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "services/log/deferred_event_queue.h"
#include "game/item_manager.h"
#include "game/server_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    const int32_t code = data[0] % 64;
    RunEventCommand(code, data + 1, size - 1);
    PostDeferredEvent(code, data + 1, static_cast<int32_t>(size - 1 > 2048 ? 2048 : size - 1));
    for (int frame = 0; frame < 3; ++frame) ProcessDeferredEvents();
    ClearDeferredEvents();
    uint8_t line[ReservedMessage::kBytes] = {};
    std::memcpy(line, data, size < sizeof line ? size : sizeof line);
    const ReservedMessage decoded = ReservedMessage::Decode(line);
    if (decoded.text[ReservedMessage::kTextUnits - 1] != 0) __builtin_trap();

    CItemManager& items = CItemManager::Instance();
    ItemRecord record;
    const int end = UnpackItemRecord(&record, data, static_cast<int>(size), 0);
    if (end > 0) {
        items.PutItemRecord(record);
        items.MoveItem(static_cast<int32_t>(record.Serial), data[1] % 40);
        items.ReorderInStore(static_cast<int32_t>(record.Serial), 0);
        items.RemoveItem(static_cast<int32_t>(record.Serial));
    }
    items.ClearAll();
    return 0;
}
