// Process id, random numbers, key material, time differences and OS error
// texts of the middleware.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

#include "nmw/core.h"
#include "nmw/sha1.h"
#include "nmw/sock.h"
#include "platform/net/random.h"
#include "platform/os/process.h"

namespace {

constexpr int kKeySeedBytes = 32;

uint32_t g_pid = 0;

}  // namespace

uint32_t nmw_record_pid() {
    g_pid = platform::GetProcessId();
    return g_pid;
}

void nmw_osdep_poll() {}

// The mask drops the sign bit, so the result lies between 0 and 2147483647. std::random_device
// steps in when the platform source fails.
int nmw_rand() {
    uint32_t value = 0;
    if (!platform::net::GetRandomBytes(&value, sizeof(value))) {
        std::random_device device;
        value = device();
    }
    return static_cast<int>(value & 0x7FFFFFFFu);
}

int nmw_sha1_keygen(char* out, int size) {
    // A short buffer draws a warning but still gets a cut text: a size of 21 yields 20 digits and
    // the NUL.
    if (size <= kSha1TextLength) {
        nmw_log_printf_verbose(
            "Warning:4220 SHA-1 keygen output buffer is smaller than 40byte. It usually needs 40 byte. len:%d\n", size);
    }
    if (out == nullptr || size <= 0) return -1;
    out[0] = '\0';
    // The digits are a secret exponent: they come from the system's
    // cryptographic source only.
    uint8_t seed[kKeySeedBytes];
    if (!platform::net::GetRandomBytes(seed, sizeof(seed))) {
        nmw_log_printf("nmw_sha1_keygen: cannot read the random source\n");
        return -1;
    }
    char text[kSha1TextLength + 1];
    nmw_sha1_text_of(seed, sizeof(seed), text);
    std::memset(seed, 0, sizeof(seed));
    const int n = size - 1 < kSha1TextLength ? size - 1 : kSha1TextLength;
    std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
    std::memset(text, 0, sizeof(text));
    return 0;
}

int64_t nmw_timeval_diff_us(const NmwTimeval* earlier, const NmwTimeval* later) {
    // From 1 s 900000 us to 3 s 100000 us: 2000000 - 800000 = 1200000. The result is negative when
    // later precedes earlier.
    return (later->sec - earlier->sec) * 1000000 + (later->usec - earlier->usec);
}

int nmw_snprintf(char* buffer, size_t size, const char* format, ...) {
    // As with vsnprintf, the result is the length the full text would have, so a value of size or
    // more means it was cut.
    va_list args;
    va_start(args, format);
    const int r = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return r;
}

const char* nmw_os_error_text() {
    // The buffer is shared by all calls, so the next call overwrites the returned text.
    static char text[64];
    // errno is saved first, because the library calls below may change it.
    const int err = errno;
    std::snprintf(text, sizeof(text), "errno:'%s' WSAGetLastError:%d", std::strerror(err), err);
    return text;
}

int nmw_scandir() {
    nmw_log_printf("Fatal:1270 nmw_scandir is not supported on this operating system\n");
    return nmw_set_errno(NMW_ENOTSUPPORTED);
}
