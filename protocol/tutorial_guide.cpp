/*
 * Turns the two tutorial messages into either an immediate request or queued event words,
 * depending on the deferred flag. The word order written here is what the reader of commands 40
 * and 41 has to follow.
 */
#include "protocol/tutorial_guide.h"

#include <vector>

#include "protocol/event_words.h"
#include "windows/login/tutorial_guide.h"

namespace {

constexpr int32_t kEventInputRequest = 40;
constexpr int32_t kEventMarkerView = 41;

}  // namespace

int32_t OnTutorialGuide(const RecordView<TutorialGuideRequestMsg>& msg) {
    using namespace tutorial_msgs;
    const wire::Span<uint32_t> codes = msg.Get<Codes>();
    // Signed: raw 255 is -1, and is queued as 0xFFFFFFFF.
    const auto drag = static_cast<int8_t>(msg.Get<MouseDrag>());
    if (msg.Get<Deferred>() != 0) {
        EventWords words;
        words.Word(msg.Get<RowX>()).Word(msg.Get<RowY>()).Word(static_cast<uint32_t>(drag));
        words.Word(static_cast<uint32_t>(codes.count));
        // Missing codes are filled with 0, so the event has seven words whatever the count. One
        // code gives x, y, drag, 1, code, 0, 0.
        for (int32_t i = 0; i < 3; ++i) words.Word(i < codes.count ? codes[i] : 0);
        words.Post(kEventInputRequest);
        return 0;
    }
    std::vector<int32_t> added;
    for (int32_t i = 0; i < codes.count; ++i) {
        // Only the immediate path leaves out codes of zero or below; the queued one passes them
        // on.
        if (static_cast<int32_t>(codes[i]) > 0) added.push_back(static_cast<int32_t>(codes[i]));
    }
    RequestTutorialInputs(static_cast<int32_t>(msg.Get<RowX>()), static_cast<int32_t>(msg.Get<RowY>()), drag, added);
    return 0;
}

int32_t OnTutorialGuideMark(const RecordView<TutorialGuideMarkMsg>& msg) {
    using namespace tutorial_msgs;
    const auto show = msg.Get<Show>();
    const auto id = static_cast<int8_t>(msg.Get<MarkerId>());
    if (msg.Get<Deferred>() != 0) {
        EventWords words;
        words.Word(show).Word(static_cast<uint32_t>(id));
        for (int32_t i = 0; i < 5; ++i) words.Word(msg.Get<MarkerValues>(i));
        words.Post(kEventMarkerView);
        return 0;
    }
    const auto v = [&msg](int32_t i) { return static_cast<int32_t>(msg.Get<MarkerValues>(i)); };
    RequestTutorialMarker(static_cast<int32_t>(show), id, v(0), v(1), v(2), v(3), v(4));
    return 0;
}
