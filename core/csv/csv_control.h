#pragma once
// CCSVControl: a loose csv file read line by line; the fields of the current
// line are handed out one after the other. Lines starting with '#' are
// comments; a line longer than the line buffer is read in pieces, each one
// counted as a line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CCSVControl {
public:
    static constexpr size_t kLineBufferSize = 4096;

    CCSVControl();
    CCSVControl(const CCSVControl&) = delete;
    CCSVControl& operator=(const CCSVControl&) = delete;
    virtual ~CCSVControl();

    // Opens the file and reads its first line. False when it cannot be
    // opened or holds no line that is not a comment (the control is closed).
    bool Open(const char* name);
    // Reads the next line that is not a comment; false at the end of the file.
    bool ReadLine();
    // Copies the next field of the current line into out; an empty field
    // leaves out unchanged. Nothing happens past the end of the line.
    void NextField(std::string& out);
    void Close();

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Name() const { return name_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string name_;
    size_t position_ = 0;
    size_t length_ = 0;
    char line_[kLineBufferSize] = {};
};
