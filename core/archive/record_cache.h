#pragma once
// Copies of archive records that are read again and again. Entries are
// dropped oldest first (lookups do not reorder them), either to keep the
// total bytes under a limit or to keep the number of records under a limit.
// Every operation takes the Container lock.
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

struct RecordCacheEntry {
    int32_t archive = 0;
    int32_t record = 0;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data;
};

class RecordCache {
public:
    static constexpr uint32_t kMaxBytes = 300'000'000;
    static constexpr uint32_t kMaxRecords = 300;

    // A copy of the cached bytes of (archive, record); false when not cached.
    bool Find(int32_t archive, int32_t record, std::vector<uint8_t>& out) const;
    // Keeps a copy of the bytes. Nothing for null data, a size of 0 or a key
    // already cached (its first copy stays).
    void Insert(int32_t archive, int32_t record, uint32_t size, const uint8_t* data);

    // n = 0 becomes 1, larger than the maximum becomes the maximum; entries
    // are dropped at once until the new limit holds, whatever the mode.
    void SetByteLimit(uint32_t n);
    void SetRecordLimit(uint32_t n);
    // True limits the number of records, false the total bytes.
    void SetCountMode(bool count_mode);
    void Clear();

    uint32_t ByteLimit() const { return byteLimit_; }
    uint32_t RecordLimit() const { return recordLimit_; }
    bool CountMode() const { return countMode_; }
    uint32_t TotalBytes() const { return totalBytes_; }
    uint32_t EntryCount() const { return static_cast<uint32_t>(entries_.size()); }
    bool Contains(int32_t archive, int32_t record) const;

private:
    static uint64_t Key(int32_t archive, int32_t record) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(archive)) << 32) | static_cast<uint32_t>(record);
    }
    void MakeRoom(uint32_t size);
    void EvictOldest();

    bool countMode_ = false;
    std::list<RecordCacheEntry> entries_;  // oldest first
    std::unordered_map<uint64_t, std::list<RecordCacheEntry>::iterator> map_;
    uint32_t totalBytes_ = 0;
    uint32_t byteLimit_ = kMaxBytes;
    uint32_t recordLimit_ = kMaxRecords;
};

// The process-wide cache the archive readers use.
RecordCache& GetRecordCache();
void SetRecordCacheBytes(uint32_t n);
void SetRecordCacheCount(uint32_t n);
void SetRecordCacheCountMode(bool count_mode);
