// The indexed pack index (effect pack and skill effect table) and the skill
// effect records fed arbitrary bytes. The input fills the start of a zeroed
// index block and, after it, stands for the records; every indexed entry
// must lie inside the file.
// fuzz-deps: effect
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "effect/effect_pack.h"
#include "effect/skill_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first half of the input goes to the offsets, the second to the sizes.
    std::vector<uint8_t> file(kPackIndexBytes, 0);
    const size_t half = size / 2;
    for (size_t i = 0; i < half && i < kPackOffsetBytes; ++i) file[i] = data[i];
    for (size_t i = half; i < size && i - half < kPackSizeBytes; ++i) file[kPackOffsetBytes + i - half] = data[i];
    file.insert(file.end(), data, data + size);
    std::map<int32_t, PackEntry> index;
    if (!ParsePackIndex(file, file.size(), &index)) std::abort();
    for (const auto& [id, entry] : index) {
        if (id < 0 || id >= kPackEntries || entry.size == 0 || entry.offset + uint64_t{entry.size} > file.size()) std::abort();
    }
    std::vector<SkillEffectRecord> records;
    if (!ParseSkillEffectTable(file, &records)) std::abort();
    SkillEffectRecord record;
    ParseSkillEffectRecord({data, size}, &record);
    return 0;
}
