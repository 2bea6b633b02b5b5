/*
 * Ties each event-step message number to the layout of its fields and declares the handler that
 * takes a view of that record. The layouts mix plain wire types with small named field types, so
 * neighbouring fields of the same width can still be told apart by their C++ type. A received
 * record is viewed through its alias and handed to the handler whose parameter is that alias, so
 * the two have to change together.
 */
#pragma once
// The server's event commands that run in order with the client's own event
// steps: music, fades, choices, effects, motion flags, camera work, voice,
// scale and tint. Most post a deferred event for the event command run; a
// command with its deferred flag clear runs the same step at once.
#include <cstdint>

#include "session/message_layout.h"

namespace event_step {
// The structs in this namespace add no members to their wire base; changing a base changes the
// width of that field in every message that lists the struct. This one serves both 1514 and 1518.
struct Value : wire::u32 {};
struct Byte : wire::u8 {};
// Shared by 1536, 1557, 1561, 1563 and 1568. It is the last field in four of them, but in 1561
// more fields follow it, so its position cannot be assumed.
struct DeferredFlag : wire::u8 {};
struct Title : wire::bytes<256> {};
struct EntryFlags : wire::bytes<64> {};
struct Entries : wire::strs<95, 64> {};
struct Caption : wire::bytes<256> {};
struct OptionFlag : wire::u8 {};
struct TalkSeconds : wire::u32 {};
struct Owner : wire::u32 {};
struct EffectId : wire::u32 {};
struct EventKey : wire::u32 {};
struct CellX : wire::u8 {};
struct CellY : wire::u8 {};
struct Height : wire::u16 {};
struct Speed : wire::u32 {};
struct Shown : wire::u8 {};
struct Repeat : wire::u8 {};
struct Mode : wire::u32 {};
struct Flags : wire::u32 {};
struct Word16 : wire::u16 {};
struct Selector : wire::u8 {};
struct Script : wire::u32 {};
struct VoiceId : wire::u32 {};
struct TintMode : wire::u8 {};
struct TintMs : wire::u32 {};
struct TintForm : wire::u32 {};
}  // namespace event_step

using EventChoiceDefaultMsg = wire::Msg<1514, event_step::Value>;
using EventMusicPlayMsg = wire::Msg<1516, wire::u32, wire::u8, wire::u8, wire::u32>;
using EventMusicStopMsg = wire::Msg<1517>;
using EventMusicChangeMsg = wire::Msg<1518, event_step::Value>;
using EventChoiceMsg = wire::Msg<1526, event_step::Title, event_step::EntryFlags, event_step::Entries, event_step::Caption,
                                 event_step::OptionFlag, event_step::TalkSeconds>;
using EventFadeMsg = wire::Msg<1534, wire::rep<3, wire::u8>, wire::u32, wire::u8>;
using EventHidePlayerMsg = wire::Msg<1535, wire::u8, wire::u8>;
using EventEffectMsg =
    wire::Msg<1536, event_step::Owner, event_step::EffectId, event_step::EventKey, event_step::CellX, event_step::CellY,
              event_step::Height, event_step::Speed, event_step::Shown, event_step::Repeat, event_step::DeferredFlag>;
using EventMotionFlagsMsg = wire::Msg<1557, event_step::Mode, event_step::Flags, event_step::DeferredFlag>;
using EventCameraWorkMsg = wire::Msg<1561, wire::rep<6, wire::u16>, event_step::DeferredFlag, wire::u8,
                                     event_step::Selector, event_step::Word16, wire::u32>;
using EventCameraWorkStopMsg = wire::Msg<1562>;
using EventCameraScriptMsg = wire::Msg<1563, event_step::Script, event_step::DeferredFlag>;
using EventAbortMsg = wire::Msg<1564>;
using EventAckRequestMsg = wire::Msg<1565>;
using EventEffectStopMsg = wire::Msg<1568, event_step::EffectId, event_step::EventKey, event_step::DeferredFlag>;
using EventScaleMsg = wire::Msg<1569, wire::rep<4, wire::u32>>;
using EventVoiceMsg = wire::Msg<1570, event_step::VoiceId, event_step::Byte>;
using EventVoiceStopMsg = wire::Msg<1571, event_step::VoiceId>;
using EventScreenTintMsg = wire::Msg<1572, event_step::TintMode, event_step::TintMs, event_step::TintForm>;

int32_t OnEventChoiceDefault(const RecordView<EventChoiceDefaultMsg>& msg);
int32_t OnEventMusicPlay(const RecordView<EventMusicPlayMsg>& msg);
// The message has no fields, so its arrival is the whole command; the same holds for 1562, 1564
// and 1565.
int32_t OnEventMusicStop(const RecordView<EventMusicStopMsg>& msg);
int32_t OnEventMusicChange(const RecordView<EventMusicChangeMsg>& msg);
int32_t OnEventChoice(const RecordView<EventChoiceMsg>& msg);
int32_t OnEventFade(const RecordView<EventFadeMsg>& msg);
int32_t OnEventHidePlayer(const RecordView<EventHidePlayerMsg>& msg);
// Owner, effect id and event key are all 32-bit, so swapping two of them in the layout would still
// compile and only mix up their values.
int32_t OnEventEffect(const RecordView<EventEffectMsg>& msg);
int32_t OnEventMotionFlags(const RecordView<EventMotionFlagsMsg>& msg);
// The six leading 16-bit words form one repeated field, so they share a single field index and the
// deferred flag is field 1, not field 6.
int32_t OnEventCameraWork(const RecordView<EventCameraWorkMsg>& msg);
int32_t OnEventCameraWorkStop(const RecordView<EventCameraWorkStopMsg>& msg);
int32_t OnEventCameraScript(const RecordView<EventCameraScriptMsg>& msg);
int32_t OnEventAbort(const RecordView<EventAbortMsg>& msg);
int32_t OnEventAckRequest(const RecordView<EventAckRequestMsg>& msg);
// Names the effect by its id and event key alone; the owner that 1536 carries is not sent here.
int32_t OnEventEffectStop(const RecordView<EventEffectStopMsg>& msg);
// The four words are one repeated field, read by an index within field 0.
int32_t OnEventScale(const RecordView<EventScaleMsg>& msg);
int32_t OnEventVoice(const RecordView<EventVoiceMsg>& msg);
int32_t OnEventVoiceStop(const RecordView<EventVoiceStopMsg>& msg);
int32_t OnEventScreenTint(const RecordView<EventScreenTintMsg>& msg);
