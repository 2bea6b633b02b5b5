/*
 * Turns a talk line of a server event into a talk record and hands it to the open talk window,
 * cutting its name and text to fixed limits.
 */
#include "windows/guide/event_dialogs.h"

#include <algorithm>

namespace {

// A field filled to its last unit has no terminator; the search then ends at count.
std::u16string TextOf(const char16_t* units, size_t count, size_t limit) {
    const size_t end = std::find(units, units + count, u'\0') - units;
    return std::u16string(units, std::min(end, limit));
}

}  // namespace

TalkRecord TalkRecordOf(const ReservedMessage& line) {
    TalkRecord record;
    record.index = line.index;
    record.speaker = static_cast<int32_t>(line.npcId);
    record.pictureGroup = static_cast<int32_t>(line.context);
    record.startMotion = line.motion;
    record.endMotion = line.loop;
    record.name = TextOf(line.name.data(), line.name.size(), 48);
    record.text = TextOf(line.text.data(), line.text.size(), 254);
    return record;
}

void AddEventTalkLine(const ReservedMessage& line) {
    if (CTalkWin* window = GetTalkWin()) window->AddRecord(TalkRecordOf(line));
}
