/*
 * Breaks talk records into pages of coloured lines and tracks the page on show. Append walks the
 * text, takes $R as a new line, $P as a new page and $ with two known letters as a colour, and
 * wraps by the caller's measure. Records must come in order: index 0 starts over, and later ones
 * continue with the current colour and line.
 */
#include "windows/guide/talk_pages.h"

namespace {

struct ColourCode {
    char16_t first;
    char16_t second;
    uint8_t index;
};

constexpr ColourCode kColourCodes[] = {
    {u'C', u'D', 46}, {u'C', u'K', 47}, {u'C', u'W', 48}, {u'C', u'R', 49}, {u'C', u'G', 50}, {u'C', u'B', 51},
    {u'C', u'C', 52}, {u'C', u'M', 53}, {u'C', u'Y', 54}, {u'C', u'L', 55}, {u'C', u'O', 56}, {u'C', u'S', 57},
    {u'C', u'T', 58}, {u'C', u'V', 59}, {u'D', u'H', 60}, {u'D', u'B', 61}, {u'D', u'I', 62}, {u'D', u'F', 63},
    {u'D', u'Q', 64}, {u'D', u'E', 65}, {u'D', u'C', 66}, {u'D', u'S', 67}, {u'D', u'M', 68}, {u'D', u'L', 69},
};

// Code units of the character at text[i]: 2 for a surrogate pair, else 1.
size_t CharUnits(std::u16string_view text, size_t i) {
    const char16_t c = text[i];
    // An unpaired half counts as one unit, also at the end of the text.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        return 2;
    }
    return 1;
}

TalkPage BlankPage(const TalkRecord& record) {
    TalkPage page;
    page.speaker = record.speaker;
    page.pictureGroup = record.pictureGroup;
    page.startMotion = record.startMotion;
    page.endMotion = record.endMotion;
    for (auto& colours : page.colours) colours.fill(kTalkDefaultColour);
    return page;
}

}  // namespace

std::optional<uint8_t> ParseTalkColourCode(char16_t first, char16_t second) {
    // Letter case matters. For an unknown pair Append writes the $ as plain text.
    for (const ColourCode& code : kColourCodes) {
        if (code.first == first && code.second == second) return code.index;
    }
    return std::nullopt;
}

bool TalkPages::NewPage(const TalkRecord& record) {
    if (PageCount() >= kTalkPagesMax) {
        // From here on Append ignores records until one with index 0 clears the flag.
        truncated_ = true;
        return false;
    }
    pages_.push_back(BlankPage(record));
    line_ = 0;
    return true;
}

bool TalkPages::NextLine(const TalkRecord& record) {
    // A full page is followed by a new one only when more comes, so that a
    // talk of exactly ten lines has no empty last page.
    if (line_ >= kTalkPageLines && !NewPage(record)) return false;
    // May reach kTalkPageLines, which marks a full page and is no valid line index; WritableLine
    // must run before a line is accessed.
    ++line_;
    return true;
}

bool TalkPages::WritableLine(const TalkRecord& record) {
    return line_ < kTalkPageLines || NewPage(record);
}

void TalkPages::Append(const TalkRecord& record, int32_t widthLimit, const Measure& measure) {
    if (record.index == 0) {
        pages_.clear();
        shown_ = 0;
        colour_ = kTalkDefaultColour;
        truncated_ = false;
        pages_.push_back(BlankPage(record));
        line_ = 0;
    }
    if (pages_.empty() || truncated_) return;
    const std::u16string_view text = record.text;
    size_t i = 0;
    while (i < text.size() && text[i] != 0) {
        if (text[i] == u'$' && i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            if (next == u'R') {
                i += 2;
                if (!NextLine(record)) return;
                continue;
            }
            if (next == u'P') {
                i += 2;
                if (!NewPage(record)) return;
                continue;
            }
            if (i + 2 < text.size()) {
                if (auto colour = ParseTalkColourCode(next, text[i + 2])) {
                    colour_ = *colour;
                    i += 3;
                    continue;
                }
            }
        }
        const size_t n = CharUnits(text, i);
        if (!WritableLine(record)) return;
        std::u16string* line = &pages_.back().lines[static_cast<size_t>(line_)];
        // The line is measured before the character is added, so it wraps only after passing the
        // limit: with a limit of 100 and characters 12 wide, the ninth makes 108 and the tenth
        // goes below. Counting n units keeps a surrogate pair on one line.
        if (line->size() > kTalkLineUnits - n || (!line->empty() && measure(*line) > widthLimit)) {
            if (!NextLine(record) || !WritableLine(record)) return;
            line = &pages_.back().lines[static_cast<size_t>(line_)];
        }
        auto& colours = pages_.back().colours[static_cast<size_t>(line_)];
        // Colours run parallel to code units, so this must come before the append, which changes
        // line->size().
        for (size_t k = 0; k < n; ++k) colours[line->size() + k] = colour_;
        line->append(text.substr(i, n));
        i += n;
    }
    // The end of a record ends its last line: the next record starts below.
    if (line_ < kTalkPageLines && !pages_.back().lines[static_cast<size_t>(line_)].empty()) NextLine(record);
}

bool TalkPages::Back() {
    if (shown_ <= 0) return false;
    --shown_;
    return true;
}

bool TalkPages::Next() {
    if (shown_ + 1 >= PageCount()) return false;
    ++shown_;
    return true;
}

TalkButtonState TalkPages::Buttons() const {
    // A single page is first and last at once, as 0 + 1 >= 1.
    const bool last = shown_ + 1 >= PageCount();
    return TalkButtonState{shown_ > 0, last};
}
