#pragma once
// The event choice window's table as the server's choice command fills it:
// the title, the caption, the entries with their flag bytes and the option
// flag, and the entry chosen by default (-1 none). The window reads it when
// the choice event opens it.
#include <cstdint>
#include <string>
#include <vector>

struct ChoiceEntry {
    std::u16string text;  // at most kChoiceTextChars characters
    uint8_t flag = 0;
};

struct ChoiceTable {
    std::u16string title;
    std::u16string caption;
    std::vector<ChoiceEntry> entries;  // at most kChoiceEntriesMax
    bool option = false;
    int32_t fills = 0;  // times the server filled the table
};

constexpr size_t kChoiceTextChars = 64;
constexpr size_t kChoiceEntriesMax = 64;

class CChoiceWin {
public:
    static ChoiceTable& Table();
    static void ResetTable();
};
