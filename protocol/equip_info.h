#pragma once
// The equipment information of another character: the answer to the
// request, the name, the two item lists and the end that opens the window.
#include <cstdint>

#include "session/message_layout.h"

namespace equip_info {
struct Result : wire::u8 {};  // signed
struct Name : wire::bytes<48> {};
struct Item : wire::bytes<512> {};
}  // namespace equip_info

using CharaEquipInfoAnswerMsg = wire::Msg<611, equip_info::Result>;
using CharaEquipInfoNameMsg = wire::Msg<612, equip_info::Name>;
using CharaEquipInfoItemAMsg = wire::Msg<613, equip_info::Item>;
using CharaEquipInfoItemBMsg = wire::Msg<614, equip_info::Item>;
using CharaEquipInfoEndMsg = wire::Msg<615>;

int32_t OnCharaEquipInfoAnswer(const RecordView<CharaEquipInfoAnswerMsg>& msg);
int32_t OnCharaEquipInfoName(const RecordView<CharaEquipInfoNameMsg>& msg);
int32_t OnCharaEquipInfoItemA(const RecordView<CharaEquipInfoItemAMsg>& msg);
int32_t OnCharaEquipInfoItemB(const RecordView<CharaEquipInfoItemBMsg>& msg);
int32_t OnCharaEquipInfoEnd(const RecordView<CharaEquipInfoEndMsg>& msg);
