#pragma once
// The client's data archives: 123 pairs of an index file (".hed") and a record
// file (".dat") below the base directory. The indexes are read once at
// start-up; afterwards files are read by archive number and name, either into
// the shared read buffer or into a block of their own. Records may be stored
// LZ-packed.
//
// Index file: 12-byte little-endian entries, entry n describing record n
// (u32 offset in the record file, i32 stored size whose bit 31 marks a packed
// record with the packed length in bits 0..30, u32 unpacked size). Record 0
// is the name list: a u32 count N and N zero-ended names; name i is the file
// stored as record i + 1.
//
// Everything read from the files is checked: a damaged archive is reported
// through the file-error callback and read as a failure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/file_system.h"

using ArchiveId = int32_t;
constexpr int kArchiveCount = 123;
constexpr size_t kArchiveEntrySize = 12;

// A block returned by the record readers; the caller owns it.
using ArchiveBlock = std::unique_ptr<uint8_t[]>;

// One entry of an index file.
struct ArchiveEntry {
    uint32_t offset = 0;        // byte offset of the record in the record file
    int32_t storedSize = 0;     // bit 31: packed, bits 0..30 the packed length
    uint32_t unpackedSize = 0;  // length of the record's contents

    bool IsPacked() const { return storedSize < 0; }
    uint32_t PackedLength() const { return static_cast<uint32_t>(storedSize) & 0x7fffffffu; }
};
// Decodes one entry from 12 bytes.
ArchiveEntry DecodeArchiveEntry(const uint8_t* bytes);

// The loaded index of one archive with its name map.
class ArchiveIndex {
public:
    ArchiveIndex() = default;
    ArchiveIndex(const ArchiveIndex&) = delete;
    ArchiveIndex& operator=(const ArchiveIndex&) = delete;

    // Name of record n for 1 <= n <= name count, null otherwise.
    const char* GetName(int32_t n) const;
    // Releases the name list and empties the name map; the index bytes stay.
    void Clear();
    // Releases the index bytes as well.
    void Release();

    // Replaces the index bytes (the name list is cleared).
    void SetIndexBytes(std::vector<uint8_t> bytes);
    const std::vector<uint8_t>& IndexBytes() const { return index_; }
    bool HasIndex() const { return !index_.empty(); }
    // Number of entries the index bytes hold.
    uint32_t EntryCount() const { return static_cast<uint32_t>(index_.size() / kArchiveEntrySize); }
    // Entry of a record; false when the record lies outside the index.
    bool GetEntry(int32_t record, ArchiveEntry& out) const;

    // Fills the name list from the bytes of record 0; false (and nothing
    // kept) when the list is damaged or names more records than the index holds.
    bool SetNameList(ArchiveBlock block, uint32_t size);

    ArchiveId Id() const { return id_; }
    void SetId(ArchiveId id) { id_ = id; }
    int32_t NameCount() const { return static_cast<int32_t>(names_.size()); }
    // Upper-cased name -> record number; the first of a repeated name wins.
    const std::unordered_map<std::string, int32_t>& NameMap() const { return nameMap_; }

    // The record file, kept open while the index is loaded; null when it
    // could not be opened (each read then opens it and reports it missing).
    const std::shared_ptr<const platform::ReadOnlyFile>& RecordFile() const { return records_; }
    void SetRecordFile(std::shared_ptr<const platform::ReadOnlyFile> file) { records_ = std::move(file); }

private:
    std::shared_ptr<const platform::ReadOnlyFile> records_;
    std::vector<uint8_t> index_;
    ArchiveBlock nameBlock_;
    std::vector<const char*> names_;
    std::unordered_map<std::string, int32_t> nameMap_;
    ArchiveId id_ = -1;
};

// Called with a text describing a file that could not be read.
using FileErrorCallback = void (*)(const char16_t* text, int32_t enabled, int32_t echo);
void SetFileErrorCallback(FileErrorCallback callback);
FileErrorCallback GetFileErrorCallback();

// Tables of 123 index paths, record paths and archive indexes. The defaults
// (the client's archive set) are installed before start-up; tests may
// install their own. A null table restores the default.
void SetArchiveHeaderNames(const char* const* names);
void SetArchiveDataNames(const char* const* names);
void SetArchiveTable(ArchiveIndex* table);
// The client's own index paths ("data\xls\table.hed" ...), 123 entries.
const char* const* DefaultArchiveHeaderNames();

// The index of an archive, null for a number outside 0..122.
ArchiveIndex* GetArchive(ArchiveId id);
// The index path of an archive, null for a number outside 0..122.
const char* GetArchiveHeaderName(ArchiveId id);
const char* GetArchiveDataName(ArchiveId id);

// Reads the archive's index file and builds its name map.
bool LoadArchiveIndex(ArchiveId id);
// Reads record 0 of a loaded index and fills the name map.
bool BuildArchiveNameMap(ArchiveId id);

// Record number of a name (compared without regard to the case of ASCII
// letters), 0 when absent or when there is no index.
int32_t FindArchiveRecord(const ArchiveIndex* index, const char* name);

// The unpacked bytes of a record in a new block; null on failure. *size_out
// (may be null) receives the unpacked size, 0 on failure. With keep set a
// copy also goes into the record cache.
ArchiveBlock ReadArchiveRecord(ArchiveId id, int32_t record, uint32_t* size_out, bool keep);
// The same into the start of the shared read buffer.
bool ReadArchiveRecordToBuffer(ArchiveId id, int32_t record, uint32_t* size_out, bool keep);
// Looks the name up and reads its record.
ArchiveBlock LoadArchiveFile(ArchiveId id, const char* name, uint32_t* size_out, bool keep = false);
// Looks the name up and reads its record into the shared read buffer. The
// caller holds the Load lock while it uses the bytes.
bool ReadArchiveFileToBuffer(ArchiveId id, const char* name, uint32_t* size_out, bool keep = false);

// A loose file below the base directory, whole into the read buffer.
bool ReadFileToBuffer(const char* path, uint32_t* size_out);
// A loose file that starts with one index entry, its record into the read buffer.
bool ReadPackedFileToBuffer(const char* path, uint32_t* size_out);
// True when the archive holds a file of that name.
bool FileExists(ArchiveId archive, const char* name);

// Start-up and shutdown of the whole set: the record cache limits by bytes
// (300 records, 300,000,000 bytes), then every index is loaded in order; the
// first failure returns false.
bool OpenAllArchives();
// Releases every index and empties the record cache.
void CloseAllArchives();
// True once OpenAllArchives succeeded, until CloseAllArchives.
bool AreArchivesOpen();

// Reader of the table archive (1) installed for the sound tables.
bool ReadTableArchiveFile(const char* name, uint32_t* size_out);

// Full path of a file below the base directory, as the files are opened on
// this system (separators of the stored paths turned into '/'); empty when
// the path is too long.
std::string ArchivePath(const char* relative);
