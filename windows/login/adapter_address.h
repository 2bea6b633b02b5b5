#pragma once
// The network adapter's hardware address that the logins send.
#include <cstdint>

// The 6-byte address; zeros while no adapter has answered.
const uint8_t* GetAdapterAddress();
