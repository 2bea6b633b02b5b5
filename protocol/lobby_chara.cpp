/*
 * Sends the character requests of the lobby (create, delete, select) and takes in the answers. The
 * list and equipment handlers copy the received lists into fixed four-slot arrays, hand those to
 * the select manager and only then notify the select task, so the task finds the new data in
 * place. The create and delete results go to the create task or the refusal hook, and to a message
 * box on an error. A selection stores the slot, sends it, and on a positive answer goes straight
 * on to the game server request; any other answer ends the lobby connection if the select task
 * exists.
 */
#include "protocol/lobby_chara.h"

#include <algorithm>
#include <cstring>

#include "app/client_entry.h"
#include "core/util/md5_hex_string.h"
#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "session/lobby_session.h"
#include "core/text/text_arguments.h"
#include "services/local_switches.h"
#include "services/settings/client_settings.h"
#include "session/record_layout.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "windows/login/chara_select.h"

namespace {

// Both sizes repeat the dimensions of the list and equipment layouts in the receive table, four
// slots and sixteen items per slot, and have to change together with them.
constexpr int kLobbyCharaSlots = 4;
constexpr int kEquipPerSlot = 16;
constexpr int kLobbyCharaNameChars = 19;

// Value positions of message 40 (see the row in the lobby dispatch).
enum CharaListValue {
    // The order is the wire order of the layout, so a field added in the middle shifts every later
    // position. kJobLevel4 has to stay last, because it sizes the arrays and ends the copy loop in
    // OnLobbyCharaList.
    kNames, kRace, kForm, kSex, kHairStyle, kHairColor, kHairStyle2, kHairColor2, kFace, kHighRace,
    kExtra1, kExtra2, kExtra3, kJob, kMapId, kBaseLevel, kJobLevel, kDetailNumber, kJobLevel2, kJobLevel3,
    kJobLevel4,
};

// A received list copied into a slot-sized array; elements the server did not
// send read as 0.
template <typename T>
struct SlotList {
    T values[kLobbyCharaSlots] = {};
    // The clamp bounds the copy on both sides: a count of 6 copies 4 elements and a count of -1
    // copies none.
    void Fill(const T* data, int32_t count) { std::copy_n(data, std::clamp(count, 0, kLobbyCharaSlots), values); }
};

// Unlisted codes, positive ones included, share the general error key. The caller sorts out 0 and
// -85 beforehand, as both would land there too.
const char* CharaCreateErrorKey(int32_t result) {
    switch (result) {
        case -100: return "GAME_SMSG_CHRCREATE_E_NAME_TOO_LONG";
        case -99: return "GAME_SMSG_CHRCREATE_E_ALREADY_SLOT";
        case -98: return "GAME_SMSG_CHRCREATE_E_NAME_CONFLICT";
        case -97: return "GAME_SMSG_CHRCREATE_E_NAME_TOO_SHORT";
        case -96: return "GAME_SMSG_CHRCREATE_E_NAME_BADCHAR";
        case -90: return "GAME_SMSG_CHRCREATE_E_RACE";
        case -89: return "GAME_SMSG_CHRCREATE_E_SEX";
        case -88: return "GAME_SMSG_CHRCREATE_E_FACE";
        case -87: return "GAME_SMSG_CHRCREATE_E_HAIR_TYPE";
        case -86: return "GAME_SMSG_CHRCREATE_E_HAIR_COLOR";
        default: return "GAME_SMSG_CHRCREATE_E_ERROR";
    }
}

// Without a select task the code is dropped; nothing is kept for a task that starts later.
void NotifySelectTask(int32_t code) {
    if (TaskNode* select = FindCharaSelectTask()) Task_SendMessage(select, 0, kTaskMsgNotification, code, 0);
}

}  // namespace

int32_t SendLobbyCharaCreate(int32_t slot, const char16_t* name, uint8_t race, uint8_t sex, int32_t hair_style,
                             uint8_t hair_color, uint16_t face) {
    char utf8[256] = {};
    // A null name, or one whose conversion gives nothing, leaves n at 0 or below and goes out as
    // an empty byte field; the request is still sent.
    const int n = name != nullptr ? WideToUtf8(name, utf8, sizeof(utf8)) : 0;
    // Only the low byte counts and it is sign-extended into the 16-bit field: 5 stays 5, 255
    // becomes -1 and 200 becomes -56.
    const int16_t hair = static_cast<int8_t>(hair_style & 0xFF);
    return SendLobbyMsg<LobbyCharaCreateMsg>(slot, wire::ByteSpan{reinterpret_cast<const uint8_t*>(utf8), n > 0 ? n : 0},
                                             race, sex, hair, hair_color, face);
}

int32_t SendLobbyCharaDelete(int32_t slot, const char16_t* key) {
    char utf8[512] = {};
    // A failed conversion is reset to empty text, so that no half-written key is hashed or sent.
    if (key != nullptr && WideToUtf8(key, utf8, sizeof(utf8)) <= 0) utf8[0] = '\0';
    // The partner portal of the login, as the settings keep it: the login
    // dialog has gone with the login screen by the time a character is deleted.
    const int32_t portal = GetClientSettings().block.KphUser;
    // Both conditions are needed: the local switch is on and the stored portal is 1, 2 or 3. In
    // every other case the key is hashed.
    const bool as_typed = GetLocalSystemSwitches().kphLogin && portal >= 1 && portal <= 3;
    if (!as_typed) {
        const char* hex = Md5HexString(utf8);
        // 33 bytes are the 32 hex digits of an MD5 and the terminator, which TextField needs to
        // find the end.
        std::memcpy(utf8, hex, 33);
    }
    const int32_t result = SendLobbyMsg<LobbyCharaDeleteMsg>(slot, TextField(utf8));
    // The key is overwritten before the buffer goes out of scope. Writing through a volatile
    // pointer keeps the compiler from dropping these stores as dead, and the send result is saved
    // first.
    volatile char* wipe = utf8;
    for (size_t i = 0; i < sizeof(utf8); ++i) wipe[i] = '\0';
    return result;
}

int32_t SendLobbyCharaSelect(int32_t slot) {
    // The slot is stored before the send, so it is already set when the answer arrives. It stays
    // set if the send fails.
    SetSelectedCharaSlot(static_cast<int8_t>(slot));
    return SendLobbyMsg<LobbyCharaSelectMsg>(slot);
}

int32_t OnLobbyCharaList(const RecordArgs& args) {
    // The names decide how many slots are filled; a shorter list of another value leaves zeros in
    // the remaining slots.
    const int32_t count = std::clamp(args.Count(kNames), 0, kLobbyCharaSlots);
    char16_t names[kLobbyCharaSlots][kLobbyCharaNameChars] = {};
    for (int32_t i = 0; i < count; ++i) {
        const std::u16string name = ReceivedText(args.Strings(kNames)[i], kLobbyCharaNameChars);
        std::copy(name.begin(), name.end(), names[i]);
    }
    // Both arrays are indexed directly by value position, so each position uses one of them at
    // most and the other entry stays zero.
    SlotList<uint8_t> bytes[kJobLevel4 + 1];
    SlotList<uint16_t> shorts[kJobLevel4 + 1];
    SlotList<uint32_t> map_id;
    for (int v = kRace; v <= kJobLevel4; ++v) {
        // The accessor has to match the element width the layout gives this position. A new 16-bit
        // field must be added to this test, or it is read as bytes.
        if (v == kHairStyle || v == kHairStyle2 || v == kFace || v == kDetailNumber) {
            shorts[v].Fill(args.U16s(v), args.Count(v));
        } else if (v == kMapId) {
            map_id.Fill(args.U32s(v), args.Count(v));
        } else {
            bytes[v].Fill(args.Bytes(v), args.Count(v));
        }
    }
    // This runs after the loop because kJob is filled after kRace and would overwrite the change.
    // A slot with race 3 gets job 156 whatever job the server sent.
    for (int32_t i = 0; i < std::min(args.Count(kRace), kLobbyCharaSlots); ++i) {
        if (bytes[kRace].values[i] == kDemRace) bytes[kJob].values[i] = kDemJob;
    }
    CCharaSelectManager* manager = GetCharaSelectManager();
    if (manager == nullptr) return 0;
    // The struct holds pointers into the local arrays above, so it is valid only until this
    // function returns.
    const CharaListArrays lists{
        names, bytes[kRace].values, bytes[kForm].values, bytes[kSex].values, shorts[kHairStyle].values,
        bytes[kHairColor].values, shorts[kHairStyle2].values, bytes[kHairColor2].values, shorts[kFace].values,
        bytes[kHighRace].values, {bytes[kExtra1].values, bytes[kExtra2].values, bytes[kExtra3].values},
        bytes[kJob].values, map_id.values, bytes[kBaseLevel].values, bytes[kJobLevel].values,
        shorts[kDetailNumber].values, bytes[kJobLevel2].values, bytes[kJobLevel3].values, bytes[kJobLevel4].values};
    manager->FillSlots(count, lists);
    NotifySelectTask(kCharaSelectMsgList);
    return 0;
}

// Each slot is dressed with its own list's items.
int32_t OnLobbyCharaEquipList(const RecordArgs& args) {
    CCharaSelectManager* manager = GetCharaSelectManager();
    if (manager == nullptr) return 0;
    uint32_t items[kLobbyCharaSlots][kEquipPerSlot] = {};
    int32_t counts[kLobbyCharaSlots] = {};
    for (int s = 0; s < kLobbyCharaSlots; ++s) {
        // The count is limited to the row of the array, and the items past it stay 0.
        counts[s] = std::clamp(args.Count(s), 0, kEquipPerSlot);
        std::copy_n(args.U32s(s), counts[s], items[s]);
    }
    const uint32_t* const lists[kLobbyCharaSlots] = {items[0], items[1], items[2], items[3]};
    manager->ApplyListEquipment(counts, lists);
    NotifySelectTask(kCharaSelectMsgEquipment);
    return 0;
}

int32_t OnLobbyCharaCreateResult(const RecordView<LobbyCharaCreateResultMsg>& msg) {
    const int32_t result = static_cast<int32_t>(msg.Get<field::Result>());
    if (TaskNode* create = FindCharaCreateTask()) {
        Task_SendMessage(create, 0, kTaskMsgNotification, kCharaCreateMsgResult, result);
    }
    // The create task gets every result, including the two that show no box: 0 for success and
    // -85.
    if (result != 0 && result != -85) ShowSessionBox(LookupTextF("%s", CharaCreateErrorKey(result)));
    return 0;
}

int32_t OnLobbyCharaDeleteResult(const RecordView<LobbyCharaDeleteResultMsg>& msg) {
    // The result travels as an unsigned byte, and the cast brings its sign back: 156 on the wire
    // becomes -100, the code for a wrong delete key.
    const int32_t result = static_cast<int8_t>(msg.Get<DeleteResult>());
    if (result == 0) return 0;
    OnCharaDeleteRefused();
    if (result == -100) {
        ShowSessionBox(LookupTextF("GAME_CHRSEL_DIFF_DEL_KEY"));
    } else {
        ShowSessionBox(FillTextArguments(u"delete failed %d", {TextArgument::Number(result)}));
    }
    return 0;
}

int32_t OnLobbyCharaSelectResult(const RecordView<LobbyCharaSelectResultMsg>& msg) {
    // One field carries both outcomes: above 0 it is the map id, while 0 or a negative value means
    // failure.
    const int32_t value = static_cast<int32_t>(msg.Get<MapId>());
    if (value > 0) return SendLobbyGameServerRequest(static_cast<uint32_t>(value));
    ShowSessionBox(u"get_mapid failed");
    if (TaskNode* select = FindCharaSelectTask()) {
        // The lobby is disconnected before the task hears of the lost connection. With no select
        // task the connection is left alone and only the box appears.
        DisconnectLobbyServer();
        Task_SendMessage(select, 0, kTaskMsgNotification, kCharaSelectMsgConnectionLost, 0);
    }
    return 0;
}
