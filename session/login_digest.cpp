/*
 * Keeps the login credentials for the whole process and derives from them what the logins send.
 * The login dialog's input goes into one LoginStores object, with the password masked by
 * MaskedSecret. GetLoginPasswordText unmasks it on demand, and BuildPortalLoginDigest hashes a
 * challenge text of its own. Working buffers are wiped with WipeSecret, but a returned password
 * text is the caller's to wipe.
 */
#include "session/login_digest.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/util/md5_hex_string.h"
#include "nmw/util.h"

namespace {

constexpr int kDigestInputSize = 128;

void Digest(const char* input, int length, char (&out)[kLoginDigestSize]) {
    // On failure the result is an empty string, so callers never read an unset buffer.
    if (nmw_sha1_buffer_checksum(input, length, out, kLoginDigestSize) < 0) out[0] = '\0';
}

// Turns snprintf's result into the number of characters really in the buffer, as snprintf returns
// the length it would have needed. 60 stays 60, 128 or 150 become 127 because the last byte holds
// the zero, and an error gives 0.
int InputLength(int written) {
    if (written < 0) return 0;
    return written < kDigestInputSize ? written : kDigestInputSize - 1;
}

// The typed password, kept XOR-masked with a pad drawn once per process.
class MaskedSecret {
public:
    void Set(const std::string& plain) {
        // Wipes the old bytes before resize, which may move to new memory and leave them behind in
        // the old block.
        Clear();
        masked_.resize(plain.size());
        for (size_t i = 0; i < plain.size(); ++i) masked_[i] = static_cast<unsigned char>(plain[i]) ^ Pad(i);
    }
    std::string Get() const {
        std::string plain(masked_.size(), '\0');
        // The same XOR undoes the mask: 0x41 with pad byte 0x5A is stored as 0x1B, and 0x1B with
        // 0x5A gives 0x41 again.
        for (size_t i = 0; i < masked_.size(); ++i) plain[i] = static_cast<char>(masked_[i] ^ Pad(i));
        return plain;
    }
    bool Empty() const { return masked_.empty(); }
    void Clear() {
        // Wiping has to come first, since clear() only sets the size to 0 and leaves the bytes in
        // memory.
        if (!masked_.empty()) WipeSecret(masked_.data(), masked_.size());
        masked_.clear();
    }

private:
    static unsigned char Pad(size_t i) {
        // Drawn at the first use and then constant. A changing pad would make an already stored
        // password unreadable.
        static const std::vector<unsigned char> pad = [] {
            std::vector<unsigned char> p(256);
            if (RAND_bytes(p.data(), static_cast<int>(p.size())) != 1) {
                for (size_t k = 0; k < p.size(); ++k) p[k] = static_cast<unsigned char>(k * 151u + 17u);
            }
            return p;
        }();
        return pad[i % pad.size()];
    }
    std::vector<unsigned char> masked_;
};

struct LoginStores {
    std::string userId;
    MaskedSecret password;
    char portalCode = 0;
};

LoginStores& Stores() {
    static LoginStores stores;
    return stores;
}

}  // namespace

void WipeSecret(void* bytes, size_t n) {
    if (bytes != nullptr && n != 0) OPENSSL_cleanse(bytes, n);
}

void BuildPortalLoginDigest(char code, int32_t challenge1, const char* loginKey, int32_t challenge2,
                            char (&out)[kLoginDigestSize]) {
    char input[kDigestInputSize];
    const int n = std::snprintf(input, sizeof input, "%c%d%s%d", code, challenge1, loginKey ? loginKey : "",
                                challenge2);
    Digest(input, InputLength(n), out);
    WipeSecret(input, sizeof input);
}

void SetLoginCredentials(const std::string& userId, const std::string& password) {
    Stores().userId = userId;
    Stores().password.Set(password);
}

// The portal code is not cleared and stays until SetPortalCodeChar replaces it.
void ClearLoginCredentials() {
    Stores().userId.clear();
    Stores().password.Clear();
}

const std::string& GetLoginUserId() { return Stores().userId; }

bool HasLoginPassword() { return !Stores().password.Empty(); }

std::string GetLoginPasswordText(bool singleSignOn) {
    std::string plain = Stores().password.Get();
    if (singleSignOn) return plain;
    const char* hex = Md5HexString(plain.c_str());
    // Copied before the wipe below, which destroys the text hex points to.
    std::string text(hex);
    // The hex text is as good as the password: wipe the shared buffer too.
    WipeSecret(const_cast<char*>(hex), text.size());
    WipeSecret(plain.data(), plain.size());
    return text;
}

void SetPortalCodeChar(char code) { Stores().portalCode = code; }
char GetPortalCodeChar() { return Stores().portalCode; }
