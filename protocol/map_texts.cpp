/*
 * Hands server data on to the field and its windows: a title to the text input, a text to its map
 * object, and a member's grid place to both the field map and the party manager.
 */
#include "protocol/map_texts.h"

#include <string>

#include "services/settings/client_settings.h"
#include "core/text/banned_word_list.h"
#include "field/field_map.h"
#include "field/map_object_text.h"
#include "game/member_manager.h"
#include "session/server_link.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_actions.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

int32_t OnMapObjectTextInput(const RecordView<MapObjectTextInputMsg>& msg) {
    const std::u16string title = ReceivedText(msg.Get<map_text::InputTitle>().Text(), 128 + 1);
    OpenMapObjectStringWin(msg.Get<map_text::ObjectId>(), title.c_str());
    return 0;
}

int32_t OnMapObjectText(const RecordView<MapObjectTextMsg>& msg) {
    std::u16string text = ReceivedText(msg.Get<map_text::Text>().Text(), 512 + 1);
    // One banned word empties the whole text. The empty text is still set below, so it replaces
    // the object's former text.
    if (ContainsBannedWord(text, true)) text.clear();
    SetMapObjectText(msg.Get<map_text::ObjectId>(), text);
    return 0;
}

int32_t OnMemberMapGrid(const RecordView<MemberMapGridMsg>& msg) {
    const uint32_t chara = msg.Get<map_text::CharaId>();
    const uint32_t map = msg.Get<map_text::MapId>();
    const uint8_t x = msg.Get<2>(0), y = msg.Get<2>(1), value = msg.Get<2>(2);
    CFieldMap& field = CFieldMap::Instance();
    // Both ids at 0xFFFFFFFF with three equal bytes, such as 0, 0, 0, mean "clear the grid"; the
    // return keeps these marker values from being stored as an entry.
    if (chara == kNone && map == kNone && x == y && y == value) {
        field.ClearTileGrid();
        return 0;
    }
    field.SetTileEntry(x, y, static_cast<int32_t>(map), value);
    CPartyMng::GetInstance().SetMemberGridCell(static_cast<int32_t>(chara), x, y);
    if (!(GetClientSettings().block.SettingsFlags & kSettingsPartyMemberInfoWnd)) {
        RunWindowAction("RefreshAllCharaInfoWnds");
    }
    return 0;
}
