// The send operations without rules of their own: each is one typed send of
// its message's layout.
#include "session/game_send.h"

#include "session/game_send_layouts.h"
#include "session/send_text.h"

int32_t SendLogoutCountdownEnd() {
    return SendGameMsg<LogoutCountdownEndMsg>();
}

int32_t SendBattleStatusAck(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<BattleStatusAckMsg>(v1, v2, v3, v4);
}

int32_t SendGodSoulSet(const uint16_t* values1, int32_t count1) {
    SendGameMsg<GodSoulSetMsg>(wire::Span<uint16_t>{values1, count1});
    return 0;
}

int32_t SendSkillLearn(int32_t v1) {
    SendGameMsg<SkillLearnMsg>(v1);
    return 0;
}

int32_t SendSkillInfo553(int32_t v1) {
    SendGameMsg<SkillInfo553Msg>(v1);
    return 0;
}

int32_t SendSkillForget(int32_t v1) {
    SendGameMsg<SkillForgetMsg>(v1);
    return 0;
}

int32_t SendStatusUp(const uint16_t* values1, int32_t count1) {
    SendGameMsg<StatusUpMsg>(wire::Span<uint16_t>{values1, count1});
    return 0;
}

int32_t SendNoticeSeenFlag(int32_t v1) {
    return SendGameMsg<NoticeSeenFlagMsg>(v1);
}

int32_t SendEquipCommand690() {
    return SendGameMsg<EquipCommand690Msg>();
}

int32_t SendLookChange(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<LookChangeMsg>(v1, v2, v3);
}

int32_t SendLookChgFace() {
    return SendGameMsg<LookChgFaceMsg>();
}

int32_t SendLookChgHair(int32_t v1) {
    return SendGameMsg<LookChgHairMsg>(v1);
}

int32_t SendLookChgHairColor() {
    return SendGameMsg<LookChgHairColorMsg>();
}

int32_t SendJobSwitch(int32_t v1, int32_t v2, const uint16_t* values3, int32_t count3) {
    return SendGameMsg<JobSwitchMsg>(v1, v2, wire::Span<uint16_t>{values3, count3});
}

int32_t SendSignBoardText(const char16_t* text1) {
    const WideText<128> t1(text1);
    return SendGameMsg<SignBoardTextMsg>(t1.Span());
}

int32_t SendStringInput(const char16_t* text1) {
    const WideText<256> t1(text1);
    return SendGameMsg<StringInputMsg>(t1.Span());
}

int32_t SendChoiceAnswer(int32_t v1) {
    return SendGameMsg<ChoiceAnswerMsg>(v1);
}

int32_t SendItemChoice(int32_t v1, int32_t v2) {
    return SendGameMsg<ItemChoiceMsg>(v1, v2);
}

int32_t SendNpcShopClose() {
    SendGameMsg<NpcShopCloseMsg>();
    return 0;
}

int32_t SendContinueCancel(int32_t v1) {
    SendGameMsg<ContinueCancelMsg>(v1);
    return 0;
}

int32_t SendContinueUse(int32_t v1, int32_t v2) {
    SendGameMsg<ContinueUseMsg>(v1, v2);
    return 0;
}

int32_t SendItemExchange(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<ItemExchangeMsg>(v1, v2, v3);
}

int32_t SendItemExchangeClose() {
    return SendGameMsg<ItemExchangeCloseMsg>();
}

int32_t SendTutorialGuide() {
    return SendGameMsg<TutorialGuideMsg>();
}

int32_t SendHairTryOn(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<HairTryOnMsg>(v1, v2, v3);
}

int32_t SendDeferredEvent1566() {
    return SendGameMsg<DeferredEvent1566Msg>();
}

int32_t SendFreeShopBuy(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2) {
    return SendGameMsg<FreeShopBuyMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2});
}

int32_t SendPointShopClose() {
    return SendGameMsg<PointShopCloseMsg>();
}

int32_t SendPointShopOpen(int32_t v1) {
    return SendGameMsg<PointShopOpenMsg>(v1);
}

int32_t SendPointShopBuy(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2, int32_t v3) {
    return SendGameMsg<PointShopBuyMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2}, v3);
}

int32_t SendDemChipShopClose() {
    return SendGameMsg<DemChipShopCloseMsg>();
}

int32_t SendDemChipShopOpen(int32_t v1) {
    return SendGameMsg<DemChipShopOpenMsg>(v1);
}

int32_t SendDemChipShopBuy(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2) {
    return SendGameMsg<DemChipShopBuyMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2});
}

int32_t SendChargeShopClose() {
    return SendGameMsg<ChargeShopCloseMsg>();
}

int32_t SendChargeShopOpen(int32_t v1) {
    return SendGameMsg<ChargeShopOpenMsg>(v1);
}

int32_t SendGiftSend(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2, const uint32_t* values3, int32_t count3, int32_t v4) {
    return SendGameMsg<GiftSendMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2}, wire::Span<uint32_t>{values3, count3}, v4);
}

int32_t SendGiftSendWithMessage(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2, const uint32_t* values3, int32_t count3, int32_t v4, const uint8_t* bytes5, int32_t count5, const uint8_t* bytes6, int32_t count6) {
    return SendGameMsg<GiftSendWithMessageMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2}, wire::Span<uint32_t>{values3, count3}, v4, wire::ByteSpan{bytes5, count5}, wire::ByteSpan{bytes6, count6});
}

int32_t SendGiftRead(int32_t v1, int32_t v2) {
    return SendGameMsg<GiftReadMsg>(v1, v2);
}

int32_t SendMobSearch(int32_t v1) {
    return SendGameMsg<MobSearchMsg>(v1);
}

int32_t SendMobSearchListRequest() {
    return SendGameMsg<MobSearchListRequestMsg>();
}

int32_t SendItemDrop(int32_t v1, int32_t v2) {
    return SendGameMsg<ItemDropMsg>(v1, v2);
}

int32_t SendPopUpAnswer(int32_t v1) {
    return SendGameMsg<PopUpAnswerMsg>(v1);
}

int32_t SendItemUse(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<ItemUseMsg>(v1, v2, v3, v4);
}

int32_t SendItemMove(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<ItemMoveMsg>(v1, v2, v3);
}

int32_t SendItemEquip(int32_t v1, int32_t v2) {
    return SendGameMsg<ItemEquipMsg>(v1, v2);
}

int32_t SendItemOrderChange(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2) {
    return SendGameMsg<ItemOrderChangeMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2});
}

int32_t SendWarehouseClose() {
    return SendGameMsg<WarehouseCloseMsg>();
}

int32_t SendWarehousePut(int32_t v1, int32_t v2) {
    return SendGameMsg<WarehousePutMsg>(v1, v2);
}

int32_t SendWarehouseTake(int32_t v1, int32_t v2) {
    return SendGameMsg<WarehouseTakeMsg>(v1, v2);
}

int32_t SendWarehouseOpenPage(int32_t v1) {
    return SendGameMsg<WarehouseOpenPageMsg>(v1);
}

int32_t SendWarehouseDeposit(uint64_t v1) {
    return SendGameMsg<WarehouseDepositMsg>(v1);
}

int32_t SendWarehouseWithdraw(uint64_t v1) {
    return SendGameMsg<WarehouseWithdrawMsg>(v1);
}

int32_t SendTradeLock(int32_t v1) {
    return SendGameMsg<TradeLockMsg>(v1);
}

int32_t SendTradeCancel() {
    return SendGameMsg<TradeCancelMsg>();
}

int32_t SendTradeItems(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2, uint64_t v3) {
    return SendGameMsg<TradeItemsMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2}, v3);
}

int32_t SendMapObjectString(int32_t v1, const char16_t* text2) {
    const WideText<512> t2(text2);
    SendGameMsg<MapObjectStringMsg>(v1, t2.Span());
    return 0;
}

int32_t SendActionCancel3990() {
    return SendGameMsg<ActionCancel3990Msg>();
}

int32_t SendContextMenu4003() {
    return SendGameMsg<ContextMenu4003Msg>();
}

int32_t SendBattleStance(int32_t v1) {
    return SendGameMsg<BattleStanceMsg>(v1);
}

int32_t SendActionTarget4010(int32_t v1) {
    return SendGameMsg<ActionTarget4010Msg>(v1);
}

int32_t SendActionEnd4015() {
    return SendGameMsg<ActionEnd4015Msg>();
}

int32_t SendActionEnd() {
    return SendGameMsg<ActionEndMsg>();
}

int32_t SendPlayMotion(int32_t v1, int32_t v2) {
    return SendGameMsg<PlayMotionMsg>(v1, v2);
}

int32_t SendPetRepair(int32_t v1) {
    return SendGameMsg<PetRepairMsg>(v1);
}

int32_t SendPetRepairSet(int32_t v1, int32_t v2) {
    return SendGameMsg<PetRepairSetMsg>(v1, v2);
}

int32_t SendSynthesis(const uint32_t* values1, int32_t count1, const uint32_t* values2, int32_t count2, const uint16_t* values3, int32_t count3) {
    SendGameMsg<SynthesisMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint32_t>{values2, count2}, wire::Span<uint16_t>{values3, count3});
    return 0;
}

int32_t SendSynthesisClose() {
    SendGameMsg<SynthesisCloseMsg>();
    return 0;
}

int32_t SendContextMenu5051() {
    SendGameMsg<ContextMenu5051Msg>();
    return 0;
}

int32_t SendRepairOne(int32_t v1) {
    SendGameMsg<RepairOneMsg>(v1);
    return 0;
}

int32_t SendRepairClose() {
    SendGameMsg<RepairCloseMsg>();
    return 0;
}

int32_t SendRepairAll(int32_t v1) {
    SendGameMsg<RepairAllMsg>(v1);
    return 0;
}

int32_t SendReinforce(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8) {
    return SendGameMsg<ReinforceMsg>(v1, v2, v3, v4, v5, v6, v7, v8);
}

int32_t SendReinforceClose() {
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

int32_t SendArmorFusion(int32_t v1, int32_t v2) {
    SendGameMsg<ArmorFusionMsg>(v1, v2);
    return 0;
}

int32_t SendArmorFusionClose() {
    return SendGameMsg<ArmorFusionCloseMsg>();
}

int32_t SendDemArmorFusion(int32_t v1, int32_t v2) {
    SendGameMsg<DemArmorFusionMsg>(v1, v2);
    return 0;
}

int32_t SendIrisCardExtension(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8) {
    return SendGameMsg<IrisCardExtensionMsg>(v1, v2, v3, v4, v5, v6, v7, v8);
}

int32_t SendIrisCardExtensionClose() {
    return SendGameMsg<IrisCardExtensionCloseMsg>();
}

int32_t SendCardHolderGet(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7) {
    return SendGameMsg<CardHolderGetMsg>(v1, v2, v3, v4, v5, v6, v7);
}

int32_t SendCardAssembleClose() {
    return SendGameMsg<CardAssembleCloseMsg>();
}

int32_t SendTranceString(int32_t v1, int32_t v2, const char16_t* text3) {
    const WideText<512> t3(text3);
    SendGameMsg<TranceStringMsg>(v1, v2, t3.Span());
    return 0;
}

int32_t SendTransRelease(int32_t v1) {
    SendGameMsg<TransReleaseMsg>(v1);
    return 0;
}

int32_t SendTransCatalog(int32_t v1, int32_t v2) {
    return SendGameMsg<TransCatalogMsg>(v1, v2);
}

int32_t SendTransStatus(int32_t v1, int32_t v2) {
    return SendGameMsg<TransStatusMsg>(v1, v2);
}

int32_t SendTransRide(int32_t v1, int32_t v2) {
    return SendGameMsg<TransRideMsg>(v1, v2);
}

int32_t SendTranceItem(int32_t v1, int32_t v2) {
    return SendGameMsg<TranceItemMsg>(v1, v2);
}

int32_t SendTranceSet(int32_t v1) {
    return SendGameMsg<TranceSetMsg>(v1);
}

int32_t SendGolemSellOrderDone() {
    SendGameMsg<GolemSellOrderDoneMsg>();
    return 0;
}

int32_t SendGolemSellShopSetClose() {
    SendGameMsg<GolemSellShopSetCloseMsg>();
    return 0;
}

int32_t SendGolemSellShopSet(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2, const uint64_t* values3, int32_t count3, const char16_t* text4, int32_t v5, int32_t v6) {
    const WideText<256> t4(text4);
    SendGameMsg<GolemSellShopSetMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2}, wire::Span<uint64_t>{values3, count3}, t4.Span(), v5, v6);
    return 0;
}

int32_t SendGolemWarehouseOrderDone() {
    SendGameMsg<GolemWarehouseOrderDoneMsg>();
    return 0;
}

int32_t SendGolemWarehouseClose(const char16_t* text1) {
    const WideText<256> t1(text1);
    SendGameMsg<GolemWarehouseCloseMsg>(t1.Span());
    return 0;
}

int32_t SendGolemWarehouseMove(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<GolemWarehouseMoveMsg>(v1, v2, v3);
}

int32_t SendGolemAccess(int32_t v1) {
    SendGameMsg<GolemAccessMsg>(v1);
    return 0;
}

int32_t SendGolemSellShopClose() {
    SendGameMsg<GolemSellShopCloseMsg>();
    return 0;
}

int32_t SendGolemBuy(int32_t v1, const uint32_t* values2, int32_t count2, const uint16_t* values3, int32_t count3, int32_t v4) {
    SendGameMsg<GolemBuyMsg>(v1, wire::Span<uint32_t>{values2, count2}, wire::Span<uint16_t>{values3, count3}, v4);
    return 0;
}

int32_t SendGolemHockOrderDone() {
    SendGameMsg<GolemHockOrderDoneMsg>();
    return 0;
}

int32_t SendGolemHockSetClose() {
    SendGameMsg<GolemHockSetCloseMsg>();
    return 0;
}

int32_t SendGolemHockSet(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2, const uint64_t* values3, int32_t count3, uint64_t v4, const char16_t* text5, int32_t v6, int32_t v7) {
    const WideText<256> t5(text5);
    SendGameMsg<GolemHockSetMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2}, wire::Span<uint64_t>{values3, count3}, v4, t5.Span(), v6, v7);
    return 0;
}

int32_t SendGolemHockClose() {
    SendGameMsg<GolemHockCloseMsg>();
    return 0;
}

int32_t SendGolemListClose() {
    SendGameMsg<GolemListCloseMsg>();
    return 0;
}

int32_t SendGolemSearch(int32_t v1) {
    SendGameMsg<GolemSearchMsg>(v1);
    return 0;
}

int32_t SendStallAccess(int32_t v1) {
    SendGameMsg<StallAccessMsg>(v1);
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

int32_t SendStallSet(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2, const uint64_t* values3, int32_t count3, const char16_t* text4, int32_t v5, int32_t v6) {
    const WideText<512> t4(text4);
    SendGameMsg<StallSetMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2}, wire::Span<uint64_t>{values3, count3}, t4.Span(), v5, v6);
    return 0;
}

int32_t SendStallSellClose() {
    SendGameMsg<StallSellCloseMsg>();
    return 0;
}

int32_t SendStallBuy(int32_t v1, const uint32_t* values2, int32_t count2, const uint16_t* values3, int32_t count3, int32_t v4) {
    SendGameMsg<StallBuyMsg>(v1, wire::Span<uint32_t>{values2, count2}, wire::Span<uint16_t>{values3, count3}, v4);
    return 0;
}

int32_t SendQuestSelect(int32_t v1) {
    SendGameMsg<QuestSelectMsg>(v1);
    return 0;
}

int32_t SendPartyInvite(int32_t v1, const char16_t* text2) {
    const WideText<128> t2(text2);
    return SendGameMsg<PartyInviteMsg>(v1, t2.Span());
}

int32_t SendPartyInviteAnswer(int32_t v1) {
    return SendGameMsg<PartyInviteAnswerMsg>(v1);
}

int32_t SendPartyLeave() {
    return SendGameMsg<PartyLeaveMsg>();
}

int32_t SendPartyJoinAnswer(int32_t v1) {
    return SendGameMsg<PartyJoinAnswerMsg>(v1);
}

int32_t SendPartyKick(int32_t v1) {
    return SendGameMsg<PartyKickMsg>(v1);
}

int32_t SendPartyName(const char16_t* text1) {
    const WideText<128> t1(text1);
    return SendGameMsg<PartyNameMsg>(t1.Span());
}

int32_t SendPartyDropRule(int32_t v1) {
    return SendGameMsg<PartyDropRuleMsg>(v1);
}

int32_t SendMissionSelect(int32_t v1) {
    return SendGameMsg<MissionSelectMsg>(v1);
}

int32_t SendPlayerOptionFlags(int32_t v1) {
    SendGameMsg<PlayerOptionFlagsMsg>(v1);
    return 0;
}

int32_t SendRingInvite(int32_t v1) {
    return SendGameMsg<RingInviteMsg>(v1);
}

int32_t SendRingInviteAnswer(int32_t v1) {
    return SendGameMsg<RingInviteAnswerMsg>(v1);
}

int32_t SendRingKick(int32_t v1) {
    return SendGameMsg<RingKickMsg>(v1);
}

int32_t SendRingLeave() {
    return SendGameMsg<RingLeaveMsg>();
}

int32_t SendRingRank(int32_t v1) {
    return SendGameMsg<RingRankMsg>(v1);
}

int32_t SendRingPermit(int32_t v1, int32_t v2) {
    return SendGameMsg<RingPermitMsg>(v1, v2);
}

int32_t SendRingEmblemRequest() {
    return SendGameMsg<RingEmblemRequestMsg>();
}

int32_t SendBbsClose() {
    return SendGameMsg<BbsCloseMsg>();
}

int32_t SendBbsWrite(const char16_t* text1, const char16_t* text2) {
    const WideText<256> t1(text1);
    const WideText<4096> t2(text2);
    return SendGameMsg<BbsWriteMsg>(t1.Span(), t2.Span());
}

int32_t SendBbsRead(int32_t v1) {
    return SendGameMsg<BbsReadMsg>(v1);
}

int32_t SendShortcutMenu7040() {
    return SendGameMsg<ShortcutMenu7040Msg>();
}

int32_t SendRecruitPost(int32_t v1, const char16_t* text2, const char16_t* text3) {
    const WideText<128> t2(text2);
    const WideText<512> t3(text3);
    return SendGameMsg<RecruitPostMsg>(v1, t2.Span(), t3.Span());
}

int32_t SendRecruitDelete() {
    return SendGameMsg<RecruitDeleteMsg>();
}

int32_t SendRecruitList(int32_t v1, int32_t v2) {
    return SendGameMsg<RecruitListMsg>(v1, v2);
}

int32_t SendRecruitMember7080(int32_t v1) {
    return SendGameMsg<RecruitMember7080Msg>(v1);
}

int32_t SendRecruitApply(int32_t v1, int32_t v2, const char16_t* text3) {
    const WideText<128> t3(text3);
    return SendGameMsg<RecruitApplyMsg>(v1, v2, t3.Span());
}

int32_t SendCaptureReceptionClose() {
    return SendGameMsg<CaptureReceptionCloseMsg>();
}

int32_t SendNpcEvent7123(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<NpcEvent7123Msg>(v1, v2, v3);
}

int32_t SendFurnitureRide7160(int32_t v1, int32_t v2) {
    return SendGameMsg<FurnitureRide7160Msg>(v1, v2);
}

int32_t SendFurnitureSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7) {
    return SendGameMsg<FurnitureSetMsg>(v1, v2, v3, v4, v5, v6, v7);
}

int32_t SendFurnitureRemove(int32_t v1) {
    return SendGameMsg<FurnitureRemoveMsg>(v1);
}

int32_t SendFurnitureMove(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7) {
    return SendGameMsg<FurnitureMoveMsg>(v1, v2, v3, v4, v5, v6, v7);
}

int32_t SendGardenWarehouseClose() {
    return SendGameMsg<GardenWarehouseCloseMsg>();
}

int32_t SendGardenWarehouseMove(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<GardenWarehouseMoveMsg>(v1, v2, v3);
}

int32_t SendGardenWarehouseTake(int32_t v1, int32_t v2) {
    return SendGameMsg<GardenWarehouseTakeMsg>(v1, v2);
}

int32_t SendFurnitureRide(int32_t v1, int32_t v2) {
    return SendGameMsg<FurnitureRideMsg>(v1, v2);
}

int32_t SendMannequinMngOpen(int32_t v1) {
    return SendGameMsg<MannequinMngOpenMsg>(v1);
}

int32_t SendMannequinClose() {
    return SendGameMsg<MannequinCloseMsg>();
}

int32_t SendMannequinSend(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8, int32_t v9, int32_t v10, int32_t v11, int32_t v12, int32_t v13, const uint8_t* bytes14, int32_t count14, const uint32_t* values15, int32_t count15) {
    return SendGameMsg<MannequinSendMsg>(v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, wire::ByteSpan{bytes14, count14}, wire::Span<uint32_t>{values15, count15});
}

int32_t SendMannequinSlot(int32_t v1, int32_t v2) {
    return SendGameMsg<MannequinSlotMsg>(v1, v2);
}

int32_t SendMannequinExSave7242(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinExSave7242Msg>(v1, v2, v3);
}

int32_t SendMannequinExSave7244(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
    return SendGameMsg<MannequinExSave7244Msg>(v1, v2, v3, v4, v5);
}

int32_t SendMannequinExSave7246(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinExSave7246Msg>(v1, v2, v3);
}

int32_t SendMannequinExSave7248(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinExSave7248Msg>(v1, v2, v3);
}

int32_t SendMannequinExSave7250(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<MannequinExSave7250Msg>(v1, v2, v3);
}

int32_t SendStoryFieldSelect(int32_t v1) {
    SendGameMsg<StoryFieldSelectMsg>(v1);
    return 0;
}

int32_t SendStoryVisitorList(int32_t v1, const uint32_t* values2, int32_t count2) {
    SendGameMsg<StoryVisitorListMsg>(v1, wire::Span<uint32_t>{values2, count2});
    return 0;
}

int32_t SendMotionTry(int32_t v1) {
    return SendGameMsg<MotionTryMsg>(v1);
}

int32_t SendFaceChangeEnd() {
    return SendGameMsg<FaceChangeEndMsg>();
}

int32_t SendFaceChangeView(int32_t v1, int32_t v2) {
    return SendGameMsg<FaceChangeViewMsg>(v1, v2);
}

int32_t SendFaceChangeViewClose() {
    return SendGameMsg<FaceChangeViewCloseMsg>();
}

int32_t SendFaceChangeViewClose1() {
    return SendGameMsg<FaceChangeViewClose1Msg>();
}

int32_t SendFaceChangeUse(int32_t v1, int32_t v2) {
    return SendGameMsg<FaceChangeUseMsg>(v1, v2);
}

int32_t SendPartnerMotionFlags(int32_t v1, int32_t v2) {
    return SendGameMsg<PartnerMotionFlagsMsg>(v1, v2);
}

int32_t SendStoryFieldRoomEdit(int32_t v1) {
    return SendGameMsg<StoryFieldRoomEditMsg>(v1);
}

int32_t SendIrisCardInfo(int32_t v1) {
    SendGameMsg<IrisCardInfoMsg>(v1);
    return 0;
}

int32_t SendCardReplaceClose() {
    return SendGameMsg<CardReplaceCloseMsg>();
}

int32_t SendIrisCardReplace7606(int32_t v1) {
    SendGameMsg<IrisCardReplace7606Msg>(v1);
    return 0;
}

int32_t SendIrisCardReplace7611(int32_t v1, int32_t v2) {
    SendGameMsg<IrisCardReplace7611Msg>(v1, v2);
    return 0;
}

int32_t SendIrisCardReplaceClear(int32_t v1) {
    SendGameMsg<IrisCardReplaceClearMsg>(v1);
    return 0;
}

int32_t SendIrisCardReplace7616(int32_t v1, int32_t v2, int32_t v3) {
    SendGameMsg<IrisCardReplace7616Msg>(v1, v2, v3);
    return 0;
}

int32_t SendIrisCardReplace7625() {
    SendGameMsg<IrisCardReplace7625Msg>();
    return 0;
}

int32_t SendIrisCardReplace7627() {
    SendGameMsg<IrisCardReplace7627Msg>();
    return 0;
}

int32_t SendIrisGachaDraw(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<IrisGachaDrawMsg>(v1, v2, v3);
}

int32_t SendIrisGachaClose() {
    return SendGameMsg<IrisGachaCloseMsg>();
}

int32_t SendCardHolderClose() {
    SendGameMsg<CardHolderCloseMsg>();
    return 0;
}

int32_t SendDemicClose() {
    return SendGameMsg<DemicCloseMsg>();
}

int32_t SendDemCostLimitClose() {
    return SendGameMsg<DemCostLimitCloseMsg>();
}

int32_t SendDemFormChange(int32_t v1) {
    return SendGameMsg<DemFormChangeMsg>(v1);
}

int32_t SendDemPartSwitchClose() {
    return SendGameMsg<DemPartSwitchCloseMsg>();
}

int32_t SendDemPartEquip(int32_t v1) {
    return SendGameMsg<DemPartEquipMsg>(v1);
}

int32_t SendDemPartSwitch(int32_t v1) {
    return SendGameMsg<DemPartSwitchMsg>(v1);
}

int32_t SendChipWarehouseClose() {
    return SendGameMsg<ChipWarehouseCloseMsg>();
}

int32_t SendChipWarehouseMove(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<ChipWarehouseMoveMsg>(v1, v2, v3);
}

int32_t SendChipShopBuy(int32_t v1, int32_t v2) {
    return SendGameMsg<ChipShopBuyMsg>(v1, v2);
}

int32_t SendEventNaviClose() {
    return SendGameMsg<EventNaviCloseMsg>();
}

int32_t SendNavigationOpen(int32_t v1) {
    return SendGameMsg<NavigationOpenMsg>(v1);
}

int32_t SendNavigationClear() {
    return SendGameMsg<NavigationClearMsg>();
}

int32_t SendEventNaviSet(int32_t v1) {
    return SendGameMsg<EventNaviSetMsg>(v1);
}

int32_t SendNavigationSet(int32_t v1) {
    return SendGameMsg<NavigationSetMsg>(v1);
}

int32_t SendItemTrans(int32_t v1, const uint32_t* values2, int32_t count2) {
    return SendGameMsg<ItemTransMsg>(v1, wire::Span<uint32_t>{values2, count2});
}

int32_t SendItemTransInfo(int32_t v1) {
    return SendGameMsg<ItemTransInfoMsg>(v1);
}

int32_t SendTransMigrationOpen() {
    return SendGameMsg<TransMigrationOpenMsg>();
}

int32_t SendTransMigrationAdd(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<TransMigrationAddMsg>(v1, v2, v3);
}

int32_t SendTransMigrationReward(int32_t v1, int32_t v2) {
    return SendGameMsg<TransMigrationRewardMsg>(v1, v2);
}

int32_t SendTransMigrationClose() {
    return SendGameMsg<TransMigrationCloseMsg>();
}

int32_t SendBlockListRegister(const uint8_t* bytes1, int32_t count1) {
    return SendGameMsg<BlockListRegisterMsg>(wire::ByteSpan{bytes1, count1});
}

int32_t SendBlockListDelete(int32_t v1) {
    return SendGameMsg<BlockListDeleteMsg>(v1);
}

int32_t SendPotentialForceSelect(int32_t v1) {
    SendGameMsg<PotentialForceSelectMsg>(v1);
    return 0;
}

int32_t SendPotentialForce(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6) {
    SendGameMsg<PotentialForceMsg>(v1, v2, v3, v4, v5, v6);
    return 0;
}

int32_t SendPotentialForceClose() {
    SendGameMsg<PotentialForceCloseMsg>();
    return 0;
}

int32_t SendReFortifyEnd() {
    return SendGameMsg<ReFortifyEndMsg>();
}

int32_t SendReFortifySelect(int32_t v1) {
    return SendGameMsg<ReFortifySelectMsg>(v1);
}

int32_t SendReFortify(int32_t v1, const uint8_t* bytes2, int32_t count2) {
    return SendGameMsg<ReFortifyMsg>(v1, wire::ByteSpan{bytes2, count2});
}

int32_t SendReFortifyName(int32_t v1, const uint8_t* bytes2, int32_t count2) {
    return SendGameMsg<ReFortifyNameMsg>(v1, wire::ByteSpan{bytes2, count2});
}

int32_t SendEveryDayIcon() {
    return SendGameMsg<EveryDayIconMsg>();
}

int32_t SendEveryDayOpen() {
    return SendGameMsg<EveryDayOpenMsg>();
}

int32_t SendDailyDungeonEnter(int32_t v1) {
    return SendGameMsg<DailyDungeonEnterMsg>(v1);
}

int32_t SendAArchAnnounceClear(int32_t v1) {
    return SendGameMsg<AArchAnnounceClearMsg>(v1);
}

int32_t SendAArchVisitorList(int32_t v1) {
    return SendGameMsg<AArchVisitorListMsg>(v1);
}

int32_t SendFusionRelease(int32_t v1) {
    SendGameMsg<FusionReleaseMsg>(v1);
    return 0;
}

int32_t SendFusionReleaseClose() {
    return SendGameMsg<FusionReleaseCloseMsg>();
}

int32_t SendBondPupilInvite(int32_t v1) {
    return SendGameMsg<BondPupilInviteMsg>(v1);
}

int32_t SendBondMasterAnswer(int32_t v1, int32_t v2) {
    return SendGameMsg<BondMasterAnswerMsg>(v1, v2);
}

int32_t SendBondMasterInvite(int32_t v1) {
    return SendGameMsg<BondMasterInviteMsg>(v1);
}

int32_t SendBondPupilAnswer(int32_t v1, int32_t v2) {
    return SendGameMsg<BondPupilAnswerMsg>(v1, v2);
}

int32_t SendBondRelease(int32_t v1) {
    return SendGameMsg<BondReleaseMsg>(v1);
}

int32_t SendMapEnter8202(int32_t v1) {
    SendGameMsg<MapEnter8202Msg>(v1);
    return 0;
}

int32_t SendCastleListClose() {
    SendGameMsg<CastleListCloseMsg>();
    return 0;
}

int32_t SendCastleListEnter(int32_t v1, int32_t v2) {
    SendGameMsg<CastleListEnterMsg>(v1, v2);
    return 0;
}

int32_t SendCastleListRefresh() {
    SendGameMsg<CastleListRefreshMsg>();
    return 0;
}

int32_t SendCastleListVisit(int32_t v1) {
    SendGameMsg<CastleListVisitMsg>(v1);
    return 0;
}

int32_t SendFarmUnitSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<FarmUnitSetMsg>(v1, v2, v3, v4);
}

int32_t SendFarmUnitMove(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<FarmUnitMoveMsg>(v1, v2, v3, v4);
}

int32_t SendFarmUnitDelete(int32_t v1) {
    return SendGameMsg<FarmUnitDeleteMsg>(v1);
}

int32_t SendCastleStateLog(int32_t v1) {
    return SendGameMsg<CastleStateLogMsg>(v1);
}

int32_t SendGardenFurnitureSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7) {
    return SendGameMsg<GardenFurnitureSetMsg>(v1, v2, v3, v4, v5, v6, v7);
}

int32_t SendGardenDelete(int32_t v1) {
    return SendGameMsg<GardenDeleteMsg>(v1);
}

int32_t SendGardenFurnitureDelete(int32_t v1) {
    return SendGameMsg<GardenFurnitureDeleteMsg>(v1);
}

int32_t SendGardenFurnitureMove(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7) {
    return SendGameMsg<GardenFurnitureMoveMsg>(v1, v2, v3, v4, v5, v6, v7);
}

int32_t SendGardenFurnitureLock(int32_t v1, int32_t v2) {
    return SendGameMsg<GardenFurnitureLockMsg>(v1, v2);
}

int32_t SendRideChoice(int32_t v1, int32_t v2) {
    return SendGameMsg<RideChoiceMsg>(v1, v2);
}

int32_t SendItemDeliveryClose() {
    return SendGameMsg<ItemDeliveryCloseMsg>();
}

int32_t SendItemDelivery(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2) {
    return SendGameMsg<ItemDeliveryMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2});
}

int32_t SendCastleSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<CastleSetMsg>(v1, v2, v3, v4);
}

int32_t SendCastleDelete(int32_t v1) {
    return SendGameMsg<CastleDeleteMsg>(v1);
}

int32_t SendCastleMove(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<CastleMoveMsg>(v1, v2, v3, v4);
}

int32_t SendCastleLock(int32_t v1, int32_t v2) {
    return SendGameMsg<CastleLockMsg>(v1, v2);
}

int32_t SendGetExpansionClose() {
    return SendGameMsg<GetExpansionCloseMsg>();
}

int32_t SendGetExpansion(int32_t v1) {
    return SendGameMsg<GetExpansionMsg>(v1);
}

int32_t SendSetExpansionClose() {
    return SendGameMsg<SetExpansionCloseMsg>();
}

int32_t SendSetExpansionRequest(int32_t v1, int32_t v2) {
    return SendGameMsg<SetExpansionRequestMsg>(v1, v2);
}

int32_t SendSetExpansion(int32_t v1, int32_t v2) {
    return SendGameMsg<SetExpansionMsg>(v1, v2);
}

int32_t SendCastleUse(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<CastleUseMsg>(v1, v2, v3);
}

int32_t SendBoothSell(int32_t v1, const uint32_t* values2, int32_t count2, const uint32_t* values3, int32_t count3, int32_t v4, int32_t v5) {
    return SendGameMsg<BoothSellMsg>(v1, wire::Span<uint32_t>{values2, count2}, wire::Span<uint32_t>{values3, count3}, v4, v5);
}

int32_t SendBoothBuy(int32_t v1, const uint32_t* values2, int32_t count2, const uint32_t* values3, int32_t count3, int32_t v4) {
    return SendGameMsg<BoothBuyMsg>(v1, wire::Span<uint32_t>{values2, count2}, wire::Span<uint32_t>{values3, count3}, v4);
}

int32_t SendBoothClose() {
    return SendGameMsg<BoothCloseMsg>();
}

int32_t SendCastleAccess(int32_t v1) {
    return SendGameMsg<CastleAccessMsg>(v1);
}

int32_t SendCastleAttractionSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<CastleAttractionSetMsg>(v1, v2, v3, v4);
}

int32_t SendCastleAttractionDelete(int32_t v1) {
    return SendGameMsg<CastleAttractionDeleteMsg>(v1);
}

int32_t SendCastleAttractionMove(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<CastleAttractionMoveMsg>(v1, v2, v3, v4);
}

int32_t SendCastleAttractionLock(int32_t v1, int32_t v2) {
    return SendGameMsg<CastleAttractionLockMsg>(v1, v2);
}

int32_t SendSowSeed(int32_t v1, int32_t v2) {
    return SendGameMsg<SowSeedMsg>(v1, v2);
}

int32_t SendCropHarvest(int32_t v1, int32_t v2) {
    return SendGameMsg<CropHarvestMsg>(v1, v2);
}

int32_t SendCropInfo(int32_t v1) {
    return SendGameMsg<CropInfoMsg>(v1);
}

int32_t SendHarvestBoxClose() {
    return SendGameMsg<HarvestBoxCloseMsg>();
}

int32_t SendHarvestBoxTake(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<HarvestBoxTakeMsg>(v1, v2, v3);
}

int32_t SendFarmGuideBookClose() {
    return SendGameMsg<FarmGuideBookCloseMsg>();
}

int32_t SendFarmGuideBookSet(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<FarmGuideBookSetMsg>(v1, v2, v3, v4);
}

int32_t SendFarmGuideBookPage(int32_t v1) {
    return SendGameMsg<FarmGuideBookPageMsg>(v1);
}

int32_t SendFishingEnd(int32_t v1) {
    return SendGameMsg<FishingEndMsg>(v1);
}

int32_t SendFishingStart(int32_t v1) {
    return SendGameMsg<FishingStartMsg>(v1);
}

int32_t SendFishingBaitEquip(int32_t v1) {
    return SendGameMsg<FishingBaitEquipMsg>(v1);
}

int32_t SendBaitEquipClose() {
    return SendGameMsg<BaitEquipCloseMsg>();
}

int32_t SendFishGuideBookClose() {
    return SendGameMsg<FishGuideBookCloseMsg>();
}

int32_t SendFishGuideBookPage(int32_t v1) {
    return SendGameMsg<FishGuideBookPageMsg>(v1);
}

int32_t SendFishRankingClose() {
    return SendGameMsg<FishRankingCloseMsg>();
}

int32_t SendSimpleAISet(int32_t v1, int32_t v2) {
    return SendGameMsg<SimpleAISetMsg>(v1, v2);
}

int32_t SendAISlotSelect(int32_t v1) {
    return SendGameMsg<AISlotSelectMsg>(v1);
}

int32_t SendAICustomSettingClose() {
    return SendGameMsg<AICustomSettingCloseMsg>();
}

int32_t SendActCubeLostLog(int32_t v1, int32_t v2) {
    return SendGameMsg<ActCubeLostLogMsg>(v1, v2);
}

int32_t SendPartnerEquip(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<PartnerEquipMsg>(v1, v2, v3);
}

int32_t SendPartnerAutoFood(int32_t v1, int32_t v2) {
    return SendGameMsg<PartnerAutoFoodMsg>(v1, v2);
}

int32_t SendPartnerMeal(int32_t v1, int32_t v2) {
    return SendGameMsg<PartnerMealMsg>(v1, v2);
}

int32_t SendActCubeSet(int32_t v1, const uint32_t* values2, int32_t count2, const uint8_t* bytes3, int32_t count3) {
    return SendGameMsg<ActCubeSetMsg>(v1, wire::Span<uint32_t>{values2, count2}, wire::ByteSpan{bytes3, count3});
}

int32_t SendActCubeUse(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<ActCubeUseMsg>(v1, v2, v3);
}

int32_t SendPartnerTalk(int32_t v1, int32_t v2, int32_t v3, const char16_t* text4) {
    const WideText<256> t4(text4);
    return SendGameMsg<PartnerTalkMsg>(v1, v2, v3, t4.Span());
}

int32_t SendPartnerMotion(int32_t v1) {
    return SendGameMsg<PartnerMotionMsg>(v1);
}

int32_t SendRecycleOpen() {
    return SendGameMsg<RecycleOpenMsg>();
}

int32_t SendRecycleDeliveryOpen() {
    return SendGameMsg<RecycleDeliveryOpenMsg>();
}

int32_t SendRecycleDelivery(const uint32_t* values1, int32_t count1, const uint16_t* values2, int32_t count2) {
    return SendGameMsg<RecycleDeliveryMsg>(wire::Span<uint32_t>{values1, count1}, wire::Span<uint16_t>{values2, count2});
}

int32_t SendStallMapCheck(int32_t v1) {
    return SendGameMsg<StallMapCheckMsg>(v1);
}

int32_t SendStallMapLeave() {
    return SendGameMsg<StallMapLeaveMsg>();
}

int32_t SendHartTransListClose() {
    return SendGameMsg<HartTransListCloseMsg>();
}

int32_t SendHartTransStatus(int32_t v1, int32_t v2) {
    return SendGameMsg<HartTransStatusMsg>(v1, v2);
}

int32_t SendHartTransIcon() {
    return SendGameMsg<HartTransIconMsg>();
}

int32_t SendDualJobWndClosed() {
    return SendGameMsg<DualJobWndClosedMsg>();
}

int32_t SendDualJobChange(int32_t v1, const uint16_t* values2, int32_t count2) {
    return SendGameMsg<DualJobChangeMsg>(v1, wire::Span<uint16_t>{values2, count2});
}

int32_t SendAbyssTeamListPage(int32_t v1) {
    return SendGameMsg<AbyssTeamListPageMsg>(v1);
}

int32_t SendAbyssTeamListClose() {
    return SendGameMsg<AbyssTeamListCloseMsg>();
}

int32_t SendAbyssTeamList() {
    return SendGameMsg<AbyssTeamListMsg>();
}

int32_t SendAbyssTeamSetClose() {
    return SendGameMsg<AbyssTeamSetCloseMsg>();
}

int32_t SendAbyssTeamCreate(const uint8_t* bytes1, int32_t count1, const uint8_t* bytes2, int32_t count2, const uint8_t* bytes3, int32_t count3, int32_t v4, int32_t v5, int32_t v6, const uint16_t* values7, int32_t count7) {
    return SendGameMsg<AbyssTeamCreateMsg>(wire::ByteSpan{bytes1, count1}, wire::ByteSpan{bytes2, count2}, wire::ByteSpan{bytes3, count3}, v4, v5, v6, wire::Span<uint16_t>{values7, count7});
}

int32_t SendAbyssTeamJoin(int32_t v1, const uint8_t* bytes2, int32_t count2) {
    return SendGameMsg<AbyssTeamJoinMsg>(v1, wire::ByteSpan{bytes2, count2});
}

int32_t SendAbyssTeamRequestAnswer(int32_t v1, int32_t v2) {
    return SendGameMsg<AbyssTeamRequestAnswerMsg>(v1, v2);
}

int32_t SendAbyssTeamLeave() {
    return SendGameMsg<AbyssTeamLeaveMsg>();
}

int32_t SendAbyssTeamBreak() {
    return SendGameMsg<AbyssTeamBreakMsg>();
}

int32_t SendPartnerProtectList(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<PartnerProtectListMsg>(v1, v2, v3);
}

int32_t SendPartnerProtectListClose() {
    return SendGameMsg<PartnerProtectListCloseMsg>();
}

int32_t SendPartnerProtectListOpen() {
    return SendGameMsg<PartnerProtectListOpenMsg>();
}

int32_t SendPartnerProtectSetClose() {
    return SendGameMsg<PartnerProtectSetCloseMsg>();
}

int32_t SendPartnerProtectRoomCreate(const uint8_t* bytes1, int32_t count1, const uint8_t* bytes2, int32_t count2, const uint8_t* bytes3, int32_t count3, int32_t v4, int32_t v5) {
    return SendGameMsg<PartnerProtectRoomCreateMsg>(wire::ByteSpan{bytes1, count1}, wire::ByteSpan{bytes2, count2}, wire::ByteSpan{bytes3, count3}, v4, v5);
}

int32_t SendPartnerProtectRoomEdit(const uint8_t* bytes1, int32_t count1, const uint8_t* bytes2, int32_t count2, const uint8_t* bytes3, int32_t count3, int32_t v4, int32_t v5) {
    return SendGameMsg<PartnerProtectRoomEditMsg>(wire::ByteSpan{bytes1, count1}, wire::ByteSpan{bytes2, count2}, wire::ByteSpan{bytes3, count3}, v4, v5);
}

int32_t SendPartnerProtectInfo(int32_t v1) {
    return SendGameMsg<PartnerProtectInfoMsg>(v1);
}

int32_t SendPartnerProtectJoin(int32_t v1, const uint8_t* bytes2, int32_t count2) {
    return SendGameMsg<PartnerProtectJoinMsg>(v1, wire::ByteSpan{bytes2, count2});
}

int32_t SendPartnerProtectLeave() {
    return SendGameMsg<PartnerProtectLeaveMsg>();
}

int32_t SendPartnerProtectOut() {
    return SendGameMsg<PartnerProtectOutMsg>();
}

int32_t SendPartnerProtectReady(int32_t v1) {
    return SendGameMsg<PartnerProtectReadyMsg>(v1);
}

int32_t SendPartnerProtectResultClose() {
    return SendGameMsg<PartnerProtectResultCloseMsg>();
}

int32_t SendPartnerProtectStart(int32_t v1) {
    return SendGameMsg<PartnerProtectStartMsg>(v1);
}

int32_t SendPartnerProtectCancel() {
    return SendGameMsg<PartnerProtectCancelMsg>();
}

int32_t SendPartnerProtectBreak(int32_t v1) {
    return SendGameMsg<PartnerProtectBreakMsg>(v1);
}

int32_t SendPartnerProtectRespawnDone() {
    return SendGameMsg<PartnerProtectRespawnDoneMsg>();
}

int32_t SendAnotherDistribute(int32_t v1, const uint16_t* values2, int32_t count2, const uint64_t* values3, int32_t count3) {
    return SendGameMsg<AnotherDistributeMsg>(v1, wire::Span<uint16_t>{values2, count2}, wire::Span<uint64_t>{values3, count3});
}

int32_t SendAnotherTalewindOpen(int32_t v1, int32_t v2) {
    return SendGameMsg<AnotherTalewindOpenMsg>(v1, v2);
}

int32_t SendAnotherTalewindPiece(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<AnotherTalewindPieceMsg>(v1, v2, v3);
}

int32_t SendAnotherTalewindMake(int32_t v1, int32_t v2) {
    return SendGameMsg<AnotherTalewindMakeMsg>(v1, v2);
}

int32_t SendAnotherTalewindChange(int32_t v1) {
    return SendGameMsg<AnotherTalewindChangeMsg>(v1);
}

int32_t SendAnotherTalewindRemove() {
    return SendGameMsg<AnotherTalewindRemoveMsg>();
}

int32_t SendStoryUnitSetting(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<StoryUnitSettingMsg>(v1, v2, v3);
}

int32_t SendStoryUnitOrder(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return SendGameMsg<StoryUnitOrderMsg>(v1, v2, v3, v4);
}

int32_t SendStoryUnitMove(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<StoryUnitMoveMsg>(v1, v2, v3);
}

int32_t SendStoryUnitThink(int32_t v1) {
    return SendGameMsg<StoryUnitThinkMsg>(v1);
}

int32_t SendStoryFieldRoomCreate(int32_t v1, int32_t v2, const char16_t* text3, const char16_t* text4, const char16_t* text5, int32_t v6) {
    const WideText<512> t3(text3);
    const WideText<512> t4(text4);
    const WideText<256> t5(text5);
    return SendGameMsg<StoryFieldRoomCreateMsg>(v1, v2, t3.Span(), t4.Span(), t5.Span(), v6);
}

int32_t SendStoryFieldRoomJoin(int32_t v1, const char16_t* text2) {
    const WideText<256> t2(text2);
    return SendGameMsg<StoryFieldRoomJoinMsg>(v1, t2.Span());
}

int32_t SendGroupLeave() {
    return SendGameMsg<GroupLeaveMsg>();
}

int32_t SendGroupKick(int32_t v1, int32_t v2) {
    return SendGameMsg<GroupKickMsg>(v1, v2);
}

int32_t SendGroupState(int32_t v1, int32_t v2) {
    return SendGameMsg<GroupStateMsg>(v1, v2);
}

int32_t SendGroupStart() {
    return SendGameMsg<GroupStartMsg>();
}

int32_t SendGroupSelect(int32_t v1) {
    return SendGameMsg<GroupSelectMsg>(v1);
}

int32_t SendStoryFieldRoomList(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<StoryFieldRoomListMsg>(v1, v2, v3);
}

int32_t SendGroupRoomListClose() {
    return SendGameMsg<GroupRoomListCloseMsg>();
}

int32_t SendGroupRestart() {
    return SendGameMsg<GroupRestartMsg>();
}

int32_t SendStoryFieldRoomUpdate(int32_t v1, int32_t v2, const char16_t* text3, const char16_t* text4, const char16_t* text5) {
    const WideText<512> t3(text3);
    const WideText<512> t4(text4);
    const WideText<256> t5(text5);
    return SendGameMsg<StoryFieldRoomUpdateMsg>(v1, v2, t3.Span(), t4.Span(), t5.Span());
}

int32_t SendBingoReward(int32_t v1, int32_t v2, int32_t v3) {
    return SendGameMsg<BingoRewardMsg>(v1, v2, v3);
}

int32_t SendCharaTitleSet(int32_t v1) {
    return SendGameMsg<CharaTitleSetMsg>(v1);
}

int32_t SendFieldChampRank(int32_t v1) {
    return SendGameMsg<FieldChampRankMsg>(v1);
}
