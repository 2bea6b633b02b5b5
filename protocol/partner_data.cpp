/*
 * Takes the received partner messages apart and applies them to the client. Most of the state
 * lives in one shared record, reached through GetCurrentPartner: handlers write to its info, care
 * or links part first and then ask the windows and views that show it to redraw. Level and one
 * more byte are also kept on the item record with the partner's serial, so two copies have to stay
 * in step. A partner in one of the player's in-use slots is kept out of the shared record by
 * OnPartnerInfo and has just its item record updated. The handlers return 0 whether a message was
 * applied or ignored.
 */
#include "protocol/partner_data.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/partner_tables.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "protocol/partner_shared.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "windows/partner/actcube_info.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_meal_list.h"
#include "windows/partner/partner_talk.h"
#include "windows/partner/simple_ai_setting_wnd.h"
#include "windows/status/chara_equip_info.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/status/emotion_wnd.h"

namespace {

// The kind of the worn partner item decides what OnPartnerInfo redraws: 85 goes to the simple AI
// path, 88 to the equipment window, and another kind to neither.
constexpr int16_t kPartnerItemKind = 85;
constexpr int16_t kPartnerItemKindEquipInfo = 88;
// The experience part and the trust part are cut separately before they are joined, so a long
// first part cannot push the second one out of the line.
constexpr size_t kTagChars = 31;
constexpr size_t kJoinedChars = 127;
// GetInUseItem counts these slots from 0 to 3, while the experience and trust message counts them
// from 1 to 4 and keeps 0 for the line without a name.
constexpr size_t kInUseSlots = 4;

// True when one of the four in-use slots holds this serial. Serial 0 is refused, because a slot
// that reports 0 would otherwise match it.
bool InUsePartner(const CMyPlayerChara* me, uint32_t serial) {
    if (!me) return false;
    for (size_t i = 0; i < kInUseSlots; ++i) {
        if (static_cast<uint32_t>(me->GetInUseItem(static_cast<int32_t>(i))) == serial && serial != 0) return true;
    }
    return false;
}

// The worn partner item (place 18) when it is this serial.
const ItemRecord* WornPartner(uint32_t serial) {
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kPartnerPlace);
    // An empty place, another serial and serial 0 all give null, so callers can use the pointer
    // itself as the test.
    return worn && worn->Serial == serial && serial != 0 ? worn : nullptr;
}

// An item without master data counts as kind 0, which matches neither partner kind.
int16_t WornKind(const ItemRecord& item) { return item.Master ? item.Master->kind : 0; }

// Copies at most six bytes and leaves the missing ones at 0: four received bytes fill places 0 to
// 3, and places 4 and 5 stay 0.
std::array<int8_t, 6> ColourBytes(const wire::ByteSpan& bytes) {
    std::array<int8_t, 6> out{};
    for (int32_t i = 0; i < bytes.count && i < 6; ++i) out[static_cast<size_t>(i)] = static_cast<int8_t>(bytes.data[i]);
    return out;
}

// SetStatus gets bare pointers without counts, so both lists are first brought to their fixed
// lengths of 3 and 19. A shorter received list then cannot make it read past the end.
void TakeStatus(PartnerInfo& info, const wire::Span<uint32_t>& values, const wire::Span<uint16_t>& status) {
    const auto v = PaddedList<int32_t, 3>(values);
    const auto s = PaddedList<int16_t, 19>(status);
    info.SetStatus(v.data(), s.data());
}

// The detail window is redrawn only while it shows this serial, but the member window is redrawn
// in either case.
void RefreshDetailFor(uint32_t serial) {
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    if (detail.IsOpen() && detail.shownSerial == static_cast<int32_t>(serial)) detail.Refresh();
    CPPMemberMng::GetInstance().RefreshWindow();
}

// One rule set of 8579 from field `First` on: condition cubes, condition
// values, target codes, action cubes, seconds, the enabled mask and the
// simple mode.
template <int First, class M>
void TakeRuleSet(PartnerInfo& info, const RecordView<M>& msg, int32_t index) {
    // The set takes seven fields in a row, so First = 2 covers fields 2 to 8 and First = 9 covers
    // 9 to 15. A field added to the message inside a set shifts these positions.
    const wire::Span<uint16_t> conditions = msg.template Get<First>();
    const wire::ByteSpan values = msg.template Get<First + 1>();
    const wire::ByteSpan codes = msg.template Get<First + 2>();
    const wire::Span<uint16_t> actions = msg.template Get<First + 3>();
    const wire::Span<uint16_t> seconds = msg.template Get<First + 4>();
    // The set below holds plain pointers, so these arrays have to live until StoreAISetFromMessage
    // has run. The two byte lists are not copied and point straight at the message's data.
    const auto c = PaddedList<uint16_t, 10>(conditions);
    const auto a = PaddedList<uint16_t, 10>(actions);
    const auto s = PaddedList<uint16_t, 10>(seconds);
    AISetMessage set;
    set.conditions = c.data();
    // Counts come from the received lists, not from the padded arrays: three conditions give a
    // count of 3 although c has ten places, and twelve would be held to 10.
    set.conditionCount = std::min(conditions.count, 10);
    set.values = values.data;
    set.valueCount = std::min(values.count, 10);
    set.codes = codes.data;
    set.codeCount = std::min(codes.count, 10);
    set.actions = a.data();
    set.actionCount = std::min(actions.count, 10);
    set.seconds = s.data();
    set.secondCount = std::min(seconds.count, 10);
    set.mask = msg.template Get<First + 5>();
    set.simpleMode = msg.template Get<First + 6>();
    info.StoreAISetFromMessage(set, index);
}

}  // namespace

// Ends in one of two ways. For a partner in an in-use slot it updates two bytes of the item record
// and stops; otherwise it fills the shared record from the message and redraws what shows it. A
// serial that no item has is ignored.
int32_t OnPartnerInfo(const RecordView<PartnerInfoMsg>& msg) {
    using namespace partner_data;
    const uint32_t serial = msg.Get<Serial>();
    ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (!item) return 0;
    const uint8_t level = msg.Get<Level>();
    const uint8_t value2 = msg.Get<Values2To4>(0);
    if (InUsePartner(OwnPlayerChara(), serial)) {
        // Compared before Byte2 is overwritten, as the old level is gone afterwards. Going from 5
        // to 6 plays the effect; 6 to 6 does not.
        if (level > item->Byte2) PlayPartnerEffect(kPartnerLevelUpEffect);
        item->Byte2 = level;
        item->Byte3 = value2;
        return 0;
    }
    // No effect is played on this path; for the current partner OnPartnerLevel does that.
    item->Byte2 = level;
    item->Byte3 = value2;
    CurrentPartnerRecord& record = GetCurrentPartner();
    PartnerInfo& info = record.info;
    info.SetFromItem(static_cast<int32_t>(serial), level, static_cast<int32_t>(msg.Get<Value1>()), value2,
                     msg.Get<Values2To4>(1), msg.Get<Values2To4>(2), static_cast<int32_t>(msg.Get<Value6>()),
                     msg.Get<Value7>(), static_cast<int16_t>(msg.Get<Value5>()),
                     static_cast<int32_t>(msg.Get<Value8>()));
    const std::array<int8_t, 6> colours = ColourBytes(msg.Get<partner_data::Colours>());
    info.SetTypeAndBytes(colours.data(), static_cast<int16_t>(msg.Get<Value12>()));
    info.SetAiSetting(0, msg.Get<Values9To11>(0), 0);
    // The second and third byte both belong to setting 1 and are told apart by the last argument.
    info.SetAiSetting(1, msg.Get<Values9To11>(1), 0);
    info.SetAiSetting(1, msg.Get<Values9To11>(2), 1);
    info.SetPair(static_cast<int32_t>(msg.Get<Value13>()), static_cast<int32_t>(msg.Get<Value14>()));
    // Comes after the info part is filled, so that what is redrawn here can show the new values.
    if (const ItemRecord* worn = WornPartner(serial)) {
        if (WornKind(*worn) == kPartnerItemKind) {
            OnSimpleAIPartnerInfo();
        } else if (WornKind(*worn) == kPartnerItemKindEquipInfo) {
            CCharaEquipInfoWnd::Instance().RefreshPartner();
        }
    }
    // The record's meal time left is the partner's meal state until a meal message changes it.
    const auto mealLeft = static_cast<int32_t>(msg.Get<Value6>());
    // The time is sent unsigned and read as signed, so 0xFFFFFFFF becomes -1. A negative time is
    // stored as -1 without a start; from 0 upwards the start is now, and the time left counts from
    // there.
    record.care.meal = mealLeft < 0 ? -1 : mealLeft;
    record.care.mealStart = mealLeft < 0 ? PartnerCare::kNoStart : platform::TimeGetTime();
    record.care.rank = msg.Get<Values2To4>(1);
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    if (detail.IsOpen()) detail.RefreshPartnerKind();
    detail.ReloadGuidance();
    // Needs the meal state set just above. Both 0 and -1 are below 1, so either one feeds the
    // partner when automatic meals are on.
    if (record.care.meal < 1 && detail.autoMeal) FeedAutomatically(static_cast<int32_t>(serial));
    RefreshPartnerViews();
    if (detail.IsOpen()) ++detail.reloads;
    ReloadPartnerTalk(static_cast<int32_t>(item->ItemId));
    CEmotionWnd::Instance().Refresh();
    return 0;
}

int32_t OnPartnerStatus(const RecordView<PartnerStatusMsg>& msg) {
    using namespace partner_data;
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    // The values go to the current partner's record; the serial in the message serves just to
    // reopen the window.
    TakeStatus(GetCurrentPartner().info, msg.Get<Values>(), msg.Get<StatusValues>());
    // Open before the map change: opened again for the partner the status names.
    if (GetWindowReopenMark("CPartnerDetailWnd") && !detail.IsOpen()) {
        // The mark is cleared before opening, so a later status message does not open the window
        // again after the player has closed it.
        SetWindowReopenMark("CPartnerDetailWnd", false);
        OpenPartnerDetailWnd(static_cast<int32_t>(msg.Get<Serial>()));
    }
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerColourResult(const RecordView<PartnerColourResultMsg>& msg) {
    using namespace partner_data;
    // A refusal leaves the record, the window and its pending allocation as they were.
    if (msg.Get<Result>() != 0) return 0;
    PartnerInfo& info = GetCurrentPartner().info;
    // The answer brings the status as well as the colours, and both are stored before the windows
    // are redrawn.
    TakeStatus(info, msg.Get<Values>(), msg.Get<StatusValues>());
    const std::array<int8_t, 6> colours = ColourBytes(msg.Get<partner_data::Colours>());
    info.SetTypeAndBytes(colours.data(), static_cast<int16_t>(msg.Get<Value>()));
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    // Accepted: the allocation is done whether the window is still open or
    // not, so that it is never sent twice.
    detail.TakeGuidanceResult();
    if (detail.IsOpen()) {
        detail.editing = false;
        detail.Refresh();
    }
    CPPMemberMng::GetInstance().RefreshWindow();
    return 0;
}

int32_t OnPartnerAISettings(const RecordView<PartnerAISettingsMsg>& msg) {
    const uint8_t flags = msg.Get<0>();
    CurrentPartnerRecord& record = GetCurrentPartner();
    // With the top bit set, or without an active partner, nothing is stored and no window opens:
    // flags 1 passes, 0x81 does not.
    if ((flags & 0x80) != 0 || !record.Active()) return 0;
    PartnerInfo& info = record.info;
    TakeRuleSet<2>(info, msg, 0);
    TakeRuleSet<9>(info, msg, 1);
    // The vectors are kept as named locals because ids points into them until FillCubeLists
    // returns. Lists 0 to 3 are fields 16 to 19 in order, and that order tells FillCubeLists which
    // list is which.
    const std::vector<int16_t> lists[4] = {ListVector<int16_t>(msg.Get<16>()), ListVector<int16_t>(msg.Get<17>()),
                                           ListVector<int16_t>(msg.Get<18>()), ListVector<int16_t>(msg.Get<19>())};
    const int16_t* ids[4] = {lists[0].data(), lists[1].data(), lists[2].data(), lists[3].data()};
    const int32_t counts[4] = {static_cast<int32_t>(lists[0].size()), static_cast<int32_t>(lists[1].size()),
                               static_cast<int32_t>(lists[2].size()), static_cast<int32_t>(lists[3].size())};
    info.FillCubeLists(ids, counts);
    // Opened after both rule sets and the cube lists are in the record, since the refresh calls
    // that follow work from the new data.
    OpenAICustomSettingWnd();
    CAICustomSettingWnd& custom = CAICustomSettingWnd::Instance();
    custom.RefreshAfterData();
    custom.RefreshAll();
    // Asked after the refreshes, and reported just for flags equal to 1.
    if (flags == 1 && custom.LostCube()) LogSystemLine(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_ADJUST"));
    return 0;
}

// The partner gained an action cube (the record keeps it in the list of its type).
int32_t OnActionCubeValue(const RecordView<ActionCubeValueMsg>& msg) {
    GetCurrentPartner().info.AddActcube(static_cast<int16_t>(msg.Get<partner_data::Value>()));
    CAICustomSettingWnd& custom = CAICustomSettingWnd::Instance();
    // The record has the cube whether the window is open or not; an open window also needs its
    // palette filled again.
    if (custom.IsOpen()) custom.RefillPalette();
    return 0;
}

int32_t OnActionCubeLostResult(const RecordView<ActionCubeLostResultMsg>& msg) {
    using namespace partner_data;
    const uint8_t result = msg.Get<Result>();
    if (result != 0) {
        // The code is read as signed, so 255 looks up the key ending in ERR-1. The early return
        // leaves the cube edit and the setting window untouched.
        LogSystemLine(LookupTextF("GAME_ACTCUBEINFOWND_LOST_LOG_ERR%d", static_cast<int8_t>(result)));
        return 0;
    }
    const uint16_t cubeId = msg.Get<CubeId>();
    // A cube without a table row is still treated as lost; only the log line changes, because
    // there is no name to put in it.
    if (const ActcubeEntry* cube = CActcubeInfoContainer::Instance().Find(cubeId)) {
        LogSystemLine(FillTextArguments(LookupTextF("GAME_ACTCUBEINFOWND_LOST_LOG"), {TextArgument::Text(cube->name.c_str())}));
    } else {
        LogSystemLine(LookupTextF("GAME_ACTCUBEINFOWND_LOST_LOG_NONE"));
    }
    EndActcubeInfoEdit();
    CAICustomSettingWnd& custom = CAICustomSettingWnd::Instance();
    if (custom.IsOpen()) {
        custom.RemoveLostCube(static_cast<int16_t>(cubeId));
        custom.RefreshAll();
    }
    return 0;
}

int32_t OnPartnerEquipResult(const RecordView<PartnerEquipResultMsg>& msg) {
    using namespace partner_data;
    const uint8_t result = msg.Get<Result>();
    const uint32_t serial = msg.Get<Serial>();
    // Result 0 puts the item into the slot and 1 takes it out; from 2 upwards it is an error. The
    // test uses the unsigned byte, so codes that print as negative count as errors too.
    if (result >= 2) {
        LogSystemLine(LookupTextF("GAME_PARTNER_EQUIP_ERR%d", static_cast<int8_t>(result)));
    } else if (static_cast<int32_t>(serial) > 0) {
        PartnerCare& care = GetCurrentPartner().care;
        if (result == 0) {
            care.equipment[msg.Get<Slot>()] = msg.Get<ItemSerial>();
        } else {
            care.equipment.erase(msg.Get<Slot>());
        }
        RefreshDetailFor(serial);
    }
    CEmotionWnd::Instance().Refresh();
    return 0;
}

int32_t OnPartnerValues(const RecordView<PartnerValuesMsg>& msg) {
    using namespace partner_data;
    const auto a = PaddedList<uint32_t, 3>(msg.Get<ValuesA>());
    const auto b = PaddedList<uint32_t, 3>(msg.Get<ValuesB>());
    CurrentPartnerRecord& record = GetCurrentPartner();
    // Entry i of both lists belongs together, so a pair holds one current value and its maximum.
    for (size_t i = 0; i < 3; ++i) record.care.pairs[i] = {a[i], b[i]};
    // The pairs are the partner's current HP, MP and SP (A) and their maxima
    // (B), kept behind the leading value for the partner's information plate.
    const auto value = [](uint32_t v) { return static_cast<int32_t>(v); };
    // The leading value is passed back unchanged and the lists are interleaved: A = 50, 30, 10 and
    // B = 100, 60, 20 arrive as 50, 100, 30, 60, 10, 20.
    record.SetLinks(record.links[0], value(a[0]), value(b[0]), value(a[1]), value(b[1]), value(a[2]), value(b[2]));
    if (const CClientBaseChara* partner = ShownPartnerChara()) UpdateCharaInfoWndsForChara(partner);
    if (WornPartner(msg.Get<Serial>())) CCharaEquipInfoWnd::Instance().RefreshPartner();
    return 0;
}

int32_t OnPartnerLevel(const RecordView<PartnerLevelMsg>& msg) {
    using namespace partner_data;
    const uint8_t level = msg.Get<Level>();
    CurrentPartnerRecord& record = GetCurrentPartner();
    // Has to come before SetLevel, which replaces the level it compares with.
    if (record.info.Params().level < level) PlayPartnerEffect(kPartnerLevelUpEffect);
    record.info.SetLevel(level);
    record.care.experience = msg.Get<Experience>();
    RefreshPartnerViews();
    if (ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(msg.Get<Serial>()))) {
        // Keeps the item's copy in step with the record, so that OnPartnerInfo later compares
        // against the current level. Without such an item just the record changes.
        item->Byte2 = level;
    }
    return 0;
}

// Nothing is read from the message; its arrival is the signal. The flag changes first, then both
// setting windows are brought in line.
int32_t OnPartnerAIReset(const RecordView<PartnerAIResetMsg>&) {
    GetCurrentPartner().info.SetAIFlag(0, 1, 0);
    CSimpleAISettingWnd::Instance().TakePartnerRecord();
    CAICustomSettingWnd::Instance().EnableSecondSet();
    return 0;
}

int32_t OnPartnerExpTrust(const RecordView<PartnerExpTrustMsg>& msg) {
    using namespace partner_data;
    const auto experience = static_cast<int64_t>(msg.Get<BigExperience>());
    const auto trust = static_cast<int32_t>(msg.Get<Trust>());
    // Stops only when neither value is positive: 0 experience with 5 trust is still announced,
    // with both numbers.
    if (experience <= 0 && trust <= 0) return 0;
    const uint8_t slot = msg.Get<Slot>();
    if (slot != 0) {
        // The option silences the lines for in-use partners; the line for slot 0 is logged
        // regardless.
        if (GetPartnerOptions().announcementsOff) return 0;
        const CMyPlayerChara* me = OwnPlayerChara();
        // Slot 1 reads in-use place 0 and slot 4 reads place 3. A higher slot, or no player, gives
        // no item, and the line is then logged with an empty name.
        const ItemRecord* item =
            me && slot <= kInUseSlots ? CItemManager::Instance().FindItem(me->GetInUseItem(slot - 1)) : nullptr;
        const std::u16string name = item ? GetItemName(static_cast<int32_t>(item->ItemId), item) : std::u16string();
        LogSystemLine(FillTextArguments(LookupTextF("GAME_PARTNER_ANNOUNCE_EXP_TRUST_TRANCE"),
                                        {TextArgument::Text(name.c_str()), TextArgument::Number(experience),
                                         TextArgument::Number(trust)}));
        return 0;
    }
    const std::u16string tag0 = CutText(FillTextArguments(LookupTextF("GAME_PARTNER_ANNOUNCE_EXP_TRUST_TAG0"),
                                                      {TextArgument::Number(experience)}),
                                     kTagChars);
    const std::u16string tag1 =
        CutText(FillTextArguments(LookupTextF("GAME_PARTNER_ANNOUNCE_EXP_TRUST_TAG1"), {TextArgument::Number(trust)}),
            kTagChars);
    LogSystemLine(CutText(tag0 + tag1, kJoinedChars));
    return 0;
}

int32_t OnPartnerMeals(const RecordView<PartnerMealsMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<partner_data::MealIds>();
    PartnerMealList& meals = PartnerMealList::Instance();
    for (int32_t i = 0; i < ids.count; ++i) {
        const auto id = static_cast<int32_t>(ids[i]);
        // The first id that is not positive ends the list: 7, 9, 0, 12 inserts 7 and 9. Nothing is
        // cleared beforehand, so the ids join those already held.
        if (id <= 0) break;
        meals.Insert(id);
    }
    return 0;
}

int32_t OnPartnerMotionResult(const RecordView<PartnerMotionResultMsg>& msg) {
    const uint8_t result = msg.Get<partner_data::Result>();
    // Success changes nothing here and is not reported.
    if (result != 0) LogSystemLine(LookupTextF("GAME_PARTNERMOTION_ERROR%d", static_cast<int8_t>(result)));
    return 0;
}
