#pragma once
// The golem search list (`GolemSearchList`: the golems with their names and
// comments) and its window `CGolemListWnd` (title "GAME_GOLEMLIST_TITLE"),
// with the search hits the server reports. Least version: the list and its
// search state; drawing and the search edit come with the window. Main
// thread only.
#include <cstdint>
#include <string>
#include <vector>

struct GolemListEntry {
    uint32_t golemId = 0;
    std::u16string name;
    std::u16string comment;
    uint32_t value1 = 0;
    uint8_t value2 = 0;
    uint32_t value3 = 0;
    bool hit = false;  // a search hit
};

class GolemSearchList {
public:
    static GolemSearchList& Instance();
    void Reset() { *this = GolemSearchList(); }
    // A negative id or one already listed is refused (false).
    bool AddEntry(GolemListEntry entry);
    void RemoveGolem(uint32_t golemId);
    const std::vector<GolemListEntry>& Entries() const { return entries_; }
    // The entry filter: 0 passes every entry, another value the entries
    // whose first value equals it.
    void SetFilter(uint32_t filter) { filter_ = filter; }
    uint32_t Filter() const { return filter_; }
    void ClearHitMarks();
    // Moves the golem's entries that pass the filter to the front, marked
    // as hits; the first hit of a search clears the older marks first.
    // True when any moved.
    bool MoveHitsToFront(uint32_t golemId);
    bool HitArrived() const { return hitArrived_; }
    // The search ended: the next hit starts a new search.
    void EndSearch() { hitArrived_ = false; }

private:
    std::vector<GolemListEntry> entries_;
    uint32_t filter_ = 0;
    bool hitArrived_ = false;
};

class CGolemListWnd {
public:
    static CGolemListWnd& Instance();
    void Reset() { *this = CGolemListWnd(); }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void Activate() { ++activations_; }
    int32_t Activations() const { return activations_; }
    void RebuildList() { ++listRebuilds_; }
    int32_t ListRebuilds() const { return listRebuilds_; }
    void RebuildSearchList() { ++searchRebuilds_; }
    int32_t SearchRebuilds() const { return searchRebuilds_; }

private:
    bool open_ = false;
    int32_t activations_ = 0;
    int32_t listRebuilds_ = 0;
    int32_t searchRebuilds_ = 0;
};
