#pragma once
// Texts of map objects (the input asked for and the text shown) and the map
// grid of the field map with the party members' places on it.
#include <cstdint>

#include "session/message_layout.h"

namespace map_text {
struct ObjectId : wire::u32 {};
struct InputTitle : wire::bytes<128> {};
struct Text : wire::bytes<256> {};
struct CharaId : wire::u32 {};
struct MapId : wire::u32 {};
}  // namespace map_text

using MapObjectTextInputMsg = wire::Msg<3002, map_text::ObjectId, map_text::InputTitle>;
using MapObjectTextMsg = wire::Msg<3004, map_text::ObjectId, map_text::Text>;
// Character id, map id, grid x, grid y, value.
using MemberMapGridMsg = wire::Msg<7300, map_text::CharaId, map_text::MapId, wire::rep<3, wire::u8>>;

int32_t OnMapObjectTextInput(const RecordView<MapObjectTextInputMsg>& msg);
int32_t OnMapObjectText(const RecordView<MapObjectTextMsg>& msg);
int32_t OnMemberMapGrid(const RecordView<MemberMapGridMsg>& msg);
