/*
 * Drives the HTTP client over real sockets against a local server thread, then checks URL and
 * response parsing without a network. The fixture installs a resolver for the test host names and
 * writes the test CA to a temporary file that the options name as trusted. A typical test starts a
 * server with a canned reply, makes a request to its port, then compares what the client returned
 * with what the server recorded.
 */
#include "media/http_client.h"
#include "media/tests/loopback_server.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/net/resolver.h"
#include "platform/net/socket.h"
#include "platform/os/process.h"

namespace {

using namespace loopback;
namespace net = platform::net;
namespace fs = std::filesystem;

class HttpClientTest : public ::testing::Test {
protected:
    // The process id in the file name keeps test processes running side by side from overwriting
    // or deleting one another's CA.
    HttpClientTest() : resolver_(names_) {
        caFile_ = fs::temp_directory_path() / ("vyr_ca_" + std::to_string(platform::GetProcessId()) + ".pem");
        pki_.WriteCa(caFile_);
        options_.trustedCertificates = caFile_.string();
        options_.ioTimeoutMs = 5000;
    }
    ~HttpClientTest() override { fs::remove(caFile_); }

    // Declared before resolver_, which is built from it, so it is constructed first and destroyed
    // later.
    NameResolver names_;
    net::ScopedResolver resolver_;
    Pki pki_;
    fs::path caFile_;
    HttpOptions options_;
};

TEST_F(HttpClientTest, VerifiedTlsWithAChunkedBody) {
    // Two chunks, 5 bytes and then 6 with an extension after the semicolon, must join into the 11
    // bytes of "hello world"; the zero chunk ends the body.
    LoopbackServer server(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\n\r\n", &pki_);
    const std::string url = "https://localhost:" + std::to_string(server.Port()) + "/x?y=1";
    EXPECT_EQ(HttpGetText(url, "", options_), "hello world");
    const std::string& request = server.Received();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /x?y=1 HTTP/1.1");
    EXPECT_NE(request.find("\r\nHost: localhost\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, RefusesAWrongNameOrIssuer) {
    {
        // The name resolves to the same address as localhost, so the connection is made and the
        // refusal has to come from the certificate, which names only localhost and 127.0.0.1.
        LoopbackServer server("HTTP/1.1 200 OK\r\n\r\nsecret", &pki_);
        EXPECT_EQ(HttpGetText("https://wronghost:" + std::to_string(server.Port()) + "/", "", options_), "");
        EXPECT_EQ(server.Received(), "");  // nothing was sent
    }
    {
        // This CA has the same subject name but another key, so matching the issuer by name alone
        // would not be enough to refuse the server.
        Pki other;
        const fs::path otherCa = caFile_.string() + ".other";
        other.WriteCa(otherCa);
        HttpOptions trustingOther = options_;
        trustingOther.trustedCertificates = otherCa.string();
        LoopbackServer server("HTTP/1.1 200 OK\r\n\r\nsecret", &pki_);
        EXPECT_EQ(HttpGetText("https://localhost:" + std::to_string(server.Port()) + "/", "", trustingOther), "");
        EXPECT_EQ(server.Received(), "");
        fs::remove(otherCa);
    }
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    LoopbackServer server("", nullptr, true);
    HttpOptions quick = options_;
    quick.ioTimeoutMs = 200;
    HttpConnection connection(quick);
    HttpResponse response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/", "", {}, &response, false));
    // The silent server closes after 1500 ms, so finishing in under 1400 shows that the client's
    // own 200 ms limit ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    EXPECT_TRUE(response.headers.empty());
}

TEST_F(HttpClientTest, ErrorRepliesAndTheMultipartBody) {
    {
        LoopbackServer server("HTTP/1.1 401 Unauthorized\r\nX: y\r\n\r\ndenied", nullptr);
        std::string error = "unchanged";
        SetMultipartBody("--part--");
        // The reply carries no length, so its body runs until the connection closes. An error
        // status gives an empty result and puts that body in error.
        EXPECT_EQ(HttpPostText("http://127.0.0.1:" + std::to_string(server.Port()) + "/post", "a=1&b=2", false, true,
                               &error, options_),
                  "");
        EXPECT_EQ(error, "denied");
        const std::string& request = server.Received();
        EXPECT_NE(request.find("\r\nAuthorization: OAuth a=\"1\", b=\"2\"\r\n"), std::string::npos);
        EXPECT_NE(request.find("boundary=----------------------------vyr\r\n"), std::string::npos);
        EXPECT_EQ(request.substr(request.size() - 8), "--part--");
    }
    {
        // The multipart body went with the first POST only.
        LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nok", nullptr);
        EXPECT_EQ(HttpPostText("http://127.0.0.1:" + std::to_string(server.Port()) + "/", "a=1", false, false, nullptr,
                               options_),
                  "ok");
        const std::string& request = server.Received();
        EXPECT_EQ(request.find("--part--"), std::string::npos);
        EXPECT_EQ(request.substr(request.size() - 3), "a=1");
    }
    // No reply at all leaves the error text alone.
    std::string error = "unchanged";
    EXPECT_EQ(HttpPostText("ftp://127.0.0.1/", "a", false, false, &error, options_), "");
    EXPECT_EQ(error, "unchanged");
}

TEST(HttpUrl, ParsesHostPortAndPath) {
    // Covers an explicit port, the defaults 80 and 443, a missing path that becomes "/", and an
    // unsupported scheme, which leaves host and path empty and the port 0.
    struct {
        const char* url;
        const char* host;
        int32_t port;
        const char* path;
    } cases[] = {
        {"https://example:8443/x", "example", 8443, "/x"},
        {"http://example.com", "example.com", 80, "/"},
        {"https://api.example.com/1.1/a.json?q=1", "api.example.com", 443, "/1.1/a.json?q=1"},
        {"ftp://example.com/x", "", 0, ""},
    };
    for (const auto& c : cases) {
        const ParsedUrl p = ParseUrl(c.url);
        EXPECT_EQ(p.host, c.host) << c.url;
        EXPECT_EQ(p.port, c.port) << c.url;
        EXPECT_EQ(p.path, c.path) << c.url;
    }
    HttpResponse r;
    EXPECT_FALSE(SplitResponse("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", &r));
    // The chunk announces 9 bytes but only 7 follow, so the response is rejected.
    EXPECT_FALSE(SplitResponse("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nshort\r\n", &r));
    // Bare line feeds also count as line ends, and an unchunked body is kept byte for byte,
    // trailing line break included.
    ASSERT_TRUE(SplitResponse("HTTP/1.1 204 No\nA: b\n\nrest\r\n", &r));
    EXPECT_EQ(r.Status(), 204u);
    EXPECT_EQ(r.headers, (std::vector<std::string>{"HTTP/1.1 204 No", "A: b"}));
    EXPECT_EQ(r.body, "rest\r\n");
}

}  // namespace
