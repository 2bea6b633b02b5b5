// Line and string readers of the byte buffers, and the code page 932
// conversions they feed, over arbitrary bytes.
// fuzz-deps: core_memory
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/memory/byte_buffer.h"
#include "core/memory/cl_buffer.h"
#include "core/memory/cl_csv_parser.h"
#include "core/memory/cp932.h"
#include "core/memory/string_table.h"
#include "core/memory/tstring.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads the buffer to its end with one reader chosen per step by the control
// bytes; every successful read must move the cursor forward.
void DrainVnt(const uint8_t* data, size_t size, const uint8_t* control, size_t controlSize) {
    std::vector<uint8_t> bytes(data, data + size);  // exact size: overreads are caught
    vanta::vntBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    char narrow[300];
    char16_t wide[150];
    for (size_t step = 0; step < 4096; ++step) {
        // Without control bytes the step number drives the choice, so the eight readers take turns
        // and the capacity grows every eight steps.
        uint8_t c = controlSize ? control[step % controlSize] : static_cast<uint8_t>(step);
        // The low three bits pick the reader and the high five the capacity: 26 gives reader 2 and
        // 1 + 3 * 9 = 28. The largest, 280 bytes, is 140 wide units and fits both arrays.
        uint32_t capacity = 1 + (c >> 3) * 9;  // 1 .. 280 bytes
        uint32_t before = buffer.Position();
        bool ok = false;
        switch (c & 7) {
            case 0: ok = buffer.ReadLine(narrow, capacity); break;
            case 1: ok = buffer.ReadWLine(wide, capacity); break;
            case 2: ok = buffer.ReadString(narrow, capacity); break;
            case 3: ok = buffer.ReadWString(wide, capacity); break;
            case 4: ok = buffer.GetStringPtr() != nullptr; break;
            case 5: ok = buffer.GetWStringPtr() != nullptr; break;
            case 6: { uint32_t v; ok = buffer.GetU32(v); break; }
            case 7: { vanta::vntFloat4x4 m; ok = buffer.GetMatrix(m); break; }
        }
        Check(buffer.Position() <= buffer.Size());
        if (ok) Check(buffer.Position() > before);
        if (buffer.Remaining() == 0) break;
        // A failed read may leave the cursor where it was, so a failure on every 64th step skips
        // one byte. The check for remaining bytes above keeps this seek within the buffer.
        if (!ok && step % 64 == 63) buffer.Seek(buffer.Position() + 1);
    }
}

void DrainCl(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    cl::clBuffer buffer;
    buffer.Wrap(bytes.data(), static_cast<uint32_t>(bytes.size()));
    char line[256];
    while (buffer.ReadLine(line, sizeof(line))) {
        cl::clCSVParser parser;
        int32_t fields = parser.ParseLine(line, ',');
        Check(fields >= 0 && fields <= parser.Capacity() / 2);
        vanta::vntWString wide;
        // A line that does not convert is passed over; one that does must convert back, though the
        // two texts are not compared.
        if (vanta::MultiByteToWideString(line, -1, wide)) {
            vanta::vntString back;
            Check(vanta::StringToNarrow(wide, back));
        }
    }
}

void Convert(const uint8_t* data, size_t size) {
    const char* text = size != 0 ? reinterpret_cast<const char*>(data) : "";
    int length = static_cast<int>(size);
    int count = ConvertCp932ToUtf16(text, length, nullptr, 0);
    // No character yields more UTF-16 units than it has bytes, so the byte length bounds the
    // count.
    Check(count >= 0 && count <= length);
    std::vector<char16_t> units(static_cast<size_t>(count) + 1);
    Check(ConvertCp932ToUtf16(text, length, units.data(), count + 1) == count);
    // A buffer one unit short must be refused with -1. A count of 1 is left out because its
    // capacity would be 0, which asks for the count instead.
    if (count > 1) Check(ConvertCp932ToUtf16(text, length, units.data(), count - 1) == -1);
    // An odd last byte is dropped: five bytes give two units.
    std::vector<char16_t> wide(size / 2);
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * 2);
    int bytes = ConvertUtf16ToCp932(wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    std::vector<char> narrow(static_cast<size_t>(bytes) + 1);
    Check(ConvertUtf16ToCp932(wide.data(), static_cast<int>(wide.size()), narrow.data(), bytes + 1) == bytes);
    StringArchive archive;
    archive.Build(text, static_cast<uint32_t>(size));
    Check(archive.Size() <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    size_t controlSize = size > 0 ? data[0] % 16 : 0;
    // The control bytes must leave the first byte outside their count, or none are used. With ten
    // bytes starting with 35, 35 % 16 = 3 control bytes follow and the body is the last six.
    if (controlSize >= size) controlSize = 0;
    const uint8_t* body = data + (size > 0 ? 1 + controlSize : 0);
    size_t bodySize = size > 0 ? size - 1 - controlSize : 0;
    DrainVnt(body, bodySize, data + 1, controlSize);
    DrainCl(body, bodySize);
    Convert(body, bodySize);
    return 0;
}
