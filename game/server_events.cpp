/*
 * Executes the server's event commands against a replaceable EventWorld, either at once through
 * RunEventCommand or from the deferred queue through ProcessDeferredEvents. Both paths meet in
 * Execute, which reads the data block as bounded little-endian words and calls the world. The
 * sequence number tells them apart: 0 means a direct run, which reports no completion. NPC talk
 * goes the long way round: lines are collected in a table, encoded, posted to the queue and
 * decoded again when their turn comes. For that the order is context, lines, closing line, flush,
 * then clear.
 */
#include "game/server_events.h"

#include <algorithm>
#include <cstring>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/equip_view.h"
#include "game/npc_talk_context.h"

namespace {

constexpr uint32_t kStateMapChange = 0x4;
constexpr uint32_t kStateJingle = 0x10;
constexpr size_t kDataBytes = kDeferredEventDataBytes;

// Starts with a plain EventWorld, and SetEventWorld replaces null with another, so GetEventWorld
// can dereference without a test.
std::unique_ptr<EventWorld>& WorldSlot() {
    static std::unique_ptr<EventWorld> world = std::make_unique<EventWorld>();
    return world;
}

// Little-endian words of a command's data; reads past the data give 0.
class EventData {
public:
    EventData(const uint8_t* data, size_t size) : data_(data), size_(std::min(size, kDataBytes)) {}
    // A word has to fit whole: in a block of 10 bytes, word 2 would need bytes 8 to 11 and so
    // reads as 0.
    uint32_t U32(size_t word) const {
        const size_t at = word * 4;
        if (!data_ || at + 4 > size_) return 0;
        return static_cast<uint32_t>(data_[at]) | static_cast<uint32_t>(data_[at + 1]) << 8 |
               static_cast<uint32_t>(data_[at + 2]) << 16 | static_cast<uint32_t>(data_[at + 3]) << 24;
    }
    int32_t I32(size_t word) const { return static_cast<int32_t>(U32(word)); }
    int32_t LowByte(size_t word) const { return static_cast<int32_t>(U32(word) & 0xFF); }
    // Sign-extends the low half: 0xFFFF gives -1 here and 65535 from U16.
    int32_t I16(size_t word) const { return static_cast<int16_t>(U32(word) & 0xFFFF); }
    int32_t U16(size_t word) const { return static_cast<int32_t>(U32(word) & 0xFFFF); }
    // A count of the words that follow word first, bounded by the data.
    size_t Count(size_t word, size_t first) const {
        const uint32_t n = U32(word);
        const size_t room = size_ / 4 > first ? size_ / 4 - first : 0;
        return std::min<size_t>(n, room);
    }
    // UTF-16 units from byte offset at, up to a zero unit or max units.
    std::u16string Text(size_t at, size_t max) const {
        std::u16string out;
        while (data_ && out.size() < max && at + 2 <= size_) {
            const char16_t c = static_cast<char16_t>(data_[at] | data_[at + 1] << 8);
            if (c == 0) break;
            out.push_back(c);
            at += 2;
        }
        return out;
    }
    const uint8_t* Bytes() const { return data_; }
    size_t Size() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

// Sequence 0 belongs to commands run directly, for which no completion is recorded.
void Complete(int32_t code, uint32_t sequence) {
    if (sequence != 0) SetEventCommandCompletion(code, nullptr, 0);
}

// The result has exactly count entries, since words past the data read as 0.
std::vector<int64_t> EventWords(const EventData& d, size_t first, size_t count) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(d.I32(first + i));
    return out;
}

// The window and character commands: the data words in order, lists bounded.
void ForwardWords(EventWorld& w, int32_t code, const EventData& d, size_t count) {
    w.Command(code, EventWords(d, 0, count), {});
}

// Passes the head words and then the list, whose length stands in countWord. With a head of 2 and
// a count of 3 the world gets 5 words.
void ForwardCountedList(EventWorld& w, int32_t code, const EventData& d, size_t countWord, size_t head) {
    const size_t n = d.Count(countWord, head);
    w.Command(code, EventWords(d, 0, head + n), {});
}

int32_t RunFade(EventWorld& w, const EventData& d, uint32_t sequence) {
    // While another fade runs, 1 keeps the command at the front of the queue. This comes before
    // Complete, so a command that is tried again is not reported early.
    if (w.FadeMode() != 0) return 1;
    Complete(COMM_RECV_FADE, sequence);
    const int32_t mode = d.I32(1), colour = d.I32(2), pattern = d.I32(3), duration = d.I32(4), hold = d.I32(5);
    // Milliseconds to seconds: 500 gives 0.5, while 0 or less falls back to 0.3.
    w.StartFade(mode, duration > 0 ? static_cast<float>(duration) / 1000.0f : 0.3f, colour == 1, pattern);
    // The hold and the colour word are both the server's: their sum saturates.
    const int64_t held = hold <= 0 ? int64_t{hold} : int64_t{hold} + colour;
    w.SetMapChangeHold(static_cast<int32_t>(std::clamp<int64_t>(held, INT32_MIN, INT32_MAX)));
    return 0;
}

int32_t RunTalkLine(EventWorld& w, const EventData& d, uint32_t sequence);

int32_t RunChoice(EventWorld& w, const EventData& d, uint32_t sequence) {
    Complete(COMM_RECV_CHOICE, sequence);
    w.OpenChoiceWindow(d.I32(1));
    return 0;
}

int32_t RunInput(EventWorld& w, const EventData& d, uint32_t sequence) {
    Complete(COMM_INPUTSTRING, sequence);
    // The text starts at byte 8, behind two words, and is cut at 32 units.
    w.OpenInputWindow(d.LowByte(1), d.Text(8, 32));
    return 0;
}

int32_t RunSound(EventWorld& w, const EventData& d) {
    w.Sound(d.I32(1), d.I32(2), {d.I32(3), d.I32(4), d.I32(5), d.I32(6)});
    return 0;
}

int32_t RunJingle(EventWorld& w, const EventData& d) {
    w.PlayJingle(d.I32(2));
    // The bit makes ProcessDeferredEvents watch for the end of the jingle and lets RunJingleStop
    // know there is one to stop.
    ClientStateWord |= kStateJingle;
    return 0;
}

int32_t RunJingleStop(EventWorld& w) {
    if (ClientStateWord & kStateJingle) w.StopJingle();
    ClientStateWord &= ~kStateJingle;
    return 0;
}

void RunEffect(EventWorld& w, const EventData& d) {
    const bool waited = IsEventCommandWaiting();
    // An owner id of 0 or below means no owner and is passed on as -1.
    const int32_t owner = d.I32(0) > 0 ? d.I32(0) : -1;
    int32_t cellX = d.I32(2), cellY = d.I32(3);
    if (owner < 0) {
        // Without an owner the cells' low bytes place the effect, -1 included.
        cellX &= 0xFF;
        cellY &= 0xFF;
    } else if (cellX == -1 || cellY == -1) {
        // With an owner, one missing cell makes both missing, so the world does not get half a
        // position.
        cellX = cellY = -1;
    }
    // Word 5 is in hundredths and word 6 in tenths: 150 becomes 1.5 and 25 becomes 2.5.
    w.PlayEffect(owner, d.I32(1), cellX, cellY, static_cast<float>(d.I32(4)), static_cast<float>(d.I32(5)) / 100.0f,
                 static_cast<float>(d.I32(6)) / 10.0f, d.I32(7), d.I32(8), waited);
}

void RunWarp(EventWorld& w, const EventData& d, uint32_t sequence) {
    WarpRecord r;
    const uint8_t* b = d.Bytes();
    // Byte 0, seven single bytes and three words from byte 8 on make 20 bytes. A shorter block
    // leaves the record at its defaults, and the warp is still carried out.
    if (b && d.Size() >= 20) {
        r.kind = b[0];
        std::copy(b + 1, b + 8, r.bytes.begin());
        r.mapId = d.U32(2);
        r.returnFlag = d.U32(3);
        r.warpKind = d.U32(4);
    }
    ClientStateWord |= kStateMapChange;
    w.Warp(r);
    Complete(COMM_WARP, sequence);
}

// The data words the window and character commands hand on, by code.
size_t FixedWordCount(int32_t code) {
    struct Entry {
        int32_t code;
        uint8_t words;
    };
    static constexpr Entry kWords[] = {
        {COMM_CHG_NPCFIGURE, 3}, {COMM_SHOP_SELL, 5},  {COMM_NPCMOTION_ONE, 5}, {COMM_NPCAPPEAR2, 2},
        {COMM_NPCAPPEAR3, 6},    {COMM_NPCDISAPPEAR, 2}, {COMM_NPCMOVE, 11},     {COMM_INVISIBLE, 3},
        {COMM_CHG_FACE, 3},      {COMM_MARKER_VIEW, 7}, {COMM_EVENT_VIEW_MODE, 2}, {COMM_GUIDE_ON, 3},
        {COMM_INTERFACE_OPEN, 4}, {COMM_CAMERA_MOVE, 11}, {COMM_CAMERA_MOVE_FILE, 1}, {COMM_IRISGACHA_OPEN, 3},
        {COMM_EX_EMOTION, 3},    {COMM_CHANGE_SCALE, 4}, {COMM_CHG_DIR, 2},      {COMM_STORY_FIELD_CAPTURE, 3},
        {COMM_VOICE_START, 2},   {COMM_VOICE_STOP, 1},  {COMM_SEPIA, 2},
    };
    for (const Entry& e : kWords) {
        if (e.code == code) return e.words;
    }
    // A code without an entry is forwarded with an empty word list.
    return 0;
}

// Runs code's executor; a non-zero result of codes 1-4 and 7-11 keeps it queued.
int32_t Execute(int32_t code, const EventData& d, uint32_t sequence) {
    EventWorld& w = GetEventWorld();
    switch (code) {
        case COMM_RECV_FADE: return RunFade(w, d, sequence);
        case COMM_RESVMESSAGE: return RunTalkLine(w, d, sequence);
        case COMM_RECV_CHOICE: return RunChoice(w, d, sequence);
        case COMM_INPUTSTRING: return RunInput(w, d, sequence);
        case COMM_EVENTEND:
        case COMM_EVENTSTART: Complete(code, sequence); return 0;
        case COMM_RECV_MUSIC: w.Music(d.I32(1), d.I32(2)); break;
        case COMM_RECV_SE: RunSound(w, d); break;
        case COMM_RECV_WAITFRAME: {
            if (sequence != 0) {
                // The wait time travels as the completion's one data word instead of being waited
                // for here.
                const uint32_t ms = d.U32(1);
                SetEventCommandCompletion(code, &ms, 1);
            }
            return 0;
        }
        case COMM_JINGLE: RunJingle(w, d); break;
        case COMM_JINGLE_STOP: RunJingleStop(w); break;
        case COMM_EFFECT: RunEffect(w, d); break;
        case COMM_EFFECT_DEL: w.RemoveOwnerEffects(d.I32(0), d.I32(1)); break;
        case COMM_WARP: RunWarp(w, d, sequence); return 0;
        case COMM_SVRCHG: w.ServerChange(static_cast<uint8_t>(d.LowByte(1)), d.I32(2), d.I32(3)); break;
        case COMM_SHOP_BUY: {
            const size_t n = d.Count(2, 9);
            // Two lists of n words follow the eight header words.
            w.Command(code, EventWords(d, 0, std::min<size_t>(9 + 2 * n, d.Size() / 4)), {});
            break;
        }
        case COMM_REINFORCEMENT_LIST: ForwardCountedList(w, code, d, 0, 4); break;
        case COMM_REFORTIFY_LIST:
        case COMM_POTENTIALFORCE_LIST:
        case COMM_FUSIONRELEASE_LIST: ForwardCountedList(w, code, d, 0, 1); break;
        case COMM_DAILYDUNGEON_WND: ForwardCountedList(w, code, d, 0, 2); break;
        case COMM_INPUT_REQUEST: {
            // At most three ids are read, and those of 0 or less are dropped: ids 7, 0, 9 with a
            // count of 3 give the four head words, then 7 and 9. Word 3 is passed on unchanged, so
            // it can be larger than the number of ids that follow.
            const size_t ids = std::min<int64_t>(std::max<int32_t>(d.I32(3), 0), 3);
            std::vector<int64_t> v = EventWords(d, 0, 4);
            for (size_t i = 0; i < ids; ++i) {
                if (d.I32(4 + i) > 0) v.push_back(d.I32(4 + i));
            }
            w.Command(code, v, {});
            break;
        }
        case COMM_IMAGE_SHOW: {
            if (d.I32(0) == 0) {
                w.Command(code, {0}, {});
                break;
            }
            // Both texts follow five header words, from byte 20. The title's place depends on the
            // stated image length, not on where the image text ended: a length of 5 puts it at
            // byte 30. The cap keeps a wild length from overflowing the offset.
            const size_t l1 = std::min<size_t>(d.U32(3), kDataBytes / 2);
            const std::u16string image = d.Text(20, l1);
            const std::u16string title = d.Text(20 + 2 * l1, std::min<size_t>(d.U32(4), kDataBytes / 2));
            w.Command(code, {1, d.I32(1), d.I32(2)}, image + u'\n' + title);
            break;
        }
        case COMM_EVENT_CHAT: w.Command(code, EventWords(d, 0, 4), d.Text(16, 255)); break;
        case COMM_WEBBROWSER_OPEN:
            if (d.I32(2) > 0 && d.I32(3) > 0) ForwardWords(w, code, d, 4);
            break;
        case COMM_SV_STOP_CL_RESTART: w.SendServerStopAck(); break;
        case COMM_CHOICE_ITEM:
            if (d.I32(0) >= 0 && d.I32(0) <= 4) ForwardWords(w, code, d, 1);
            break;
        case COMM_CHG_CHREQUIP:
            ApplyEquipViewEvent(d.Bytes(), d.Size());
            w.CommandRecord(code, d.Bytes(), d.Size());
            break;
        case COMM_SELFSKILL:
        case COMM_CHG_CHRFIGURE: w.CommandRecord(code, d.Bytes(), d.Size()); break;
        default: {
            if (code < 1 || code > 61) return 0;
            ForwardWords(w, code, d, FixedWordCount(code));
            break;
        }
    }
    // Codes 37 to 57 that get here are not reported as completed by this function.
    if (code <= 36 || code >= 58) Complete(code, sequence);
    return 0;
}

// ---- NPC talk ----

struct TalkTable {
    std::array<ReservedMessage, kReservedMessagesMax + 1> lines{};
    int32_t count = 0;
    uint32_t context = kNoTalkContext;
};

TalkTable& Talk() {
    static TalkTable table;
    return table;
}

int32_t RunTalkLine(EventWorld& w, const EventData& d, uint32_t sequence) {
    uint8_t bytes[ReservedMessage::kBytes] = {};
    // Decode reads a full record whatever the size of the data, so a short block is padded with
    // zeros.
    if (d.Bytes()) std::memcpy(bytes, d.Bytes(), std::min(d.Size(), sizeof bytes));
    const ReservedMessage line = ReservedMessage::Decode(bytes);
    if (line.index == 0) {
        if (w.AdventureActive()) {
            w.SetAdventureFace(line.face);
        } else {
            // A window left from an earlier talk holds back the first line, and with it the queue,
            // until that window is gone. Returning before the completion calls below keeps a line
            // that is tried again from being counted twice.
            if (w.TalkWindowExists()) return 1;
            w.OpenTalkWindow(std::u16string(line.name.data()));
        }
    }
    if (sequence != 0) {
        // The closing line, index -1, completes the talk as a whole; the lines before it are just
        // counted.
        if (line.index == -1) {
            SetEventCommandCompletion(COMM_RESVMESSAGE, nullptr, 0);
        } else {
            CountEventCommandCompleted();
        }
    }
    w.TalkLine(line);
    return 0;
}

void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

template <size_t N>
void CopyText(std::array<char16_t, N>& out, const std::u16string& text) {
    out.fill(u'\0');
    // At most N - 1 units are copied, so the last one stays zero and longer text is cut.
    std::copy_n(text.begin(), std::min(text.size(), N - 1), out.begin());
}

}  // namespace

// The offsets must match those in Decode. Name starts at byte 26 and text at byte 124, which
// leaves 98 bytes, or 49 units, for the name.
void ReservedMessage::Encode(uint8_t* out) const {
    PutLE32(out, objectId);
    PutLE32(out + 4, static_cast<uint32_t>(index));
    PutLE32(out + 8, npcId);
    PutLE32(out + 12, context);
    PutLE32(out + 16, face);
    PutLE16(out + 20, motion);
    PutLE16(out + 22, loop);
    PutLE16(out + 24, value);
    for (size_t i = 0; i < kNameUnits; ++i) PutLE16(out + 26 + 2 * i, name[i]);
    for (size_t i = 0; i < kTextUnits; ++i) PutLE16(out + 124 + 2 * i, text[i]);
}

ReservedMessage ReservedMessage::Decode(const uint8_t* in) {
    ReservedMessage m;
    m.objectId = GetLE32(in);
    m.index = static_cast<int32_t>(GetLE32(in + 4));
    m.npcId = GetLE32(in + 8);
    m.context = GetLE32(in + 12);
    m.face = GetLE32(in + 16);
    m.motion = GetLE16(in + 20);
    m.loop = GetLE16(in + 22);
    m.value = GetLE16(in + 24);
    for (size_t i = 0; i < kNameUnits; ++i) m.name[i] = GetLE16(in + 26 + 2 * i);
    for (size_t i = 0; i < kTextUnits; ++i) m.text[i] = GetLE16(in + 124 + 2 * i);
    // The bytes can come from outside with no terminator. RunTalkLine builds a string from the
    // name up to its first zero, so without this it could read past the array.
    m.name[kNameUnits - 1] = u'\0';
    m.text[kTextUnits - 1] = u'\0';
    return m;
}

// The caller gets the former world and owns it. References taken from GetEventWorld before the
// swap still point to that one and last as long as the caller keeps it.
std::unique_ptr<EventWorld> SetEventWorld(std::unique_ptr<EventWorld> world) {
    if (!world) world = std::make_unique<EventWorld>();
    std::swap(world, WorldSlot());
    return world;
}

EventWorld& GetEventWorld() { return *WorldSlot(); }

int32_t RunEventCommand(int32_t code, const uint8_t* data, size_t size) {
    return Execute(code, EventData(data, size), 0);
}

int32_t ProcessDeferredEvents() {
    EventWorld& w = GetEventWorld();
    // Checked on each call, even with an empty queue, so that a finished jingle clears its state
    // bit.
    if ((ClientStateWord & kStateJingle) && w.JingleFinished()) RunJingleStop(w);
    DeferredEventQueue& queue = GetDeferredEventQueue();
    // Runs commands until the queue is empty or one has to wait. The front is fetched anew each
    // time, because Finish ends the use of the old entry. A return of 1 means that something is
    // still being waited for.
    for (DeferredEvent* e = queue.Front(); e; e = queue.Front()) {
        if (ResolveEventCommandWait() == 1) return 1;
        const int32_t code = e->type;
        const auto sequence = static_cast<uint32_t>(e->sequence);
        const EventData data(e->data, kDataBytes);
        if (code == COMM_RECV_CHOICE) w.PlaySoundEffect(2030, 1.0f);
        const int32_t result = code >= 1 && code <= 61 ? Execute(code, data, sequence) : 0;
        // For other codes a non-zero result is ignored and the event is finished. A code outside 1
        // to 61 is not executed but still finished, so it can't block the queue.
        const bool holds = (code >= 1 && code <= 4) || (code >= 7 && code <= 11);
        if (holds && result != 0) return 1;
        queue.Finish(e);
    }
    // The last command may have started a wait that is still open when the queue is empty.
    return ResolveEventCommandWait();
}

void ClearDeferredEvents() { GetDeferredEventQueue().Reset(); }

void AbortServerEvent() {
    ClientStateWord &= ~kClientStateInEvent;
    SetTalkContext(kNoTalkContext);
    ClearDeferredEvents();
    // Sent last, when the event bit, the talk context and the queue are already reset.
    GetEventWorld().Command(kEventAbortCommand, {}, {});
}

void AddReservedMessage(uint32_t npcId, uint16_t motion, uint16_t loop, const std::u16string& text,
                        const std::u16string& speaker, uint32_t face, uint16_t value) {
    TalkTable& t = Talk();
    // Lines beyond the limit are dropped without a notice.
    if (t.count >= kReservedMessagesMax) return;
    ReservedMessage& m = t.lines[static_cast<size_t>(t.count)];
    m = ReservedMessage{};
    m.index = t.count;
    m.npcId = npcId;
    // The context is taken as it stands now, so SetTalkContext has to come before the lines it is
    // meant for.
    m.context = t.context;
    m.face = face;
    m.motion = motion;
    m.loop = loop;
    m.value = value;
    CopyText(m.name, speaker);
    CopyText(m.text, text);
    ++t.count;
}

void CloseReservedMessages() {
    TalkTable& t = Talk();
    if (t.count > kReservedMessagesMax) return;
    // Uses the slot after the last line; with a full table that is the extra one. Index -1 is what
    // RunTalkLine recognises as the end.
    ReservedMessage& m = t.lines[static_cast<size_t>(t.count)];
    m = ReservedMessage{};
    m.index = -1;
    m.context = t.context;
    ++t.count;
}

// Fills in the object id and posts the lines in table order, so index 0 runs first and opens the
// window. The table is left as it is: without ClearReservedMessages a second flush posts the same
// lines again.
void FlushReservedMessages(uint32_t ownId) {
    TalkTable& t = Talk();
    for (int32_t i = 0; i < t.count; ++i) {
        ReservedMessage& m = t.lines[static_cast<size_t>(i)];
        m.objectId = ownId;
        uint8_t bytes[ReservedMessage::kBytes];
        m.Encode(bytes);
        PostDeferredEvent(COMM_RESVMESSAGE, bytes, sizeof bytes);
    }
}

void ClearReservedMessages() { Talk().count = 0; }
int32_t ReservedMessageCount() { return Talk().count; }
void SetTalkContext(uint32_t value) { Talk().context = value; }
int32_t GetTalkContext() { return static_cast<int32_t>(Talk().context); }

namespace {
int32_t g_eventNpcPortraitGroup = -1;
}  // namespace

void SetEventNpcPortraitGroup(int32_t group) { g_eventNpcPortraitGroup = group; }
int32_t GetEventNpcPortraitGroup() { return g_eventNpcPortraitGroup; }
// Puts the portrait group back to its starting value of -1 and drops the talk context; reserved
// lines stay in the table.
void ForgetNpcTalk() {
    g_eventNpcPortraitGroup = -1;
    SetTalkContext(kNoTalkContext);
}
void ReleaseServerEventRecords() { ClearReservedMessages(); }
