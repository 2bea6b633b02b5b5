/*
 * Stores settings as text through the platform's profile functions, in the ini file whose path
 * Init builds and keeps in file-level state. Init has to run first, because the reads and writes
 * use that path without looking at the flag. Integers travel as decimal text and share the string
 * write.
 */
#include "core/fs/settings_store.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fs/base_path.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "platform/os/profile.h"

namespace {

constexpr int kApplicationBytes = 256;  // at most 255 bytes of the caption

std::string g_iniPath;
bool g_initialised = false;

}  // namespace

void SettingsStore::Init(const char*, const char* application) {
    char name[kApplicationBytes] = "";
    if (application && *application) {
        std::snprintf(name, sizeof name, "%s", application);
    } else if (WideToAnsi(GetClientLogCaption().c_str(), name, kApplicationBytes) == 0) {
        // After a failed conversion the name is empty and the file name is just ".ini".
        name[0] = '\0';
    }
    g_iniPath = BaseDirectoryFile(std::string(name) + ".ini");
    g_initialised = true;
}

const std::string& SettingsStore::GetIniPath() { return g_iniPath; }
bool SettingsStore::IsInitialised() { return g_initialised; }

int32_t ReadSettingInt(const char* section, const char* key, int32_t defaultValue) {
    // The default goes in as text, so it takes the same parse as a stored value. The longest,
    // "-2147483648", needs 12 bytes with its terminator.
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "%d", defaultValue);
    char value[64] = "";
    platform::GetPrivateProfileString(section, key, fallback, value, sizeof value, g_iniPath);
    const long long v = std::strtoll(value, nullptr, 10);
    // Clamps where a plain cast would wrap: "3000000000" reads as 2147483647.
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

int32_t ReadSettingString(const char* section, const char* key, char* out, const char* defaultValue) {
    if (!out) return 1;
    platform::GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", out, kSettingTextSize, g_iniPath);
    return 1;
}

int32_t WriteSettingInt(const char* section, const char* key, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteSettingString(section, key, text);
}

int32_t WriteSettingString(const char* section, const char* key, const char* text) {
    if (!key) return 0;  // a null key would remove the whole section
    return platform::WritePrivateProfileString(section, key, text ? text : "", g_iniPath) ? 1 : 0;
}
