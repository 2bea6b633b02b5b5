#pragma once
// A dispatch hook that records the codes it is called with.
#include <cstdint>
#include <vector>

#include "nmw/conn.h"

namespace session_test {

inline std::vector<int32_t> g_hookCodes;

inline int32_t Hook(NmwConnHandle, int32_t code) {
    g_hookCodes.push_back(code);
    return 0;
}

}  // namespace session_test
