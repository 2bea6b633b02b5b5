/*
 * Turns one chat line into one append to the current month's file. Each write takes the local time
 * anew for the path, so a client left running moves on to the next month's file by itself. The
 * stamp goes in front of the text before the line is cut, so it counts towards the length limit.
 */
#include "services/log/chat_log_file.h"

#include <cstdio>

#include "core/fs/base_path.h"
#include "core/fs/utf16_file.h"

namespace {

constexpr size_t kLineChars = 1024;  // the line buffer, terminator included

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// The local time now, or false when it cannot be had.
bool LocalNow(std::tm* out) {
    const std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage owned by the library that a later call may overwrite,
    // so the fields are copied out.
    const std::tm* local = std::localtime(&now);
    if (!local) return false;
    *out = *local;
    return true;
}

std::string BuildPath(const char* folder) {
    std::string dir = BaseDirectoryFile(folder);
    EnsureDirectoryPath(dir.c_str());
    std::tm local{};
    return dir + "\\" + ChatLogFileName(LocalNow(&local) ? &local : nullptr);
}

std::u16string Stamped(const std::u16string& text) {
    std::tm local{};
    char stamp[32] = "";
    // Without a local time the stamp stays empty and the line is written unstamped. A full stamp
    // such as "[03/07/26 14:05:09] " takes 20 characters.
    if (LocalNow(&local)) std::strftime(stamp, sizeof stamp, "[%m/%d/%y %H:%M:%S] ", &local);
    return Ascii(stamp) + text;
}

// Cuts a line to the buffer and keeps its line end, so the next line starts
// on a line of its own.
std::u16string CutLine(std::u16string line) {
    if (line.size() <= kLineChars - 1) return line;
    std::u16string end;
    if (line.ends_with(u"\r\n")) end = u"\r\n";
    else if (line.ends_with(u"\n")) end = u"\n";
    // A line of 1030 units ending in "\r\n" keeps 1021 units of text and gets its 2 units back,
    // 1023 in all.
    size_t keep = kLineChars - 1 - end.size();
    if (line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF) --keep;  // no half surrogate pair
    line.resize(keep);
    return line + end;
}

void AppendLine(const std::string& path, const std::u16string& text, bool stamped) {
    AppendUtf16Text(path, CutLine(stamped ? Stamped(text) : text), true);
}

}  // namespace

std::string ChatLogFileName(const std::tm* local) {
    char name[32];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 give "2026_03.log".
    std::snprintf(name, sizeof name, "%d_%02d.log", local ? local->tm_year + 1900 : 0, local ? local->tm_mon + 1 : 0);
    return name;
}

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
