/*
 * Loads archive indexes and reads records from them by number or by name. Loading takes in the
 * entry table, opens the record file and reads record 0, the name list, from which the name map is
 * built. A named read turns the name into a record number; the record then comes from the record
 * cache or is bounds-checked, read from the file and unpacked if packed. Results go to a block the
 * caller owns or to the shared read buffer, which is filled under the Load lock. An archive must
 * be loaded before its records can be found.
 */
#include "core/archive/data_archive.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/archive/archive_names.h"
#include "core/archive/archive_read_trace.h"
#include "core/archive/lz_decoder.h"
#include "core/archive/record_cache.h"
#include "core/fs/base_directory.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "platform/os/file_system.h"

namespace {

// ArchivePath gives an empty path for anything longer, which callers handle as a file that is not
// found.
constexpr size_t kMaxPathChars = 259;
constexpr size_t kReportBytes = 324;
// SeekRecord refuses offsets from 2 GiB upwards, however long the file is.
constexpr uint32_t kMaxOffset = 0x80000000u;

// The archive set the client is built with.
ArchiveIndex g_defaultTable[kArchiveCount];

// Settings shared by all functions here. The pointers are borrowed: a replacement name list or
// table must have kArchiveCount elements and outlive its use.
struct ArchiveSet {
    const char* const* headerNames = kArchiveHeaderNames;
    const char* const* dataNames = kArchiveDataNames;
    ArchiveIndex* table = g_defaultTable;
    FileErrorCallback fileError = nullptr;
    ArchiveReadTrace readTrace = nullptr;
    void* readTraceContext = nullptr;
    // Set once OpenAllArchives has loaded every archive; loading a single index does not change
    // it.
    bool open = false;
};

ArchiveSet& Set() {
    // Built on first use, so it is ready even when called during another file's static
    // initialisation.
    static ArchiveSet set;
    return set;
}

bool ValidId(ArchiveId id) { return id >= 0 && id < kArchiveCount; }

uint32_t ReadU32(const uint8_t* p) {
    // Assembles little-endian bytes one at a time, so neither alignment nor the host's byte order
    // matters: 78 56 34 12 gives 0x12345678. Widening before the shift keeps the top byte out of
    // an int's sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Formats a report and hands it, widened, to the file-error callback.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    FileErrorCallback callback = Set().fileError;
    // Without a callback nothing is formatted, so failures show only in the return values.
    if (callback == nullptr) return;
    char text[kReportBytes];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 323 bytes and a closing zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char16_t wide[kReportBytes];
    if (Utf8ToWide(text, wide, static_cast<int>(kReportBytes)) == 0) return;
    callback(wide, 1, 0);
}

// ASCII letters a..z upper-cased, every other byte kept.
std::string UpperCaseName(const char* name) {
    // Map keys and looked-up names both pass through here, which makes name matching ignore ASCII
    // case. Changing one side alone would make lookups miss.
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Gives null when memory runs out instead of throwing, so callers must test the result. The bytes
// are not initialised.
ArchiveBlock NewBlock(uint32_t size) {
    // Never a zero-length array, so an empty record still reads as a block.
    return ArchiveBlock(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
}

// The most bytes a packed record of `packed` bytes can unpack to: every token
// takes at least two bits and yields at most the longest string.
uint64_t MaxUnpackedSize(uint32_t packed) { return (static_cast<uint64_t>(packed) * 4 + 1) * lz::kMaxString; }

// A record file with its size, positioned at a record checked against it.
// An archive's file stays open with its loaded index; a read takes one pread.
class RecordFile {
public:
    // The archive's open record file, or the file opened now; reports a missing file.
    bool Open(ArchiveId id) {
        const ArchiveIndex* index = GetArchive(id);
        // Sharing ownership keeps the file open for this read even if the index is released
        // meanwhile. When the index holds no file, the path is opened below, and that is where a
        // missing record file gets reported.
        if (index != nullptr && index->RecordFile()) {
            file_ = index->RecordFile();
            archive_ = id;  // the path is only needed for a report
            return true;
        }
        return OpenPath(GetArchiveDataName(id));
    }
    bool OpenLoose(const char* relative) { return OpenPath(relative); }

    // Positions at the record after checking that its stored bytes lie in
    // the file and that its unpacked size is one its packed bytes can give.
    bool SeekRecord(const ArchiveEntry& entry, int32_t record) {
        const uint64_t stored = entry.IsPacked() ? entry.PackedLength() : entry.unpackedSize;
        // The sum is taken in 64 bits because in 32 it could wrap and pass: 0x7FFFFFFF +
        // 0xFFFFFFFF would become 0x7FFFFFFE. A record ending exactly at the end of the file fits.
        const bool fits = entry.offset < kMaxOffset && static_cast<uint64_t>(entry.offset) + stored <= Size();
        // Refusing an impossible unpacked size here spares the callers a huge allocation for a
        // damaged entry. Ten packed bytes hold at most 40 two-bit tokens, so the limit is 41 x
        // kMaxString.
        if (!fits || (entry.IsPacked() && entry.unpackedSize > MaxUnpackedSize(entry.PackedLength()))) {
            Report("damaged record %d in %s\n", record, Path().c_str());
            return false;
        }
        position_ = entry.offset;
        return true;
    }

    // Needs a successful open first. An empty read succeeds without touching the file, and the
    // position moves on only after success. The position belongs to this object, so several
    // readers can share one open file.
    bool Read(uint8_t* destination, uint32_t n) {
        if (n == 0) return true;
        if (!file_->ReadAt(position_, destination, n)) return false;
        position_ += n;
        return true;
    }
    const std::string& Path() {
        // The shared-file route of Open leaves the path empty, so it is built here when a report
        // first asks for it.
        if (path_.empty() && archive_ >= 0) path_ = ArchivePath(GetArchiveDataName(archive_));
        return path_;
    }
    uint64_t Size() const { return file_->Size(); }

private:
    bool OpenPath(const char* relative) {
        path_ = ArchivePath(relative);
        if (!path_.empty()) file_ = platform::ReadOnlyFile::Open(path_);
        if (!file_) {
            // An empty path means the name was null or the joined path too long; the report then
            // shows the relative name, if there is one.
            Report("file not found %s\n", path_.empty() && relative ? relative : path_.c_str());
            return false;
        }
        return true;
    }

    std::string path_;
    ArchiveId archive_ = -1;
    std::shared_ptr<const platform::ReadOnlyFile> file_;
    uint64_t position_ = 0;
};

// Unpacks a record's packed bytes; a record that does not unpack to its full
// size is reported and read as a failure.
bool UnpackRecord(RecordFile& file, int32_t record, const uint8_t* packed, uint32_t packed_size,
                  uint8_t* destination, uint32_t unpacked_size) {
    if (DecodeLzRecord(packed, packed_size, destination, unpacked_size)) return true;
    Report("damaged record %d in %s\n", record, file.Path().c_str());
    return false;
}

// Reads the stored bytes of a record into the read buffer and unpacks them to
// its start: a packed record goes to offset U first and is unpacked into
// 0..U-1. The caller holds the Load lock.
bool ReadRecordIntoReadBuffer(RecordFile& file, const ArchiveEntry& entry, int32_t record) {
    const uint32_t unpacked = entry.unpackedSize;
    if (!entry.IsPacked()) {
        // A plain record needs no second area and is read straight to the start of the buffer.
        return ReserveReadBuffer(unpacked) && file.Read(GetReadBuffer(), unpacked);
    }
    const uint32_t packed = entry.PackedLength();
    // For 1000 unpacked and 300 packed bytes this reserves 1300: the packed bytes go to 1000..1299
    // and the output to 0..999, so unpacking never overwrites its own input. The 64-bit sum
    // catches totals the 32-bit reserve could not express.
    const uint64_t need = static_cast<uint64_t>(unpacked) + packed;
    if (need > UINT32_MAX || !ReserveReadBuffer(static_cast<uint32_t>(need))) return false;
    uint8_t* buffer = GetReadBuffer();
    return file.Read(buffer + unpacked, packed) && UnpackRecord(file, record, buffer + unpacked, packed, buffer, unpacked);
}

// The entry of a record of a loaded archive; reports a record the index lacks.
bool FindEntry(ArchiveId id, int32_t record, ArchiveEntry& entry) {
    const ArchiveIndex* index = GetArchive(id);
    // An archive number out of range fails without a report.
    if (index == nullptr) return false;
    if (!index->GetEntry(record, entry)) {
        Report("record %d not in %s\n", record, GetArchiveHeaderName(id));
        return false;
    }
    return true;
}

}  // namespace

// Reads twelve bytes, which the caller must have available: offset, signed stored size, then
// unpacked size, four bytes each.
ArchiveEntry DecodeArchiveEntry(const uint8_t* bytes) {
    ArchiveEntry e;
    e.offset = ReadU32(bytes);
    e.storedSize = static_cast<int32_t>(ReadU32(bytes + 4));
    e.unpackedSize = ReadU32(bytes + 8);
    return e;
}

// ---- ArchiveIndex ----

const char* ArchiveIndex::GetName(int32_t n) const {
    // Names count from 1 because record 0 is the name list itself; name 1 is names_[0] and belongs
    // to record 1.
    if (n < 1 || n > NameCount()) return nullptr;
    return names_[static_cast<size_t>(n - 1)];
}

// The name pointers lead into the name block, so both must go together. The entries and the record
// file stay, and BuildArchiveNameMap depends on that: it clears first and then reads record 0
// through them.
void ArchiveIndex::Clear() {
    nameBlock_.reset();
    names_.clear();
    nameMap_.clear();
}

void ArchiveIndex::Release() {
    Clear();
    index_.clear();
    // Clearing alone would keep the vector's memory; this asks for it to be given back.
    index_.shrink_to_fit();
    records_.reset();
}

void ArchiveIndex::SetIndexBytes(std::vector<uint8_t> bytes) {
    // The old names number the old entries, so they must not outlive them.
    Clear();
    index_ = std::move(bytes);
}

bool ArchiveIndex::GetEntry(int32_t record, ArchiveEntry& out) const {
    if (record < 0 || static_cast<uint32_t>(record) >= EntryCount()) return false;
    // Entries lie back to back and are decoded on each call, so record 3 starts at 3 x
    // kArchiveEntrySize.
    out = DecodeArchiveEntry(index_.data() + static_cast<size_t>(record) * kArchiveEntrySize);
    return true;
}

// Takes over a block made of a 32-bit count followed by that many zero-terminated names. For
// example 02 00 00 00 "a" 0 "b" 0 is 8 bytes, names records 1 and 2, and needs an index of at
// least three entries. On failure the archive is left without names and the block is freed.
bool ArchiveIndex::SetNameList(ArchiveBlock block, uint32_t size) {
    Clear();
    if (!block || size < 4) return false;
    const uint8_t* bytes = block.get();
    const uint32_t count = ReadU32(bytes);
    // Every name takes at least its zero byte, and each names one more entry.
    if (count > size - 4 || count >= EntryCount()) return false;
    std::vector<const char*> names;
    names.reserve(count);
    uint32_t pos = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // The search is limited to the bytes left, so a name without its closing zero fails
        // instead of running past the block. If earlier names used up the block, the length is 0
        // and nothing is found.
        const void* end = std::memchr(bytes + pos, 0, size - pos);
        if (end == nullptr) return false;
        names.push_back(reinterpret_cast<const char*>(bytes + pos));
        pos = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - bytes) + 1;
    }
    nameMap_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The first of several names that differ only in case wins, since emplace leaves an
        // existing key as it is.
        nameMap_.emplace(UpperCaseName(names[i]), static_cast<int32_t>(i + 1));
    }
    // The list and its block are stored only after every name has been checked. Moving the block
    // hands over the same memory, so the pointers collected above stay valid.
    names_ = std::move(names);
    nameBlock_ = std::move(block);
    return true;
}

// ---- tables ----

void SetFileErrorCallback(FileErrorCallback callback) { Set().fileError = callback; }
FileErrorCallback GetFileErrorCallback() { return Set().fileError; }
void SetArchiveReadTrace(ArchiveReadTrace trace, void* context) {
    Set().readTrace = trace;
    // Removing the trace also drops its context, so no stale pointer is kept.
    Set().readTraceContext = trace ? context : nullptr;
}

// Null brings back the built-in list, here and in the two setters below. Indexes already loaded
// are not reloaded by a change of names.
void SetArchiveHeaderNames(const char* const* names) { Set().headerNames = names ? names : kArchiveHeaderNames; }
void SetArchiveDataNames(const char* const* names) { Set().dataNames = names ? names : kArchiveDataNames; }
void SetArchiveTable(ArchiveIndex* table) { Set().table = table ? table : g_defaultTable; }
const char* const* DefaultArchiveHeaderNames() { return kArchiveHeaderNames; }

// These three getters give null for a number outside 0..kArchiveCount-1, and the functions below
// rely on that for their range check.
ArchiveIndex* GetArchive(ArchiveId id) { return ValidId(id) ? &Set().table[id] : nullptr; }
const char* GetArchiveHeaderName(ArchiveId id) { return ValidId(id) ? Set().headerNames[id] : nullptr; }
const char* GetArchiveDataName(ArchiveId id) { return ValidId(id) ? Set().dataNames[id] : nullptr; }

std::string ArchivePath(const char* relative) {
    if (relative == nullptr) return {};
    // A base of C:\game and data\xls\table.hed give C:\game\data\xls\table.hed; the separator is
    // added only if the base does not already end in one.
    std::string path = GetBaseDirectory();
    // Without a base directory the path stays relative to the working folder.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += relative;
    // The length is checked on the joined path, before its conversion to the platform's form.
    if (path.size() > kMaxPathChars) return {};
    return platform::NativePath(path);
}

// ---- index loading ----

bool LoadArchiveIndex(ArchiveId id) {
    ArchiveIndex* index = GetArchive(id);
    if (index == nullptr) return false;
    const std::string path = ArchivePath(GetArchiveHeaderName(id));
    std::string bytes;
    if (path.empty() || platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) {
        Report("file not found %s\n", path.c_str());
        return false;
    }
    index->SetId(id);
    // The entries and the record file must both be in place before the name map is built, because
    // that step reads record 0 through them.
    index->SetIndexBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    index->SetRecordFile(
        platform::ReadOnlyFile::Open(ArchivePath(GetArchiveDataName(id)), platform::ReadOnlyFile::Access::Mapped));
    // Whether the record file opened is not tested above; a failure shows here when record 0
    // cannot be read. The index is then released so that no half-loaded archive remains.
    if (!BuildArchiveNameMap(id)) {
        index->Release();
        return false;
    }
    return true;
}

bool BuildArchiveNameMap(ArchiveId id) {
    ArchiveIndex* index = GetArchive(id);
    if (index == nullptr) return false;
    // Old names go first, so a failed rebuild leaves none behind.
    index->Clear();
    uint32_t size = 0;
    // Not kept in the record cache, since the index itself holds on to this block.
    ArchiveBlock block = ReadArchiveRecord(id, 0, &size, false);
    if (!block) return false;
    if (!index->SetNameList(std::move(block), size)) {
        Report("damaged name list in %s\n", GetArchiveHeaderName(id));
        return false;
    }
    return true;
}

int32_t FindArchiveRecord(const ArchiveIndex* index, const char* name) {
    // 0 can stand for "not found" because named records start at 1.
    if (index == nullptr || name == nullptr) return 0;
    auto it = index->NameMap().find(UpperCaseName(name));
    return it == index->NameMap().end() ? 0 : it->second;
}

// ---- record reads ----

namespace {

enum class RecordSource { None, Cache, File };

// Clears the size out-parameter, then finds the record's entry and, when the
// cache holds the record, a copy of its bytes.
RecordSource LocateRecord(ArchiveId id, int32_t record, uint32_t* size_out, ArchiveEntry& entry,
                          std::vector<uint8_t>& cached) {
    // Cleared before anything can fail, so a caller sees size 0 after every failed read.
    if (size_out) *size_out = 0;
    // Runs before the entry lookup, so requests for records the index lacks are traced as well.
    if (const ArchiveReadTrace trace = Set().readTrace) trace(Set().readTraceContext, id, record);
    if (!FindEntry(id, record, entry)) return RecordSource::None;
    return GetRecordCache().Find(id, record, cached) ? RecordSource::Cache : RecordSource::File;
}

}  // namespace

// Returns a block the caller owns, or null. The keep flag decides only whether a record read from
// the file is added to the cache; a cached record is used either way.
ArchiveBlock ReadArchiveRecord(ArchiveId id, int32_t record, uint32_t* size_out, bool keep) {
    ArchiveEntry entry;
    std::vector<uint8_t> cached;
    const RecordSource source = LocateRecord(id, record, size_out, entry, cached);
    if (source == RecordSource::None) return nullptr;
    if (source == RecordSource::Cache) {
        ArchiveBlock block = NewBlock(static_cast<uint32_t>(cached.size()));
        if (!block) return nullptr;
        std::memcpy(block.get(), cached.data(), cached.size());
        if (size_out) *size_out = static_cast<uint32_t>(cached.size());
        return block;
    }
    RecordFile file;
    if (!file.Open(id) || !file.SeekRecord(entry, record)) return nullptr;
    ArchiveBlock block = NewBlock(entry.unpackedSize);
    if (!block) return nullptr;
    if (entry.IsPacked()) {
        // The packed bytes pass through the shared read buffer, so the lock is held until
        // unpacking is done. This overwrites whatever an earlier read left there. A plain record
        // goes straight into the block and needs no lock.
        LockKeeper_Load lock;
        const uint32_t packed = entry.PackedLength();
        if (!ReserveReadBuffer(packed) || !file.Read(GetReadBuffer(), packed) ||
            !UnpackRecord(file, record, GetReadBuffer(), packed, block.get(), entry.unpackedSize)) {
            return nullptr;
        }
    } else if (!file.Read(block.get(), entry.unpackedSize)) {
        return nullptr;
    }
    if (size_out) *size_out = entry.unpackedSize;
    if (keep) GetRecordCache().Insert(id, record, entry.unpackedSize, block.get());
    return block;
}

// Leaves the record at the start of the read buffer, where it lasts until the next read that uses
// the buffer, including a packed one by ReadArchiveRecord.
bool ReadArchiveRecordToBuffer(ArchiveId id, int32_t record, uint32_t* size_out, bool keep) {
    ArchiveEntry entry;
    std::vector<uint8_t> cached;
    const RecordSource source = LocateRecord(id, record, size_out, entry, cached);
    if (source == RecordSource::None) return false;
    if (source == RecordSource::Cache) {
        LockKeeper_Load lock;
        const uint32_t n = static_cast<uint32_t>(cached.size());
        if (!ReserveReadBuffer(n)) return false;
        std::memcpy(GetReadBuffer(), cached.data(), n);
        if (size_out) *size_out = n;
        return true;
    }
    RecordFile file;
    if (!file.Open(id) || !file.SeekRecord(entry, record)) return false;
    // Held through the cache insert as well, because that still reads from the shared buffer.
    LockKeeper_Load lock;
    if (!ReadRecordIntoReadBuffer(file, entry, record)) return false;
    if (size_out) *size_out = entry.unpackedSize;
    if (keep) GetRecordCache().Insert(id, record, entry.unpackedSize, GetReadBuffer());
    return true;
}

namespace {

// The record of a named file; reports a name the archive lacks.
int32_t RecordOfName(ArchiveId id, const char* name) {
    const int32_t record = FindArchiveRecord(GetArchive(id), name);
    if (record == 0) {
        // An invalid archive number or a null name also ends here, and the report shows empty text
        // in its place.
        const char* header = GetArchiveHeaderName(id);
        Report("file not found [%s]-%s\n", header ? header : "", name ? name : "");
    }
    return record;
}

}  // namespace

ArchiveBlock LoadArchiveFile(ArchiveId id, const char* name, uint32_t* size_out, bool keep) {
    // A name that is not found never reaches LocateRecord, so the size has to be cleared here too.
    if (size_out) *size_out = 0;
    const int32_t record = RecordOfName(id, name);
    return record == 0 ? nullptr : ReadArchiveRecord(id, record, size_out, keep);
}

bool ReadArchiveFileToBuffer(ArchiveId id, const char* name, uint32_t* size_out, bool keep) {
    if (size_out) *size_out = 0;
    const int32_t record = RecordOfName(id, name);
    return record != 0 && ReadArchiveRecordToBuffer(id, record, size_out, keep);
}

// Asks only the name map: nothing is read or reported, and an archive that is not loaded has no
// names to find.
bool FileExists(ArchiveId archive, const char* name) { return FindArchiveRecord(GetArchive(archive), name) != 0; }

// ---- loose files ----

bool ReadFileToBuffer(const char* path, uint32_t* size_out) {
    if (size_out) *size_out = 0;
    RecordFile file;
    if (!file.OpenLoose(path)) return false;
    // The read buffer is sized with 32 bits, so larger files are refused instead of having their
    // size cut.
    if (file.Size() > UINT32_MAX) return false;
    const uint32_t size = static_cast<uint32_t>(file.Size());
    LockKeeper_Load lock;
    if (!ReserveReadBuffer(size) || !file.Read(GetReadBuffer(), size)) return false;
    if (size_out) *size_out = size;
    return true;
}

bool ReadPackedFileToBuffer(const char* path, uint32_t* size_out) {
    if (size_out) *size_out = 0;
    RecordFile file;
    if (!file.OpenLoose(path)) return false;
    uint8_t bytes[kArchiveEntrySize];
    // A loose packed file begins with a single archive entry, and its record follows the same
    // rules as one in an archive.
    if (!file.Read(bytes, sizeof bytes)) {
        Report("damaged record %d in %s\n", 0, file.Path().c_str());
        return false;
    }
    const ArchiveEntry entry = DecodeArchiveEntry(bytes);
    // The entry's offset counts from the start of the file, not from the end of the entry. The 0
    // is only the record number used in reports.
    if (!file.SeekRecord(entry, 0)) return false;
    LockKeeper_Load lock;
    if (!ReadRecordIntoReadBuffer(file, entry, 0)) return false;
    if (size_out) *size_out = entry.unpackedSize;
    return true;
}

// ---- the whole set ----

bool OpenAllArchives() {
    // The cache limits are set before loading, which already reads record 0 of every archive.
    SetRecordCacheCountMode(false);
    SetRecordCacheCount(RecordCache::kMaxRecords);
    SetRecordCacheBytes(RecordCache::kMaxBytes);
    for (ArchiveId id = 0; id < kArchiveCount; ++id) {
        // Stops at the first archive that fails; those before it stay loaded until
        // CloseAllArchives, and the open flag is not set.
        if (!LoadArchiveIndex(id)) return false;
    }
    Set().open = true;
    return true;
}

void CloseAllArchives() {
    for (ArchiveId id = 0; id < kArchiveCount; ++id) GetArchive(id)->Release();
    // Cached records are known only by archive and record number, so keeping them could answer
    // reads of a newly loaded set with old bytes.
    GetRecordCache().Clear();
    Set().open = false;
}

bool AreArchivesOpen() { return Set().open; }

bool ReadTableArchiveFile(const char* name, uint32_t* size_out) {
    // Archive 1 is data\xls\table in the default lists. Its records are not added to the cache
    // from here.
    return ReadArchiveFileToBuffer(1, name, size_out, false);
}
