/*
 * Turns the two ground-item messages into changes of the client's item list: one adds an item on a
 * map cell, the other removes it. On removal the picker is compared with the own player, which
 * decides on the pick-up notice and on ending a possession status. Both handlers return 0, for a
 * dropped record too.
 */
#include "protocol/ground_items.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/client_log.h"
#include "field/ground_attribute.h"
#include "game/ground_items.h"
#include "game/picked_items.h"
#include "session/server_link.h"
#include "windows/status/trans_windows.h"

namespace {

constexpr size_t kPossessorChars = 256;

}  // namespace

int32_t OnGroundItemAppear(const RecordView<GroundItemAppearMsg>& msg) {
    using namespace ground_items;
    const uint32_t id = msg.Get<GroundId>();
    const uint8_t x = msg.Get<Cell>(0);
    const uint8_t y = msg.Get<Cell>(1);
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // An empty grid has no size to test against, so every cell passes then. Width and height are
    // exclusive limits: on a map 100 wide, x = 99 is kept and x = 100 is dropped.
    if (!grid.IsEmpty() && (x >= grid.Width() || y >= grid.Height())) {
        WriteClientLogF(1, 0, "ground item %u on cell (%u, %u) off the map, dropped", id, x, y);
        return 0;
    }
    const wire::ByteSpan name = msg.Get<Possessor>();
    const std::u16string possessor = name.count != 0 ? ReceivedText(name.Text(), kPossessorChars) : std::u16string();
    AddGroundItem(static_cast<int32_t>(id), static_cast<int32_t>(msg.Get<ItemId>()), x, y,
                  static_cast<int16_t>(msg.Get<Count>()), static_cast<int32_t>(msg.Get<Dropper>(0)),
                  static_cast<int32_t>(msg.Get<Dropper>(1)), msg.Get<Flags>(), possessor, msg.Get<Rental>());
    return 0;
}

int32_t OnGroundItemLeave(const RecordView<GroundItemLeaveMsg>& msg) {
    using namespace ground_items;
    const uint32_t id = msg.Get<GroundId>();
    RemoveGroundItem(static_cast<int32_t>(id));
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    // The Picked byte matters only for the notice; the possession status further down ends on the
    // picker id alone.
    const bool byMe = msg.Get<Picked>() != 0 && me && me->GetObjectId() == msg.Get<Picker>();
    if (byMe && id >= kAnnouncedFirst && id <= kAnnouncedLast) AnnouncePickedItem(static_cast<int32_t>(id));
    // The possession target taken by the own player ends its status.
    if (me && me->GetObjectId() == msg.Get<Picker>()) OnTransTargetItemRemoved(static_cast<int32_t>(id));
    return 0;
}
