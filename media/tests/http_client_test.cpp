#include "media/http_client.h"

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

namespace net = platform::net;
namespace fs = std::filesystem;

// ---- test certificates: a CA and a server certificate for "localhost" ----

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr NewKey() { return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

CertPtr MakeCert(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    CertPtr cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ca ? 1 : 2);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600 * 24);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (ca) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign");
    } else {
        AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

struct Pki {
    KeyPtr caKey = NewKey();
    CertPtr ca = MakeCert(caKey.get(), "vyr test CA", nullptr, nullptr, true);
    KeyPtr serverKey = NewKey();
    CertPtr server = MakeCert(serverKey.get(), "localhost", ca.get(), caKey.get(), false);

    void WriteCa(const fs::path& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, ca.get());
        std::fclose(f);
    }
};

// ---- a one-connection loopback server ----

class LoopbackServer {
public:
    LoopbackServer(std::string reply, const Pki* tls, bool silent = false)
        : reply_(std::move(reply)), tls_(tls), silent_(silent) {
        listener_ = net::CreateTcpSocket();
        const uint8_t loopback[4] = {127, 0, 0, 1};
        EXPECT_EQ(net::Bind(listener_, loopback, 0), 0);
        EXPECT_EQ(net::Listen(listener_, 4), 0);
        uint8_t addr[4];
        net::LocalAddress(listener_, addr, &port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        if (thread_.joinable()) thread_.join();
        net::CloseSocket(listener_);
    }
    uint16_t Port() const { return port_; }
    // What the client sent, once the server has finished.
    const std::string& Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void Serve() {
        const net::SocketHandle s = net::Accept(listener_, nullptr, nullptr);
        if (s == net::kInvalidSocket) return;
        std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(nullptr, SSL_CTX_free);
        std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, SSL_free);
        if (tls_) {
            ctx.reset(SSL_CTX_new(TLS_server_method()));
            SSL_CTX_use_certificate(ctx.get(), tls_->server.get());
            SSL_CTX_use_PrivateKey(ctx.get(), tls_->serverKey.get());
            ssl.reset(SSL_new(ctx.get()));
            SSL_set_fd(ssl.get(), s);
            if (SSL_accept(ssl.get()) != 1) {
                net::CloseSocket(s);
                return;
            }
        }
        auto read = [&](char* buf, int n) -> long {
            return ssl ? SSL_read(ssl.get(), buf, n) : net::Receive(s, buf, static_cast<size_t>(n));
        };
        char buf[4096];
        // The request ends with its headers, or with the body its length announces.
        for (;;) {
            const size_t head = received_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t at = received_.find("Content-Length: ");
                const size_t length = at == std::string::npos ? 0 : std::stoul(received_.substr(at + 16));
                if (received_.size() >= head + 4 + length) break;
            }
            const long got = read(buf, sizeof(buf));
            if (got <= 0) break;
            received_.append(buf, static_cast<size_t>(got));
        }
        if (silent_) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (!silent_) {
            if (ssl) {
                SSL_write(ssl.get(), reply_.data(), static_cast<int>(reply_.size()));
                SSL_shutdown(ssl.get());
            } else {
                net::Send(s, reply_.data(), reply_.size());
            }
        }
        net::CloseSocket(s);
    }

    std::string reply_;
    const Pki* tls_;
    bool silent_;
    net::SocketHandle listener_ = net::kInvalidSocket;
    uint16_t port_ = 0;
    std::string received_;
    std::thread thread_;
};

class NameResolver final : public net::HostResolver {
public:
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string*) override {
        if (std::string(name) != "localhost" && std::string(name) != "wronghost") return false;
        out[0] = 127, out[1] = 0, out[2] = 0, out[3] = 1;
        return true;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() : resolver_(names_) {
        caFile_ = fs::temp_directory_path() / ("vyr_ca_" + std::to_string(platform::GetProcessId()) + ".pem");
        pki_.WriteCa(caFile_);
        options_.trustedCertificates = caFile_.string();
        options_.ioTimeoutMs = 5000;
    }
    ~HttpClientTest() override { fs::remove(caFile_); }

    NameResolver names_;
    net::ScopedResolver resolver_;
    Pki pki_;
    fs::path caFile_;
    HttpOptions options_;
};

TEST_F(HttpClientTest, VerifiedTlsWithAChunkedBody) {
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
        LoopbackServer server("HTTP/1.1 200 OK\r\n\r\nsecret", &pki_);
        EXPECT_EQ(HttpGetText("https://wronghost:" + std::to_string(server.Port()) + "/", "", options_), "");
        EXPECT_EQ(server.Received(), "");  // nothing was sent
    }
    {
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    EXPECT_TRUE(response.headers.empty());
}

TEST_F(HttpClientTest, ErrorRepliesAndTheMultipartBody) {
    {
        LoopbackServer server("HTTP/1.1 401 Unauthorized\r\nX: y\r\n\r\ndenied", nullptr);
        std::string error = "unchanged";
        SetMultipartBody("--part--");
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
    EXPECT_FALSE(SplitResponse("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nshort\r\n", &r));
    ASSERT_TRUE(SplitResponse("HTTP/1.1 204 No\nA: b\n\nrest\r\n", &r));
    EXPECT_EQ(r.Status(), 204u);
    EXPECT_EQ(r.headers, (std::vector<std::string>{"HTTP/1.1 204 No", "A: b"}));
    EXPECT_EQ(r.body, "rest\r\n");
}

}  // namespace
