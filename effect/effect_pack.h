#pragma once
// The effect pack "data\effect\EFFECT.SPP": 32768 u32 record offsets, 32768
// u16 record sizes (0: no record), then the records, each a whole effect
// image. The index is read once; a record is read on first use and kept.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

inline constexpr int32_t kPackEntries = 32768;
inline constexpr size_t kPackOffsetBytes = 0x20000;
inline constexpr size_t kPackSizeBytes = 0x10000;
inline constexpr size_t kPackIndexBytes = kPackOffsetBytes + kPackSizeBytes;

// One entry of an indexed pack (offset and size, size above 0).
struct PackEntry {
    uint32_t offset = 0;
    uint32_t size = 0;
};
// Reads the 196608-byte index block; false when it is short. Entries whose
// record would run past fileSize are left out (and logged).
bool ParsePackIndex(std::span<const uint8_t> index, uint64_t fileSize, std::map<int32_t, PackEntry>* out);

// A path below the base directory, given with backslashes; empty when it
// does not exist.
std::string ResolveDataPath(const std::string& relative);

struct EffectPackRecord {
    PackEntry entry;
    std::vector<uint8_t> bytes;  // empty until read
};

class EffectPackIndex {
public:
    std::map<int32_t, EffectPackRecord> records;
    std::mutex lock;  // record reads may come from the loading job's thread
};

void SetEffectPackPath(const char* path);
const std::string& GetEffectPackPath();
EffectPackIndex& GetEffectPackIndex();
// True also when the file is missing (the index then stays empty).
bool LoadEffectPackIndex(EffectPackIndex& index);
// A copy of the record of the id; false when the id has none or it cannot be read.
bool ReadEffectPackRecord(int32_t effectId, std::vector<uint8_t>* out);
void FreeEffectPackCache(EffectPackIndex& index);
