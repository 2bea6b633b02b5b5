#pragma once
// The client log: one UTF-16LE text file per run in the base directory,
// named after the main window's caption, for start-up progress, file errors
// and diagnostic lines. The first write of a run creates (empties) the file;
// every write opens, appends and closes it. Writers add no line ends.
#include <cstdint>
#include <string>

#include "core/fs/settings_store.h"

class CLog {
public:
    virtual ~CLog() = default;
    // 1 when the text was appended, 0 when creating or opening the file failed.
    virtual int32_t Write(const std::u16string& text);
    // Narrow text in the client code page (at most 1024 units once widened);
    // 0 for an empty text, a conversion that yields nothing or a file error.
    virtual int32_t WriteNarrow(const char* text);
    // The value as decimal text; 0 on a file error.
    virtual int32_t WriteNumber(int32_t value);

    const std::string& GetPath() const { return path_; }
    void ResetPath() { path_.clear(); }

private:
    // Creates the run's file on the first write; false when that fails.
    bool EnsureFile();

    std::string path_;  // empty until the file was created in this run
};

// The caption the log file is named after (set by the entry before the first line).
void SetClientLogCaption(const std::u16string& caption);
const std::u16string& GetClientLogCaption();
CLog& GetClientLog();

// Appends the text when enabled is non-zero and echo is zero; a line marked
// for echo is dropped.
void WriteClientLog(const char16_t* text, int32_t enabled, int32_t echo);
// Formats into 1024 bytes, widens with the client code page and then acts
// like WriteClientLog.
void WriteClientLogF(int32_t enabled, int32_t echo, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same with a wide format (vanta::FormatWide) into 1024 characters.
void WriteClientLogW(int32_t enabled, int32_t echo, const char16_t* format, ...);
