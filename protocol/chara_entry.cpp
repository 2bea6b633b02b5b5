/*
 * Turns the server's record of the own character into the player object, its stored values and the
 * map load. OnMyCharacterInfo drives the order: client-wide values, the map request, the player's
 * creation, then the steps that need the player to exist. Afterwards it moves a running server
 * change forward, tells the character selection and prints the point notice. Client-wide values
 * stay in g_entry, while what belongs to the player goes to the shared entry values and the own
 * player info.
 */
#include "protocol/chara_entry.h"

#include <algorithm>

#include "app/desktop/desktop.h"
#include "services/log/log_lines.h"
#include "app/server_change.h"
#include "app/shop_buttons.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "chara/player.h"
#include "core/fs/code_page.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "field/map_services.h"
#include "platform/os/clock.h"
#include "services/game_entry_state.h"
#include "session/game_send.h"
#include "core/text/text_arguments.h"
#include "ui/framework/shortcut_menu_data.h"
#include "windows/login/chara_select.h"
#include "windows/login/login_bonus_wnd.h"
#include "windows/social/chat_input.h"

namespace {

constexpr uint32_t kGameStateInMapChange = 0x4;
// Capacity of the name buffer without its terminator, which ReadName adds on both the buffer and
// the length it passes.
constexpr int32_t kCharaEntryNameChars = 19;
constexpr int32_t kSystemChannel = -1;

// Shared by the steps below: KeepEntryValues writes the battle kind that KeepFlagBit0 later reads
// back.
OwnEntryValues g_entry;

std::u16string ReadName(const wire::ByteSpan& name) {
    char16_t wide[kCharaEntryNameChars + 1] = {};
    ClientCodePageToWide(name.Text(), wide, kCharaEntryNameChars + 1);
    return std::u16string(wide);
}

template <class T>
std::vector<T> ToVector(const wire::Span<T>& span) {
    // A negative count is taken as 0 and gives an empty vector; otherwise the end pointer would
    // lie before the start.
    return std::vector<T>(span.data, span.data + std::max<int32_t>(span.count, 0));
}

// Collects just what creating the player needs. StoreOnOwnPlayer reads its share of the record
// later, when there is a player to store on.
MyPlayerCreateValues ReadCreateValues(const RecordView<MyCharacterInfoMsg>& msg) {
    using namespace chara_entry;
    MyPlayerCreateValues v;
    v.objectId = msg.Get<Ids>(0);
    v.name = ReadName(msg.Get<Name>());
    // Fields 6 to 17: three u8, u16, u8, u16, u8, u16, four u8.
    v.looks = {msg.Get<3>(0), msg.Get<3>(1), msg.Get<3>(2), msg.Get<4>(),  msg.Get<5>(),  msg.Get<6>(),
               msg.Get<7>(),  msg.Get<8>(),  msg.Get<9>(0), msg.Get<9>(1), msg.Get<9>(2), msg.Get<9>(3)};
    v.createValue1 = msg.Get<CreateValue1>();
    v.createValue2 = msg.Get<CreateValue2>();
    v.createValue3 = msg.Get<CreateValue3>();
    v.mapId = static_cast<int32_t>(msg.Get<chara_entry::MapId>());
    v.cellX = msg.Get<Place>(0);
    v.cellY = msg.Get<Place>(1);
    return v;
}

// Step 1: the client-wide values and the desktop's shop buttons.
void KeepEntryValues(int8_t battleKind, uint32_t flags) {
    g_entry.battleKind = battleKind;
    g_entry.charaFlags = flags;
    SetGameModeValue(battleKind);
    // With battle kind 1 the two shop buttons are not refreshed; the values above are kept either
    // way.
    if (battleKind == 1) return;
    RefreshChargeShopOpenButton();
    RefreshLotOfVYROpenButton();
}

// The own player's equipment looks, its model reloaded over the default
// look.
void DressOwnPlayer(const std::vector<uint32_t>& equipment) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr;
    if (me) me->ApplyEquipment(equipment.data(), static_cast<int32_t>(equipment.size()), true, true, 0, false);
    // Runs even if no player was found above, as only the equipment step depends on one.
    ReloadMyPlayerModel();
}

// Step 4: what the own player stores.
void StoreOnOwnPlayer(CCharacter& player, const RecordView<MyCharacterInfoMsg>& msg) {
    using namespace chara_entry;
    MyPlayerEntryValues& e = GetMyPlayerEntryValues();
    e.value48 = msg.Get<HandAndValues>(1);
    e.value49 = msg.Get<HandAndValues>(2);
    e.value50 = msg.Get<HandAndValues>(3);
    e.value52 = msg.Get<Value52>();
    // The eight status words end up in three places that must agree: the entry values, the own
    // player info and, for a client character, the character itself.
    for (int k = 0; k < 8; ++k) e.status[static_cast<size_t>(k)] = msg.Get<Status>(k);
    OwnPlayerInfo& info = GetOwnPlayerInfo();
    for (size_t k = 0; k < e.status.size(); ++k) info.status.words[k] = static_cast<int32_t>(e.status[k]);
    // The character's own words too: its overhead bars read them.
    if (auto* chara = dynamic_cast<CClientBaseChara*>(&player)) {
        for (size_t k = 0; k < e.status.size(); ++k) chara->GetStatusInfo().words[k] = info.status.words[k];
    }
    e.list1 = ToVector(msg.Get<List1>());
    e.list2 = ToVector(msg.Get<List2>());
    player.SetActionState(0);
    // The direction code counts steps of 45 degrees, so code 3 turns the player to 135.
    player.SetDirection(msg.Get<Place>(2) * 45.0f);
    // All bits set stands for no value: value35, value36 and markSet then keep what they held
    // before.
    if (msg.Get<Value35>() != 0xFFFFFFFFu) {
        e.value35 = msg.Get<Value35>();
        e.value36 = msg.Get<Value36>();
        e.markSet = true;
    }
    e.characterId = msg.Get<Ids>(1);
    // The own character's id, which the group messages, the ring and the
    // farm name it by (a figure record of the own player later sets the same).
    if (auto* own = dynamic_cast<CPlayer*>(&player)) own->SetCharaId(static_cast<int32_t>(e.characterId));
    e.money = msg.Get<Money>();
    info.holdings.gold = static_cast<int64_t>(e.money);
    e.points = msg.Get<Points>();
    e.value40 = msg.Get<Value40>();
    e.value3 = msg.Get<Ids>(2);
    e.handValue = msg.Get<HandAndValues>(0);
    e.lookByte = static_cast<int8_t>(msg.Get<LookByte>());
    e.equipment = ToVector(msg.Get<Equipment>());
    DressOwnPlayer(e.equipment);
    e.value30 = msg.Get<Value30>();
    const wire::Span<uint32_t> values = msg.Get<Values>();
    // The span can hold fewer than four values. With a count of 2 the last two become 0, so
    // nothing from an earlier entry remains.
    for (int32_t k = 0; k < 4; ++k) e.values[static_cast<size_t>(k)] = k < values.count ? values[k] : 0;
}

void NotifyCharaSelect() {
    TaskNode* select = FindCharaSelectTask();
    // Without a character selection task there is nobody to tell, and the entry goes on.
    if (select) Task_SendMessage(select, 0, kTaskMsgNotification, kCharaSelectMsgGameLoggedIn, 0);
}

void AddSystemLine(const std::u16string& text) { AddLogMessage(kSystemChannel, text.c_str()); }

// Step 9: the point-reset notice, once per client start.
void ShowPointResetNotice(uint32_t seconds, uint32_t points) {
    if (g_entry.pointNoticeShown) return;
    // Set before the range check, so the first entry decides: if its reset is out of range, a
    // later entry shows no notice either, until ResetOwnEntryValues.
    g_entry.pointNoticeShown = true;
    // Accepts 1 to 604800 seconds, at most seven days ahead; 0 and 604801 both end here.
    if (seconds < 1 || seconds > kPointResetNoticeSeconds) return;
    // The server sends a remaining time, which is turned into a local calendar date for the first
    // line.
    const platform::LocalDate when = platform::LocalDateAfterSeconds(seconds);
    AddSystemLine(FillTextArguments(LookupTextF("GAME_NCPOINT_RESETTIME1"),
                                    {TextArgument::Number(when.year), TextArgument::Number(when.month),
                                     TextArgument::Number(when.day), TextArgument::Number(when.hour)}));
    AddSystemLine(FillTextArguments(LookupTextF("GAME_NCPOINT_RESETTIME2"), {TextArgument::Number(points)}));
    AddSystemLine(LookupTextF("GAME_NCPOINT_RESETTIME3"));
    AddSystemLine(LookupTextF("GAME_NCPOINT_RESETTIME4"));
}

// Step 10: the shortcut menu's daily entry follows the battle kind and bit 0.
void KeepFlagBit0(uint32_t flags) {
    g_entry.flagBit0 = (flags & 1u) != 0;
    GameEntryState& state = GetGameEntryState();
    // Takes the battle kind from g_entry, so KeepEntryValues has to run earlier in the same entry.
    state.entryModeFlag = g_entry.battleKind;
    // Flags 5 give 1 here and flags 4 give 0. Both values are stored before the menu mark is
    // refreshed from them.
    state.entryModeValue = g_entry.flagBit0 ? 1 : 0;
    ShortcutMenuData::Instance().RefreshEntryMark();
}

}  // namespace

int32_t OnMyCharacterInfo(const RecordView<MyCharacterInfoMsg>& msg) {
    using namespace chara_entry;
    const auto battleKind = static_cast<int8_t>(msg.Get<BattleKind>());
    const uint32_t flags = msg.Get<Flags>();
    KeepEntryValues(battleKind, flags);
    SetWorldKnightWarFlag(msg.Get<KnightWarFlag>());

    GameStateFlags |= kGameStateInMapChange;
    const MyPlayerCreateValues create = ReadCreateValues(msg);
    RequestMapLoad(create.mapId, 0xff, 0xff, 0);

    // Can be null. The storing, the bonus count and the title are then skipped, but the server
    // change, the selection and the notice still follow.
    CCharacter* player = CreateMyPlayerFromEntry(create);
    if (player) {
        StoreOnOwnPlayer(*player, msg);
        CLoginBonusCountWnd::SetCount(msg.Get<Points>());
        ShowOwnTitle(msg.Get<TitleId>());
    }

    if (IsServerChangeInProgress()) {
        // The target cell and direction are handed over before step 5 is entered.
        SetServerChangeTarget(msg.Get<Place>(0), msg.Get<Place>(1), msg.Get<Place>(2));
        EnterServerChangeStep5();
    }
    NotifyCharaSelect();
    // A sign text the player already carries at this point is sent to the server; an empty one is
    // not.
    if (player && !player->GetSignBoardText().empty()) SendSignBoardText(player->GetSignBoardText().c_str());
    ShowPointResetNotice(msg.Get<PointResetSeconds>(), msg.Get<Points>());
    KeepFlagBit0(flags);
    return 0;
}

const OwnEntryValues& GetOwnEntryValues() { return g_entry; }

// Also clears pointNoticeShown, so the next entry may show the point notice again.
void ResetOwnEntryValues() { g_entry = OwnEntryValues{}; }

void ShowOwnTitle(uint32_t titleId) {
    MyPlayerEntryValues& e = GetMyPlayerEntryValues();
    e.titleId = static_cast<uint16_t>(titleId);
    const TitleRecord* title = CCharaTitleContainer::Instance().FindTitle(static_cast<int32_t>(titleId));
    // An id without a title record empties the text, so the previous title does not linger.
    e.titleText = title ? title->name : std::u16string();
}
