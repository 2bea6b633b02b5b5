/*
 * Gives each partner message its number and its fields in the order they are laid out, and
 * declares one handler for each message. The field types are empty structs that take their width
 * from the wire type they derive from, so a handler asks for a field by type, and one type can
 * stand at different places in several messages. Moving or resizing a field in a layout shifts the
 * fields behind it.
 */
#pragma once
// The partner's data: its record (8570 values, 8571 status, 8575 colours,
// 8590 value pairs, 8592 level), AI settings and action cubes (8579, 8583,
// 8585, 8596), equipment (8587), experience and trust (8598), meals (8600)
// and motions (8610).
#include <cstdint>

#include "session/message_layout.h"

namespace partner_data {
// Matched against item serials; the in-use and worn checks treat 0 as no partner.
struct Serial : wire::u32 {};
struct Level : wire::u8 {};
struct Value1 : wire::u32 {};
// Read by index 0 to 2. Index 0 is also copied to the item's Byte3, and index 1 also becomes the
// meal rank.
struct Values2To4 : wire::rep<3, wire::u8> {};
struct Value5 : wire::u16 {};
// Used as a signed number: a negative value means that no meal time is running.
struct Value6 : wire::u32 {};
struct Value7 : wire::u8 {};
struct Value8 : wire::u32 {};
// Index 0 goes to AI setting 0, and indexes 1 and 2 to setting 1.
struct Values9To11 : wire::rep<3, wire::u8> {};
struct Value12 : wire::u16 {};
struct Colours : wire::bytes<6> {};
struct Value13 : wire::u32 {};
struct Value14 : wire::u32 {};
struct Values : wire::u32s<3> {};
// The length has to agree with the 19 entries that TakeStatus hands on.
struct StatusValues : wire::u16s<19> {};
// 0 means success, but the equipment message also uses 1, for an item taken off.
struct Result : wire::u8 {};
// Its meaning depends on the message: in 8583 it is the id of the gained cube.
struct Value : wire::u16 {};
// Holds the place of a value the handlers skip, so that the fields behind it are found at the
// right position.
struct Unread : wire::u32 {};
struct CubeId : wire::u16 {};
struct ItemSerial : wire::u32 {};
// A key of the equipment table in 8587, but an in-use slot counted from 1 in 8598.
struct Slot : wire::u8 {};
// Entry i here and entry i of ValuesB form one pair.
struct ValuesA : wire::u32s<3> {};
struct ValuesB : wire::u32s<3> {};
struct Experience : wire::u32 {};
struct BigExperience : wire::u64 {};
struct Trust : wire::u32 {};
// Twenty places; the first one that is not positive ends the list.
struct MealIds : wire::u32s<20> {};
}  // namespace partner_data

using PartnerInfoMsg =
    wire::Msg<8570, partner_data::Serial, partner_data::Level, partner_data::Value1, partner_data::Values2To4,
              partner_data::Value5, partner_data::Value6, partner_data::Value7, partner_data::Value8,
              partner_data::Values9To11, partner_data::Value12, partner_data::Colours, partner_data::Value13,
              partner_data::Value14>;
using PartnerStatusMsg = wire::Msg<8571, partner_data::Serial, partner_data::Values, partner_data::StatusValues>;
using PartnerColourResultMsg =
    wire::Msg<8575, partner_data::Result, partner_data::Serial, partner_data::Value, partner_data::Values,
              partner_data::Colours, partner_data::StatusValues>;
// Result, a value not read, two rule sets (conditions, bytes A, bytes B,
// values A, values B, default, flag) and four cube lists.
using PartnerAISettingsMsg =
    wire::Msg<8579, wire::u8, wire::u32, wire::u16s<10>, wire::bytes<10>, wire::bytes<10>, wire::u16s<10>,
              wire::u16s<10>, wire::u16, wire::u8, wire::u16s<10>, wire::bytes<10>, wire::bytes<10>, wire::u16s<10>,
              wire::u16s<10>, wire::u16, wire::u8, wire::u16s<30>, wire::u16s<20>, wire::u16s<20>, wire::u16s<5>>;
using ActionCubeValueMsg = wire::Msg<8583, partner_data::Unread, partner_data::Value>;
using ActionCubeLostResultMsg = wire::Msg<8585, partner_data::Unread, partner_data::CubeId, partner_data::Result>;
using PartnerEquipResultMsg = wire::Msg<8587, partner_data::Serial, partner_data::ItemSerial, partner_data::Slot,
                                        partner_data::Result>;
using PartnerValuesMsg = wire::Msg<8590, partner_data::Serial, partner_data::ValuesA, partner_data::ValuesB>;
using PartnerLevelMsg = wire::Msg<8592, partner_data::Serial, partner_data::Level, partner_data::Experience>;
using PartnerAIResetMsg = wire::Msg<8596, partner_data::Unread>;
using PartnerExpTrustMsg = wire::Msg<8598, partner_data::Slot, partner_data::BigExperience, partner_data::Trust>;
using PartnerMealsMsg = wire::Msg<8600, partner_data::MealIds>;
using PartnerMotionResultMsg = wire::Msg<8610, partner_data::Result>;

// The effect of a partner's level rising.
constexpr int32_t kPartnerLevelUpEffect = 9964;

int32_t OnPartnerInfo(const RecordView<PartnerInfoMsg>& msg);
int32_t OnPartnerStatus(const RecordView<PartnerStatusMsg>& msg);
int32_t OnPartnerColourResult(const RecordView<PartnerColourResultMsg>& msg);
// Has no effect unless a partner is active.
int32_t OnPartnerAISettings(const RecordView<PartnerAISettingsMsg>& msg);
int32_t OnActionCubeValue(const RecordView<ActionCubeValueMsg>& msg);
int32_t OnActionCubeLostResult(const RecordView<ActionCubeLostResultMsg>& msg);
int32_t OnPartnerEquipResult(const RecordView<PartnerEquipResultMsg>& msg);
int32_t OnPartnerValues(const RecordView<PartnerValuesMsg>& msg);
int32_t OnPartnerLevel(const RecordView<PartnerLevelMsg>& msg);
int32_t OnPartnerAIReset(const RecordView<PartnerAIResetMsg>& msg);
int32_t OnPartnerExpTrust(const RecordView<PartnerExpTrustMsg>& msg);
int32_t OnPartnerMeals(const RecordView<PartnerMealsMsg>& msg);
int32_t OnPartnerMotionResult(const RecordView<PartnerMotionResultMsg>& msg);
