#pragma once
// The game session's send operations, one per outgoing game message, in
// message-id order. Each supplies the game connection and hands its values,
// in the same order, to the message's layout (game_send_layouts.h); wide
// texts are converted to UTF-8 first (see send_text.h). Results: 0 sent, -1
// no connection or too little free send space, -2 a field over its cap,
// another negative code from a push or the middleware; an operation that
// refused to send returns 0, and those the callers never check return 0
// whatever happened. Scalars are cut to their field's width.
#include <cstdint>

#include "session/game_session.h"

int32_t SendLogoutCountdownEnd();
int32_t SendBattleStatusAck(int32_t kind, int32_t statusFlags, int32_t value, int32_t characterId);
int32_t SendStatusPointAssign(const uint16_t* values, int32_t valuesCount);
int32_t SendSkillLearn(int32_t skillId);
int32_t SendSkillDelete(int32_t skillId);
int32_t SendSkillLevelUp(int32_t skillId);
int32_t SendStatusPointPreview(const uint16_t* values, int32_t valuesCount);
// 0 always.
int32_t SendCharaEquipInfoRequest(int32_t charaId);
int32_t SendNoticeSeenFlag(int32_t noticeNumber);
int32_t SendLookDataRequest();
int32_t SendLookChange(int32_t v1, int32_t v2, int32_t v3);
int32_t SendLookChgFaceExtend();
int32_t SendLookChgHairExtend(int32_t choice);
int32_t SendLookChgHairColorExtend();
int32_t SendJobSwitch(int32_t value1, int32_t value2, const uint16_t* reservedSkills, int32_t reservedSkillsCount);
// Chat lines: refused (0) when they hold a banned word; SendChat and
// SendJobChat also refuse an empty line.
int32_t SendChat(const char16_t* text);
int32_t SendPartyChat(const char16_t* text);
int32_t SendRingChat(const char16_t* text);
int32_t SendSignBoardText(const char16_t* text1);
int32_t SendJobChat(int32_t channel, const char16_t* text);
int32_t SendPartnerProtectRoomChat(int32_t value, const char16_t* text);
// Not sent while an NPC access is outstanding (logged); sets the access flag.
int32_t SendNpcEvent(int32_t eventId, int32_t value1, int32_t value2);
int32_t SendStringInput(const char16_t* text);
int32_t SendChoiceAnswer(int32_t chosenEntry);
int32_t SendItemChoice(int32_t itemValue, int32_t chosenEntry);
// -1 without sending over ten items; both arrays carry `count` values.
int32_t SendNpcShopSell(const uint32_t* items, const uint32_t* counts, int32_t count, int32_t v3, int32_t v4);
int32_t SendNpcShopBuy(const uint32_t* items, const uint32_t* counts, int32_t count, int32_t v3);
int32_t SendNpcShopClose();
int32_t SendContinueCancel(int32_t value);
int32_t SendContinueUse(int32_t value1, int32_t value2);
int32_t SendItemExchange(int32_t value1, int32_t value2, int32_t value3);
int32_t SendItemExchangeClose();
int32_t SendTutorialGuide();
int32_t SendHairTryOn(int32_t itemSerial, int32_t style, int32_t colour);
int32_t SendDeferredEvent1566();
int32_t SendFreeShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount);
int32_t SendPointShopClose();
int32_t SendPointShopOpen(int32_t categoryId);
int32_t SendPointShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                         int32_t payment);
int32_t SendDemChipShopClose();
int32_t SendDemChipShopOpen(int32_t typeId);
int32_t SendDemChipShopBuy(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount);
int32_t SendChargeShopClose();
int32_t SendChargeShopOpen(int32_t categoryId);
int32_t SendGiftSend(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                     const uint32_t* prices, int32_t pricesCount, int32_t total);
int32_t SendGiftSendWithMessage(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts,
                                int32_t countsCount, const uint32_t* prices, int32_t pricesCount, int32_t total,
                                const uint8_t* receiverName, int32_t receiverNameCount, const uint8_t* message,
                                int32_t messageCount);
int32_t SendGiftRead(int32_t giftId, int32_t action);
int32_t SendMobSearch(int32_t monsterId);
int32_t SendMobSearchListRequest();
int32_t SendItemDrop(int32_t itemSerial, int32_t count);
int32_t SendPopUpAnswer(int32_t groundItemId);
int32_t SendItemUse(int32_t itemSerial, int32_t targetObjectId, int32_t cellX, int32_t cellY);
int32_t SendItemMove(int32_t itemSerial, int32_t destinationLocation, int32_t count);
int32_t SendItemEquip(int32_t itemSerial, int32_t equipmentSlot);
int32_t SendItemOrderChange(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint32_t* orderNumbers,
                            int32_t orderNumbersCount);
int32_t SendWarehouseClose();
int32_t SendWarehouseTakeOut(int32_t itemSerial, int32_t count);  // 2554
int32_t SendWarehousePutIn(int32_t itemSerial, int32_t count);    // 2556
int32_t SendWarehouseOpenPage(int32_t warehouseValue);
// 2563: the destination warehouse, the serials and their counts (at most 100
// each; more sends nothing and gives -2).
int32_t SendWarehouseTransport(int32_t placeId, const uint32_t* serials, int32_t serialsCount, const uint16_t* counts,
                               int32_t countsCount);
int32_t SendWarehouseDeposit(uint64_t amount);
int32_t SendWarehouseWithdraw(uint64_t amount);
// Sets (request) or clears (answer) the own player's trade flag.
int32_t SendTradeRequest(int32_t characterId);
int32_t SendTradeAnswer(int32_t answer);
int32_t SendTradeConfirm(int32_t value);
int32_t SendTradeLock(int32_t value);
int32_t SendTradeCancel();
int32_t SendTradeItems(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                       int32_t countsCount, uint64_t money);
int32_t SendMapObjectString(int32_t mapObjectId, const char16_t* text);
int32_t SendActionCancel3990();
// Marks the attack result as awaited and keeps the target; the last field is
// a fresh random value 0..32767.
int32_t SendAttackRequest(int32_t target);
int32_t SendContextMenu4003();
int32_t SendBattleStance(int32_t stance);
int32_t SendActionTarget4010(int32_t targetId);
int32_t SendActionEnd4015();
int32_t SendActionEnd();
// 0 always; not sent while the own player is move-locked or in a no-move state,
// nor when the map cell and the direction sector equal those of the last move.
int32_t SendMove(int32_t x, int32_t z, int32_t direction, int32_t value);
// Closes the war-order and recapture gauges, clears the detail queue and the
// NPC access, then sends.
int32_t SendMapEntryComplete();
// 0 always; sent only when the player's last requested effect has ended.
int32_t SendEffectRequest(int32_t effectId);
// Plays the action's motion (4635) and effect (4630), then sends 8505.
int32_t SendCropCultivate(int32_t bedId, int32_t commandId);
int32_t SendPlayMotion(int32_t motionId, int32_t loop);
// Needs the own player; refused with "GAME_ACTCMD_CHANGE_ERR" within 600 ms
// of the last change.
int32_t SendActionCommandChange(int32_t commandId);
int32_t SendPetRepairChoice(int32_t serial);
int32_t SendPetRepairAnswer(int32_t key, int32_t answer);
// Clears the reserved skill; the last field is a fresh random value.
int32_t SendSkillUse(int32_t skill, int32_t target, int32_t v3, int32_t v4, int32_t v5);
int32_t SendSynthesis(const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts, int32_t countsCount,
                      const uint16_t* slots, int32_t slotsCount);
int32_t SendSynthesisClose();
// 0 always; sent only when the own player may use skill 715.
int32_t SendSkillAction5050();
int32_t SendContextMenu5051();
int32_t SendRepairItem(int32_t serial);
int32_t SendRepairEnd();
int32_t SendMaxRepairItem(int32_t serial);
int32_t SendReinforce(int32_t itemId, int32_t value1, int32_t value2, int32_t value3, int32_t byte1, int32_t byte2,
                      int32_t value4, int32_t value5);
int32_t SendReinforceClose();
int32_t SendDemReinforce(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
int32_t SendDemReinforceClose();
int32_t SendArmorFusion(int32_t itemSerial1, int32_t itemSerial2);
int32_t SendArmorFusionClose();
int32_t SendDemArmorFusion(int32_t itemSerial1, int32_t itemSerial2);
int32_t SendIrisCardExtension(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7,
                              int32_t v8);
int32_t SendIrisCardExtensionClose();
// The iris card assembly (5131): base card id, rate-up and prevent support
// ids (0 none), the player's base and job level, the active entry rate and
// the bonus rate.
int32_t SendIrisCardAssemble(int32_t cardId, int32_t rateUpId, int32_t preventId, int32_t baseLevel, int32_t jobLevel,
                             int32_t entryRate, int32_t bonusRate);
int32_t SendCardAssembleClose();
int32_t SendTranceString(int32_t hostId, int32_t place, const char16_t* text);
int32_t SendTransRelease(int32_t place);
int32_t SendTransCatalog(int32_t kind, int32_t value);
int32_t SendTransStatus(int32_t valueA, int32_t valueB);
int32_t SendTransRide(int32_t valueA, int32_t valueB);
int32_t SendTranceItem(int32_t itemSerial, int32_t slot);
int32_t SendTranceSet(int32_t slot);
int32_t SendGolemSellOrderDone();
int32_t SendGolemSellShopSetClose();
int32_t SendGolemSellShopSet(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount,
                             const uint64_t* prices, int32_t pricesCount, const char16_t* title, int32_t category,
                             int32_t flag);
int32_t SendGolemWarehouseOrderDone();
int32_t SendGolemWarehouseClose(const char16_t* comment);
int32_t SendGolemWarehouseMove(int32_t itemSerial, int32_t count, int32_t target);
int32_t SendGolemAccess(int32_t golemObjectId);
int32_t SendGolemSellShopClose();
int32_t SendGolemBuy(int32_t golemObjectId, const uint32_t* itemSerials, int32_t itemSerialsCount,
                     const uint16_t* counts, int32_t countsCount, int32_t flag);
int32_t SendGolemHockOrderDone();
int32_t SendGolemHockSetClose();
int32_t SendGolemHockSet(const uint32_t* itemIds, int32_t itemIdsCount, const uint16_t* counts, int32_t countsCount,
                         const uint64_t* prices, int32_t pricesCount, uint64_t money, const char16_t* title,
                         int32_t category, int32_t flag);
int32_t SendGolemHockClose();
// One count for all four arrays.
int32_t SendGolemHockOrder(int32_t golemObjectId, const uint32_t* itemIds, const uint32_t* itemSerials,
                           const uint16_t* counts, const uint64_t* prices, int32_t count);
int32_t SendGolemListClose();
int32_t SendGolemSearch(int32_t value);
int32_t SendStallAccess(int32_t vendorId);
int32_t SendStallOpen();
int32_t SendStallClose();
int32_t SendStallSet(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts, int32_t countsCount,
                     const uint64_t* prices, int32_t pricesCount, const char16_t* comment, int32_t stallKind,
                     int32_t option);
int32_t SendStallSellClose();
int32_t SendStallBuy(int32_t vendorId, const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                     int32_t countsCount, int32_t mode);
int32_t SendQuestSelect(int32_t questId);
int32_t SendPartyInvite(int32_t characterId, const char16_t* name);
int32_t SendPartyInviteAnswer(int32_t inviterId);
int32_t SendPartyLeave();
int32_t SendPartyJoinAnswer(int32_t inviterId);
int32_t SendPartyKick(int32_t characterId);
int32_t SendPartyName(const char16_t* partyName);
int32_t SendPartyDropRule(int32_t lootRule);
int32_t SendMissionSelect(int32_t missionId);
int32_t SendPlayerOptionFlags(int32_t flags);
int32_t SendRingInvite(int32_t characterId);
int32_t SendRingInviteAnswer(int32_t inviterId);
int32_t SendRingKick(int32_t inviterId);
int32_t SendRingLeave();
int32_t SendRingRank(int32_t characterId);
int32_t SendRingPermit(int32_t characterId, int32_t rights);
// Without data: flag 1 and no bytes; else flag 0 and the data.
int32_t SendRingEmblemUpload(const uint8_t* emblem, int32_t length);
int32_t SendRingEmblemRequest();
int32_t SendBbsClose();
int32_t SendBbsWrite(const char16_t* title, const char16_t* body);
int32_t SendBbsRead(int32_t page);
int32_t SendShortcutMenu7040();
int32_t SendRecruitPost(int32_t kind, const char16_t* title, const char16_t* comment);
int32_t SendRecruitDelete();
int32_t SendRecruitList(int32_t kind, int32_t page);
int32_t SendRecruitMember7080(int32_t recruitmentId);
int32_t SendRecruitApply(int32_t answer, int32_t requesterId, const char16_t* requesterName);
int32_t SendCaptureReceptionClose();
int32_t SendNpcEvent7123(int32_t baseId, int32_t side, int32_t zoneIndex);
int32_t SendFurnitureRide7160(int32_t itemSerial, int32_t slot);
int32_t SendFurnitureSet(int32_t itemSerial, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                         int32_t angleZ);
// As SendNpcEvent, for furniture.
int32_t SendFurnitureAccess(int32_t furnitureId);
int32_t SendFurnitureRemove(int32_t objectId);
int32_t SendFurnitureMove(int32_t objectId, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                          int32_t angleZ);
int32_t SendGardenWarehouseClose();
int32_t SendGardenWarehouseMove(int32_t itemSerial, int32_t count, int32_t value);
int32_t SendGardenWarehouseTake(int32_t itemSerial, int32_t count);
int32_t SendFurnitureRide(int32_t objectId, int32_t seat);
int32_t SendMannequinSetting(int32_t slot);
int32_t SendMannequinClose();
int32_t SendMannequinLook(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7,
                          int32_t v8, int32_t v9, int32_t v10, int32_t v11, int32_t v12, int32_t v13,
                          const uint8_t* bytes14, int32_t count14, const uint32_t* values15, int32_t count15);
int32_t SendMannequinSlotOpen(int32_t slot, int32_t itemSerial);
int32_t SendMannequinFace(int32_t v1, int32_t v2, int32_t v3);
int32_t SendMannequinHair(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
int32_t SendMannequinHairColor(int32_t v1, int32_t v2, int32_t v3);
int32_t SendMannequinMotion(int32_t v1, int32_t v2, int32_t v3);
int32_t SendMannequinEmotion(int32_t v1, int32_t v2, int32_t v3);
int32_t SendStoryFieldSelect(int32_t value);
int32_t SendStoryVisitorList(int32_t value, const uint32_t* ids, int32_t idsCount);
int32_t SendMotionTry(int32_t motion);
int32_t SendFaceChangeEnd();
int32_t SendFaceChangeView(int32_t itemSerial, int32_t face);
int32_t SendFaceChangeViewClose();
int32_t SendFaceChangeViewClose1();
int32_t SendFaceChangeUse(int32_t value1, int32_t value2);
int32_t SendPartnerMotionFlags(int32_t expression, int32_t option);
int32_t SendStoryFieldRoomEdit(int32_t targetObjectId);
int32_t SendIrisCardInfo(int32_t itemSerial);
int32_t SendCardReplaceClose();
int32_t SendIrisCardReplace7606(int32_t cardSerial);
int32_t SendIrisCardReplace7611(int32_t slot, int32_t slotKind);
int32_t SendIrisCardReplaceClear(int32_t value);
int32_t SendIrisCardReplace7616(int32_t cardSerial, int32_t slot, int32_t slotKind);
int32_t SendIrisCardReplace7625();
int32_t SendIrisCardReplace7627();
int32_t SendIrisCardMulti7630(int32_t value1, int32_t value2);
int32_t SendIrisCardMulti7632(int32_t cardKind, int32_t value1, int32_t value2);
int32_t SendIrisGachaDraw(int32_t value1, int32_t value2, int32_t value3);
int32_t SendIrisGachaClose();
// The card holder's page request (7650, the page key) and take-out (7655);
// both disable the open holder window until the answer arrives.
int32_t SendCardHolderPage(int32_t pageKey);
int32_t SendCardHolderClose();
int32_t SendCardHolderTakeOut(int32_t cardId, int32_t count);
int32_t SendDemicClose();
// Chip panel pages 6 and 7 go out as 100 and 101. The edit start, the page
// save (81 chip ids and 81 amounts) and the engage positions (cells + 1, 0
// none) wait for their answers: they clear the panel's request-idle flag.
int32_t SendDemicEditStart(int32_t page);
int32_t SendDemicPageSave(int32_t page, const uint16_t* chipIds, const uint16_t* amounts);
// Exactly 8 statuses, 40 skill ids and 40 levels.
int32_t SendDemicEstimate(int32_t type30ChipId, const uint16_t* statuses8, const uint16_t* skillIds40,
                          const uint16_t* skillLevels40);
int32_t SendDemicEngage(int32_t page, int32_t engageCell1, int32_t engageCell2);
int32_t SendDemCostLimitClose();
int32_t SendDemCostLimitSet(int32_t amount);
int32_t SendDemFormChange(int32_t form);
int32_t SendDemPartSwitchClose();
int32_t SendDemPartEquip(int32_t itemSerial);
int32_t SendDemPartSwitch(int32_t itemSerial);
int32_t SendChipWarehouseClose();
int32_t SendChipWarehouseMove(int32_t chipId, int32_t count, int32_t value);
int32_t SendChipShopBuy(int32_t entryId, int32_t count);
// The event navigation: the callers give a category's index (the first is
// 0) and the server reads its number (index + 1); events and their steps
// travel by the step's progress id.
int32_t SendNavigationCheck(int32_t categoryIndex);
int32_t SendEventNaviClosed();
int32_t SendEventNaviSelect(int32_t categoryIndex);
int32_t SendNaviStart(int32_t progressId);
int32_t SendNaviEnd();
int32_t SendNaviPresent(int32_t progressId);
int32_t SendNaviHelp(int32_t progressId);
int32_t SendItemTrans(int32_t itemSerial, const uint32_t* materialSerials, int32_t materialSerialsCount);
int32_t SendItemTransInfo(int32_t itemSerial);
int32_t SendTransMigrationOpen();
int32_t SendTransMigrationAdd(int32_t v1, int32_t v2, int32_t v3);
int32_t SendTransMigrationReward(int32_t value1, int32_t value2);
int32_t SendTransMigrationClose();
int32_t SendBlockListRegister(const char16_t* name);
int32_t SendBlockListDelete(int32_t characterId);
int32_t SendPotentialForceSelect(int32_t itemSerial);
int32_t SendPotentialForce(int32_t itemId, int32_t value, int32_t byte1, int32_t byte2, int32_t value2, int32_t value3);
int32_t SendPotentialForceClose();
int32_t SendReFortifyEnd();
int32_t SendReFortifySelect(int32_t itemSerial);
int32_t SendReFortify(int32_t itemSerial, const uint8_t* data, int32_t dataCount);
int32_t SendReFortifyName(int32_t itemSerial, const uint8_t* data, int32_t dataCount);
int32_t SendEveryDayOpen();
// Message 8054 (no fields).
int32_t SendDailyDungeonMenu();
int32_t SendDailyDungeonEnter(int32_t choice);
int32_t SendAArchAnnounceClear(int32_t value);
int32_t SendAArchVisitorList(int32_t captureId);
int32_t SendFusionRelease(int32_t itemSerial);
int32_t SendFusionReleaseClose();
int32_t SendBondPupilInvite(int32_t characterId);
int32_t SendBondMasterAnswer(int32_t answer, int32_t requesterId);
int32_t SendBondMasterInvite(int32_t characterId);
int32_t SendBondPupilAnswer(int32_t answer, int32_t inviterId);
int32_t SendBondRelease(int32_t characterId);
int32_t SendMapEnter8202(int32_t ticket);
int32_t SendCastleListClose();
int32_t SendCastleListEnter(int32_t revision, int32_t page);
int32_t SendCastleListRefresh();
int32_t SendCastleListVisit(int32_t ringId);
int32_t SendFarmUnitSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction);
int32_t SendFarmUnitMove(int32_t castleItemId, int32_t x, int32_t z, int32_t direction);
int32_t SendFarmUnitDelete(int32_t castleItemId);
int32_t SendCastleStateLog(int32_t key);
int32_t SendGardenFurnitureSet(int32_t itemSerial, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                               int32_t angleZ);
int32_t SendGardenDelete(int32_t objectId);
int32_t SendGardenFurnitureDelete(int32_t objectId);
int32_t SendGardenFurnitureMove(int32_t objectId, int32_t x, int32_t y, int32_t z, int32_t angleX, int32_t direction,
                                int32_t angleZ);
int32_t SendGardenFurnitureLock(int32_t objectId, int32_t flag);
int32_t SendRideChoice(int32_t objectId, int32_t seat);
int32_t SendItemDeliveryClose();
int32_t SendItemDelivery(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                         int32_t countsCount);
int32_t SendCastleSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction);
int32_t SendCastleDelete(int32_t objectId);
int32_t SendCastleMove(int32_t objectId, int32_t x, int32_t z, int32_t direction);
int32_t SendCastleLock(int32_t objectId, int32_t flag);
int32_t SendGetExpansionClose();
int32_t SendGetExpansion(int32_t expansionId);
int32_t SendSetExpansionOpen(int32_t objectId);
int32_t SendSetExpansionClose();
int32_t SendSetExpansionRequest(int32_t objectId, int32_t expansionId);
int32_t SendSetExpansion(int32_t objectId, int32_t setValue);
int32_t SendCastleUse(int32_t objectId, int32_t expansionId, int32_t mode);
int32_t SendBoothSell(int32_t boothId, const uint32_t* itemIds, int32_t itemIdsCount, const uint32_t* counts,
                      int32_t countsCount, int32_t shopValue, int32_t paymentFlag);
int32_t SendBoothBuy(int32_t boothId, const uint32_t* itemSerials, int32_t itemSerialsCount, const uint32_t* counts,
                     int32_t countsCount, int32_t paymentFlag);
int32_t SendBoothClose();
int32_t SendCastleAccess(int32_t objectId);
int32_t SendCastleAttractionSet(int32_t itemSerial, int32_t x, int32_t z, int32_t direction);
int32_t SendCastleAttractionDelete(int32_t objectId);
int32_t SendCastleAttractionMove(int32_t objectId, int32_t x, int32_t z, int32_t direction);
int32_t SendCastleAttractionLock(int32_t objectId, int32_t flag);
int32_t SendSowSeed(int32_t plotIndex, int32_t seedItemSerial);
int32_t SendFarmGroupCultivate(int32_t farmGroup, int32_t commandId);
int32_t SendCropHarvest(int32_t bedId);
int32_t SendHarvestBoxClose();
int32_t SendHarvestBoxTake(int32_t itemId, int32_t amount, int32_t target);
int32_t SendFarmBookClose();
int32_t SendFarmBookPageRequest(int32_t entryId);
int32_t SendFarmBookRegister(int32_t entryId, int32_t slot, int32_t itemSerial, int32_t quantity);
int32_t SendFarmBookReward(int32_t entryId);
int32_t SendFishingEnd(int32_t objectId);
int32_t SendFishingStart(int32_t objectId);
int32_t SendFishingBaitEquip(int32_t itemSerial);
int32_t SendFishingBaitClose();
int32_t SendFishBookClose();
// The fish guide book's page: the entry ids of its rows (at most 16; more,
// or a negative count, are refused with -2 before anything is sent).
int32_t SendFishBookPageRequest(const uint16_t* entryIds, int32_t count);
int32_t SendFishBookReward(int32_t rewardId);
int32_t SendFishRankingClose();
// Exactly six bytes.
// The partner's guidance values with a pending allocation, for the server's
// preview; the allocation itself (six added values).
int32_t SendPartnerStatusPreview(int32_t partnerSerial, const uint8_t* sixValues);
int32_t SendPartnerStatusAllot(int32_t partnerSerial, int32_t transformed, const uint8_t* sixAdded);
int32_t SendSimpleAISet(int32_t partnerId, int32_t aiMode);
int32_t SendAISlotSelect(int32_t partnerSerial);
// Five lists of exactly ten values.
int32_t SendPartnerAISave(int32_t v1, int32_t v2, const uint16_t* values3, const uint8_t* bytes4, const uint8_t* bytes5,
                          const uint16_t* values6, const uint16_t* values7, int32_t v8, int32_t v9);
int32_t SendAICustomSettingClose();
int32_t SendActCubeLostLog(int32_t partnerSerial, int32_t cubeId);
int32_t SendPartnerEquip(int32_t partnerSerial, int32_t itemSerial, int32_t slot);
int32_t SendPartnerAutoFood(int32_t change, int32_t foodItemId);
int32_t SendPartnerMeal(int32_t partnerId, int32_t foodItemSerial);
// Partner talk lines: the percentages of the lines of a talk set, one line's
// percentage, and the text of a line the server asked for (UTF-8 with its
// zero byte; a text that does not fit in 256 bytes goes out empty).
int32_t SendPartnerTalkRates(int32_t talkSetId, const uint32_t* situationIds, int32_t situationIdsCount,
                             const uint8_t* percentages, int32_t percentagesCount);
int32_t SendPartnerTalkRate(int32_t talkSetId, int32_t situationId, int32_t percentage);
int32_t SendPartnerTalkLine(int32_t talkSetId, int32_t situationId, int32_t flag, const char16_t* text);
int32_t SendPartnerMotion(int32_t motionId);
int32_t SendRecycleOpen();
int32_t SendRecycleDeliveryOpen();
int32_t SendRecycleDelivery(const uint32_t* itemSerials, int32_t itemSerialsCount, const uint16_t* counts,
                            int32_t countsCount);
int32_t SendStallMapCheck(int32_t id);
int32_t SendStallMapLeave();
int32_t SendHartTransListClose();
int32_t SendHartTransStatus(int32_t entryId, int32_t option);
int32_t SendHartTransIcon();
int32_t SendDualJobWndClosed();
int32_t SendDualJobChange(int32_t jobId, const uint16_t* values, int32_t valuesCount);
int32_t SendAbyssTeamListPage(int32_t page);
int32_t SendAbyssTeamListClose();
int32_t SendAbyssTeamList();
int32_t SendAbyssTeamSetClose();
int32_t SendAbyssTeamCreate(const uint8_t* teamName, int32_t teamNameCount, const uint8_t* comment,
                            int32_t commentCount, const uint8_t* password, int32_t passwordCount, int32_t flag1,
                            int32_t flag2, int32_t flag3, const uint16_t* conditions, int32_t conditionsCount);
int32_t SendAbyssTeamJoin(int32_t teamId, const uint8_t* password, int32_t passwordCount);
int32_t SendAbyssTeamRequestAnswer(int32_t answer, int32_t requesterId);
int32_t SendAbyssTeamLeave();
int32_t SendAbyssTeamBreak();
int32_t SendPartnerProtectList(int32_t page, int32_t searchId, int32_t flag);
int32_t SendPartnerProtectListClose();
int32_t SendPartnerProtectListOpen();
int32_t SendPartnerProtectSetClose();
int32_t SendPartnerProtectRoomCreate(const uint8_t* roomName, int32_t roomNameCount, const uint8_t* comment,
                                     int32_t commentCount, const uint8_t* password, int32_t passwordCount,
                                     int32_t value, int32_t flag);
int32_t SendPartnerProtectRoomEdit(const uint8_t* roomName, int32_t roomNameCount, const uint8_t* comment,
                                   int32_t commentCount, const uint8_t* password, int32_t passwordCount, int32_t value,
                                   int32_t flag);
int32_t SendPartnerProtectInfo(int32_t roomId);
int32_t SendPartnerProtectJoin(int32_t roomId, const uint8_t* password, int32_t passwordCount);
int32_t SendPartnerProtectLeave();
int32_t SendPartnerProtectOut();
int32_t SendPartnerProtectReady(int32_t memberKey);
int32_t SendPartnerProtectResultClose();
int32_t SendPartnerProtectStart(int32_t readyState);
int32_t SendPartnerProtectCancel();
int32_t SendPartnerProtectBreak(int32_t value);
int32_t SendPartnerProtectRespawnDone();
int32_t SendAnotherDistribute(int32_t page, const uint16_t* itemIds, int32_t itemIdsCount, const uint64_t* amounts,
                              int32_t amountsCount);
int32_t SendAnotherTalewindOpen(int32_t value1, int32_t value2);
int32_t SendAnotherTalewindPiece(int32_t page, int32_t slot, int32_t itemSerial);
int32_t SendAnotherTalewindMake(int32_t page, int32_t itemSerial);
int32_t SendAnotherTalewindChange(int32_t page);
int32_t SendAnotherTalewindRemove();
int32_t SendStoryUnitSetting(int32_t value1, int32_t value2, int32_t value3);
int32_t SendStoryUnitOrder(int32_t v1, int32_t v2, int32_t v3, int32_t v4);
int32_t SendStoryUnitMove(int32_t v1, int32_t v2, int32_t v3);
int32_t SendStoryUnitThink(int32_t value);
int32_t SendStoryFieldRoomCreate(int32_t kind, int32_t option, const char16_t* title, const char16_t* comment,
                                 const char16_t* password, int32_t value);
int32_t SendStoryFieldRoomJoin(int32_t groupId, const char16_t* password);
int32_t SendGroupLeave();
int32_t SendGroupKick(int32_t slot, int32_t characterId);
int32_t SendGroupState(int32_t bit, int32_t value);
int32_t SendGroupStart();
int32_t SendGroupSelect(int32_t value);
int32_t SendStoryFieldRoomList(int32_t page, int32_t value1, int32_t value2);
int32_t SendGroupRoomListClose();
int32_t SendGroupRestart();
int32_t SendStoryFieldRoomUpdate(int32_t roomId, int32_t option, const char16_t* title, const char16_t* comment,
                                 const char16_t* password);
int32_t SendBingoReward(int32_t value1, int32_t value2, int32_t value3);
// Left part, connector, right part and battle title (negatives go out as 0); -2 and nothing sent for more than four.
int32_t SendTitleSet(const int32_t* values, int32_t count);
int32_t SendTitleWatch(int32_t titleId);
int32_t SendTitleSeen(int32_t titleId);
