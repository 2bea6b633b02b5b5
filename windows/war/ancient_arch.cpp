/*
 * Holds the arch run's shared state in function-local statics, built on first use and handed out
 * by reference, so callers work on the same objects. Entries and object states are keyed by id: a
 * second one with the same id overwrites the first in place and keeps its position. ClearLists
 * empties the entry lists alone, while Reset also drops the object states and selections.
 */
#include "windows/war/ancient_arch.h"

#include <algorithm>

ArchState& GetArchState() {
    static ArchState state;
    return state;
}

ArchManager& ArchManager::Instance() {
    static ArchManager manager;
    return manager;
}

void ArchManager::Reset() {
    ClearLists();
    states_.clear();
    ResetSelections();
}

void ArchManager::ClearLists() {
    for (auto& list : lists_) list.clear();
}

bool ArchManager::AddEntry(int32_t list, uint32_t id, uint8_t value, uint32_t flags,
                           const std::vector<uint32_t>& extras, uint32_t nowMs) {
    if (list < 0 || list >= kLists) return false;
    ArchEntry entry{id, value, flags, {}, 0};
    for (size_t i = 0; i < extras.size() && i < 3; ++i) {
        // Kept extras are packed, so their position does not tell which bit kept them: flags 0xA
        // with extras {5, 6, 7} stores {5, 7}.
        if (flags & (2u << i)) entry.extras.push_back(extras[i]);
    }
    if (flags & kFlagStampTime) entry.stampMs = nowMs;
    auto& entries = lists_[static_cast<size_t>(list)];
    auto same = std::find_if(entries.begin(), entries.end(), [id](const ArchEntry& e) { return e.id == id; });
    if (same != entries.end()) {
        *same = std::move(entry);
    } else {
        entries.push_back(std::move(entry));
    }
    return true;
}

void ArchManager::SetEntryState(const ArchEntryState& state) {
    auto same = std::find_if(states_.begin(), states_.end(),
                             [&](const ArchEntryState& s) { return s.objectId == state.objectId; });
    if (same != states_.end()) {
        *same = state;
    } else {
        states_.push_back(state);
    }
}

CAncientArchInfoWnd& CAncientArchInfoWnd::Instance() {
    static CAncientArchInfoWnd window;
    return window;
}

CAArchCaptureWnd& CAArchCaptureWnd::Instance() {
    static CAArchCaptureWnd window;
    return window;
}

CAAVisitorListWnd& CAAVisitorListWnd::Instance() {
    static CAAVisitorListWnd window;
    return window;
}

void OpenAAVisitorListWnd() { CAAVisitorListWnd::Instance().open_ = true; }
