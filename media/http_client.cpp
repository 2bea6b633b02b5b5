/*
 * Sends one GET or POST per TCP connection and hands back the reply split into header lines and
 * body. Get and Post parse the URL, build the request as one string and pass both to Exchange,
 * which resolves the host, connects, starts TLS for https, writes, reads to the peer's close and
 * splits the bytes. The socket is non-blocking, so waits on it go through WaitReady with a
 * deadline. A multipart body travels through a file-wide string: SetMultipartBody has to run
 * before the Post that is to send it, and that Post empties it whatever the outcome.
 */
#include "media/http_client.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/net/resolver.h"
#include "platform/net/socket.h"

namespace net = platform::net;

namespace {

// BuildPost only names this boundary in the Content-Type header, so the text given to
// SetMultipartBody must already divide its parts with the same one.
constexpr char kBoundary[] = "----------------------------vyr";
constexpr size_t kReadPiece = 4096;

// Shared by all HttpConnection objects: whichever Post runs next takes it.
std::string g_multipartBody;

using Clock = std::chrono::steady_clock;

// Closes the socket on every return path of Exchange. It is declared before the Stream there, so
// the SSL object is destroyed while its socket is still open.
struct SocketCloser {
    net::SocketHandle s = net::kInvalidSocket;
    ~SocketCloser() {
        if (s != net::kInvalidSocket) net::CloseSocket(s);
    }
};

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};

// Waits until the socket is ready for want, at most until the deadline.
bool WaitReady(net::SocketHandle s, short want, Clock::time_point deadline) {
    for (;;) {
        // The remaining time is worked out anew on each pass, so a Poll that returns 0 early only
        // leads to another wait and the total stays bound by the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        net::PollEntry entry{s, want, 0};
        const int n = net::Poll(&entry, 1, left);
        if (n > 0) return true;
        if (n < 0) return false;
    }
}

Clock::time_point After(uint32_t ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Switches to non-blocking before Connect, so that the wait is limited by ms and not by the
// system's own connect time-out. The socket stays non-blocking afterwards, which the retry loops
// in Stream count on.
bool ConnectWithin(net::SocketHandle s, const uint8_t addr[4], uint16_t port, uint32_t ms) {
    if (net::SetNonBlocking(s) != 0) return false;
    if (net::Connect(s, addr, port) == 0) return true;
    // A connect still under way reports in-progress on POSIX systems and would-block on Winsock;
    // other errors fail at once.
    if (!net::IsWouldBlock(net::LastError()) && net::LastError() != EINPROGRESS) return false;
    return WaitReady(s, net::kWantWrite, After(ms));
}

// One connection's byte stream, plain or TLS, with time-outs.
class Stream {
public:
    Stream(net::SocketHandle s, const HttpOptions& options) : s_(s), options_(options) {}

    // Has to succeed before WriteAll or ReadAll on an https connection. SSL_VERIFY_PEER makes a
    // bad certificate chain fail the handshake, and the name or address set before SSL_connect
    // ties the certificate to this host.
    bool StartTls(const std::string& host) {
        ctx_.reset(SSL_CTX_new(TLS_client_method()));
        if (!ctx_) return false;
        SSL_CTX_set_min_proto_version(ctx_.get(), TLS1_2_VERSION);
        SSL_CTX_set_verify(ctx_.get(), SSL_VERIFY_PEER, nullptr);
        const bool trusted = options_.trustedCertificates.empty()
                                 ? SSL_CTX_set_default_verify_paths(ctx_.get()) == 1
                                 : SSL_CTX_load_verify_locations(ctx_.get(), options_.trustedCertificates.c_str(),
                                                                 nullptr) == 1;
        if (!trusted) return false;
        ssl_.reset(SSL_new(ctx_.get()));
        if (!ssl_ || SSL_set_fd(ssl_.get(), s_) != 1) return false;
        // An address literal is matched against the certificate's IP entries and sends no SNI,
        // which carries DNS names only. A host name is sent as SNI, so that a server with several
        // sites can choose its certificate.
        uint8_t ip[4];
        if (net::ParseIpv4(host.c_str(), ip)) {
            if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_.get()), host.c_str()) != 1) return false;
        } else {
            if (SSL_set_tlsext_host_name(ssl_.get(), host.c_str()) != 1) return false;
            if (SSL_set1_host(ssl_.get(), host.c_str()) != 1) return false;
        }
        // One deadline covers the whole handshake. SSL_connect returns early on a non-blocking
        // socket and is called again once the socket is ready in the direction OpenSSL asked for.
        const auto deadline = After(options_.ioTimeoutMs);
        for (;;) {
            const int r = SSL_connect(ssl_.get());
            if (r == 1) return SSL_get_verify_result(ssl_.get()) == X509_V_OK;
            if (!WaitForTls(SSL_get_error(ssl_.get(), r), deadline)) return false;
        }
    }

    // A send may take only part of the bytes, so sent marks how far it got. The single deadline
    // covers the whole request, while ReadAll renews its own after each piece.
    bool WriteAll(std::string_view bytes) {
        const auto deadline = After(options_.ioTimeoutMs);
        size_t sent = 0;
        while (sent < bytes.size()) {
            if (ssl_) {
                // After a want-read or want-write result OpenSSL expects the same write again;
                // sent has not moved, so the retry passes the same pointer and length.
                const int r = SSL_write(ssl_.get(), bytes.data() + sent, static_cast<int>(bytes.size() - sent));
                if (r > 0) {
                    sent += static_cast<size_t>(r);
                } else if (!WaitForTls(SSL_get_error(ssl_.get(), r), deadline)) {
                    return false;
                }
                continue;
            }
            const long r = net::Send(s_, bytes.data() + sent, bytes.size() - sent);
            if (r > 0) {
                sent += static_cast<size_t>(r);
            } else if (r < 0 && net::IsWouldBlock(net::LastError())) {
                if (!WaitReady(s_, net::kWantWrite, deadline)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Everything up to the peer's close; false on a time-out, an error or
    // a response over the limit.
    bool ReadAll(std::string* out) {
        char piece[kReadPiece];
        auto deadline = After(options_.ioTimeoutMs);
        for (;;) {
            long got = 0;
            if (ssl_) {
                const int r = SSL_read(ssl_.get(), piece, sizeof(piece));
                if (r > 0) {
                    got = r;
                } else {
                    const int error = SSL_get_error(ssl_.get(), r);
                    // The peer's close-notify, the orderly end of a TLS stream.
                    if (error == SSL_ERROR_ZERO_RETURN) return true;
                    if (error == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) return true;  // closed without notify
                    if (!WaitForTls(error, deadline)) return false;
                    continue;
                }
            } else {
                got = net::Receive(s_, piece, sizeof(piece));
                if (got == 0) return true;
                if (got < 0) {
                    if (!net::IsWouldBlock(net::LastError()) || !WaitReady(s_, net::kWantRead, deadline)) return false;
                    continue;
                }
            }
            // Checked before appending, so out never grows past the limit; a total of exactly
            // maxResponseBytes still passes. Headers and chunk framing count too.
            if (out->size() + static_cast<size_t>(got) > options_.maxResponseBytes) return false;
            out->append(piece, static_cast<size_t>(got));
            deadline = After(options_.ioTimeoutMs);  // the time-out runs between pieces
        }
    }

    // Sends the TLS close-notify without waiting for the peer's; a plain connection needs nothing
    // here. SocketCloser closes the socket itself.
    void Close() {
        if (ssl_) SSL_shutdown(ssl_.get());
    }

private:
    // A TLS read can need to write and the other way round, so the direction comes from OpenSSL's
    // error and not from the calling operation. Other errors end the stream.
    bool WaitForTls(int error, Clock::time_point deadline) {
        if (error == SSL_ERROR_WANT_READ) return WaitReady(s_, net::kWantRead, deadline);
        if (error == SSL_ERROR_WANT_WRITE) return WaitReady(s_, net::kWantWrite, deadline);
        return false;
    }

    net::SocketHandle s_;
    // Held by reference, so the options must outlive the stream; Exchange passes its connection's
    // own.
    const HttpOptions& options_;
    std::unique_ptr<SSL_CTX, SslFree> ctx_;
    // Null on a plain connection; WriteAll and ReadAll test it to choose between TLS and the bare
    // socket.
    std::unique_ptr<SSL, SslFree> ssl_;
};

// Matches the name in any letter case and looks for value anywhere after the colon. Only the
// line's text is lowercased for that search, so value must be given in lower case.
bool HeaderIs(std::string_view line, std::string_view name, std::string_view value) {
    if (line.size() < name.size() + 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    if (line[name.size()] != ':') return false;
    std::string rest(line.substr(name.size() + 1));
    for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return rest.find(value) != std::string::npos;
}

// Each pass reads a hex size line, then that many bytes and their CRLF. For "4\r\nabcd\r\n0\r\n"
// the first pass appends abcd and moves at from 3 to 9; the second reads size 0 and ends. A
// damaged body leaves out untouched, as it is assigned only at the end.
bool DecodeChunked(std::string_view in, std::string* out) {
    std::string decoded;
    size_t at = 0;
    for (;;) {
        const size_t lineEnd = in.find("\r\n", at);
        if (lineEnd == std::string_view::npos) return false;
        size_t size = 0;
        size_t digits = 0;
        // Stops at the first non-hex character, which skips a chunk extension: "1A;x=1" gives 1 *
        // 16 + 10 = 26.
        for (size_t i = at; i < lineEnd && std::isxdigit(static_cast<unsigned char>(in[i])); ++i, ++digits) {
            // Refuses a size whose next multiplication by 16 would overflow.
            if (size > (SIZE_MAX >> 4)) return false;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i])));
            size = size * 16 + static_cast<size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        // Without this, a line with no digits would pass for the final chunk of size 0.
        if (digits == 0) return false;
        at = lineEnd + 2;
        if (size == 0) break;  // trailers, if any, are not kept
        if (in.size() - at < size + 2 || in.substr(at + size, 2) != "\r\n") return false;
        decoded.append(in.substr(at, size));
        at += size + 2;
    }
    *out = std::move(decoded);
    return true;
}

}  // namespace

ParsedUrl ParseUrl(std::string_view url) {
    ParsedUrl parsed;
    std::string_view rest;
    if (url.starts_with("http://")) {
        parsed.port = 80;
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        parsed.port = 443;
        parsed.tls = true;
        rest = url.substr(8);
    } else {
        return {};
    }
    const size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    parsed.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        // A colon with no digits after it gives port 0, which Exchange refuses.
        parsed.port = std::atoi(std::string(host.substr(colon + 1)).c_str());
        host = host.substr(0, colon);
    }
    parsed.host = std::string(host);
    return parsed;
}

// All three numbers must be read: "HTTP/1.1 404 Not Found" gives 404, but "HTTP/2 200" gives 0 for
// want of a minor version.
uint32_t HttpResponse::Status() const {
    unsigned major = 0, minor = 0, code = 0;
    if (headers.empty() || std::sscanf(headers[0].c_str(), "HTTP/%u.%u %u", &major, &minor, &code) != 3) return 0;
    return code;
}

// Lines up to the first empty one become headers and the rest is the body. A line may end in CRLF,
// a lone CR or a lone LF.
bool SplitResponse(std::string_view bytes, HttpResponse* response) {
    response->headers.clear();
    response->body.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", at);
        const std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        // Steps over the LF of a CRLF pair, which would otherwise read as an empty line and end
        // the headers after the first one.
        if (end != std::string_view::npos && bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
        at = next;
        if (line.empty()) break;
        response->headers.emplace_back(line);
    }
    const std::string_view body = bytes.substr(std::min(at, bytes.size()));
    // Entry 0 is the status line, so the search starts at 1. When decoding fails, the headers stay
    // filled although the result is false.
    for (size_t i = 1; i < response->headers.size(); ++i) {
        if (HeaderIs(response->headers[i], "transfer-encoding", "chunked")) return DecodeChunked(body, &response->body);
    }
    response->body = std::string(body);
    return true;
}

std::string HttpConnection::BuildGet(const ParsedUrl& url, std::string_view body,
                                     const std::vector<std::string>& extraHeaders, bool keepAlive) {
    std::string r = "GET " + url.path + " HTTP/1.1\r\nUser-Agent: vyr\r\nHost: " + url.host + "\r\nAccept: */*\r\n";
    if (!keepAlive) r += "Connection: close\r\n";
    if (!body.empty()) {
        r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        r += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    // Each entry is a whole "Name: value" line without its line end, which is added here.
    for (const std::string& line : extraHeaders) r += line + "\r\n";
    r += "\r\n";
    r += body;
    return r;
}

std::string HttpConnection::BuildPost(const ParsedUrl& url, std::string_view body,
                                      const std::vector<std::string>& extraHeaders, bool keepAlive, bool oauthHeader,
                                      std::string_view multipart) {
    std::string r = "POST " + url.path + " HTTP/1.1\r\nHost: " + url.host + "\r\nAccept: */*\r\n";
    if (!keepAlive) r += "Connection: close\r\n";
    // In this mode body holds the OAuth parameters, which go into the Authorization header, and
    // the length is that of the multipart content.
    if (oauthHeader) {
        r += "Content-Length: " + std::to_string(multipart.size()) + "\r\n";
        r += std::string("Content-Type: multipart/form-data; boundary=") + kBoundary + "\r\n";
    } else {
        r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        r += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    for (const std::string& line : extraHeaders) r += line + "\r\n";
    if (oauthHeader) {
        r += "Authorization: OAuth ";
        // Turns a=1&b=2 into a="1", b="2": each = opens a quote, each & closes it, and the last
        // quote is closed after the loop. A literal = or & within a value must therefore arrive
        // percent-encoded.
        for (char c : body) {
            if (c == '=') {
                r += "=\"";
            } else if (c == '&') {
                r += "\", ";
            } else {
                r += c;
            }
        }
        r += "\"\r\n";
    }
    r += "\r\n";
    r += multipart.empty() ? body : multipart;
    return r;
}

// Clears the response first, so a failure before any reply leaves the headers empty, which is how
// HttpPostText recognises it.
bool HttpConnection::Exchange(const ParsedUrl& url, const std::string& request, HttpResponse* response) {
    *response = HttpResponse{};
    if (url.host.empty() || url.port <= 0 || url.port > 65535) return false;
    uint8_t addr[4];
    std::string error;
    // An address literal skips the resolver.
    if (!net::ParseIpv4(url.host.c_str(), addr) && !net::GetResolver().ResolveIpv4(url.host.c_str(), addr, &error)) {
        return false;
    }
    SocketCloser socket{net::CreateTcpSocket()};
    if (socket.s == net::kInvalidSocket) return false;
    if (!ConnectWithin(socket.s, addr, static_cast<uint16_t>(url.port), options_.connectTimeoutMs)) return false;
    Stream stream(socket.s, options_);
    if (url.tls && !stream.StartTls(url.host)) return false;
    if (!stream.WriteAll(request)) return false;
    std::string received;
    const bool complete = stream.ReadAll(&received);
    stream.Close();
    if (!complete) return false;
    // A peer that closes without sending a header line counts as a failure.
    return SplitResponse(received, response) && !response->headers.empty();
}

bool HttpConnection::Get(std::string_view url, std::string_view body, const std::vector<std::string>& extraHeaders,
                         HttpResponse* response, bool keepAlive) {
    const ParsedUrl parsed = ParseUrl(url);
    return Exchange(parsed, BuildGet(parsed, body, extraHeaders, keepAlive), response);
}

bool HttpConnection::Post(std::string_view url, std::string_view body, const std::vector<std::string>& extraHeaders,
                          HttpResponse* response, bool keepAlive, bool oauthHeader) {
    const ParsedUrl parsed = ParseUrl(url);
    // Taken out before the exchange, so an upload is sent at most once and a retry needs
    // SetMultipartBody again. The clear matters because a moved-from string has unspecified
    // content.
    const std::string multipart = std::move(g_multipartBody);
    g_multipartBody.clear();
    return Exchange(parsed, BuildPost(parsed, body, extraHeaders, keepAlive, oauthHeader, multipart), response);
}

std::string HttpGetText(std::string_view url, std::string_view body, const HttpOptions& options) {
    HttpConnection connection(options);
    HttpResponse response;
    // Passing keepAlive as false asks the server to close after its reply, the event that ends
    // ReadAll. A failed request and an empty 200 reply look the same to the caller.
    if (!connection.Get(url, body, {}, &response, false) || response.Status() != 200) return {};
    return response.body;
}

std::string HttpPostText(std::string_view url, std::string_view body, bool keepAlive, bool oauthHeader,
                         std::string* errorBody, const HttpOptions& options) {
    HttpConnection connection(options);
    HttpResponse response;
    // The headers, not the return value, tell whether a reply came. One with a damaged chunked
    // body still has headers, so it sets errorBody to an empty string.
    connection.Post(url, body, {}, &response, keepAlive, oauthHeader);
    if (response.headers.empty()) return {};
    if (response.Status() == 200 && !response.body.empty()) return response.body;
    if (errorBody) *errorBody = response.body;
    return {};
}

void SetMultipartBody(std::string_view body) { g_multipartBody = std::string(body); }
