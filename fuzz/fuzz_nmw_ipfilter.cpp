// Filter files over arbitrary bytes. A refused file must leave both lists
// of the context as they were; an accepted one holds at most 31 rules.
// Host names never reach the system resolver.
// fuzz-deps: nmw platform_net platform_os
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "nmw/core.h"
#include "nmw/ipfilter.h"
#include "nmw/tcp.h"
#include "platform/net/resolver.h"
#include "platform/os/process.h"

namespace {

// Knows one name, so that both resolving and failing names are reached.
class OneNameResolver : public platform::net::HostResolver {
public:
    // Only "gate" resolves, to 192.168.1.0. Any other name fails and writes the message through
    // error, which must not be null.
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string* error) override {
        if (std::strcmp(name, "gate") != 0) {
            *error = "unknown";
            return false;
        }
        const uint8_t addr[4] = {192, 168, 1, 0};
        std::memcpy(out, addr, 4);
        return true;
    }
};

// Built once and kept for the whole process, since the resolver is registered by address and must
// outlive every lookup. The resolver is installed before the library is initialised and the
// context created.
struct Harness {
    OneNameResolver resolver;
    tcpctx* context = nullptr;
    std::string path;

    Harness() {
        platform::net::SetResolver(&resolver);
        nmw_set_verbose_mode(-1);
        if (nmw_initialize() != 0) std::abort();
        context = nmw_tcpcontext_create(0, nullptr, 0, 1, 256, 256, 300, 0, 0, 0, 1, 0);
        if (context == nullptr) std::abort();
        // The process id in the name keeps parallel fuzzing processes from overwriting each
        // other's filter file.
        path = (std::filesystem::temp_directory_path() /
                ("fuzz_nmw_ipfilter." + std::to_string(platform::GetProcessId())))
                   .string();
    }
};

// Compares the whole storage of both lists as well as the counts, so a change beyond the counted
// entries is noticed too.
bool SameLists(const tcpctx& a, const tcpctx& b) {
    return a.conn_filter_count == b.conn_filter_count && a.circ_filter_count == b.circ_filter_count &&
           std::memcmp(a.conn_filter, b.conn_filter, sizeof(a.conn_filter)) == 0 &&
           std::memcmp(a.circ_filter, b.circ_filter, sizeof(a.circ_filter)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    // Opening with "wb" truncates the file, so a shorter input keeps no tail of the previous one.
    std::FILE* f = std::fopen(h.path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    tcpctx* ctx = h.context;
    // The context survives from one input to the next, so both lists are reset and given one known
    // rule each. A refused file then has something to preserve.
    nmw_tcpcontext_clear_conn_filter(ctx);
    nmw_tcpcontext_clear_circ_filter(ctx);
    nmw_tcpcontext_add_conn_filter(ctx, "10.0.0.0", "255.0.0.0", 0);
    nmw_tcpcontext_add_circ_filter(ctx, "10.0.0.0", "255.0.0.0", 3);
    // Taken after the seeding and before the load, as the state a refusal must leave untouched.
    const tcpctx before = *ctx;

    const int rc = nmw_tcpcontext_use_filter_file(ctx, h.path.c_str());
    if (rc != 0 && !SameLists(before, *ctx)) std::abort();
    // The limit covers both lists together, not each one.
    if (rc == 0 && ctx->conn_filter_count + ctx->circ_filter_count > kFilterFileRuleMax) std::abort();
    const uint8_t addr[4] = {10, 1, 2, 3};
    ipv4filter_check(ctx->conn_filter, ctx->conn_filter_count, addr, 4, "conn");
    ipv4filter_check(ctx->circ_filter, ctx->circ_filter_count, addr, 4, "circ");
    return 0;
}
