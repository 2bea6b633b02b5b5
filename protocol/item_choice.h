#pragma once
// Item lists for the selection, repair, special-open and free shop windows,
// the answer to the player's choice, and the continue offer.
#include <cstdint>

#include "session/message_layout.h"

namespace item_choice_msgs {
struct Title : wire::bytes<256> {};
struct Values : wire::u32s<100> {};
struct Counts : wire::u16s<100> {};
struct Kind : wire::u8 {};
struct Value : wire::u8 {};
struct SecondText : wire::bytes<256> {};
struct Result : wire::u32 {};  // read as i32
struct Ignored32 : wire::u32 {};
struct Ignored16 : wire::u16 {};
struct ItemId : wire::u32 {};
struct Amounts : wire::rep<2, wire::u32> {};
struct OfferResult : wire::u8 {};
inline constexpr int32_t kDeferredItemList = 58;
}  // namespace item_choice_msgs

using ItemSelectListMsg =
    wire::Msg<1529, item_choice_msgs::Title, item_choice_msgs::Values, item_choice_msgs::Counts,
              item_choice_msgs::Kind, item_choice_msgs::Value, item_choice_msgs::SecondText>;
using ItemChoiceResultMsg =
    wire::Msg<1531, item_choice_msgs::Result, item_choice_msgs::Ignored32, item_choice_msgs::Ignored16>;
using ContinueOfferMsg =
    wire::Msg<1548, item_choice_msgs::ItemId, item_choice_msgs::Amounts, item_choice_msgs::OfferResult>;

int32_t OnItemSelectList(const RecordView<ItemSelectListMsg>& msg);
int32_t OnItemChoiceResult(const RecordView<ItemChoiceResultMsg>& msg);
int32_t OnContinueOffer(const RecordView<ContinueOfferMsg>& msg);
