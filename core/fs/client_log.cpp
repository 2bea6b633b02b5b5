#include "core/fs/client_log.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "core/fs/base_directory.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

std::u16string g_caption;

std::string LogPath() {
    std::string base = GetBaseDirectory();
    return base + "\\" + platform::Utf16ToUtf8(g_caption).text + ".log";
}

}  // namespace

void SetClientLogCaption(const std::u16string& caption) { g_caption = caption; }

CLog& GetClientLog() {
    static CLog log;
    return log;
}

int32_t CLog::Write(const std::u16string& text) {
    if (path_.empty()) {
        std::string path = LogPath();
        std::ofstream create(platform::NativePath(path), std::ios::binary | std::ios::trunc);
        if (!create) return 0;
        path_ = path;
    }
    std::fstream file(platform::NativePath(path_), std::ios::binary | std::ios::in | std::ios::out);
    if (!file) return 0;
    file.seekp(0, std::ios::end);
    if (file.tellp() == std::streampos(0)) file.write("\xFF\xFE", 2);
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? 1 : 0;
}

void WriteClientLog(const char16_t* text, int32_t enabled, int32_t echo) {
    if (!text || !enabled || echo) return;
    GetClientLog().Write(text);
}

void WriteClientLogF(int32_t enabled, int32_t echo, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    std::u16string wide = platform::Utf8ToUtf16(buffer).text;
    if (wide.size() > 1024) wide.resize(1024);
    WriteClientLog(wide.c_str(), enabled, echo);
}

namespace {
std::string g_storeIniPath;
bool g_storeInitialised = false;
}  // namespace

void SettingsStore::Init(const char*, const char* application) {
    std::string name = application && *application ? application : platform::Utf16ToUtf8(g_caption).text;
    if (name.size() > 255) name.resize(255);
    g_storeIniPath = GetBaseDirectory() + "\\" + name + ".ini";
    g_storeInitialised = true;
}

const std::string& SettingsStore::GetIniPath() { return g_storeIniPath; }
bool SettingsStore::IsInitialised() { return g_storeInitialised; }
