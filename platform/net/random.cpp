/*
 * Fills a buffer from the kernel's getrandom call, looping until every byte is written.
 */
#include "platform/net/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace platform::net {

bool GetRandomBytes(void* buffer, size_t size) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        // A call may deliver fewer bytes than asked, so pointer and size advance by n.
        const ssize_t n = ::getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace platform::net
