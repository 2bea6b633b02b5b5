/*
 * Keeps the client's copy of the Another Talewind book and brings it up to date from the answers
 * to its requests. ApplyPage rebuilds entries from a page answer and the tables, and the smaller
 * Apply methods patch them afterwards. One entry can sit in slots, shown, equipped and distribute
 * at once, each a separate copy, so a change has to reach the copies that carry its id. Levels and
 * progress are worked out here from experience and the level table. CanRequest and MarkRequestSent
 * keep a pending flag with a timeout, so a lost answer does not block the book for good.
 */
#include "windows/minigame/another_book.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "session/game_send.h"
#include "windows/minigame/another_talewind_wnd.h"

namespace {

constexpr int32_t kMaskBytes = 5;
constexpr int32_t kCompleteLevel = 5;

// The total experience at which (entry, skill) reaches level, and the span
// of that level (both 0 without a row).
struct AnotherLevelRow {
    int64_t total = 0;
    int64_t span = 0;
};

AnotherLevelRow AnotherBookLevelRow(int32_t entryId, int32_t skillId, int32_t level) {
    const AnotherSkillExpRecord r = CAnotherSkillExpContainer::Instance().GetRecord(entryId, skillId, level);
    // A missing row gives 0 for both values, so a level 0 without a row starts at no experience,
    // and a missing next level has no span.
    if (r.key0 == -1) return {};
    return {r.value, r.step};
}

AnotherSkillSlot AnotherBookSkill(int32_t entryId, int32_t skillId, int32_t maxLevel, uint64_t exp) {
    AnotherSkillSlot s;
    s.id = static_cast<int16_t>(skillId);
    s.experience = exp;
    s.maxLevel = maxLevel;
    s.level = AnotherSkillLevelFromExp(entryId, skillId, exp, maxLevel);
    s.progress = s.level < maxLevel ? AnotherSkillProgress(entryId, skillId, exp, s.level) : 1.0f;
    return s;
}

}  // namespace

AnotherPageRecord AnotherPageRecord::From(const AnotherPageEntry& e) {
    AnotherPageRecord r;
    r.entryId = e.page;
    r.name = e.text;
    r.tab = e.group;
    r.level = e.number;
    r.picture = e.value4;
    std::copy(std::begin(e.listA), std::end(e.listA), r.pieceItems.begin());
    std::copy(std::begin(e.listB), std::end(e.listB), r.secondPieceItems.begin());
    r.makeItem = e.placement;
    r.secondMakeItem = e.value22;
    r.skillIds[0] = e.value23;
    r.skillMaxLevels[0] = e.value24;
    for (int32_t k = 1; k < kSkills; ++k) {
        r.skillIds[static_cast<size_t>(k)] = e.pairs[k - 1][0];
        r.skillMaxLevels[static_cast<size_t>(k)] = e.pairs[k - 1][1];
    }
    r.basicValues = {e.value35, e.value36, e.value37, e.value38, e.value39, e.value40};
    std::copy(e.values, e.values + kSecondaryValues, r.secondaryValues.begin());
    std::copy(e.values + kSecondaryValues, e.values + kSecondaryValues + kFurtherValues, r.furtherValues.begin());
    r.page = e.autoRow;
    r.slot = e.autoColumn;
    return r;
}

AnotherPageRecord AnotherPageRecord::Find(int32_t entryId, int32_t level) {
    return From(CAnotherPageContainer::Instance().GetText(entryId, level));
}

// Each of the five low bytes holds one bit per piece, and a piece's count is the number of bytes
// with its bit set, 0 to 5. For 0x0301 the bytes are 0x01 and 0x03: piece 0 counts 2 and piece 1
// counts 1.
std::array<uint8_t, AnotherEntryRecord::kPieces> AnotherPieceCounts(uint64_t mask) {
    std::array<uint8_t, AnotherEntryRecord::kPieces> counts{};
    for (int32_t j = 0; j < kMaskBytes; ++j) {
        const uint64_t byte = (mask >> (8 * j)) & 0xFF;
        for (int32_t k = 0; k < AnotherEntryRecord::kPieces; ++k)
            if ((byte >> k) & 1) ++counts[static_cast<size_t>(k)];
    }
    return counts;
}

// Returns the level before the first one whose total is not reached. With totals 100 and 250 for
// levels 1 and 2, 120 experience gives 1; exactly 250 with maxLevel 2 gives 2.
int32_t AnotherSkillLevelFromExp(int32_t entryId, int32_t skillId, uint64_t exp, int32_t maxLevel) {
    const int64_t have = static_cast<int64_t>(exp);
    for (int32_t i = 0; i < maxLevel; ++i) {
        if (have < AnotherBookLevelRow(entryId, skillId, i + 1).total) return i;
    }
    return maxLevel;
}

float AnotherSkillProgress(int32_t entryId, int32_t skillId, uint64_t exp, int32_t level) {
    // With a total of 100 at this level and a span of 150 for the next, 175 experience gives 75 /
    // 150 = 0.5.
    const int64_t d = static_cast<int64_t>(exp) - AnotherBookLevelRow(entryId, skillId, level).total;
    const int64_t s = AnotherBookLevelRow(entryId, skillId, level + 1).span;
    // A next level without a span has nothing left to gain.
    if (s == 0) return 1.0f;
    const float p = static_cast<float>(static_cast<double>(d) / static_cast<double>(s));
    // Rounding to float can turn a share just below one into 1, as for 999999999 of 1000000000; it
    // is held at 0.999 so that an unfinished level does not read as full.
    if (p == 1.0f && d != s) return 0.999f;
    return std::clamp(p, 0.0f, 1.0f);
}

void AnotherEntryRecord::ApplyPageRow(const AnotherPageRecord& row) {
    level = static_cast<int8_t>(row.level);
    for (int32_t i = 0; i < kSkills; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (i > 0 && row.skillIds[k] <= 0) continue;
        AnotherSkillSlot& s = skills[k];
        // The id is tested before it is overwritten: a skill the entry did not have starts at
        // level 1, a known one keeps its level.
        if (s.id <= 0) s.level = 1;
        s.id = static_cast<int16_t>(row.skillIds[k]);
        s.maxLevel = row.skillMaxLevels[k];
    }
    if (mark == 0) mark = 1;
    UpdateProgress();
}

void AnotherEntryRecord::UpdateProgress() {
    for (AnotherSkillSlot& s : skills) {
        if (s.id > 0 && s.level < s.maxLevel) s.progress = AnotherSkillProgress(id, s.id, s.experience, s.level);
    }
}

void AnotherTalewindBook::Reset() {
    // The pool and the showCounts choices outlast a reset, so they are taken out before the
    // assignment wipes everything else.
    const int64_t pool = experiencePool;
    std::map<int32_t, bool> counts = std::move(showCounts);
    *this = AnotherTalewindBook{};
    experiencePool = pool;
    showCounts = std::move(counts);
    shown = slots[0];
    shownId = shown.id;
}

void AnotherTalewindBook::SelectSlot(int32_t selectTab, int32_t selectPage, int32_t slot) {
    selectedTab = selectTab;
    selectedPage = selectPage;
    selectedSlot = slot;
    if (slot < 0 || slot >= kSlots) return;
    shown = slots[static_cast<size_t>(slot)];
    shownId = shown.id;
}

void AnotherTalewindBook::SetPool(int64_t pool) { experiencePool = std::min(pool, kPoolMax); }

void AnotherTalewindBook::ApplyPage(const AnotherPageAnswer& a) {
    tab = a.tab;
    page = a.page;
    pageCount = a.pageCount;
    SetPool(static_cast<int64_t>(a.pool));
    const int32_t count = std::min(a.count, AnotherPageAnswer::kEntries);
    for (int32_t pos = 0; pos < count; ++pos) {
        const size_t p = static_cast<size_t>(pos);
        AnotherEntryRecord r;
        r.id = static_cast<int16_t>(a.ids[p]);
        // Position 0 is the equipped entry; positions 1 and up fill the slots from 0.
        if (pos == 0) equippedId = r.id;
        const AnotherPageRecord row = AnotherPageRecord::Find(r.id, a.levels[p]);
        r.level = static_cast<int8_t>(a.levels[p]);
        for (int32_t i = 0; i < AnotherEntryRecord::kSkills; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (row.skillIds[k] <= 0) continue;
            r.skills[k] = AnotherBookSkill(r.id, row.skillIds[k], row.skillMaxLevels[k], a.skillExp[k][p]);
        }
        r.pieceCounts = AnotherPieceCounts(a.pieceMasks[p]);
        r.mark = 0;
        if (pos == 0) {
            equipped = r;
            if (shownId == -1) {
                shown = r;
                shownId = r.id;
            }
        } else {
            slots[p - 1] = r;
        }
        // The default is set only for an id not yet in the map, so an earlier choice survives the
        // next page; it is true unless the level is 5.
        if (r.id >= 0 && !showCounts.count(r.id)) showCounts[r.id] = r.level != kCompleteLevel;
    }
    if (equipped.id < 1 && shown.id < 1) {
        shown = slots[0];
        shownId = shown.id;
    }
    // The shown entry is a copy and would keep its old values, so with a piece open it is taken
    // again from the selected slot.
    if (openPieceIndex >= 0 && selectedSlot >= 0 && selectedSlot < kSlots)
        shown = slots[static_cast<size_t>(selectedSlot)];
}

void AnotherTalewindBook::ApplyPieces(int32_t entryId, uint64_t pieceMask) {
    const auto counts = AnotherPieceCounts(pieceMask);
    for (AnotherEntryRecord& s : slots)
        if (s.id == entryId) s.pieceCounts = counts;
    if (shown.id == entryId) shown.pieceCounts = counts;
    if (equipped.id == entryId) equipped.pieceCounts = counts;
}

void AnotherTalewindBook::ApplyMake(int32_t entryId, int32_t level) {
    const AnotherPageRecord row = AnotherPageRecord::Find(entryId, level);
    if (row.entryId != entryId) return;
    for (AnotherEntryRecord& s : slots) {
        if (s.id == entryId) {
            s.ApplyPageRow(row);
            break;
        }
    }
    if (shown.id == entryId) shown.ApplyPageRow(row);
    if (equipped.id == entryId) equipped.ApplyPageRow(row);
}

void AnotherTalewindBook::ApplyChange(int32_t entryId) {
    for (AnotherEntryRecord& s : slots) {
        // A mark of 2 drops to 1 before the new one is set, so no other id in the slots keeps it,
        // and an entry that had it already gets it back.
        if (s.mark == 2) s.mark = 1;
        if (s.id == entryId) s.mark = 2;
    }
    if (shown.id == entryId) {
        shown.mark = 2;
        equipped = shown;
        // The equipped id follows the record, or the book would go on naming
        // the entry it had before until the next page.
        equippedId = equipped.id;
    }
}

void AnotherTalewindBook::ApplyDistribution(const uint16_t* skillIds, const uint64_t* exps, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        for (AnotherSkillSlot& s : distribute.skills) {
            if (s.id <= 0) break;
            if (s.id != static_cast<int16_t>(skillIds[i])) continue;
            // The given experience is the new total, not a gain, so level and progress are worked
            // out from it alone.
            s = AnotherBookSkill(distribute.id, s.id, s.maxLevel, exps[i]);
            break;
        }
    }
    if (shown.id == distribute.id) shown = distribute;
    if (equipped.id == distribute.id) equipped = distribute;
    for (AnotherEntryRecord& s : slots) {
        if (s.id == distribute.id) {
            s = distribute;
            break;
        }
    }
}

bool AnotherTalewindBook::CanRequest() {
    if (requestPending == 0) return true;
    // After the timeout the request counts as lost; the flag is cleared right here, so asking can
    // change the state.
    if (platform::GetClock().Milliseconds() - requestSentAt < kRequestTimeoutMs) return false;
    requestPending = 0;
    return true;
}

void AnotherTalewindBook::MarkRequestSent() {
    requestPending = 1;
    requestSentAt = platform::GetClock().Milliseconds();
}

int32_t AnotherTalewindBook::RequestPage(int32_t pageTab, int32_t pageNumber) {
    return Request([&] { return SendAnotherTalewindOpen(pageTab, pageNumber); });
}

void AnotherTalewindBook::RequestCurrentPage() {
    if (!IsAnotherTalewindWndOpen() && !IsAnotherTalewindMiniWndOpen()) return;
    // Set before sending, so that it is in place when the answer arrives; a negative result takes
    // it back, so it does not linger for a later answer.
    quietAnswer = 1;
    if (RequestPage(tab, page) < 0) quietAnswer = 0;
}

AnotherTalewindBook& GetAnotherTalewindBook() {
    static AnotherTalewindBook book;
    return book;
}
