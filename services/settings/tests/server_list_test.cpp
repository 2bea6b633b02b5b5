/*
 * Checks the server list file from its text lines to the table of names and address lists, then
 * the random pick, the splitting into host and port, and the searches that use that table. Load
 * writes a file and reads it at once into the global table, replacing the earlier content. The
 * searches compare against the global client settings, which the fixture resets before each test.
 */
#include "services/settings/server_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "services/settings/client_settings.h"
#include "platform/os/process.h"

namespace fs = std::filesystem;

namespace {

class ServerListTest : public ::testing::Test {
protected:
    ServerListTest()
        : path_(fs::temp_directory_path() / ("vyr_server_" + std::to_string(platform::GetProcessId()) + ".lst")) {
        SetServerListPath(path_.string());
        GetClientSettings() = ClientSettings{};
    }
    ~ServerListTest() override { fs::remove(path_); }
    void Load(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so LoadServerList sees the
        // complete file.
        std::ofstream(path_, std::ios::binary) << text;
        LoadServerList();
    }
    const ServerListTable& Table() { return GetServerListFileTable(); }
    fs::path path_;
};

TEST_F(ServerListTest, LinesBecomeEntriesInFileOrder) {
    // A line counts only with a name, a comma and a non-empty list, so six of the nine pieces are
    // skipped. Only the first comma separates: alpha keeps both of its pairs. A lone carriage
    // return also ends a line, as after beta.
    Load("# comment,x:1\r\nalpha,h1:7000,h2:7001\r\n\r\nno comma\nempty,\n,nameless:1\n"
         "beta,\x83\x65st:8000\rgamma,nohost\n");
    ASSERT_EQ(Table().count, 3u);
    EXPECT_EQ(std::u16string(Table().entries[0].name), u"alpha");
    EXPECT_STREQ(Table().entries[0].addressList, "h1:7000,h2:7001");
    EXPECT_STREQ(Table().entries[1].addressList, "\xE3\x83\x86st:8000");  // cp932 widened, kept as system ANSI
    EXPECT_EQ(std::u16string(Table().entries[2].name), u"gamma");
    for (uint32_t i = 0; i < Table().count; ++i) EXPECT_EQ(Table().entries[i].index, i);
}

TEST_F(ServerListTest, RandomPickReturnsOneOfThePairs) {
    Load("alpha,h1:7000,h2:7001\n");
    std::set<std::pair<std::string, uint16_t>> seen;
    // With an even choice between two pairs, the chance that 64 draws miss one of them is 1 in
    // 2^63. The port starts at 1 so that a port that was not written would show.
    for (int i = 0; i < 64; ++i) {
        std::string host;
        uint16_t port = 1;
        ASSERT_TRUE(PickRandomServerAddress(&host, &port));
        seen.insert({host, port});
    }
    const std::set<std::pair<std::string, uint16_t>> both = {{"h1", 7000}, {"h2", 7001}};
    EXPECT_EQ(seen, both);

    Load("solo,hostonly\n");
    std::string host;
    uint16_t port = 1;
    ASSERT_TRUE(PickRandomServerAddress(&host, &port));
    EXPECT_EQ(host, "hostonly");
    EXPECT_EQ(port, 0);
}

TEST_F(ServerListTest, PortsOutsideTheirRangeAreNoPort) {
    struct Case {
        const char* list;
        uint16_t port;
    };
    // 65535 is the largest port. 70000 would become 4464 if it were cut to 16 bits, so the 0
    // proves it is rejected. A leading blank and trailing text are tolerated, and the host
    // survives a bad port.
    const Case cases[] = {{"h:7000", 7000},  {"h:65535", 65535}, {"h:65536", 0},   {"h:70000", 0},
                          {"h:99999999999999999999", 0}, {"h:-1", 0}, {"h: 7001", 7001}, {"h:7002x", 7002}};
    for (const Case& c : cases) {
        const std::vector<ServerAddressPair> pairs = SplitServerAddressPairs(c.list);
        ASSERT_EQ(pairs.size(), 1u) << c.list;
        EXPECT_EQ(pairs[0].host, "h") << c.list;
        EXPECT_EQ(pairs[0].port, c.port) << c.list;
    }
}

TEST_F(ServerListTest, MissingFileGivesAnEmptyTable) {
    // An entry is loaded first, so the empty table below proves that a failed load clears the old
    // content.
    Load("alpha,h1:1\n");
    fs::remove(path_);
    LoadServerList();
    EXPECT_EQ(Table().count, 0u);
    std::string host = "x";
    uint16_t port = 9;
    EXPECT_FALSE(PickRandomServerAddress(&host, &port));
    // A failed pick still writes both outputs, replacing the values set above with an empty host
    // and port 0.
    EXPECT_EQ(host, "");
    EXPECT_EQ(port, 0);
    EXPECT_EQ(FindServerByLoginName(), kServerNotFound);
}

TEST_F(ServerListTest, OverflowingLinesAndTextsAreCut) {
    std::string text;
    // 70 lines meet 64 places: s0 to s63 are kept and the last six are dropped.
    for (int i = 0; i < 70; ++i) text += "s" + std::to_string(i) + ",h:" + std::to_string(i) + "\n";
    Load(text);
    EXPECT_EQ(Table().count, kServerListCapacity);
    EXPECT_EQ(std::u16string(Table().entries[63].name), u"s63");

    Load(std::string(40, 'n') + "," + std::string(600, 'a') + ":1\n");
    ASSERT_EQ(Table().count, 1u);
    EXPECT_EQ(std::u16string(Table().entries[0].name), std::u16string(31, u'n'));
    EXPECT_EQ(std::strlen(Table().entries[0].addressList), 511u);

    // The first line has no comma and is longer than the part of the file that is read, so the
    // valid line after it is never reached.
    Load(std::string(20000, 'x') + "\nlate,h:1\n");  // past the bytes that are read
    EXPECT_EQ(Table().count, 0u);
}

// Index 0 is a real match, so a failed search needs its own result. The login name has only to
// occur within the address list, and an empty name must count as no match although it occurs in
// any text.
TEST_F(ServerListTest, SearchesTellNoMatchFromTheFirstEntry) {
    Load("first,login-a.example:7000\nsecond,login-b.example:7000\n");
    std::strcpy(GetClientSettings().loginServerName, "login-b");
    EXPECT_EQ(FindServerByLoginName(), 1);
    std::strcpy(GetClientSettings().loginServerName, "login-a");
    EXPECT_EQ(FindServerByLoginName(), 0);
    std::strcpy(GetClientSettings().loginServerName, "elsewhere");
    EXPECT_EQ(FindServerByLoginName(), kServerNotFound);
    GetClientSettings().loginServerName[0] = '\0';
    EXPECT_EQ(FindServerByLoginName(), kServerNotFound);

    ServerListTable& account = GetAccountServerTable();
    account.Clear();
    // Equal entries are accepted until the table is full, and the search below returns the first
    // of them. The refused entry leaves no trace, so its host is not found.
    for (uint32_t i = 0; i < kServerListCapacity; ++i) EXPECT_TRUE(account.Add(u"srv", u"10.0.0.9:1"));
    EXPECT_FALSE(account.Add(u"one too many", u"10.0.0.1:1"));
    std::strcpy(GetClientSettings().host, "10.0.0.9");
    EXPECT_EQ(FindAccountServerByHost(), 0);
    std::strcpy(GetClientSettings().host, "10.0.0.1");
    EXPECT_EQ(FindAccountServerByHost(), kServerNotFound);
}

}  // namespace
