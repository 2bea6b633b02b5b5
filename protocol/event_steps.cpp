/*
 * Translates the server's event steps, such as music, choices, fades, effects, camera work and
 * voice, into word records for the event commands. Most are posted to the queue to run in order,
 * while a few carry a flag that lets them run at once. The choice step also fills a table shared
 * with the choice window, and the abort step ends the event and empties the queue. The order of
 * words in each record is what the command's reader depends on.
 */
#include "protocol/event_steps.h"

#include <algorithm>

#include "chara/chara_mng_services.h"
#include "game/server_events.h"
#include "protocol/event_words.h"
#include "protocol/game_support.h"
#include "session/server_link.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/login_stamp.h"

namespace {

// Second word of each music record, after the own player's id.
enum MusicKind : uint32_t { kMusicPlay = 0, kMusicStop = 1, kMusicChange = 2 };

// The largest whole second count that fits: 2147483 * 1000 is 2147483000, while one second more
// would exceed 2147483647.
constexpr uint32_t kTalkSecondsMax = 2147483;  // INT32_MAX / 1000
constexpr uint32_t kTintWhite = 0xC4FFFFFFu;   // alpha 196, white
constexpr uint32_t kTintSepia = 0xC0C4972Fu;   // alpha 192, 196 151 47

// Sign extension for the queue words: 0xFF becomes 0xFFFFFFFF, that is -1, and not 255.
uint32_t SignedByte(uint8_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
uint32_t SignedWord(uint16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// Queued for the event run, or run at once when the server asks for no wait.
void PostOrRun(const EventWords& words, int32_t code, bool deferred) {
    if (deferred) {
        words.Post(code);
    } else {
        // Takes the same bytes the queue would have received, so a command needs just one record
        // layout for both paths.
        RunEventCommand(code, words.Bytes().data(), words.Bytes().size());
    }
}

// Shared by the stop message and by a change to 0, so both queue the same record; the last word is
// a plain 0 where a change carries its value.
EventWords MusicStop() { return EventWords().Word(OwnPlayerIdOrZero()).Word(kMusicStop).Word(0); }

}  // namespace

// The portrait group the event's talk lines and its choice window show
// (-1 none) until the event ends.
int32_t OnEventChoiceDefault(const RecordView<EventChoiceDefaultMsg>& msg) {
    SetTalkContext(msg.Get<event_step::Value>());
    return 0;
}

int32_t OnEventMusicPlay(const RecordView<EventMusicPlayMsg>& msg) {
    EventWords()
        .Word(OwnPlayerIdOrZero())
        .Word(kMusicPlay)
        .Word(msg.Get<0>())
        .Word(msg.Get<1>())
        .Word(msg.Get<2>())
        .Word(msg.Get<3>())
        .Post(COMM_RECV_MUSIC);
    return 0;
}

int32_t OnEventMusicStop(const RecordView<EventMusicStopMsg>&) {
    MusicStop().Post(COMM_RECV_MUSIC);
    return 0;
}

int32_t OnEventMusicChange(const RecordView<EventMusicChangeMsg>& msg) {
    const uint32_t value = msg.Get<event_step::Value>();
    // A change to 0 means silence and is sent as a stop.
    if (value == 0) {
        MusicStop().Post(COMM_RECV_MUSIC);
    } else {
        EventWords().Word(OwnPlayerIdOrZero()).Word(kMusicChange).Word(value).Post(COMM_RECV_MUSIC);
    }
    return 0;
}

int32_t OnEventChoice(const RecordView<EventChoiceMsg>& msg) {
    using namespace event_step;
    const wire::Span<const char*> entries = msg.Get<Entries>();
    const wire::ByteSpan flags = msg.Get<EntryFlags>();
    // The table is filled on arrival, not when the queued command runs; the record below carries
    // only the player id and the time.
    ChoiceTable& table = CChoiceWin::Table();
    table.entries.clear();
    // Entries beyond kChoiceEntriesMax are left out.
    const int32_t count = std::min<int32_t>(entries.count, static_cast<int32_t>(kChoiceEntriesMax));
    for (int32_t i = 0; i < count; ++i) {
        // The flag list may be shorter than the entries; those without a flag get 0.
        const uint8_t flag = i < flags.count ? flags.data[i] : 0;
        table.entries.push_back(ChoiceEntry{ReceivedText(entries[i], kChoiceTextChars), flag});
    }
    table.title = ReceivedText(msg.Get<Title>().Text(), kChoiceTextChars);
    table.caption = ReceivedText(msg.Get<Caption>().Text(), kChoiceTextChars);
    table.option = msg.Get<OptionFlag>() != 0;
    // Counted up on every message, even one without entries, so a change in the number shows that
    // the table was refilled.
    ++table.fills;
    // Without entries the table is still replaced, but no choice command is queued.
    if (count > 0) {
        // The window's time in milliseconds, kept within a signed word.
        const uint32_t ms = std::min<uint32_t>(msg.Get<TalkSeconds>(), kTalkSecondsMax) * 1000u;
        EventWords().Word(OwnPlayerIdOrZero()).Word(ms).Post(COMM_RECV_CHOICE);
    }
    return 0;
}

int32_t OnEventFade(const RecordView<EventFadeMsg>& msg) {
    EventWords()
        .Word(OwnPlayerIdOrZero())
        .Word(msg.Get<0>(0) != 0 ? 2 : 1)
        .Word(msg.Get<0>(1))
        .Word(msg.Get<0>(2))
        .Word(msg.Get<1>())
        .Word(msg.Get<2>())
        .Post(COMM_RECV_FADE);
    return 0;
}

int32_t OnEventHidePlayer(const RecordView<EventHidePlayerMsg>& msg) {
    EventWords().Word(OwnPlayerIdOrZero()).Word(msg.Get<0>()).Word(msg.Get<1>()).Post(COMM_INVISIBLE);
    return 0;
}

int32_t OnEventEffect(const RecordView<EventEffectMsg>& msg) {
    using namespace event_step;
    // Read as signed so that the check below catches negative values too: both 0 and 0xFFFFFFFF
    // end up as 10.
    const auto speed = static_cast<int32_t>(msg.Get<Speed>());
    EventWords record;
    record.Word(msg.Get<Owner>())
        .Word(msg.Get<EffectId>())
        .Word(SignedByte(msg.Get<CellX>()))
        .Word(SignedByte(msg.Get<CellY>()))
        .Word(SignedWord(msg.Get<Height>()))
        .Word(msg.Get<Shown>() != 0 ? 100 : 0)
        .Word(speed <= 0 ? 10u : static_cast<uint32_t>(speed))
        .Word(SignedByte(msg.Get<Repeat>()))
        .Word(msg.Get<EventKey>());
    PostOrRun(record, COMM_EFFECT, msg.Get<DeferredFlag>() != 0);
    return 0;
}

int32_t OnEventMotionFlags(const RecordView<EventMotionFlagsMsg>& msg) {
    using namespace event_step;
    // The direct path calls the function itself instead of going through PostOrRun, so both
    // branches must pass mode and flags in the same order.
    if (msg.Get<DeferredFlag>() != 0) {
        EventWords().Word(msg.Get<Mode>()).Word(msg.Get<Flags>()).Post(COMM_EVENT_VIEW_MODE);
    } else {
        ChangePlayerMotionFlags(static_cast<int32_t>(msg.Get<Mode>()), msg.Get<Flags>());
    }
    return 0;
}

int32_t OnEventCameraWork(const RecordView<EventCameraWorkMsg>& msg) {
    using namespace event_step;
    const uint8_t selector = msg.Get<Selector>();
    // Selector 0 gives mode 1, 1 gives mode 2, and anything else mode 0.
    const uint32_t mode = selector == 0 ? 1 : selector == 1 ? 2 : 0;
    EventWords command;
    // Eleven words in the command's order, which is not the wire order: after c1 to c5 come c8,
    // c7, c6 and c9, then a closing 0.
    command.Word(mode);
    for (int k = 0; k < 5; ++k) command.Word(SignedWord(msg.Get<0>(k)));  // c1..c5
    command
        .Word(SignedWord(msg.Get<Word16>()))  // c8
        .Word(SignedByte(msg.Get<2>()))       // c7
        .Word(SignedWord(msg.Get<0>(5)))      // c6
        .Word(msg.Get<5>())                   // c9
        .Word(0);
    PostOrRun(command, COMM_CAMERA_MOVE, msg.Get<DeferredFlag>() != 0);
    return 0;
}

int32_t OnEventCameraWorkStop(const RecordView<EventCameraWorkStopMsg>&) {
    EventWords().Word(0).Post(COMM_CAMERA_DEFAULT);
    return 0;
}

int32_t OnEventCameraScript(const RecordView<EventCameraScriptMsg>& msg) {
    using namespace event_step;
    PostOrRun(EventWords().Word(msg.Get<Script>()), COMM_CAMERA_MOVE_FILE, msg.Get<DeferredFlag>() != 0);
    return 0;
}

int32_t OnEventAbort(const RecordView<EventAbortMsg>& msg) {
    // The end handler reads this message's arguments through its own layout, so the two messages
    // must keep matching arguments. It runs before AbortServerEvent, so whatever it may queue is
    // emptied as well.
    OnEventEnd(RecordView<GameEventEndMsg>(msg.Args()));
    CloseLoginStampWnds();
    // Empties the queue and its state, closes the field windows and clears
    // the player motion flags.
    AbortServerEvent();
    return 0;
}

int32_t OnEventAckRequest(const RecordView<EventAckRequestMsg>&) {
    // Queued rather than handled here, so it is reached only after the commands already waiting.
    EventWords().Word(0).Post(COMM_SV_STOP_CL_RESTART);
    return 0;
}

int32_t OnEventEffectStop(const RecordView<EventEffectStopMsg>& msg) {
    using namespace event_step;
    // Names the effect by the same id and event key that OnEventEffect puts in its record.
    PostOrRun(EventWords().Word(msg.Get<EffectId>()).Word(msg.Get<EventKey>()), COMM_EFFECT_DEL,
              msg.Get<DeferredFlag>() != 0);
    return 0;
}

int32_t OnEventScale(const RecordView<EventScaleMsg>& msg) {
    EventWords words;
    // The four values are passed on unchanged and in wire order.
    for (int k = 0; k < 4; ++k) words.Word(msg.Get<0>(k));
    words.Post(COMM_CHANGE_SCALE);
    return 0;
}

int32_t OnEventVoice(const RecordView<EventVoiceMsg>& msg) {
    EventWords().Word(msg.Get<event_step::VoiceId>()).Word(msg.Get<event_step::Byte>()).Post(COMM_VOICE_START);
    return 0;
}

int32_t OnEventVoiceStop(const RecordView<EventVoiceStopMsg>& msg) {
    EventWords().Word(msg.Get<event_step::VoiceId>()).Post(COMM_VOICE_STOP);
    return 0;
}

int32_t OnEventScreenTint(const RecordView<EventScreenTintMsg>& msg) {
    using namespace event_step;
    // Any mode other than 1 leaves the colour at 0, whatever the form says. With mode 1, form 1
    // picks white and every other form sepia.
    uint32_t colour = 0;
    if (msg.Get<TintMode>() == 1) colour = msg.Get<TintForm>() == 1 ? kTintWhite : kTintSepia;
    EventWords().Word(colour).Word(msg.Get<TintMs>()).Post(COMM_SEPIA);
    return 0;
}
