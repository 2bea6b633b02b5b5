#pragma once
// Where the sample data's help button finds its pages: the local test realm
// serves them over HTTP on the loopback address at this port and path.
#include <cstdint>

namespace tools {

inline constexpr uint16_t kSampleHelpPort = 47610;
inline constexpr const char* kSampleHelpPath = "/help/";

}  // namespace tools
