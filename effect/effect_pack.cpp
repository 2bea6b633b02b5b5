/*
 * Finds effect records by id in one pack file and hands out copies of their bytes. Loading turns
 * the index block into a map of offsets and sizes; a read looks the id up there and goes to the
 * file only when the cache has no bytes. Loading, reading and freeing share the index's lock, and
 * a read finds nothing until an index is loaded.
 */
#include "effect/effect_pack.h"

#include <algorithm>

#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_bytes.h"
#include "platform/os/file_system.h"

namespace {

std::string& PackPath() {
    static std::string path = "data\\effect\\EFFECT.SPP";
    return path;
}

}  // namespace

// The map is emptied first, so a short block leaves no entries from an earlier call. Id 3 has its
// offset at byte 12 and its size at byte 0x20006.
bool ParsePackIndex(std::span<const uint8_t> index, uint64_t fileSize, std::map<int32_t, PackEntry>* out) {
    out->clear();
    const EffectBytes b(index);
    if (!b.Has(0, kPackIndexBytes)) return false;
    for (int32_t id = 0; id < kPackEntries; ++id) {
        const uint32_t size = b.U16(kPackOffsetBytes + static_cast<size_t>(id) * 2);
        if (size == 0) continue;
        const uint32_t offset = b.U32(static_cast<size_t>(id) * 4);
        // Added in 64 bits, because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
        // and pass the test.
        if (static_cast<uint64_t>(offset) + size > fileSize) {
            WriteClientLogF(1, 0, "pack entry %d runs past the file\n", id);
            continue;
        }
        (*out)[id] = {offset, size};
    }
    return true;
}

std::string ResolveDataPath(const std::string& relative) {
    std::string path = relative;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::optional<std::string> found = platform::FindPathIgnoringCase(GetBaseDirectory(), path);
    return found ? *found : std::string();
}

void SetEffectPackPath(const char* path) {
    if (path != nullptr) PackPath() = path;
}

const std::string& GetEffectPackPath() { return PackPath(); }

EffectPackIndex& GetEffectPackIndex() {
    static EffectPackIndex index;
    return index;
}

bool LoadEffectPackIndex(EffectPackIndex& index) {
    LockKeeper_Load load;
    std::lock_guard<std::mutex> guard(index.lock);
    index.records.clear();
    const std::string path = ResolveDataPath(PackPath());
    std::unique_ptr<platform::ReadOnlyFile> file = path.empty() ? nullptr : platform::ReadOnlyFile::Open(path);
    if (!file) return true;
    std::vector<uint8_t> block(kPackIndexBytes);
    std::map<int32_t, PackEntry> entries;
    if (!file->ReadAt(0, block.data(), block.size()) || !ParsePackIndex(block, file->Size(), &entries)) {
        WriteClientLogF(1, 0, "effect pack index cannot be read\n");
        return true;
    }
    for (const auto& [id, entry] : entries) index.records[id].entry = entry;
    return true;
}

bool ReadEffectPackRecord(int32_t effectId, std::vector<uint8_t>* out) {
    EffectPackIndex& index = GetEffectPackIndex();
    std::lock_guard<std::mutex> guard(index.lock);
    auto it = index.records.find(effectId);
    if (it == index.records.end()) return false;
    EffectPackRecord& record = it->second;
    if (record.bytes.empty()) {
        const std::string path = ResolveDataPath(PackPath());
        std::unique_ptr<platform::ReadOnlyFile> file = path.empty() ? nullptr : platform::ReadOnlyFile::Open(path);
        if (!file) return false;
        // The bytes enter the cache only after a full read, so a failed read leaves the record
        // empty and the next call tries again.
        std::vector<uint8_t> bytes(record.entry.size);
        if (!file->ReadAt(record.entry.offset, bytes.data(), bytes.size())) return false;
        record.bytes = std::move(bytes);
    }
    *out = record.bytes;
    return true;
}

void FreeEffectPackCache(EffectPackIndex& index) {
    std::lock_guard<std::mutex> guard(index.lock);
    // Swapping with a new vector gives the memory back, which clear() need not do. The entries
    // stay, so later reads can refill them.
    for (auto& [id, record] : index.records) std::vector<uint8_t>().swap(record.bytes);
}
