#pragma once
// Index and record paths of the client's 123 archives, relative to the base
// directory with backslashes between their parts.
#include "core/archive/data_archive.h"

extern const char* const kArchiveHeaderNames[kArchiveCount];
extern const char* const kArchiveDataNames[kArchiveCount];
