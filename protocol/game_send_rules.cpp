// The send operations with rules of their own: state checks, repeat guards,
// text checks and fixed array sizes around the typed send of their layout.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "app/server_change.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "data/motion_tables.h"
#include "effect/effect_manager.h"
#include "field/ground_attribute.h"
#include "game/player_actions.h"
#include "platform/os/clock.h"
#include "session/chara_detail_queue.h"
#include "session/game_send.h"
#include "session/game_send_layouts.h"
#include "session/send_text.h"
#include "windows/card/card_holder.h"
#include "windows/card/demic_panel_store.h"
#include "windows/card/iris_card_replace_model.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/item/set_expansion_window.h"
#include "windows/status/chara_equip_info.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_order_mng.h"

namespace {

constexpr int kChatBuffer = 256;
constexpr uint32_t kNoMoveFlag = 0x400;
constexpr uint32_t kActionCommandGapMs = 600;
// A longer shop order is refused with -1 before anything is sent.
constexpr int32_t kNpcShopMaxItems = 10;
constexpr int32_t kDemicLockValues = 81;

// The value of the attack and skill requests' last field: 0..32767 from the
// process's generator. The server draws its own outcome; the client never
// reads this value back.
uint16_t DrawRequestRandom() { return static_cast<uint16_t>(std::rand() & 0x7FFF); }

// A null text counts as not banned.
bool IsBannedChat(const char16_t* text) { return text != nullptr && ContainsBannedWord(text, true); }
bool IsEmpty(const char16_t* text) { return text == nullptr || text[0] == 0; }

// The format must take exactly one int32_t. Text beyond 95 characters is cut, and each byte is
// widened on its own, so the formats have to stay plain ASCII.
void WriteLogLine(const char* format, int32_t value, bool byMode) {
    char line[96];
    std::snprintf(line, sizeof line, format, value);
    const std::u16string wide(line, line + std::strlen(line));
    if (byMode) {
        WriteClientLogByMode(wide.c_str(), 1, 0, 0, 0);
    } else {
        WriteClientLog(wide.c_str(), 1, 0);
    }
}

// If the text table lacks the key, the key itself is shown, so a missing entry is still visible in
// the log.
void AddLogKey(const char* key) {
    const std::u16string* text = GetTextTable().Find(key);
    const std::u16string fallback(key, key + std::strlen(key));
    AddLogMessage(-1, text != nullptr ? text->c_str() : fallback.c_str());
}

// The NPC-access guard of event and furniture access: a second access while
// one is outstanding is only logged.
bool BeginNpcAccess(const char* ignoreFormat, const char* sendFormat, int32_t id) {
    GameSession& s = GetGameSession();
    if (s.npcAccess != 0) {
        WriteLogLine(ignoreFormat, id, false);
        return false;
    }
    WriteLogLine(sendFormat, id, true);
    // The mark is set before the caller sends and stays set after this function returns. In these
    // send operations it is SendMapEntryComplete that puts it back to 0.
    s.npcAccess = 1;
    return true;
}

// DEMIC pages 6 and 7 travel as 100 and 101.
int32_t DemicPageOnWire(int32_t page) {
    if (page == 6) return 100;
    if (page == 7) return 101;
    return page;
}

// A lone zero byte: the empty name that party and ring chat put in front of the text.
const uint8_t kNoName[1] = {0};

// The own player's wait motion as the server last set it; -1 without one.
int32_t CurrentOwnWaitMotion() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    return me != nullptr ? me->GetBattleInfo().waitMotion : -1;
}

}  // namespace

int32_t SendMove(int32_t x, int32_t z, int32_t direction, int32_t value) {
    // A locked or immobile player sends no move. When there is no own player yet, these checks are
    // skipped and the move goes on to the repeat filter.
    if (const CCharacter* me = CCharaMngForCli::GetMyPlayer()) {
        if (me->GetMoveLock() != 0 || (me->GetStateFlags() & kNoMoveFlag) != 0) return 0;
    }
    int32_t cellX = 0;
    int32_t cellY = 0;
    // The coordinates are narrowed to signed 16 bits before the cell is worked out; the cell
    // serves only the filter below, and the message carries the original arguments.
    CGroundAttribute::WorldToCell(static_cast<float>(static_cast<int16_t>(x)), 0.0f,
                                  static_cast<float>(static_cast<int16_t>(z)), &cellX, &cellY);
    // Cuts the direction into eight sectors of 45. 43 gives 44 / 45 = 0, 44 gives 1, and 359 gives
    // 360 / 45 = 8, which the mask wraps to 0. A negative direction also ends up in 0..7: -90
    // gives -1 and then 7.
    const int32_t sector = ((static_cast<int16_t>(direction) + 1) / 45) & 7;
    GameMoveFilter& last = GetGameSession().lastMove;
    // A move within the same cell and sector as the last one sent is dropped, which keeps small
    // steps from flooding the server. The sent flag lets the first move through whatever its cell.
    if (last.sent && last.cellX == cellX && last.cellY == cellY && last.sector == sector) return 0;
    SendGameMsg<MoveMsg>(x, z, direction, value);
    last = GameMoveFilter{true, cellX, cellY, sector};
    return 0;
}

int32_t SendNpcEvent(int32_t eventId, int32_t value1, int32_t value2) {
    // A refused access returns 0 and not an error, so the caller cannot tell it from the return
    // value alone.
    if (!BeginNpcAccess("Ignore Ev%d, already NPC-Accessing\n", "Send EventID : %d\n", eventId)) return 0;
    return SendGameMsg<NpcEventMsg>(eventId, value1, value2);
}

int32_t SendFurnitureAccess(int32_t furnitureId) {
    if (!BeginNpcAccess("Ignore Furniture Ev%d, already NPC-Accessing\n", "Access Furniture : %d\n", furnitureId)) {
        return 0;
    }
    return SendGameMsg<FurnitureAccessMsg>(furnitureId);
}

int32_t SendMapEntryComplete() {
    // War windows, gauges, orders and queued character details belong to the map just left, so
    // they are cleared before the server hears that the entry is complete.
    CloseWarOrderWnd();
    CloseWarOrderMiniWnd();
    CloseRecaptureGaugeWnd();
    CloseRecaptureGaugeMiniWnd();
    ResetWarGaugeState();
    CWarOrderMng::Instance().Reset();
    ClearCharaDetailQueue();
    // Frees the access guard. An access still outstanding from the old map would otherwise make
    // BeginNpcAccess refuse every later one.
    GetGameSession().npcAccess = 0;
    return SendGameMsg<MapEntryCompleteMsg>();
}

int32_t SendChat(const char16_t* text) {
    // Empty and banned texts are dropped without a message to the player; the 0 returned is not an
    // error.
    if (IsEmpty(text) || IsBannedChat(text)) return 0;
    const WideText<kChatBuffer> t(text);
    return SendGameMsg<ChatMsg>(t.Span());
}

int32_t SendPartyChat(const char16_t* text) {
    if (IsBannedChat(text)) return 0;
    const WideText<kChatBuffer> t(text);
    return SendGameMsg<PartyChatMsg>(wire::ByteSpan{kNoName, 1}, t.Span());
}

int32_t SendRingChat(const char16_t* text) {
    if (IsBannedChat(text)) return 0;
    const WideText<kChatBuffer> t(text);
    return SendGameMsg<RingChatMsg>(wire::ByteSpan{kNoName, 1}, t.Span());
}

int32_t SendJobChat(int32_t channel, const char16_t* text) {
    if (IsEmpty(text) || IsBannedChat(text)) return 0;
    const WideText<kChatBuffer> t(text);
    return SendGameMsg<JobChatMsg>(channel, t.Span());
}

int32_t SendPartnerProtectRoomChat(int32_t value, const char16_t* text) {
    if (IsBannedChat(text)) return 0;
    const WideText<kChatBuffer> t(text);
    return SendGameMsg<PartnerProtectRoomChatMsg>(value, t.Span());
}

int32_t SendCharaEquipInfoRequest(int32_t charaId) {
    CCharaEquipInfoWnd& shown = CCharaEquipInfoWnd::Instance();
    if (shown.Ready()) {
        // An answer came less than a second ago and the window was neither
        // drawn since nor closed: the request is refused.
        CloseCharaEquipInfoWnd();
        AddLogKey("GAME_CHARAEQUIPINFO_ERR1");
        return 0;
    }
    // Emptied before the request, so the previous character's data cannot pass for the answer.
    shown.ClearRecord();
    SendGameMsg<CharaEquipInfoRequestMsg>(charaId);
    return 0;
}

int32_t SendActionCommandChange(int32_t commandId) {
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (me == nullptr) return 0;
    // The command names a wait-motion row; a row the player cannot use, or
    // the wait motion the player already has, asks nothing.
    const WaitMotionEntry* entry = CWaitMotionContainer::Instance().Find(commandId);
    // The id is checked for being negative before the comparison, so the -1 that
    // CurrentOwnWaitMotion gives without a player can never match a usable row.
    if (entry == nullptr || entry->id < 0 || entry->id == CurrentOwnWaitMotion()) return 0;
    const uint32_t now = platform::TimeGetTime();
    // Changes must be more than 600 ms apart: after one at tick 1000, tick 1600 is still refused
    // and 1601 passes. A refused try leaves the stored tick alone, so repeated tries do not
    // lengthen the wait.
    if (me->GetActionCommandTick() + kActionCommandGapMs >= now) {
        AddLogKey("GAME_ACTCMD_CHANGE_ERR");
        return 0;
    }
    me->SetActionCommandTick(now);
    return SendGameMsg<ActionCommandChangeMsg>(commandId);
}

int32_t SendEffectRequest(int32_t effectId) {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (me == nullptr) return 0;
    // Only once the effect asked for before has ended.
    if (GetRunningEffectNumber(me->GetEffectId()) < 0) SendGameMsg<EffectRequestMsg>(effectId);
    return 0;
}

int32_t SendCropCultivate(int32_t bedId, int32_t commandId) {
    struct CropMove {
        int32_t motion;
        int32_t effect;
    };
    // Indexed by commandId, so the order of the rows matters. Command 5 plays motion 214 and has
    // effect 0, which means no effect request.
    static constexpr CropMove kMoves[] = {{446, 4505}, {207, 4508}, {207, 4507}, {131, 4504},
                                          {131, 4505}, {214, 0},    {208, 4505}};
    // A command outside the table plays no motion or effect, but its crop action is still sent
    // below.
    if (commandId >= 0 && commandId < static_cast<int32_t>(std::size(kMoves))) {
        const CropMove& m = kMoves[commandId];
        // SendEffectRequest may hold the effect back while an earlier one is running; the motion
        // and the crop action go out regardless.
        if (m.effect != 0) SendEffectRequest(m.effect);
        SendGameMsg<PlayMotionMsg>(m.motion, 0);
    }
    return SendGameMsg<FarmCropActionMsg>(bedId, commandId);
}

int32_t SendAttackRequest(int32_t target) {
    // The waiting mark and the target are recorded before the send, so they are in place by the
    // time an answer can come.
    SetAwaitingAttackResult(1);
    SetCurrentAttackTarget(static_cast<uint32_t>(target));
    return SendGameMsg<AttackRequestMsg>(target, DrawRequestRandom());
}

int32_t SendSkillUse(int32_t skill, int32_t target, int32_t v3, int32_t v4, int32_t v5) {
    // The reserved skill is cleared before the request and is not restored if the send fails.
    SetReservedSkill(0);
    return SendGameMsg<SkillUseMsg>(skill, target, v3, v4, v5, DrawRequestRandom());
}

int32_t SendSkillAction5050() {
    constexpr int32_t kSkill = 715;
    // Nothing is sent unless the player can use skill 715. The result is 0 in both cases, so it
    // does not tell whether the message went out.
    if (CanMyPlayerUseSkill(CCharaMngForCli::GetMyPlayer(), kSkill)) SendGameMsg<SkillAction5050Msg>();
    return 0;
}

int32_t SendDailyDungeonMenu() { return SendGameMsg<DailyDungeonRequestMsg>(); }

namespace {

// The chip panel waits for the answer to one request at a time; a request
// that did not go out leaves it ready for the next.
template <typename Msg, typename... Fields>
int32_t SendWhileDemicPanelWaits(Fields... fields) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    // Cleared before the send and set again only on a negative result. After a successful send it
    // stays false, and the code that handles the answer has to set it.
    store.requestIdle = false;
    const int32_t sent = SendGameMsg<Msg>(fields...);
    if (sent < 0) store.requestIdle = true;
    return sent;
}

}  // namespace

// Page 6 goes out as 100 here, as in the save and engage requests; callers pass the client's own
// page number.
int32_t SendDemicEditStart(int32_t page) { return SendWhileDemicPanelWaits<DemicResetMsg>(DemicPageOnWire(page)); }

// Both arrays must hold 81 values, since the spans take that fixed length without a count from the
// caller.
int32_t SendDemicPageSave(int32_t page, const uint16_t* chipIds, const uint16_t* amounts) {
    return SendWhileDemicPanelWaits<DemicLockMsg>(DemicPageOnWire(page), wire::Span<uint16_t>{chipIds, kDemicLockValues},
                                                  wire::Span<uint16_t>{amounts, kDemicLockValues});
}

int32_t SendDemicEngage(int32_t page, int32_t engageCell1, int32_t engageCell2) {
    return SendWhileDemicPanelWaits<DemicEngageMsg>(DemicPageOnWire(page), engageCell1, engageCell2);
}

// The arrays must hold 8, 40 and 40 values. This request does not touch requestIdle, so it neither
// waits for the panel nor blocks it.
int32_t SendDemicEstimate(int32_t type30ChipId, const uint16_t* statuses8, const uint16_t* skillIds40,
                          const uint16_t* skillLevels40) {
    return SendGameMsg<DemicOpenMsg>(type30ChipId, wire::Span<uint16_t>{statuses8, 8},
                                     wire::Span<uint16_t>{skillIds40, 40}, wire::Span<uint16_t>{skillLevels40, 40});
}

int32_t SendDemCostLimitSet(int32_t amount) { return SendGameMsg<DemCostLimitSetMsg>(amount); }

int32_t SendFarmBookPageRequest(int32_t entryId) { return SendGameMsg<FarmBookPageRequestMsg>(entryId); }

// The multi system requests: pending while one is on its way (only when it went out).
int32_t SendIrisCardMulti7630(int32_t value1, int32_t value2) {
    const int32_t sent = SendGameMsg<IrisCardMulti7630Msg>(value1, value2);
    // A negative result means that no answer will come, so pending is left as it was.
    if (sent >= 0) GetIrisMultiSysState().pending = true;
    return sent;
}

int32_t SendIrisCardMulti7632(int32_t cardKind, int32_t value1, int32_t value2) {
    const int32_t sent = SendGameMsg<IrisCardMulti7632Msg>(cardKind, value1, value2);
    if (sent >= 0) GetIrisMultiSysState().pending = true;
    return sent;
}

namespace {

// The card holder waits for the answer with its controls off; a request that
// did not go out leaves it usable.
template <typename Msg, typename... Fields>
int32_t SendWhileCardHolderWaits(Fields... fields) {
    // The state before the send is remembered, so a window that was closed at that time is not
    // switched on after a failure.
    const bool open = IsCardHolderWndOpen();
    if (open) CCardHolderWnd::Instance().EnableWindow(0);
    const int32_t sent = SendGameMsg<Msg>(fields...);
    // The window is looked up again because it may have closed during the send.
    if (sent < 0 && open && IsCardHolderWndOpen()) CCardHolderWnd::Instance().EnableWindow(1);
    return sent;
}

}  // namespace

int32_t SendCardHolderPage(int32_t pageKey) { return SendWhileCardHolderWaits<CardHolderPageMsg>(pageKey); }

int32_t SendCardHolderTakeOut(int32_t cardId, int32_t count) {
    return SendWhileCardHolderWaits<CardHolderTakeOutMsg>(cardId, count);
}

int32_t SendTradeRequest(int32_t characterId) {
    // The flag goes up before the request is sent; SendTradeAnswer takes it down.
    if (CCharacter* me = CCharaMngForCli::GetMyPlayer()) me->SetTradeFlag(true);
    return SendGameMsg<TradeRequestMsg>(characterId);
}

int32_t SendTradeAnswer(int32_t answer) {
    // Cleared whatever the answer is, as the pending request ends with it.
    if (CCharacter* me = CCharaMngForCli::GetMyPlayer()) me->SetTradeFlag(false);
    return SendGameMsg<TradeAnswerMsg>(answer);
}

int32_t SendTradeConfirm(int32_t value) { return SendGameMsg<TradeConfirmMsg>(value); }

// items and counts run in parallel: counts[i] belongs to items[i], and both must hold count
// entries.
int32_t SendNpcShopSell(const uint32_t* items, const uint32_t* counts, int32_t count, int32_t v3, int32_t v4) {
    if (count > kNpcShopMaxItems) return -1;
    const int32_t sent =
        SendGameMsg<NpcShopSellMsg>(wire::Span<uint32_t>{items, count}, wire::Span<uint32_t>{counts, count}, v3, v4);
    // Results of 0 and above are folded into 0, so callers see either 0 or a negative error.
    return sent < 0 ? sent : 0;
}

int32_t SendNpcShopBuy(const uint32_t* items, const uint32_t* counts, int32_t count, int32_t v3) {
    // The same limit and the same folded result as for selling.
    if (count > kNpcShopMaxItems) return -1;
    const int32_t sent =
        SendGameMsg<NpcShopBuyMsg>(wire::Span<uint32_t>{items, count}, wire::Span<uint32_t>{counts, count}, v3);
    return sent < 0 ? sent : 0;
}

// Four parallel arrays: index i names one item's id, serial, amount and price, so each must hold
// count entries.
int32_t SendGolemHockOrder(int32_t golemObjectId, const uint32_t* itemIds, const uint32_t* itemSerials,
                           const uint16_t* counts, const uint64_t* prices, int32_t count) {
    return SendGameMsg<GolemHockOrderMsg>(golemObjectId, wire::Span<uint32_t>{itemIds, count},
                                          wire::Span<uint32_t>{itemSerials, count}, wire::Span<uint16_t>{counts, count},
                                          wire::Span<uint64_t>{prices, count});
}

int32_t SendPartnerAISave(int32_t v1, int32_t v2, const uint16_t* values3, const uint8_t* bytes4, const uint8_t* bytes5,
                          const uint16_t* values6, const uint16_t* values7, int32_t v8, int32_t v9) {
    // All five arrays must hold ten entries, one for each slot; unused slots have to be filled by
    // the caller.
    constexpr int32_t kSlots = 10;
    return SendGameMsg<PartnerAISaveMsg>(v1, v2, wire::Span<uint16_t>{values3, kSlots}, wire::ByteSpan{bytes4, kSlots},
                                         wire::ByteSpan{bytes5, kSlots}, wire::Span<uint16_t>{values6, kSlots},
                                         wire::Span<uint16_t>{values7, kSlots}, v8, v9);
}

int32_t SendTitleSet(const int32_t* values, int32_t count) {
    // At most four ids fit. Bad arguments give -2 and send nothing, while a count of 0 is allowed
    // and sends an empty list.
    if (values == nullptr || count < 0 || count > 4) return -2;
    uint32_t ids[4] = {};
    // A negative value is sent as 0, so 5, -1, 7 goes out as 5, 0, 7 and the later ids keep their
    // places.
    for (int32_t i = 0; i < count; ++i) ids[i] = values[i] < 0 ? 0u : static_cast<uint32_t>(values[i]);
    return SendGameMsg<TitleSetMsgOut>(wire::Span<uint32_t>{ids, count});
}

// sixValues must point to six bytes, as the length is fixed here.
int32_t SendPartnerStatusPreview(int32_t partnerSerial, const uint8_t* sixValues) {
    return SendGameMsg<PartnerStatusPreviewMsg>(partnerSerial, wire::ByteSpan{sixValues, 6});
}

// sixAdded likewise must hold six bytes.
int32_t SendPartnerStatusAllot(int32_t partnerSerial, int32_t transformed, const uint8_t* sixAdded) {
    return SendGameMsg<PartnerStatusAllotMsg>(partnerSerial, transformed, wire::ByteSpan{sixAdded, 6});
}

int32_t SendRingEmblemUpload(const uint8_t* emblem, int32_t length) {
    // No picture (the removal, or a file that is not there) asks the server to
    // remove the emblem; an upload of nothing would leave it in place.
    if (emblem == nullptr || length <= 0) return SendGameMsg<RingEmblemUploadMsg>(1, wire::ByteSpan{});
    // The first field separates the two uses of this message: 0 stores the picture, 1 removes it.
    return SendGameMsg<RingEmblemUploadMsg>(0, wire::ByteSpan{emblem, length});
}

int32_t SendSetExpansionOpen(int32_t objectId) {
    // The set expansion window asks and sets for this object.
    ExpansionChoiceList::Instance().SetCastleObject(objectId);
    return SendGameMsg<SetExpansionOpenMsg>(objectId);
}
