#pragma once
// The server's event commands while the player talks to an NPC, touches an
// object or steps on an event cell: the event start, NPCs appearing,
// vanishing, walking and changing their picture, event loop sounds, text
// input, windows, web pages, the tutorial guide and the picture window.
// Most commands act at once, or are queued behind the event's earlier
// commands while an event runs (or when the message asks for it).
#include <cstdint>
#include <string>
#include <vector>

#include "session/message_layout.h"

namespace event_script {
struct NpcId : wire::u32 {};
struct NpcIds : wire::u32s<100> {};
struct Flags : wire::bytes<100> {};
struct Motions : wire::u16s<100> {};
struct EventValue : wire::u32 {};
struct PictureId : wire::u32 {};
struct SoundId : wire::u32 {};
struct Title : wire::bytes<256> {};
struct Mode : wire::u32 {};
struct Deferred : wire::u8 {};
struct Address : wire::bytes<256> {};
struct ShortText : wire::bytes<64> {};
struct GuideIds : wire::u32s<3> {};
struct Text1 : wire::bytes<256> {};
struct Text2 : wire::bytes<128> {};
}  // namespace event_script

using EventStartMsg = wire::Msg<1500>;
using NpcShowMsg = wire::Msg<1503, event_script::NpcId>;
using NpcShowAtMsg = wire::Msg<1504, event_script::NpcId, wire::u8, wire::u8, wire::u8>;
using NpcHideMsg = wire::Msg<1505, event_script::NpcId>;
using NpcShowListMsg = wire::Msg<1506, event_script::NpcIds, event_script::Flags>;
// Ids, show flags, cells x, cells y, direction codes, motions.
using NpcShowAtListMsg =
    wire::Msg<1507, event_script::NpcIds, wire::rep<4, wire::bytes<100>>, event_script::Motions>;
using EventRequestDoneMsg = wire::Msg<1511, event_script::EventValue, wire::u32>;
using NpcPictureMsg = wire::Msg<1512, event_script::NpcId, event_script::PictureId>;
// NPC, cell x, cell y, speed, direction code, move kind, motion, motion
// speed (tenths), motion flag, last value.
using NpcMoveMsg = wire::Msg<1513, event_script::NpcId, wire::u8, wire::u8, wire::u16, wire::u8,
                             wire::rep<3, wire::u16>, wire::u8, wire::u16>;
using EventLoopSoundStartMsg =
    wire::Msg<1522, event_script::SoundId, wire::u8, wire::u8, wire::u32, wire::u8>;
using EventLoopSoundStopMsg = wire::Msg<1523>;
using EventTextInputMsg = wire::Msg<1524, event_script::Title, event_script::Mode>;
// Open flag, window id, x, y, deferred flag.
using EventOpenWindowMsg = wire::Msg<1542, wire::rep<4, wire::u32>, event_script::Deferred>;
// Deferred flag, x, y, width, height, address.
using EventWebPageMsg = wire::Msg<1543, event_script::Deferred, wire::rep<4, wire::u32>, event_script::Address>;
using PartnerProofWindowMsg = wire::Msg<1545, event_script::Mode, event_script::ShortText>;
using LaboWindowMsg = wire::Msg<1546, event_script::Mode, wire::u32, wire::u32, event_script::ShortText>;
using ImageWindowMsg =
    wire::Msg<1660, event_script::Text1, wire::u32, wire::u32, event_script::Text2, event_script::Deferred>;
using ImageWindowCloseMsg = wire::Msg<1661>;

int32_t OnEventStart(const RecordView<EventStartMsg>& msg);
int32_t OnNpcShow(const RecordView<NpcShowMsg>& msg);
int32_t OnNpcShowAt(const RecordView<NpcShowAtMsg>& msg);
int32_t OnNpcHide(const RecordView<NpcHideMsg>& msg);
int32_t OnNpcShowList(const RecordView<NpcShowListMsg>& msg);
int32_t OnNpcShowAtList(const RecordView<NpcShowAtListMsg>& msg);
int32_t OnEventRequestDone(const RecordView<EventRequestDoneMsg>& msg);
int32_t OnNpcPicture(const RecordView<NpcPictureMsg>& msg);
int32_t OnNpcMove(const RecordView<NpcMoveMsg>& msg);
int32_t OnEventLoopSoundStart(const RecordView<EventLoopSoundStartMsg>& msg);
int32_t OnEventLoopSoundStop(const RecordView<EventLoopSoundStopMsg>& msg);
int32_t OnEventTextInput(const RecordView<EventTextInputMsg>& msg);
int32_t OnEventOpenWindow(const RecordView<EventOpenWindowMsg>& msg);
int32_t OnEventWebPage(const RecordView<EventWebPageMsg>& msg);
int32_t OnPartnerProofWindow(const RecordView<PartnerProofWindowMsg>& msg);
int32_t OnLaboWindow(const RecordView<LaboWindowMsg>& msg);
int32_t OnImageWindow(const RecordView<ImageWindowMsg>& msg);
int32_t OnImageWindowClose(const RecordView<ImageWindowCloseMsg>& msg);

// The event value of the last event request answer (message 1511), which
// the crop information window reads.
uint32_t GetEventRequestValue();

// The executors of the queued commands these messages post that act on NPCs
// and the event windows (codes 17, 30-33, 43, 46), run with the
// queued data words (the picture window's texts as `text`, two lines).
// False for any other code.
bool RunQueuedEventCommand(int32_t code, const std::vector<int64_t>& values, const std::u16string& text);
