/*
 * Gives each message its wire layout and declares one handler for it. Handlers read a field by its
 * type or, mostly for unnamed fields, by its position, so inserting a field into such a message
 * shifts the indexes its handler uses. Several signed values travel in unsigned fields, and the
 * handlers cast them back. In the emotion messages, the A forms carry actions and the B forms
 * emotions.
 */
#pragma once
// Emotions and motions the player owns, the motion try window, the face
// change view, transmigration, the castle siege registration and result,
// the military gauge, floating numbers over characters and the player's
// option flags.
#include <cstdint>

#include "session/message_layout.h"

namespace emotion_opt {
// Sixteen words give 512 bits, the same bound that the handlers apply to a single added bit.
struct WordsB : wire::u32s<16> {};
// Three words, 96 bits, for the owned actions, which are kept apart from the emotions in WordsB.
struct WordsA : wire::u32s<3> {};
struct Bit16 : wire::u16 {};
// A set top bit marks an error, and the action bit sent with it is then ignored.
struct Flags8 : wire::u8 {};
struct Bit32 : wire::u32 {};
struct Motion : wire::u32 {};
struct Result : wire::u32 {};
struct Motion16 : wire::u16 {};
// Negative when read as int8_t means a refusal: 0xFF is -1.
struct Result8 : wire::u8 {};
struct PlayerId : wire::u32 {};
struct Face : wire::u16 {};
// In the face change opening this is the item to offer, and a negative value makes the handler
// ignore the message.
struct Value : wire::u32 {};
struct Layout : wire::u8 {};
struct Rewards : wire::bytes<10> {};
struct Reward : wire::u8 {};
// Used only when the Result8 sent before it has no error bit.
struct Level : wire::u8 {};
// Compared with the own player's team bits; 0 means a draw.
struct WinnerBits : wire::u32 {};
struct GaugeValues : wire::u32s<4> {};
struct Kind : wire::u8 {};
// The gauge message ends in two lists of two values, this one at index 5 and an unnamed one at
// index 6. The handler reads both by index.
struct Pair : wire::u16s<2> {};
struct CharaId : wire::u32 {};
struct Number : wire::u32 {};
struct OptionFlags : wire::u32 {};
}  // namespace emotion_opt

using EmotionSetBMsg = wire::Msg<7400, emotion_opt::WordsB>;
using EmotionBitBMsg = wire::Msg<7401, emotion_opt::Bit16>;
using MotionTryOpenMsg = wire::Msg<7402, emotion_opt::Motion>;
using MotionTryResultMsg = wire::Msg<7404, emotion_opt::Result, emotion_opt::Motion16>;
using FaceChangeViewAnswerMsg = wire::Msg<7411, emotion_opt::Result8>;
using CharaFaceMsg = wire::Msg<7415, emotion_opt::PlayerId, emotion_opt::Face>;
using EmotionSetAMsg = wire::Msg<7430, emotion_opt::WordsA>;
using FaceChangeViewOpenMsg = wire::Msg<7431, emotion_opt::Value>;
using EmotionBitAMsg = wire::Msg<7434, emotion_opt::Flags8, emotion_opt::Bit32>;
using TransMigrationInfoMsg = wire::Msg<7901, emotion_opt::Layout, emotion_opt::Rewards>;
using TransMigrationRewardResultMsg = wire::Msg<7904, emotion_opt::Result8, emotion_opt::Reward, emotion_opt::Value>;
using TransMigrationResultMsg = wire::Msg<7906, emotion_opt::Result8, emotion_opt::Level>;
using CastleWarRegistrationMsg = wire::Msg<4105, wire::rep<3, wire::u32>>;
using CastleWarResultMsg = wire::Msg<4110, emotion_opt::WinnerBits>;
using MilitaryGaugeMsg = wire::Msg<7041, emotion_opt::GaugeValues, wire::u32, wire::u32, emotion_opt::Kind,
                                   wire::rep<6, wire::u32>, emotion_opt::Pair, wire::u16s<2>>;
using CharaNumberMsg = wire::Msg<3900, emotion_opt::CharaId, emotion_opt::Number, wire::u8>;
using PlayerOptionFlagsMsg = wire::Msg<6751, emotion_opt::OptionFlags>;

int32_t OnEmotionSetB(const RecordView<EmotionSetBMsg>& msg);
int32_t OnEmotionBitB(const RecordView<EmotionBitBMsg>& msg);
int32_t OnMotionTryOpen(const RecordView<MotionTryOpenMsg>& msg);
int32_t OnMotionTryResult(const RecordView<MotionTryResultMsg>& msg);
int32_t OnFaceChangeViewAnswer(const RecordView<FaceChangeViewAnswerMsg>& msg);
int32_t OnCharaFace(const RecordView<CharaFaceMsg>& msg);
int32_t OnEmotionSetA(const RecordView<EmotionSetAMsg>& msg);
int32_t OnFaceChangeViewOpen(const RecordView<FaceChangeViewOpenMsg>& msg);
int32_t OnEmotionBitA(const RecordView<EmotionBitAMsg>& msg);
// Needs an own player; without one the message has no effect.
int32_t OnTransMigrationInfo(const RecordView<TransMigrationInfoMsg>& msg);
int32_t OnTransMigrationRewardResult(const RecordView<TransMigrationRewardResultMsg>& msg);
int32_t OnTransMigrationResult(const RecordView<TransMigrationResultMsg>& msg);
// The three words are the seconds and two counts, all read as signed; seconds of -1 end the
// registration.
int32_t OnCastleWarRegistration(const RecordView<CastleWarRegistrationMsg>& msg);
int32_t OnCastleWarResult(const RecordView<CastleWarResultMsg>& msg);
int32_t OnMilitaryGauge(const RecordView<MilitaryGaugeMsg>& msg);
int32_t OnCharaNumber(const RecordView<CharaNumberMsg>& msg);
int32_t OnPlayerOptionFlags(const RecordView<PlayerOptionFlagsMsg>& msg);
