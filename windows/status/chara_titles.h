#pragma once
// The own character's titles: which titles it owns and which are still
// marked new (bit sets of the two server ranges), the condition progress of
// the title the title window looks at, and the rarity counters. One global
// manager for the whole process; main thread only.
//
// Ids 1..100000 are range 1, 100001..200000 range 2, and ids from 200001
// are the start-up titles, which every character owns and none is new.
// Word k of a range's bit set covers the ids first + 64k .. first + 64k + 63.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TitleRecord;

using TitleBits = std::vector<uint64_t>;

constexpr int32_t kTitleRange2First = 100001;
constexpr int32_t kTitleStartupFirst = 200001;
// Word indexes above this are refused, whether the client or the server sets them.
constexpr int32_t kTitleMaxWordIndex = 999;

// Range 0, 1 or 2 of an id (range 1, range 2, start-up titles); -1 for ids below 1.
int32_t TitleRangeOf(int32_t id);
// The id's place inside its range's bit set (id - first of its range).
int32_t TitleBitOffset(int32_t id);
// False for words beyond the end.
bool TestTitleBit(const TitleBits& bits, int32_t offset);
// Grows the set with zero words up to the offset's word, clears the bit and
// sets it when asked; false (nothing changed) for a word index above 999 or
// a negative offset.
bool SetTitleBit(TitleBits& bits, int32_t offset, bool flag);

// Whether the own character may hold the title (sex, race and job masks);
// false without an own character or a record.
bool IsTitleAvailable(int32_t titleId);
bool IsTitleAvailableTo(const TitleRecord& title, uint8_t sex, uint8_t race, int32_t job);

class CCharaTitleMng {
public:
    static CCharaTitleMng& Instance();
    virtual ~CCharaTitleMng() = default;

    bool IsOwned(int32_t id) const;
    bool IsNew(int32_t id) const;
    // Ids above 200000 are ignored; redraws the title window's page.
    void SetNew(int32_t id, bool flag);

    // Stores the words of range 1 or 2. Without indexes (a full list) both
    // arrays are replaced, word j from owned[j] and news[j] (0 where the new
    // words run short); with indexes only the listed words change, entries
    // whose index is above 999 are dropped.
    void SetBits1(const uint64_t* owned, const uint64_t* news, int32_t count, const uint32_t* indexes,
                  int32_t indexCount, int32_t newCount = -1);
    void SetBits2(const uint64_t* owned, const uint64_t* news, int32_t count, const uint32_t* indexes,
                  int32_t indexCount, int32_t newCount = -1);
    // Announces the titles whose owned bit goes from clear to set in the
    // listed words, before those words are stored.
    void NotifyNewBits1(const uint64_t* owned, int32_t count, const uint32_t* indexes, int32_t indexCount);
    void NotifyNewBits2(const uint64_t* owned, int32_t count, const uint32_t* indexes, int32_t indexCount);

    // A progress answer (or -1 to clear it); stops a running watch when cleared.
    void SetProgress(int32_t id, const uint64_t* values, int32_t count);
    // Asks the server for the progress of a title (0 stops the watch).
    void WatchTitle(int32_t id);
    // Stops a running watch: 9243 with 0 and no progress held.
    void StopWatch();
    int32_t ProgressTitleId() const { return progressTitleId_; }
    int32_t WatchedTitleId() const { return watchedTitleId_; }
    const std::vector<uint64_t>& ProgressValues() const { return progressValues_; }

    void CountOwnedByRarity();
    const std::array<int32_t, 6>& RarityCounts() const { return rarityCounts_; }

    void OpenSearchWnd(int32_t mode);
    void OpenSortWnd();

    void OnEnterGame();
    void OnLeaveGame();

    const TitleBits& OwnedBits(int32_t range) const { return range == 1 ? ownedBits2_ : ownedBits1_; }
    const TitleBits& NewBits(int32_t range) const { return range == 1 ? newBits2_ : newBits1_; }
    // Everything back to the start (tests and a fresh process).
    void Clear();

private:
    void SetBits(int32_t range, const uint64_t* owned, const uint64_t* news, int32_t count, const uint32_t* indexes,
                 int32_t indexCount, int32_t newCount);
    void NotifyNewBits(int32_t range, const uint64_t* owned, int32_t count, const uint32_t* indexes,
                       int32_t indexCount);

    TitleBits ownedBits1_, ownedBits2_, newBits1_, newBits2_;
    int32_t progressTitleId_ = -1;
    int32_t watchedTitleId_ = 0;
    std::vector<uint64_t> progressValues_;
    std::array<int32_t, 6> rarityCounts_{};
};

// 0 until the game entry finished, 1 afterwards, back to 0 at logout.
int32_t GetTitleDataReady();
void SetTitleDataReady(int32_t ready);

// The title record's fields as the title windows read them.
int32_t TitleKindOf(const TitleRecord& t);
int32_t TitleRarityOf(const TitleRecord& t);
const std::u16string& TitleCategoryOf(const TitleRecord& t);
const std::u16string& TitleNameOf(const TitleRecord& t);

void ResetCharaTitleRecords();
