/*
 * Turns a URL into a signed OAuth request. Splitting undoes the percent-encoding, so the parameter
 * array holds raw text, and serialising encodes names and values afresh; a parameter that arrives
 * in different encodings is therefore signed in one form. Signing adds the protocol parameters to
 * the caller's array, sorts everything behind the base URL, hashes method, URL and query together,
 * and appends the signature last. Apart from constants there is no shared state.
 */
#include "media/oauth.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>

namespace {

constexpr std::string_view kUnreserved = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_~.-";
// These characters are all in kUnreserved too, so a nonce passes through UrlEscape unchanged.
constexpr std::string_view kNonceAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// The first token of a URL: a host without a path gets "/", and the first
// ":80/" becomes "/".
void NormaliseBaseUrl(std::string& url) {
    const size_t scheme = url.find(":/");
    if (scheme == std::string::npos) return;
    size_t host = scheme + 1;
    while (host < url.size() && url[host] == '/') ++host;
    if (url.find('/', host) == std::string::npos) url += '/';
    const size_t port = url.find(":80/");
    if (port != std::string::npos) url.erase(port, 3);
}

// The sort key of an element: its encoded name and encoded value.
std::pair<std::string, std::string> SortKey(const std::string& element) {
    // Comparing name and value as a pair differs from comparing whole elements: "a=1" sorts before
    // "a-b=1" here, although '-' comes before '=' in ASCII.
    const size_t eq = element.find('=');
    if (eq == std::string::npos) return {UrlEscape(element), std::string()};
    return {UrlEscape(std::string_view(element).substr(0, eq)), UrlEscape(std::string_view(element).substr(eq + 1))};
}

std::string SerializeElement(const std::string& element, bool quoted) {
    const size_t eq = element.find('=');
    // A bare name is sent encoded as well, so no raw byte reaches the URL.
    if (eq == std::string::npos) return UrlEscape(element) + "=";
    // Only the first '=' divides name and value. Later ones belong to the value and go out as %3D,
    // as the padding of a Base64 signature does.
    const std::string value = UrlEscape(std::string_view(element).substr(eq + 1));
    return UrlEscape(std::string_view(element).substr(0, eq)) + "=" + (quoted ? "\"" + value + "\"" : value);
}

}  // namespace

std::string UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (kUnreserved.find(c) != std::string_view::npos) {
            out += c;
        } else {
            // Where char is signed, bytes from 0x80 up would give a negative index without this
            // cast. 0xE9 splits into 14 and 9, hence "%E9".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits behind it is copied as it stands, so "50%" and "%zz" come
        // through unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

OAuthParams OAuthSplitParams(std::string_view url, int32_t flags) {
    std::string copy(url);
    // This has to happen before the unescaping, so that an encoded plus, "%2B", still ends up as
    // '+'.
    if (flags & kOAuthPlusIsSpace) std::replace(copy.begin(), copy.end(), '+', ' ');
    OAuthParams params;
    size_t start = 0;
    while (start <= copy.size()) {
        const size_t end = copy.find_first_of("&?", start);
        std::string token = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? copy.size() + 1 : end + 1;
        // An old signature must not enter the new base string. The '=' in the prefix keeps
        // oauth_signature_method from matching.
        if (token.empty() || StartsWithNoCase(token, "oauth_signature=")) continue;
        // Byte 0x01 stands for an ampersand inside a value. It is swapped after the split, so it
        // cannot cut the token in two.
        if (!(flags & kOAuthKeepSoh)) std::replace(token.begin(), token.end(), '\x01', '&');
        token = UrlUnescape(token);
        if (params.empty() && token.find(":/") != std::string::npos) NormaliseBaseUrl(token);
        params.push_back(std::move(token));
    }
    return params;
}

// mode is a set of bits: 1 leaves out the oauth_ and x_oauth_ parameters, 2 keeps just those and
// element 0, and 4 puts values in double quotes. Starting with first = 1 gives the query without
// the base URL.
std::string OAuthSerialize(const OAuthParams& params, size_t first, char separator, int32_t mode) {
    std::string out;
    bool needSeparator = false;
    for (size_t i = first; i < params.size(); ++i) {
        const std::string& element = params[i];
        const bool isOAuth = element.starts_with("oauth_") || element.starts_with("x_oauth_");
        if ((mode & 1) && isOAuth) continue;
        if ((mode & 2) && !isOAuth && i != 0) continue;
        if (i == 0 && element.find(":/") != std::string::npos) {
            out += element;
            out += '?';
            needSeparator = false;
            continue;
        }
        if (needSeparator) out += separator;
        out += SerializeElement(element, (mode & 4) != 0);
        needSeparator = true;
    }
    return out;
}

// An empty text still gets its separator, so a consumer secret without a token secret yields
// "secret&". A finished query is encoded a second time here: "a=1&b=2" becomes "a%3D1%26b%3D2".
std::string OAuthJoinEscaped(std::initializer_list<std::string_view> texts) {
    std::string out;
    bool first = true;
    for (std::string_view text : texts) {
        if (!first) out += '&';
        out += UrlEscape(text);
        first = false;
    }
    return out;
}

std::string OAuthNonce() {
    // One byte picks the length, 15 plus 0 to 15, and up to 30 more pick the characters. If the
    // random source fails, the result is empty.
    uint8_t random[31];
    if (RAND_bytes(random, sizeof(random)) != 1) return {};
    const size_t length = 15 + random[0] % 16;
    std::string nonce;
    for (size_t i = 0; i < length; ++i) nonce += kNonceAlphabet[random[i + 1] % kNonceAlphabet.size()];
    return nonce;
}

bool OAuthParamExists(const OAuthParams& params, std::string_view name) {
    // Element 0 is the base URL and is not searched. The '=' must follow the name directly, so a
    // bare name or a longer name with the same start does not count.
    for (size_t i = 1; i < params.size(); ++i) {
        const std::string& element = params[i];
        if (element.size() > name.size() && element.starts_with(name) && element[name.size()] == '=') return true;
    }
    return false;
}

void HmacSha1(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength, uint8_t digest[20]) {
    unsigned int length = 20;
    HMAC(EVP_sha1(), key, static_cast<int>(keyLength), data, dataLength, digest, &length);
}

std::string Base64Encode(const uint8_t* bytes, size_t length) {
    // EVP_EncodeBlock writes four characters for each started group of three bytes and then a NUL,
    // hence the extra byte: a 20-byte digest needs 28 + 1. The resize cuts the NUL off again.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(length));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string HmacSha1Base64(std::string_view data, std::string_view key) {
    uint8_t digest[20];
    HmacSha1(reinterpret_cast<const uint8_t*>(key.data()), key.size(), reinterpret_cast<const uint8_t*>(data.data()),
             data.size(), digest);
    return Base64Encode(digest, sizeof(digest));
}

std::string OAuthSignArray(OAuthParams& params, std::string* postArgs, OAuthMethod method, const char* httpMethod,
                           const OAuthKeys& keys) {
    if (params.empty()) return {};
    std::string verb = httpMethod ? httpMethod : (postArgs ? "POST" : "GET");
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::toupper(c); });

    // A nonce, timestamp or version that the caller already put in the array is kept, so fixed
    // values can be signed.
    if (!OAuthParamExists(params, "oauth_nonce")) params.push_back("oauth_nonce=" + OAuthNonce());
    if (!OAuthParamExists(params, "oauth_timestamp")) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        params.push_back("oauth_timestamp=" + std::to_string(now.count()));
    }
    if (!keys.token.empty()) params.push_back("oauth_token=" + keys.token);
    params.push_back("oauth_consumer_key=" + keys.consumerKey);
    static constexpr const char* kMethodNames[] = {"HMAC-SHA1", "RSA-SHA1", "PLAINTEXT"};
    const int32_t methodIndex = method >= OA_HMAC && method <= OA_PLAINTEXT ? method : OA_HMAC;
    params.push_back(std::string("oauth_signature_method=") + kMethodNames[methodIndex]);
    if (!OAuthParamExists(params, "oauth_version")) params.push_back("oauth_version=1.0");

    // By encoded name, then encoded value: the order the server rebuilds.
    std::sort(params.begin() + 1, params.end(),
              [](const std::string& a, const std::string& b) { return SortKey(a) < SortKey(b); });

    const std::string query = OAuthSerialize(params, 1, '&', 0);
    const std::string base = OAuthJoinEscaped({verb, params[0], query});
    const std::string key = OAuthJoinEscaped({keys.consumerSecret, keys.tokenSecret});
    // With PLAINTEXT the joined secrets are themselves the signature and the base string is not
    // used.
    const std::string signature = method == OA_PLAINTEXT ? key : HmacSha1Base64(base, key);
    params.push_back("oauth_signature=" + signature);

    if (postArgs) {
        *postArgs = OAuthSerialize(params, 1, '&', 0);
        return params[0];
    }
    return OAuthSerialize(params, 0, '&', 0);
}

std::string OAuthSignUrl(std::string_view url, std::string* postArgs, OAuthMethod method, const char* httpMethod,
                         const OAuthKeys& keys) {
    // Without a form body '+' is read as a space and goes out as %20; with one it is kept and goes
    // out as %2B.
    OAuthParams params = OAuthSplitParams(url, postArgs ? 0 : kOAuthPlusIsSpace);
    return OAuthSignArray(params, postArgs, method, httpMethod, keys);
}
