/*
 * Lays talk text out into pages of short lines and steps through them. Start makes one blank page
 * from a record, and Append then walks the text, ending lines through EndLine, which opens further
 * pages through NewPage. The line number, the colour and the full mark outlive a call, so a later
 * record goes on where the earlier one stopped until Start resets them. Back, Advance and Buttons
 * leave the pages as they are and just move or read the current one.
 */
#include "windows/minigame/adventure_pages.h"

#include "windows/guide/talk_pages.h"

namespace {

AdventurePage BlankAdventurePage(const AdventureTalk& record) {
    AdventurePage page;
    page.speaker = record.speaker;
    page.portraitGroup = record.portraitGroup;
    page.startMotion = record.startMotion;
    page.endMotion = record.endMotion;
    for (auto& colours : page.colours) colours.fill(kAdventureDefaultColour);
    return page;
}

// Code units of the character at text[i]: 2 for a surrogate pair, else 1.
size_t AdventureCharUnits(std::u16string_view text, size_t i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) return 2;
    return 1;
}

}  // namespace

size_t AdventurePage::Units() const {
    size_t n = 0;
    for (const std::u16string& line : lines) n += line.size();
    return n;
}

void AdventurePages::Start(const AdventureTalk& record) {
    pages_.assign(1, BlankAdventurePage(record));
    current_ = 0;
    line_ = 0;
    colour_ = kAdventureDefaultColour;
    full_ = false;
    truncated_ = false;
}

bool AdventurePages::NewPage(const AdventureTalk& record) {
    if (static_cast<int32_t>(pages_.size()) >= kAdventurePagesMax) {
        full_ = true;
        return false;
    }
    pages_.push_back(BlankAdventurePage(record));
    line_ = 0;
    return true;
}

void AdventurePages::EndLine(const AdventureTalk& record, bool newPage) {
    // On the last line a plain line end also opens a page, so line_ stays within 0 to 6.
    if (newPage || line_ + 1 >= kAdventureLines) {
        NewPage(record);
    } else {
        ++line_;
    }
}

void AdventurePages::Append(const AdventureTalk& record, int32_t widthLimit, const Measure& measure) {
    if (pages_.empty()) Start(record);
    const std::u16string_view text = record.text;
    size_t i = 0;
    while (i < text.size()) {
        // Only text left over after the last page is used up counts as cut; a closing $R there
        // leaves truncated_ false.
        if (full_) {
            truncated_ = true;
            return;
        }
        if (text[i] == u'$' && i + 1 < text.size()) {
            if (text[i + 1] == u'R' || text[i + 1] == u'P') {
                EndLine(record, text[i + 1] == u'P');
                i += 2;
                continue;
            }
            if (i + 2 < text.size()) {
                if (const auto code = ParseTalkColourCode(text[i + 1], text[i + 2])) {
                    colour_ = *code;
                    i += 3;
                    continue;
                }
            }
        }
        const size_t units = AdventureCharUnits(text, i);
        std::u16string* line = &pages_.back().lines[static_cast<size_t>(line_)];
        // The width is measured before the character goes in, so a line may pass the limit by one
        // character. An empty line takes a character whatever the limit, or a tiny limit would
        // leave blank lines. A surrogate pair that would be units 63 and 64 moves to the next line
        // whole.
        if (line->size() + units > kAdventureLineUnits || (measure && !line->empty() && measure(*line) >= widthLimit)) {
            EndLine(record, false);
            if (full_) continue;
            line = &pages_.back().lines[static_cast<size_t>(line_)];
        }
        auto& colours = pages_.back().colours[static_cast<size_t>(line_)];
        for (size_t u = 0; u < units; ++u) colours[line->size() + u] = colour_;
        line->append(text.substr(i, units));
        i += units;
    }
}

bool AdventurePages::Back() {
    if (current_ <= 0) return false;
    --current_;
    return true;
}

bool AdventurePages::Advance() {
    ++current_;
    return current_ < PageCount();
}

AdventureButtons AdventurePages::Buttons() const {
    AdventureButtons b;
    b.lastPage = current_ + 1 >= PageCount();
    if (PageCount() <= 1) {
        b.backShown = false;
        b.lastPage = true;
        b.focusNext = true;
    } else if (b.lastPage || current_ > 0) {
        b.backShown = true;
    } else {
        b.backShown = false;
        b.focusNext = true;
    }
    return b;
}
