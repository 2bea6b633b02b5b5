#pragma once
// The network adapter's hardware address that the logins send.
#include <cstdint>

// The process-wide 6-byte address: the first non-loopback adapter's hardware
// address, looked up on every call; it keeps the last address found and is
// all zeros until an adapter has answered.
const uint8_t* GetAdapterAddress();
