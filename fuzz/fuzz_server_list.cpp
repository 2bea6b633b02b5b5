// The server list file "server.lst" and the random pick over its entries.
// fuzz-deps: app_settings
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/settings/client_settings.h"
#include "app/settings/server_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadServerListBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const ServerListTable& table = GetServerListFileTable();
    if (table.count > kServerListCapacity) __builtin_trap();
    for (uint32_t i = 0; i < table.count; ++i) {
        if (table.entries[i].index != i || !std::memchr(table.entries[i].addressList, 0, 512)) __builtin_trap();
    }
    std::string host;
    uint16_t port = 0;
    if (PickRandomServerAddress(&host, &port) && host.empty()) __builtin_trap();
    std::memcpy(GetClientSettings().loginServerName, "a", 2);
    const int32_t found = FindServerByLoginName();
    if (found != kServerNotFound && (found < 0 || static_cast<uint32_t>(found) >= table.count)) __builtin_trap();
    return 0;
}
