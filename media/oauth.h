#pragma once
// OAuth 1.0 request signing (HMAC-SHA1) for the social network service: a
// URL that may carry parameters is split into a parameter array, the
// protocol parameters are added, the array is sorted and signed, and the
// result is serialised as a signed URL (GET) or as a URL and a form body
// (POST).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

enum OAuthMethod : int32_t { OA_HMAC = 0, OA_RSA = 1, OA_PLAINTEXT = 2 };

// Split flags.
inline constexpr int32_t kOAuthPlusIsSpace = 1;
inline constexpr int32_t kOAuthKeepSoh = 2;

// Percent-encoding: every byte outside the unreserved set becomes "%XX".
std::string UrlEscape(std::string_view text);
// "%XX" becomes the byte; everything else ("+" included) is copied.
std::string UrlUnescape(std::string_view text);

// Element 0 is the base URL, every other one "name=value" (raw) or a bare name.
using OAuthParams = std::vector<std::string>;

OAuthParams OAuthSplitParams(std::string_view url, int32_t flags);
std::string OAuthSerialize(const OAuthParams& params, size_t first, char separator, int32_t mode);
std::string OAuthJoinEscaped(std::initializer_list<std::string_view> texts);
// 15 to 30 characters from [a-zA-Z0-9_], from the system's secure random source.
std::string OAuthNonce();
bool OAuthParamExists(const OAuthParams& params, std::string_view name);

struct OAuthKeys {
    std::string consumerKey;
    std::string consumerSecret;
    std::string token;        // empty before authorisation
    std::string tokenSecret;  // empty before authorisation
};

// Signs and serialises the array (which receives the protocol parameters and
// the signature). With postArgs the form body goes there and the base URL is
// returned; without, the whole signed URL. httpMethod may be null.
std::string OAuthSignArray(OAuthParams& params, std::string* postArgs, OAuthMethod method, const char* httpMethod,
                           const OAuthKeys& keys);
std::string OAuthSignUrl(std::string_view url, std::string* postArgs, OAuthMethod method, const char* httpMethod,
                         const OAuthKeys& keys);

void HmacSha1(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength, uint8_t digest[20]);
std::string HmacSha1Base64(std::string_view data, std::string_view key);
std::string Base64Encode(const uint8_t* bytes, size_t length);
