/*
 * Applies the server's news about the active partner. Most handlers fetch the record through
 * ActivePartner, which can be null, write the new values into its care or info part, and then
 * refresh the views that read them. The AI handlers also drive the two setting windows, and the
 * preview goes to the detail window alone. Start times come from the local clock at arrival, so
 * they can be compared only with that same clock.
 */
#include "protocol/partner_care.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/partner_tables.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "effect/effect_manager.h"
#include "game/item_kinds.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "protocol/partner_shared.h"
#include "protocol/record_lists.h"
#include "protocol/reply_sends.h"
#include "protocol/system_line.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_meal_list.h"
#include "windows/partner/partner_talk.h"
#include "windows/partner/simple_ai_setting_wnd.h"

namespace {

constexpr size_t kMealLineChars = 127;
constexpr size_t kPreviewParams = 15;

// Gates the starting and stopping of partner effects in the rank and timer handlers.
bool OwnPlayerPresent() { return CCharaMngForCli::GetMyPlayer() != nullptr; }

}  // namespace

int32_t OnPartnerParamPreview(const RecordView<PartnerParamPreviewMsg>& msg) {
    using namespace partner_care;
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    // The preview lives only in the window, so it is dropped while the window is closed.
    if (!detail.IsOpen()) return 0;
    detail.previewWords = PaddedList<uint32_t, 3>(msg.Get<PreviewWords>());
    const auto list = PaddedList<int16_t, 19>(msg.Get<PreviewList>());
    for (size_t i = 0; i < list.size(); ++i) {
        // The 19 values are split over two arrays: 0 to 14 go to previewParams and 15 to 18 to
        // previewFurther from its start. Index 17 lands in previewFurther[2].
        if (i < kPreviewParams) {
            detail.previewParams[i] = list[i];
        } else {
            detail.previewFurther[i - kPreviewParams] = list[i];
        }
    }
    // Must come after both arrays and the words are filled, since it updates the window from them.
    detail.UpdateParams(true);
    return 0;
}

int32_t OnPartnerAIMode(const RecordView<PartnerAIModeMsg>& msg) {
    using namespace partner_care;
    CSimpleAISettingWnd& simple = CSimpleAISettingWnd::Instance();
    const uint8_t mode = msg.Get<AiMode>();
    // On failure, or without an active partner, the mode is left alone and no line is shown.
    if (msg.Get<Failed>() == 0) {
        if (CurrentPartnerRecord* partner = ActivePartner()) {
            partner->info.SetByte6(mode);
            simple.TakeType(mode);
            LogSystemLine(LookupTextF("GAME_SIMPLEAISETTINGWND_AISET%d", mode));
        }
    }
    // Runs for success and failure alike, so the window does not stay waiting for an answer.
    simple.EndRequest();
    return 0;
}

int32_t OnPartnerAICustomSlotResult(const RecordView<PartnerAICustomSlotResultMsg>& msg) {
    CAICustomSettingWnd& custom = CAICustomSettingWnd::Instance();
    // A refusal reaches the window object even when it is closed, while an acceptance is told only
    // to an open window.
    if (msg.Get<partner_care::Failed>() != 0) {
        LogSystemLine(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_SAVE_ERR"));
        custom.OnSaveRefused();
        return 0;
    }
    if (custom.IsOpen()) custom.OnSaveAccepted();
    return 0;
}

int32_t OnPartnerValueP2(const RecordView<PartnerValueP2Msg>& msg) {
    if (CurrentPartnerRecord* partner = ActivePartner()) partner->care.p2 = msg.Get<partner_care::P2>();
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerValueP1(const RecordView<PartnerValueP1Msg>& msg) {
    CurrentPartnerRecord* partner = ActivePartner();
    if (!partner) return 0;
    partner->care.p1 = msg.Get<partner_care::P1>();
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerRank(const RecordView<PartnerRankMsg>& msg) {
    using namespace partner_care;
    CurrentPartnerRecord* partner = ActivePartner();
    if (!partner) return 0;
    const uint8_t rank = msg.Get<Rank>();
    // The old rank is compared before it is overwritten, so the effect plays only on a rise: 3 to
    // 4 plays it, 4 to 4 or 4 to 3 does not.
    if (partner->care.rank < rank && OwnPlayerPresent()) PlayPartnerEffect(kPartnerRankUpEffect);
    partner->care.rank = rank;
    partner->care.rankValue = msg.Get<RankValue>();
    // The rank is held both in the care part and in the info part, and the two must stay equal.
    partner->info.SetEquipLevel(rank);
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    if (detail.IsOpen()) {
        // The counter is raised before the kind and parameters are refreshed, so those calls see
        // the new count.
        ++detail.reloads;
        detail.RefreshPartnerKind();
        detail.UpdateParams();
    }
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerTimer(const RecordView<PartnerTimerMsg>& msg) {
    CurrentPartnerRecord* partner = ActivePartner();
    if (!partner) return 0;
    // Read as signed, so a wire value above the int range counts as run out in the test below.
    const auto timer = static_cast<int32_t>(msg.Get<partner_care::Timer>());
    partner->care.timer = timer;
    partner->care.timerStart = platform::TimeGetTime();
    partner->info.SetTimerB(timer);  // the heal time the own plate counts down
    RefreshPartnerViews();
    if (timer <= 0 && OwnPlayerPresent()) {
        // -1 marks that no effect is kept. Resetting it after the stop keeps a later zero timer
        // from stopping the same effect id again.
        if (partner->care.keptEffect >= 0) CEffectManager::Instance().StopEffect(partner->care.keptEffect);
        partner->care.keptEffect = -1;
    }
    return 0;
}

int32_t OnPartnerAICustomSelect(const RecordView<PartnerAICustomSelectMsg>& msg) {
    using namespace partner_care;
    if (CurrentPartnerRecord* partner = ActivePartner()) {
        // The last argument tells the two slots apart: 0 for SlotA and 1 for SlotB.
        partner->info.SetAIFlag(1, msg.Get<SlotA>(), 0);
        partner->info.SetAIFlag(1, msg.Get<SlotB>(), 1);
    }
    // The buttons are refreshed even without a partner, since this call stands outside the null
    // test.
    CSimpleAISettingWnd::Instance().RefreshButtons();
    CAICustomSettingWnd& custom = CAICustomSettingWnd::Instance();
    if (custom.IsOpen()) custom.RefreshAll();
    return 0;
}

int32_t OnPartnerAutoFood(const RecordView<PartnerAutoFoodMsg>& msg) {
    using namespace partner_care;
    // The byte is signed in meaning: 0xFF becomes -1 and picks the text whose key ends in ERR-1.
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    if (result < 0) {
        LogSystemLine(LookupTextF("GAME_PARTNER_AUTOFOOD_CHG_ERR%d", result));
        return 0;
    }
    const auto food = static_cast<int32_t>(msg.Get<FoodItemId>());
    // Zero and ids above the int range name no food and leave the list alone. A change other than
    // 0 or 1 does the same, but the views are still refreshed.
    if (food > 0) {
        PartnerMealList& meals = PartnerMealList::Instance();
        const uint8_t change = msg.Get<Change>();
        if (change == 0) {
            meals.Remove(food);
        } else if (change == 1) {
            meals.Insert(food);
        }
    }
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerMeal(const RecordView<PartnerMealMsg>& msg) {
    using namespace partner_care;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    CurrentPartnerRecord* partner = ActivePartner();
    if (partner) {
        const auto meal = static_cast<int32_t>(msg.Get<Meal>());
        // All negative meals become -1 and get no start time, so a running meal can be told from
        // none.
        partner->care.meal = meal < 0 ? -1 : meal;
        partner->care.mealStart = meal < 0 ? PartnerCare::kNoStart : platform::TimeGetTime();
        partner->care.mealNumber = msg.Get<MealNumber>();
    }
    const bool automatic = CPartnerDetailWnd::Instance().autoMeal;
    // Under automatic feeding a success shows no line. Without a partner the name in the text is
    // empty.
    if (result > 0 && !automatic) {
        const std::u16string name = partner ? partner->info.GetName() : std::u16string();
        // The limit is given to the filling and again to the cut, which bounds the finished line.
        LogSystemLine(CutText(FillTextArguments(LookupTextF("GAME_PARTNER_MEAL"), {TextArgument::Text(name.c_str())},
                                            kMealLineChars),
                          kMealLineChars));
    } else if (result > 0 && (!partner || partner->care.meal < 1)) {
        FeedAutomatically(partner ? partner->info.GetSerial() : 0);
    } else if (result < 0) {
        LogSystemLine(CutText(LookupTextF("GAME_PARTNER_MEAL_ERR%d", result), kMealLineChars));
    }
    RefreshPartnerViews();
    return 0;
}

int32_t OnPartnerTalkRequest(const RecordView<PartnerTalkRequestMsg>& msg) {
    using namespace partner_care;
    CPartnerTalkMng::Instance().AnswerLineRequest(static_cast<int32_t>(msg.Get<PartnerId>()),
                                                  static_cast<int32_t>(msg.Get<TalkId>()));
    return 0;
}
