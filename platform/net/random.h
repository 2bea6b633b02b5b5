#pragma once
// Bytes from the operating system's cryptographic random source.
#include <cstddef>

namespace platform::net {

// Fills size bytes; false (buffer unspecified) when the source fails.
bool GetRandomBytes(void* buffer, size_t size);

}  // namespace platform::net
