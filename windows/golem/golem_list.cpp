/*
 * Keeps the golem entries in one vector whose order carries meaning: a search moves its matches to
 * the front, and Renumber turns that order into display indexes. SearchComment and MarkItemMatch
 * reorder without numbering, so a Renumber has to follow them. An item search calls MarkItemMatch
 * once per golem id and then EndItemSearch, with waitingForMatch telling whether a hit has come
 * yet. Adding, removing or reordering entries makes earlier entry pointers stale.
 */
#include "windows/golem/golem_list.h"

#include <algorithm>

#include "windows/golem/golem_search_list.h"

namespace {

void ClearMatchOf(GolemSearchEntry& e) {
    e.matchType = 0;
    e.matchPosition = 0;
    e.matchLength = 0;
    e.matchFlags = 0;
}

// Moves the entries that pass to the front, in their order.
template <typename Pass>
void MoveToFront(std::vector<GolemSearchEntry>& entries, Pass pass) {
    // Stable, so matches stay in list order: if B and D pass in A B C D, the result is B D A C.
    std::stable_partition(entries.begin(), entries.end(), pass);
}

}  // namespace

GolemSearchList& GolemSearchList::Instance() {
    static GolemSearchList list;
    return list;
}

const GolemSearchEntry* GolemSearchList::FindGolem(int64_t golemId) const {
    if (golemId < 0) return nullptr;
    for (const GolemSearchEntry& e : entries_) {
        // Compared in 64 bits, so 4294967297 finds nothing instead of being cut down to id 1.
        if (e.golemId == static_cast<uint64_t>(golemId)) return &e;
    }
    return nullptr;
}

GolemSearchEntry* GolemSearchList::FindGolem(int64_t golemId) {
    return const_cast<GolemSearchEntry*>(static_cast<const GolemSearchList*>(this)->FindGolem(golemId));
}

bool GolemSearchList::AddGolem(int64_t golemId, std::u16string name, std::u16string comment, uint32_t value,
                               uint8_t category, uint32_t mask) {
    // An id above 32 bits is refused too, since the cast below would turn 4294967296 into 0.
    if (golemId < 0 || golemId > UINT32_MAX || HasGolem(golemId)) return false;
    GolemSearchEntry e;
    e.golemId = static_cast<uint32_t>(golemId);
    e.name = std::move(name);
    e.comment = std::move(comment);
    e.value = value;
    e.category = category;
    e.typeMask = mask;
    entries_.push_back(std::move(e));
    // Searches again, so that in search mode a new entry whose comment matches joins the matches
    // in front.
    Renumber(currentCategory, true, false);
    return true;
}

void GolemSearchList::RemoveGolem(int64_t golemId) {
    if (golemId < 0) return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [golemId](const GolemSearchEntry& e) { return e.golemId == static_cast<uint64_t>(golemId); });
    if (it == entries_.end()) return;
    entries_.erase(it);
    Renumber(currentCategory, false, false);
}

int32_t GolemSearchList::SearchComment(const std::u16string& text) {
    if (text.empty()) return -1;
    for (GolemSearchEntry& e : entries_) {
        const size_t at = e.comment.find(text);
        if (at != std::u16string::npos && Listed(e)) {
            e.matchType = kCommentMatch;
            // Counted from 1: "shop" in "my shop" is found at 3 and stored as 4, with length 4.
            e.matchPosition = static_cast<int32_t>(at) + 1;
            e.matchLength = static_cast<int32_t>(text.size());
            e.matchFlags = kMatched;
        } else {
            ClearMatchOf(e);
        }
    }
    MoveToFront(entries_, [](const GolemSearchEntry& e) { return e.matchType == kCommentMatch; });
    return 0;
}

// While waitingForMatch is set, matches of the previous search are cleared. The first hit resets
// it, so later hits add to the matches. Each hit goes to the very front, ahead of earlier ones.
int32_t GolemSearchList::MarkItemMatch(uint32_t golemId) {
    if (golemId == 0) return -1;
    bool moved = false;
    for (GolemSearchEntry& e : entries_) {
        if (e.golemId == golemId && Listed(e)) {
            e.matchType = kItemMatch;
            e.matchFlags = kMatched;
            moved = true;
        } else if (waitingForMatch) {
            ClearMatchOf(e);
        }
    }
    if (!moved) return 0;
    MoveToFront(entries_, [golemId](const GolemSearchEntry& e) { return e.golemId == golemId && e.matchType == kItemMatch; });
    waitingForMatch = false;
    return 0;
}

bool GolemSearchList::EndItemSearch() {
    if (waitingForMatch) return true;
    scrollPosition = 0;
    hitIndex = 0;
    searchMode = true;
    // The keep argument stops Renumber from running the comment search, which would overwrite the
    // item matches.
    Renumber(currentCategory, true, true);
    waitingForMatch = true;
    return false;
}

bool GolemSearchList::StartCommentSearch(const std::u16string& text) {
    // Tested before any state changes, so an empty text leaves the running search as it was. A
    // text that matches nothing still starts a search.
    if (SearchComment(text) != 0) return false;
    searchText = text;
    searchMode = true;
    scrollPosition = 0;
    hitIndex = 0;
    Renumber(currentCategory, true, false);
    return true;
}

void GolemSearchList::Renumber(int32_t start, bool research, bool keep) {
    for (GolemSearchEntry& e : entries_) e.displayIndex = -1;
    int32_t n = 0;
    if (searchMode) {
        if (research && !keep) {
            SearchComment(searchText);
        } else if (!research && !entries_.empty()) {
            // Matches lead the vector, so hitIndex serves as a position in it. With three matches
            // and hitIndex 2, removing one leaves no match at position 2, and the hit falls back
            // to 1. Losing the only match gives -1, with the scroll position held at 0.
            if (hitIndex < 0 || hitIndex >= static_cast<int32_t>(entries_.size()) ||
                entries_[static_cast<size_t>(hitIndex)].matchType == 0) {
                hitIndex -= 1;
                scrollPosition = std::max(hitIndex, 0);
            }
            // Drops the old current-hit bit from comment matches before the loop below sets it
            // again by hitIndex.
            for (GolemSearchEntry& e : entries_) {
                if (e.matchType == kCommentMatch) e.matchFlags = kMatched;
            }
        }
        for (GolemSearchEntry& e : entries_) {
            if (e.matchType < 1 || !Listed(e)) continue;
            e.displayIndex = n++;
            if (e.displayIndex == hitIndex) e.matchFlags |= kCurrentHit;
        }
    }
    if (start == kUnfiltered) {
        int32_t position = 0;
        for (GolemSearchEntry& e : entries_) {
            ClearMatchOf(e);
            e.displayIndex = position++;
        }
    } else {
        // Categories wrap around from the start: 9 gives 9, 10, 0 and so on up to 8. Numbers
        // continue after the matches, so two matches take 0 and 1 and the next entry gets 2.
        const int32_t first = std::clamp(start, 0, kCategories - 1);
        for (int32_t step = 0; step < kCategories; ++step) {
            const int32_t c = (first + step) % kCategories;
            for (size_t i = searchMode ? static_cast<size_t>(n) : 0; i < entries_.size(); ++i) {
                GolemSearchEntry& e = entries_[i];
                if (e.category == c && e.displayIndex < 0 && Listed(e)) e.displayIndex = n++;
            }
        }
    }
    RefreshGolemListWnd();
}

void GolemSearchList::StepCategory(int32_t step) {
    // The second modulo handles negative values: -1 % 11 is -1 in C++, and adding 11 makes it 10.
    const auto wrap = [](int32_t c) { return ((c % kCategories) + kCategories) % kCategories; };
    currentCategory = wrap(currentCategory + step);
    if (entries_.empty()) return;
    // Categories outside 0..10 are never reached: eleven steps cover them all.
    for (int32_t tries = 0; tries < kCategories; ++tries) {
        const bool found = std::any_of(entries_.begin(), entries_.end(), [this](const GolemSearchEntry& e) {
            return e.category == currentCategory && Listed(e);
        });
        if (found) {
            Renumber(currentCategory, false, false);
            return;
        }
        const bool anyListed = std::any_of(entries_.begin(), entries_.end(), [this](const GolemSearchEntry& e) { return Listed(e); });
        if (!anyListed) return;
        currentCategory = wrap(currentCategory + 1);
    }
}

// Neighbouring matches are adjacent in the vector, so one step either way is enough. On -1 the
// current hit keeps its flag. Only the flag moves; hitIndex and scrollPosition keep their values.
int32_t GolemSearchList::StepHit(int32_t direction) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [](const GolemSearchEntry& e) { return (e.matchFlags & kCurrentHit) != 0; });
    if (it == entries_.end()) return -1;
    const auto at = static_cast<int64_t>(it - entries_.begin()) + (direction == 1 ? 1 : -1);
    if (at < 0 || at >= static_cast<int64_t>(entries_.size())) return -1;
    GolemSearchEntry& next = entries_[static_cast<size_t>(at)];
    if (next.matchType == 0) return -1;
    it->matchFlags &= ~kCurrentHit;
    next.matchFlags |= kCurrentHit;
    return 0;
}

// Display indexes and searchText stay; the matches lose their leading places at the next Renumber.
void GolemSearchList::ClearMatches() {
    for (GolemSearchEntry& e : entries_) ClearMatchOf(e);
    searchMode = false;
}

// Searches by number because the display order can differ from the vector order.
const GolemSearchEntry* GolemSearchList::AtDisplayIndex(int32_t index) const {
    if (index < 0) return nullptr;
    for (const GolemSearchEntry& e : entries_) {
        if (e.displayIndex == index) return &e;
    }
    return nullptr;
}

// Counts what the last Renumber numbered, so a changed typeMask shows only after the next one.
int32_t GolemSearchList::ListedCount() const {
    return static_cast<int32_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const GolemSearchEntry& e) { return e.displayIndex >= 0; }));
}
