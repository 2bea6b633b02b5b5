/*
 * Declares the field tags, message layouts and handlers of these small groups. Fields with a tag
 * are read by name, while untagged and repeated ones are read by position, so the order inside
 * each layout matters to the handlers. Marker and area messages rely on this for their plain
 * numbers.
 */
#pragma once
// Small message groups: the hair try-on, pet growth, the guide marker, bond
// values, character title lists, the server's cell areas and the map
// environment.
#include <cstdint>

#include "session/message_layout.h"

namespace other_msg {
struct HairMode : wire::u32 {};
// Unsigned on the wire but read as signed: -1 is an error and 0 a success.
struct Result : wire::u32 {};
struct Style : wire::u16 {};
struct SecondPart : wire::u16 {};
// Nonzero defers the marker change to an event; zero applies it directly.
struct Queued : wire::u8 {};
struct CharaId : wire::u32 {};
// Stored in the player as this value plus one, in eight bits.
struct Value8 : wire::u8 {};
struct Value32 : wire::u32 {};
// Up to twenty 64-bit words, passed on with their count and the 32-bit value before them.
struct Titles : wire::u64s<20> {};
struct Marker : wire::u8 {};
// 0 asks for the map's own environment; other values are looked up as heaven records.
struct Set : wire::u8 {};
}  // namespace other_msg

// 1558 {mode}; 1560 {result, a value, item id, style, second part}.
using HairTryOnOpenMsg = wire::Msg<1558, other_msg::HairMode>;
using HairTryOnResultMsg =
    wire::Msg<1560, other_msg::Result, other_msg::HairMode, wire::u32, other_msg::Style, other_msg::SecondPart>;
using PetGrowthMsg = wire::Msg<4800, wire::rep<4, wire::u32>>;
using MarkerEffectSetMsg = wire::Msg<6700, wire::u8, wire::u8, other_msg::Queued>;
using MarkerEffectClearMsg = wire::Msg<6701, other_msg::Queued>;
using BondValueMsg = wire::Msg<8170, other_msg::CharaId, other_msg::Value8>;
using TitleListMsg = wire::Msg<9244, other_msg::Value32, other_msg::Titles>;
using CellAreaAddMsg = wire::Msg<3200, wire::rep<6, wire::u32>, other_msg::Marker>;
using CellAreaRemoveMsg = wire::Msg<3201, wire::rep<4, wire::u32>>;
using MapEnvironmentMsg = wire::Msg<5053, other_msg::Set>;

int32_t OnHairTryOnOpen(const RecordView<HairTryOnOpenMsg>& msg);
int32_t OnHairTryOnResult(const RecordView<HairTryOnResultMsg>& msg);
int32_t OnPetGrowth(const RecordView<PetGrowthMsg>& msg);
int32_t OnMarkerEffectSet(const RecordView<MarkerEffectSetMsg>& msg);
int32_t OnMarkerEffectClear(const RecordView<MarkerEffectClearMsg>& msg);
int32_t OnBondValue(const RecordView<BondValueMsg>& msg);
int32_t OnTitleList(const RecordView<TitleListMsg>& msg);
int32_t OnCellAreaAdd(const RecordView<CellAreaAddMsg>& msg);
int32_t OnCellAreaRemove(const RecordView<CellAreaRemoveMsg>& msg);
int32_t OnMapEnvironment(const RecordView<MapEnvironmentMsg>& msg);
