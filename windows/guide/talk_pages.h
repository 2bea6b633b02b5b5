#pragma once
// The pages of an NPC talk: the talk records of one conversation laid out
// into pages of ten lines of at most 36 code units, each character with its
// colour index, and the paging over them. The markup "$R" ends a line, "$P"
// starts a page and "$" with a two-letter colour code changes the colour,
// which carries over from record to record within a conversation. Plain
// data: the window draws it, tests drive it without a device.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One talk line as the event commands deliver it.
struct TalkRecord {
    int32_t index = 0;  // -1 marks the end marker of a batch
    int32_t speaker = -1;  // NPC object id, also the portrait group without one
    int32_t pictureGroup = -1;  // -1 none
    uint16_t startMotion = 0x8000;  // 0x8000 or more: none
    uint16_t endMotion = 0;  // 0 none; 0x8000 or more: the NPC's standard motion
    std::u16string name;  // at most 48 characters
    std::u16string text;  // at most 254 characters
};

inline constexpr int32_t kTalkPagesMax = 64;
inline constexpr int32_t kTalkPageLines = 10;
inline constexpr int32_t kTalkLineUnits = 36;
inline constexpr uint8_t kTalkDefaultColour = 82;
inline constexpr uint8_t kTalkWhiteColour = 48;

struct TalkPage {
    std::array<std::u16string, kTalkPageLines> lines;
    std::array<std::array<uint8_t, kTalkLineUnits>, kTalkPageLines> colours{};
    int32_t speaker = -1;
    int32_t pictureGroup = -1;
    uint16_t startMotion = 0x8000;
    uint16_t endMotion = 0;
};

// The colour index of a two-letter code ("CD".."CV", "DH".."DL"), matched in
// upper case only; none for any other pair.
std::optional<uint8_t> ParseTalkColourCode(char16_t first, char16_t second);

// What the two buttons show for the page on display.
struct TalkButtonState {
    bool backShown = false;
    bool nextCloses = false;  // the next button shows the closing images
};

class TalkPages {
public:
    // The width of a text in pixels (the window measures with its font).
    using Measure = std::function<int32_t(std::u16string_view)>;

    // Lays out one record's text; index 0 starts a conversation anew. A line
    // is full at 36 code units or when the text on it is already wider than
    // widthLimit. Text past the last page is dropped.
    void Append(const TalkRecord& record, int32_t widthLimit, const Measure& measure);

    int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
    int32_t ShownPage() const { return shown_; }
    const TalkPage& Page(int32_t n) const { return pages_.at(static_cast<size_t>(n)); }
    const TalkPage* First() const { return pages_.empty() ? nullptr : &pages_.front(); }
    // True when it moved to the previous page.
    bool Back();
    // Shows the next page; false when that would pass the last page (the
    // talk is over).
    bool Next();
    TalkButtonState Buttons() const;
    // True when text was dropped because the pages ran out.
    bool Truncated() const { return truncated_; }

private:
    bool NewPage(const TalkRecord& record);
    bool NextLine(const TalkRecord& record);
    // Starts the page that a full page leaves pending; false when none is left.
    bool WritableLine(const TalkRecord& record);

    std::vector<TalkPage> pages_;
    int32_t shown_ = 0;
    int32_t line_ = 0;
    uint8_t colour_ = kTalkDefaultColour;
    bool truncated_ = false;
};
