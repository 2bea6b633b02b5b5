/*
 * Holds the one settings record of the process and moves it to and from a UTF-16LE ini file.
 * InitClientSettings writes start values, then LoadSettings parses the file into a section/key map
 * and fills the block through the key tables, and ClampSettings runs last to replace values out of
 * range. SaveSettingsIni walks the same tables in the other direction, so a key added to a table
 * is both read and written. The path must be set before loading or saving, since both open
 * whatever g_settingsPath holds.
 */
#include "app/settings/client_settings.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "platform/os/file_system.h"

uint8_t PortalStartFlag = 0;
uint8_t WideScreenFlag = 0;
uint32_t ClientStateWord = 0;

namespace {

ClientSettings g_settings{};
std::string g_settingsPath;

// The integer keys this build reads and writes, with their section.
struct IntKey {
    // The member pointer lets one loop read or write any of these fields. Each key also needs an
    // entry in kDefaults in LoadSettingsIni, because the lookup there uses at(), which throws for
    // a missing key.
    const char* section;
    const char* key;
    int32_t SettingsBlock::*field;
};
constexpr IntKey kIntKeys[] = {
    {"Windowed", "WinX", &SettingsBlock::WinX},
    {"Windowed", "WinY", &SettingsBlock::WinY},
    {"FullScreen", "FullX", &SettingsBlock::FullX},
    {"FullScreen", "FullY", &SettingsBlock::FullY},
    {"FullScreen", "FullBPP", &SettingsBlock::FullBPP},
    {"Render", "RenderLevel", &SettingsBlock::RenderLevel},
    {"Snd", "BGMVol", &SettingsBlock::BGMVol},
    {"Snd", "SEVol", &SettingsBlock::SEVol},
    {"Snd", "VCVol", &SettingsBlock::VCVol},
};
// An on/off setting kept as one bit. The entry names the flags word as well, because the bits are
// spread over SettingsFlags and SettingsFlags2.
struct BitKey {
    const char* section;
    const char* key;
    uint32_t SettingsBlock::*word;
    uint32_t bit;
};
constexpr BitKey kBitKeys[] = {
    {"Env", "FullScreenOn", &SettingsBlock::SettingsFlags, kSettingsFullScreenOn},
    {"Render", "ScrBump", &SettingsBlock::SettingsFlags, kSettingsScrBump},
    {"Snd", "BGMOn", &SettingsBlock::SettingsFlags, kSettingsBGMOn},
    {"Snd", "SEOn", &SettingsBlock::SettingsFlags, kSettingsSEOn},
    {"Snd", "VCOn", &SettingsBlock::SettingsFlags2, kSettings2VCOn},
};

using IniText = std::map<std::string, std::map<std::string, std::string>>;

// Reads UTF-16LE ini text (byte-order mark FF FE). Only the ASCII keys and
// values of this record matter; other characters are kept as '?'.
bool ReadIniFile(const std::string& path, IniText* out, bool* hasCheckSection) {
    // Returns false only when the file cannot be opened; an empty file gives true with an empty
    // map.
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    size_t start = (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
                    static_cast<uint8_t>(bytes[1]) == 0xFE)
                       ? 2
                       : 0;
    // Joins two bytes into one unit, low byte first: 41 00 becomes 0x0041, 'A'. The i + 1 test
    // drops an odd last byte instead of reading past the end.
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8;
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    std::istringstream lines(text);
    std::string line, section;
    *hasCheckSection = false;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // The flag is set by a non-empty line inside the section, not by its header, so a bare
        // "[CheckVYR]" does not count. The "OK" line is enough although it has no '='.
        if (section == "CheckVYR") *hasCheckSection = true;
        size_t eq = line.find('=');
        // When a key is repeated within a section, the last value wins.
        if (eq != std::string::npos) (*out)[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return true;
}

// Parses an optional sign and the digits after it, stopping at the first other character: "-5x"
// gives -5, and "abc" or an empty string gives 0. Leading spaces are not skipped.
int32_t LeadingInt(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping after each digit keeps v * 10 within 64 bits however long the number is;
        // "99999999999" ends as 2147483647.
        if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    }
    return static_cast<int32_t>(negative ? -v : v);
}

void LoadSettingsIni(const IniText& ini) {
    SettingsBlock& b = g_settings.block;
    // Clears the whole block, so fields without a key in the tables are 0 after an ini load,
    // whatever InitClientSettings put there.
    std::memset(&b, 0, sizeof b);
    auto find = [&](const char* section, const char* key) -> const std::string* {
        auto s = ini.find(section);
        if (s == ini.end()) return nullptr;
        auto k = s->second.find(key);
        return k == s->second.end() ? nullptr : &k->second;
    };
    static const std::map<std::string, int32_t> kDefaults = {
        {"WinX", 1024}, {"WinY", 768}, {"FullX", 1024}, {"FullY", 768}, {"FullBPP", 16},
        {"RenderLevel", 0}, {"BGMVol", 50}, {"SEVol", 50}, {"VCVol", 100}};
    for (const IntKey& k : kIntKeys) {
        const std::string* v = find(k.section, k.key);
        b.*k.field = v ? LeadingInt(*v) : kDefaults.at(k.key);
    }
    for (const BitKey& k : kBitKeys) {
        const std::string* v = find(k.section, k.key);
        // Any non-zero number switches the bit on. Of the missing keys only VCOn counts as on.
        int32_t on = v ? LeadingInt(*v) : (std::strcmp(k.key, "VCOn") == 0 ? 1 : 0);
        if (on) b.*k.word |= k.bit;
    }
    const std::string* fps = find("Env", "limit_fps_type");
    b.OptionValues[kOptionLimitFpsType] = fps ? LeadingInt(*fps) : 0;
}

}  // namespace

ClientSettings& GetClientSettings() { return g_settings; }

void SetSettingsPath(const std::string& path) { g_settingsPath = path; }
const std::string& GetSettingsPath() { return g_settingsPath; }

// The values set here last only if the file opens but lacks the check section, since the other
// paths of LoadSettings clear the block first. The clamp must therefore follow the load: after a
// missing file FullBPP is 0 and becomes 16.
void InitClientSettings(const std::u16string& accountId) {
    SettingsBlock& b = g_settings.block;
    b.LogWinType |= 0x1FF;
    b.JobLogChatWinType |= 0x3F;
    b.SettingsFlags = kSettingsBGMOn | kSettingsSEOn;
    b.SettingsFlags2 = kSettings2VCOn;
    b.WinX = 1024;
    b.WinY = 768;
    b.FullX = 1024;
    b.FullY = 768;
    b.FullBPP = 16;
    b.BGMVol = 90;
    b.SEVol = 90;
    b.VCVol = 100;
    b.HPBarType = 1;
    b.MobHPBarType = 0;
    b.InactiveWinAlpha = 150;
    b.ActiveWinAlpha = 255;
    b.MiniMapAlpha = 255;
    b.AntiAlias = 0;
    b.OutlineType = 1;
    b.ShadowType = 2;
    b.TargetLock = 0;
    b.MyHPBar = b.MyMPBar = b.MySpBar = b.MyEpBar = 0;
    b.OptionValues[13] = b.OptionValues[14] = b.OptionValues[15] = 1;
    ClientStateWord = 2;
    PortalStartFlag = accountId.find(u"@QW") != std::u16string::npos ? 1 : 0;
    LoadSettings();
    ClampSettings();
}

int LoadSettings() {
    IniText ini;
    bool hasCheck = false;
    if (!ReadIniFile(g_settingsPath, &ini, &hasCheck)) {
        LoadDefaultOptions();
        return 0;
    }
    if (hasCheck) {
        LoadSettingsIni(ini);
        return 0;
    }
    // The older byte layout is not read by this build: the defaults stay.
    return 0;
}

// Only the block is cleared; the login server name, host and port beside it keep their values.
void LoadDefaultOptions() { std::memset(&g_settings.block, 0, sizeof g_settings.block); }

void ClampSettings() {
    SettingsBlock& b = g_settings.block;
    // A value out of range is replaced by the default d, not by the nearest limit: a BGMVol of 150
    // becomes 70, not 100.
    auto fix = [](int32_t& v, int32_t lo, int32_t hi, int32_t d) {
        if (v < lo || v > hi) v = d;
    };
    if (b.FullBPP != 16 && b.FullBPP != 32) b.FullBPP = 16;
    fix(b.OptionValues[kOptionLimitFpsType], 0, 2, 0);
    fix(b.RenderLevel, 0, 2, 0);
    fix(b.BGMVol, 0, 100, 70);
    fix(b.SEVol, 0, 100, 70);
    fix(b.VCVol, 0, 100, 100);
}

void SaveSettingsIni() {
    std::ofstream out(platform::NativePath(g_settingsPath), std::ios::binary | std::ios::trunc);
    if (!out) return;
    const SettingsBlock& b = g_settings.block;
    // Keys grouped by section, sections in the order they first appear.
    std::vector<std::pair<std::string, std::string>> sections;
    // Appends to the section's text, adding the section on first use. This keeps one header per
    // section even when its keys arrive apart: limit_fps_type opens "Env" and FullScreenOn joins
    // it later.
    auto put = [&](const char* sec, const char* key, int64_t value) {
        auto it = sections.begin();
        while (it != sections.end() && it->first != sec) ++it;
        if (it == sections.end()) it = sections.insert(it, {sec, ""});
        it->second += std::string(key) + "=" + std::to_string(value) + "\r\n";
    };
    for (const IntKey& k : kIntKeys) put(k.section, k.key, b.*k.field);
    put("Env", "limit_fps_type", b.OptionValues[kOptionLimitFpsType]);
    for (const BitKey& k : kBitKeys) put(k.section, k.key, (b.*k.word & k.bit) ? 1 : 0);
    std::ostringstream text;
    // The reader takes the values only if this section holds a line, so the "OK" must stay.
    text << "[CheckVYR]\r\nOK\r\n";
    for (const auto& [name, body] : sections) text << "[" << name << "]\r\n" << body;
    std::string narrow = text.str();
    std::string bytes = "\xFF\xFE";
    // Keys and numbers are plain ASCII, so a zero byte after each character makes valid UTF-16LE.
    for (char c : narrow) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void UpdateWideScreenFlag(int32_t width, int32_t height) {
    // The limit is cut to a whole number: 1366 x 0.5625 = 768.375 gives 768, so 1366x768 counts as
    // wide, while 1024 gives 576 and 1024x768 does not.
    WideScreenFlag = height <= static_cast<int32_t>(width * 0.5625) ? 1 : 0;
}
