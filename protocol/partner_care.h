/*
 * Declares the field tags, layouts and handlers for the partner messages. Tags are shared between
 * layouts, so a change of one tag's width moves the fields after it in each message that lists it.
 * Several tags exist only to fill their place in a layout and are not read by the handlers.
 */
#pragma once
// The partner's care: the parameter preview (8573), AI mode and custom
// slots (8577, 8581, 8597), values, rank and timer (8591, 8593, 8594, 8595),
// automatic food and meals (8602, 8604) and the partner's talk lines (8607).
#include <cstdint>

#include "session/message_layout.h"

namespace partner_care {
// Holds the place of a field the handlers do not read; without it the fields after it would be
// read from the wrong position.
struct Ignored : wire::u32 {};
struct PreviewWords : wire::u32s<3> {};
struct PreviewWord : wire::u16 {};
struct PreviewBytes : wire::bytes<6> {};
// Nineteen values, which the handler splits into fifteen and four.
struct PreviewList : wire::u16s<19> {};
struct AiMode : wire::u8 {};
// Nonzero means the request was refused.
struct Failed : wire::u8 {};
struct P2 : wire::u8 {};
struct P1 : wire::u32 {};
struct Rank : wire::u8 {};
struct RankValue : wire::u16 {};
// Read as signed; zero or less ends the timer and the effect kept for it.
struct Timer : wire::u32 {};
struct SlotA : wire::u8 {};
struct SlotB : wire::u8 {};
// Read as a signed byte: negative values are error numbers that go into the text key.
struct Result : wire::u8 {};
// 0 takes the food off the automatic list and 1 puts it on.
struct Change : wire::u8 {};
struct FoodItemId : wire::u32 {};
// A separate type because PartnerMealMsg lists Ignored as well, and fields are looked up by their
// type.
struct Ignored2 : wire::u32 {};
struct MealNumber : wire::u16 {};
// Read as signed; a negative value means no meal and is stored as -1.
struct Meal : wire::u32 {};
struct IgnoredByte : wire::u8 {};
struct PartnerId : wire::u32 {};
struct TalkId : wire::u32 {};
}  // namespace partner_care

using PartnerParamPreviewMsg =
    wire::Msg<8573, partner_care::Ignored, partner_care::PreviewWords, partner_care::PreviewWord,
              partner_care::PreviewBytes, partner_care::PreviewList>;
using PartnerAIModeMsg = wire::Msg<8577, partner_care::Ignored, partner_care::AiMode, partner_care::Failed>;
using PartnerAICustomSlotResultMsg = wire::Msg<8581, partner_care::Failed, partner_care::Ignored>;
using PartnerValueP2Msg = wire::Msg<8591, partner_care::Ignored, partner_care::P2>;
using PartnerValueP1Msg = wire::Msg<8593, partner_care::Ignored, partner_care::P1>;
using PartnerRankMsg = wire::Msg<8594, partner_care::Ignored, partner_care::Rank, partner_care::RankValue>;
using PartnerTimerMsg = wire::Msg<8595, partner_care::Ignored, partner_care::Timer>;
using PartnerAICustomSelectMsg =
    wire::Msg<8597, partner_care::Ignored, partner_care::SlotA, partner_care::SlotB>;
using PartnerAutoFoodMsg = wire::Msg<8602, partner_care::Result, partner_care::Change, partner_care::FoodItemId>;
using PartnerMealMsg = wire::Msg<8604, partner_care::Result, partner_care::Ignored, partner_care::Ignored2,
                                 partner_care::MealNumber, partner_care::Meal, partner_care::IgnoredByte>;
using PartnerTalkRequestMsg = wire::Msg<8607, partner_care::PartnerId, partner_care::TalkId>;

// The effect of a partner's rank rising.
constexpr int32_t kPartnerRankUpEffect = 9960;

// Has no effect while the detail window is closed, as the preview is not kept elsewhere.
int32_t OnPartnerParamPreview(const RecordView<PartnerParamPreviewMsg>& msg);
int32_t OnPartnerAIMode(const RecordView<PartnerAIModeMsg>& msg);
int32_t OnPartnerAICustomSlotResult(const RecordView<PartnerAICustomSlotResultMsg>& msg);
int32_t OnPartnerValueP2(const RecordView<PartnerValueP2Msg>& msg);
int32_t OnPartnerValueP1(const RecordView<PartnerValueP1Msg>& msg);
// Plays kPartnerRankUpEffect when the new rank is above the stored one and the own player is
// present.
int32_t OnPartnerRank(const RecordView<PartnerRankMsg>& msg);
int32_t OnPartnerTimer(const RecordView<PartnerTimerMsg>& msg);
int32_t OnPartnerAICustomSelect(const RecordView<PartnerAICustomSelectMsg>& msg);
int32_t OnPartnerAutoFood(const RecordView<PartnerAutoFoodMsg>& msg);
// Can start the next feeding itself when automatic meals are on and no meal is running.
int32_t OnPartnerMeal(const RecordView<PartnerMealMsg>& msg);
int32_t OnPartnerTalkRequest(const RecordView<PartnerTalkRequestMsg>& msg);
