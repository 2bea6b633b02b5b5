// The send operations without rules of their own: each is one typed send of
// its message's layout.
#include "session/game_send.h"
#include "session/login_stamp_send.h"

#include "session/game_send_layouts.h"
#include "session/send_text.h"

// The message type in the angle brackets selects what goes out; a message without values passes
// nothing else. The send's own result is returned.
int32_t SendLogoutCountdownEnd() { return SendGameMsg<LogoutCountdownEndMsg>(); }

// The values reach the layout in parameter order. All four are int32_t, so a swapped pair still
// compiles.
int32_t SendBattleStatusAck(int32_t kind, int32_t statusFlags, int32_t value, int32_t characterId) {
    return SendGameMsg<BattleStatusAckMsg>(kind, statusFlags, value, characterId);
}

int32_t SendStatusPointAssign(const uint16_t* values, int32_t valuesCount) {
    // The array must hold valuesCount elements for as long as the call runs. The count is in
    // elements: four values are passed as 4, not as their 8 bytes.
    SendGameMsg<StatusPointAssignMsg>(wire::Span<uint16_t>{values, valuesCount});
    return 0;
}

int32_t SendSkillLearn(int32_t skillId) {
    // The result is dropped and 0 returned, as in the neighbouring skill and status point senders.
    // A caller cannot tell a failed send from a good one.
    SendGameMsg<SkillLearnMsg>(skillId);
    return 0;
}

int32_t SendSkillDelete(int32_t skillId) {
    SendGameMsg<SkillDeleteMsg>(skillId);
    return 0;
}

int32_t SendSkillLevelUp(int32_t skillId) {
    SendGameMsg<SkillLevelUpMsg>(skillId);
    return 0;
}

int32_t SendStatusPointPreview(const uint16_t* values, int32_t valuesCount) {
    // Takes the same arguments as SendStatusPointAssign, so only the message type keeps the two
    // apart. Mixing them up would not be caught by the compiler.
    SendGameMsg<StatusPointPreviewMsg>(wire::Span<uint16_t>{values, valuesCount});
    return 0;
}

// Returns the send's result, unlike the skill senders above, so a caller can test it for failure.
int32_t SendNoticeSeenFlag(int32_t noticeNumber) { return SendGameMsg<NoticeSeenFlagMsg>(noticeNumber); }

int32_t SendLookDataRequest() { return SendGameMsg<LookDataRequestMsg>(); }

int32_t SendLookChange(int32_t v1, int32_t v2, int32_t v3) { return SendGameMsg<LookChangeMsg>(v1, v2, v3); }

int32_t SendLookChgFaceExtend() { return SendGameMsg<FaceChangeMsg>(); }

// The only one of the three extend senders that carries a value; the face and hair colour messages
// are sent without any.
int32_t SendLookChgHairExtend(int32_t choice) { return SendGameMsg<HairChangeMsg>(choice); }

int32_t SendLookChgHairColorExtend() { return SendGameMsg<HairColorChangeMsg>(); }

// The skill list follows the two single values and carries its own count. That count concerns the
// array alone and is not checked against value1 or value2.
int32_t SendJobSwitch(int32_t value1, int32_t value2, const uint16_t* reservedSkills, int32_t reservedSkillsCount) {
    return SendGameMsg<JobSwitchMsg>(value1, value2, wire::Span<uint16_t>{reservedSkills, reservedSkillsCount});
}

int32_t SendSignBoardText(const char16_t* text1) {
    // The wrapper is a named local, so it lives until the send has returned. Its span must not be
    // kept beyond this function.
    const WideText<128> t1(text1);
    return SendGameMsg<SignBoardTextMsg>(t1.Span());
}

int32_t SendStringInput(const char16_t* text) {
    // Size 256, against 128 for the sign board. The size is part of the wrapper's type, so each
    // text sender states its own.
    const WideText<256> t1(text);
    return SendGameMsg<StringInputMsg>(t1.Span());
}

int32_t SendChoiceAnswer(int32_t chosenEntry) { return SendGameMsg<ChoiceAnswerMsg>(chosenEntry); }

// The item value goes first and the chosen entry second, whereas SendChoiceAnswer carries the
// entry alone.
int32_t SendItemChoice(int32_t itemValue, int32_t chosenEntry) {
    return SendGameMsg<ItemChoiceMsg>(itemValue, chosenEntry);
}

int32_t SendNpcShopClose() {
    // Gives 0 whatever happens, while the point, DEM chip and charge shop closes return the send's
    // result. Code that treats the shops alike must not read success from this 0.
    SendGameMsg<NpcShopCloseMsg>();
    return 0;
}

int32_t SendContinueCancel(int32_t value) {
    SendGameMsg<ContinueCancelMsg>(value);
    return 0;
}

// Carries two values where SendContinueCancel carries one. Both drop the send's result, so neither
// can report a failure.
int32_t SendContinueUse(int32_t value1, int32_t value2) {
    SendGameMsg<ContinueUseMsg>(value1, value2);
    return 0;
}

int32_t SendItemExchange(int32_t value1, int32_t value2, int32_t value3) {
    return SendGameMsg<ItemExchangeMsg>(value1, value2, value3);
}

int32_t SendItemExchangeClose() { return SendGameMsg<ItemExchangeCloseMsg>(); }

int32_t SendTutorialGuide() { return SendGameMsg<TutorialGuideMsg>(); }

// The serial comes first, then style, then colour. Nothing here checks that the style or the
// colour suits the item.
int32_t SendHairTryOn(int32_t itemSerial, int32_t style, int32_t colour) {
    return SendGameMsg<HairTryOnMsg>(itemSerial, style, colour);
}

int32_t SendDeferredEvent1566() { return SendGameMsg<DeferredEvent1566Msg>(); }

// Ids and counts travel as two spans with separate lengths, which are not compared here. A caller
// that pairs them by index must keep both lengths equal.
int32_t SendFreeShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount) {
    return SendGameMsg<FreeShopBuyMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                       wire::Span<uint16_t>{counts, countsCount});
}

int32_t SendPointShopClose() { return SendGameMsg<PointShopCloseMsg>(); }

int32_t SendPointShopOpen(int32_t categoryId) { return SendGameMsg<PointShopOpenMsg>(categoryId); }

// The counts are 32 bits wide here and 16 bits in SendFreeShopBuy, so an array built for one
// cannot be passed to the other. The payment value follows both lists.
int32_t SendPointShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                         int32_t payment) {
    return SendGameMsg<PointShopBuyMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                        wire::Span<uint32_t>{counts, countsCount}, payment);
}

int32_t SendDemChipShopClose() { return SendGameMsg<DemChipShopCloseMsg>(); }

int32_t SendDemChipShopOpen(int32_t typeId) { return SendGameMsg<DemChipShopOpenMsg>(typeId); }

// Has the same two list types as SendPointShopBuy but no payment value after them.
int32_t SendDemChipShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount) {
    return SendGameMsg<DemChipShopBuyMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                          wire::Span<uint32_t>{counts, countsCount});
}

int32_t SendChargeShopClose() { return SendGameMsg<ChargeShopCloseMsg>(); }

int32_t SendChargeShopOpen(int32_t categoryId) { return SendGameMsg<ChargeShopOpenMsg>(categoryId); }

// The total is sent as given and never worked out from the lists. For counts 2 and 1 at prices 100
// and 50, a caller that means the full sum must pass 250 itself.
int32_t SendGiftSend(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                     const uint32_t* prices, int32_t pricesCount, int32_t total) {
    return SendGameMsg<GiftSendMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                    wire::Span<uint32_t>{counts, countsCount},
                                    wire::Span<uint32_t>{prices, pricesCount}, total);
}

// Begins with the same arguments as SendGiftSend and adds the receiver's name and a message. Both
// texts are byte spans, so the caller must supply them already encoded and with their lengths; no
// ending zero is added or looked for here.
int32_t SendGiftSendWithMessage(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts,
                                int32_t countsCount, const uint32_t* prices, int32_t pricesCount, int32_t total,
                                const uint8_t* receiverName, int32_t receiverNameCount, const uint8_t* message,
                                int32_t messageCount) {
    return SendGameMsg<GiftSendWithMessageMsg>(
        wire::Span<uint32_t>{itemIds, itemIdsCount}, wire::Span<uint32_t>{counts, countsCount},
        wire::Span<uint32_t>{prices, pricesCount}, total, wire::ByteSpan{receiverName, receiverNameCount},
        wire::ByteSpan{message, messageCount});
}

// The gift id comes before the action. Both are plain int32_t values, and the action is passed on
// without a range check.
int32_t SendGiftRead(int32_t giftId, int32_t action) { return SendGameMsg<GiftReadMsg>(giftId, action); }

int32_t SendMobSearch(int32_t monsterId) { return SendGameMsg<MobSearchMsg>(monsterId); }

int32_t SendMobSearchListRequest() { return SendGameMsg<MobSearchListRequestMsg>(); }

int32_t SendItemDrop(int32_t itemSerial, int32_t count) { return SendGameMsg<ItemDropMsg>(itemSerial, count); }

int32_t SendPopUpAnswer(int32_t groundItemId) { return SendGameMsg<PopUpAnswerMsg>(groundItemId); }

// The item and its target come first, then the cell as x and y. Exchanging the two coordinates
// would compile and aim at another cell.
int32_t SendItemUse(int32_t itemSerial, int32_t targetObjectId, int32_t cellX, int32_t cellY) {
    return SendGameMsg<ItemUseMsg>(itemSerial, targetObjectId, cellX, cellY);
}

// The destination stands before the count. SendGolemWarehouseMove has the count in the middle and
// the target last, so arguments copied from one call to the other end up swapped without a compile
// error.
int32_t SendItemMove(int32_t itemSerial, int32_t destinationLocation, int32_t count) {
    return SendGameMsg<ItemMoveMsg>(itemSerial, destinationLocation, count);
}

int32_t SendItemEquip(int32_t itemSerial, int32_t equipmentSlot) {
    return SendGameMsg<ItemEquipMsg>(itemSerial, equipmentSlot);
}

// Serials and order numbers are both uint32_t lists, so the compiler accepts them in either order.
// The serials must come first.
int32_t SendItemOrderChange(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint32_t* orderNumbers,
                            int32_t orderNumbersCount) {
    return SendGameMsg<ItemOrderChangeMsg>(wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                           wire::Span<uint32_t>{orderNumbers, orderNumbersCount});
}

int32_t SendWarehouseClose() { return SendGameMsg<WarehouseCloseMsg>(); }

// Takes the same two values as SendWarehousePutIn; the message type alone gives the direction of
// the move.
int32_t SendWarehouseTakeOut(int32_t itemSerial, int32_t count) {
    return SendGameMsg<WarehouseTakeOutMsg>(itemSerial, count);
}

int32_t SendWarehousePutIn(int32_t itemSerial, int32_t count) {
    return SendGameMsg<WarehousePutInMsg>(itemSerial, count);
}

int32_t SendWarehouseOpenPage(int32_t warehouseValue) { return SendGameMsg<WarehouseOpenPageMsg>(warehouseValue); }

// The place leads, followed by 32-bit serials and 16-bit counts. The differing element types stop
// the two arrays from being swapped, but not their lengths.
int32_t SendWarehouseTransport(int32_t placeId, const uint32_t* serials, int32_t serialsCount, const uint16_t* counts,
                               int32_t countsCount) {
    return SendGameMsg<WarehouseTransportMsg>(placeId, wire::Span<uint32_t>{serials, serialsCount},
                                              wire::Span<uint16_t>{counts, countsCount});
}

// The amount is 64 bits wide, so a sum such as 5000000000, too large for 32 bits, reaches the
// typed send whole. SendWarehouseWithdraw does the same.
int32_t SendWarehouseDeposit(uint64_t amount) { return SendGameMsg<WarehouseDepositMsg>(amount); }

int32_t SendWarehouseWithdraw(uint64_t amount) { return SendGameMsg<WarehouseWithdrawMsg>(amount); }

int32_t SendTradeLock(int32_t value) { return SendGameMsg<TradeLockMsg>(value); }

int32_t SendTradeCancel() { return SendGameMsg<TradeCancelMsg>(); }

// Items and money go out in one message, with the 64-bit money after both lists. There is no
// separate sender for the money here.
int32_t SendTradeItems(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                       int32_t countsCount, uint64_t money) {
    return SendGameMsg<TradeItemsMsg>(wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                      wire::Span<uint16_t>{counts, countsCount}, money);
}

int32_t SendMapObjectString(int32_t mapObjectId, const char16_t* text) {
    const WideText<512> t2(text);
    // The object id goes ahead of the text. The result is dropped, so a text that could not be
    // sent still gives the caller 0.
    SendGameMsg<MapObjectStringMsg>(mapObjectId, t2.Span());
    return 0;
}

int32_t SendActionCancel3990() { return SendGameMsg<ActionCancel3990Msg>(); }

int32_t SendContextMenu4003() { return SendGameMsg<ContextMenu4003Msg>(); }

int32_t SendBattleStance(int32_t stance) { return SendGameMsg<BattleStanceMsg>(stance); }

int32_t SendEveryDayIconClick() { return SendGameMsg<EveryDayIconMsg>(); }

int32_t SendActionTarget4010(int32_t targetId) { return SendGameMsg<ActionTarget4010Msg>(targetId); }

int32_t SendActionEnd4015() { return SendGameMsg<ActionEnd4015Msg>(); }

int32_t SendActionEnd() { return SendGameMsg<ActionEndMsg>(); }

// The loop value is an int32_t handed on unchanged. It is not reduced to 0 or 1 here, so the
// caller must pass the exact number it wants sent.
int32_t SendPlayMotion(int32_t motionId, int32_t loop) { return SendGameMsg<PlayMotionMsg>(motionId, loop); }

int32_t SendPetRepairChoice(int32_t serial) { return SendGameMsg<PetRepairChoiceMsg>(serial); }

// The key comes before the answer. SendBondMasterAnswer, SendBondPupilAnswer and
// SendAbyssTeamRequestAnswer put the answer first, so arguments cannot be copied between them as
// they stand.
int32_t SendPetRepairAnswer(int32_t key, int32_t answer) {
    return SendGameMsg<PetRepairAnswerMsg>(key, answer);
}

// Three lists, each with its own length: 32-bit ids, 32-bit counts and 16-bit slots. The lengths
// are not compared here, and ids and counts share a type, so their order rests on the caller.
int32_t SendSynthesis(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                      const uint16_t* slots, int32_t slotsCount) {
    SendGameMsg<SynthesisMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount}, wire::Span<uint32_t>{counts, countsCount},
                              wire::Span<uint16_t>{slots, slotsCount});
    return 0;
}

int32_t SendSynthesisClose() {
    SendGameMsg<SynthesisCloseMsg>();
    return 0;
}

// Returns 0 whatever the send gave, as the two synthesis senders before it do.
int32_t SendContextMenu5051() {
    SendGameMsg<ContextMenu5051Msg>();
    return 0;
}

int32_t SendRepairItem(int32_t serial) { return SendGameMsg<RepairItemMsg>(serial); }

int32_t SendRepairEnd() { return SendGameMsg<RepairEndMsg>(); }

// Has the same single argument as SendRepairItem. The message type is the whole difference, so a
// wrong choice between them compiles.
int32_t SendMaxRepairItem(int32_t serial) { return SendGameMsg<MaxRepairItemMsg>(serial); }

// byte1 and byte2 stand between value3 and value4, not at the end. They are int32_t like the rest
// and are not cut to a byte here, so both order and range are up to the caller.
int32_t SendReinforce(int32_t itemId, int32_t value1, int32_t value2, int32_t value3, int32_t byte1, int32_t byte2,
                      int32_t value4, int32_t value5) {
    return SendGameMsg<ReinforceMsg>(itemId, value1, value2, value3, byte1, byte2, value4, value5);
}

int32_t SendReinforceClose() {
    // The close drops its result, although SendReinforce returns one. SendDemReinforce and its
    // close are split in the same way.
    SendGameMsg<ReinforceCloseMsg>();
    return 0;
}

int32_t SendDemReinforce(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
    return SendGameMsg<DemReinforceMsg>(v1, v2, v3, v4, v5);
}

int32_t SendDemReinforceClose() {
    SendGameMsg<DemReinforceCloseMsg>();
    return 0;
}

int32_t SendArmorFusion(int32_t itemSerial1, int32_t itemSerial2) {
    // Here the fusion itself drops its result while SendArmorFusionClose returns one, the reverse
    // of the reinforce pair. A 0 from this call says nothing about the send.
    SendGameMsg<ArmorFusionMsg>(itemSerial1, itemSerial2);
    return 0;
}

int32_t SendArmorFusionClose() { return SendGameMsg<ArmorFusionCloseMsg>(); }

int32_t SendDemArmorFusion(int32_t itemSerial1, int32_t itemSerial2) {
    // Sends the same two serials as SendArmorFusion under another message type, and likewise
    // returns 0 in each case.
    SendGameMsg<DemArmorFusionMsg>(itemSerial1, itemSerial2);
    return 0;
}

// The eight values have no names to guide a caller; position alone gives them meaning. A value
// added in the middle would shift those after it.
int32_t SendIrisCardExtension(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7,
                              int32_t v8) {
    return SendGameMsg<IrisCardExtensionMsg>(v1, v2, v3, v4, v5, v6, v7, v8);
}

int32_t SendIrisCardExtensionClose() { return SendGameMsg<IrisCardExtensionCloseMsg>(); }

// Three ids, two levels and two rates, in that order. The rates are passed on as given and not
// worked out from the levels or the ids here.
int32_t SendIrisCardAssemble(int32_t cardId, int32_t rateUpId, int32_t preventId, int32_t baseLevel, int32_t jobLevel,
                             int32_t entryRate, int32_t bonusRate) {
    return SendGameMsg<IrisCardAssembleMsg>(cardId, rateUpId, preventId, baseLevel, jobLevel, entryRate, bonusRate);
}

int32_t SendCardAssembleClose() { return SendGameMsg<CardAssembleCloseMsg>(); }

int32_t SendTranceString(int32_t hostId, int32_t place, const char16_t* text) {
    // Wrapped at size 512, as in SendMapObjectString. Host id and place precede the text, and the
    // send's result is dropped.
    const WideText<512> t3(text);
    SendGameMsg<TranceStringMsg>(hostId, place, t3.Span());
    return 0;
}

int32_t SendTransRelease(int32_t place) {
    // Drops the result, while the catalogue, status and ride senders that follow return theirs.
    SendGameMsg<TransReleaseMsg>(place);
    return 0;
}

int32_t SendTransCatalog(int32_t kind, int32_t value) { return SendGameMsg<TransCatalogMsg>(kind, value); }

int32_t SendTransStatus(int32_t valueA, int32_t valueB) { return SendGameMsg<TransStatusMsg>(valueA, valueB); }

// Same argument types as SendTransStatus and SendTransCatalog, so the compiler will not notice if
// one of the three is called for another.
int32_t SendTransRide(int32_t valueA, int32_t valueB) { return SendGameMsg<TransRideMsg>(valueA, valueB); }

int32_t SendTranceItem(int32_t itemSerial, int32_t slot) { return SendGameMsg<TranceItemMsg>(itemSerial, slot); }

int32_t SendTranceSet(int32_t slot) { return SendGameMsg<TranceSetMsg>(slot); }

int32_t SendGolemSellOrderDone() {
    // The order-done and set-close senders of the golem groups return 0 in each case, while the
    // senders that set up a shop return the send's result. A failed setup can be noticed, a failed
    // close cannot.
    SendGameMsg<GolemSellOrderDoneMsg>();
    return 0;
}

int32_t SendGolemSellShopSetClose() {
    SendGameMsg<GolemSellShopSetCloseMsg>();
    return 0;
}

// The three lists have 32, 16 and 64-bit elements, so swapped arrays do not compile. Their lengths
// are all int32_t, though, and swapped lengths do.
int32_t SendGolemSellShopSet(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount,
                             const uint64_t* prices, int32_t pricesCount, const char16_t* title, int32_t category,
                             int32_t flag) {
    const WideText<512> t4(title);
    return SendGameMsg<GolemSellShopSetMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                            wire::Span<uint16_t>{counts, countsCount},
                                            wire::Span<uint64_t>{prices, pricesCount}, t4.Span(), category, flag);
}

int32_t SendGolemWarehouseOrderDone() {
    SendGameMsg<GolemWarehouseOrderDoneMsg>();
    return 0;
}

// The comment travels inside the closing message, so the caller must have the final text ready
// when it closes. A failed send loses it without a sign, since 0 is returned either way.
int32_t SendGolemWarehouseClose(const char16_t* comment) {
    const WideText<256> t1(comment);
    SendGameMsg<GolemWarehouseCloseMsg>(t1.Span());
    return 0;
}

// The count is the middle value and the target the last; compare SendItemMove, where the count is
// last.
int32_t SendGolemWarehouseMove(int32_t itemSerial, int32_t count, int32_t target) {
    return SendGameMsg<GolemWarehouseMoveMsg>(itemSerial, count, target);
}

int32_t SendGolemAccess(int32_t golemObjectId) {
    SendGameMsg<GolemAccessMsg>(golemObjectId);
    return 0;
}

int32_t SendGolemSellShopClose() {
    SendGameMsg<GolemSellShopCloseMsg>();
    return 0;
}

// Takes item serials, while SendGolemSellShopSet takes item ids. Both are uint32_t lists, so
// passing the wrong kind compiles.
int32_t SendGolemBuy(int32_t golemObjectId, const uint32_t* itemSerials, int32_t itemSerialsCount,
                     const uint16_t* counts, int32_t countsCount, int32_t flag) {
    return SendGameMsg<GolemBuyMsg>(golemObjectId, wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                    wire::Span<uint16_t>{counts, countsCount}, flag);
}

int32_t SendGolemHockOrderDone() {
    SendGameMsg<GolemHockOrderDoneMsg>();
    return 0;
}

int32_t SendGolemHockSetClose() {
    SendGameMsg<GolemHockSetCloseMsg>();
    return 0;
}

// Differs from SendGolemSellShopSet by the 64-bit money value placed between the prices and the
// title. The category and the flag still end the message.
int32_t SendGolemHockSet(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount,
                         const uint64_t* prices, int32_t pricesCount, uint64_t money, const char16_t* title,
                         int32_t category, int32_t flag) {
    const WideText<512> t5(title);
    return SendGameMsg<GolemHockSetMsg>(wire::Span<uint32_t>{itemIds, itemIdsCount},
                                        wire::Span<uint16_t>{counts, countsCount},
                                        wire::Span<uint64_t>{prices, pricesCount}, money, t5.Span(), category, flag);
}

int32_t SendGolemHockClose() {
    SendGameMsg<GolemHockCloseMsg>();
    return 0;
}

int32_t SendGolemListClose() {
    SendGameMsg<GolemListCloseMsg>();
    return 0;
}

int32_t SendGolemSearch(int32_t value) {
    // Returns 0 in each case, as do the golem and stall senders for access, opening and closing
    // around it.
    SendGameMsg<GolemSearchMsg>(value);
    return 0;
}

int32_t SendStallAccess(int32_t vendorId) {
    SendGameMsg<StallAccessMsg>(vendorId);
    return 0;
}

int32_t SendStallOpen() {
    SendGameMsg<StallOpenMsg>();
    return 0;
}

int32_t SendStallClose() {
    SendGameMsg<StallCloseMsg>();
    return 0;
}

// Serials, counts and prices use three different element widths, so only their lengths can be
// mixed up unnoticed. The stall kind and the option follow the comment, in that order.
int32_t SendStallSet(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts, int32_t countsCount,
                     const uint64_t* prices, int32_t pricesCount, const char16_t* comment, int32_t stallKind,
                     int32_t option) {
    const WideText<512> t4(comment);
    const int32_t sent = SendGameMsg<StallSetMsg>(wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                                  wire::Span<uint16_t>{counts, countsCount},
                                                  wire::Span<uint64_t>{prices, pricesCount}, t4.Span(), stallKind, option);
    // Keeps a negative code and turns any other result into 0: -2 stays -2, and 5 would become 0.
    // The caller can therefore take any non-zero value as a failure.
    return sent < 0 ? sent : 0;
}

int32_t SendStallSellClose() {
    SendGameMsg<StallSellCloseMsg>();
    return 0;
}

int32_t SendStallBuy(int32_t vendorId, const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                     int32_t countsCount, int32_t mode) {
    const int32_t sent = SendGameMsg<StallBuyMsg>(vendorId, wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                                  wire::Span<uint16_t>{counts, countsCount}, mode);
    // Folds the result as SendStallSet does, so a purchase that could not be sent is reported,
    // unlike a failed SendStallAccess.
    return sent < 0 ? sent : 0;
}

int32_t SendQuestSelect(int32_t questId) {
    const int32_t sent = SendGameMsg<QuestSelectMsg>(questId);
    // Negative codes pass through and the rest become 0, the same rule as for the two stall sends
    // above.
    return sent < 0 ? sent : 0;
}

// Id and name are sent side by side as the caller gives them. Nothing here checks that they belong
// to the same character.
int32_t SendPartyInvite(int32_t characterId, const char16_t* name) {
    const WideText<128> t2(name);
    return SendGameMsg<PartyInviteMsg>(characterId, t2.Span());
}

// Carries only the inviter's id and no yes or no, so a refusal cannot be expressed through this
// call. SendPartyJoinAnswer and SendRingInviteAnswer have the same shape.
int32_t SendPartyInviteAnswer(int32_t inviterId) { return SendGameMsg<PartyInviteAnswerMsg>(inviterId); }

int32_t SendPartyLeave() { return SendGameMsg<PartyLeaveMsg>(); }

int32_t SendPartyJoinAnswer(int32_t inviterId) { return SendGameMsg<PartyJoinAnswerMsg>(inviterId); }

int32_t SendPartyKick(int32_t characterId) { return SendGameMsg<PartyKickMsg>(characterId); }

int32_t SendPartyName(const char16_t* partyName) {
    // Size 128, the same as for the name in SendPartyInvite.
    const WideText<128> t1(partyName);
    return SendGameMsg<PartyNameMsg>(t1.Span());
}

int32_t SendPartyDropRule(int32_t lootRule) { return SendGameMsg<PartyDropRuleMsg>(lootRule); }

int32_t SendMissionSelect(int32_t missionId) { return SendGameMsg<MissionSelectMsg>(missionId); }

int32_t SendPlayerOptionFlags(int32_t flags) {
    // The word is sent as given and not merged with earlier flags here, so bits the caller leaves
    // out go out as 0. The result is dropped.
    SendGameMsg<PlayerOptionFlagsMsg>(flags);
    return 0;
}

int32_t SendRingInvite(int32_t characterId) { return SendGameMsg<RingInviteMsg>(characterId); }

int32_t SendRingInviteAnswer(int32_t inviterId) { return SendGameMsg<RingInviteAnswerMsg>(inviterId); }

int32_t SendRingKick(int32_t inviterId) { return SendGameMsg<RingKickMsg>(inviterId); }

int32_t SendRingLeave() { return SendGameMsg<RingLeaveMsg>(); }

int32_t SendRingRank(int32_t characterId) { return SendGameMsg<RingRankMsg>(characterId); }

// The rights go out as the whole value given; nothing here adds to or removes from rights sent
// before.
int32_t SendRingPermit(int32_t characterId, int32_t rights) { return SendGameMsg<RingPermitMsg>(characterId, rights); }

int32_t SendRingEmblemRequest() { return SendGameMsg<RingEmblemRequestMsg>(); }

int32_t SendBbsClose() { return SendGameMsg<BbsCloseMsg>(); }

// The title is wrapped at size 256 and the body at 4096, the largest text size among these
// senders. Both wrappers are named locals, so both are still alive while the one send runs.
int32_t SendBbsWrite(const char16_t* title, const char16_t* body) {
    const WideText<256> t1(title);
    const WideText<4096> t2(body);
    return SendGameMsg<BbsWriteMsg>(t1.Span(), t2.Span());
}

int32_t SendBbsRead(int32_t page) { return SendGameMsg<BbsReadMsg>(page); }

int32_t SendShortcutMenu7040() { return SendGameMsg<ShortcutMenu7040Msg>(); }

// The kind leads, then a title of size 128 and a comment of size 512. As both texts are char16_t
// pointers, swapping them compiles and puts the comment under the smaller size.
int32_t SendRecruitPost(int32_t kind, const char16_t* title, const char16_t* comment) {
    const WideText<128> t2(title);
    const WideText<512> t3(comment);
    return SendGameMsg<RecruitPostMsg>(kind, t2.Span(), t3.Span());
}

int32_t SendRecruitDelete() { return SendGameMsg<RecruitDeleteMsg>(); }

int32_t SendRecruitList(int32_t kind, int32_t page) { return SendGameMsg<RecruitListMsg>(kind, page); }

int32_t SendRecruitMember7080(int32_t recruitmentId) { return SendGameMsg<RecruitMember7080Msg>(recruitmentId); }

// The answer comes first, then the requester's id and name. The id and the answer are both int32_t
// and easily exchanged.
int32_t SendRecruitApply(int32_t answer, int32_t requesterId, const char16_t* requesterName) {
    const WideText<128> t3(requesterName);
    return SendGameMsg<RecruitApplyMsg>(answer, requesterId, t3.Span());
}

int32_t SendCaptureReceptionClose() { return SendGameMsg<CaptureReceptionCloseMsg>(); }

int32_t SendNpcEvent7123(int32_t baseId, int32_t side, int32_t zoneIndex) {
    return SendGameMsg<NpcEvent7123Msg>(baseId, side, zoneIndex);
}

int32_t SendFurnitureRide7160(int32_t itemSerial, int32_t slot) {
    return SendGameMsg<FurnitureRide7160Msg>(itemSerial, slot);
}

// The position x, y, z is followed by angleX, direction, angleZ. The direction sits between the
// two angles and is not the last argument, as it is in the farm and castle senders.
int32_t SendFurnitureSet(int32_t itemSerial, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                         int32_t angleZ) {
    return SendGameMsg<FurnitureSetMsg>(itemSerial, x, y, z, angleX, direction, angleZ);
}

int32_t SendFurnitureRemove(int32_t objectId) { return SendGameMsg<FurnitureRemoveMsg>(objectId); }

// Repeats the six placement values of SendFurnitureSet, but the first argument is the object id
// instead of an item serial. The position is a full one, not an offset that this code adds to the
// old place.
int32_t SendFurnitureMove(int32_t objectId, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                          int32_t angleZ) {
    return SendGameMsg<FurnitureMoveMsg>(objectId, x, y, z, angleX, direction, angleZ);
}

int32_t SendGardenWarehouseClose() { return SendGameMsg<GardenWarehouseCloseMsg>(); }

// Has a third value after the count, which SendGardenWarehouseTake lacks.
int32_t SendGardenWarehouseMove(int32_t itemSerial, int32_t count, int32_t value) {
    return SendGameMsg<GardenWarehouseMoveMsg>(itemSerial, count, value);
}

int32_t SendGardenWarehouseTake(int32_t itemSerial, int32_t count) {
    return SendGameMsg<GardenWarehouseTakeMsg>(itemSerial, count);
}

// Starts with an object id, while SendFurnitureRide7160 starts with an item serial. The two
// messages are separate, and an id of the wrong kind still compiles.
int32_t SendFurnitureRide(int32_t objectId, int32_t seat) { return SendGameMsg<FurnitureRideMsg>(objectId, seat); }

int32_t SendMannequinSetting(int32_t slot) { return SendGameMsg<MannequinSettingMsg>(slot); }

int32_t SendMannequinClose() { return SendGameMsg<MannequinCloseMsg>(); }

// Thirteen single values come first, then a byte list, then a 32-bit list. The numbers in bytes14
// and values15 are their places in the message, so a new single value would move both lists.
int32_t SendMannequinLook(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7,
                          int32_t v8, int32_t v9, int32_t v10, int32_t v11, int32_t v12, int32_t v13,
                          const uint8_t* bytes14, int32_t count14, const uint32_t* values15, int32_t count15) {
    return SendGameMsg<MannequinLookSendMsg>(v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13,
                                         wire::ByteSpan{bytes14, count14}, wire::Span<uint32_t>{values15, count15});
}

int32_t SendMannequinSlotOpen(int32_t slot, int32_t itemSerial) { return SendGameMsg<MannequinSlotOpenMsg>(slot, itemSerial); }

int32_t SendMannequinFace(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinFaceMsg>(v1, v2, v3);
}

// Takes five values, while the face, hair colour, motion and emotion senders of the mannequin take
// three each. Those four can be confused without a compile error.
int32_t SendMannequinHair(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
    return SendGameMsg<MannequinHairMsg>(v1, v2, v3, v4, v5);
}

int32_t SendMannequinHairColor(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinHairColorMsg>(v1, v2, v3);
}

int32_t SendMannequinMotion(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinMotionMsg>(v1, v2, v3);
}

int32_t SendMannequinEmotion(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinEmotionMsg>(v1, v2, v3);
}

int32_t SendStoryFieldSelect(int32_t value) { return SendGameMsg<StoryFieldSelectMsg>(value); }

// The single value precedes the id list, and the list's length applies to the ids alone.
int32_t SendStoryVisitorList(int32_t value, const uint32_t* ids, int32_t idsCount) {
    return SendGameMsg<StoryVisitorListMsg>(value, wire::Span<uint32_t>{ids, idsCount});
}

int32_t SendMotionTry(int32_t motion) { return SendGameMsg<MotionTryMsg>(motion); }

int32_t SendFaceChangeEnd() { return SendGameMsg<FaceChangeEndMsg>(); }

int32_t SendFaceChangeView(int32_t itemSerial, int32_t face) {
    return SendGameMsg<FaceChangeViewMsg>(itemSerial, face);
}

int32_t SendFaceChangeViewClose() { return SendGameMsg<FaceChangeViewCloseMsg>(); }

// Differs from SendFaceChangeViewClose only in its message type. The two are separate messages, so
// one must not be put in place of the other.
int32_t SendFaceChangeViewClose1() { return SendGameMsg<FaceChangeViewClose1Msg>(); }

int32_t SendFaceChangeUse(int32_t value1, int32_t value2) { return SendGameMsg<FaceChangeUseMsg>(value1, value2); }

// Both values travel in each message, so a caller that changes one of them must also pass the
// current state of the other.
int32_t SendPartnerMotionFlags(int32_t expression, int32_t option) {
    return SendGameMsg<PartnerMotionFlagsMsg>(expression, option);
}

int32_t SendStoryFieldRoomEdit(int32_t targetObjectId) { return SendGameMsg<StoryFieldRoomEditMsg>(targetObjectId); }

int32_t SendIrisCardInfo(int32_t itemSerial) {
    return SendGameMsg<IrisCardInfoMsg>(itemSerial);
}

int32_t SendCardReplaceClose() { return SendGameMsg<CardReplaceCloseMsg>(); }

int32_t SendIrisCardReplace7606(int32_t cardSerial) {
    return SendGameMsg<IrisCardReplace7606Msg>(cardSerial);
}

int32_t SendIrisCardReplace7611(int32_t slot, int32_t slotKind) {
    return SendGameMsg<IrisCardReplace7611Msg>(slot, slotKind);
}

int32_t SendIrisCardReplaceClear(int32_t value) {
    return SendGameMsg<IrisCardReplaceClearMsg>(value);
}

// Puts a card serial in front of the slot and slot kind that SendIrisCardReplace7611 sends alone.
int32_t SendIrisCardReplace7616(int32_t cardSerial, int32_t slot, int32_t slotKind) {
    return SendGameMsg<IrisCardReplace7616Msg>(cardSerial, slot, slotKind);
}

int32_t SendIrisCardReplace7625() {
    return SendGameMsg<IrisCardReplace7625Msg>();
}

int32_t SendIrisCardReplace7627() {
    return SendGameMsg<IrisCardReplace7627Msg>();
}

// Three int32_t values in a fixed order, with no range check on any of them before the send.
int32_t SendIrisGachaDraw(int32_t value1, int32_t value2, int32_t value3) {
    return SendGameMsg<IrisGachaDrawMsg>(value1, value2, value3);
}

int32_t SendIrisGachaClose() { return SendGameMsg<IrisGachaCloseMsg>(); }

int32_t SendCardHolderClose() { return SendGameMsg<CardHolderCloseMsg>(); }

int32_t SendDemicClose() { return SendGameMsg<DemicCloseMsg>(); }

int32_t SendDemCostLimitClose() { return SendGameMsg<DemCostLimitCloseMsg>(); }

int32_t SendDemFormChange(int32_t form) { return SendGameMsg<DemFormChangeMsg>(form); }

int32_t SendDemPartSwitchClose() { return SendGameMsg<DemPartSwitchCloseMsg>(); }

int32_t SendDemPartEquip(int32_t itemSerial) { return SendGameMsg<DemPartEquipMsg>(itemSerial); }

// Same argument as SendDemPartEquip under a different message type; only the function chosen
// separates equipping from switching.
int32_t SendDemPartSwitch(int32_t itemSerial) { return SendGameMsg<DemPartSwitchMsg>(itemSerial); }

int32_t SendChipWarehouseClose() { return SendGameMsg<ChipWarehouseCloseMsg>(); }

int32_t SendChipWarehouseMove(int32_t chipId, int32_t count, int32_t value) {
    return SendGameMsg<ChipWarehouseMoveMsg>(chipId, count, value);
}

int32_t SendChipShopBuy(int32_t entryId, int32_t count) { return SendGameMsg<ChipShopBuyMsg>(entryId, count); }

// The index counts from 0 and the message from 1, so index 0 goes out as 1 and index 4 as 5. A
// caller that already holds the number counted from 1 must not pass it here.
int32_t SendNavigationCheck(int32_t categoryIndex) { return SendGameMsg<EventNaviOpenMsg>(categoryIndex + 1); }

int32_t SendEventNaviClosed() { return SendGameMsg<EventNaviClosedMsg>(); }

// Applies the same shift as SendNavigationCheck. If one changes, the other has to follow, or the
// two would name different categories for the same index.
int32_t SendEventNaviSelect(int32_t categoryIndex) { return SendGameMsg<EventNaviCategoryMsg>(categoryIndex + 1); }

// The progress id is sent without the shift of one that the category senders add.
int32_t SendNaviStart(int32_t progressId) { return SendGameMsg<NaviStartMsg>(progressId); }

int32_t SendNaviEnd() { return SendGameMsg<NaviEndMsg>(); }

int32_t SendNaviPresent(int32_t progressId) { return SendGameMsg<NaviPresentMsg>(progressId); }

int32_t SendNaviHelp(int32_t progressId) { return SendGameMsg<NaviHelpMsg>(progressId); }

// The item to change comes first and its materials follow as a list. Nothing here keeps the item's
// own serial out of that list.
int32_t SendItemTrans(int32_t itemSerial, const uint32_t* materialSerials, int32_t materialSerialsCount) {
    return SendGameMsg<ItemTransMsg>(itemSerial, wire::Span<uint32_t>{materialSerials, materialSerialsCount});
}

int32_t SendItemTransInfo(int32_t itemSerial) { return SendGameMsg<ItemTransInfoMsg>(itemSerial); }

int32_t SendTransMigrationOpen() { return SendGameMsg<TransMigrationOpenMsg>(); }

// Three values without a range check. The close and open messages of this group carry none, so the
// values have to be complete in this one call.
int32_t SendTransMigrationAdd(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<TransMigrationAddMsg>(v1, v2, v3);
}

int32_t SendTransMigrationReward(int32_t value1, int32_t value2) {
    return SendGameMsg<TransMigrationRewardMsg>(value1, value2);
}

int32_t SendTransMigrationClose() { return SendGameMsg<TransMigrationCloseMsg>(); }

// Adding to the list goes by name, while SendBlockListDelete goes by character id. A caller that
// adds and later removes the same entry needs the id from elsewhere.
int32_t SendBlockListRegister(const char16_t* name) {
    const WideText<128> t(name);
    return SendGameMsg<BlockListRegisterMsg>(t.Span());
}

int32_t SendBlockListDelete(int32_t characterId) { return SendGameMsg<BlockListDeleteMsg>(characterId); }

int32_t SendPotentialForceSelect(int32_t itemSerial) {
    // The three potential force senders drop their results and return 0, whereas the re-fortify
    // senders after them return theirs.
    SendGameMsg<PotentialForceSelectMsg>(itemSerial);
    return 0;
}

// byte1 and byte2 stand in the middle, between value and value2, much as in SendReinforce. They
// are not narrowed here.
int32_t SendPotentialForce(int32_t itemId, int32_t value, int32_t byte1, int32_t byte2, int32_t value2,
                           int32_t value3) {
    SendGameMsg<PotentialForceMsg>(itemId, value, byte1, byte2, value2, value3);
    return 0;
}

int32_t SendPotentialForceClose() {
    SendGameMsg<PotentialForceCloseMsg>();
    return 0;
}

int32_t SendReFortifyEnd() { return SendGameMsg<ReFortifyEndMsg>(); }

int32_t SendReFortifySelect(int32_t itemSerial) { return SendGameMsg<ReFortifySelectMsg>(itemSerial); }

// The data goes out as raw bytes with the caller's length; its content is not looked at here.
// SendReFortifyName takes the same arguments, so the message type alone tells the two apart.
int32_t SendReFortify(int32_t itemSerial, const uint8_t* data, int32_t dataCount) {
    return SendGameMsg<ReFortifyMsg>(itemSerial, wire::ByteSpan{data, dataCount});
}

int32_t SendReFortifyName(int32_t itemSerial, const uint8_t* data, int32_t dataCount) {
    return SendGameMsg<ReFortifyNameMsg>(itemSerial, wire::ByteSpan{data, dataCount});
}

int32_t SendEveryDayOpen() { return SendGameMsg<EveryDayOpenMsg>(); }

int32_t SendDailyDungeonEnter(int32_t choice) { return SendGameMsg<DailyDungeonEnterMsg>(choice); }

int32_t SendAArchAnnounceClear(int32_t value) { return SendGameMsg<AArchAnnounceClearMsg>(value); }

int32_t SendAArchVisitorList(int32_t captureId) { return SendGameMsg<AArchVisitorListMsg>(captureId); }

int32_t SendFusionRelease(int32_t itemSerial) {
    // The release drops its result while SendFusionReleaseClose returns one, so success cannot be
    // read from this 0.
    SendGameMsg<FusionReleaseMsg>(itemSerial);
    return 0;
}

int32_t SendFusionReleaseClose() { return SendGameMsg<FusionReleaseCloseMsg>(); }

int32_t SendBondPupilInvite(int32_t characterId) { return SendGameMsg<BondPupilInviteMsg>(characterId); }

// The answer goes first and the requester second, as in SendBondPupilAnswer. Swapped, an id would
// be sent as the answer.
int32_t SendBondMasterAnswer(int32_t answer, int32_t requesterId) {
    return SendGameMsg<BondMasterAnswerMsg>(answer, requesterId);
}

int32_t SendBondMasterInvite(int32_t characterId) { return SendGameMsg<BondMasterInviteMsg>(characterId); }

int32_t SendBondPupilAnswer(int32_t answer, int32_t inviterId) {
    return SendGameMsg<BondPupilAnswerMsg>(answer, inviterId);
}

int32_t SendBondRelease(int32_t characterId) { return SendGameMsg<BondReleaseMsg>(characterId); }

int32_t SendMapEnter8202(int32_t ticket) {
    // Returns 0 whatever the send gave. The castle list senders below do the same, so a caller has
    // to wait for the server's reaction to learn whether anything arrived.
    SendGameMsg<MapEnter8202Msg>(ticket);
    return 0;
}

int32_t SendCastleListClose() {
    SendGameMsg<CastleListCloseMsg>();
    return 0;
}

// The revision goes before the page. Both are int32_t, and neither is checked against the list
// currently shown.
int32_t SendCastleListEnter(int32_t revision, int32_t page) {
    SendGameMsg<CastleListEnterMsg>(revision, page);
    return 0;
}

int32_t SendCastleListRefresh() {
    SendGameMsg<CastleListRefreshMsg>();
    return 0;
}

int32_t SendCastleListVisit(int32_t ringId) {
    SendGameMsg<CastleListVisitMsg>(ringId);
    return 0;
}

// Placement on the ground: x and z without a y, then the direction. The first argument is the
// serial of the item, while SendFarmUnitMove starts with the id of a unit already placed.
int32_t SendFarmUnitSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<FarmUnitSetMsg>(itemSerial, x, z, direction);
}

int32_t SendFarmUnitMove(int32_t castleItemId, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<FarmUnitMoveMsg>(castleItemId, x, z, direction);
}

int32_t SendFarmUnitDelete(int32_t castleItemId) { return SendGameMsg<FarmUnitDeleteMsg>(castleItemId); }

int32_t SendCastleStateLog(int32_t key) { return SendGameMsg<CastleStateLogMsg>(key); }

// Has the same seven values in the same order as SendFurnitureSet, under its own message type. The
// two calls look alike, and nothing but the name shows which message is sent.
int32_t SendGardenFurnitureSet(int32_t itemSerial, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                               int32_t angleZ) {
    return SendGameMsg<GardenFurnitureSetMsg>(itemSerial, x, y, z, angleX, direction, angleZ);
}

int32_t SendGardenDelete(int32_t objectId) { return SendGameMsg<GardenDeleteMsg>(objectId); }

// Same argument as SendGardenDelete but another message, so the choice between them matters and
// the compiler does not check it.
int32_t SendGardenFurnitureDelete(int32_t objectId) { return SendGameMsg<GardenFurnitureDeleteMsg>(objectId); }

int32_t SendGardenFurnitureMove(int32_t objectId, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                                int32_t angleZ) {
    return SendGameMsg<GardenFurnitureMoveMsg>(objectId, x, y, z, angleX, direction, angleZ);
}

// The flag is sent as given. This code does not remember or toggle the lock, so the caller has to
// pass the value it wants sent.
int32_t SendGardenFurnitureLock(int32_t objectId, int32_t flag) {
    return SendGameMsg<GardenFurnitureLockMsg>(objectId, flag);
}

int32_t SendRideChoice(int32_t objectId, int32_t seat) { return SendGameMsg<RideChoiceMsg>(objectId, seat); }

int32_t SendItemDeliveryClose() { return SendGameMsg<ItemDeliveryCloseMsg>(); }

// Serials are 32 bits wide and counts 16 bits. The two lengths are separate and not compared, so a
// caller pairing them by index must keep them equal.
int32_t SendItemDelivery(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                         int32_t countsCount) {
    return SendGameMsg<ItemDeliveryMsg>(wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                        wire::Span<uint16_t>{counts, countsCount});
}

int32_t SendCastleSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<CastleSetMsg>(itemSerial, x, z, direction);
}

int32_t SendCastleDelete(int32_t objectId) { return SendGameMsg<CastleDeleteMsg>(objectId); }

// Starts with the object id where SendCastleSet starts with the item serial; x, z and direction
// follow in both.
int32_t SendCastleMove(int32_t objectId, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<CastleMoveMsg>(objectId, x, z, direction);
}

int32_t SendCastleLock(int32_t objectId, int32_t flag) { return SendGameMsg<CastleLockMsg>(objectId, flag); }

int32_t SendGetExpansionClose() { return SendGameMsg<GetExpansionCloseMsg>(); }

int32_t SendGetExpansion(int32_t expansionId) { return SendGameMsg<GetExpansionMsg>(expansionId); }

int32_t SendSetExpansionClose() { return SendGameMsg<SetExpansionCloseMsg>(); }

int32_t SendSetExpansionRequest(int32_t objectId, int32_t expansionId) {
    return SendGameMsg<SetExpansionRequestMsg>(objectId, expansionId);
}

// The second value is a setting, not the expansion id that SendSetExpansionRequest sends in the
// same place.
int32_t SendSetExpansion(int32_t objectId, int32_t setValue) {
    return SendGameMsg<SetExpansionMsg>(objectId, setValue);
}

// Object, expansion and mode in that order, all int32_t and none checked here.
int32_t SendCastleUse(int32_t objectId, int32_t expansionId, int32_t mode) {
    return SendGameMsg<CastleUseMsg>(objectId, expansionId, mode);
}

// Names the goods by item id, while SendBoothBuy names them by item serial. Both are uint32_t
// lists, so a mix-up compiles. The shop value stands before the payment flag here and is absent in
// the other.
int32_t SendBoothSell(int32_t boothId, const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts,
                      int32_t countsCount, int32_t shopValue, int32_t paymentFlag) {
    return SendGameMsg<BoothSellMsg>(boothId, wire::Span<uint32_t>{itemIds, itemIdsCount},
                                     wire::Span<uint32_t>{counts, countsCount}, shopValue, paymentFlag);
}

int32_t SendBoothBuy(int32_t boothId, const uint32_t* itemSerials, int32_t itemSerialsCount, const uint32_t* counts,
                     int32_t countsCount, int32_t paymentFlag) {
    return SendGameMsg<BoothBuyMsg>(boothId, wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                    wire::Span<uint32_t>{counts, countsCount}, paymentFlag);
}

int32_t SendBoothClose() { return SendGameMsg<BoothCloseMsg>(); }

int32_t SendCastleAccess(int32_t objectId) { return SendGameMsg<CastleAccessMsg>(objectId); }

// Shares its argument list with SendCastleSet and SendFarmUnitSet. The three differ by message
// type alone.
int32_t SendCastleAttractionSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<CastleAttractionSetMsg>(itemSerial, x, z, direction);
}

int32_t SendCastleAttractionDelete(int32_t objectId) { return SendGameMsg<CastleAttractionDeleteMsg>(objectId); }

int32_t SendCastleAttractionMove(int32_t objectId, int32_t x, int32_t z, int32_t direction) {
    return SendGameMsg<CastleAttractionMoveMsg>(objectId, x, z, direction);
}

int32_t SendCastleAttractionLock(int32_t objectId, int32_t flag) {
    return SendGameMsg<CastleAttractionLockMsg>(objectId, flag);
}

// The plot comes before the seed's serial; exchanged, the call would still compile.
int32_t SendSowSeed(int32_t plotIndex, int32_t seedItemSerial) {
    return SendGameMsg<SowSeedMsg>(plotIndex, seedItemSerial);
}

int32_t SendFarmGroupCultivate(int32_t farmGroup, int32_t commandId) {
    return SendGameMsg<FarmGroupCultivateMsg>(farmGroup, commandId);
}

int32_t SendCropHarvest(int32_t bedId) { return SendGameMsg<CropHarvestMsg>(bedId); }

int32_t SendHarvestBoxClose() { return SendGameMsg<HarvestBoxCloseMsg>(); }

// Item, amount and target in that order, so the amount is in the middle, as in
// SendGolemWarehouseMove.
int32_t SendHarvestBoxTake(int32_t itemId, int32_t amount, int32_t target) {
    return SendGameMsg<HarvestBoxTakeMsg>(itemId, amount, target);
}

int32_t SendFarmBookClose() { return SendGameMsg<FarmBookCloseMsg>(); }

// Four int32_t values: the entry, its slot, the item's serial and the quantity. SendFarmBookReward
// later needs the entry id alone.
int32_t SendFarmBookRegister(int32_t entryId, int32_t slot, int32_t itemSerial, int32_t quantity) {
    return SendGameMsg<FarmBookRegisterMsg>(entryId, slot, itemSerial, quantity);
}

int32_t SendFarmBookReward(int32_t entryId) { return SendGameMsg<FarmBookRewardMsg>(entryId); }

int32_t SendFishingEnd(int32_t objectId) { return SendGameMsg<FishingEndMsg>(objectId); }

int32_t SendFishingStart(int32_t objectId) { return SendGameMsg<FishingStartMsg>(objectId); }

int32_t SendFishingBaitEquip(int32_t itemSerial) { return SendGameMsg<FishingBaitEquipMsg>(itemSerial); }

int32_t SendFishingBaitClose() { return SendGameMsg<BaitEquipCloseMsg>(); }

int32_t SendFishBookClose() { return SendGameMsg<FishGuideBookCloseMsg>(); }

int32_t SendFishBookPageRequest(const uint16_t* entryIds, int32_t count) {
    // Checked before anything is sent: the count must be 0 to 16, and a list that is not empty
    // needs an array. A count of 17 gives -2, while a count of 0 passes even with a null pointer
    // and sends an empty list.
    if (count < 0 || count > 16 || (count > 0 && entryIds == nullptr)) return -2;
    return SendGameMsg<FishBookPageRequestMsg>(wire::Span<uint16_t>{entryIds, count});
}

int32_t SendFishBookReward(int32_t rewardId) { return SendGameMsg<FishBookRewardMsg>(rewardId); }

int32_t SendFishRankingClose() { return SendGameMsg<FishRankingCloseMsg>(); }

// Identifies the partner by partnerId, while SendAISlotSelect and SendPartnerEquip take a
// partnerSerial. Both are int32_t, so the compiler does not catch the wrong one.
int32_t SendSimpleAISet(int32_t partnerId, int32_t aiMode) { return SendGameMsg<SimpleAISetMsg>(partnerId, aiMode); }

int32_t SendAISlotSelect(int32_t partnerSerial) { return SendGameMsg<AISlotSelectMsg>(partnerSerial); }

int32_t SendAICustomSettingClose() { return SendGameMsg<AICustomSettingCloseMsg>(); }

int32_t SendActCubeLostLog(int32_t partnerSerial, int32_t cubeId) {
    return SendGameMsg<ActCubeLostLogMsg>(partnerSerial, cubeId);
}

int32_t SendPartnerEquip(int32_t partnerSerial, int32_t itemSerial, int32_t slot) {
    return SendGameMsg<PartnerEquipMsg>(partnerSerial, itemSerial, slot);
}

// Takes the food's item id, with the change in front of it. SendPartnerMeal takes the food's item
// serial instead, so the two second arguments are not interchangeable.
int32_t SendPartnerAutoFood(int32_t change, int32_t foodItemId) {
    return SendGameMsg<PartnerAutoFoodMsg>(change, foodItemId);
}

int32_t SendPartnerMeal(int32_t partnerId, int32_t foodItemSerial) {
    return SendGameMsg<PartnerMealMsg>(partnerId, foodItemSerial);
}

// Sends several rates in one message, with 32-bit situation ids and one byte for each percentage.
// The lengths are not compared, and the percentages are not held to 100 here.
int32_t SendPartnerTalkRates(int32_t talkSetId, const uint32_t* situationIds, int32_t situationIdsCount,
                             const uint8_t* percentages, int32_t percentagesCount) {
    return SendGameMsg<PartnerTalkRatesMsg>(talkSetId, wire::Span<uint32_t>{situationIds, situationIdsCount},
                                            wire::ByteSpan{percentages, percentagesCount});
}

// The single form of SendPartnerTalkRates. Here the percentage is an int32_t rather than a byte,
// and it is not limited before the send.
int32_t SendPartnerTalkRate(int32_t talkSetId, int32_t situationId, int32_t percentage) {
    return SendGameMsg<PartnerTalkRateMsg>(talkSetId, situationId, percentage);
}

int32_t SendPartnerTalkLine(int32_t talkSetId, int32_t situationId, int32_t flag, const char16_t* text) {
    // Size 256. The set, the situation and the flag precede the text, so each line is sent
    // together with the place it belongs to.
    const WideText<256> t4(text);
    return SendGameMsg<PartnerTalkLineMsg>(talkSetId, situationId, flag, t4.Span());
}

int32_t SendPartnerMotion(int32_t motionId) { return SendGameMsg<PartnerMotionMsg>(motionId); }

int32_t SendRecycleOpen() { return SendGameMsg<RecycleOpenMsg>(); }

int32_t SendRecycleDeliveryOpen() { return SendGameMsg<RecycleDeliveryOpenMsg>(); }

// Has the same two lists as SendItemDelivery, under a message type of its own.
int32_t SendRecycleDelivery(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                            int32_t countsCount) {
    return SendGameMsg<RecycleDeliveryMsg>(wire::Span<uint32_t>{itemSerials, itemSerialsCount},
                                           wire::Span<uint16_t>{counts, countsCount});
}

int32_t SendStallMapCheck(int32_t id) { return SendGameMsg<StallMapCheckMsg>(id); }

int32_t SendStallMapLeave() { return SendGameMsg<StallMapLeaveMsg>(); }

int32_t SendHartTransListClose() { return SendGameMsg<HartTransListCloseMsg>(); }

int32_t SendHartTransStatus(int32_t entryId, int32_t option) {
    return SendGameMsg<HartTransStatusMsg>(entryId, option);
}

int32_t SendHartTransIcon() { return SendGameMsg<HartTransIconMsg>(); }

int32_t SendDualJobWndClosed() { return SendGameMsg<DualJobWndClosedMsg>(); }

// The job id leads and the 16-bit values follow with their own count.
int32_t SendDualJobChange(int32_t jobId, const uint16_t* values, int32_t valuesCount) {
    return SendGameMsg<DualJobChangeMsg>(jobId, wire::Span<uint16_t>{values, valuesCount});
}

int32_t SendAbyssTeamListPage(int32_t page) { return SendGameMsg<AbyssTeamListPageMsg>(page); }

int32_t SendAbyssTeamListClose() { return SendGameMsg<AbyssTeamListCloseMsg>(); }

int32_t SendAbyssTeamList() { return SendGameMsg<AbyssTeamListMsg>(); }

int32_t SendAbyssTeamSetClose() { return SendGameMsg<AbyssTeamSetCloseMsg>(); }

// Name, comment and password are byte spans that the caller has encoded and measured, unlike the
// story room senders, which take char16_t text and wrap it. All three share one pointer type, so
// swapping them compiles. The 16-bit condition list comes after the three flags.
int32_t SendAbyssTeamCreate(const uint8_t* teamName, int32_t teamNameCount, const uint8_t* comment,
                            int32_t commentCount, const uint8_t* password, int32_t passwordCount, int32_t flag1,
                            int32_t flag2, int32_t flag3, const uint16_t* conditions, int32_t conditionsCount) {
    return SendGameMsg<AbyssTeamCreateMsg>(wire::ByteSpan{teamName, teamNameCount},
                                           wire::ByteSpan{comment, commentCount},
                                           wire::ByteSpan{password, passwordCount}, flag1, flag2, flag3,
                                           wire::Span<uint16_t>{conditions, conditionsCount});
}

// The password travels as bytes with an explicit length, in the same form as in
// SendAbyssTeamCreate.
int32_t SendAbyssTeamJoin(int32_t teamId, const uint8_t* password, int32_t passwordCount) {
    return SendGameMsg<AbyssTeamJoinMsg>(teamId, wire::ByteSpan{password, passwordCount});
}

int32_t SendAbyssTeamRequestAnswer(int32_t answer, int32_t requesterId) {
    return SendGameMsg<AbyssTeamRequestAnswerMsg>(answer, requesterId);
}

int32_t SendAbyssTeamLeave() { return SendGameMsg<AbyssTeamLeaveMsg>(); }

int32_t SendAbyssTeamBreak() { return SendGameMsg<AbyssTeamBreakMsg>(); }

// The page is first, then the search id, then the flag. Each call carries all three, as this code
// keeps none of them from an earlier request.
int32_t SendPartnerProtectList(int32_t page, int32_t searchId, int32_t flag) {
    return SendGameMsg<PartnerProtectListMsg>(page, searchId, flag);
}

int32_t SendPartnerProtectListClose() { return SendGameMsg<PartnerProtectListCloseMsg>(); }

int32_t SendPartnerProtectListOpen() { return SendGameMsg<PartnerProtectListOpenMsg>(); }

int32_t SendPartnerProtectSetClose() { return SendGameMsg<PartnerProtectSetCloseMsg>(); }

int32_t SendPartnerProtectRoomCreate(const uint8_t* roomName, int32_t roomNameCount, const uint8_t* comment,
                                     int32_t commentCount, const uint8_t* password, int32_t passwordCount,
                                     int32_t value, int32_t flag) {
    return SendGameMsg<PartnerProtectRoomCreateMsg>(wire::ByteSpan{roomName, roomNameCount},
                                                    wire::ByteSpan{comment, commentCount},
                                                    wire::ByteSpan{password, passwordCount}, value, flag);
}

// Takes no room id, and its arguments are the same as those of SendPartnerProtectRoomCreate.
// Calling one for the other compiles, with only the message type showing whether a room is made or
// changed.
int32_t SendPartnerProtectRoomEdit(const uint8_t* roomName, int32_t roomNameCount, const uint8_t* comment,
                                   int32_t commentCount, const uint8_t* password, int32_t passwordCount, int32_t value,
                                   int32_t flag) {
    return SendGameMsg<PartnerProtectRoomEditMsg>(wire::ByteSpan{roomName, roomNameCount},
                                                  wire::ByteSpan{comment, commentCount},
                                                  wire::ByteSpan{password, passwordCount}, value, flag);
}

int32_t SendPartnerProtectInfo(int32_t roomId) { return SendGameMsg<PartnerProtectInfoMsg>(roomId); }

// The room id comes first, then the password as bytes with its length.
int32_t SendPartnerProtectJoin(int32_t roomId, const uint8_t* password, int32_t passwordCount) {
    return SendGameMsg<PartnerProtectJoinMsg>(roomId, wire::ByteSpan{password, passwordCount});
}

int32_t SendPartnerProtectLeave() { return SendGameMsg<PartnerProtectLeaveMsg>(); }

int32_t SendPartnerProtectOut() { return SendGameMsg<PartnerProtectOutMsg>(); }

int32_t SendPartnerProtectReady(int32_t memberKey) { return SendGameMsg<PartnerProtectReadyMsg>(memberKey); }

int32_t SendPartnerProtectResultClose() { return SendGameMsg<PartnerProtectResultCloseMsg>(); }

// The ready state is passed on unchanged; whether a start is possible is not tested here.
int32_t SendPartnerProtectStart(int32_t readyState) { return SendGameMsg<PartnerProtectStartMsg>(readyState); }

int32_t SendPartnerProtectCancel() { return SendGameMsg<PartnerProtectCancelMsg>(); }

int32_t SendPartnerProtectBreak(int32_t value) { return SendGameMsg<PartnerProtectBreakMsg>(value); }

int32_t SendPartnerProtectRespawnDone() { return SendGameMsg<PartnerProtectRespawnDoneMsg>(); }

// The item ids are 16 bits wide here, against 32 bits in the shop senders, and the amounts are 64
// bits. An id array built for a shop cannot be passed.
int32_t SendAnotherDistribute(int32_t page, const uint16_t* itemIds, int32_t itemIdsCount, const uint64_t* amounts,
                              int32_t amountsCount) {
    return SendGameMsg<AnotherDistributeMsg>(page, wire::Span<uint16_t>{itemIds, itemIdsCount},
                                             wire::Span<uint64_t>{amounts, amountsCount});
}

int32_t SendAnotherTalewindOpen(int32_t value1, int32_t value2) {
    return SendGameMsg<AnotherTalewindOpenMsg>(value1, value2);
}

// Page, slot and item serial in that order. SendAnotherTalewindMake leaves out the slot, so its
// serial is the second value.
int32_t SendAnotherTalewindPiece(int32_t page, int32_t slot, int32_t itemSerial) {
    return SendGameMsg<AnotherTalewindPieceMsg>(page, slot, itemSerial);
}

int32_t SendAnotherTalewindMake(int32_t page, int32_t itemSerial) {
    return SendGameMsg<AnotherTalewindMakeMsg>(page, itemSerial);
}

int32_t SendAnotherTalewindChange(int32_t page) { return SendGameMsg<AnotherTalewindChangeMsg>(page); }

int32_t SendAnotherTalewindRemove() { return SendGameMsg<AnotherTalewindRemoveMsg>(); }

int32_t SendStoryUnitSetting(int32_t value1, int32_t value2, int32_t value3) {
    return SendGameMsg<StoryUnitSettingMsg>(value1, value2, value3);
}

int32_t SendStoryUnitOrder(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<StoryUnitOrderMsg>(v1, v2, v3, v4);
}

int32_t SendStoryUnitMove(int32_t v1, int32_t v2, int32_t v3) { return SendGameMsg<StoryUnitMoveMsg>(v1, v2, v3); }

int32_t SendStoryUnitThink(int32_t value) { return SendGameMsg<StoryUnitThinkMsg>(value); }

// Title and comment are wrapped at size 512 and the password at 256. Kind and option stand before
// the texts and the last value after them. The wrappers stay alive until the send returns.
int32_t SendStoryFieldRoomCreate(int32_t kind, int32_t option, const char16_t* title, const char16_t* comment,
                                 const char16_t* password, int32_t value) {
    const WideText<512> t3(title);
    const WideText<512> t4(comment);
    const WideText<256> t5(password);
    return SendGameMsg<StoryFieldRoomCreateMsg>(kind, option, t3.Span(), t4.Span(), t5.Span(), value);
}

int32_t SendStoryFieldRoomJoin(int32_t groupId, const char16_t* password) {
    // The same size as for the password in SendStoryFieldRoomCreate. If the two differed, a
    // password accepted at creation might not fit when joining.
    const WideText<256> t2(password);
    return SendGameMsg<StoryFieldRoomJoinMsg>(groupId, t2.Span());
}

int32_t SendGroupLeave() { return SendGameMsg<GroupLeaveMsg>(); }

// The slot comes before the character id, and no check is made here that this character holds that
// slot.
int32_t SendGroupKick(int32_t slot, int32_t characterId) { return SendGameMsg<GroupKickMsg>(slot, characterId); }

// The bit is sent as given and not turned into a mask: bit 3 goes out as 3, not as 8.
int32_t SendGroupState(int32_t bit, int32_t value) { return SendGameMsg<GroupStateMsg>(bit, value); }

int32_t SendGroupStart() { return SendGameMsg<GroupStartMsg>(); }

int32_t SendGroupSelect(int32_t value) { return SendGameMsg<GroupSelectMsg>(value); }

int32_t SendStoryFieldRoomList(int32_t page, int32_t value1, int32_t value2) {
    return SendGameMsg<StoryFieldRoomListMsg>(page, value1, value2);
}

int32_t SendGroupRoomListClose() { return SendGameMsg<GroupRoomListCloseMsg>(); }

int32_t SendGroupRestart() { return SendGameMsg<GroupRestartMsg>(); }

// Starts with the room id in place of the kind and has no value after the texts. The text sizes
// equal those in SendStoryFieldRoomCreate, so a text that fits one fits the other.
int32_t SendStoryFieldRoomUpdate(int32_t roomId, int32_t option, const char16_t* title, const char16_t* comment,
                                 const char16_t* password) {
    const WideText<512> t3(title);
    const WideText<512> t4(comment);
    const WideText<256> t5(password);
    return SendGameMsg<StoryFieldRoomUpdateMsg>(roomId, option, t3.Span(), t4.Span(), t5.Span());
}

int32_t SendBingoReward(int32_t value1, int32_t value2, int32_t value3) {
    return SendGameMsg<BingoRewardMsg>(value1, value2, value3);
}

int32_t SendTitleWatch(int32_t titleId) { return SendGameMsg<TitleWatchMsg>(titleId); }

// Same argument as SendTitleWatch; the message type alone tells a title seen from a title watched.
int32_t SendTitleSeen(int32_t titleId) { return SendGameMsg<TitleSeenMsg>(titleId); }
