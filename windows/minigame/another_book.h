#pragma once
// The another-world book as the client holds it: the page the server sent
// last with its six entries, the equipped and the shown entry, the
// experience pool, paging and selection, and the one request in flight.
// The book window, its mini form and the distribution window read and write
// this record; none keeps a copy of its own.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "data/another_tables.h"

// One skill of an entry.
struct AnotherSkillSlot {
    int16_t id = -1;  // -1: no skill
    int32_t level = 0;
    int32_t maxLevel = 0;  // the highest level this entry allows
    uint64_t experience = 0;
    float progress = 0.0f;  // share of the way to the next level, 0..1
};

// One row of the another-page table as the book reads it (a level of 0
// counts as 1; entry id -1 when there is no row).
struct AnotherPageRecord {
    static constexpr int32_t kSkills = 6;
    static constexpr int32_t kPieces = 8;
    static constexpr int32_t kBasicValues = 6;
    static constexpr int32_t kSecondaryValues = 3;
    static constexpr int32_t kFurtherValues = 10;

    int32_t entryId = -1;
    std::u16string name;
    int32_t tab = -1;
    int32_t level = -1;
    int32_t picture = -1;
    std::array<int32_t, kPieces> pieceItems{};
    std::array<int32_t, kPieces> secondPieceItems{};
    int32_t makeItem = -1;
    int32_t secondMakeItem = -1;
    std::array<int32_t, kSkills> skillIds{};
    std::array<int32_t, kSkills> skillMaxLevels{};
    std::array<int32_t, kBasicValues> basicValues{};
    std::array<int32_t, kSecondaryValues> secondaryValues{};
    std::array<int32_t, kFurtherValues> furtherValues{};
    int32_t page = 0;  // the entry's page in its tab's list, from 1 (level 1 rows)
    int32_t slot = 0;  // 0..5

    static AnotherPageRecord From(const AnotherPageEntry& entry);
    // The row (entry id, level) of the another-page table.
    static AnotherPageRecord Find(int32_t entryId, int32_t level);
    bool Exists() const { return entryId != -1; }
};

// One entry as the client holds it.
struct AnotherEntryRecord {
    static constexpr int32_t kSkills = 6;
    static constexpr int32_t kPieces = 8;

    int32_t id = -1;
    std::array<uint8_t, kPieces> pieceCounts{};  // 0..5 parts of each piece
    int8_t level = 0;  // 0 not made yet, 5 complete
    int32_t mark = 0;  // 1 once made here, 2 while equipped
    std::array<AnotherSkillSlot, kSkills> skills{};

    void Reset() { *this = AnotherEntryRecord{}; }
    // Takes the level, skills and max levels of a made row.
    void ApplyPageRow(const AnotherPageRecord& row);
    void UpdateProgress();
};

// Piece counts of a 64-bit piece mask: bit k of each of the five low bytes
// adds one part to piece k; the three high bytes do not count.
std::array<uint8_t, AnotherEntryRecord::kPieces> AnotherPieceCounts(uint64_t mask);

// The level a skill of an entry reaches with exp (at most maxLevel).
int32_t AnotherSkillLevelFromExp(int32_t entryId, int32_t skillId, uint64_t exp, int32_t maxLevel);
// The share of the way from level to the next; a next level without a span
// counts as reached (1.0).
float AnotherSkillProgress(int32_t entryId, int32_t skillId, uint64_t exp, int32_t level);

// What a page answer (9125) carries, arrays of `count` entries.
struct AnotherPageAnswer {
    static constexpr int32_t kEntries = 7;
    int32_t tab = 0;
    int32_t page = 1;
    int32_t pageCount = 1;
    uint64_t pool = 0;
    int32_t count = 0;
    std::array<uint16_t, kEntries> ids{};
    std::array<uint64_t, kEntries> pieceMasks{};
    std::array<uint8_t, kEntries> levels{};
    std::array<std::array<uint64_t, kEntries>, AnotherEntryRecord::kSkills> skillExp{};
};

struct AnotherTalewindBook {
    static constexpr int64_t kPoolMax = 500'000'000'000;
    static constexpr int32_t kSlots = 6;
    // A request the server leaves unanswered this long no longer blocks the book.
    static constexpr uint32_t kRequestTimeoutMs = 10'000;

    int32_t equippedId = -1;
    int32_t shownId = -1;
    int64_t experiencePool = 0;
    int32_t pageCount = 1;
    int32_t page = 1;
    int32_t selectedTab = 0;
    int32_t selectedPage = 1;
    int32_t selectedSlot = 0;
    int32_t tab = 0;
    int32_t skillScroll = 0;
    uint8_t statusExpanded = 1;
    uint8_t openedOnce = 0;
    int32_t lastAction = -1;  // 2 a piece set, 3 make
    int32_t lastPiece = -1;
    uint8_t requestPending = 0;
    uint32_t requestSentAt = 0;
    int32_t openEntryId = -1;
    int32_t openPieceIndex = -1;
    uint8_t quietAnswer = 0;
    std::map<int32_t, bool> showCounts;
    AnotherEntryRecord shown;
    AnotherEntryRecord equipped;
    std::array<AnotherEntryRecord, kSlots> slots{};
    AnotherEntryRecord distribute;

    // Back to the closed book; the pool and the show-counts map stay.
    void Reset();
    void SelectSlot(int32_t selectTab, int32_t selectPage, int32_t slot);
    void ApplyPage(const AnotherPageAnswer& answer);
    void ApplyPieces(int32_t entryId, uint64_t pieceMask);
    void ApplyMake(int32_t entryId, int32_t level);
    void ApplyChange(int32_t entryId);
    void ApplyDistribution(const uint16_t* skillIds, const uint64_t* exps, int32_t count);
    // The pool, clamped to kPoolMax.
    void SetPool(int64_t pool);

    // A request may go out: none is pending, or the pending one has waited
    // past kRequestTimeoutMs (then it is given up).
    bool CanRequest();
    // Marks the request pending and sends it; a send that fails clears the
    // mark again. Returns the sender's result.
    template <typename Send>
    int32_t Request(Send send) {
        MarkRequestSent();
        const int32_t result = send();
        if (result < 0) requestPending = 0;
        return result;
    }
    void AnswerArrived() { requestPending = 0; }
    // Sends 9124 for the current tab and page while a book form is open; the
    // answer only updates the data.
    void RequestCurrentPage();
    int32_t RequestPage(int32_t pageTab, int32_t pageNumber);

private:
    void MarkRequestSent();
};

AnotherTalewindBook& GetAnotherTalewindBook();
