// The settings file in both forms (ini text with "CheckVYR", the older byte
// layout) read from a file below a base directory of this process, and,
// when there is no settings file, the option-defaults description text read
// from the table archive (stored plain or packed). The first byte picks the
// file and the storing; the range fixes follow.
// fuzz-deps: services_settings tools
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "services/settings/client_settings.h"
#include "fuzz/fuzz_archive_files.h"
#include "tools/archive_writer.h"

namespace {

const std::filesystem::path& SettingsFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = fuzz_archive::Root() / "setting.ini";
        SetSettingsPath(file.string());
        return file;
    }();
    return path;
}

void WriteDefaults(std::span<const uint8_t> bytes, bool packed) {
    tools::ArchiveWriter writer;
    writer.Add("defaultoption.csv", bytes, packed);
    const tools::ArchivePairBytes pair = writer.Build();
    fuzz_archive::WriteTableArchive(pair.index.data(), pair.index.size(), pair.records.data(), pair.records.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path& file = SettingsFile();
    GetClientSettings() = ClientSettings{};
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    if (data[0] & 1) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        WriteDefaults(bytes, (data[0] & 2) != 0);
    } else {
        fuzz_archive::WriteFile(file, bytes.data(), bytes.size());
    }
    LoadSettings();
    ClampSettings();
    const ClientSettings& s = GetClientSettings();
    // Every text must still end inside its field.
    if (!std::memchr(s.loginServerName, 0, sizeof s.loginServerName) || !std::memchr(s.host, 0, sizeof s.host) ||
        !std::memchr(s.block.ID, 0, sizeof s.block.ID) || !std::memchr(s.block.Skin, 0, sizeof s.block.Skin)) {
        __builtin_trap();
    }
    return 0;
}
