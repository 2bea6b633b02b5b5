/*
 * Fills the window that shows another character's equipment from a run of server messages. A good
 * answer prepares the window, the name and item records then go into it as they arrive, and the
 * end message stamps the time and opens it. An error answer logs a text and closes the window
 * instead. The window object holds the data between messages.
 */
#include "protocol/equip_info.h"

#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "protocol/item_pick_up.h"
#include "session/server_link.h"
#include "windows/status/chara_equip_info.h"

namespace {

constexpr size_t kEquipInfoNameChars = 256;
// Inspected items are listed under serials the player's own items never use.
constexpr uint32_t kInspectedSerialOffset = 800000000;

CCharaEquipInfoWnd& Window() { return CCharaEquipInfoWnd::Instance(); }

// Serves both item messages, with list 0 for A and 1 for B. A record that cannot be read is
// skipped without a log line.
void AddItem(wire::ByteSpan bytes, uint16_t id, int32_t list) {
    ItemRecord record{};
    if (!ReadItemRecordField(bytes, id, &record)) return;
    record.Serial += kInspectedSerialOffset;
    if (!Window().AddItem(list, record)) WriteClientLogF(1, 0, "message %u: equipment list full; item dropped", id);
}

}  // namespace

int32_t OnCharaEquipInfoAnswer(const RecordView<CharaEquipInfoAnswerMsg>& msg) {
    using namespace equip_info;
    // The byte is signed: 0xFF becomes -1 and looks up GAME_CHARAEQUIPINFO_ERR-1.
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    if (result == 0 || result == 1) {
        Window().Accept(result == 1);  // 1: the shown player is of the DEM race
    } else {
        AddLogMessage(0, LookupTextF("GAME_CHARAEQUIPINFO_ERR%d", result).c_str());
        CloseCharaEquipInfoWnd();
    }
    return 0;
}

int32_t OnCharaEquipInfoName(const RecordView<CharaEquipInfoNameMsg>& msg) {
    using namespace equip_info;
    const wire::ByteSpan name = msg.Get<Name>();
    Window().SetName(name.count != 0 ? ReceivedText(name.Text(), kEquipInfoNameChars) : std::u16string());
    return 0;
}

int32_t OnCharaEquipInfoItemA(const RecordView<CharaEquipInfoItemAMsg>& msg) {
    using namespace equip_info;
    AddItem(msg.Get<Item>(), CharaEquipInfoItemAMsg::kId, 0);
    return 0;
}

int32_t OnCharaEquipInfoItemB(const RecordView<CharaEquipInfoItemBMsg>& msg) {
    using namespace equip_info;
    AddItem(msg.Get<Item>(), CharaEquipInfoItemBMsg::kId, 1);
    return 0;
}

int32_t OnCharaEquipInfoEnd(const RecordView<CharaEquipInfoEndMsg>&) {
    // Set before the window opens, so its time is already in place when it appears.
    Window().SetReady(platform::GetClock().Milliseconds());
    OpenCharaEquipInfoWnd();
    return 0;
}
