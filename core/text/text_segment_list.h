#pragma once
// Window texts with placeholders ("{name}") and line feeds, cut into
// segments so that each placeholder can be given a value in a colour of its
// own and the segments drawn one after the other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TextSegment {
    int32_t colour = -1;  // -1: the window's default colour
    int32_t attribute = 0;
    std::u16string text;
};

class TextSegmentList {
public:
    TextSegmentList() = default;
    TextSegmentList(const TextSegmentList&) = delete;
    TextSegmentList& operator=(const TextSegmentList&) = delete;
    ~TextSegmentList() = default;

    // Colour given to the segments that Parse stores.
    void SetColour(int32_t colour) { colour_ = colour; }
    int32_t Colour() const { return colour_; }

    // Replaces the segments with those of text: a line feed or "}" ends the
    // segment it is in, a "{" starts a new one. False only when a segment
    // cannot be allocated (the segments stored so far stay).
    bool Parse(std::u16string_view text);
    // Every segment that is exactly "{name}" takes value, colour and
    // attribute. Always true.
    bool ReplacePlaceholder(std::u16string_view name, std::u16string_view value, int32_t colour,
                            int32_t attribute);
    void Clear() { segments_.clear(); }

    size_t Count() const { return segments_.size(); }
    const TextSegment& Segment(size_t i) const { return *segments_[i]; }

private:
    void Store(std::unique_ptr<TextSegment>& segment);

    int32_t colour_ = -1;
    std::vector<std::unique_ptr<TextSegment>> segments_;
};
