/*
 * Checks the index and record path tables for each archive number: both paths must differ only in
 * their extension, and no index path may occur twice. A few sample numbers are then compared with
 * literal paths, which catches a shifted table that the general rules would accept.
 */
#include "core/archive/archive_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ArchiveNames, EveryArchiveHasAnIndexPathAndItsRecordPath) {
    std::set<std::string> seen;
    for (int id = 0; id < kArchiveCount; ++id) {
        const std::string index = kArchiveHeaderNames[id];
        const std::string records = kArchiveDataNames[id];
        SCOPED_TRACE(index);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(index.rfind("data\\", 0), 0u);
        // Stops the test before size() - 4 could wrap on a short path.
        ASSERT_GT(index.size(), 4u);
        EXPECT_EQ(index.substr(index.size() - 4), ".hed");
        EXPECT_EQ(records, index.substr(0, index.size() - 4) + ".dat");
        for (char c : index) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\\' || c == '.') << int(c);
        }
        EXPECT_TRUE(seen.insert(index).second);
    }
    const struct {
        int id;
        const char* path;
    } samples[] = {{0, "data\\effect\\effect.hed"},   {1, "data\\xls\\table.hed"},
                   {10, "data\\sprite\\minimap\\naviicon.hed"}, {16, "data\\sprite\\npcgrp\\npcgrp.hed"},
                   {17, "data\\shader\\shader.hed"},  {94, "data\\npc\\attr.hed"},
                   {108, "data\\map\\node.hed"},      {122, "data\\xls\\text.hed"}};
    for (const auto& s : samples) EXPECT_STREQ(kArchiveHeaderNames[s.id], s.path);
}

}  // namespace
