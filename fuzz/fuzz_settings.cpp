// The settings file in both forms (ini text with "CheckVYR", the older byte
// layout) and the option-defaults description text. The first byte picks
// the reader; the range fixes and the writer's value building follow.
// fuzz-deps: app_settings
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/settings/client_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GetClientSettings() = ClientSettings{};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        LoadSettingsFromTree(bytes.data(), bytes.size());
    } else {
        LoadSettingsFromBytes(bytes);
    }
    ClampSettings();
    const ClientSettings& s = GetClientSettings();
    // Every text must still end inside its field.
    if (!std::memchr(s.loginServerName, 0, sizeof s.loginServerName) || !std::memchr(s.host, 0, sizeof s.host) ||
        !std::memchr(s.block.ID, 0, sizeof s.block.ID) || !std::memchr(s.block.Skin, 0, sizeof s.block.Skin)) {
        __builtin_trap();
    }
    return 0;
}
