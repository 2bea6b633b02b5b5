#pragma once
// The monthly chat log files: "chat" and "chat2" (job chat) under the base
// directory, one "%d_%02d.log" file per local year and month, UTF-16LE text
// beginning with FF FE. Every line opens, appends to and closes its file.
#include <ctime>
#include <string>

// The file name of a local time's month, "2026_03.log"; "0_00.log" for null.
std::string ChatLogFileName(const std::tm* local);

// Path of the current month's file; creates its folder.
std::string BuildChatLogPath();
std::string BuildJobChatLogPath();

// Appends one line; a stamped line is "[MM/DD/YY HH:MM:SS] text". Lines carry
// their own line ends. A line longer than 1023 characters is cut, keeping
// its line end. A file that cannot be opened skips the line.
void WriteChatLogLine(const std::u16string& text, bool stamped);
void WriteJobChatLogLine(const std::u16string& text, bool stamped);

// The start-up marks: an empty line, then the stamped line "boot".
void WriteChatLogBootMark();
void WriteJobChatLogBootMark();
