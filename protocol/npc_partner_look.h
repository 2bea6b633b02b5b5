#pragma once
// An event command: an NPC takes the picture of the own player's partner
// (the partner item worn in equipment slot 18).
#include <cstdint>

#include "session/message_layout.h"

struct ItemRecord;

namespace npc_partner_look {
struct NpcId : wire::u32 {};
}  // namespace npc_partner_look

using NpcPartnerLookMsg = wire::Msg<1567, npc_partner_look::NpcId>;

// The picture id a partner item shows: a robot ride pet (kind 87) its pet
// row's picture by the item's model number; any other partner the picture of
// the monster behind its stored item when there is one, else its partner
// row's picture by the model number. 0 when none is found.
int32_t PartnerLookPicture(const ItemRecord& partner);

// Nothing without the partner item or its picture; an NPC that is not there
// is dropped with a client-log line.
int32_t OnNpcPartnerLook(const RecordView<NpcPartnerLookMsg>& msg);
