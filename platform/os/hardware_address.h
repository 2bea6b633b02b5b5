#pragma once
// The hardware (MAC) address of the machine's network adapter, which the
// logins send to the account and lobby servers.
#include <array>
#include <cstdint>
#include <optional>

namespace platform {

using HardwareAddress = std::array<uint8_t, 6>;

// The 6-byte address of the first adapter, in the system's interface order,
// that is not a loopback device and has a non-zero Ethernet-style address;
// nothing when there is none.
std::optional<HardwareAddress> FirstAdapterHardwareAddress();

}  // namespace platform
