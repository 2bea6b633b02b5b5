/*
 * Checks OAuth 1.0 signing from the bottom up: the HMAC-SHA1 digest against published vectors,
 * then whole signed URLs and POST bodies, then the escaping, splitting and nonce helpers they rest
 * on. The signing tests put a fixed oauth_nonce and oauth_timestamp in the URL, which keeps the
 * output the same on each run and lets it be compared as text. Passing a body pointer moves the
 * parameters from the URL into the body.
 */
#include "media/oauth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

// The buffer holds two digits and the terminating zero; %02x keeps the leading zero, so 20 bytes
// always give 40 characters.
std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof(two), "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::string Bytes(size_t n, uint8_t value) { return std::string(n, static_cast<char>(value)); }

TEST(OAuth, HmacSha1MatchesTheRfc2202Vectors) {
    std::string counting;
    // The key is the 25 bytes 0x01 to 0x19.
    for (int i = 1; i <= 25; ++i) counting += static_cast<char>(i);
    // The 80-byte keys are longer than SHA-1's 64-byte block, so HMAC hashes them first; the
    // shorter keys are padded with zeros instead.
    const struct {
        std::string key, data;
        const char* digest;
    } cases[] = {
        {Bytes(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {counting, Bytes(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Bytes(20, 0x0c), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {Bytes(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {Bytes(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        uint8_t digest[20];
        HmacSha1(reinterpret_cast<const uint8_t*>(c.key.data()), c.key.size(),
                 reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), digest);
        EXPECT_EQ(Hex(digest, 20), c.digest) << c.data.substr(0, 20);
    }
}

// The order is consumer key, consumer secret, token, token secret. The first and third appear in
// the signed URL, while the two secrets only form the signing key.
OAuthKeys PhotoKeys() { return {"dpx95u4j0o4d8s18", "kd24iq12o263ja94", "nnpp935s01sl7vtp", "pfsferu6ol9j7j98"}; }

TEST(OAuth, SignsTheWorkedExamples) {
    // OAuth Core 1.0's example (with oauth_version); its signature holds "+", "/" and "=".
    const std::string signedUrl = OAuthSignUrl(
        "http://photos.example.net/photos?file=vacation.jpg&size=original&oauth_nonce=kllo9940pd9333jh"
        "&oauth_timestamp=1191242096",
        nullptr, OA_HMAC, "get", PhotoKeys());
    // The parameters come out sorted by name, with the signature appended after them. Its Base64
    // text is escaped for the URL: "+" becomes %2B, "/" becomes %2F and "=" becomes %3D. The
    // method was given as "get" here and as "GET" below with the same result, so its case must not
    // affect the signature.
    EXPECT_EQ(signedUrl,
              "http://photos.example.net/photos?file=vacation.jpg&oauth_consumer_key=dpx95u4j0o4d8s18"
              "&oauth_nonce=kllo9940pd9333jh&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1191242096"
              "&oauth_token=nnpp935s01sl7vtp&oauth_version=1.0&size=original"
              "&oauth_signature=tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D");
    // RFC 5849's example (section 1.2, no oauth_version) over its base string.
    EXPECT_EQ(HmacSha1Base64("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3D"
                             "dpx95u4j0o4d8s18%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26"
                             "oauth_timestamp%3D137131202%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal",
                             OAuthJoinEscaped({"kd24iq12o263ja94", "pfsferu6ol9j7j98"})),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
    // A stale signature in the URL is dropped before signing again.
    EXPECT_EQ(OAuthSignUrl("http://photos.example.net/photos?file=vacation.jpg&size=original&oauth_nonce=kllo9940pd9333jh"
                           "&OAUTH_SIGNATURE=old&oauth_timestamp=1191242096",
                           nullptr, OA_HMAC, "GET", PhotoKeys()),
              signedUrl);
}

TEST(OAuth, PostKeepsThePlusAndGetMakesItASpace) {
    const OAuthKeys keys{"key", "secret", "tok", "toksecret"};
    // The same "a+b" is signed both ways: as a POST body the plus is data and is sent as %2B,
    // while in a GET URL it stands for a space and is sent as %20.
    const char* url = "https://api.example.com/1.1/statuses/update.json?status=a+b&oauth_nonce=n&oauth_timestamp=5";
    std::string body;
    EXPECT_EQ(OAuthSignUrl(url, &body, OA_HMAC, nullptr, keys), "https://api.example.com/1.1/statuses/update.json");
    const std::string expectedStart =
        "oauth_consumer_key=key&oauth_nonce=n&oauth_signature_method=HMAC-SHA1&oauth_timestamp=5&oauth_token=tok"
        "&oauth_version=1.0&status=a%2Bb&oauth_signature=";
    // Only the part up to the signature is fixed here; its value is compared with the GET one
    // below.
    EXPECT_EQ(body.substr(0, expectedStart.size()), expectedStart);
    const std::string get = OAuthSignUrl(url, nullptr, OA_HMAC, nullptr, keys);
    EXPECT_NE(get.find("?oauth_consumer_key=key&"), std::string::npos);
    EXPECT_NE(get.find("&status=a%20b&oauth_signature="), std::string::npos);
    // The two signatures differ: the method and the status text are signed.
    EXPECT_NE(body.substr(body.find("oauth_signature=")), get.substr(get.find("oauth_signature=")));
}

TEST(OAuth, ParametersAndUrlsAreNormalised) {
    // The empty token stands for a client not yet authorised.
    const OAuthKeys keys{"k", "s", "", ""};
    struct {
        const char* url;
        const char* expectedPrefix;
    } cases[] = {
        {"http://example.com?status=&oauth_nonce=n&oauth_timestamp=1", "http://example.com/?oauth_consumer_key=k"},
        {"http://example.com:80/a?b=2&b=1&oauth_nonce=n&oauth_timestamp=1",
         "http://example.com/a?b=1&b=2&oauth_consumer_key=k"},
    };
    for (const auto& c : cases) {
        const std::string signedUrl = OAuthSignUrl(c.url, nullptr, OA_HMAC, nullptr, keys);
        // An empty path becomes "/", the default port 80 is dropped, and the repeated parameter b
        // is ordered by value, 1 before 2.
        EXPECT_EQ(signedUrl.substr(0, std::string(c.expectedPrefix).size()), c.expectedPrefix) << signedUrl;
        EXPECT_EQ(signedUrl.find("oauth_token"), std::string::npos);  // none before authorisation
    }
    // A parameter with an empty value is kept, not dropped.
    EXPECT_NE(OAuthSignUrl(cases[0].url, nullptr, OA_HMAC, nullptr, keys).find("&status=&"), std::string::npos);
    // PLAINTEXT signs with the key itself.
    std::string body;
    // The "&" in the secret is escaped when the key is built, giving "s%261", and a joining "&"
    // precedes the empty token secret. Sending it escapes the result again, so "%" turns into %25
    // and the final "&" into %26.
    OAuthSignUrl("http://example.com/?oauth_nonce=n&oauth_timestamp=1", &body, OA_PLAINTEXT, "POST",
                 {"k", "s&1", "", ""});
    EXPECT_NE(body.find("oauth_signature_method=PLAINTEXT"), std::string::npos);
    EXPECT_EQ(body.substr(body.find("oauth_signature=")), "oauth_signature=s%25261%26");  // "s%261&", sent encoded
}

TEST(OAuth, EscapingAndNonces) {
    // A space becomes %20, not "+", and the unreserved marks "~", ".", "_" and "-" pass through
    // unchanged.
    EXPECT_EQ(UrlEscape("a b+~._-Z9"), "a%20b%2B~._-Z9");
    EXPECT_EQ(UrlEscape("\xC3\xA9&="), "%C3%A9%26%3D");
    // Malformed escapes stay as they are: "%zz" has no hex digits and "%4" has only one before the
    // next "%". Hex digits are read in either case, and "+" is left alone.
    EXPECT_EQ(UrlUnescape("%41+%zz%4%c3%A9"), "A+%zz%4\xC3\xA9");
    // A raw 0x01 byte stands for an "&" inside a value and is turned into one after splitting,
    // while an escaped %01 remains the byte itself. The expected literal is split in two because
    // "\x01b" would be read as one longer hex escape.
    EXPECT_EQ(OAuthSplitParams("x?a=%01b\x01&c", 0), (OAuthParams{"x", "a=\x01" "b&", "c"}));
    // With this flag the raw byte is left in place.
    EXPECT_EQ(OAuthSplitParams("x?a=b\x01", kOAuthKeepSoh), (OAuthParams{"x", "a=b\x01"}));

    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string nonce = OAuthNonce();
        EXPECT_GE(nonce.size(), 15u);
        EXPECT_LE(nonce.size(), 30u);
        // Letters, digits and the underscore need no escaping, so a nonce reads the same in the
        // URL and in the signed text.
        EXPECT_EQ(nonce.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
                  std::string::npos);
        // The set drops duplicates, so its final size counts the distinct nonces.
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 50u);  // not one nonce per second
}

}  // namespace
