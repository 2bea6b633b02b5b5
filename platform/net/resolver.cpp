/*
 * Turns address texts and host names into four bytes in network order. Look-ups go through one
 * process-wide resolver pointer, which falls back to a shared system resolver while it is null.
 */
#include "platform/net/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace platform::net {

namespace {
std::atomic<HostResolver*> g_resolver{nullptr};
}  // namespace

// On failure out is left untouched.
bool ParseIpv4(const char* text, uint8_t out[4]) {
    if (text == nullptr) return false;
    in_addr addr{};
    if (::inet_pton(AF_INET, text, &addr) != 1) return false;
    std::memcpy(out, &addr.s_addr, 4);
    return true;
}

bool SystemResolver::ResolveIpv4(const char* name, uint8_t out[4], std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int rc = ::getaddrinfo(name, nullptr, &hints, &result);
    if (rc != 0 || result == nullptr) {
        // A success without any entry is reported as an unknown name.
        if (error != nullptr) *error = ::gai_strerror(rc != 0 ? rc : EAI_NONAME);
        if (result != nullptr) ::freeaddrinfo(result);
        return false;
    }
    const auto* sa = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    std::memcpy(out, &sa->sin_addr.s_addr, 4);
    ::freeaddrinfo(result);
    return true;
}

HostResolver& GetResolver() {
    // Built on the first call, then shared by all callers.
    static SystemResolver system;
    HostResolver* installed = g_resolver.load();
    return installed != nullptr ? *installed : system;
}

void SetResolver(HostResolver* resolver) { g_resolver.store(resolver); }

}  // namespace platform::net
