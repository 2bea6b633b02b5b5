#include "windows/login/adapter_address.h"

namespace {

// No adapter query exists on this platform layer yet: the address stays zero.
const uint8_t kNoAdapter[6] = {0, 0, 0, 0, 0, 0};

}  // namespace

const uint8_t* GetAdapterAddress() { return kNoAdapter; }
