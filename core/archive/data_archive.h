#pragma once
// The client's data archives as start-up and shutdown use them: 123 pairs of
// an index file and a record file under the base directory's "data" folder.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kArchiveCount = 123;

// Called with a text describing a file that could not be read.
using FileErrorCallback = void (*)(const char16_t* text, int32_t enabled, int32_t echo);
void SetFileErrorCallback(FileErrorCallback callback);

// Name tables of the index and record files and the archive table.
void SetArchiveHeaderNames(const char* const* names);
void SetArchiveDataNames(const char* const* names);
void SetArchiveTable(const void* table);

// Opens every archive (the record cache holds at most 300 records and
// 300,000,000 bytes). False when one cannot be opened.
bool OpenAllArchives();
// Closes the archives with their record cache.
void CloseAllArchives();
bool AreArchivesOpen();

// Reads a named file of an archive into the shared read buffer; its size goes
// to *size. False when the file cannot be read. The caller holds the Load lock.
bool ReadArchiveFileToBuffer(int32_t archive, const char* name, uint32_t* size);
