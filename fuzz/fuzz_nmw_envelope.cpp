// The middleware's text parsers over arbitrary bytes: the checksum envelope
// reader, header splitting and values, hexadecimal lines, fields and
// unescaping. A valid envelope must read back to its data.
// fuzz-deps: nmw
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        nmw_set_verbose_mode(-1);
        return true;
    }();
    (void)quiet;
    const int len = static_cast<int>(size > 65536 ? 65536 : size);
    const char* text = reinterpret_cast<const char*>(data);

    // Exact-size heap copies so that any read past the input is caught.
    std::vector<uint8_t> out(static_cast<size_t>(len) + 1);
    nmw_sha1_envelope_read(len > 0 ? text : "", len, out.data(), static_cast<int>(out.size()));

    const char* header = nullptr;
    const char* body = nullptr;
    int header_len = 0;
    int body_len = 0;
    if (nmw_split_header(text, len, &header, &header_len, &body, &body_len) == 0) {
        char value[32];
        nmw_header_value(header, header_len, "Content-Length", value, sizeof(value));
        int count = body_len;
        int consumed = 0;
        std::vector<uint8_t> bytes(static_cast<size_t>(body_len) + 1);
        nmw_hex_line_to_bytes(body, body_len, bytes.data(), &count, &consumed);
        if (consumed > body_len || count > body_len) std::abort();
    }

    const std::string line(text, static_cast<size_t>(len));
    std::vector<char> plain(line.size() + 1);
    nmw_unescape_text(plain.data(), static_cast<int>(plain.size()), line.c_str());
    char field[16];
    nmw_copy_nth_field(line.c_str(), ';', len % 5, field, sizeof(field));

    // Round trip: the envelope of the input reads back to the input.
    std::vector<char> envelope(static_cast<size_t>(len) * 2 + len / 32 + 128);
    const int n = nmw_sha1_envelope(data, len, envelope.data(), static_cast<int>(envelope.size()));
    if (n < 0) std::abort();
    std::vector<uint8_t> back(static_cast<size_t>(len) + 1);
    const int r = nmw_sha1_envelope_read(envelope.data(), n, back.data(), static_cast<int>(back.size()));
    if (r != len || (len > 0 && std::memcmp(back.data(), data, static_cast<size_t>(len)) != 0)) std::abort();
    return 0;
}
