/*
 * Finds a ring's emblem PNG on disk and keeps its texture for drawing. The first Get for a ring
 * adds an entry in state 0 and queues the newest version on disk for the server; Load then reads
 * the version it is given and moves the entry to state 1, and until then Get answers null. Load
 * and ReloadLoaded both read through LoadFile, which tests path, size and signature before it
 * gives up the old texture. Entries live in a std::list, so a pointer to one survives additions
 * and the removal of others.
 */
#include "chara/ring_emblem_cache.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/fs/base_directory.h"
#include "game/member_manager.h"
#include "platform/os/file_system.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger than any emblem the server hands out (8 KiB); a bigger file is not
// one of ours and is not read.
constexpr uint64_t kEmblemFileMax = 1u << 20;

}  // namespace

bool HasPngSignature(std::string_view bytes) {
    return bytes.size() >= sizeof kPngSignature &&
           bytes.substr(0, sizeof kPngSignature) ==
               std::string_view(reinterpret_cast<const char*>(kPngSignature), sizeof kPngSignature);
}

std::string RingEmblemFolderPath() {
    const std::string base = GetBaseDirectory();
    return base.empty() ? std::string() : base + kEmblemFolder;
}

std::string RingEmblemFilePath(int32_t ringId, int32_t version) {
    const std::string folder = RingEmblemFolderPath();
    if (folder.empty()) return {};
    // Two numbers of at most 11 characters, the underscore and ".png" make 27 characters, so the
    // longest name fits with its terminator.
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d.png", ringId, version);
    return folder + name;
}

std::optional<int32_t> EmblemFileVersion(std::string_view name, int32_t ringId) {
    const std::string prefix = std::to_string(ringId) + "_";
    // The 5 stands for one digit and the four characters of ".png": for ring 12 the shortest name
    // accepted is "12_7.png". It also keeps the substr calls below within the name.
    if (name.size() < prefix.size() + 5 || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    if (name.substr(name.size() - 4) != ".png") return std::nullopt;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // Ten digits are enough for every 32-bit value and can't overflow the int64_t sum; 9999999999
    // gets through here and is dropped by the range check.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The sign is applied before the range check so that -2147483648 passes while 2147483648 does
    // not.
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t NewestEmblemVersion(int32_t ringId) {
    const std::string folder = RingEmblemFolderPath();
    if (folder.empty()) return 0;
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return 0;
    int32_t version = 0;
    std::optional<int64_t> newest;
    for (const platform::DirectoryEntry& e : *entries) {
        if (e.isDirectory) continue;
        const std::optional<int32_t> v = EmblemFileVersion(e.name, ringId);
        if (!v) continue;
        const std::optional<int64_t> created = platform::FileCreationTime(folder + e.name);
        // A file whose creation time can't be read is passed over, and of two equal times the
        // first one listed stays.
        if (created && (!newest || *created > *newest)) {
            newest = created;
            version = *v;
        }
    }
    return version;
}

const RingEmblemEntry* RingEmblemCache::Get(int32_t ringId) {
    // An entry in state 0 also ends here, so a ring is queued once and not on every call, until
    // Remove or Clear forgets it.
    if (const RingEmblemEntry* entry = FindEntry(ringId)) return entry->state == 1 ? entry : nullptr;
    RingEmblemEntry& entry = entries_.emplace_back();
    entry.ringId = ringId;
    entry.version = NewestEmblemVersion(ringId);
    CRingMng::GetInstance().QueueEmblemRequest(static_cast<uint32_t>(ringId), static_cast<uint32_t>(entry.version));
    return nullptr;
}

bool RingEmblemCache::LoadFile(RingEmblemEntry& entry, int32_t version) {
    const std::string path = RingEmblemFilePath(entry.ringId, version);
    if (path.empty()) return false;
    const std::optional<uint64_t> size = platform::FileSize(path);
    if (!size || *size > kEmblemFileMax) return false;
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok || !HasPngSignature(bytes)) return false;
    // The failures above leave the old texture in place; from here on it is given up, even if the
    // new bytes do not load.
    entry.texture.Release();
    return LoadTextureWithLoader(entry.texture, reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<uint32_t>(bytes.size()), DefaultTextureLoader);
}

bool RingEmblemCache::Load(int32_t ringId, int32_t version) {
    RingEmblemEntry* entry = FindEntry(ringId);
    if (entry == nullptr) return false;
    if (!LoadFile(*entry, version)) {
        // The state survives only if the old texture does. The entry's version is left alone, so
        // it still names the file loaded before.
        entry->state = entry->texture.GetTexture() != nullptr ? entry->state : 0;
        return false;
    }
    entry->state = 1;
    entry->version = version;
    return true;
}

void RingEmblemCache::Remove(int32_t ringId) {
    entries_.remove_if([ringId](const RingEmblemEntry& e) { return e.ringId == ringId; });
}

// The states stay as they are, because ReloadLoaded picks the entries to load again by state 1.
void RingEmblemCache::ReleaseTextures() {
    for (RingEmblemEntry& entry : entries_) entry.texture.Release();
}

void RingEmblemCache::ReloadLoaded() {
    for (RingEmblemEntry& entry : entries_) {
        if (entry.state == 1 && !LoadFile(entry, entry.version)) entry.state = 0;
    }
}

const RingEmblemEntry* RingEmblemCache::Find(int32_t ringId) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [ringId](const RingEmblemEntry& e) { return e.ringId == ringId; });
    return it == entries_.end() ? nullptr : &*it;
}

RingEmblemEntry* RingEmblemCache::FindEntry(int32_t ringId) {
    return const_cast<RingEmblemEntry*>(std::as_const(*this).Find(ringId));
}
