/*
 * Builds a word list from code page text and tests other texts against it. Loading widens the
 * bytes, normalises the whole text once and records each word as a place in that one buffer;
 * testing normalises the given text the same way and searches it for each word in turn. The free
 * functions work on a single shared list, filled from an archive file.
 */
#include "core/text/banned_word_list.h"

#include <vector>

#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_normalise.h"
#include "core/thread/lock_manager.h"

namespace {

// size bytes in the client code page widened into at most capacity
// characters with the terminator; empty when they do not fit.
std::u16string WidenList(const uint8_t* data, size_t size, size_t capacity) {
    if (data == nullptr || size == 0) return {};
    std::vector<char> block(data, data + size);
    // The conversion gets no length, so the text must end in zero bytes.
    block.insert(block.end(), 4, '\0');
    std::vector<char16_t> wide(capacity);
    const int n = ClientCodePageToWide(block.data(), wide.data(), static_cast<int>(capacity));
    // The count includes the terminator, which is dropped below.
    if (n <= 0) return {};
    return std::u16string(wide.data(), static_cast<size_t>(n - 1));
}

}  // namespace

bool BannedWordList::Load(const char16_t* delimiters, const uint8_t* data, size_t size) {
    // Done first, so every way out below that finds no usable text leaves an empty list.
    Clear();
    std::u16string text = NormaliseText(WidenList(data, size, kBufferChars));
    // The comparison is strict to leave room for a terminator: 24287 characters fit, 24288 do not.
    if (text.size() < kBufferChars) buffer_ = std::move(text);

    // Without delimiters the whole text becomes one word. Delimiters are compared with the
    // normalised text as given, so one that normalising changes would not match.
    const std::u16string_view cut = delimiters != nullptr ? std::u16string_view(delimiters) : std::u16string_view();
    size_t pos = 0;
    while (words_.size() < kMaxWords) {
        pos = buffer_.find_first_not_of(cut, pos);
        if (pos == std::u16string::npos) break;
        size_t end = buffer_.find_first_of(cut, pos);
        if (end == std::u16string::npos) end = buffer_.size();
        // For "a", two tabs and "bc" this records (0, 1) and (3, 2).
        words_.emplace_back(pos, end - pos);
        pos = end;
    }
    return true;
}

void BannedWordList::Clear() {
    buffer_.clear();
    words_.clear();
}

std::u16string_view BannedWordList::Word(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= words_.size()) return {};
    const auto& [offset, length] = words_[static_cast<size_t>(i)];
    // The view points into buffer_ and holds only until the next Load or Clear.
    return std::u16string_view(buffer_).substr(offset, length);
}

bool BannedWordList::Contains(std::u16string_view text) const {
    if (text.empty() || words_.empty()) return false;
    const std::u16string normalised = NormaliseText(text);
    for (int32_t i = 0; i < WordCount(); ++i) {
        if (normalised.find(Word(i)) != std::u16string::npos) return true;
    }
    return false;
}

BannedWordList& GetBannedWordList() {
    static BannedWordList list;
    return list;
}

bool LoadBannedWordList(int32_t archive, const char* name, const char16_t* delimiters) {
    // Held to the end of the function, because the list is built straight from the read buffer.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(archive, name, &size)) return false;
    LockKeeper_Container container;
    return GetBannedWordList().Load(delimiters, GetReadBuffer(), size);
}

bool ContainsBannedWord(std::u16string_view text, bool /*stop_at_first*/) {
    return GetBannedWordList().Contains(text);
}
