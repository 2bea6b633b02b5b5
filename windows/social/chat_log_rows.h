#pragma once
// The display rows of the chat log windows, without a device: stored lines
// wrapped to the text width (the first piece carries the speaker), the line
// kinds the filter word lets through, and the scroll position that follows
// the end of the list while the view shows it. The chat log window and the
// job chat log window draw from it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/log/log_lines.h"

struct ChatLogRow {
    uint32_t id = 0;
    int32_t kind = 0;
    uint32_t labelColour = 0;
    std::u16string label;  // only on the first piece of a line
    uint32_t textColour = 0;
    std::u16string text;
    bool first = true;
};

// How many units of the text fit in the width (at least one character).
using ChatLogFit = std::function<size_t(std::u16string_view text, int32_t width)>;

// The filter bit of a chat log line kind; 0 for the kinds always shown.
uint32_t ChatLogKindBit(int32_t kind);
bool ChatLogKindShown(uint32_t filter, int32_t kind);
// The job chat log: bit c shows channel c.
bool JobChatKindShown(uint32_t filter, int32_t kind);

class ChatLogRows {
public:
    static constexpr size_t kPieceMax = 256;

    // Wraps every stored line: lines with a label (and kind -15 lines when
    // labelledKind15) lose 14 line heights of the width, at least one.
    void Rebuild(const LogLineList& lines, int32_t textWidth, int32_t lineHeight, const ChatLogFit& fit,
                 bool widenKind15);
    // Rows that pass the filter, in order.
    std::vector<const ChatLogRow*> Visible(const std::function<bool(int32_t kind)>& shown) const;
    const std::vector<ChatLogRow>& All() const { return rows_; }

private:
    std::vector<ChatLogRow> rows_;
};

// The scroll position over the rows that pass the filter.
struct ChatLogScroll {
    int32_t position = 0;
    int32_t page = 1;
    int32_t max = 0;  // the row count

    // A new count: the view that showed the end keeps showing it.
    void SetCount(int32_t count);
    void ToEnd();
    // The wheel: a forward turn (positive delta) scrolls toward older rows.
    void Wheel(int32_t delta);
    // A new page size keeps the bottom row in place.
    void SetPage(int32_t newPage);
    void Clamp();
    // The rows to draw from the position: min(page, count - position).
    int32_t Shown() const;
};
