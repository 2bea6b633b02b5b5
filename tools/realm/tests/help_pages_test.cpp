// The help pages: the realm serves the page the sample data's help address
// names, and takes a free port when that one is taken.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/socket.h"
#include "tools/realm/help_pages.h"
#include "tools/sample_help.h"

namespace {

namespace net = platform::net;

// Asks the server for the path over a loopback connection and returns the
// whole answer (empty when none came).
std::string FetchHelpPage(realm::HelpPages& help, const std::string& path) {
    const net::SocketHandle s = net::CreateTcpSocket();
    if (s == net::kInvalidSocket) return {};
    const uint8_t loopback[4] = {127, 0, 0, 1};
    std::string answer;
    if (net::Connect(s, loopback, help.Port()) == 0) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        net::Send(s, request.data(), request.size());
        net::SetNonBlocking(s);
        for (int turn = 0; turn < 2000; ++turn) {
            help.Serve();
            net::PollEntry entry{s, net::kWantRead, 0};
            if (net::Poll(&entry, 1, 1000) <= 0) continue;
            char chunk[4096];
            const long n = net::Receive(s, chunk, sizeof chunk);
            if (n > 0) answer.append(chunk, static_cast<size_t>(n));
            if (n == 0 || (n < 0 && !net::IsWouldBlock(net::LastError()))) break;
        }
    }
    net::CloseSocket(s);
    return answer;
}

TEST(HelpPagesTest, TheSampleHelpAddressIsAnsweredWithAPage) {
    realm::HelpPages help(0);
    ASSERT_TRUE(help.IsServing());
    EXPECT_EQ(help.Url(), "http://127.0.0.1:" + std::to_string(help.Port()) + tools::kSampleHelpPath);
    const std::string answer = FetchHelpPage(help, tools::kSampleHelpPath);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
    EXPECT_NE(answer.find(realm::kHelpHeadline), std::string::npos);
    EXPECT_EQ(FetchHelpPage(help, "/elsewhere").rfind("HTTP/1.1 404 ", 0), 0u);
}

TEST(HelpPagesTest, ATakenPortLeavesTheRealmOnAFreeOne) {
    realm::HelpPages first(0);
    ASSERT_TRUE(first.IsServing());
    realm::HelpPages second(first.Port());
    ASSERT_TRUE(second.IsServing());
    EXPECT_NE(second.Port(), first.Port());
    EXPECT_NE(FetchHelpPage(second, tools::kSampleHelpPath).find(realm::kHelpHeadline), std::string::npos);
}

}  // namespace
