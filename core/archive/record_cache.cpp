/*
 * Keeps copies of records in a list ordered by arrival and finds them through a hash map from the
 * combined key to the list position. Insert makes room before it appends, and EvictOldest takes an
 * entry out of the list, the map and the byte total together, so the three stay in step. MakeRoom
 * and EvictOldest take no lock themselves; their callers already hold it.
 */
#include "core/archive/record_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/thread/lock_manager.h"

bool RecordCache::Find(int32_t archive, int32_t record, std::vector<uint8_t>& out) const {
    LockKeeper_Container lock;
    auto it = map_.find(Key(archive, record));
    if (it == map_.end()) return false;
    const RecordCacheEntry& entry = *it->second;
    // Copied while the lock is held, so the caller's bytes outlive an eviction of the entry.
    out.assign(entry.data.get(), entry.data.get() + entry.size);
    return true;
}

bool RecordCache::Contains(int32_t archive, int32_t record) const {
    LockKeeper_Container lock;
    return map_.count(Key(archive, record)) != 0;
}

void RecordCache::Insert(int32_t archive, int32_t record, uint32_t size, const uint8_t* data) {
    if (data == nullptr || size == 0) return;
    LockKeeper_Container lock;
    const uint64_t key = Key(archive, record);
    if (map_.count(key) != 0) return;
    // Allocated before MakeRoom, so a failed allocation returns with nothing evicted.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size]);
    if (!copy) return;
    std::memcpy(copy.get(), data, size);
    MakeRoom(size);
    entries_.push_back(RecordCacheEntry{archive, record, size, std::move(copy)});
    // List iterators stay valid while other entries come and go, which lets the map store them.
    map_.emplace(key, std::prev(entries_.end()));
    totalBytes_ += size;
}

void RecordCache::MakeRoom(uint32_t size) {
    if (countMode_) {
        if (entries_.size() >= recordLimit_) EvictOldest();
        return;
    }
    // Added in 64 bits, since a large size could wrap a 32-bit sum and look as if it fitted.
    while (!entries_.empty() && static_cast<uint64_t>(byteLimit_) < static_cast<uint64_t>(totalBytes_) + size) {
        EvictOldest();
    }
}

void RecordCache::EvictOldest() {
    const RecordCacheEntry& oldest = entries_.front();
    totalBytes_ -= oldest.size;
    // The key is read through a reference into the list, so the map entry goes before pop_front
    // destroys the record.
    map_.erase(Key(oldest.archive, oldest.record));
    entries_.pop_front();
}

void RecordCache::SetByteLimit(uint32_t n) {
    n = std::clamp<uint32_t>(n, 1, kMaxBytes);
    LockKeeper_Container lock;
    byteLimit_ = n;
    while (totalBytes_ > byteLimit_ && !entries_.empty()) EvictOldest();
}

void RecordCache::SetRecordLimit(uint32_t n) {
    n = std::clamp<uint32_t>(n, 1, kMaxRecords);
    LockKeeper_Container lock;
    recordLimit_ = n;
    while (entries_.size() > recordLimit_) EvictOldest();
}

void RecordCache::SetCountMode(bool count_mode) { countMode_ = count_mode; }

void RecordCache::Clear() {
    LockKeeper_Container lock;
    entries_.clear();
    map_.clear();
    totalBytes_ = 0;
}

RecordCache& GetRecordCache() {
    static RecordCache cache;
    return cache;
}

void SetRecordCacheBytes(uint32_t n) { GetRecordCache().SetByteLimit(n); }
void SetRecordCacheCount(uint32_t n) { GetRecordCache().SetRecordLimit(n); }
void SetRecordCacheCountMode(bool count_mode) { GetRecordCache().SetCountMode(count_mode); }
