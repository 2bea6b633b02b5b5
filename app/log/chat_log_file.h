#pragma once
// The monthly chat log files: "chat" and "chat2" (job chat) under the base
// directory, one "%d_%02d.log" file per local year and month, UTF-16LE text.
#include <string>

// Path of the current month's file; creates its folder.
std::string BuildChatLogPath();
std::string BuildJobChatLogPath();

// Appends one line; a stamped line is "[MM/DD/YY HH:MM:SS] text". Lines carry
// their own line ends. A file that cannot be opened skips the line.
void WriteChatLogLine(const std::u16string& text, bool stamped);
void WriteJobChatLogLine(const std::u16string& text, bool stamped);

// The start-up marks: an empty line, then the stamped line "boot".
void WriteChatLogBootMark();
void WriteJobChatLogBootMark();
