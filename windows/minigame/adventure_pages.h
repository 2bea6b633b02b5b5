#pragma once
// The pages of an adventure-mode talk: the talk records of one talk laid out
// into at most 65 pages of seven lines of at most 63 code units, each code
// unit with its colour index, and the paging and the character-by-character
// reveal over them. "$R" ends a line (on the last line it starts a page),
// "$P" starts a page, "$" with a two-letter colour code changes the colour.
// Plain data: the adventure window draws it, tests drive it without a
// device.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One talk record as the event talk command hands it to adventure mode.
struct AdventureTalk {
    int32_t mode = 0;  // -1 show what was added, 0 start a talk, other: append
    int32_t speaker = -1;  // NPC object id
    int32_t portraitGroup = -1;  // -1: the speaker's id
    int32_t face = 0;
    uint16_t startMotion = 0x8000;  // bit 15: none
    uint16_t endMotion = 0;  // 0 none; bit 15: the NPC's default motion
    std::u16string name;
    std::u16string text;
};

inline constexpr int32_t kAdventurePagesMax = 65;
inline constexpr int32_t kAdventureLines = 7;
inline constexpr size_t kAdventureLineUnits = 63;
inline constexpr uint8_t kAdventureDefaultColour = 'R';

struct AdventurePage {
    std::array<std::u16string, kAdventureLines> lines;
    std::array<std::array<uint8_t, kAdventureLineUnits + 1>, kAdventureLines> colours{};
    int32_t speaker = -1;
    int32_t portraitGroup = -1;
    uint16_t startMotion = 0x8000;
    uint16_t endMotion = 0;
    // Code units on the page's lines together.
    size_t Units() const;
};

// The buttons' state for the page on display.
struct AdventureButtons {
    bool backShown = false;
    bool lastPage = false;  // next shows the closing images
    bool focusNext = false;  // a single page or the first of several
};

class AdventurePages {
public:
    using Measure = std::function<int32_t(std::u16string_view)>;

    // Mode 0: page 0 anew with the record's speaker, portrait and motions.
    void Start(const AdventureTalk& record);
    // Lays out the record's text on the pages; a line is full at 63 code
    // units or once its width reaches widthLimit. Text past the 65th page is
    // dropped.
    void Append(const AdventureTalk& record, int32_t widthLimit, const Measure& measure);

    int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
    int32_t Current() const { return current_; }
    const AdventurePage& Page(int32_t n) const { return pages_.at(static_cast<size_t>(n)); }
    const AdventurePage* First() const { return pages_.empty() ? nullptr : &pages_.front(); }
    // One page back; false on the first page.
    bool Back();
    // The next page; false when that passes the last one (the talk is over;
    // the current page is then the page count).
    bool Advance();
    AdventureButtons Buttons() const;
    bool Truncated() const { return truncated_; }

private:
    bool NewPage(const AdventureTalk& record);
    void EndLine(const AdventureTalk& record, bool newPage);

    std::vector<AdventurePage> pages_;
    int32_t current_ = 0;
    int32_t line_ = 0;
    uint8_t colour_ = kAdventureDefaultColour;
    bool full_ = false;  // the last page is used up: the rest of the text is dropped
    bool truncated_ = false;
};
