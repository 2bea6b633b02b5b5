#pragma once
// A wide text converted for sending: UTF-8 with its zero byte in a buffer of
// N bytes, counted by the converter. A text whose UTF-8 form does not fit
// the buffer (or a null text) gives an empty field (count 0) rather than a
// cut one.
#include <cstdint>
#include <cstring>

#include "core/fs/code_page.h"
#include "session/message_layout.h"

template <int N>
class WideText {
public:
    explicit WideText(const char16_t* text) {
        const int n = text != nullptr ? WideToUtf8(text, bytes_, N) : 0;
        count_ = n > 0 ? n : 0;
    }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    int32_t Count() const { return count_; }
    wire::ByteSpan Span() const { return wire::ByteSpan{reinterpret_cast<const uint8_t*>(bytes_), count_}; }

private:
    char bytes_[N] = {};
    int32_t count_ = 0;
};

// A narrow text with its zero byte as a byte field; a null text is empty.
inline wire::ByteSpan TextField(const char* text) {
    if (text == nullptr) return {};
    return wire::ByteSpan{reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)) + 1};
}
