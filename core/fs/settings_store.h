#pragma once
// The small settings store: integer and text values per section in an ini
// file named after the application in the base directory (for example the
// saved positions "px" and "py" of movable windows). Narrow texts are UTF-8.
#include <cstdint>
#include <string>

class SettingsStore {
public:
    // Called once by the command-line step with no company and "vyrwnd";
    // without an application name the main window's caption is used.
    static void Init(const char* company, const char* application);
    static const std::string& GetIniPath();
    static bool IsInitialised();
};

constexpr uint32_t kSettingTextSize = 260;

// The value's integer (leading decimal digits), or the default when the key
// is absent.
int32_t ReadSettingInt(const char* section, const char* key, int32_t defaultValue);
// Copies the value, or the default, into out (kSettingTextSize bytes, cut
// and terminated). Returns 1.
int32_t ReadSettingString(const char* section, const char* key, char* out, const char* defaultValue);
// Write the value; 1 when it was stored, 0 when the file could not be written.
int32_t WriteSettingInt(const char* section, const char* key, int32_t value);
int32_t WriteSettingString(const char* section, const char* key, const char* text);
