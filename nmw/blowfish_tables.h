#pragma once
// The initial Blowfish P-array and S-boxes (the fractional hexadecimal digits
// of pi). Shared by the key schedule only.
#include <cstdint>

namespace nmw_detail {
extern const uint32_t kBlowfishInitP[18];
extern const uint32_t kBlowfishInitS[4][256];
}  // namespace nmw_detail
