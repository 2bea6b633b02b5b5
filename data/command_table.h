#pragma once
// The player command table: name, chat command text and icon per command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CommandRecord {
    int32_t id = 0;
    std::u16string name;
    std::u16string commandText;
    std::string iconName;  // handed to the icon picture unchanged
};

class CCommandContainer {
public:
    // Replaces the whole table when the text holds a row; false (table kept)
    // when it holds none.
    bool Load(const char* text, size_t size);
    const CommandRecord* Find(int32_t id) const;
    // The first record whose command text equals the text exactly.
    const CommandRecord* FindByCommandText(const std::u16string& text) const;
    static CCommandContainer& Instance();

private:
    std::vector<CommandRecord> rows_;
};
