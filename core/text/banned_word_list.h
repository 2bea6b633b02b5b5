#pragma once
// The banned-word list "ngword.csv": texts the player enters are tested
// against it. The list and every tested text are normalised first (width and
// case, see NormaliseText), and a text is banned when any listed word occurs
// anywhere in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BannedWordList {
public:
    // Longest normalised list text, with its terminator.
    static constexpr size_t kBufferChars = 24288;
    static constexpr size_t kMaxWords = 2048;

    BannedWordList() = default;
    BannedWordList(const BannedWordList&) = delete;
    BannedWordList& operator=(const BannedWordList&) = delete;

    // Replaces the list with the words of size bytes of text in the client
    // code page, cut at any of the delimiter characters (runs of delimiters
    // give no empty words). Words past kMaxWords are ignored; a text that
    // does not fit the buffer after normalising leaves the list empty.
    // Always true.
    bool Load(const char16_t* delimiters, const uint8_t* data, size_t size);
    void Clear();

    // True when the normalised text contains a listed word; an empty text
    // never does.
    bool Contains(std::u16string_view text) const;

    int32_t WordCount() const { return static_cast<int32_t>(words_.size()); }
    // Word i in its normalised form (empty when out of range).
    std::u16string_view Word(int32_t i) const;

private:
    std::u16string buffer_;
    std::vector<std::pair<size_t, size_t>> words_;  // offset and length in buffer_
};

// The list of the client.
BannedWordList& GetBannedWordList();

// Reads a file of an archive into the read buffer under the Load lock and
// loads the list from it under the Container lock. False when the file
// cannot be read; the list then stays as it was.
bool LoadBannedWordList(int32_t archive, const char* name, const char16_t* delimiters);

// True when the text contains a word of the client's list. stop_at_first
// does not change the result.
bool ContainsBannedWord(std::u16string_view text, bool stop_at_first);
