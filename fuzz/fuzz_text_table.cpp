// The text table and the banned-word list loaded from arbitrary bytes, in
// code page 932 and in UTF-8, then looked up and tested.
// fuzz-deps: core_text
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/csv/csv_parser.h"
#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_normalise.h"
#include "core/text/text_table.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckTable(const std::vector<char>& text) {
    CTextTable table;
    table.Load(text.data(), text.size());
    // Every key of the text reads back a bounded text, found through a
    // formatted key exactly as stored.
    CCSVParser parser;
    if (!parser.LoadText(text.data(), text.size())) {
        Check(table.IsEmpty());
        return;
    }
    Check(table.Size() <= static_cast<size_t>(parser.RowCount()));
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        if (!parser.SplitRow(row, false, ',')) break;
        const std::string key = parser.GetColumn(0);
        const std::u16string* found = table.Find(key);
        Check(found != nullptr);
        Check(found->size() <= CTextTable::kMaxTextLength);
        if (key.size() < CTextTable::kKeyBufferSize) Check(table.FindF("%s", key.c_str()) == found);
    }
}

void CheckBannedWords(const std::vector<char>& text) {
    BannedWordList list;
    list.Load(u"\t\r\n", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Check(list.WordCount() >= 0 && static_cast<size_t>(list.WordCount()) <= BannedWordList::kMaxWords);
    for (int32_t i = 0; i < list.WordCount(); ++i) {
        const std::u16string_view word = list.Word(i);
        Check(!word.empty());
        // A listed word is always banned in any width and case.
        Check(list.Contains(word));
        Check(list.Contains(ToHalfWidth(word)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetClientCodePage((data[0] & 1) != 0 ? 65001 : 932);
    std::vector<char> text(data + 1, data + size);
    CheckTable(text);
    CheckBannedWords(text);
    SetClientCodePage(932);
    return 0;
}
