/*
 * Appends text to a log file named after the window caption. The WriteClientLog functions bring
 * their text to UTF-16, drop it unless it is enabled and not marked for echo, and pass it to the
 * one CLog that GetClientLog returns. CLog creates the file on its first write and keeps the path,
 * so the caption has to be set before that write to show in the name.
 */
#include "core/fs/client_log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/fs/base_path.h"
#include "core/fs/code_page.h"
#include "core/fs/utf16_file.h"
#include "core/memory/wide_format.h"
#include "platform/os/file_system.h"

namespace {

constexpr int kCaptionBytes = 520;  // at most 519 bytes of the caption
constexpr int kNarrowLineChars = 1024;

std::u16string g_caption;

std::string LogPath() {
    char caption[kCaptionBytes] = "";
    // A caption over 519 bytes is not cut: the conversion returns 0 and the file is named just
    // .log.
    if (WideToAnsi(g_caption.c_str(), caption, kCaptionBytes) == 0) caption[0] = '\0';
    return BaseDirectoryFile(std::string(caption) + ".log");
}

// Wide text of narrow client-code-page text, at most maxChars units.
std::u16string WidenClientText(const char* text, int maxChars) {
    if (!text || !*text) return {};
    std::vector<char16_t> wide(maxChars + 1, u'\0');
    if (ClientCodePageToWide(text, wide.data(), maxChars + 1) == 0) {
        // Too long for the buffer: convert whole, then cut.
        const int needed = ClientCodePageToWide(text, nullptr, 0);
        // A text that cannot be converted at all, rather than one that is too long, ends here.
        if (needed <= 0) return {};
        std::vector<char16_t> all(needed, u'\0');
        if (ClientCodePageToWide(text, all.data(), needed) == 0) return {};
        return std::u16string(all.data()).substr(0, maxChars);
    }
    return std::u16string(wide.data());
}

}  // namespace

void SetClientLogCaption(const std::u16string& caption) { g_caption = caption; }
const std::u16string& GetClientLogCaption() { return g_caption; }

CLog& GetClientLog() {
    static CLog log;
    return log;
}

bool CLog::EnsureFile() {
    if (!path_.empty()) return true;
    const std::string path = LogPath();
    std::FILE* created = std::fopen(platform::NativePath(path).c_str(), "wb");
    if (!created) return false;
    std::fclose(created);
    // Stored only once the file exists, so a failed attempt is repeated by the next write. From
    // then on a new caption does not move the log until ResetPath.
    path_ = path;
    return true;
}

int32_t CLog::Write(const std::u16string& text) {
    if (!EnsureFile()) return 0;
    return AppendUtf16Text(path_, text, false) ? 1 : 0;
}

int32_t CLog::WriteNarrow(const char* text) {
    const std::u16string wide = WidenClientText(text, kNarrowLineChars);
    if (wide.empty()) return 0;
    return Write(wide);
}

int32_t CLog::WriteNumber(int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
    // A sign, ten digits and the terminator take at most 12 of the 16 bytes; as the characters are
    // ASCII, each one widens to the same UTF-16 value.
    return Write(std::u16string(digits, digits + std::char_traits<char>::length(digits)));
}

void WriteClientLog(const char16_t* text, int32_t enabled, int32_t echo) {
    if (!text || !enabled || echo) return;
    GetClientLog().Write(text);
}

void WriteClientLogF(int32_t enabled, int32_t echo, const char* format, ...) {
    if (!format) return;
    char buffer[kNarrowLineChars];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A result of 1024 or more only means that the text was cut to 1023 bytes, so just a negative
    // one gives up.
    if (n < 0) return;
    const std::u16string wide = WidenClientText(buffer, kNarrowLineChars);
    WriteClientLog(wide.c_str(), enabled, echo);
}

void WriteClientLogW(int32_t enabled, int32_t echo, const char16_t* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::u16string text;
    vanta::FormatWide(text, format, &args);
    va_end(args);
    // Keeps 1023 units, as many as the narrow version's buffer holds bytes beside its terminator.
    if (text.size() > kNarrowLineChars - 1) text.resize(kNarrowLineChars - 1);
    WriteClientLog(text.c_str(), enabled, echo);
}
