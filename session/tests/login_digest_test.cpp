/*
 * Checks the login digests and the password text against OpenSSL as the reference. The expected
 * SHA-1 values are taken over strings written out in the tests, so they pin down how the input is
 * joined as well as the hash. The credentials are global: they are set before the password text is
 * read and cleared at the end.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "core/util/md5_hex_string.h"
#include "session/login_digest.h"
#include "session/server_link.h"

namespace {

std::string OpenSslHex(const EVP_MD* md, const std::string& input) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EXPECT_EQ(EVP_Digest(input.data(), input.size(), out, &n, md, nullptr), 1);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < n; ++i) {
        // Two lower-case digits per byte with a leading zero, and a third character for the
        // terminator.
        std::snprintf(two, sizeof two, "%02x", out[i]);
        hex += two;
    }
    return hex;
}

struct DigestCase {
    int32_t c1;
    std::string password;
    int32_t c2;
    std::string input;  // what the digest is taken over
};

TEST(LoginDigestTest, ChallengeDigestMatchesOpenSslSha1) {
    const std::string longText(200, 'p');
    // The numbers are written in decimal with their sign and no separator: -5, "abc" and 17 give
    // "-5abc17". With this long text, "12" and 125 letters already fill the 127 bytes.
    const DigestCase cases[] = {
        {-5, "abc", 17, "-5abc17"},
        {0, "", 0, "00"},
        {2147483647, "900150983cd24fb0d6963f7d28e17f72", -2147483647 - 1,
         "2147483647900150983cd24fb0d6963f7d28e17f72-2147483648"},
        // The input is cut to 127 bytes: the second number falls away.
        {12, longText, 34, ("12" + longText).substr(0, 127)},
    };
    for (const DigestCase& c : cases) {
        // A SHA-1 has 20 bytes, so 40 digits and the terminator.
        char digest[41];
        BuildLoginDigest(c.c1, c.password.c_str(), c.c2, digest);
        EXPECT_EQ(std::string(digest), OpenSslHex(EVP_sha1(), c.input)) << c.input;
        EXPECT_EQ(digest[40], '\0');
    }
}

TEST(LoginDigestTest, PortalDigestPutsTheCodeFirst) {
    char digest[kLoginDigestSize];
    BuildPortalLoginDigest('K', -7, "key123", 99, digest);
    EXPECT_EQ(std::string(digest), OpenSslHex(EVP_sha1(), "K-7key12399"));
}

TEST(LoginDigestTest, PasswordTextIsTheMd5HexOrTheSingleSignOnText) {
    const std::string passwords[] = {"", "abc", "pässwörd", std::string(300, 'z')};
    for (const std::string& p : passwords) {
        EXPECT_EQ(std::string(Md5HexString(p.c_str())), OpenSslHex(EVP_md5(), p));
        SetLoginCredentials("player1", p);
        EXPECT_EQ(GetLoginPasswordText(false), OpenSslHex(EVP_md5(), p));
        EXPECT_EQ(GetLoginPasswordText(true), p);
        EXPECT_EQ(GetLoginUserId(), "player1");
    }
    ClearLoginCredentials();
    EXPECT_EQ(GetLoginPasswordText(true), "");
    EXPECT_EQ(GetLoginUserId(), "");
}

}  // namespace
