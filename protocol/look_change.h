#pragma once
// Look changes: the looks the player may choose, the answers to a look,
// face, hair and hair colour change, and the own player's new look values.
#include <cstdint>
#include <functional>

#include "session/message_layout.h"

namespace look_change {
struct Codes : wire::rep<3, wire::u16s<20>> {};
struct Prices : wire::u32s<20> {};
struct Fourth : wire::bytes<20> {};
struct Result : wire::u8 {};
struct Value16 : wire::u16 {};
struct Value8 : wire::u8 {};
}  // namespace look_change

using LookChoicesMsg = wire::Msg<691, look_change::Codes, look_change::Prices, look_change::Fourth>;
using LookChangeResultMsg = wire::Msg<693, look_change::Result>;
using FaceChangeResultMsg = wire::Msg<695, look_change::Result>;
using HairChangeResultMsg = wire::Msg<697, look_change::Result>;
using HairColorChangeResultMsg = wire::Msg<699, look_change::Result>;
using LookValuesMsg = wire::Msg<528, look_change::Value16, look_change::Value8, look_change::Value16,
                                look_change::Value8, look_change::Value16>;

int32_t OnLookChoices(const RecordView<LookChoicesMsg>& msg);
int32_t OnLookChangeResult(const RecordView<LookChangeResultMsg>& msg);
int32_t OnLookChgFaceExtendResult(const RecordView<FaceChangeResultMsg>& msg);
int32_t OnLookChgHairExtendResult(const RecordView<HairChangeResultMsg>& msg);
int32_t OnLookChgHairColorExtendResult(const RecordView<HairColorChangeResultMsg>& msg);
int32_t OnLookValues(const RecordView<LookValuesMsg>& msg);

// The request for the look choices (690) that a successful change sends;
// tests replace it.
std::function<int32_t()>& LookDataRequestSender();
