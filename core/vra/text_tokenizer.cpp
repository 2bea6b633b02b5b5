/*
 * Cuts text into typed tokens, pulling it line by line from a byte buffer. One line is held at a
 * time and position_ marks where the next scan starts; a new line is read only when the current
 * one has no further token. Init must succeed before the first token is asked for, and both Init
 * and Free drop the line that was held. Double-byte characters are stepped over as pairs, so that
 * a trail byte is not taken for a bracket or quote.
 */
#include "core/vra/text_tokenizer.h"

#include <cstring>

#include "core/memory/byte_buffer.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {

namespace {

enum class CharClass { kSeparator, kWord, kNumber, kDot, kQuote, kBracket, kOther };

CharClass Classify(char c) {
    switch (c) {
        case ' ': case ',': case '\t': case '\n':
            return CharClass::kSeparator;
        case '.':
            return CharClass::kDot;
        case '"':
            return CharClass::kQuote;
        case '{': case '}': case '(': case ')': case '[': case ']':
            return CharClass::kBracket;
        // Only a leading minus makes a number: "-x" is a number token, while "a-1" stays a word.
        case '-':
            return CharClass::kNumber;
        default:
            break;
    }
    if (c >= '0' && c <= '9') return CharClass::kNumber;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return CharClass::kWord;
    // Bytes 0x80-0xFF are negative here and match nothing below.
    if (c > 0 && std::strchr("!#$%&`*+'_/:;?=|~^@", c) != nullptr) return CharClass::kWord;
    // Backslash and carriage return end up here too. Such characters cannot start a token, but
    // they continue one.
    return CharClass::kOther;
}

// Expects a character that Classify called a bracket; anything not listed would pass for "]".
int32_t BracketKind(char c) {
    switch (c) {
        case '{': return kTokenOpenBrace;
        case '}': return kTokenCloseBrace;
        case '(': return kTokenOpenParen;
        case ')': return kTokenCloseParen;
        case '[': return kTokenOpenBracket;
        default: return kTokenCloseBracket;
    }
}

bool IsDoubleByte(const char* at) {
    // Stops the last byte of a line from being paired with the terminating zero, which would carry
    // the scan past the end.
    if (at[0] == 0 || at[1] == 0) return false;
    // The lead byte goes on top: 0x83 and 0x7B give 0x837B. The casts keep high bytes from being
    // sign-extended.
    const unsigned value = (unsigned{static_cast<uint8_t>(at[0])} << 8) | static_cast<uint8_t>(at[1]);
    return kStrFuncTable.isLegalDoubleByte(value) != 0;
}

}  // namespace

bool TextTokenizer::Init(uint32_t capacity) {
    Free();
    if (capacity == 0) return false;
    line_ = static_cast<char*>(MemAlloc(capacity, 4, nullptr));
    if (line_ == nullptr) return false;
    // An empty line makes the first NextToken go straight to reading from the source.
    line_[0] = 0;
    capacity_ = capacity;
    return true;
}

void TextTokenizer::Free() {
    MemFree(line_, 4, nullptr);
    line_ = nullptr;
    capacity_ = 0;
    // Init relies on this reset, as an old position would point beyond the new, empty line.
    position_ = 0;
}

// Counts what is left of the held line only, not what the source still has.
uint32_t TextTokenizer::PendingBytes() const {
    if (line_ == nullptr) return 0;
    return static_cast<uint32_t>(std::strlen(line_ + position_));
}

// False means no line buffer, or a token that does not fit; position_ then still stands before
// that token. The end of input is a success with kTokenEnd, and token is left untouched.
bool TextTokenizer::NextToken(int32_t& kind, char* token, uint32_t tokenSize, vntBuffer& source) {
    if (line_ == nullptr) return false;
    for (;;) {
        // kTokenEnd doubles as "no token begun yet" during the scan.
        int32_t current = kTokenEnd;
        bool quoted = false;
        uint32_t start = 0;
        uint32_t end = 0;
        bool done = false;
        uint32_t i = position_;
        while (!done && line_[i] != 0) {
            const char c = line_[i];
            if (IsDoubleByte(line_ + i)) {  // skipped between tokens, kept inside one
                i += 2;
                continue;
            }
            if (quoted) {
                if (c == '"') {
                    end = i++;
                    done = true;
                } else {
                    ++i;
                }
                continue;
            }
            const CharClass type = Classify(c);
            if (current == kTokenEnd) {
                // Looking one byte ahead is possible because the line ends in a zero. Inside a
                // token neither form is tested, so "a//b" stays one word.
                if (c == '#' || (c == '/' && line_[i + 1] == '/')) {  // comment to the line end
                    i += static_cast<uint32_t>(std::strlen(line_ + i));
                    break;
                }
                switch (type) {
                    case CharClass::kBracket:
                        current = BracketKind(c);
                        start = i++;
                        end = i;
                        done = true;
                        break;
                    case CharClass::kWord:
                        current = kTokenWord;
                        start = i++;
                        break;
                    case CharClass::kNumber:
                        current = kTokenNumber;
                        start = i++;
                        break;
                    case CharClass::kDot:
                        current = kTokenReal;
                        start = i++;
                        break;
                    case CharClass::kQuote:
                        current = kTokenWord;
                        quoted = true;
                        // Starts behind the quote. For "" start and end are equal, but the kind is
                        // already set, so an empty word is still delivered.
                        start = ++i;
                        break;
                    default:  // separators and other characters
                        ++i;
                        break;
                }
                continue;
            }
            switch (type) {
                case CharClass::kSeparator:
                case CharClass::kBracket:  // left for the next call
                    end = i;
                    done = true;
                    break;
                case CharClass::kQuote:  // ends the token and is consumed
                    end = i++;
                    done = true;
                    break;
                case CharClass::kDot:
                    if (current == kTokenNumber) current = kTokenReal;
                    ++i;
                    break;
                default:  // word, number and other characters continue the token
                    ++i;
                    break;
            }
        }
        if (current != kTokenEnd) {
            if (!done) end = i;  // the line end closes the token
            const uint32_t length = end - start;
            if (length >= tokenSize || token == nullptr) return false;
            std::memcpy(token, line_ + start, length);
            token[length] = 0;
            // "0x1F" qualifies with length 4, a bare "0x" does not. A quoted "0x1F" is a word and
            // keeps that kind, and "-0x1" does not begin with 0.
            if (current == kTokenNumber && length > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
                current = kTokenHex;
            kind = current;
            position_ = i;
            return true;
        }
        position_ = i;
        // position_ already stands at the line's end here, so a finished line is not scanned
        // again.
        if (!source.ReadLine(line_, capacity_)) {
            kind = kTokenEnd;
            return true;
        }
        position_ = 0;
    }
}

}  // namespace vanta
