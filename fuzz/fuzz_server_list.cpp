// The server list file "server.lst", read from a file in a folder of this
// process, the random pick over its entries and the split of an address list.
// fuzz-deps: services_settings
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "fuzz/fuzz_input_file.h"

namespace {

const std::filesystem::path& ListPath() {
    static const fuzz_files::Folder folder("server_list");
    static const std::filesystem::path path = [] {
        SetServerListPath((folder.path / "server.lst").string());
        return folder.path / "server.lst";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::WriteInput(ListPath(), data, size);
    LoadServerList();
    const ServerListTable& table = GetServerListFileTable();
    // The file holds what its bytes hold.
    static ServerListTable from_file;
    from_file = table;
    LoadServerListBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table.count != from_file.count ||
        std::memcmp(table.entries, from_file.entries, sizeof(ServerListEntry) * table.count) != 0) {
        __builtin_trap();
    }
    if (table.count > kServerListCapacity) __builtin_trap();
    for (uint32_t i = 0; i < table.count; ++i) {
        if (table.entries[i].index != i || !std::memchr(table.entries[i].addressList, 0, 512)) __builtin_trap();
    }
    // An address list straight from the bytes (the account server's list
    // entries arrive that way): at most 32 pairs, each with a host.
    const auto pairs = SplitServerAddressPairs(std::string_view(reinterpret_cast<const char*>(data), size));
    if (pairs.size() > 32) __builtin_trap();
    for (const ServerAddressPair& p : pairs) {
        if (p.host.empty() || p.host.find_first_of(":,") != std::string::npos) __builtin_trap();
    }
    std::string host;
    uint16_t port = 0;
    if (PickRandomServerAddress(&host, &port) && host.empty()) __builtin_trap();
    std::memcpy(GetClientSettings().loginServerName, "a", 2);
    const int32_t found = FindServerByLoginName();
    if (found != kServerNotFound && (found < 0 || static_cast<uint32_t>(found) >= table.count)) __builtin_trap();
    return 0;
}
