#pragma once
// cl::clCSVParser: splits one line at a separator into fields kept in its own
// line buffer. Empty fields are absent (offset -1); a '#' or a line feed ends
// the line. Fields past the offset array (capacity / 2 entries) are ignored.
#include <cstdint>

namespace cl {

class clCSVParser {
public:
    static constexpr int32_t kDefaultCapacity = 1024;

    clCSVParser();
    clCSVParser(const clCSVParser&) = delete;
    clCSVParser& operator=(const clCSVParser&) = delete;
    virtual ~clCSVParser();

    // New arrays for lines shorter than n bytes; previous fields are dropped.
    bool Reserve(int32_t n);
    // Returns the number of non-empty fields; a length of 0 takes the text up
    // to its terminator. An empty or too long line gives 0 and keeps the
    // previous fields.
    int32_t ParseLine(const char* text, char separator, int32_t length = 0);
    // True when fields start .. start + n - 1 are all present.
    bool HasFields(int32_t start, int32_t n) const;
    // Field i, or null when it is empty or out of range.
    const char* Field(int32_t i) const;
    int16_t Offset(int32_t i) const;

    int32_t Count() const { return count_; }
    int16_t LastIndex() const { return lastIndex_; }
    int32_t Capacity() const { return capacity_; }

private:
    void Release();
    int32_t OffsetCount() const { return capacity_ / 2; }

    char* line_ = nullptr;
    int16_t* offsets_ = nullptr;
    int16_t lastIndex_ = -1;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

}  // namespace cl
