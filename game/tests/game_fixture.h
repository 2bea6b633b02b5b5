#pragma once
// Shared helpers of the game tests: a base directory of the test's own, the
// client log and chat log as text, and a small item table built from rows
// that name only the columns a test cares about.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/os/file_system.h"

namespace game_test {

// Item table columns used by the rules.
enum ItemColumn {
    kColKind = 5,
    kColWeight = 7,
    kColVolume = 8,
    kColBothHands = 18,
    kColJointJobNo = 22,
    kColValueG = 24,
    kColRace0 = 86,
    kColSex0 = 90,
    kColLevel = 92,
    kColReq1 = 94,
    kColJob0 = 102,
    kColJointJob0 = 160,
    kColDisplay0 = 169,
};

struct ItemRow {
    int32_t id;
    const char* kindName;
    std::map<int, std::string> columns;  // column -> text
};

// Every race and sex may wear a row unless the row says otherwise; job
// group 0 bit 0 (job 0) is set.
inline std::string ItemCsv(const std::vector<ItemRow>& rows) {
    std::string csv;
    for (const ItemRow& row : rows) {
        std::vector<std::string> cols(180, "0");
        cols[0] = std::to_string(row.id);
        cols[3] = "Item" + std::to_string(row.id);
        cols[4] = "";
        cols[kColKind] = row.kindName;
        for (int i = 0; i < 4; ++i) cols[kColRace0 + i] = "1";
        cols[kColSex0] = cols[kColSex0 + 1] = "1";
        cols[kColJob0] = "1";
        cols[175] = "";
        for (const auto& [c, v] : row.columns) cols[static_cast<size_t>(c)] = v;
        for (size_t i = 0; i < cols.size(); ++i) csv += (i ? "," : "") + cols[i];
        csv += "\r\n";
    }
    return csv;
}

inline void LoadItems(const std::vector<ItemRow>& rows) {
    const std::string csv = ItemCsv(rows);
    ASSERT_TRUE(CItemContainer::Instance().Load(csv.data(), csv.size(), 932));
}

inline void LoadTexts(const std::string& rows) { ASSERT_TRUE(GetTextTable().Load(rows.data(), rows.size())); }

// A base directory and an empty client log for the test.
class LogFixture : public ::testing::Test {
protected:
    LogFixture() {
        SetClientLogCaption(u"client");
        GetClientLog().ResetPath();
        ClearChatLogLines();
    }
    ~LogFixture() override {
        GetClientLog().ResetPath();
        ClearChatLogLines();
    }

    std::u16string ClientLogText() const {
        if (GetClientLog().GetPath().empty()) return {};
        std::u16string text;
        for (char16_t c : vyr_test::FromLe(vyr_test::ReadBytes(platform::NativePath(GetClientLog().GetPath())))) {
            if (c != 0xFEFF) text.push_back(c);
        }
        return text;
    }
    static std::u16string LastChatLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back()->text);
    }
    static size_t ChatLineCount() { return GetChatLogLines().size(); }

    vyr_test::TempBaseDirectory base_{"game"};
};

}  // namespace game_test
