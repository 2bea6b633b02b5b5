// Address filters of the tcp contexts: single rules, filter files (good,
// malformed and failing ones) and the accept path of a listening context.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "nmw/ipfilter.h"
#include "nmw/tcp.h"
#include "nmw/tests/loopback.h"
#include "nmw/tests/nmw_fixture.h"
#include "platform/net/resolver.h"

namespace {

using nmw_test::CaptureLog;

// Resolves a few fixed names and refuses every other one.
class FakeResolver : public platform::net::HostResolver {
public:
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string* error) override {
        const auto it = names_.find(name);
        if (it == names_.end()) {
            *error = "unknown";
            return false;
        }
        std::memcpy(out, it->second.data(), 4);
        return true;
    }
    // The address needs at least four bytes, since the lookup copies exactly four.
    void Add(const std::string& name, std::vector<uint8_t> addr) { names_[name] = std::move(addr); }

private:
    std::map<std::string, std::vector<uint8_t>> names_;
};

// The four bytes keep their order in memory, as in the network and netmask fields of a rule, so
// the comparison holds on hosts of either byte order.
uint32_t Word(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t w = 0;
    std::memcpy(&w, bytes, 4);
    return w;
}

// Each test gets a tcp context of its own and a resolver that knows two names, so no test depends
// on real name lookups.
class FilterTest : public nmw_test::Middleware {
protected:
    void SetUp() override {
        Middleware::SetUp();
        resolver_.Add("gateway.example", {192, 168, 0, 0});
        resolver_.Add("this-is-a-rather-long-host-name.example", {172, 16, 0, 0});
        ctx_ = nmw_tcpcontext_create(0, nullptr, 0, 2, 1024, 1024, 300, 0, 0, 0, 1, 0);
        ASSERT_NE(ctx_, nullptr);
    }
    // The context goes before the base class takes down what SetUp brought up first.
    void TearDown() override {
        nmw_tcpcontext_cleanup(ctx_);
        Middleware::TearDown();
    }

    // The counter keeps several files of one test apart, and the binary mode keeps "\r\n" as
    // written on every platform.
    std::string WriteFile(const std::string& text) {
        const std::string path = ::testing::TempDir() + "nmw_filter_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                 std::to_string(file_count_++) + ".txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int UseText(const std::string& text) { return nmw_tcpcontext_use_filter_file(ctx_, WriteFile(text).c_str()); }

    // Asks the connection list directly, without a socket: 0 means accepted, 1 denied.
    int Check(const char* dotted) const {
        uint8_t addr[4];
        EXPECT_TRUE(platform::net::ParseIpv4(dotted, addr));
        return ipv4filter_check(ctx_->conn_filter, ctx_->conn_filter_count, addr, 4, "conn");
    }
    // Networks in list order, so that one comparison checks count, content and order together.
    std::vector<uint32_t> ConnNetworks() const {
        std::vector<uint32_t> out;
        for (int i = 0; i < ctx_->conn_filter_count; ++i) out.push_back(ctx_->conn_filter[i].network);
        return out;
    }

    FakeResolver resolver_;
    // Holds on to resolver_, so it must be declared after it: members are destroyed in reverse
    // order, and the resolver has to be there until the scope ends.
    platform::net::ScopedResolver scoped_{resolver_};
    tcpctx* ctx_ = nullptr;
    int file_count_ = 0;
};

TEST(Ipv4FilterCheck, EmptyListAcceptsSilentlyAndOtherFamiliesAreDenied) {
    const uint8_t v4[4] = {10, 0, 0, 1};
    std::string log = CaptureLog([&] { EXPECT_EQ(ipv4filter_check(nullptr, 0, v4, 4, "conn"), 0); });
    EXPECT_EQ(log, "");

    // Network 0 with mask 0 matches any IPv4 address, so the refusal below can only come from the
    // address length of 16.
    const Ipv4FilterEntry any{kIpv4FilterAccept, 0, 0, 0};
    const uint8_t v6[16] = {0x20, 0x01};
    log = CaptureLog([&] { EXPECT_EQ(ipv4filter_check(&any, 1, v6, 16, "conn"), 1); });
    EXPECT_EQ(log, "ipv4filter_check: fatal: only ipv4 is supported\n");
}

TEST_F(FilterTest, AddKeepsOrderRefusesDuplicatesAndOverflow) {
    const char* nets[] = {"10.0.0.0", "10.1.0.0", "10.2.0.0", "10.3.0.0", "10.4.0.0"};
    for (const char* n : nets) ASSERT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, n, "255.255.0.0", 1), 0);
    // A rule is known by its network and mask. The flags differ here (0 against 1), and it still
    // counts as a duplicate.
    EXPECT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "10.2.0.0", "255.255.0.0", 0), NMW_EALREADY);
    // The same network with another mask is another rule.
    EXPECT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "10.2.0.0", "255.0.0.0", 0), 0);
    // Removal compares the mask too: this takes away the /8 rule and leaves the /16 rule of the
    // same network for the next step.
    EXPECT_EQ(nmw_tcpcontext_remove_conn_filter(ctx_, "10.2.0.0", "255.0.0.0"), 0);

    EXPECT_EQ(nmw_tcpcontext_remove_conn_filter(ctx_, "10.2.0.0", "255.255.0.0"), 0);
    // The gap closes and the others keep their order, which matters because the first matching
    // rule decides.
    EXPECT_EQ(ConnNetworks(), (std::vector<uint32_t>{Word(10, 0, 0, 0), Word(10, 1, 0, 0), Word(10, 3, 0, 0),
                                                     Word(10, 4, 0, 0)}));
    EXPECT_EQ(nmw_tcpcontext_remove_conn_filter(ctx_, "10.2.0.0", "255.255.0.0"), NMW_ENOENT);
    EXPECT_EQ(nmw_errno(), NMW_ENOENT);

    // Four rules are left at this point, so counting from 4 fills the list exactly to kFilterMax.
    for (int i = 4; i < kFilterMax; ++i) {
        const std::string net = "10.9." + std::to_string(i) + ".0";
        ASSERT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, net.c_str(), "255.255.255.0", 1), 0) << i;
    }
    EXPECT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "10.8.0.0", "255.255.0.0", 1), NMW_EFULL);
    EXPECT_EQ(ctx_->conn_filter_count, kFilterMax);
    // The circuit list is separate and has not been touched by all this.
    EXPECT_EQ(ctx_->circ_filter_count, 0);
    nmw_tcpcontext_clear_conn_filter(ctx_);
    EXPECT_EQ(ctx_->conn_filter_count, 0);
}

TEST_F(FilterTest, NamesResolveAndUnresolvableTextsChangeNothing) {
    EXPECT_EQ(nmw_tcpcontext_add_circ_filter(ctx_, "gateway.example", "255.255.0.0", 3), 0);
    ASSERT_EQ(ctx_->circ_filter_count, 1);
    // The name is resolved once, when the rule is added; the rule holds the address, not the name.
    EXPECT_EQ(ctx_->circ_filter[0].network, Word(192, 168, 0, 0));
    EXPECT_EQ(ctx_->circ_filter[0].netmask, Word(255, 255, 0, 0));
    EXPECT_EQ(ctx_->circ_filter[0].flags, 3);

    nmw_set_verbose_mode(-1);
    EXPECT_EQ(nmw_tcpcontext_add_circ_filter(ctx_, "nowhere.example", "255.0.0.0", 1), NMW_EINVAL);
    EXPECT_EQ(nmw_tcpcontext_add_circ_filter(ctx_, "10.0.0.0", nullptr, 1), NMW_EINVAL);
    // A name that cannot be resolved is an invalid argument here, not a missing rule, so the
    // result is NMW_EINVAL and not NMW_ENOENT.
    EXPECT_EQ(nmw_tcpcontext_remove_circ_filter(ctx_, "nowhere.example", "255.255.0.0"), NMW_EINVAL);
    nmw_set_verbose_mode(0);
    EXPECT_EQ(ctx_->circ_filter_count, 1);
    EXPECT_EQ(nmw_tcpcontext_add_conn_filter(nullptr, "10.0.0.0", "255.0.0.0", 1), NMW_EINVAL);
    EXPECT_EQ(nmw_tcpcontext_remove_conn_filter(nullptr, "10.0.0.0", "255.0.0.0"), NMW_EINVAL);
    EXPECT_EQ(nmw_tcpcontext_use_filter_file(nullptr, "x"), NMW_EINVAL);
}

TEST_F(FilterTest, FirstMatchingRuleOfTheFileDecides) {
    const std::string deny = "conn 10.0.0.0 255.0.0.0 deny log\n";
    const std::string accept_all = "conn 0.0.0.0 0.0.0.0 accept\n";

    ASSERT_EQ(UseText(deny + accept_all), 0);
    const std::string log = CaptureLog([&] { EXPECT_EQ(Check("10.1.2.3"), 1); });
    // The address is logged as one hexadecimal word. On a little-endian host the bytes 0a 01 02 03
    // read as 0302010a.
    EXPECT_EQ(log, "IP filter: DENY conn 0302010a\n");
    // This address passes over the deny rule and matches the accept rule, which has no log option,
    // so nothing is written.
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(Check("192.168.1.1"), 0); }), "");

    // Loading a file replaces the earlier rules. With the general accept in front, the deny rule
    // behind it is never reached.
    ASSERT_EQ(UseText(accept_all + deny), 0);
    EXPECT_EQ(Check("10.1.2.3"), 0);
    EXPECT_EQ(Check("192.168.1.1"), 0);
}

TEST_F(FilterTest, FileWithCommentsLineEndsRemarksAndBothCommands) {
    const std::string text =
        "# filters of the gate\n"
        "\n"
        "conn 10.0.0.0 255.0.0.0 deny #lab\r\n"
        "  conn 11.0.0.0 255.0.0.0 deny\n"  // not a rule: does not begin with 'c'
        "circ gateway.example 255.255.0.0 accept log\n"
        "conn this-is-a-rather-long-host-name.example 255.240.0.0 accept \n"
        "circ 0.0.0.0 0.0.0.0 deny";  // no line end at the end of the file
    // Seven lines give four rules: the comment, the empty line and the indented line are passed
    // over without an error.
    ASSERT_EQ(UseText(text), 0);

    // Rules go to the list named by their command, and each list keeps the order of the file.
    ASSERT_EQ(ctx_->conn_filter_count, 2);
    EXPECT_EQ(ctx_->conn_filter[0].network, Word(10, 0, 0, 0));
    // Plain deny is flags 0; neither the remark word nor the carriage return behind it adds an
    // option.
    EXPECT_EQ(ctx_->conn_filter[0].flags, 0);
    EXPECT_EQ(ctx_->conn_filter[1].network, Word(172, 16, 0, 0));
    EXPECT_EQ(ctx_->conn_filter[1].netmask, Word(255, 240, 0, 0));
    // The space after "accept" does not count as an empty option.
    EXPECT_EQ(ctx_->conn_filter[1].flags, kIpv4FilterAccept);
    ASSERT_EQ(ctx_->circ_filter_count, 2);
    EXPECT_EQ(ctx_->circ_filter[0].network, Word(192, 168, 0, 0));
    EXPECT_EQ(ctx_->circ_filter[0].flags, kIpv4FilterAccept | kIpv4FilterLog);
    // The last rule counts although no line end follows it.
    EXPECT_EQ(ctx_->circ_filter[1].flags, 0);
}

TEST_F(FilterTest, RuleLinesLogAtTheirLevels) {
    nmw_set_verbose_mode(1);
    const std::string log =
        CaptureLog([&] { EXPECT_EQ(UseText("conn 10.0.0.0 255.0.0.0 deny\ncirc 0.0.0.0 0.0.0.0 accept log\n"), 0); });
    nmw_set_verbose_mode(0);
    // The number at the end is the flags value: 0 for a plain deny, 3 for accept with log.
    EXPECT_NE(log.find("set conn ipv4 filter: 10.0.0.0 255.0.0.0 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("set circ ipv4 filter: 0.0.0.0 0.0.0.0 3\n"), std::string::npos) << log;
    // The connection line is a verbose one.
    const std::string quiet = CaptureLog([&] { EXPECT_EQ(UseText("conn 10.0.0.0 255.0.0.0 deny\n"), 0); });
    EXPECT_EQ(quiet, "");
}

TEST_F(FilterTest, ThirtyOneRulesFitAndAThirtySecondRefusesTheFile) {
    // Stands for the rules in force before the load, so the checks below can tell a refused file
    // from an applied one.
    ASSERT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "1.2.3.4", "255.255.255.255", 0), 0);
    std::string text;
    for (int i = 0; i < kFilterFileRuleMax; ++i) {
        // Even numbers make connection rules and odd ones circuit rules, because the limit counts
        // both kinds together: 16 and 15 make 31.
        text += (i % 2 == 0 ? "conn 10." : "circ 10.") + std::to_string(i) + ".0.0 255.255.0.0 accept\n";
    }
    const std::string big = text + "conn 11.0.0.0 255.0.0.0 deny\n";

    nmw_set_verbose_mode(1);
    // The oversized file goes first, while the earlier rule is still there to show that nothing
    // was changed.
    const std::string log = CaptureLog([&] { EXPECT_EQ(UseText(big), NMW_EFORMAT); });
    nmw_set_verbose_mode(0);
    EXPECT_NE(log.find("nmw_tcpcontext_use_filter_file: too large input file: "), std::string::npos) << log;
    EXPECT_EQ(ConnNetworks(), std::vector<uint32_t>{Word(1, 2, 3, 4)});

    EXPECT_EQ(UseText(text), 0);
    // 16 and not 17: an accepted file replaces the earlier rule instead of adding to it.
    EXPECT_EQ(ctx_->conn_filter_count, 16);
    EXPECT_EQ(ctx_->circ_filter_count, 15);
}

TEST_F(FilterTest, MalformedLinesRefuseTheWholeFile) {
    struct Case {
        const char* line;
        const char* message;  // after "in <path>:3 "
    };
    // The cases go through a line token by token. Two spaces in a row make an empty second token,
    // and words are compared with their case. A remark is a single word starting with '#', so in
    // "# two words" the word "two" is read as an option and refused.
    const Case cases[] = {
        {"cnn 10.0.0.0 255.0.0.0 deny", "bad command: cnn\n"},
        {"connection 10.0.0.0 255.0.0.0 deny", "bad command: connection\n"},
        {"conn", "need network address as the second token\n"},
        {"conn  10.0.0.0 255.0.0.0 deny", "need network address as the second token\n"},
        {"conn 10.0.0.0", "need netmask as the third token\n"},
        {"conn 10.0.0.0 255.0.0.0", "need base policy token as the fourth token\n"},
        {"conn 10.0.0.0 255.0.0.0 ", "need base policy token as the fourth token\n"},
        {"conn 10.0.0.0 255.0.0.0 Deny", "bad base policy string: Deny\n"},
        {"conn 10.0.0.0 255.0.0.0 deny LOG", "bad option: 'LOG'\n"},
        {"conn 10.0.0.0 255.0.0.0 deny log 5", "bad option: '5'\n"},
        {"conn 10.0.0.0 255.0.0.0 deny # two words", "bad option: 'two'\n"},
    };
    ASSERT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "1.2.3.4", "255.255.255.255", 0), 0);
    for (const Case& c : cases) {
        // The bad line comes third, behind a good rule and a comment. The ":3" in the message
        // shows that comment lines are counted, and the good rule lets the test see whether part
        // of a refused file gets applied.
        const std::string path = WriteFile(std::string("circ 0.0.0.0 0.0.0.0 accept\n# note\n") + c.line + "\n");
        nmw_set_verbose_mode(1);
        const std::string log = CaptureLog([&] { EXPECT_EQ(nmw_tcpcontext_use_filter_file(ctx_, path.c_str()), -33); });
        nmw_set_verbose_mode(0);
        const std::string expected = "nmw_tcpcontext_use_filter_file: in " + path + ":3 " + c.message;
        EXPECT_NE(log.find(expected), std::string::npos) << c.line << "\n" << log;
        EXPECT_EQ(nmw_errno(), NMW_EFORMAT);
        EXPECT_EQ(ConnNetworks(), std::vector<uint32_t>{Word(1, 2, 3, 4)}) << c.line;
        EXPECT_EQ(ctx_->circ_filter_count, 0) << c.line;
    }
}

TEST_F(FilterTest, FailingRulesKeepTheFiltersInForce) {
    ASSERT_EQ(nmw_tcpcontext_add_conn_filter(ctx_, "1.2.3.4", "255.255.255.255", 0), 0);
    ASSERT_EQ(nmw_tcpcontext_add_circ_filter(ctx_, "5.6.7.8", "255.255.255.255", 0), 0);
    struct Case {
        const char* text;
        const char* message;
    };
    // Both texts are well formed, so they get past the parser and fail only when the second rule
    // is added: once for a name that does not resolve, once for a repeated network and mask with
    // other flags.
    const Case cases[] = {
        {"conn 10.0.0.0 255.0.0.0 deny\nconn nowhere.example 255.0.0.0 accept\n",
         "Fatal:1280 cannot add ipv4 filter for conn: serious bug? net:nowhere.example mask:255.0.0.0 flags:1\n"},
        {"circ 10.0.0.0 255.0.0.0 deny log\ncirc 10.0.0.0 255.0.0.0 accept\n",
         "Fatal:1281 cannot add ipv4 filter for circ: serious bug? net:10.0.0.0 mask:255.0.0.0 flags:1\n"},
    };
    for (const Case& c : cases) {
        const std::string log = CaptureLog([&] { EXPECT_EQ(UseText(c.text), NMW_EBUG); });
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // The first rule of each text could be added by itself. Finding only the old rules in both
        // lists shows that the new set takes over as a whole or not at all.
        EXPECT_EQ(ConnNetworks(), std::vector<uint32_t>{Word(1, 2, 3, 4)});
        ASSERT_EQ(ctx_->circ_filter_count, 1);
        EXPECT_EQ(ctx_->circ_filter[0].network, Word(5, 6, 7, 8));
    }
    // A file that cannot be opened has its own error and leaves the rules alone as well.
    EXPECT_EQ(nmw_tcpcontext_use_filter_file(ctx_, (::testing::TempDir() + "no_such_filter_file").c_str()),
              NMW_EFILE);
    EXPECT_EQ(ctx_->conn_filter_count, 1);
}

TEST_F(FilterTest, OverlongLinesAreCutAndTheirRestIsNoRule) {
    // 255 characters of remark, then text that would read as a rule if the
    // rest of the line counted as a line of its own.
    const std::string remark = "#" + std::string(254, 'x');
    ASSERT_EQ(UseText(remark + "conn 10.0.0.0 255.0.0.0 deny\nconn 11.0.0.0 255.0.0.0 deny\n"), 0);
    // Only the second line became a rule; the text behind the cut was dropped up to the line end.
    EXPECT_EQ(ConnNetworks(), std::vector<uint32_t>{Word(11, 0, 0, 0)});
    // A rule line is read up to its 255th character: here the cut falls in a
    // remark word, which stays a remark.
    const std::string rule = "conn 12.0.0.0 255.0.0.0 deny log #";
    // The rule text has 34 characters and the filling brings it to 300, so the cut at 255 falls
    // among the 'y's. "oops" would be refused as an option if it were read.
    ASSERT_EQ(UseText(rule + std::string(300 - rule.size(), 'y') + " oops\n"), 0);
    ASSERT_EQ(ctx_->conn_filter_count, 1);
    // The line's deny adds no flag, so only the log bit is set.
    EXPECT_EQ(ctx_->conn_filter[0].flags, kIpv4FilterLog);
}

// The accept path of a listening context applies the connection filter.
class FilterLoopback : public nmw_test::Loopback {
protected:
    // The name has no counter, so a second call in the same test would overwrite the first file.
    std::string WriteFile(const std::string& text) {
        const std::string path = ::testing::TempDir() + "nmw_filter_loopback_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(FilterLoopback, DeniedPeersAreClosedAndAcceptedOnesServed) {
    // The deny rule for one address stands before the accept rule for its whole network; the other
    // way round it would never be reached.
    ASSERT_EQ(nmw_tcpcontext_use_filter_file(
                  server_, WriteFile("conn 127.0.0.1 255.255.255.255 deny log\nconn 127.0.0.0 255.0.0.0 accept\n")
                               .c_str()),
              0);
    // The connect call still gives a valid handle, because the filter belongs to the server's
    // context. The client learns of the refusal later, through a close event.
    const NmwConnHandle refused = tcpcontext_connect(client_, "127.0.0.1", nmw_tcpcontext_local_port(server_));
    ASSERT_TRUE(nmw_conn_is_valid(refused));
    // The polling runs inside the capture because the server accepts, checks and logs while it is
    // polled.
    const std::string log =
        CaptureLog([&] { EXPECT_TRUE(PollUntil([&] { return HasEvent(CloseEvent(refused, NMW_CLOSE_IO_ERROR)); })); });
    EXPECT_NE(log.find("IP filter: DENY conn 0100007f\n"), std::string::npos) << log;
    // A denied peer is closed before the accept callback, so the application never hears of it.
    EXPECT_TRUE(nmw_test::Recorder::Get().accepted.empty());

    ASSERT_EQ(nmw_tcpcontext_remove_conn_filter(server_, "127.0.0.1", "255.255.255.255"), 0);
    const NmwConnHandle client = Connect();
    ASSERT_EQ(conn_write(client, "hi", 2), 2);
    EXPECT_TRUE(PollUntil([&] { return Received(LastAccepted()) == "hi"; }));
}

}  // namespace
