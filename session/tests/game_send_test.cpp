// The game send operations over 127.0.0.1: every operation without rules of
// its own against the field list of its message (id, order, widths, caps and
// texts), read back by the local realm's game peer; then the frame's results
// and the operations with rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/banned_word_list.h"
#include "data/motion_tables.h"
#include "effect/effect_manager.h"
#include "field/ground_attribute.h"
#include "game/player_actions.h"
#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/tcp.h"
#include "platform/os/clock.h"
#include "protocol/look_change.h"
#include "session/chara_detail_queue.h"
#include "session/game_send.h"
#include "session/login_stamp_send.h"
#include "session/game_session.h"
#include "tools/realm/game_peer.h"
#include "windows/war/war_gauge_windows.h"

namespace {

// Values handed to field k: scalars differ per field, so a swapped or
// dropped field shows; arrays and byte fields count n.
int32_t V(int k) { return static_cast<int32_t>(0x11223344u + 0x01010101u * static_cast<uint32_t>(k)); }
// The 64-bit counterpart of V. Its upper half is not zero, so an operation that cut the value to
// 32 bits would fail the check, and the low byte moves with the field: W(0) ends in 08, W(2) in
// 0A.
uint64_t W(int k) { return 0x0102030405060708ull + static_cast<uint64_t>(k); }
// Length of each sample array. It has to stay above the largest count a test passes, which is a
// row's smallest cap plus one; for a cap of 100 that is 101 elements.
constexpr int kBig = 8200;
// The field index selects a row in the static arrays below, so it must stay under this number. The
// highest index in use is 14, the last field of SendMannequinLook.
constexpr int kFields = 16;  // more than any sent message has
// Each field has a static row of its own, so one call can pass several arrays at once without one
// overwriting another. Calling again with the same index writes the same values, which keeps
// earlier pointers good. A16(2) starts with 0x201, 0x202, so an array sent in the wrong place
// shows at its first element.
const uint16_t* A16(int k) {
    static uint16_t all[kFields][kBig];
    uint16_t* v = all[k];
    for (int i = 0; i < kBig; ++i) v[i] = static_cast<uint16_t>(0x100 * k + i + 1);
    return v;
}
// As A16, with the field index in the upper 16 bits. A32(1) starts at 0x10001, and because kBig is
// below 0x10000 no two fields share a value.
const uint32_t* A32(int k) {
    static uint32_t all[kFields][kBig];
    uint32_t* v = all[k];
    for (int i = 0; i < kBig; ++i) v[i] = 0x10000u * static_cast<uint32_t>(k) + static_cast<uint32_t>(i) + 1;
    return v;
}
// The field index sits at bit 40, so from field 1 on the elements do not fit 32 bits. A64(2)
// starts at 0x20000000001, and an operation that narrowed its elements would be caught.
const uint64_t* A64(int k) {
    static uint64_t all[kFields][kBig];
    uint64_t* v = all[k];
    for (int i = 0; i < kBig; ++i) v[i] = (static_cast<uint64_t>(k) << 40) + static_cast<uint64_t>(i) + 1;
    return v;
}
// The values wrap at 256, and the factor 7 moves the start of each field: Bytes(1) begins with 8,
// Bytes(2) with 15. Two byte fields in swapped order therefore differ from their first byte on.
const uint8_t* Bytes(int k) {
    static uint8_t all[kFields][kBig];
    uint8_t* v = all[k];
    for (int i = 0; i < kBig; ++i) v[i] = static_cast<uint8_t>(k * 7 + i + 1);
    return v;
}
// A wide text with a character outside ASCII: "a", U+00E9, U+301C.
const char16_t kText[] = u"a\u00e9\u301c";
// The form kText must have on the wire: one byte for the letter, two for U+00E9, three for U+301C
// and the closing zero. The zero is part of what is sent, so the count is 7, which fits even the
// smallest text cap in the table, 16.
const uint8_t kTextUtf8[] = {'a', 0xC3, 0xA9, 0xE3, 0x80, 0x9C, 0};

// One row of the table that drives three tests: the call to make and a short description of the
// record it must produce. CheckRecord and SmallestCap both parse the field list, so a new kind of
// token has to be taught to both.
struct SenderCase {
    const char* name;
    uint16_t id;
    // Fields in wire order: u8 u16 u32 u64, aW:N an array of W-bit values
    // capped at N, bN bytes capped at N, tN a text capped at N.
    const char* fields;
    bool returnsZero;  // the operation returns 0 whatever the sender did
    // The parameter n is the length of every array and byte field in the call; scalars and texts
    // do not depend on it. The lambdas capture nothing, which is what lets them convert to this
    // plain function pointer.
    int32_t (*send)(int32_t n);
};

// The index given to V, W, A16, A32, A64 or Bytes must be the field's position in the field list,
// because CheckRecord works the expected value out again from that position. Texts take up a
// position too: in SendGolemSellShopSet the text is field 3 and the next scalar is V(4). The rows
// for 7850 and 7852 pass V(0) - 1 and expect V(0), since those operations send their argument plus
// one.
const SenderCase kSenders[] = {
    {"SendLogoutCountdownEnd", 28, "", false, []([[maybe_unused]] int32_t n) { return SendLogoutCountdownEnd(); }},
    {"SendBattleStatusAck", 61, "u32 u32 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendBattleStatusAck(V(0), V(1), V(2), V(3)); }},
    {"SendStatusPointAssign", 520, "a16:6", true, []([[maybe_unused]] int32_t n) { return SendStatusPointAssign(A16(0), n); }},
    {"SendSkillLearn", 551, "u16", true, []([[maybe_unused]] int32_t n) { return SendSkillLearn(V(0)); }},
    {"SendSkillDelete", 553, "u16", true, []([[maybe_unused]] int32_t n) { return SendSkillDelete(V(0)); }},
    {"SendSkillLevelUp", 555, "u16", true, []([[maybe_unused]] int32_t n) { return SendSkillLevelUp(V(0)); }},
    {"SendStatusPointPreview", 600, "a16:8", true, []([[maybe_unused]] int32_t n) { return SendStatusPointPreview(A16(0), n); }},
    {"SendNoticeSeenFlag", 616, "u32", false, []([[maybe_unused]] int32_t n) { return SendNoticeSeenFlag(V(0)); }},
    {"SendLookDataRequest", 690, "", false, []([[maybe_unused]] int32_t n) { return SendLookDataRequest(); }},
    {"SendLookChange", 692, "u8 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendLookChange(V(0), V(1), V(2)); }},
    {"SendLookChgFaceExtend", 694, "", false, []([[maybe_unused]] int32_t n) { return SendLookChgFaceExtend(); }},
    {"SendLookChgHairExtend", 696, "u8", false, []([[maybe_unused]] int32_t n) { return SendLookChgHairExtend(V(0)); }},
    {"SendLookChgHairColorExtend", 698, "", false, []([[maybe_unused]] int32_t n) { return SendLookChgHairColorExtend(); }},
    {"SendJobSwitch", 702, "u32 u32 a16:10", false,
     []([[maybe_unused]] int32_t n) { return SendJobSwitch(V(0), V(1), A16(2), n); }},
    {"SendSignBoardText", 1050, "t256", false, []([[maybe_unused]] int32_t n) { return SendSignBoardText(kText); }},
    {"SendStringInput", 1525, "t256", false, []([[maybe_unused]] int32_t n) { return SendStringInput(kText); }},
    {"SendChoiceAnswer", 1527, "u8", false, []([[maybe_unused]] int32_t n) { return SendChoiceAnswer(V(0)); }},
    {"SendItemChoice", 1530, "u32 u16", false, []([[maybe_unused]] int32_t n) { return SendItemChoice(V(0), V(1)); }},
    {"SendNpcShopClose", 1541, "", true, []([[maybe_unused]] int32_t n) { return SendNpcShopClose(); }},
    {"SendContinueCancel", 1547, "u32", true, []([[maybe_unused]] int32_t n) { return SendContinueCancel(V(0)); }},
    {"SendContinueUse", 1549, "u32 u32", true, []([[maybe_unused]] int32_t n) { return SendContinueUse(V(0), V(1)); }},
    {"SendItemExchange", 1551, "u32 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendItemExchange(V(0), V(1), V(2)); }},
    {"SendItemExchangeClose", 1553, "", false, []([[maybe_unused]] int32_t n) { return SendItemExchangeClose(); }},
    {"SendTutorialGuide", 1555, "", false, []([[maybe_unused]] int32_t n) { return SendTutorialGuide(); }},
    {"SendHairTryOn", 1559, "u32 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendHairTryOn(V(0), V(1), V(2)); }},
    {"SendDeferredEvent1566", 1566, "", false, []([[maybe_unused]] int32_t n) { return SendDeferredEvent1566(); }},
    {"SendFreeShopBuy", 1573, "a32:14 a16:14", false,
     []([[maybe_unused]] int32_t n) { return SendFreeShopBuy(A32(0), n, A16(1), n); }},
    {"SendPointShopClose", 1581, "", false, []([[maybe_unused]] int32_t n) { return SendPointShopClose(); }},
    {"SendPointShopOpen", 1582, "u32", false, []([[maybe_unused]] int32_t n) { return SendPointShopOpen(V(0)); }},
    {"SendPointShopBuy", 1586, "a32:10 a32:10 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPointShopBuy(A32(0), n, A32(1), n, V(2)); }},
    {"SendDemChipShopClose", 1591, "", false, []([[maybe_unused]] int32_t n) { return SendDemChipShopClose(); }},
    {"SendDemChipShopOpen", 1592, "u32", false, []([[maybe_unused]] int32_t n) { return SendDemChipShopOpen(V(0)); }},
    {"SendDemChipShopBuy", 1596, "a32:16 a32:16", false,
     []([[maybe_unused]] int32_t n) { return SendDemChipShopBuy(A32(0), n, A32(1), n); }},
    {"SendChargeShopClose", 1601, "", false, []([[maybe_unused]] int32_t n) { return SendChargeShopClose(); }},
    {"SendChargeShopOpen", 1610, "u32", false, []([[maybe_unused]] int32_t n) { return SendChargeShopOpen(V(0)); }},
    {"SendGiftSend", 1620, "a32:16 a32:16 a32:16 u32", false,
     []([[maybe_unused]] int32_t n) { return SendGiftSend(A32(0), n, A32(1), n, A32(2), n, V(3)); }},
    {"SendGiftSendWithMessage", 1675, "a32:16 a32:16 a32:16 u32 b48 b512", false,
     []([[maybe_unused]] int32_t n) {
         // All five counted fields get the same n. With caps 16, 16, 16, 48 and 512 the limit test
         // goes to 17, so it is the number arrays that overflow here and not the two byte fields.
         return SendGiftSendWithMessage(A32(0), n, A32(1), n, A32(2), n, V(3), Bytes(4), n, Bytes(5), n);
     }},
    {"SendGiftRead", 1680, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendGiftRead(V(0), V(1)); }},
    {"SendMobSearch", 1687, "u32", false, []([[maybe_unused]] int32_t n) { return SendMobSearch(V(0)); }},
    {"SendMobSearchListRequest", 1689, "", false,
     []([[maybe_unused]] int32_t n) { return SendMobSearchListRequest(); }},
    {"SendItemDrop", 2000, "u32 u16", false, []([[maybe_unused]] int32_t n) { return SendItemDrop(V(0), V(1)); }},
    {"SendPopUpAnswer", 2020, "u32", false, []([[maybe_unused]] int32_t n) { return SendPopUpAnswer(V(0)); }},
    {"SendItemUse", 2500, "u32 u32 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendItemUse(V(0), V(1), V(2), V(3)); }},
    {"SendItemMove", 2530, "u32 u8 u16", false,
     []([[maybe_unused]] int32_t n) { return SendItemMove(V(0), V(1), V(2)); }},
    {"SendItemEquip", 2535, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendItemEquip(V(0), V(1)); }},
    {"SendItemOrderChange", 2538, "a32:100 a32:100", false,
     []([[maybe_unused]] int32_t n) { return SendItemOrderChange(A32(0), n, A32(1), n); }},
    {"SendWarehouseClose", 2551, "", false, []([[maybe_unused]] int32_t n) { return SendWarehouseClose(); }},
    {"SendWarehouseTakeOut", 2554, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendWarehouseTakeOut(V(0), V(1)); }},
    {"SendWarehousePutIn", 2556, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendWarehousePutIn(V(0), V(1)); }},
    {"SendWarehouseOpenPage", 2558, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendWarehouseOpenPage(V(0)); }},
    {"SendWarehouseTransport", 2563, "u32 a32:100 a16:100", false,
     []([[maybe_unused]] int32_t n) { return SendWarehouseTransport(V(0), A32(1), n, A16(2), n); }},
    {"SendWarehouseDeposit", 2559, "u64", false, []([[maybe_unused]] int32_t n) { return SendWarehouseDeposit(W(0)); }},
    {"SendWarehouseWithdraw", 2561, "u64", false,
     []([[maybe_unused]] int32_t n) { return SendWarehouseWithdraw(W(0)); }},
    {"SendTradeLock", 2581, "u8", false, []([[maybe_unused]] int32_t n) { return SendTradeLock(V(0)); }},
    {"SendTradeCancel", 2582, "", false, []([[maybe_unused]] int32_t n) { return SendTradeCancel(); }},
    {"SendTradeItems", 2587, "a32:100 a16:100 u64", false,
     []([[maybe_unused]] int32_t n) { return SendTradeItems(A32(0), n, A16(1), n, W(2)); }},
    {"SendMapObjectString", 3003, "u32 t256", true,
     []([[maybe_unused]] int32_t n) { return SendMapObjectString(V(0), kText); }},
    {"SendActionCancel3990", 3990, "", false, []([[maybe_unused]] int32_t n) { return SendActionCancel3990(); }},
    {"SendContextMenu4003", 4003, "", false, []([[maybe_unused]] int32_t n) { return SendContextMenu4003(); }},
    {"SendBattleStance", 4005, "u8", false, []([[maybe_unused]] int32_t n) { return SendBattleStance(V(0)); }},
    {"SendActionTarget4010", 4010, "u32", false, []([[maybe_unused]] int32_t n) { return SendActionTarget4010(V(0)); }},
    {"SendActionEnd4015", 4015, "", false, []([[maybe_unused]] int32_t n) { return SendActionEnd4015(); }},
    {"SendActionEnd", 4050, "", false, []([[maybe_unused]] int32_t n) { return SendActionEnd(); }},
    {"SendPlayMotion", 4635, "u16 u8", false, []([[maybe_unused]] int32_t n) { return SendPlayMotion(V(0), V(1)); }},
    {"SendPetRepairChoice", 4811, "u32", false, []([[maybe_unused]] int32_t n) { return SendPetRepairChoice(V(0)); }},
    {"SendPetRepairAnswer", 4816, "u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPetRepairAnswer(V(0), V(1)); }},
    {"SendSynthesis", 5046, "a32:100 a32:100 a16:100", true,
     []([[maybe_unused]] int32_t n) { return SendSynthesis(A32(0), n, A32(1), n, A16(2), n); }},
    {"SendSynthesisClose", 5049, "", true, []([[maybe_unused]] int32_t n) { return SendSynthesisClose(); }},
    {"SendContextMenu5051", 5051, "", true, []([[maybe_unused]] int32_t n) { return SendContextMenu5051(); }},
    {"SendRepairItem", 5056, "u32", false, []([[maybe_unused]] int32_t n) { return SendRepairItem(V(0)); }},
    {"SendRepairEnd", 5057, "", false, []([[maybe_unused]] int32_t n) { return SendRepairEnd(); }},
    {"SendMaxRepairItem", 5059, "u32", false, []([[maybe_unused]] int32_t n) { return SendMaxRepairItem(V(0)); }},
    {"SendReinforce", 5061, "u32 u32 u32 u32 u8 u8 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendReinforce(V(0), V(1), V(2), V(3), V(4), V(5), V(6), V(7)); }},
    {"SendReinforceClose", 5063, "", true, []([[maybe_unused]] int32_t n) { return SendReinforceClose(); }},
    {"SendDemReinforce", 5071, "u32 u32 u32 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendDemReinforce(V(0), V(1), V(2), V(3), V(4)); }},
    {"SendDemReinforceClose", 5073, "", true, []([[maybe_unused]] int32_t n) { return SendDemReinforceClose(); }},
    {"SendArmorFusion", 5081, "u32 u32", true, []([[maybe_unused]] int32_t n) { return SendArmorFusion(V(0), V(1)); }},
    {"SendArmorFusionClose", 5085, "", false, []([[maybe_unused]] int32_t n) { return SendArmorFusionClose(); }},
    {"SendDemArmorFusion", 5087, "u32 u32", true,
     []([[maybe_unused]] int32_t n) { return SendDemArmorFusion(V(0), V(1)); }},
    {"SendIrisCardExtension", 5091, "u32 u32 u32 u32 u8 u8 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardExtension(V(0), V(1), V(2), V(3), V(4), V(5), V(6), V(7)); }},
    {"SendIrisCardExtensionClose", 5093, "", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardExtensionClose(); }},
    {"SendIrisCardAssemble", 5131, "u32 u32 u32 u8 u8 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardAssemble(V(0), V(1), V(2), V(3), V(4), V(5), V(6)); }},
    {"SendCardAssembleClose", 5133, "", false, []([[maybe_unused]] int32_t n) { return SendCardAssembleClose(); }},
    {"SendTranceString", 6010, "u32 u8 t512", true,
     []([[maybe_unused]] int32_t n) { return SendTranceString(V(0), V(1), kText); }},
    {"SendTransRelease", 6015, "u8", true, []([[maybe_unused]] int32_t n) { return SendTransRelease(V(0)); }},
    {"SendTransCatalog", 6030, "u8 u16", false,
     []([[maybe_unused]] int32_t n) { return SendTransCatalog(V(0), V(1)); }},
    {"SendTransStatus", 6033, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendTransStatus(V(0), V(1)); }},
    {"SendTransRide", 6035, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendTransRide(V(0), V(1)); }},
    {"SendTranceItem", 6050, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendTranceItem(V(0), V(1)); }},
    {"SendTranceSet", 6052, "u8", false, []([[maybe_unused]] int32_t n) { return SendTranceSet(V(0)); }},
    {"SendGolemSellOrderDone", 6120, "", true, []([[maybe_unused]] int32_t n) { return SendGolemSellOrderDone(); }},
    {"SendGolemSellShopSetClose", 6122, "", true,
     []([[maybe_unused]] int32_t n) { return SendGolemSellShopSetClose(); }},
    {"SendGolemSellShopSet", 6123, "a32:100 a16:100 a64:100 t512 u8 u8", false,
     []([[maybe_unused]] int32_t
            n) { return SendGolemSellShopSet(A32(0), n, A16(1), n, A64(2), n, kText, V(4), V(5)); }},
    {"SendGolemWarehouseOrderDone", 6130, "", true,
     []([[maybe_unused]] int32_t n) { return SendGolemWarehouseOrderDone(); }},
    {"SendGolemWarehouseClose", 6132, "t512", true,
     []([[maybe_unused]] int32_t n) { return SendGolemWarehouseClose(kText); }},
    {"SendGolemWarehouseMove", 6136, "u32 u16 u8", false,
     []([[maybe_unused]] int32_t n) { return SendGolemWarehouseMove(V(0), V(1), V(2)); }},
    {"SendGolemAccess", 6140, "u32", true, []([[maybe_unused]] int32_t n) { return SendGolemAccess(V(0)); }},
    {"SendGolemSellShopClose", 6143, "", true, []([[maybe_unused]] int32_t n) { return SendGolemSellShopClose(); }},
    {"SendGolemBuy", 6147, "u32 a32:100 a16:100 u8", false,
     []([[maybe_unused]] int32_t n) { return SendGolemBuy(V(0), A32(1), n, A16(2), n, V(3)); }},
    {"SendGolemHockOrderDone", 6170, "", true, []([[maybe_unused]] int32_t n) { return SendGolemHockOrderDone(); }},
    {"SendGolemHockSetClose", 6172, "", true, []([[maybe_unused]] int32_t n) { return SendGolemHockSetClose(); }},
    {"SendGolemHockSet", 6173, "a32:100 a16:100 a64:100 u64 t512 u8 u8", false,
     []([[maybe_unused]] int32_t
            n) { return SendGolemHockSet(A32(0), n, A16(1), n, A64(2), n, W(3), kText, V(5), V(6)); }},
    {"SendGolemHockClose", 6181, "", true, []([[maybe_unused]] int32_t n) { return SendGolemHockClose(); }},
    {"SendGolemListClose", 6373, "", true, []([[maybe_unused]] int32_t n) { return SendGolemListClose(); }},
    {"SendGolemSearch", 6380, "u32", true, []([[maybe_unused]] int32_t n) { return SendGolemSearch(V(0)); }},
    {"SendStallAccess", 6400, "u32", true, []([[maybe_unused]] int32_t n) { return SendStallAccess(V(0)); }},
    {"SendStallOpen", 6410, "", true, []([[maybe_unused]] int32_t n) { return SendStallOpen(); }},
    {"SendStallClose", 6412, "", true, []([[maybe_unused]] int32_t n) { return SendStallClose(); }},
    {"SendStallSet", 6413, "a32:100 a16:100 a64:100 t512 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendStallSet(A32(0), n, A16(1), n, A64(2), n, kText, V(4), V(5)); }},
    {"SendStallSellClose", 6421, "", true, []([[maybe_unused]] int32_t n) { return SendStallSellClose(); }},
    {"SendStallBuy", 6426, "u32 a32:100 a16:100 u8", false,
     []([[maybe_unused]] int32_t n) { return SendStallBuy(V(0), A32(1), n, A16(2), n, V(3)); }},
    {"SendQuestSelect", 6501, "u32", false, []([[maybe_unused]] int32_t n) { return SendQuestSelect(V(0)); }},
    {"SendPartyInvite", 6601, "u32 t64", false,
     []([[maybe_unused]] int32_t n) { return SendPartyInvite(V(0), kText); }},
    {"SendPartyInviteAnswer", 6603, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendPartyInviteAnswer(V(0)); }},
    {"SendPartyLeave", 6605, "", false, []([[maybe_unused]] int32_t n) { return SendPartyLeave(); }},
    {"SendPartyJoinAnswer", 6607, "u32", false, []([[maybe_unused]] int32_t n) { return SendPartyJoinAnswer(V(0)); }},
    {"SendPartyKick", 6610, "u32", false, []([[maybe_unused]] int32_t n) { return SendPartyKick(V(0)); }},
    {"SendPartyName", 6615, "t64", false, []([[maybe_unused]] int32_t n) { return SendPartyName(kText); }},
    {"SendPartyDropRule", 6655, "u8", false, []([[maybe_unused]] int32_t n) { return SendPartyDropRule(V(0)); }},
    {"SendMissionSelect", 6661, "u32", false, []([[maybe_unused]] int32_t n) { return SendMissionSelect(V(0)); }},
    {"SendPlayerOptionFlags", 6750, "u32", true,
     []([[maybe_unused]] int32_t n) { return SendPlayerOptionFlags(V(0)); }},
    {"SendRingInvite", 6830, "u32", false, []([[maybe_unused]] int32_t n) { return SendRingInvite(V(0)); }},
    {"SendRingInviteAnswer", 6839, "u32", false, []([[maybe_unused]] int32_t n) { return SendRingInviteAnswer(V(0)); }},
    {"SendRingKick", 6840, "u32", false, []([[maybe_unused]] int32_t n) { return SendRingKick(V(0)); }},
    {"SendRingLeave", 6845, "", false, []([[maybe_unused]] int32_t n) { return SendRingLeave(); }},
    {"SendRingRank", 6850, "u32", false, []([[maybe_unused]] int32_t n) { return SendRingRank(V(0)); }},
    {"SendRingPermit", 6870, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendRingPermit(V(0), V(1)); }},
    {"SendRingEmblemRequest", 6878, "", false, []([[maybe_unused]] int32_t n) { return SendRingEmblemRequest(); }},
    {"SendBbsClose", 6901, "", false, []([[maybe_unused]] int32_t n) { return SendBbsClose(); }},
    {"SendBbsWrite", 6910, "t128 t1024", false, []([[maybe_unused]] int32_t n) { return SendBbsWrite(kText, kText); }},
    {"SendBbsRead", 6920, "u32", false, []([[maybe_unused]] int32_t n) { return SendBbsRead(V(0)); }},
    {"SendShortcutMenu7040", 7040, "", false, []([[maybe_unused]] int32_t n) { return SendShortcutMenu7040(); }},
    {"SendRecruitPost", 7050, "u8 t64 t256", false,
     []([[maybe_unused]] int32_t n) { return SendRecruitPost(V(0), kText, kText); }},
    {"SendRecruitDelete", 7060, "", false, []([[maybe_unused]] int32_t n) { return SendRecruitDelete(); }},
    {"SendRecruitList", 7070, "u8 u32", false, []([[maybe_unused]] int32_t n) { return SendRecruitList(V(0), V(1)); }},
    {"SendRecruitMember7080", 7080, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendRecruitMember7080(V(0)); }},
    {"SendRecruitApply", 7086, "u32 u32 t48", false,
     []([[maybe_unused]] int32_t n) { return SendRecruitApply(V(0), V(1), kText); }},
    {"SendCaptureReceptionClose", 7112, "", false,
     []([[maybe_unused]] int32_t n) { return SendCaptureReceptionClose(); }},
    {"SendNpcEvent7123", 7123, "u32 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendNpcEvent7123(V(0), V(1), V(2)); }},
    {"SendFurnitureRide7160", 7160, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendFurnitureRide7160(V(0), V(1)); }},
    {"SendFurnitureSet", 7170, "u32 u16 u16 u16 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFurnitureSet(V(0), V(1), V(2), V(3), V(4), V(5), V(6)); }},
    {"SendFurnitureRemove", 7180, "u32", false, []([[maybe_unused]] int32_t n) { return SendFurnitureRemove(V(0)); }},
    {"SendFurnitureMove", 7185, "u32 u16 u16 u16 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFurnitureMove(V(0), V(1), V(2), V(3), V(4), V(5), V(6)); }},
    {"SendGardenWarehouseClose", 7201, "", false,
     []([[maybe_unused]] int32_t n) { return SendGardenWarehouseClose(); }},
    {"SendGardenWarehouseMove", 7210, "u32 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendGardenWarehouseMove(V(0), V(1), V(2)); }},
    {"SendGardenWarehouseTake", 7215, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendGardenWarehouseTake(V(0), V(1)); }},
    {"SendFurnitureRide", 7221, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendFurnitureRide(V(0), V(1)); }},
    {"SendMannequinSetting", 7235, "u8", false, []([[maybe_unused]] int32_t n) { return SendMannequinSetting(V(0)); }},
    {"SendMannequinClose", 7237, "", false, []([[maybe_unused]] int32_t n) { return SendMannequinClose(); }},
    {"SendMannequinLook", 7238, "u8 u8 u8 u32 u16 u16 u8 u16 u16 u8 u8 u8 u8 b256 a32:16", false,
     []([[maybe_unused]] int32_t n) {
         // Thirteen scalars take the positions 0 to 12, so the byte field is 13 and the array 14.
         // The array's cap of 16 is the smaller one and decides the count in the limit test.
         return SendMannequinLook(V(0), V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(10), V(11), V(12),
                                  Bytes(13), n, A32(14), n);
     }},
    {"SendMannequinSlotOpen", 7240, "u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinSlotOpen(V(0), V(1)); }},
    {"SendMannequinFace", 7242, "u8 u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinFace(V(0), V(1), V(2)); }},
    {"SendMannequinHair", 7244, "u8 u32 u8 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinHair(V(0), V(1), V(2), V(3), V(4)); }},
    {"SendMannequinHairColor", 7246, "u8 u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinHairColor(V(0), V(1), V(2)); }},
    {"SendMannequinMotion", 7248, "u8 u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinMotion(V(0), V(1), V(2)); }},
    {"SendMannequinEmotion", 7250, "u8 u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendMannequinEmotion(V(0), V(1), V(2)); }},
    {"SendStoryFieldSelect", 7353, "u32", false, []([[maybe_unused]] int32_t n) { return SendStoryFieldSelect(V(0)); }},
    {"SendStoryVisitorList", 7356, "u32 a32:9", false,
     []([[maybe_unused]] int32_t n) { return SendStoryVisitorList(V(0), A32(1), n); }},
    {"SendMotionTry", 7403, "u16", false, []([[maybe_unused]] int32_t n) { return SendMotionTry(V(0)); }},
    {"SendFaceChangeEnd", 7410, "", false, []([[maybe_unused]] int32_t n) { return SendFaceChangeEnd(); }},
    {"SendFaceChangeView", 7412, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFaceChangeView(V(0), V(1)); }},
    {"SendFaceChangeViewClose", 7414, "", false, []([[maybe_unused]] int32_t n) { return SendFaceChangeViewClose(); }},
    {"SendFaceChangeViewClose1", 7432, "", false,
     []([[maybe_unused]] int32_t n) { return SendFaceChangeViewClose1(); }},
    {"SendFaceChangeUse", 7433, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendFaceChangeUse(V(0), V(1)); }},
    {"SendPartnerMotionFlags", 7435, "u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerMotionFlags(V(0), V(1)); }},
    {"SendStoryFieldRoomEdit", 7500, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendStoryFieldRoomEdit(V(0)); }},
    {"SendIrisCardInfo", 7600, "u32", false, []([[maybe_unused]] int32_t n) { return SendIrisCardInfo(V(0)); }},
    {"SendCardReplaceClose", 7602, "", false, []([[maybe_unused]] int32_t n) { return SendCardReplaceClose(); }},
    {"SendIrisCardReplace7606", 7606, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardReplace7606(V(0)); }},
    {"SendIrisCardReplace7611", 7611, "u16 u8", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardReplace7611(V(0), V(1)); }},
    {"SendIrisCardReplaceClear", 7613, "u8", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardReplaceClear(V(0)); }},
    {"SendIrisCardReplace7616", 7616, "u32 u16 u8", false,
     []([[maybe_unused]] int32_t n) { return SendIrisCardReplace7616(V(0), V(1), V(2)); }},
    {"SendIrisCardReplace7625", 7625, "", false, []([[maybe_unused]] int32_t n) { return SendIrisCardReplace7625(); }},
    {"SendIrisCardReplace7627", 7627, "", false, []([[maybe_unused]] int32_t n) { return SendIrisCardReplace7627(); }},
    {"SendIrisGachaDraw", 7641, "u32 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendIrisGachaDraw(V(0), V(1), V(2)); }},
    {"SendIrisGachaClose", 7643, "", false, []([[maybe_unused]] int32_t n) { return SendIrisGachaClose(); }},
    {"SendCardHolderClose", 7653, "", false, []([[maybe_unused]] int32_t n) { return SendCardHolderClose(); }},
    {"SendDemicClose", 7751, "", false, []([[maybe_unused]] int32_t n) { return SendDemicClose(); }},
    {"SendDemCostLimitClose", 7771, "", false, []([[maybe_unused]] int32_t n) { return SendDemCostLimitClose(); }},
    {"SendDemFormChange", 7805, "u8", false, []([[maybe_unused]] int32_t n) { return SendDemFormChange(V(0)); }},
    {"SendDemPartSwitchClose", 7811, "", false, []([[maybe_unused]] int32_t n) { return SendDemPartSwitchClose(); }},
    {"SendDemPartEquip", 7815, "u32", false, []([[maybe_unused]] int32_t n) { return SendDemPartEquip(V(0)); }},
    {"SendDemPartSwitch", 7816, "u32", false, []([[maybe_unused]] int32_t n) { return SendDemPartSwitch(V(0)); }},
    {"SendChipWarehouseClose", 7823, "", false, []([[maybe_unused]] int32_t n) { return SendChipWarehouseClose(); }},
    {"SendChipWarehouseMove", 7825, "u16 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendChipWarehouseMove(V(0), V(1), V(2)); }},
    {"SendChipShopBuy", 7827, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendChipShopBuy(V(0), V(1)); }},
    {"SendNavigationCheck", 7850, "u32", false, []([[maybe_unused]] int32_t n) { return SendNavigationCheck(V(0) - 1); }},
    {"SendEventNaviClosed", 7851, "", false, []([[maybe_unused]] int32_t n) { return SendEventNaviClosed(); }},
    {"SendEventNaviSelect", 7852, "u32", false, []([[maybe_unused]] int32_t n) { return SendEventNaviSelect(V(0) - 1); }},
    {"SendNaviStart", 7854, "u32", false, []([[maybe_unused]] int32_t n) { return SendNaviStart(V(0)); }},
    {"SendNaviEnd", 7857, "", false, []([[maybe_unused]] int32_t n) { return SendNaviEnd(); }},
    {"SendNaviPresent", 7859, "u32", false, []([[maybe_unused]] int32_t n) { return SendNaviPresent(V(0)); }},
    {"SendNaviHelp", 7861, "u32", false, []([[maybe_unused]] int32_t n) { return SendNaviHelp(V(0)); }},
    {"SendItemTrans", 7870, "u32 a32:5", false,
     []([[maybe_unused]] int32_t n) { return SendItemTrans(V(0), A32(1), n); }},
    {"SendItemTransInfo", 7872, "u32", false, []([[maybe_unused]] int32_t n) { return SendItemTransInfo(V(0)); }},
    {"SendTransMigrationOpen", 7900, "", false, []([[maybe_unused]] int32_t n) { return SendTransMigrationOpen(); }},
    {"SendTransMigrationAdd", 7902, "u8 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendTransMigrationAdd(V(0), V(1), V(2)); }},
    {"SendTransMigrationReward", 7903, "u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendTransMigrationReward(V(0), V(1)); }},
    {"SendTransMigrationClose", 7905, "", false, []([[maybe_unused]] int32_t n) { return SendTransMigrationClose(); }},
    {"SendBlockListRegister", 8006, "t48", false,
     []([[maybe_unused]] int32_t n) { return SendBlockListRegister(kText); }},
    {"SendBlockListDelete", 8008, "u32", false, []([[maybe_unused]] int32_t n) { return SendBlockListDelete(V(0)); }},
    {"SendPotentialForceSelect", 8021, "u32", true,
     []([[maybe_unused]] int32_t n) { return SendPotentialForceSelect(V(0)); }},
    {"SendPotentialForce", 8023, "u32 u32 u8 u8 u16 u16", true,
     []([[maybe_unused]] int32_t n) { return SendPotentialForce(V(0), V(1), V(2), V(3), V(4), V(5)); }},
    {"SendPotentialForceClose", 8025, "", true, []([[maybe_unused]] int32_t n) { return SendPotentialForceClose(); }},
    {"SendReFortifyEnd", 8041, "", false, []([[maybe_unused]] int32_t n) { return SendReFortifyEnd(); }},
    {"SendReFortifySelect", 8042, "u32", false, []([[maybe_unused]] int32_t n) { return SendReFortifySelect(V(0)); }},
    {"SendReFortify", 8044, "u32 b30", false,
     []([[maybe_unused]] int32_t n) { return SendReFortify(V(0), Bytes(1), n); }},
    {"SendReFortifyName", 8046, "u32 b30", false,
     []([[maybe_unused]] int32_t n) { return SendReFortifyName(V(0), Bytes(1), n); }},
    {"SendEveryDayIconClick", 8051, "", false, []([[maybe_unused]] int32_t n) { return SendEveryDayIconClick(); }},
    {"SendEveryDayOpen", 8052, "", false, []([[maybe_unused]] int32_t n) { return SendEveryDayOpen(); }},
    {"SendDailyDungeonEnter", 8056, "u8", false,
     []([[maybe_unused]] int32_t n) { return SendDailyDungeonEnter(V(0)); }},
    {"SendAArchAnnounceClear", 8103, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendAArchAnnounceClear(V(0)); }},
    {"SendAArchVisitorList", 8106, "u32", false, []([[maybe_unused]] int32_t n) { return SendAArchVisitorList(V(0)); }},
    {"SendFusionRelease", 8151, "u32", true, []([[maybe_unused]] int32_t n) { return SendFusionRelease(V(0)); }},
    {"SendFusionReleaseClose", 8153, "", false, []([[maybe_unused]] int32_t n) { return SendFusionReleaseClose(); }},
    {"SendBondPupilInvite", 8160, "u32", false, []([[maybe_unused]] int32_t n) { return SendBondPupilInvite(V(0)); }},
    {"SendBondMasterAnswer", 8163, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendBondMasterAnswer(V(0), V(1)); }},
    {"SendBondMasterInvite", 8164, "u32", false, []([[maybe_unused]] int32_t n) { return SendBondMasterInvite(V(0)); }},
    {"SendBondPupilAnswer", 8167, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendBondPupilAnswer(V(0), V(1)); }},
    {"SendBondRelease", 8168, "u32", false, []([[maybe_unused]] int32_t n) { return SendBondRelease(V(0)); }},
    {"SendMapEnter8202", 8202, "u32", true, []([[maybe_unused]] int32_t n) { return SendMapEnter8202(V(0)); }},
    {"SendCastleListClose", 8205, "", true, []([[maybe_unused]] int32_t n) { return SendCastleListClose(); }},
    {"SendCastleListEnter", 8206, "u32 u32", true,
     []([[maybe_unused]] int32_t n) { return SendCastleListEnter(V(0), V(1)); }},
    {"SendCastleListRefresh", 8208, "", true, []([[maybe_unused]] int32_t n) { return SendCastleListRefresh(); }},
    {"SendCastleListVisit", 8210, "u32", true, []([[maybe_unused]] int32_t n) { return SendCastleListVisit(V(0)); }},
    {"SendFarmUnitSet", 8250, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFarmUnitSet(V(0), V(1), V(2), V(3)); }},
    {"SendFarmUnitMove", 8251, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFarmUnitMove(V(0), V(1), V(2), V(3)); }},
    {"SendFarmUnitDelete", 8252, "u32", false, []([[maybe_unused]] int32_t n) { return SendFarmUnitDelete(V(0)); }},
    {"SendCastleStateLog", 8262, "u32", false, []([[maybe_unused]] int32_t n) { return SendCastleStateLog(V(0)); }},
    {"SendGardenFurnitureSet", 8281, "u32 u16 u16 u16 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendGardenFurnitureSet(V(0), V(1), V(2), V(3), V(4), V(5), V(6)); }},
    {"SendGardenDelete", 8283, "u32", false, []([[maybe_unused]] int32_t n) { return SendGardenDelete(V(0)); }},
    {"SendGardenFurnitureDelete", 8285, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendGardenFurnitureDelete(V(0)); }},
    {"SendGardenFurnitureMove", 8287, "u32 u16 u16 u16 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendGardenFurnitureMove(V(0), V(1), V(2), V(3), V(4), V(5), V(6)); }},
    {"SendGardenFurnitureLock", 8289, "u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendGardenFurnitureLock(V(0), V(1)); }},
    {"SendRideChoice", 8292, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendRideChoice(V(0), V(1)); }},
    {"SendItemDeliveryClose", 8301, "", false, []([[maybe_unused]] int32_t n) { return SendItemDeliveryClose(); }},
    {"SendItemDelivery", 8302, "a32:100 a16:100", false,
     []([[maybe_unused]] int32_t n) { return SendItemDelivery(A32(0), n, A16(1), n); }},
    {"SendCastleSet", 8321, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendCastleSet(V(0), V(1), V(2), V(3)); }},
    {"SendCastleDelete", 8323, "u32", false, []([[maybe_unused]] int32_t n) { return SendCastleDelete(V(0)); }},
    {"SendCastleMove", 8325, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendCastleMove(V(0), V(1), V(2), V(3)); }},
    {"SendCastleLock", 8327, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendCastleLock(V(0), V(1)); }},
    {"SendGetExpansionClose", 8341, "", false, []([[maybe_unused]] int32_t n) { return SendGetExpansionClose(); }},
    {"SendGetExpansion", 8342, "u16", false, []([[maybe_unused]] int32_t n) { return SendGetExpansion(V(0)); }},
    {"SendSetExpansionClose", 8363, "", false, []([[maybe_unused]] int32_t n) { return SendSetExpansionClose(); }},
    {"SendSetExpansionRequest", 8364, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendSetExpansionRequest(V(0), V(1)); }},
    {"SendSetExpansion", 8366, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendSetExpansion(V(0), V(1)); }},
    {"SendCastleUse", 8370, "u32 u16 u32", false,
     []([[maybe_unused]] int32_t n) { return SendCastleUse(V(0), V(1), V(2)); }},
    {"SendBoothSell", 8381, "u32 a32:10 a32:10 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendBoothSell(V(0), A32(1), n, A32(2), n, V(3), V(4)); }},
    {"SendBoothBuy", 8383, "u32 a32:10 a32:10 u8", false,
     []([[maybe_unused]] int32_t n) { return SendBoothBuy(V(0), A32(1), n, A32(2), n, V(3)); }},
    {"SendBoothClose", 8384, "", false, []([[maybe_unused]] int32_t n) { return SendBoothClose(); }},
    {"SendCastleAccess", 8390, "u32", false, []([[maybe_unused]] int32_t n) { return SendCastleAccess(V(0)); }},
    {"SendCastleAttractionSet", 8414, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendCastleAttractionSet(V(0), V(1), V(2), V(3)); }},
    {"SendCastleAttractionDelete", 8416, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendCastleAttractionDelete(V(0)); }},
    {"SendCastleAttractionMove", 8418, "u32 u16 u16 u16", false,
     []([[maybe_unused]] int32_t n) { return SendCastleAttractionMove(V(0), V(1), V(2), V(3)); }},
    {"SendCastleAttractionLock", 8420, "u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendCastleAttractionLock(V(0), V(1)); }},
    {"SendSowSeed", 8503, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendSowSeed(V(0), V(1)); }},
    {"SendFarmGroupCultivate", 8507, "u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendFarmGroupCultivate(V(0), V(1)); }},
    {"SendCropHarvest", 8509, "u32", false, []([[maybe_unused]] int32_t n) { return SendCropHarvest(V(0)); }},
    {"SendHarvestBoxClose", 8512, "", false, []([[maybe_unused]] int32_t n) { return SendHarvestBoxClose(); }},
    {"SendHarvestBoxTake", 8513, "u32 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendHarvestBoxTake(V(0), V(1), V(2)); }},
    {"SendFarmBookClose", 8516, "", false, []([[maybe_unused]] int32_t n) { return SendFarmBookClose(); }},
    {"SendFarmBookRegister", 8519, "u32 u8 u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendFarmBookRegister(V(0), V(1), V(2), V(3)); }},
    {"SendFarmBookReward", 8521, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendFarmBookReward(V(0)); }},
    {"SendFishingEnd", 8552, "u32", false, []([[maybe_unused]] int32_t n) { return SendFishingEnd(V(0)); }},
    {"SendFishingStart", 8554, "u32", false, []([[maybe_unused]] int32_t n) { return SendFishingStart(V(0)); }},
    {"SendFishingBaitEquip", 8556, "u32", false, []([[maybe_unused]] int32_t n) { return SendFishingBaitEquip(V(0)); }},
    {"SendFishingBaitClose", 8558, "", false, []([[maybe_unused]] int32_t n) { return SendFishingBaitClose(); }},
    {"SendFishBookClose", 8561, "", false, []([[maybe_unused]] int32_t n) { return SendFishBookClose(); }},
    {"SendFishBookReward", 8564, "u16", false, []([[maybe_unused]] int32_t n) { return SendFishBookReward(V(0)); }},
    {"SendFishRankingClose", 8566, "", false, []([[maybe_unused]] int32_t n) { return SendFishRankingClose(); }},
    {"SendSimpleAISet", 8576, "u32 u8", false, []([[maybe_unused]] int32_t n) { return SendSimpleAISet(V(0), V(1)); }},
    {"SendAISlotSelect", 8578, "u32", false, []([[maybe_unused]] int32_t n) { return SendAISlotSelect(V(0)); }},
    {"SendAICustomSettingClose", 8582, "", false,
     []([[maybe_unused]] int32_t n) { return SendAICustomSettingClose(); }},
    {"SendActCubeLostLog", 8584, "u32 u16", false,
     []([[maybe_unused]] int32_t n) { return SendActCubeLostLog(V(0), V(1)); }},
    {"SendPartnerEquip", 8586, "u32 u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerEquip(V(0), V(1), V(2)); }},
    {"SendPartnerAutoFood", 8601, "u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerAutoFood(V(0), V(1)); }},
    {"SendPartnerMeal", 8603, "u32 u32", false, []([[maybe_unused]] int32_t n) { return SendPartnerMeal(V(0), V(1)); }},
    {"SendPartnerTalkRates", 8605, "u32 a32:68 b68", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerTalkRates(V(0), A32(1), n, Bytes(2), n); }},
    {"SendPartnerTalkRate", 8606, "u32 u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerTalkRate(V(0), V(1), V(2)); }},
    {"SendPartnerTalkLine", 8608, "u32 u32 u8 t256", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerTalkLine(V(0), V(1), V(2), kText); }},
    {"SendPartnerMotion", 8609, "u32", false, []([[maybe_unused]] int32_t n) { return SendPartnerMotion(V(0)); }},
    {"SendRecycleOpen", 8810, "", false, []([[maybe_unused]] int32_t n) { return SendRecycleOpen(); }},
    {"SendRecycleDeliveryOpen", 8821, "", false, []([[maybe_unused]] int32_t n) { return SendRecycleDeliveryOpen(); }},
    {"SendRecycleDelivery", 8822, "a32:100 a16:100", false,
     []([[maybe_unused]] int32_t n) { return SendRecycleDelivery(A32(0), n, A16(1), n); }},
    {"SendStallMapCheck", 8852, "u16", false, []([[maybe_unused]] int32_t n) { return SendStallMapCheck(V(0)); }},
    {"SendStallMapLeave", 8860, "", false, []([[maybe_unused]] int32_t n) { return SendStallMapLeave(); }},
    {"SendHartTransListClose", 8881, "", false, []([[maybe_unused]] int32_t n) { return SendHartTransListClose(); }},
    {"SendHartTransStatus", 8882, "u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendHartTransStatus(V(0), V(1)); }},
    {"SendHartTransIcon", 8884, "", false, []([[maybe_unused]] int32_t n) { return SendHartTransIcon(); }},
    {"SendDualJobWndClosed", 8911, "", false, []([[maybe_unused]] int32_t n) { return SendDualJobWndClosed(); }},
    {"SendDualJobChange", 8912, "u16 a16:10", false,
     []([[maybe_unused]] int32_t n) { return SendDualJobChange(V(0), A16(1), n); }},
    {"SendAbyssTeamListPage", 8931, "u16", false,
     []([[maybe_unused]] int32_t n) { return SendAbyssTeamListPage(V(0)); }},
    {"SendAbyssTeamListClose", 8933, "", false, []([[maybe_unused]] int32_t n) { return SendAbyssTeamListClose(); }},
    {"SendAbyssTeamList", 8934, "", false, []([[maybe_unused]] int32_t n) { return SendAbyssTeamList(); }},
    {"SendAbyssTeamSetClose", 8936, "", false, []([[maybe_unused]] int32_t n) { return SendAbyssTeamSetClose(); }},
    {"SendAbyssTeamCreate", 8937, "b46 b136 b16 u8 u8 u8 a16:4", false,
     []([[maybe_unused]] int32_t
            n) { return SendAbyssTeamCreate(Bytes(0), n, Bytes(1), n, Bytes(2), n, V(3), V(4), V(5), A16(6), n); }},
    {"SendAbyssTeamJoin", 8940, "u32 b16", false,
     []([[maybe_unused]] int32_t n) { return SendAbyssTeamJoin(V(0), Bytes(1), n); }},
    {"SendAbyssTeamRequestAnswer", 8943, "u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendAbyssTeamRequestAnswer(V(0), V(1)); }},
    {"SendAbyssTeamLeave", 8946, "", false, []([[maybe_unused]] int32_t n) { return SendAbyssTeamLeave(); }},
    {"SendAbyssTeamBreak", 8948, "", false, []([[maybe_unused]] int32_t n) { return SendAbyssTeamBreak(); }},
    {"SendPartnerProtectList", 9051, "u16 u32 u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectList(V(0), V(1), V(2)); }},
    {"SendPartnerProtectListClose", 9053, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectListClose(); }},
    {"SendPartnerProtectListOpen", 9054, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectListOpen(); }},
    {"SendPartnerProtectSetClose", 9056, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectSetClose(); }},
    {"SendPartnerProtectRoomCreate", 9057, "b46 b136 b16 u32 u8", false,
     []([[maybe_unused]] int32_t
            n) { return SendPartnerProtectRoomCreate(Bytes(0), n, Bytes(1), n, Bytes(2), n, V(3), V(4)); }},
    {"SendPartnerProtectRoomEdit", 9059, "b46 b136 b16 u32 u8", false,
     []([[maybe_unused]] int32_t
            n) { return SendPartnerProtectRoomEdit(Bytes(0), n, Bytes(1), n, Bytes(2), n, V(3), V(4)); }},
    {"SendPartnerProtectInfo", 9061, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectInfo(V(0)); }},
    {"SendPartnerProtectJoin", 9063, "u32 b16", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectJoin(V(0), Bytes(1), n); }},
    {"SendPartnerProtectLeave", 9065, "", false, []([[maybe_unused]] int32_t n) { return SendPartnerProtectLeave(); }},
    {"SendPartnerProtectOut", 9067, "", false, []([[maybe_unused]] int32_t n) { return SendPartnerProtectOut(); }},
    {"SendPartnerProtectReady", 9073, "u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectReady(V(0)); }},
    {"SendPartnerProtectResultClose", 9075, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectResultClose(); }},
    {"SendPartnerProtectStart", 9076, "u8", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectStart(V(0)); }},
    {"SendPartnerProtectCancel", 9078, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectCancel(); }},
    {"SendPartnerProtectBreak", 9083, "u32", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectBreak(V(0)); }},
    {"SendPartnerProtectRespawnDone", 9085, "", false,
     []([[maybe_unused]] int32_t n) { return SendPartnerProtectRespawnDone(); }},
    {"SendAnotherDistribute", 9122, "u16 a16:6 a64:6", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherDistribute(V(0), A16(1), n, A64(2), n); }},
    {"SendAnotherTalewindOpen", 9124, "u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherTalewindOpen(V(0), V(1)); }},
    {"SendAnotherTalewindPiece", 9126, "u16 u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherTalewindPiece(V(0), V(1), V(2)); }},
    {"SendAnotherTalewindMake", 9128, "u16 u32", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherTalewindMake(V(0), V(1)); }},
    {"SendAnotherTalewindChange", 9130, "u16", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherTalewindChange(V(0)); }},
    {"SendAnotherTalewindRemove", 9132, "", false,
     []([[maybe_unused]] int32_t n) { return SendAnotherTalewindRemove(); }},
    {"SendStoryUnitSetting", 9150, "u8 u8 u32", false,
     []([[maybe_unused]] int32_t n) { return SendStoryUnitSetting(V(0), V(1), V(2)); }},
    {"SendStoryUnitOrder", 9154, "u8 u8 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendStoryUnitOrder(V(0), V(1), V(2), V(3)); }},
    {"SendStoryUnitMove", 9156, "u8 u8 u8", false,
     []([[maybe_unused]] int32_t n) { return SendStoryUnitMove(V(0), V(1), V(2)); }},
    {"SendStoryUnitThink", 9159, "u8", false, []([[maybe_unused]] int32_t n) { return SendStoryUnitThink(V(0)); }},
    {"SendStoryFieldRoomCreate", 9180, "u8 u8 t46 t136 t16 u32", false,
     []([[maybe_unused]] int32_t n) { return SendStoryFieldRoomCreate(V(0), V(1), kText, kText, kText, V(5)); }},
    {"SendStoryFieldRoomJoin", 9186, "u32 t16", false,
     []([[maybe_unused]] int32_t n) { return SendStoryFieldRoomJoin(V(0), kText); }},
    {"SendGroupLeave", 9189, "", false, []([[maybe_unused]] int32_t n) { return SendGroupLeave(); }},
    {"SendGroupKick", 9195, "u8 u32", false, []([[maybe_unused]] int32_t n) { return SendGroupKick(V(0), V(1)); }},
    {"SendGroupState", 9197, "u8 u8", false, []([[maybe_unused]] int32_t n) { return SendGroupState(V(0), V(1)); }},
    {"SendGroupStart", 9200, "", false, []([[maybe_unused]] int32_t n) { return SendGroupStart(); }},
    {"SendGroupSelect", 9202, "u32", false, []([[maybe_unused]] int32_t n) { return SendGroupSelect(V(0)); }},
    {"SendStoryFieldRoomList", 9205, "u16 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendStoryFieldRoomList(V(0), V(1), V(2)); }},
    {"SendGroupRoomListClose", 9207, "", false, []([[maybe_unused]] int32_t n) { return SendGroupRoomListClose(); }},
    {"SendGroupRestart", 9208, "", false, []([[maybe_unused]] int32_t n) { return SendGroupRestart(); }},
    {"SendStoryFieldRoomUpdate", 9212, "u32 u8 t46 t136 t16", false,
     []([[maybe_unused]] int32_t n) { return SendStoryFieldRoomUpdate(V(0), V(1), kText, kText, kText); }},
    {"SendBingoReward", 9232, "u16 u32 u32", false,
     []([[maybe_unused]] int32_t n) { return SendBingoReward(V(0), V(1), V(2)); }},
    {"SendTitleWatch", 9243, "u32", false, []([[maybe_unused]] int32_t n) { return SendTitleWatch(V(0)); }},
    {"SendTitleSeen", 9548, "u32", false, []([[maybe_unused]] int32_t n) { return SendTitleSeen(V(0)); }},
};

// Checks a record against a case's field list with arrays and byte fields of
// n elements; an empty text on success.
std::string CheckRecord(const SenderCase& c, const std::vector<uint8_t>& r, int32_t n) {
    // The length is kept as a signed number because the read position is signed too: a failed read
    // turns it negative.
    const int len = static_cast<int>(r.size());
    uint16_t id = 0;
    // Each reader takes a position and returns the one behind what it read, so pos walks through
    // the record from field to field. After the id it stands at 2.
    int pos = nmw_get_u16(r.data(), len, 0, &id);
    // If the record is too short to hold an id, the variable keeps its 0. No row has the id 0, so
    // that case ends here as well.
    if (id != c.id) return "id " + std::to_string(id);
    std::istringstream tokens(c.fields);
    std::string t;
    // The counter k rises with each token, whatever its kind, and so names the same position the
    // lambdas used. An empty field list skips the loop and leaves just the length check at the
    // end.
    for (int k = 0; tokens >> t; ++k) {
        const std::string where = "field " + std::to_string(k) + " (" + t + ")";
        uint64_t got = 0;
        uint64_t want = 0;
        // Scalars of all four widths end in one 64-bit comparison. The expected value is cut to
        // the field's width first: V(1) is 0x12233445, so a u8 expects 0x45 and a u16 expects
        // 0x3445.
        if (t == "u8" || t == "u16" || t == "u32" || t == "u64") {
            if (t == "u8") {
                uint8_t x = 0;
                pos = nmw_get_u8(r.data(), len, pos, &x);
                got = x;
                want = static_cast<uint8_t>(V(k));
            } else if (t == "u16") {
                uint16_t x = 0;
                pos = nmw_get_u16(r.data(), len, pos, &x);
                got = x;
                want = static_cast<uint16_t>(V(k));
            } else if (t == "u32") {
                uint32_t x = 0;
                pos = nmw_get_u32(r.data(), len, pos, &x);
                got = x;
                want = static_cast<uint32_t>(V(k));
            } else {
                // This read fills the 64-bit result directly, so it needs no temporary of a
                // narrower type.
                pos = nmw_get_u64(r.data(), len, pos, &got);
                want = W(k);
            }
            // The position is tested before anything else uses it. Going on with a negative one
            // would hand a bad offset to the next read and hide which field failed first.
            if (pos < 0 || got != want) return where;
            continue;
        }
        // Room for the longest byte field the readers may copy. It is made anew for each counted
        // field, so nothing from an earlier field can make a later comparison pass.
        std::vector<uint8_t> bytes(kBig + 1);
        // For byte and text fields this goes in as the room in the buffer and comes back as the
        // number of bytes read. The array branch sets it to the number of elements instead.
        int count = kBig;
        if (t[0] == 'a') {
            // Takes exactly two digits behind the letter: "a32:14" gives 32 and so 4 bytes per
            // element, "a16:6" gives 2. A width of one digit would not parse as intended.
            const int width = std::stoi(t.substr(1, 2)) / 8;
            uint32_t high = 0;
            uint32_t low = 0;
            // The count has a variable length, so the call returns how many bytes it took, and the
            // position moves on by that number. The count arrives in two 32-bit halves, and the
            // upper one has to be 0.
            const int size = nmw_unpack_length(r.data() + pos, len - pos, &high, &low);
            if (size < 0 || high != 0 || low != static_cast<uint32_t>(n)) return where + " count";
            pos += size;
            count = static_cast<int>(low);
            // Checks the whole array against the record's end before reading an element. A short
            // record is then reported as a named field, where r.at would throw.
            if (pos + count * width > len) return where + " past the end";
            for (int i = 0; i < count; ++i) {
                uint64_t v = 0;
                // Puts the element together with its highest byte first. The bytes 00 01 00 01
                // become 0x10001, which is the first value of A32(1). The position moves on with
                // each byte and stands behind the array when the loop is done.
                for (int b = 0; b < width; ++b) v = v << 8 | r.at(static_cast<size_t>(pos++));
                // The sample array is chosen by the width found in the token, at the same index k
                // the lambda used. The three element types widen to 64 bits here, so one
                // comparison serves all of them.
                const uint64_t w = width == 2 ? A16(k)[i] : width == 4 ? A32(k)[i] : A64(k)[i];
                if (v != w) return where + " value " + std::to_string(i);
            }
            continue;
        }
        // Byte fields and texts have the same form on the wire, a count and then the bytes, so a
        // single read covers both. They differ in what they are compared with.
        pos = nmw_get_bytes(r.data(), len, pos, bytes.data(), &count);
        if (pos < 0) return where;
        if (t[0] == 't') {
            // A text does not follow n: each text argument in the table is kText, so the seven
            // bytes with the closing zero are expected at any count. The length is compared first,
            // which keeps memcmp within the bytes that were read.
            if (count != static_cast<int>(sizeof kTextUtf8) || std::memcmp(bytes.data(), kTextUtf8, sizeof kTextUtf8)) {
                return where + " text";
            }
        } else if (count != n || std::memcmp(bytes.data(), Bytes(k), static_cast<size_t>(n)) != 0) {
            return where + " bytes";
        }
    }
    // Catches what the field checks cannot see: bytes left over after the last field, as when an
    // operation sends one field too many. For a row without fields it demands a record of just the
    // two id bytes.
    if (pos != len) return "record length " + std::to_string(len) + ", fields end at " + std::to_string(pos);
    return "";
}

// The smallest cap of the case's arrays and byte fields; 0 without any.
int32_t SmallestCap(const SenderCase& c) {
    // The test of the caps needs a count that is legal for every field of a row and becomes
    // illegal with one more. The smallest cap is that number, because all counted fields of a call
    // share one length.
    std::istringstream tokens(c.fields);
    std::string t;
    int32_t cap = 0;
    while (tokens >> t) {
        // Array tokens have a colon and byte tokens have none: "a16:6" gives 6 from behind the
        // colon, "b48" gives 48 from behind the letter. The colon's position is used for arrays
        // alone, so a token without one does no harm.
        const size_t colon = t.find(':');
        int32_t n = 0;
        if (t[0] == 'a') n = std::stoi(t.substr(colon + 1));
        if (t[0] == 'b') n = std::stoi(t.substr(1));
        // A cap of 0 means that none was found yet, so the first one is taken as it is. For
        // "a32:16 a32:16 a32:16 u32 b48 b512" the result stays 16. Scalars and texts leave n at 0
        // and do not count.
        if (n > 0) cap = cap == 0 ? n : std::min(cap, n);
    }
    return cap;
}

// Sets up the middleware and the game context for each test but leaves the connection to Connect,
// so that one test can run without it. The client and the peer both move forward in nmw_poll: a
// send puts its record in the queue, polling carries it over, and the peer's log then shows it.
// Much of the state is global, such as the session, the senders and the log path, and TearDown
// puts it back.
class GameSendTest : public ::testing::Test {
protected:
    // The middleware has to be running with its limits before the game context can be made. If one
    // of the assertions here fails, gtest skips the test body but still runs TearDown.
    void SetUp() override {
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        GetDesktop().SetCreated(false);
        // The realm grants look place extensions; the answer's request for
        // the looks would add records the table does not send.
        LookDataRequestSender() = [] { return 0; };
        ASSERT_EQ(CreateGameServerContext(NMW_OPT_RIJNDAEL), 0);
    }
    // Undoes SetUp from the inside out: the context goes before the middleware is finalized, and
    // the session is set back to its defaults once the connection is gone. It also has to work for
    // a test that never called Connect.
    void TearDown() override {
        // The log's path is global while base_ belongs to this one test, so the path is given up
        // while the folder's object still exists. Members are destroyed only after TearDown.
        GetClientLog().ResetPath();
        DestroyGameServerContext();
        // The peer is part of the same middleware and has to go before nmw_finalize. Without a
        // call to Connect the pointer is null, and the reset does nothing.
        peer_.reset();
        // Puts the real operation back in place of the one SetUp installed. The sender is shared
        // by the whole process, so a later test would otherwise find its request for the looks
        // swallowed.
        LookDataRequestSender() = [] { return SendLookDataRequest(); };
        GetGameSession() = GameSession{};
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
    }
    // Tests the condition before each poll, so nothing is polled when it already holds, and once
    // more at the end for what the last poll changed. The bound turns a record that never comes
    // into a failed check and not into a hanging test.
    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 200000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        return pred();
    }
    // Starts the peer first, because its port is known only then. The connect call returns before
    // the connection is up, so the last step polls until the client may write. A failed assertion
    // leaves this helper only; the calling test goes on.
    void Connect() {
        peer_ = std::make_unique<realm::GamePeer>(realm::GamePeerScript{});
        ASSERT_TRUE(peer_->Start());
        ASSERT_EQ(ConnectGameServer("127.0.0.1", peer_->Port()), 0);
        ASSERT_TRUE(PollUntil([] { return IsGameServerWritable(); }));
    }
    // The records the peer has read so far, after everything sent arrived.
    const std::vector<std::vector<uint8_t>>& Arrived(size_t expected) {
        // Returns as soon as enough records are there, and after the full number of polls when
        // they are not. The result can hold fewer or more than expected, so callers check the size
        // before they index. It is a reference to the peer's live log and grows with later polls.
        PollUntil([&] { return peer_->Log().records.size() >= expected; });
        return peer_->Log().records;
    }
    // Null until Connect has run, so Arrived and each look at the log need a connected test.
    std::unique_ptr<realm::GamePeer> peer_;
    // The client log lines of the rules go to a folder of the test's own.
    vyr_test::TempBaseDirectory base_{"game_send"};
};

// Calls each row once with two elements per counted field, a count below every cap in the table.
// The rows share one connection and one log, so the test also shows that no operation sends a
// second record or leaves bytes behind that would upset the next one.
TEST_F(GameSendTest, EveryOperationSendsItsFieldsInOrderAndWidth) {
    Connect();
    size_t sent = 0;
    for (const SenderCase& c : kSenders) {
        // For the rows marked returnsZero this result proves nothing, as they return 0 on failure
        // too. The arrival of the record below is their real check.
        EXPECT_EQ(c.send(2), 0) << c.name;
        ++sent;
        const auto& records = Arrived(sent);
        // The log keeps the records of all earlier rows, so its size has to equal the number of
        // calls so far. The check is fatal because one missing or extra record would make every
        // later row compare the wrong one.
        ASSERT_EQ(records.size(), sent) << c.name;
        EXPECT_EQ(CheckRecord(c, records.back(), 2), "") << c.name;
    }
}

// Runs each row that has a capped field at one over its smallest cap and then exactly at it. For
// SendStoryVisitorList these are 10 and 9 values. Texts are left out, since their length does not
// follow the count.
TEST_F(GameSendTest, AnArrayOrByteFieldOverItsCapSendsNothing) {
    Connect();
    int32_t checked = 0;
    for (const SenderCase& c : kSenders) {
        const int32_t cap = SmallestCap(c);
        // Rows made of scalars and texts alone have nothing to overfill, and they must not add to
        // the number of records expected at the end.
        if (cap == 0) continue;
        ++checked;
        // An operation that passes the sender's result on gives -2. One that returns 0 in any
        // case, such as SendSynthesis, hides the refusal, and then only the number of records at
        // the end can show it.
        EXPECT_EQ(c.send(cap + 1), c.returnsZero ? 0 : -2) << c.name;
        EXPECT_EQ(c.send(cap), 0) << c.name;
    }
    // Each row that was tried adds one record, the one sent at its cap. A cap that is too strict
    // lowers the number and one that is not enforced raises it.
    const auto& records = Arrived(static_cast<size_t>(checked));
    ASSERT_EQ(records.size(), static_cast<size_t>(checked));  // only the sends at the cap arrived
}

// The context exists but Connect is not called, so each send meets a session without a connection.
// Rows that keep the sender's result to themselves still return 0.
TEST_F(GameSendTest, WithoutAConnectionEveryOperationFailsWithMinusOne) {
    for (const SenderCase& c : kSenders) {
        EXPECT_EQ(c.send(2), c.returnsZero ? 0 : -1) << c.name;
    }
}

// Finds two borders: the largest record that can be built, and the length at which the count
// changes its form.
TEST_F(GameSendTest, TheRecordBufferHolds32768BytesAndCountsUseTheLongFormFrom253) {
    Connect();
    // 6875: id 2, u32 4, then a count and the emblem bytes.
    using Emblem = wire::Msg<kGameMsgRingEmblemUpload, wire::u32, wire::bytes<40000>>;
    // One block serves all four sends. At 32768 bytes it is longer than the largest length handed
    // over, so no send reads past its end.
    const std::vector<uint8_t> bytes(32768, 7);
    // The room left for the bytes after the id, the u32 and the long count: 32757. The message
    // type above allows 40000 bytes in the field, so the limit met here is that of the record and
    // not that of the field.
    const int32_t exact = 32768 - 2 - 4 - 5;
    EXPECT_EQ(SendGameMsg<Emblem>(0, wire::ByteSpan{bytes.data(), exact}), 0);
    // One byte more would make a record of 32769 bytes. It is refused with -2, the same code as a
    // field over its cap, and nothing is sent.
    EXPECT_EQ(SendGameMsg<Emblem>(0, wire::ByteSpan{bytes.data(), exact + 1}), -2);
    // The two lengths on either side of the change. With 252 bytes the record is 2 + 4 + 1 + 252 =
    // 259 long; with 253 it is 2 + 4 + 5 + 253 = 264, as the count grows from one byte to five.
    EXPECT_EQ(SendRingEmblemUpload(bytes.data(), 252), 0);
    EXPECT_EQ(SendRingEmblemUpload(bytes.data(), 253), 0);
    // Four sends but three records, because the refused one never leaves the client.
    const auto& records = Arrived(3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].size(), 32768u);
    EXPECT_EQ(records[1][6], 252);  // one count byte
    EXPECT_EQ(records[2][6], 253);  // 253, then the count in 32 bits
    // Offset 6 follows the id and the u32. Here the 253 marks the long form, and the real count
    // stands in the offsets 7 to 10 with its lowest byte last, so 253 shows up again at offset 10.
    EXPECT_EQ(records[2][10], 253);
    EXPECT_EQ(records[2].size(), 2u + 4 + 5 + 253);
}

// The u32 ahead of the bytes tells the two requests apart: 0 with a picture, 1 without. The length
// alone decides, which is why a valid pointer with length 0 and a null pointer must give the same
// record.
TEST_F(GameSendTest, AnEmblemWithoutBytesAsksForTheRemoval) {
    Connect();
    const uint8_t picture[] = {1, 2, 3};
    const char none[] = "";  // what an empty byte string hands over
    EXPECT_EQ(SendRingEmblemUpload(picture, 3), 0);
    // The pointer is not null here, so a test for null alone would send an upload of zero bytes in
    // place of the removal.
    EXPECT_EQ(SendRingEmblemUpload(reinterpret_cast<const uint8_t*>(none), 0), 0);
    EXPECT_EQ(SendRingEmblemUpload(nullptr, 0), 0);
    const auto& records = Arrived(3);
    ASSERT_EQ(records.size(), 3u);
    // Written out in full: the id 6875 is 0x1ADB, then comes the flag in four bytes, the count and
    // the bytes. The removal has the flag 1 and ends with a count of 0.
    const std::vector<uint8_t> upload = {0x1A, 0xDB, 0, 0, 0, 0, 3, 1, 2, 3};
    const std::vector<uint8_t> removal = {0x1A, 0xDB, 0, 0, 0, 1, 0};
    EXPECT_EQ(records[0], upload);
    EXPECT_EQ(records[1], removal) << "no bytes: the removal";
    EXPECT_EQ(records[2], removal);
}

// Fills the send buffer until a record no longer fits, then lets the peer read. The number of
// records it gets must match the number of sends that returned 0, so a refused record leaves
// nothing in the queue, not even its beginning.
TEST_F(GameSendTest, ShortSendSpaceReturnsMinusOneAndQueuesNothing) {
    Connect();
    const std::vector<uint8_t> bytes(8192, 1);
    int32_t sent = 0;
    int32_t result = 0;
    // The peer is not polled meanwhile: the send buffer fills up.
    for (int i = 0; i < 10000 && result == 0; ++i) {
        // Each record takes 2 + 4 + 5 + 8192 = 8203 bytes. The loop ends at the first refusal, and
        // its bound keeps the test finite if none should come.
        result = SendRingEmblemUpload(bytes.data(), 8192);
        if (result == 0) ++sent;
    }
    EXPECT_EQ(result, -1);
    // Without a single accepted send the comparison at the end would hold at 0 and prove nothing.
    ASSERT_GT(sent, 0);
    // A keep-alive is much smaller than an emblem, so it may still find room where the emblem did
    // not. Both results are accepted; the second call is made only when the first did not return
    // 0.
    EXPECT_EQ(SendGameServerKeepAlive() == 0 || SendGameServerKeepAlive() == -1, true);
    const auto& records = Arrived(static_cast<size_t>(sent));
    // Counts by id and not by the size of the log, so that other records the peer may have logged,
    // such as the keep-alive, do not enter the sum.
    int32_t emblems = 0;
    for (const auto& r : records) emblems += (r[0] << 8 | r[1]) == kGameMsgRingEmblemUpload ? 1 : 0;
    EXPECT_EQ(emblems, sent);
}

// Shows three forms of a text field that are easy to mix up: a text that fills its buffer, one
// that is too long and goes out with count 0, and an empty one that goes out with count 1 for its
// closing zero.
TEST_F(GameSendTest, TextsAreSentWithTheConvertersCountOrEmptyWhenTooLong) {
    Connect();
    const std::u16string fits(255, u'x');  // 255 bytes and the zero fill the 256-byte buffer
    // Anything over 255 characters would do, as the closing zero no longer fits then. The send
    // still returns 0, so the caller does not learn that the text was lost.
    const std::u16string tooLong(300, u'x');
    EXPECT_EQ(SendChat(fits.c_str()), 0);
    EXPECT_EQ(SendChat(tooLong.c_str()), 0);
    EXPECT_EQ(SendSignBoardText(u""), 0);
    EXPECT_EQ(SendPartyChat(u"hi"), 0);
    const auto& r = Arrived(4);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0][2], 253);  // 256 bytes need the long count form
    // Id, five bytes of count, then 255 letters and the zero: 263 bytes in all.
    EXPECT_EQ(r[0].size(), 2u + 5 + 256);
    // The id 1000 is 0x03E8 and the count is 0, so not even the closing zero is sent. The empty
    // text in the next check has the count 1, which keeps the two cases apart on the wire.
    EXPECT_EQ(r[1], (std::vector<uint8_t>{0x03, 0xE8, 0}));                     // sent empty, not cut
    EXPECT_EQ(r[2], (std::vector<uint8_t>{0x04, 0x1A, 1, 0}));                  // an empty text is its zero byte
    EXPECT_EQ(r[3], (std::vector<uint8_t>{0x04, 0x06, 1, 0, 3, 'h', 'i', 0}));  // no name, then the text
}

// A refused line returns 0 just like a sent one, so the return values cannot tell them apart and
// the peer's log has to. The chat, job chat and ring chat operations are each tried with a listed
// word.
TEST_F(GameSendTest, ChatRefusesBannedWordsAndEmptyLines) {
    Connect();
    const char16_t delimiters[] = u"\t\r\n";
    const char list[] = "curse\n";
    // The length leaves out the zero that ends the C string, so the list holds the word and its
    // line break and no stray entry.
    GetBannedWordList().Load(delimiters, reinterpret_cast<const uint8_t*>(list), sizeof list - 1);
    EXPECT_EQ(SendChat(u""), 0);
    // The listed word stands behind another one here, so a comparison of the whole line with the
    // list would not be enough to refuse it.
    EXPECT_EQ(SendChat(u"you curse"), 0);
    EXPECT_EQ(SendJobChat(2, u"curse"), 0);
    EXPECT_EQ(SendRingChat(u"a curse"), 0);
    EXPECT_EQ(SendChat(u"hello"), 0);
    // Five lines were tried and one may arrive. The id also shows that it came from the plain chat
    // and not from one of the other two operations.
    const auto& r = Arrived(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0] << 8 | r[0][1], kGameMsgChat);
    // The list is shared by the whole process and TearDown does not touch it, so it is emptied
    // here to keep later tests free of it.
    GetBannedWordList().Clear();
}

// A move goes out when its cell or its direction sector differs from the one sent last. The sector
// is (direction + 1) / 45 with its low three bits, so there are eight of them and the direction
// just below 360 falls back to sector 0.
TEST_F(GameSendTest, MovesIntoTheSameCellAndSectorAreSentOnce) {
    Connect();
    CGroundAttribute::SetGridSize(10, 10);  // cells of 100 units; an empty grid puts every point on cell (0, 0)
    struct Step {
        int32_t x, z, direction;
        bool sent;
    };
    // The steps build on each other, as each is compared with the last one sent. Direction -1 is
    // sent because 44 had moved the sector to 1, and 359 is not because -1 had already brought it
    // back to 0. The last step keeps sector 0 and goes out for its x alone: 130 / 100 is cell 1.
    const Step steps[] = {
        {10, 10, 0, true},                         // sector 0
        {20, 20, 43, false},                       // same cell, (43 + 1) / 45 = 0
        {20, 20, 44, true},                        // (44 + 1) / 45 = 1
        {30, 30, 44, false},  {30, 30, -1, true},  // (-1 + 1) / 45 = 0
        {30, 30, 359, false},                      // (359 + 1) / 45 = 8, low 3 bits 0
        {130, 30, 359, true},                      // next cell
    };
    size_t expected = 0;
    for (const Step& s : steps) {
        // The result is 0 whether or not a record went out, so the test adds up the expected
        // records and compares the total, which is four.
        EXPECT_EQ(SendMove(s.x, s.z, s.direction, 0), 0);
        expected += s.sent ? 1 : 0;
    }
    EXPECT_EQ(Arrived(expected).size(), expected);
    // Arrived stops as soon as the expected number is there. These further polls give a record
    // that should not have been sent the time to show up.
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(peer_->Log().records.size(), expected);

    CCharacter me;
    CCharaMngForCli::SetMyPlayer(&me);
    // The target (900, 900) lies in another cell than the last move and direction 90 in another
    // sector, so the move would be sent if the flag did not hold it back.
    me.SetStateFlags(0x400);
    EXPECT_EQ(SendMove(900, 900, 90, 0), 0);
    // The flags are cleared before the lock is set, so each of the two conditions has to stop the
    // move by itself.
    me.SetStateFlags(0);
    me.SetMoveLock(1);
    EXPECT_EQ(SendMove(900, 900, 90, 0), 0);
    // The player object lives on this function's stack, so the global pointer to it is cleared
    // before the object goes away.
    CCharaMngForCli::SetMyPlayer(nullptr);
    // The expected number has been reached already, so waiting for it would return at once.
    // Polling a fixed number of times is what shows that both blocked moves sent nothing.
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(peer_->Log().records.size(), expected);
    // The grid is shared by the process, so it goes back to the empty size for the tests that
    // follow.
    CGroundAttribute::SetGridSize(0, 0);
}

// Makes one long run of calls, some of which must be held back without an error, and then compares
// the ids the peer received with a list. Rules that depend on time use a clock the test moves by
// hand, so the borders are met to the millisecond.
TEST_F(GameSendTest, OperationsWithRulesOfTheirOwn) {
    Connect();
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CCharacter me;
    CCharaMngForCli::SetMyPlayer(&me);
    // Eleven entries, one more than a shop takes, so that the count passed below is backed by real
    // elements even though it is refused.
    const uint32_t items[11] = {};
    // The size of one lock list. The same array serves as both lists of the page save.
    const uint16_t page[81] = {};

    // NPC access: the second one waits for the first to finish.
    EXPECT_EQ(SendNpcEvent(5, 1, 2), 0);
    // The access by NPC 5 is still open, so this call and the furniture access after it return 0
    // and send nothing. Map entry complete clears the access, and furniture 8 then goes through.
    // The log gets NPC event, map entry complete and one furniture access.
    EXPECT_EQ(SendNpcEvent(6, 1, 2), 0);
    EXPECT_EQ(SendFurnitureAccess(7), 0);
    EXPECT_EQ(SendMapEntryComplete(), 0);  // clears the access
    EXPECT_EQ(SendFurnitureAccess(8), 0);
    // Action commands name wait-motion rows (commands 10000, 10001, ...): a
    // command without a row asks nothing; 600 ms apart is too fast, 601 is not.
    const std::string waits = "1,1,1,1,1,Stand,0,0,/stand,/stand\r\n2,1,1,1,1,Lean,1,0,/lean,/lean\r\n"
                              "3,1,1,1,1,Rest,2,0,/rest,/rest\r\n";
    // The container is one for the whole process, so rows left by someone else are removed before
    // the three rows are loaded. They answer to the commands 10000, 10001 and 10002.
    CWaitMotionContainer::Instance().Clear();
    ASSERT_TRUE(CWaitMotionContainer::Instance().Load(waits.data(), waits.size()));
    // Moves the clock far past the 600 ms interval before the first command is tried.
    clock.AdvanceMilliseconds(10000);
    // Command 3 has no row. It sends nothing and does not start the interval either, because
    // command 10000 goes out right after it at the same clock time.
    EXPECT_EQ(SendActionCommandChange(3), 0);
    EXPECT_EQ(SendActionCommandChange(10000), 0);
    clock.AdvanceMilliseconds(600);
    // Exactly 600 ms after command 10000, which is still too soon, so it is dropped with the
    // result 0.
    EXPECT_EQ(SendActionCommandChange(10001), 0);
    clock.AdvanceMilliseconds(1);
    // Now 601 ms have passed since command 10000. That this one is sent shows that the interval
    // runs from the last command sent; had the dropped one restarted it, just 1 ms would have
    // passed.
    EXPECT_EQ(SendActionCommandChange(10002), 0);
    CWaitMotionContainer::Instance().Clear();
    // Shops refuse more than ten items with -1.
    EXPECT_EQ(SendNpcShopSell(items, items, 11, 0, 0), -1);
    // Unlike the calls held back above, the refusal is reported to the caller. No shop id appears
    // in the list below, so nothing was sent in either case.
    EXPECT_EQ(SendNpcShopBuy(items, items, 11, 0), -1);
    // Attacks and skills add their own random value and set the player state.
    SetReservedSkill(9);
    // The state is set within the call and not by an answer from the realm, so it can be read
    // without polling.
    EXPECT_EQ(SendAttackRequest(77), 0);
    EXPECT_EQ(GetAwaitingAttackResult(), 1);
    EXPECT_EQ(GetCurrentAttackTarget(), 77u);
    // Using a skill clears the one reserved above. It is sent although the attack before it still
    // waits for its result.
    EXPECT_EQ(SendSkillUse(1, 2, 3, 4, 5), 0);
    EXPECT_EQ(GetReservedSkill(), 0);
    // DEMIC pages 6 and 7 travel as 100 and 101; locks carry 81 values each.
    EXPECT_EQ(SendDemicEditStart(6), 0);
    // Page 7 must travel as 101, and both lists of 81 values go with it. Page 6 above uses another
    // message, so the mapping of the page number is checked in two operations.
    EXPECT_EQ(SendDemicPageSave(7, page, page), 0);
    // Emblem upload: without data the flag 1 and no bytes.
    EXPECT_EQ(SendRingEmblemUpload(nullptr, 0), 0);
    // Trade requests mark the own player.
    EXPECT_EQ(SendTradeRequest(3), 0);
    // The flag goes up with the request itself, and the answer 0 takes it down again. Both happen
    // on the client's side, with no reply from the peer.
    EXPECT_TRUE(me.GetTradeFlag());
    EXPECT_EQ(SendTradeAnswer(0), 0);
    EXPECT_FALSE(me.GetTradeFlag());
    // As the own player is a local object, the global pointer must not outlive this function.
    CCharaMngForCli::SetMyPlayer(nullptr);

    // The ids in the order of the calls. The second NPC event, the first furniture access, the
    // commands 3 and 10001 and both shop calls have no entry here, as each of them was held back
    // or refused.
    const std::vector<uint16_t> want = {kGameMsgNpcEvent,
                                        kGameMsgMapEntryComplete,
                                        kGameMsgFurnitureAccess,
                                        kGameMsgActionCommandChange,
                                        kGameMsgActionCommandChange,
                                        kGameMsgAttackRequest,
                                        kGameMsgSkillUse,
                                        kGameMsgDemicReset,
                                        kGameMsgDemicLock,
                                        kGameMsgRingEmblemUpload,
                                        kGameMsgTradeRequest,
                                        kGameMsgTradeAnswer};
    const auto& r = Arrived(want.size());
    // Compares the whole list, so a missing, extra or misplaced record fails here. It is fatal
    // because the checks below pick records by their place in this list.
    ASSERT_EQ(peer_->Log().received, want);
    // The command follows the id at offset 2 with its high byte first. Both records have the same
    // id, so only this value shows that 10000 and 10002 were sent and not 10001.
    EXPECT_EQ(r[3][2] << 8 | r[3][3], 10000);  // the first command change
    EXPECT_EQ(r[4][2] << 8 | r[4][3], 10002);  // the one 601 ms later
    // The last two bytes are random, so the size is checked and not the content.
    EXPECT_EQ(r[5].size(), 2u + 4 + 2);          // target and a random u16
    EXPECT_EQ(r[6].size(), 2u + 2 + 4 + 3 + 2);  // skill, target, three bytes, random u16
    // The page byte follows the id directly: page 6 arrives as 100 and page 7 as 101. Behind the
    // second one stands the count of the first lock list, 81, which fits one byte.
    EXPECT_EQ(r[7][2], 100);
    EXPECT_EQ(r[8][2], 101);
    EXPECT_EQ(r[8][3], 81);
    EXPECT_EQ(r[9], (std::vector<uint8_t>{0x1A, 0xDB, 0, 0, 0, 1, 0}));
}

// Six requests are made and two may arrive. The others return 0 as well: two for want of an own
// player, one because the player's effect is still running and one because an attack result is
// awaited.
TEST_F(GameSendTest, EffectAndSkillRequestsWaitForThePlayerAndItsLastEffect) {
    Connect();
    EXPECT_EQ(SendEffectRequest(4505), 0);  // no own player: nothing
    EXPECT_EQ(SendSkillAction5050(), 0);
    CClientBaseChara me;  // the skill rules read a client character's state
    CCharaMngForCli::SetMyPlayer(&me);
    // The player keeps the handle of the effect that was started. The request looks at that
    // effect, so the next call is held back while it runs.
    me.SetEffectId(StartEffect(4505, 0, 0, 0, -1.0f, false));
    EXPECT_EQ(SendEffectRequest(4505), 0);  // the last one still runs
    // Once the effect has been stopped, the player's handle no longer blocks and the same
    // operation goes through.
    StopEffect(me.GetEffectId());
    EXPECT_EQ(SendEffectRequest(4506), 0);
    // Set and cleared around two equal calls, so this state is the only thing that can make the
    // difference between them.
    SetAwaitingAttackResult(1);
    EXPECT_EQ(SendSkillAction5050(), 0);  // not while an attack result is awaited
    SetAwaitingAttackResult(0);
    EXPECT_EQ(SendSkillAction5050(), 0);
    CCharaMngForCli::SetMyPlayer(nullptr);
    // Waits for the two records only; the comparison uses the log's list of ids. Since the list
    // has to match in full, one of the held back requests in it would fail the test.
    Arrived(2);
    EXPECT_EQ(peer_->Log().received, (std::vector<uint16_t>{kGameMsgEffectRequest, kGameMsgSkillAction5050}));
}

// Sets up an open gauge window, an NPC access and a request in the detail queue, then makes one
// call that has to clear all three and still send its record.
TEST_F(GameSendTest, MapEntryCompleteClosesTheWarGaugesAndForgetsTheNpcAccess) {
    Connect();
    OpenWarGaugeWindow(WarGaugeWindow::WarOrderMini);
    // Set directly in place of sending an NPC event, so the log stays free of one. Any value but 0
    // would do to show that the call resets it.
    GetGameSession().npcAccess = 1;
    EXPECT_EQ(GetCharaDetailQueue().Request(5), -1);
    EXPECT_EQ(SendMapEntryComplete(), 0);
    // The checks up to the queue come before any polling, so they show that the state is cleared
    // by the call itself and does not wait for the realm.
    EXPECT_FALSE(GetWarGaugeState().warOrderMiniOpen);
    EXPECT_EQ(GetWarGaugeState().lastShown, WarGaugeWindow::None);  // the shared state is reset after the closes
    EXPECT_EQ(GetGameSession().npcAccess, 0);
    EXPECT_EQ(GetCharaDetailQueue().Outstanding(), 0);
    // Only now is the connection polled. The peer's last record must be the one of this call.
    Arrived(1);
    EXPECT_EQ(peer_->Log().received.back(), kGameMsgMapEntryComplete);
}

}  // namespace
