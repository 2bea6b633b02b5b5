/*
 * Carries out the server's event commands, either at once or through the deferred event queue. NPC
 * show and hide commands are queued while an event runs, the window, web page and image commands
 * when their message asks for it, and several others always. A queued command is a row of 32-bit
 * words, and RunQueuedEventCommand later reads some of these rows back by position. The word order
 * in a handler and the indexes in that function must therefore change together.
 */
#include "protocol/event_script.h"

#include <array>
#include <string>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "game/npc_events.h"
#include "game/server_events.h"
#include "protocol/event_words.h"
#include "protocol/game_support.h"
#include "protocol/story_field.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "session/server_link.h"
#include "windows/garden/labo_window.h"
#include "windows/login/event_windows.h"
#include "windows/login/info_images.h"
#include "windows/partner/partner_proof.h"
#include "windows/social/browser_window.h"

namespace {

constexpr size_t kInputTitleUnits = 32;
constexpr size_t kAddressChars = 256;
constexpr size_t kWindowTextChars = 64;
constexpr size_t kImageTextChars = 260;
constexpr int32_t kOwnMotionNone = -1;

// Stays 0 until the first answer arrives, and an event start does not reset it.
uint32_t g_eventRequestValue = 0;

// The bit lives in the shared client state word and is set by OnEventStart, so the result can
// change between two messages.
bool EventRunning() { return (ClientStateWord & kClientStateInEvent) != 0; }

// A byte or 16-bit value widened with its sign.
uint32_t Sx8(uint8_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
// Keeps negative values intact through the unsigned queue words: 0xFFFE becomes 0xFFFFFFFE, which
// Value turns back into -2, where plain widening would give 65534.
uint32_t Sx16(uint16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// The leading 0 word shifts the NPC id to index 1, where RunQueuedEventCommand looks for it.
void ShowNpc(uint32_t npc) {
    if (EventRunning()) {
        EventWords().Word(0).Word(npc).Post(COMM_NPCAPPEAR2);
    } else {
        ShowEventNpc(static_cast<int32_t>(npc));
    }
}

// A motion of -1 travels as 0xFFFFFFFF and is -1 again once Value has narrowed it, so both paths
// pass the same number on.
void ShowNpcAt(uint32_t npc, uint8_t x, uint8_t y, uint8_t direction, int32_t motion) {
    if (EventRunning()) {
        EventWords().Word(0).Word(npc).Word(x).Word(y).Word(direction).Word(static_cast<uint32_t>(motion))
            .Post(COMM_NPCAPPEAR3);
    } else {
        ShowEventNpcAt(static_cast<int32_t>(npc), x, y, direction, motion);
    }
}

// Has to choose its path as the show helpers do: a direct hide during an event would overtake a
// show of the same NPC still waiting in the queue.
void HideNpc(uint32_t npc) {
    if (EventRunning()) {
        EventWords().Word(0).Word(npc).Post(COMM_NPCDISAPPEAR);
    } else {
        HideEventNpc(static_cast<int32_t>(npc));
    }
}

std::u16string OwnName() { return GetMyPlayerCreateValues().name; }

// A word missing at the end of a short record reads as 0, so the executors need no length checks
// of their own.
int32_t Value(const std::vector<int64_t>& values, size_t i) {
    return i < values.size() ? static_cast<int32_t>(values[i]) : 0;
}

}  // namespace

uint32_t GetEventRequestValue() { return g_eventRequestValue; }

int32_t OnEventStart(const RecordView<EventStartMsg>&) {
    // A second start during an event is ignored; going on would wipe the state of the event in
    // progress.
    if (EventRunning()) return 0;
    ClientStateWord |= kClientStateInEvent;
    GetServerEventState() = ServerEventState{};
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* own = manager ? manager->GetMyPlayerChara() : nullptr;
    if (own) {
        // Idle comes first, then the server is told where the character stands. Position is cut to
        // whole 16-bit units, so 120.7 is sent as 120, and the last argument is 7 in run style and
        // 6 otherwise.
        own->ReturnToIdle();
        const Vector3 p = own->GetPosition();
        SendMove(static_cast<int16_t>(p.x), static_cast<int16_t>(p.z), static_cast<int32_t>(own->GetDirection()),
                 own->GetRunStyle() ? 7 : 6);
    }
    // Posted even without an own character, with 0 as the object id.
    EventWords().Word(own ? own->GetObjectId() : 0).Post(COMM_EVENTSTART);
    return 0;
}

int32_t OnNpcShow(const RecordView<NpcShowMsg>& msg) {
    ShowNpc(msg.Get<event_script::NpcId>());
    return 0;
}

int32_t OnNpcShowAt(const RecordView<NpcShowAtMsg>& msg) {
    ShowNpcAt(msg.Get<event_script::NpcId>(), msg.Get<1>(), msg.Get<2>(), msg.Get<3>(), kOwnMotionNone);
    return 0;
}

int32_t OnNpcHide(const RecordView<NpcHideMsg>& msg) {
    HideNpc(msg.Get<event_script::NpcId>());
    return 0;
}

int32_t OnNpcShowList(const RecordView<NpcShowListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<event_script::NpcIds>();
    const wire::ByteSpan flags = msg.Get<event_script::Flags>();
    // Ids and flags are paired by index, so an empty list or unequal counts drop the whole record
    // before any NPC is touched.
    if (ids.count < 1 || ids.count != flags.count) return 0;
    for (int32_t i = 0; i < ids.count; ++i) {
        // Only 1 shows the NPC; every other flag value hides it.
        if (flags.data[i] == 1) {
            ShowNpc(ids[i]);
        } else {
            HideNpc(ids[i]);
        }
    }
    return 0;
}

int32_t OnNpcShowAtList(const RecordView<NpcShowAtListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<event_script::NpcIds>();
    // One repeated field holds four byte lists: flags, cells x, cells y and directions, in that
    // order.
    const wire::ByteSpan flags = msg.Get<1>(0);
    const wire::ByteSpan xs = msg.Get<1>(1);
    const wire::ByteSpan ys = msg.Get<1>(2);
    const wire::ByteSpan directions = msg.Get<1>(3);
    const wire::Span<uint16_t> motions = msg.Get<event_script::Motions>();
    if (ids.count < 1 || ids.count != flags.count) return 0;
    // Every list an entry reads must hold it; a shorter one drops the record.
    if (xs.count < ids.count || ys.count < ids.count || directions.count < ids.count || motions.count < ids.count) {
        return 0;
    }
    for (int32_t i = 0; i < ids.count; ++i) {
        if (flags.data[i] == 1) {
            ShowNpcAt(ids[i], xs.data[i], ys.data[i], directions.data[i], motions[i]);
        } else {
            HideNpc(ids[i]);
        }
    }
    return 0;
}

int32_t OnEventRequestDone(const RecordView<EventRequestDoneMsg>& msg) {
    // Keeps the answer for GetEventRequestValue and clears the session's NPC access mark in the
    // same step.
    g_eventRequestValue = msg.Get<event_script::EventValue>();
    GetGameSession().npcAccess = 0;
    return 0;
}

int32_t OnNpcPicture(const RecordView<NpcPictureMsg>& msg) {
    // Queued whether or not an event runs, with the NPC id at index 1 and the picture at index 2.
    EventWords().Word(0).Word(msg.Get<event_script::NpcId>()).Word(msg.Get<event_script::PictureId>())
        .Post(COMM_CHG_NPCFIGURE);
    return 0;
}

int32_t OnNpcMove(const RecordView<NpcMoveMsg>& msg) {
    // The wire code is converted here, before queuing, so the executor gets a finished direction
    // and must not convert it again.
    const auto direction = NpcMoveDirection(static_cast<int8_t>(msg.Get<4>()));
    // The ten words match the fields of NpcMoveOrder as the executor fills them. The third value
    // of the repeated field goes in after the single byte that follows it on the wire, because the
    // motion flag is read at index 7 and the speed in tenths at index 8.
    EventWords()
        .Word(msg.Get<event_script::NpcId>())
        .Word(Sx8(msg.Get<1>()))
        .Word(Sx8(msg.Get<2>()))
        .Word(Sx16(msg.Get<3>()))
        .Word(static_cast<uint32_t>(direction))
        .Word(Sx16(msg.Get<5>(0)))
        .Word(Sx16(msg.Get<5>(1)))
        .Word(Sx8(msg.Get<6>()))
        .Word(Sx16(msg.Get<5>(2)))
        .Word(Sx16(msg.Get<7>()))
        .Post(COMM_NPCMOVE);
    return 0;
}

int32_t OnEventLoopSoundStart(const RecordView<EventLoopSoundStartMsg>& msg) {
    EventWords()
        .Word(OwnPlayerIdOrZero())
        .Word(0)
        .Word(msg.Get<event_script::SoundId>())
        .Word(Sx8(msg.Get<1>()))
        .Word(Sx8(msg.Get<2>()))
        .Word(msg.Get<3>())
        .Word(Sx8(msg.Get<4>()))
        .Post(COMM_JINGLE);
    return 0;
}

int32_t OnEventLoopSoundStop(const RecordView<EventLoopSoundStopMsg>&) {
    EventWords().Word(OwnPlayerIdOrZero()).Post(COMM_JINGLE_STOP);
    return 0;
}

int32_t OnEventTextInput(const RecordView<EventTextInputMsg>& msg) {
    const std::u16string title = ReceivedText(msg.Get<event_script::Title>().Text(), kInputTitleUnits - 1 + 1);
    // The title is posted with a fixed count of 32 units, unlike the image texts, which are posted
    // with their own lengths.
    EventWords()
        .Word(OwnPlayerIdOrZero())
        .Word(msg.Get<event_script::Mode>())
        .Units(title, kInputTitleUnits)
        .Post(COMM_INPUTSTRING);
    return 0;
}

int32_t OnEventOpenWindow(const RecordView<EventOpenWindowMsg>& msg) {
    // The four values share one repeated field, so they are told apart by position alone.
    const uint32_t open = msg.Get<0>(0), id = msg.Get<0>(1), x = msg.Get<0>(2), y = msg.Get<0>(3);
    if (msg.Get<event_script::Deferred>() != 0) {
        EventWords().Word(open).Word(id).Word(x).Word(y).Post(COMM_INTERFACE_OPEN);
    } else {
        OpenWindowById(static_cast<int32_t>(open), static_cast<int32_t>(id), static_cast<int32_t>(x),
                       static_cast<int32_t>(y));
    }
    return 0;
}

int32_t OnEventWebPage(const RecordView<EventWebPageMsg>& msg) {
    const std::u16string address = ReceivedText(msg.Get<event_script::Address>().Text(), kAddressChars + 1);
    const auto x = static_cast<int32_t>(msg.Get<1>(0)), y = static_cast<int32_t>(msg.Get<1>(1));
    const auto w = static_cast<int32_t>(msg.Get<1>(2)), h = static_cast<int32_t>(msg.Get<1>(3));
    if (msg.Get<event_script::Deferred>() != 0) {
        // The address does not travel in the queue record. It waits in this shared string, and the
        // queued command carries only the rectangle.
        EventWebPageAddress() = address;
        EventWords().Word(static_cast<uint32_t>(x)).Word(static_cast<uint32_t>(y)).Word(static_cast<uint32_t>(w))
            .Word(static_cast<uint32_t>(h)).Post(COMM_WEBBROWSER_OPEN);
    } else {
        OpenBrowserWindow(u"", address, w, h, x, y, 0);
    }
    return 0;
}

int32_t OnPartnerProofWindow(const RecordView<PartnerProofWindowMsg>& msg) {
    CPartnerProofWnd& window = CPartnerProofWnd::Instance();
    // Mode 1 opens and 0 closes; other values change nothing.
    switch (msg.Get<event_script::Mode>()) {
        case 1: window.Open(OwnName(), ReceivedText(msg.Get<event_script::ShortText>().Text(), kWindowTextChars + 1)); break;
        case 0: window.Close(); break;
        default: break;
    }
    return 0;
}

int32_t OnLaboWindow(const RecordView<LaboWindowMsg>& msg) {
    switch (msg.Get<event_script::Mode>()) {
        case 1: {
            // Both strings are named locals because the window call takes raw pointers into them,
            // which must stay valid until it returns.
            const std::u16string text = ReceivedText(msg.Get<event_script::ShortText>().Text(), kWindowTextChars + 1);
            const std::u16string name = OwnName();
            OpenElekitelLaboWnd(static_cast<int32_t>(msg.Get<1>()), static_cast<int32_t>(msg.Get<2>()), text.c_str(),
                                name.c_str());
            break;
        }
        case 0: CloseElekitelLaboWnd(); break;
        default: break;
    }
    return 0;
}

int32_t OnImageWindow(const RecordView<ImageWindowMsg>& msg) {
    const std::u16string text1 = ReceivedText(msg.Get<event_script::Text1>().Text(), kImageTextChars - 1 + 1);
    const std::u16string text2 = ReceivedText(msg.Get<event_script::Text2>().Text(), kImageTextChars - 1 + 1);
    if (msg.Get<event_script::Deferred>() != 0) {
        // The two lengths stand before the texts so that a reader can tell where the first one
        // ends. Each counts one extra unit: texts of 3 and 2 units give lengths 4 and 3, followed
        // by 7 units.
        EventWords()
            .Word(1)
            .Word(msg.Get<1>())
            .Word(msg.Get<2>())
            .Word(static_cast<uint32_t>(text1.size() + 1))
            .Word(static_cast<uint32_t>(text2.size() + 1))
            .Units(text1, text1.size() + 1)
            .Units(text2, text2.size() + 1)
            .Post(COMM_IMAGE_SHOW);
        return 0;
    }
    OpenInfoImage(text1, text2, static_cast<int32_t>(msg.Get<1>()), static_cast<int32_t>(msg.Get<2>()));
    return 0;
}

int32_t OnImageWindowClose(const RecordView<ImageWindowCloseMsg>&) {
    // The first word tells the two uses of this code apart: 1 shows, 0 closes. The close is always
    // queued, so it cannot overtake a show that was deferred before it.
    EventWords().Word(0).Post(COMM_IMAGE_SHOW);
    return 0;
}

// Each case reads the words its handler posted, and true means only that the code was known, not
// that the action succeeded.
bool RunQueuedEventCommand(int32_t code, const std::vector<int64_t>& v, const std::u16string&) {
    switch (code) {
        case COMM_CHG_NPCFIGURE: SetEventNpcPicture(Value(v, 1), Value(v, 2)); return true;
        case COMM_NPCAPPEAR2: ShowEventNpc(Value(v, 1)); return true;
        case COMM_NPCAPPEAR3:
            ShowEventNpcAt(Value(v, 1), Value(v, 2), Value(v, 3), Value(v, 4), Value(v, 5));
            return true;
        case COMM_NPCDISAPPEAR: HideEventNpc(Value(v, 1)); return true;
        // This record has no leading 0 word, so the NPC id is at index 0 here and not at 1.
        case COMM_NPCMOVE: {
            NpcMoveOrder o;
            o.npcId = Value(v, 0);
            o.cellX = Value(v, 1);
            o.cellY = Value(v, 2);
            o.speed = Value(v, 3);
            o.direction = Value(v, 4);
            o.moveKind = Value(v, 5);
            o.motion = Value(v, 6);
            o.motionFlag = Value(v, 7);
            o.motionSpeedTenths = Value(v, 8);
            o.lastValue = Value(v, 9);
            MoveEventNpc(o);
            return true;
        }
        case COMM_WEBBROWSER_OPEN:
            // The queue holds x, y, width, height, but the call wants the size first, hence the
            // indexes 2, 3, 0, 1.
            OpenBrowserWindow(u"", EventWebPageAddress(), Value(v, 2), Value(v, 3), Value(v, 0), Value(v, 1), 0);
            return true;
        case COMM_INTERFACE_OPEN:
            OpenWindowById(Value(v, 0), Value(v, 1), Value(v, 2), Value(v, 3));
            return true;
        case COMM_STORY_FIELD_CAPTURE: RunStoryFieldRoomStateEvent(v); return true;
        default: return false;
    }
}
