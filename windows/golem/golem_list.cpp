#include "windows/golem/golem_list.h"

#include <algorithm>

GolemSearchList& GolemSearchList::Instance() {
    static GolemSearchList manager;
    return manager;
}

bool GolemSearchList::AddEntry(GolemListEntry entry) {
    const uint32_t id = entry.golemId;
    if (static_cast<int32_t>(id) < 0) return false;
    if (std::any_of(entries_.begin(), entries_.end(), [id](const GolemListEntry& e) { return e.golemId == id; })) {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

void GolemSearchList::RemoveGolem(uint32_t golemId) {
    std::erase_if(entries_, [golemId](const GolemListEntry& e) { return e.golemId == golemId; });
}

void GolemSearchList::ClearHitMarks() {
    for (GolemListEntry& e : entries_) e.hit = false;
}

bool GolemSearchList::MoveHitsToFront(uint32_t golemId) {
    auto isHit = [&](const GolemListEntry& e) {
        return e.golemId == golemId && (filter_ == 0 || e.value1 == filter_);
    };
    if (std::none_of(entries_.begin(), entries_.end(), isHit)) return false;
    if (!hitArrived_) ClearHitMarks();
    // Earlier hits stay ahead of this one.
    auto firstNonHit = std::find_if(entries_.begin(), entries_.end(), [](const GolemListEntry& e) { return !e.hit; });
    auto moved = std::stable_partition(firstNonHit, entries_.end(), isHit);
    for (auto it = firstNonHit; it != moved; ++it) it->hit = true;
    hitArrived_ = true;
    return true;
}

CGolemListWnd& CGolemListWnd::Instance() {
    static CGolemListWnd window;
    return window;
}
