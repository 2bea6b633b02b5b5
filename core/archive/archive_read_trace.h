#pragma once
// A trace of the data archives' record reads, for measuring tools that
// replay the same reads: called before every record read (from the record
// cache or the file) with the archive and record number.
#include <cstdint>

#include "core/archive/data_archive.h"

using ArchiveReadTrace = void (*)(void* context, ArchiveId id, int32_t record);
// Installs the trace; null removes it.
void SetArchiveReadTrace(ArchiveReadTrace trace, void* context);
