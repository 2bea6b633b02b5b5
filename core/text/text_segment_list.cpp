/*
 * Cuts a text into segments at braces and line feeds and fills in placeholders afterwards. Parse
 * gathers characters in one open segment and hands it to Store at each cut, which stamps the
 * current colour and leaves a fresh segment behind. ReplacePlaceholder then changes the stored
 * segments in place.
 */
#include "core/text/text_segment_list.h"

#include <new>

void TextSegmentList::Store(std::unique_ptr<TextSegment>& segment) {
    // Nothing has gathered between the two placeholders of "{a}{b}", so no empty segment is stored
    // there.
    if (segment->text.empty()) return;
    segment->colour = colour_;
    segments_.push_back(std::move(segment));
    segment = std::make_unique<TextSegment>();
}

bool TextSegmentList::Parse(std::u16string_view text) {
    Clear();
    try {
        auto segment = std::make_unique<TextSegment>();
        for (char16_t c : text) {
            if (c == u'{') {
                Store(segment);
                segment->text.push_back(c);
            } else {
                segment->text.push_back(c);
                if (c == u'\n' || c == u'}') Store(segment);
            }
        }
        Store(segment);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TextSegmentList::ReplacePlaceholder(std::u16string_view name, std::u16string_view value, int32_t colour,
                                         int32_t attribute) {
    for (auto& segment : segments_) {
        const std::u16string& t = segment->text;
        // Three characters are the least that hold a name, so "{}" is passed over even for an
        // empty name.
        if (t.size() < 3 || t.front() != u'{' || t.back() != u'}') continue;
        if (std::u16string_view(t).substr(1, t.size() - 2) != name) continue;
        segment->text.assign(value);
        segment->colour = colour;
        segment->attribute = attribute;
    }
    return true;
}
