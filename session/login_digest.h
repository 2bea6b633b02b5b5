#pragma once
// The credentials the logins answer their challenges with, and the digest of
// the partner-portal game login (the standard digest is BuildLoginDigest of
// session/server_link.h). The password never travels or stays in memory in
// plain: the store keeps it masked, and every buffer that held it or a
// digest is wiped after use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/server_link.h"

// 40 lower-case hex digits and the ending zero.
inline constexpr int kLoginDigestSize = 41;
// Field caps of the login messages.
inline constexpr int kLoginUserIdMax = 64;
inline constexpr int kLoginDigestMax = 64;
inline constexpr int kHardwareAddressSize = 6;

// The partner-portal form: SHA-1 text of "<code><c1><key><c2>".
void BuildPortalLoginDigest(char code, int32_t challenge1, const char* loginKey, int32_t challenge2,
                            char (&out)[kLoginDigestSize]);

// Zeroes a buffer that held a secret so that the compiler cannot drop it.
void WipeSecret(void* bytes, size_t n);

// What the login dialog stores when the player logs in: the user id (system
// code page bytes) and the typed password. The password is kept masked.
void SetLoginCredentials(const std::string& userId, const std::string& password);
void ClearLoginCredentials();
const std::string& GetLoginUserId();
// True when a password is stored.
bool HasLoginPassword();
// The password text of the standard login: the lower-case MD5 hex text of the
// typed password, or (single sign-on) the password unchanged. Wipe it after use.
std::string GetLoginPasswordText(bool singleSignOn);

// The code character of the partner-portal login (first character of "-s:").
void SetPortalCodeChar(char code);
char GetPortalCodeChar();
