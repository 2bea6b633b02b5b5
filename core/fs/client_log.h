#pragma once
// The client log: one UTF-16LE text file per run in the base directory,
// named after the main window's caption, for start-up progress, file errors
// and diagnostic lines. Every write opens, appends and closes the file.
#include <cstdint>
#include <string>

class CLog {
public:
    virtual ~CLog() = default;
    // 1 when the text was appended, 0 when the file could not be made or opened.
    virtual int32_t Write(const std::u16string& text);
    const std::string& GetPath() const { return path_; }
    void ResetPath() { path_.clear(); }

private:
    std::string path_;  // empty until the file was created in this run
};

// The caption the log file is named after (set by the entry before the first line).
void SetClientLogCaption(const std::u16string& caption);
CLog& GetClientLog();

// Appends the text when enabled is non-zero and echo is zero.
void WriteClientLog(const char16_t* text, int32_t enabled, int32_t echo);
// Formats into 1024 bytes, widens and writes like WriteClientLog.
void WriteClientLogF(int32_t enabled, int32_t echo, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The small settings store: values per section in an ini file named after
// the application in the base directory.
class SettingsStore {
public:
    // Without an application name the main window's caption is used.
    static void Init(const char* company, const char* application);
    static const std::string& GetIniPath();
    static bool IsInitialised();
};
