// Switch table files over arbitrary bytes. The first byte gives the buffer's
// capacity; the reader may never write past it, and a table it accepts
// holds fewer backs than the capacity, each with a port other than 0.
// Host names never reach the system resolver.
// fuzz-deps: nmw platform_net platform_os
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/sw.h"
#include "platform/net/resolver.h"
#include "platform/os/process.h"

namespace {

// Knows one name, so that both resolving and failing names are reached.
class OneNameResolver : public platform::net::HostResolver {
public:
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string* error) override {
        if (std::strcmp(name, "back") != 0) {
            *error = "unknown";
            return false;
        }
        const uint8_t addr[4] = {10, 0, 0, 7};
        std::memcpy(out, addr, 4);
        return true;
    }
};

struct Harness {
    OneNameResolver resolver;
    std::string path;

    Harness() {
        platform::net::SetResolver(&resolver);
        nmw_set_verbose_mode(-1);
        if (nmw_initialize() != 0) std::abort();
        path = (std::filesystem::temp_directory_path() /
                ("fuzz_nmw_proxy_table." + std::to_string(platform::GetProcessId())))
                   .string();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size < 1) return 0;
    std::FILE* f = std::fopen(h.path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    const int capacity = data[0] % 16;
    // Exactly capacity records on the heap, so that a write past them is seen.
    std::vector<switchent_t> entries(static_cast<size_t>(capacity));
    int count = capacity;
    const int rc = switchtable_read(h.path.c_str(), entries.data(), &count);
    if (rc == 0) {
        if (count < 0 || count >= capacity + (capacity == 0 ? 1 : 0)) std::abort();
        for (int i = 0; i < count; ++i) {
            if (entries[static_cast<size_t>(i)].port == 0 || entries[static_cast<size_t>(i)].addr_len != 4) {
                std::abort();
            }
        }
        switchtable_dump(entries.data(), count);
    } else if (count != capacity) {
        std::abort();
    }
    return 0;
}
