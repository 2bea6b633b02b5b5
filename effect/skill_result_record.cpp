/*
 * Converts a SkillResult to a fixed-size byte record and back. Each list has its own area of
 * kSkillResultListMax entries and a count byte; encoding cuts a longer list, while decoding
 * refuses a larger count. Both directions share the offsets below, so a layout change must suit
 * both.
 */
#include "effect/skill_result_record.h"

#include <algorithm>

namespace {

// Places of the fields.
constexpr size_t kSkill = 0, kKey = 2, kResultCount = 3, kResults = 4, kCaster = 36, kExtra = 40, kTargetCount = 44,
                 kCellX = 45, kCellY = 46, kTargets = 48, kListCounts = 176, kLists = 184, kWords = 952;
// Holds only for a list maximum of 32: 184 + 3 * 32 * 8 = 952. The result bytes (4 to 35) and
// targets (48 to 175) rely on the same 32.
static_assert(kLists + 3 * kSkillResultListMax * 8 == kWords);
static_assert(kWords + kSkillResultListMax * 4 <= kSkillResultRecordBytes);

// Low byte first, whatever the host's order: 0x1234 in two bytes becomes 34 12. The caller must
// leave room.
void Put(std::vector<uint8_t>& b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t Get(const uint8_t* b, size_t at, int bytes) {
    uint64_t v = 0;
    // Widened before the shift, because a byte promotes only to int and shifts of 32 and more
    // would be undefined.
    for (int i = 0; i < bytes; ++i) v |= uint64_t{b[at + static_cast<size_t>(i)]} << (8 * i);
    return v;
}

size_t Cut(size_t n) { return std::min(n, kSkillResultListMax); }

}  // namespace

std::vector<uint8_t> EncodeSkillResult(const SkillResult& r) {
    // The zero fill gives gaps and unused entries a fixed value.
    std::vector<uint8_t> b(kSkillResultRecordBytes, 0);
    Put(b, kSkill, r.skillId, 2);
    b[kKey] = r.key;
    const size_t results = Cut(r.results.size());
    b[kResultCount] = static_cast<uint8_t>(results);
    std::copy_n(r.results.begin(), results, b.begin() + kResults);
    Put(b, kCaster, r.casterId, 4);
    Put(b, kExtra, r.extraObjectId, 4);
    const size_t targets = Cut(r.targets.size());
    b[kTargetCount] = static_cast<uint8_t>(targets);
    b[kCellX] = r.cellX;
    b[kCellY] = r.cellY;
    for (size_t i = 0; i < targets; ++i) Put(b, kTargets + i * 4, r.targets[i], 4);
    const std::vector<int64_t>* lists[] = {&r.a, &r.b, &r.c};
    for (size_t l = 0; l < 3; ++l) {
        // The three lists may differ in length; each starts at its own block, b for instance at
        // 184 + 32 * 8 = 440.
        const size_t n = Cut(lists[l]->size());
        b[kListCounts + l] = static_cast<uint8_t>(n);
        for (size_t i = 0; i < n; ++i)
            Put(b, kLists + (l * kSkillResultListMax + i) * 8, static_cast<uint64_t>((*lists[l])[i]), 8);
    }
    const size_t words = Cut(r.d.size());
    b[kListCounts + 3] = static_cast<uint8_t>(words);
    for (size_t i = 0; i < words; ++i) Put(b, kWords + i * 4, r.d[i], 4);
    return b;
}

bool DecodeSkillResult(const uint8_t* b, size_t size, SkillResult* out) {
    if (b == nullptr || size < kSkillResultRecordBytes) return false;
    // Order used below: 0 results, 1 targets, 2 to 4 the lists a, b and c, 5 the words of d.
    const size_t counts[] = {b[kResultCount], b[kTargetCount], b[kListCounts], b[kListCounts + 1],
                             b[kListCounts + 2], b[kListCounts + 3]};
    // Checked before any list is read: a 33rd target would come from byte 176, the list counts.
    for (size_t n : counts) {
        if (n > kSkillResultListMax) return false;
    }
    // Filled locally, so out stays untouched when the record is refused.
    SkillResult r;
    r.skillId = static_cast<uint16_t>(Get(b, kSkill, 2));
    r.key = b[kKey];
    r.results.assign(b + kResults, b + kResults + counts[0]);
    r.casterId = static_cast<uint32_t>(Get(b, kCaster, 4));
    r.extraObjectId = static_cast<uint32_t>(Get(b, kExtra, 4));
    r.cellX = b[kCellX];
    r.cellY = b[kCellY];
    for (size_t i = 0; i < counts[1]; ++i) r.targets.push_back(static_cast<uint32_t>(Get(b, kTargets + i * 4, 4)));
    std::vector<int64_t>* lists[] = {&r.a, &r.b, &r.c};
    for (size_t l = 0; l < 3; ++l) {
        for (size_t i = 0; i < counts[2 + l]; ++i)
            lists[l]->push_back(static_cast<int64_t>(Get(b, kLists + (l * kSkillResultListMax + i) * 8, 8)));
    }
    for (size_t i = 0; i < counts[5]; ++i) r.d.push_back(static_cast<uint32_t>(Get(b, kWords + i * 4, 4)));
    *out = std::move(r);
    return true;
}
