#pragma once
// Where effect definitions read their files: one data archive, chosen at
// start-up (archive 0, the effect archive).
#include <cstdint>
#include <vector>

#include "core/archive/data_archive.h"

constexpr ArchiveId kEffectArchive = 0;

// -1 (none) until the start-up sets it.
void SetEffectFileArchive(ArchiveId archive);
ArchiveId GetEffectFileArchive();
// A definition file's bytes from that archive, read under the Load lock;
// false (out emptied) when no archive is set or the file is missing.
bool ReadEffectFile(const char* name, std::vector<uint8_t>* out);
