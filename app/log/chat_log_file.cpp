/*
 * Appends lines to two monthly chat logs, kept in the folders chat and chat2 under the base
 * directory. Each write builds its path anew from the local date, so a client left running moves
 * on to the next file when the month changes. Both logs share one append routine, which adds the
 * optional time stamp and limits the length.
 */
#include "app/log/chat_log_file.h"

#include <cstdio>
#include <ctime>

#include "core/fs/base_directory.h"
#include "core/fs/utf16_file.h"
#include "platform/os/unicode.h"

namespace {

constexpr size_t kLineChars = 1024;

std::string BuildPath(const char* folder) {
    std::string dir = GetBaseDirectory();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    dir += folder;
    EnsureDirectoryPath(dir.c_str());
    // These stay 0 if the local time is unavailable, giving 0_00.log; March 2024 gives
    // 2024_03.log.
    int year = 0;
    int month = 0;
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        year = local->tm_year + 1900;
        month = local->tm_mon + 1;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%d_%02d.log", year, month);
    return dir + "\\" + name;
}

std::u16string Stamp() {
    char stamp[40] = "";
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "[%m/%d/%y %H:%M:%S] ", local);
    return platform::Utf8ToUtf16(stamp).text;
}

void AppendLine(const std::string& path, const std::u16string& text, bool stamped) {
    std::u16string line = stamped ? Stamp() + text : text;
    // The limit of 1023 UTF-16 units includes the 20-character stamp, and an overlong line loses
    // its end, line break included.
    if (line.size() > kLineChars - 1) line.resize(kLineChars - 1);
    // A file that cannot be opened skips the line.
    AppendUtf16Text(path, line, true);
}

}  // namespace

std::string BuildChatLogPath() { return BuildPath("chat"); }
std::string BuildJobChatLogPath() { return BuildPath("chat2"); }

void WriteChatLogLine(const std::u16string& text, bool stamped) { AppendLine(BuildChatLogPath(), text, stamped); }
void WriteJobChatLogLine(const std::u16string& text, bool stamped) {
    AppendLine(BuildJobChatLogPath(), text, stamped);
}

void WriteChatLogBootMark() {
    WriteChatLogLine(u"\r\n", false);
    WriteChatLogLine(u"boot\r\n", true);
}

void WriteJobChatLogBootMark() {
    WriteJobChatLogLine(u"\r\n", false);
    WriteJobChatLogLine(u"boot\r\n", true);
}
