/*
 * Defines the wire fields and message aliases for iris cards and declares the handlers that take
 * them. Results come in two widths, a byte and a 32-bit word, and both are unsigned on the wire;
 * handlers that tell errors apart cast them to signed first. The list sizes are upper limits, and
 * the received count says how many entries are present. Tags are shared between messages, so
 * changing the type of one alters every alias that lists it.
 */
#pragma once
// Iris cards: the event card selection results (1532, 1533), the card slot
// replacement answers and data (7601-7628), the combination results (7631,
// 7633) and the card lottery (7640, 7642).
#include <cstdint>

#include "session/message_layout.h"

namespace iris_card {
// Read as a signed byte: 255 is -1 and 254 is -2.
struct SmallResult : wire::u8 {};
// Cast to a signed word where negative errors matter; the lock and unlock answers only compare it
// with 0.
struct Result : wire::u32 {};
// Passed to the combination panel and kept as the context of the slot state.
struct Mode : wire::u8 {};
// This list and the next two fill the ids, values and levels of the slot state, each copied by its
// own count.
struct CardSerials : wire::u32s<150> {};
struct CardSlots : wire::u16s<150> {};
struct CardKinds : wire::bytes<150> {};
// Becomes the release ids of the slot state, and the list after it the release values.
struct ItemSerials : wire::u32s<100> {};
struct ItemValues : wire::u32s<100> {};
// Becomes the combination ids.
struct Values1 : wire::u16s<6> {};
// The seven attack values of the slot state; Values3 holds the seven defence values.
struct Values2 : wire::u16s<7> {};
struct Values3 : wire::u16s<7> {};
// Only travels on in the deferred event; an immediate opening does not use it.
struct LotteryValue : wire::u32 {};
struct ItemIds : wire::u32s<10> {};
// 0 opens the lottery window immediately, any other value posts the event instead.
struct Deferred : wire::u8 {};
struct GachaValues : wire::rep<4, wire::u32> {};  // result, three values not read
}  // namespace iris_card

using CardSelectPutResultMsg = wire::Msg<1532, iris_card::SmallResult>;
using CardSelectRemoveResultMsg = wire::Msg<1533, iris_card::SmallResult>;
using CardReplaceOpenResultMsg = wire::Msg<7601, iris_card::Result>;
using CardInsertResultMsg = wire::Msg<7607, iris_card::Result>;
using CardRemoveResultMsg = wire::Msg<7612, iris_card::Result>;
using CardClearResultMsg = wire::Msg<7614, iris_card::SmallResult>;
using CardPutResultMsg = wire::Msg<7617, iris_card::Result>;
using CardReplaceDataMsg =
    wire::Msg<7621, iris_card::Mode, iris_card::CardSerials, iris_card::CardSlots, iris_card::CardKinds,
              iris_card::ItemSerials, iris_card::ItemValues, iris_card::Values1, iris_card::Values2, iris_card::Values3>;
using CardSlotLockResultMsg = wire::Msg<7626, iris_card::Result>;
using CardSlotUnlockResultMsg = wire::Msg<7628, iris_card::Result>;
using CardCombineSelectResultMsg = wire::Msg<7631, iris_card::SmallResult>;
using CardCombineResultMsg = wire::Msg<7633, iris_card::SmallResult>;
using IrisGachaOpenMsg = wire::Msg<7640, iris_card::LotteryValue, iris_card::ItemIds, iris_card::Deferred>;
using IrisGachaResultMsg = wire::Msg<7642, iris_card::GachaValues, iris_card::ItemIds>;

// Deferred event 50 opens the lottery window later.
constexpr int32_t kEventIrisGacha = 50;

int32_t OnCardSelectPutResult(const RecordView<CardSelectPutResultMsg>& msg);
int32_t OnCardSelectRemoveResult(const RecordView<CardSelectRemoveResultMsg>& msg);
int32_t OnCardReplaceOpenResult(const RecordView<CardReplaceOpenResultMsg>& msg);
int32_t OnCardInsertResult(const RecordView<CardInsertResultMsg>& msg);
int32_t OnCardRemoveResult(const RecordView<CardRemoveResultMsg>& msg);
int32_t OnCardClearResult(const RecordView<CardClearResultMsg>& msg);
int32_t OnCardPutResult(const RecordView<CardPutResultMsg>& msg);
// Does nothing to the replacement window unless it is open, so data arriving earlier is not kept
// for it.
int32_t OnCardReplaceData(const RecordView<CardReplaceDataMsg>& msg);
int32_t OnCardSlotLockResult(const RecordView<CardSlotLockResultMsg>& msg);
int32_t OnCardSlotUnlockResult(const RecordView<CardSlotUnlockResultMsg>& msg);
int32_t OnCardCombineSelectResult(const RecordView<CardCombineSelectResultMsg>& msg);
int32_t OnCardCombineResult(const RecordView<CardCombineResultMsg>& msg);
int32_t OnIrisGachaOpen(const RecordView<IrisGachaOpenMsg>& msg);
int32_t OnIrisGachaResult(const RecordView<IrisGachaResultMsg>& msg);
