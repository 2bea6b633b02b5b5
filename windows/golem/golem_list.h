#pragma once
// The golem search's list: the golems that keep shops, as the server streams
// them (6370 adds, 6371 removes), each with its name, category, comment,
// type mask, the row's mark and the match data of the last comment or item
// search. The list numbers its entries for display: the matches of a search
// first, then the other entries category by category from the current one,
// only those whose type mask shares a bit with the list's. It also keeps the
// search window's search state (search text, current hit, scroll position,
// search mode). One instance lives for the whole process. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct GolemSearchEntry {
    int32_t displayIndex = -1;  // place in the listed order, -1 = not listed
    uint32_t golemId = 0;
    uint32_t value = 0;  // kept from 6370, never shown
    uint8_t category = 0;
    std::u16string name;     // at most 19 characters
    std::u16string comment;  // at most 256 characters
    int32_t mark = 0;        // the row's check box
    uint32_t typeMask = 0;
    int32_t matchType = 0;  // 0 none, 1 comment match, 2 item match
    int32_t matchPosition = 0;  // first occurrence of the search text + 1
    int32_t matchLength = 0;
    uint32_t matchFlags = 0;
};

class GolemSearchList {
public:
    static constexpr int32_t kCategories = 11;
    // Renumber's start value that lists every entry in list order, unfiltered.
    static constexpr int32_t kUnfiltered = 11;
    static constexpr uint32_t kMatched = 0x200;
    static constexpr uint32_t kCurrentHit = 0x100;
    static constexpr int32_t kCommentMatch = 1;
    static constexpr int32_t kItemMatch = 2;

    static GolemSearchList& Instance();
    // Back to the state at start-up (the client's reset).
    void Reset() { *this = GolemSearchList(); }

    // ---- the record's lookups ----
    // A negative id finds nothing without looking.
    const GolemSearchEntry* FindGolem(int64_t golemId) const;
    GolemSearchEntry* FindGolem(int64_t golemId);
    bool HasGolem(int64_t golemId) const { return FindGolem(golemId) != nullptr; }
    // Removes every entry; category, type mask and waiting flag stay.
    void Clear() { entries_.clear(); }
    const std::vector<GolemSearchEntry>& Entries() const { return entries_; }
    std::vector<GolemSearchEntry>& Entries() { return entries_; }

    // ---- the list operations ----
    // A negative id or one already listed is refused (false).
    bool AddGolem(int64_t golemId, std::u16string name, std::u16string comment, uint32_t value, uint8_t category,
                  uint32_t mask);
    void RemoveGolem(int64_t golemId);
    // 0, or -1 for an empty text (nothing changes then).
    int32_t SearchComment(const std::u16string& text);
    // 0, or -1 for the id 0 (nothing changes then).
    int32_t MarkItemMatch(uint32_t golemId);
    // The end of an item search (6382): true when no golem matched (the
    // caller shows the box); otherwise the matches are listed first.
    bool EndItemSearch();
    void Renumber(int32_t start, bool research, bool keep);
    // Moves the current category by step (wrapping within 0..10) to the next
    // one that lists an entry; at most eleven steps.
    void StepCategory(int32_t step);
    // Moves the current hit to the next (1) or previous (0) match: 0, or -1
    // when there is none.
    int32_t StepHit(int32_t direction);
    void ClearMatches();
    // A comment search typed into the window: the text becomes the search
    // text and the matches come first. False for an empty text.
    bool StartCommentSearch(const std::u16string& text);

    // The entry listed at a display index, or null.
    const GolemSearchEntry* AtDisplayIndex(int32_t index) const;
    int32_t ListedCount() const;
    bool Listed(const GolemSearchEntry& e) const { return (e.typeMask & typeMask) != 0; }

    int32_t currentCategory = 0;
    uint32_t typeMask = 15;
    bool waitingForMatch = true;
    // The search window's state.
    std::u16string searchText;
    int32_t hitIndex = 0;
    int32_t scrollPosition = 0;
    bool searchMode = false;

private:
    std::vector<GolemSearchEntry> entries_;
};
