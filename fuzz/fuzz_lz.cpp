// Unpacker of LZ records fed arbitrary bytes.
// Input: two bytes (little-endian) give the unpacked size, the rest is the
// packed record. The destination is exactly that size, so any write or read
// outside either buffer trips the sanitizer. When the size field's top bit is
// set, the packed part is instead packed by the test packer and must unpack
// to itself.
// fuzz-deps: core_archive tools
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/archive/lz_decoder.h"
#include "tools/lz_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned field = data[0] | (data[1] << 8);
    const uint8_t* body = data + 2;
    const size_t body_size = size - 2;
    if (field & 0x8000u) {
        const std::vector<uint8_t> original(body, body + body_size);
        const std::vector<uint8_t> packed = tools::PackLzRecord(original);
        std::vector<uint8_t> out(original.size());
        if (!DecodeLzRecord(packed.data(), packed.size(), out.data(), out.size()) || out != original) {
            std::abort();
        }
        return 0;
    }
    std::vector<uint8_t> out(field);
    const std::vector<uint8_t> packed(body, body + body_size);
    DecodeLzRecord(packed.data(), packed.size(), out.data(), out.size());
    return 0;
}
