#pragma once
// The middleware started quietly for the length of a benchmark.
#include "nmw/core.h"

class NmwStarted {
public:
    NmwStarted() {
        nmw_set_verbose_mode(-1);
        nmw_initialize();
    }
    ~NmwStarted() { nmw_finalize(); }
    NmwStarted(const NmwStarted&) = delete;
    NmwStarted& operator=(const NmwStarted&) = delete;
};
