/*
 * Stores the looks received for the own character and answers questions about them by row, count
 * and server index. Filling has a fixed order: Reset, then AddCurrentLook, then AddEntry for each
 * entry in message order, because positions and counters build on one another. The counters start
 * at -1 so that the current look brings them to 0 and the kept looks count from 1. Rows skip empty
 * hair places while server indexes count them, so the two must not be mixed.
 */
#include "windows/appearance/look_change_list.h"

#include <algorithm>

namespace {

// AddEntry compares with "greater than", so a list can hold 21 entries: the current look and 20
// from the server.
constexpr size_t kLookMaxEntries = 20;
constexpr uint32_t kLookRequestGapMs = 1000;

}  // namespace

LookChangeList& LookChangeList::Instance() {
    static LookChangeList list;
    return list;
}

void LookChangeList::Reset() {
    for (auto& l : lists_) l.clear();
    counts_ = {-1, -1, -1};
    timeLimitedHairs_ = 0;
    hairCount8_ = -1;
    firstEmptyHair_ = 255;
}

void LookChangeList::AddCurrentLook(const OwnLookCodes& own, uint32_t tick) {
    const LookChangeEntry face{own.face, -1, -1, tick};
    const LookChangeEntry hair{own.hairStyle, own.hairVariant, -1, tick};
    const LookChangeEntry colour{own.hairColour, -1, -1, tick};
    lists_[0].push_back(face);
    lists_[1].push_back(hair);
    lists_[2].push_back(colour);
    if (face.id >= 0) ++counts_[0];
    if (colour.id >= 0) ++counts_[2];
    if (hair.id >= 0) {
        ++counts_[1];
        ++hairCount8_;
    } else if (firstEmptyHair_ == 255) {
        firstEmptyHair_ = static_cast<uint8_t>(hairCount8_);
    }
}

bool LookChangeList::AddEntry(int32_t kind, int16_t id, int16_t variant, int64_t seconds, uint32_t tick) {
    if (kind < 0 || kind >= kLookKinds) return false;
    std::vector<LookChangeEntry>& list = lists_[static_cast<size_t>(kind)];
    if (list.size() > kLookMaxEntries) return false;
    list.push_back(LookChangeEntry{id, variant, seconds, tick});
    if (kind != 1) {
        if (id >= 0) ++counts_[static_cast<size_t>(kind)];
        return true;
    }
    // With the current look and three hairs stored, hairCount8_ is 3, so an empty place coming
    // next is remembered as 3, which is also its server index. An expired hair (0 seconds) counts
    // as time-limited too.
    if (id >= 0) {
        ++hairCount8_;
        if (seconds >= 0) ++timeLimitedHairs_;
        ++counts_[1];
    } else if (firstEmptyHair_ == 255) {
        firstEmptyHair_ = static_cast<uint8_t>(hairCount8_);
    }
    return true;
}

void LookChangeList::SetCurrentLook(const OwnLookCodes& own) {
    if (!lists_[0].empty()) lists_[0].front().id = own.face;
    if (!lists_[1].empty()) {
        lists_[1].front().id = own.hairStyle;
        lists_[1].front().variant = own.hairVariant;
    }
    if (!lists_[2].empty()) lists_[2].front().id = own.hairColour;
}

bool LookChangeList::AllowRequest(uint32_t tick) {
    // The unsigned difference stays right when the tick wraps. A refused request does not renew
    // the tick.
    if (lastRequest_ && tick - *lastRequest_ < kLookRequestGapMs) return false;
    lastRequest_ = tick;
    return true;
}

const std::vector<LookChangeEntry>& LookChangeList::Entries(int32_t kind) const {
    static const std::vector<LookChangeEntry> kNone;
    return kind >= 0 && kind < kLookKinds ? lists_[static_cast<size_t>(kind)] : kNone;
}

int32_t LookChangeList::Count(int32_t kind) const {
    return kind >= 0 && kind < kLookKinds ? counts_[static_cast<size_t>(kind)] : -1;
}

int32_t LookChangeList::Used(int32_t kind) const {
    const int32_t used = std::max(Count(kind), 0);
    return kind == 1 && timeLimitedHairs_ > 0 ? used - timeLimitedHairs_ : used;
}

// With 5 hairs, 2 of them time-limited, Used gives 3 and this gives 17, so the two add up to 20.
int32_t LookChangeList::ExtensionsLeft(int32_t kind) const {
    const int32_t left = kLookPlaces - std::max(Count(kind), 0);
    return kind == 1 && timeLimitedHairs_ > 0 ? left + timeLimitedHairs_ : left;
}

const LookChangeEntry* LookChangeList::Row(int32_t kind, int32_t row) const {
    int32_t n = 0;
    for (const LookChangeEntry& e : Entries(kind)) {
        if (e.id < 0) continue;
        if (n++ == row) return &e;
    }
    return nullptr;
}

std::optional<uint8_t> LookChangeList::ServerIndexOfRow(int32_t kind, int32_t row) const {
    // An 8-bit counter from 255 that rises after every entry: the current
    // look gives 255, the server's n-th entry n.
    uint8_t counter = 255;
    int32_t n = 0;
    // Empty places raise the counter but not the row: for current look, hair, empty, hair, row 2
    // gives index 2.
    for (const LookChangeEntry& e : Entries(kind)) {
        if (e.id >= 0 && n++ == row) return counter;
        ++counter;
    }
    return std::nullopt;
}

int32_t GetHairNameIndex(int32_t style, int32_t sex, std::optional<int32_t> ownSex) {
    if (sex < 0) {
        if (!ownSex) return -1;
        sex = *ownSex;
    }
    if (sex == 0) {
        static constexpr int32_t kMale[9] = {2, 6, 3, 8, 1, 4, 7, 0, 5};
        // Male style 3 gives name 8; a style outside the table is returned unchanged.
        return style >= 0 && style < 9 ? kMale[style] : style;
    }
    if (sex == 1) {
        switch (style) {
            case 0: return 1;
            case 1: return 3;
            case 2: return 5;
            case 3: return 6;
            case 4: return 7;
            case 7: return 2;
            case 9: return 4;
            case 14: return 0;
            default: return style;
        }
    }
    return style;
}
