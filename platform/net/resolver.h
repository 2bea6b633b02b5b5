#pragma once
// IPv4 address texts and host name look-up. The look-up goes through a
// replaceable resolver so tests can see whether a name was looked up.
#include <cstdint>
#include <string>

namespace platform::net {

// A strict dotted-quad text ("127.0.0.1"); true when it is one.
bool ParseIpv4(const char* text, uint8_t out[4]);

class HostResolver {
public:
    virtual ~HostResolver() = default;
    // The first IPv4 address of name; false with a reason in *error otherwise.
    virtual bool ResolveIpv4(const char* name, uint8_t out[4], std::string* error) = 0;
};

// The operating system's resolver.
class SystemResolver final : public HostResolver {
public:
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string* error) override;
};

HostResolver& GetResolver();
// Installs a resolver (nullptr restores the system one); the caller keeps it alive.
void SetResolver(HostResolver* resolver);

class ScopedResolver {
public:
    explicit ScopedResolver(HostResolver& resolver) { SetResolver(&resolver); }
    ~ScopedResolver() { SetResolver(nullptr); }
    ScopedResolver(const ScopedResolver&) = delete;
    ScopedResolver& operator=(const ScopedResolver&) = delete;
};

}  // namespace platform::net
