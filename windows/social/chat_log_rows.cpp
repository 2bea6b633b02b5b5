/*
 * Turns stored log lines into display rows and works out which of them are in view.
 * ChatLogRows::Rebuild cuts each line into pieces, Visible filters them by kind, and ChatLogScroll
 * tracks a page over the number of rows that pass, which its owner must report through SetCount.
 */
#include "windows/social/chat_log_rows.h"

#include <algorithm>

uint32_t ChatLogKindBit(int32_t kind) {
    if (kind > 0 || kind == -15) return 0x001;
    switch (kind) {
        case -3: return 0x002;
        case -5: return 0x004;
        case -6: return 0x008;
        case -7: return 0x010;
        case -4: return 0x020;
        case 0: case -1: case -2: case -9: case -14: return 0x040;
        case -10: return 0x080;
        case -13: return 0x100;
        default: return 0;  // -8, -11, -12 and unknown kinds: always shown
    }
}

bool ChatLogKindShown(uint32_t filter, int32_t kind) {
    const uint32_t bit = ChatLogKindBit(kind);
    return bit == 0 || (filter & bit) != 0;
}

bool JobChatKindShown(uint32_t filter, int32_t kind) {
    // The range test comes before the shift, which is undefined for 32 or more. Kinds outside the
    // range are hidden.
    return kind >= 0 && kind < 32 && (filter & (1u << kind)) != 0;
}

void ChatLogRows::Rebuild(const LogLineList& lines, int32_t textWidth, int32_t lineHeight, const ChatLogFit& fit,
                          bool widenKind15) {
    rows_.clear();
    for (const auto& stored : lines) {
        const LogWindowLine& line = *stored;
        const std::u16string_view label(line.speaker);
        int32_t width = textWidth;
        // With a text width of 272 and lines of 12, 272 - 168 leaves 104; a width of 150 would go
        // negative and becomes 12. The continuation pieces use the same reduced width.
        if (!label.empty() || (widenKind15 && line.channel == -15)) width = std::max(textWidth - 14 * lineHeight, lineHeight);
        std::u16string_view rest(line.text);
        bool first = true;
        // A line with empty text produces no row, not even for its label.
        while (!rest.empty()) {
            size_t take = fit ? fit(rest, width) : rest.size();
            // At least one unit is taken each time, or a fit result of 0 would loop forever.
            take = std::clamp<size_t>(take, 1, std::min(rest.size(), kPieceMax));
            // Never cut a surrogate pair in two.
            if (take < rest.size() && take > 1 && rest[take - 1] >= 0xD800 && rest[take - 1] <= 0xDBFF) --take;
            ChatLogRow row;
            row.id = line.id;
            row.kind = line.channel;
            row.labelColour = line.colour;
            row.textColour = line.displayColour;
            if (first) row.label = std::u16string(label);
            row.first = first;
            row.text = std::u16string(rest.substr(0, take));
            rows_.push_back(std::move(row));
            rest.remove_prefix(take);
            first = false;
        }
    }
}

std::vector<const ChatLogRow*> ChatLogRows::Visible(const std::function<bool(int32_t kind)>& shown) const {
    std::vector<const ChatLogRow*> out;
    for (const ChatLogRow& row : rows_) {
        if (!shown || shown(row.kind)) out.push_back(&row);
    }
    return out;
}

void ChatLogScroll::SetCount(int32_t count) {
    if (count <= 0) {
        position = 0;
        max = 0;
        return;
    }
    // This must be worked out with the old max. At position 20 with a page of 10, growing from 30
    // to 31 rows moves the view to 21; from position 15 it stays put.
    const bool atEnd = position + page >= max;
    max = count;
    if (atEnd) {
        ToEnd();
    } else {
        Clamp();
    }
}

void ChatLogScroll::ToEnd() {
    position = max - 1;
    Clamp();
}

void ChatLogScroll::Wheel(int32_t delta) {
    if (delta == 0) return;
    position = std::max(0, position - delta / 120);
    position = std::min(position, std::max(0, max));
    Clamp();
}

void ChatLogScroll::SetPage(int32_t newPage) {
    newPage = std::max(newPage, 1);
    // position + page marks the bottom edge and stays constant: 20 with a page of 10 becomes 15
    // with a page of 15.
    position = position + page - newPage;
    page = newPage;
    Clamp();
}

// With fewer rows than a page the upper bound would be negative, so it is held at 0.
void ChatLogScroll::Clamp() { position = std::clamp(position, 0, std::max(0, max - page)); }

int32_t ChatLogScroll::Shown() const { return std::max(0, std::min(page, max - position)); }
