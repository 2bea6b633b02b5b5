#pragma once
// A small blocking HTTP/1.1 client for the social posting: one request per
// connection, plain or over TLS, the response read until the peer closes.
// TLS verifies the server's certificate chain and host name and sends the
// host name (SNI); connecting, sending and receiving each have a time-out;
// chunked bodies are decoded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ParsedUrl {
    std::string host;
    int32_t port = 0;
    std::string path;
    bool tls = false;
};

// "http://host[:port]/path" or "https://..."; any other scheme gives an
// empty host and port 0.
ParsedUrl ParseUrl(std::string_view url);

struct HttpOptions {
    uint32_t connectTimeoutMs = 10000;
    uint32_t ioTimeoutMs = 30000;
    // PEM file of the certificates to trust; empty: the system's store.
    std::string trustedCertificates;
    // Largest response kept; a longer one fails the request.
    size_t maxResponseBytes = 16 * 1024 * 1024;
};

struct HttpResponse {
    std::vector<std::string> headers;  // the status line first
    std::string body;
    // The status code of the first line, 0 without one.
    uint32_t Status() const;
};

class HttpConnection {
public:
    explicit HttpConnection(HttpOptions options = {}) : options_(std::move(options)) {}

    // False when nothing or not all of the request could be sent, or no
    // complete response came back.
    bool Get(std::string_view url, std::string_view body, const std::vector<std::string>& extraHeaders,
             HttpResponse* response, bool keepAlive);
    bool Post(std::string_view url, std::string_view body, const std::vector<std::string>& extraHeaders,
              HttpResponse* response, bool keepAlive, bool oauthHeader);

    // The request bytes Get and Post send (the multipart body included).
    static std::string BuildGet(const ParsedUrl& url, std::string_view body,
                                const std::vector<std::string>& extraHeaders, bool keepAlive);
    static std::string BuildPost(const ParsedUrl& url, std::string_view body,
                                 const std::vector<std::string>& extraHeaders, bool keepAlive, bool oauthHeader,
                                 std::string_view multipart);

private:
    bool Exchange(const ParsedUrl& url, const std::string& request, HttpResponse* response);

    HttpOptions options_;
};

// Splits received bytes into header lines and body, decoding a chunked body;
// false for a damaged chunked body.
bool SplitResponse(std::string_view bytes, HttpResponse* response);

// The body of a 200 reply, else empty.
std::string HttpGetText(std::string_view url, std::string_view body, const HttpOptions& options = {});
// The body of a 200 reply with a body; otherwise empty, and the received body
// goes to errorBody (left alone when no reply came at all).
std::string HttpPostText(std::string_view url, std::string_view body, bool keepAlive, bool oauthHeader,
                         std::string* errorBody = nullptr, const HttpOptions& options = {});
// The multipart upload the next POST sends (then forgotten).
void SetMultipartBody(std::string_view body);
