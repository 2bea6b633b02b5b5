/*
 * Keeps the own character's owned and new titles as bit words, one pair of arrays for each of two
 * id ranges, and tells from them and the title records which titles are held, new or open to the
 * character. Incoming words have to pass through NotifyNewBits before SetBits stores them, because
 * gains are found by comparing with the words still held. The manager also tracks the one title
 * whose progress is being watched, and tells the title window when progress or new marks change.
 * Entering the game resets the watch and progress but leaves the bits, which Clear empties.
 */
#include "windows/status/chara_titles.h"

#include <algorithm>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "data/title_tables.h"
#include "services/util/job_tests.h"
#include "session/game_send.h"
#include "windows/status/chara_title_notify.h"
#include "windows/status/chara_title_search_sort.h"
#include "windows/status/chara_title_wnd.h"

namespace {

int32_t g_titleDataReady = 0;

// First id of each range, indexed by the result of TitleRangeOf; ids start at 1, so id 1 is bit 0
// of the first range.
constexpr int32_t kTitleRangeFirst[3] = {1, kTitleRange2First, kTitleStartupFirst};

}  // namespace

// Returns -1 for ids below 1. Ranges 0 and 1 are backed by bit words; range 2 has none and is
// open-ended upwards.
int32_t TitleRangeOf(int32_t id) {
    if (id < 1) return -1;
    if (id < kTitleRange2First) return 0;
    return id < kTitleStartupFirst ? 1 : 2;
}

// The offset counts from the start of the id's own range: in range 0, id 66 gives offset 65, which
// is word 1, bit 1.
int32_t TitleBitOffset(int32_t id) {
    const int32_t range = TitleRangeOf(id);
    return range < 0 ? -1 : id - kTitleRangeFirst[range];
}

// Words past the end of the array read as unset, so a short or empty array needs no padding before
// a test.
bool TestTitleBit(const TitleBits& bits, int32_t offset) {
    if (offset < 0) return false;
    const size_t word = static_cast<size_t>(offset / 64);
    return word < bits.size() && ((bits[word] >> (offset % 64)) & 1u) != 0;
}

// Grows the array up to the word needed, even when clearing a bit, and returns false without
// touching it if the offset is negative or past the word bound.
bool SetTitleBit(TitleBits& bits, int32_t offset, bool flag) {
    if (offset < 0 || offset / 64 > kTitleMaxWordIndex) return false;
    const size_t word = static_cast<size_t>(offset / 64);
    if (bits.size() <= word) bits.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (offset % 64);
    bits[word] &= ~bit;
    if (flag) bits[word] |= bit;
    return true;
}

bool IsTitleAvailableTo(const TitleRecord& title, uint8_t sex, uint8_t race, int32_t job) {
    if (sex >= 32 || ((title.sexMask >> sex) & 1u) == 0) return false;
    if (race >= 32 || ((title.raceMask >> race) & 1u) == 0) return false;
    // This race is accepted on sex and race alone; the job masks are not consulted.
    if (race == kRaceDem) return true;
    const int32_t family = GetJobGroup(job);
    const int32_t index = GetJobGroupPosition(job);
    // Family 0 uses the position directly as the bit number. The other families count positions
    // from 1, so position 1 tests bit 0 and position 0 fails.
    if (family == 0) return index >= 0 && index < 32 && ((title.baseJobMask >> index) & 1u) != 0;
    const uint32_t masks[3] = {title.jobMask1, title.jobMask2, title.jobMask3};
    const int32_t bit = index - 1;
    return bit >= 0 && bit < 32 && ((masks[family - 1] >> bit) & 1u) != 0;
}

bool IsTitleAvailable(int32_t titleId) {
    const CMyPlayerChara* me = OwnPlayerChara();
    const TitleRecord* title = CCharaTitleContainer::Instance().FindTitle(titleId);
    if (me == nullptr || title == nullptr) return false;
    const CharaBaseInfo& base = me->GetBaseInfo();
    return IsTitleAvailableTo(*title, base.sex, base.race, base.jobId);
}

CCharaTitleMng& CCharaTitleMng::Instance() {
    static CCharaTitleMng manager;
    return manager;
}

bool CCharaTitleMng::IsOwned(int32_t id) const {
    switch (TitleRangeOf(id)) {
        case 0: return TestTitleBit(ownedBits1_, TitleBitOffset(id));
        case 1: return TestTitleBit(ownedBits2_, TitleBitOffset(id));
        // Titles of the last range count as owned without any stored bit, whether or not a record
        // exists for the id.
        case 2: return true;
        default: return false;
    }
}

bool CCharaTitleMng::IsNew(int32_t id) const {
    switch (TitleRangeOf(id)) {
        case 0: return TestTitleBit(newBits1_, TitleBitOffset(id));
        case 1: return TestTitleBit(newBits2_, TitleBitOffset(id));
        default: return false;
    }
}

// Only the two ranges with bits can carry a new mark; other ids are ignored and leave the page as
// it is.
void CCharaTitleMng::SetNew(int32_t id, bool flag) {
    const int32_t range = TitleRangeOf(id);
    if (range != 0 && range != 1) return;
    SetTitleBit(range == 0 ? newBits1_ : newBits2_, TitleBitOffset(id), flag);
    CharaTitleWndShowPage();
}

void CCharaTitleMng::SetBits(int32_t range, const uint64_t* owned, const uint64_t* news, int32_t count,
                             const uint32_t* indexes, int32_t indexCount, int32_t newCount) {
    TitleBits& ownedBits = range == 0 ? ownedBits1_ : ownedBits2_;
    TitleBits& newBits = range == 0 ? newBits1_ : newBits2_;
    // A negative newCount means the new words are as many as the owned ones.
    if (newCount < 0) newCount = count;
    const auto newAt = [&](int32_t j) { return news != nullptr && j < newCount ? news[j] : uint64_t{0}; };
    // Without indexes the list replaces the whole range; with them, only the listed words are
    // overwritten and the rest keep their values.
    if (indexes == nullptr) {
        // A full list: the owned count sets both arrays' length.
        ownedBits.assign(owned, owned + std::max(count, 0));
        newBits.assign(ownedBits.size(), 0);
        for (int32_t j = 0; j < count; ++j) newBits[static_cast<size_t>(j)] = newAt(j);
        return;
    }
    // A new-bit list shorter than the owned one reads as 0 past its end.
    const int32_t n = std::min(count, indexCount);
    for (int32_t j = 0; j < n; ++j) {
        if (indexes[j] > static_cast<uint32_t>(kTitleMaxWordIndex)) {
            WriteClientLogF(1, 0, "title word %u past the bound, dropped", indexes[j]);
            continue;
        }
        const size_t k = indexes[j];
        if (ownedBits.size() <= k) ownedBits.resize(k + 1, 0);
        if (newBits.size() <= k) newBits.resize(k + 1, 0);
        ownedBits[k] = owned[j];
        newBits[k] = newAt(j);
    }
    // The announcement may have grown the owned words first: both keep one length.
    if (newBits.size() < ownedBits.size()) newBits.resize(ownedBits.size(), 0);
}

void CCharaTitleMng::SetBits1(const uint64_t* owned, const uint64_t* news, int32_t count, const uint32_t* indexes,
                              int32_t indexCount, int32_t newCount) {
    SetBits(0, owned, news, count, indexes, indexCount, newCount);
}

void CCharaTitleMng::SetBits2(const uint64_t* owned, const uint64_t* news, int32_t count, const uint32_t* indexes,
                              int32_t indexCount, int32_t newCount) {
    SetBits(1, owned, news, count, indexes, indexCount, newCount);
}

void CCharaTitleMng::NotifyNewBits(int32_t range, const uint64_t* owned, int32_t count, const uint32_t* indexes,
                                   int32_t indexCount) {
    if (owned == nullptr || indexes == nullptr) return;
    TitleBits& ownedBits = range == 0 ? ownedBits1_ : ownedBits2_;
    const int32_t n = std::min(count, indexCount);
    for (int32_t j = 0; j < n; ++j) {
        if (indexes[j] > static_cast<uint32_t>(kTitleMaxWordIndex)) continue;
        const size_t k = indexes[j];
        if (ownedBits.size() <= k) ownedBits.resize(k + 1, 0);
        // The stored word is only compared here, never overwritten, so SetBits still has to
        // follow.
        if (ownedBits[k] == owned[j]) continue;
        // Keeps bits that are set now but were not before; lost bits announce nothing. Stored 5
        // and received 7 leave 2, so i is 1, and in word 0 of range 0 that is id 2.
        const uint64_t gained = owned[j] & ~ownedBits[k];
        for (int32_t i = 0; i < 64; ++i) {
            if (((gained >> i) & 1u) == 0) continue;
            const int32_t id = kTitleRangeFirst[range] + static_cast<int32_t>(k) * 64 + i;
            if (IsTitleAvailable(id)) ShowCharaTitleNotify(id);
        }
    }
}

void CCharaTitleMng::NotifyNewBits1(const uint64_t* owned, int32_t count, const uint32_t* indexes, int32_t indexCount) {
    NotifyNewBits(0, owned, count, indexes, indexCount);
}

void CCharaTitleMng::NotifyNewBits2(const uint64_t* owned, int32_t count, const uint32_t* indexes, int32_t indexCount) {
    NotifyNewBits(1, owned, count, indexes, indexCount);
}

void CCharaTitleMng::SetProgress(int32_t id, const uint64_t* values, int32_t count) {
    // A negative id ends a running watch: the watched id is cleared and 0 is sent, before the
    // progress itself is replaced.
    if (watchedTitleId_ > 0 && id < 0) {
        watchedTitleId_ = 0;
        SendTitleWatch(0);
    }
    progressTitleId_ = id;
    // Null values or a count of zero or less leave the progress empty.
    progressValues_.assign(values != nullptr ? values : nullptr, values != nullptr ? values + std::max(count, 0) : nullptr);
    CharaTitleWndShowInfoText();
}

// Asking again for the title already watched sends nothing. Id 0 ends the watch and also
// invalidates the progress id, while the old values stay stored.
void CCharaTitleMng::WatchTitle(int32_t id) {
    if (id == watchedTitleId_) return;
    watchedTitleId_ = id;
    SendTitleWatch(id);
    if (id == 0) progressTitleId_ = -1;
}

void CCharaTitleMng::StopWatch() {
    if (watchedTitleId_ == 0) return;
    watchedTitleId_ = 0;
    SendTitleWatch(0);
    progressTitleId_ = -1;
}

// Recounts from zero over all title records; a title counts only if it is owned, open to the
// character's sex, race and job, and of rarity 0 to 5.
void CCharaTitleMng::CountOwnedByRarity() {
    rarityCounts_.fill(0);
    for (const auto& [id, title] : CCharaTitleContainer::Instance().Titles()) {
        const int32_t rarity = TitleRarityOf(title);
        if (rarity < 0 || rarity > 5 || !IsOwned(id) || !IsTitleAvailable(id)) continue;
        ++rarityCounts_[static_cast<size_t>(rarity)];
    }
}

void CCharaTitleMng::OpenSearchWnd(int32_t mode) { OpenCharaTitleSearchWnd(mode); }
void CCharaTitleMng::OpenSortWnd() { OpenCharaTitleSortWnd(); }

void CCharaTitleMng::OnEnterGame() {
    progressTitleId_ = -1;
    watchedTitleId_ = 0;
    progressValues_.clear();
    CharaTitleWndBattleTitleSelected();
    ShowPendingCharaTitleNotify();
    g_titleDataReady = 1;
}

void CCharaTitleMng::OnLeaveGame() { g_titleDataReady = 0; }

// Drops the watch locally without sending anything, unlike StopWatch.
void CCharaTitleMng::Clear() {
    ownedBits1_.clear();
    ownedBits2_.clear();
    newBits1_.clear();
    newBits2_.clear();
    progressTitleId_ = -1;
    watchedTitleId_ = 0;
    progressValues_.clear();
    rarityCounts_.fill(0);
}

int32_t GetTitleDataReady() { return g_titleDataReady; }
void SetTitleDataReady(int32_t ready) { g_titleDataReady = ready; }

int32_t TitleKindOf(const TitleRecord& t) { return t.value1; }
int32_t TitleRarityOf(const TitleRecord& t) { return t.iconIndex; }
// The record's field names mislead: the category is read from name, and the title's own name from
// description.
const std::u16string& TitleCategoryOf(const TitleRecord& t) { return t.name; }
const std::u16string& TitleNameOf(const TitleRecord& t) { return t.description; }

void ResetCharaTitleRecords() {
    CCharaTitleMng::Instance().Clear();
    g_titleDataReady = 0;
}
