#pragma once
// The lines of the chat log window and of the job-chat log window: two
// bounded lists of coloured lines (at most 1000 each, oldest dropped first).
// Most chat lines also go to the monthly chat log file. Every list operation
// holds the Container lock, which the windows also take while drawing.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

struct LogWindowLine {
    uint32_t id;             // the list's running line number
    int32_t channel;         // message class (< 0) or the speaker's object id
    uint32_t colour;         // ARGB
    char16_t speaker[33];    // at most 32 characters
    uint32_t displayColour;  // ARGB, the colour when the line is added
    char16_t text[520];      // at most 519 characters
};

constexpr size_t kLogLinesMax = 1000;
using LogLineList = std::deque<std::unique_ptr<LogWindowLine>>;

// The lists the log windows draw; read them under the Container lock.
const LogLineList& GetChatLogLines();
const LogLineList& GetJobChatLogLines();

// Colour of a chat channel and of a job-chat line type.
uint32_t ChatChannelColour(int32_t channel);
uint32_t JobChatTypeColour(int32_t type);

// Adds a line to the chat log list (and, for most channels, to the chat log
// file). Nothing happens for a null text. A null speaker is empty.
void AppendChatLogLine(int32_t channel, const char16_t* speaker, const char16_t* text);
// Resolves the speaker for the channel (-1 system, -2 error, > 0 a character)
// and adds the line.
void AddLogMessage(int32_t channel, const char16_t* text);
// Adds a job-chat line; the job-chat log file gets it unless
// "JobChatLogEnable" is set.
void AddJobChatLine(const char16_t* speaker, const char16_t* text, int32_t type);
// Appends "[speaker] [text]" as a stamped line to the chat log file.
void LogChatLine(const char16_t* speaker, const char16_t* text);

void ClearChatLogLines();
void ClearJobChatLogLines();

// With enabled and flag 2 set: the text goes to the client log and to the
// chat log window as an error line. Flags 0 and 1 have no effect.
void WriteClientLogByMode(const char16_t* text, int32_t enabled, int32_t flag0, int32_t flag1, int32_t flag2);
