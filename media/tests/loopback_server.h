/*
 * Gives client tests a peer inside the same process. Pki makes the certificates, LoopbackServer
 * listens from its constructor on and answers from its own thread, and NameResolver leads the test
 * names to it. The thread fills requests_ without a lock, so the test side reads it only through
 * Received, which joins the thread first. A test must therefore open one connection per prepared
 * reply before calling Received or destroying the server, or the join keeps waiting in Accept.
 */
#pragma once
// Test servers on 127.0.0.1: test-made certificates (a CA and a server
// certificate for "localhost" and 127.0.0.1) and a server that answers one
// connection per prepared reply, plain or over TLS, keeping each request.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/resolver.h"
#include "platform/net/socket.h"

namespace loopback {

namespace net = platform::net;
namespace fs = std::filesystem;

// ---- test certificates: a CA and a server certificate for "localhost" ----

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// The deleter type is a plain function pointer, so the free function has to be handed over with
// the key.
inline KeyPtr NewKey() { return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// Builds the extension from its textual form; the context supplies the issuer and subject
// certificates for values that refer to them.
inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// With a null issuer and issuerKey the certificate is self-signed, as the CA is; otherwise the
// issuer's name and key are used. Signing comes last because the signature covers all the fields
// set before it.
inline CertPtr MakeCert(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    CertPtr cert(X509_new(), X509_free);
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // Both certificates carry the same issuer name, so their serial numbers must differ.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ca ? 1 : 2);
    // Starting an hour in the past tolerates small clock differences; the end is 24 hours from
    // now.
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
        // Clients match the host against these names, and the common name does not count once DNS
        // names are present here.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

// The initialisers run in declaration order, and server needs ca and caKey, so the members must
// not be reordered.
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
        : LoopbackServer(std::vector<std::string>{std::move(reply)}, tls, silent) {}
    // Serves one connection per reply, in order.
    LoopbackServer(std::vector<std::string> replies, const Pki* tls, bool silent = false)
        : replies_(std::move(replies)), tls_(tls), silent_(silent) {
        listener_ = net::CreateTcpSocket();
        const uint8_t loopback[4] = {127, 0, 0, 1};
        // Port 0 lets the system pick a free port, which LocalAddress then reads back into port_.
        EXPECT_EQ(net::Bind(listener_, loopback, 0), 0);
        EXPECT_EQ(net::Listen(listener_, 4), 0);
        uint8_t addr[4];
        net::LocalAddress(listener_, addr, &port_);
        // Started last, when the listener and port are ready. A client may connect before the
        // thread reaches Accept, because the listening socket queues it.
        thread_ = std::thread([this] {
            for (const std::string& reply : replies_) requests_.push_back(Serve(reply));
        });
    }
    ~LoopbackServer() {
        // The thread still uses listener_, so it has to end before the socket is closed.
        if (thread_.joinable()) thread_.join();
        net::CloseSocket(listener_);
    }
    uint16_t Port() const { return port_; }
    // What the client sent on the first (or n-th) connection, once the
    // server has finished; empty when that connection sent nothing.
    const std::string& Received(size_t n = 0) {
        // Only the first call joins. The returned reference points into requests_ and lasts no
        // longer than the server, except for the shared empty string.
        if (thread_.joinable()) thread_.join();
        static const std::string none;
        return n < requests_.size() ? requests_[n] : none;
    }

private:
    std::string Serve(const std::string& reply) {
        std::string received;
        const net::SocketHandle s = net::Accept(listener_, nullptr, nullptr);
        if (s == net::kInvalidSocket) return received;
        std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(nullptr, SSL_CTX_free);
        std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, SSL_free);
        if (tls_) {
            ctx.reset(SSL_CTX_new(TLS_server_method()));
            SSL_CTX_use_certificate(ctx.get(), tls_->server.get());
            SSL_CTX_use_PrivateKey(ctx.get(), tls_->serverKey.get());
            ssl.reset(SSL_new(ctx.get()));
            // The SSL object does not take over the socket, hence the explicit CloseSocket on both
            // ways out.
            SSL_set_fd(ssl.get(), s);
            // A client that rejects the certificate ends here, so its recorded request is empty.
            if (SSL_accept(ssl.get()) != 1) {
                net::CloseSocket(s);
                return received;
            }
        }
        auto read = [&](char* buf, int n) -> long {
            return ssl ? SSL_read(ssl.get(), buf, n) : net::Receive(s, buf, static_cast<size_t>(n));
        };
        char buf[4096];
        // The request ends with its headers, or with the body its length announces.
        for (;;) {
            const size_t head = received.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t at = received.find("Content-Length: ");
                // The header name with its colon and space is 16 characters long. With the blank
                // line found at 100 and a length of 3, reading stops once 107 bytes are in.
                const size_t length = at == std::string::npos ? 0 : std::stoul(received.substr(at + 16));
                if (received.size() >= head + 4 + length) break;
            }
            const long got = read(buf, sizeof(buf));
            if (got <= 0) break;
            received.append(buf, static_cast<size_t>(got));
        }
        if (silent_) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (!silent_) {
            if (ssl) {
                SSL_write(ssl.get(), reply.data(), static_cast<int>(reply.size()));
                // Sends the TLS close notice, so the client can tell a finished reply from one cut
                // off.
                SSL_shutdown(ssl.get());
            } else {
                net::Send(s, reply.data(), reply.size());
            }
        }
        net::CloseSocket(s);
        return received;
    }

    std::vector<std::string> replies_;
    std::vector<std::string> requests_;
    // Borrowed, so it must outlive the server thread; null means plain HTTP.
    const Pki* tls_;
    bool silent_;
    net::SocketHandle listener_ = net::kInvalidSocket;
    uint16_t port_ = 0;
    std::thread thread_;
};

// Resolves "localhost" and "wronghost" to 127.0.0.1.
class NameResolver final : public net::HostResolver {
public:
    bool ResolveIpv4(const char* name, uint8_t out[4], std::string*) override {
        if (std::string(name) != "localhost" && std::string(name) != "wronghost") return false;
        out[0] = 127, out[1] = 0, out[2] = 0, out[3] = 1;
        return true;
    }
};

}  // namespace loopback
