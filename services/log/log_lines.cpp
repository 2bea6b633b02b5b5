/*
 * Takes a message from a channel number to a coloured line in one of two lists. For chat, the
 * speaker is resolved first, then the partner filter decides, then the line goes to the file, the
 * list and the changed mark, in that order. Each list keeps its own line counter, and both use the
 * same adding and cutting code. The entry points that change a list hold the Container lock from
 * the filter or file step to the mark, so a window under that lock sees either none or all of a
 * change.
 */
#include "services/log/log_lines.h"

#include "services/log/chat_log_changes.h"
#include "services/log/chat_log_file.h"
#include "services/log/log_speakers.h"
#include "services/settings/client_settings.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"

namespace {

// These limits leave out the terminator: they must stay one below the sizes of the speaker and
// text arrays in LogWindowLine.
constexpr size_t kSpeakerChars = 32;
constexpr size_t kTextChars = 519;
constexpr size_t kNameCutOver = 22;  // names longer than this are cut ...
constexpr size_t kNameCutTo = 20;    // ... to at most this many units
constexpr uint32_t kPartnerKindBits = 0x10 | 0x20 | 0x40000;

// nextId is not set back when lines are dropped or cleared, so a new line does not take the number
// of an earlier one.
struct LineList {
    LogLineList lines;
    uint32_t nextId = 0;
};

LineList& ChatList() {
    static LineList list;
    return list;
}

LineList& JobChatList() {
    static LineList list;
    return list;
}

// Null becomes an empty view, since a string view must not be built from a null pointer.
std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// Copies at most max units and never keeps the first half of a surrogate pair alone.
void CopyCut(char16_t* out, size_t max, std::u16string_view text) {
    // The buffer needs max + 1 units for the terminator. When the cut falls inside a surrogate
    // pair, one unit less is copied: with max 32 and a pair at units 32 and 33, 31 units remain.
    size_t n = text.size() < max ? text.size() : max;
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.copy(out, n);
    out[n] = u'\0';
}

// The caller holds the Container lock. For job chat the channel field carries the line type.
void AddLine(LineList& list, int32_t channel, uint32_t colour, const char16_t* speaker, const char16_t* text) {
    auto line = std::make_unique<LogWindowLine>();
    line->id = list.nextId++;
    line->channel = channel;
    line->colour = colour;
    line->displayColour = colour;
    CopyCut(line->speaker, kSpeakerChars, View(speaker));
    CopyCut(line->text, kTextChars, View(text));
    list.lines.push_back(std::move(line));
    while (list.lines.size() > kLogLinesMax) list.lines.pop_front();
}

// The partner filter of "PartnerTalkLog": 1 drops partner-like speakers, 2
// lets only the own partner through.
bool PartnerFilterDrops(int32_t channel) {
    const int32_t mode = GetClientSettings().block.OptionValues[kOptionPartnerTalkLog];
    // Message classes and channel 0 are not characters, so the filter lets them pass.
    if (mode < 1 || channel <= 0) return false;
    const LogSpeakerQueries& world = GetLogSpeakerQueries();
    // Without a kindFlags query nobody counts as a partner and nothing is dropped.
    if (!world.kindFlags || !(world.kindFlags(channel) & kPartnerKindBits)) return false;
    if (mode == 1) return true;
    // Reached with mode 2 or higher. If no isOwnPartner query is installed, no partner is known as
    // the own one and the line is dropped.
    return !(world.isOwnPartner && world.isOwnPartner(channel));
}

// System and error lines are among the channels that stay out of the file; lines of characters,
// with channels above 0, go into it.
bool WritesChatFile(int32_t channel) {
    switch (channel) {
        case -1: case -2: case 0: case -8: case -12: case -14:
            return false;
        default:
            return true;
    }
}

std::u16string StampedPair(const char16_t* speaker, const char16_t* text) {
    return u"[" + std::u16string(View(speaker)) + u"] [" + std::u16string(View(text)) + u"]\r\n";
}

// A character's name for a line: one longer than 22 units keeps the whole
// characters that fit in 20 and gets the three-point leader.
std::u16string SpeakerName(std::u16string name) {
    // A name of 22 units stays whole, while one of 23 is cut to 20 plus the leader, so the cut
    // starts only where it saves more than a unit or two.
    if (name.size() <= kNameCutOver) return name;
    size_t keep = kNameCutTo;
    if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) --keep;
    name.resize(keep);
    return name + LookupTextF("%s", "FONT_3POINT_LEADER");
}

LogSpeakerQueries& SpeakerQueries() {
    static LogSpeakerQueries queries;
    return queries;
}

}  // namespace

void SetLogSpeakerQueries(const LogSpeakerQueries& queries) { SpeakerQueries() = queries; }
const LogSpeakerQueries& GetLogSpeakerQueries() { return SpeakerQueries(); }

const LogLineList& GetChatLogLines() { return ChatList().lines; }
const LogLineList& GetJobChatLogLines() { return JobChatList().lines; }

uint32_t ChatChannelColour(int32_t channel) {
    switch (channel) {
        case 0: case -1: case -9: case -14: return 0xFFFFFB60;
        case -2: return 0xFFFFFF99;
        case -3: return 0xFF4FD1FF;
        case -4: return 0xFFFFAEF5;
        case -5: return 0xFF2FD246;
        case -6: return 0xFFF7852D;
        case -8: return 0xFFFF659B;
        case -10: return 0xFF96FF00;
        case -11: return 0xFF0000FF;
        case -12: return 0xFFFF0000;
        case -13: return 0xFFFFD186;
        // Covers lines spoken by characters, whose channel is an object id, as well as the classes
        // without a colour of their own.
        default: return 0xFFFFFFFF;
    }
}

uint32_t JobChatTypeColour(int32_t type) {
    switch (type) {
        case 0: return 0xFFFFFF00;
        case 1: return 0xFFFFBB00;
        case 2: return 0xFFEE82EE;
        case 3: return 0xFF63FF63;
        case 4: return 0xFF7FAFFF;
        default: return 0xFF00FFFF;
    }
}

void AppendChatLogLine(int32_t channel, const char16_t* speaker, const char16_t* text) {
    LockKeeper_Container lock;
    if (!text) return;
    const uint32_t colour = ChatChannelColour(channel);
    // Filtered before the file is written, so a dropped line appears neither in the file nor in
    // the window.
    if (PartnerFilterDrops(channel)) return;
    // The file gets the uncut strings, limited only by its own line length; the list keeps 32 and
    // 519 units.
    if (WritesChatFile(channel)) LogChatLine(speaker, text);
    AddLine(ChatList(), channel, colour, speaker, text);
    MarkChatLogChanged();
}

void AddLogMessage(int32_t channel, const char16_t* text) {
    // AppendChatLogLine takes the same lock again on this thread, so this path relies on a lock
    // that its holder can enter once more.
    LockKeeper_Container lock;
    if (channel == -1 || channel == -2) {
        const std::u16string speaker =
            LookupTextF("%s", channel == -1 ? "GAME_SMSG_LOGMES_SAVER_NAME" : "GAME_SMSG_LOGMES_ERROR_NAME");
        AppendChatLogLine(channel, speaker.c_str(), text);
        return;
    }
    if (channel > 0) {
        const LogSpeakerQueries& world = GetLogSpeakerQueries();
        const std::u16string name = world.name ? world.name(channel) : std::u16string();
        // A character without a known name adds no line at all. That also holds for every channel
        // above 0 until a name query is installed.
        if (name.empty()) return;
        const std::u16string speaker = SpeakerName(name);
        AppendChatLogLine(channel, speaker.c_str(), text);
        return;
    }
    // The other message classes and channel 0 have no speaker.
    AppendChatLogLine(channel, u"", text);
}

void AddJobChatLine(const char16_t* speaker, const char16_t* text, int32_t type) {
    LockKeeper_Container lock;
    if (!text) return;
    const uint32_t colour = JobChatTypeColour(type);
    if (!(GetClientSettings().block.SettingsFlags2 & kSettings2JobChatLogEnable)) {
        WriteJobChatLogLine(StampedPair(speaker, text), true);
    }
    AddLine(JobChatList(), type, colour, speaker, text);
    MarkJobChatLogChanged();
}

void LogChatLine(const char16_t* speaker, const char16_t* text) { WriteChatLogLine(StampedPair(speaker, text), true); }

void ClearChatLogLines() {
    LockKeeper_Container lock;
    ChatList().lines.clear();
    MarkChatLogChanged();
}

void ClearJobChatLogLines() {
    LockKeeper_Container lock;
    JobChatList().lines.clear();
    MarkJobChatLogChanged();
}

void WriteClientLogByMode(const char16_t* text, int32_t enabled, int32_t, int32_t, int32_t flag2) {
    if (!text || !enabled || !flag2) return;
    GetClientLog().Write(text);
    // Channel -2 is one that WritesChatFile refuses, so the text reaches the client log and the
    // window but not the chat log file.
    AddLogMessage(-2, text);
}
