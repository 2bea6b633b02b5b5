#pragma once
// vanta::TextTokenizer: cuts the text form of resource documents into words,
// numbers, quoted strings and bracket characters, one line at a time. Text is
// in the client code page; double-byte characters are kept whole (skipped
// between tokens, part of a token inside one).
#include <cstdint>

namespace vanta {

class vntBuffer;

enum TokenKind : int32_t {
    kTokenEnd = -1,      // the input is exhausted
    kTokenWord = 0,      // a word or the contents of a quoted string
    kTokenNumber = 1,    // decimal integer text
    kTokenHex = 2,       // "0x" (any case) and more
    kTokenReal = 3,      // a number with a '.'
    kTokenOpenBrace = 4,
    kTokenCloseBrace = 5,
    kTokenOpenParen = 6,
    kTokenCloseParen = 7,
    kTokenOpenBracket = 8,
    kTokenCloseBracket = 9,
};

class TextTokenizer {
public:
    TextTokenizer() = default;
    ~TextTokenizer() { Free(); }
    TextTokenizer(const TextTokenizer&) = delete;
    TextTokenizer& operator=(const TextTokenizer&) = delete;

    // A line buffer of capacity bytes holding an empty line; false (and no
    // buffer) when it cannot be allocated.
    bool Init(uint32_t capacity);
    void Free();

    // The next token into token (tokenSize bytes, terminated); lines are
    // pulled from source with ReadLine as needed. At the end of the input the
    // kind is -1 and the result true. False without a line buffer or when the
    // token's text does not fit the token buffer.
    bool NextToken(int32_t& kind, char* token, uint32_t tokenSize, vntBuffer& source);

    // Bytes of the current line not yet taken.
    uint32_t PendingBytes() const;

private:
    char* line_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t position_ = 0;
};

}  // namespace vanta
