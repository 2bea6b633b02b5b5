// The field readers over arbitrary records: a chain of nmw_get_* calls
// chosen by the first bytes of the input runs over the rest until the first
// refusal, into outputs of exactly the capacity given, so a read past the
// record or a write past an output is seen. A field read back is pushed again
// and must give the same wire bytes. The typed field-list reader runs over
// the same record.
// fuzz-deps: nmw
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nmw/pack.h"

namespace {

constexpr size_t kScript = 6;

// Pushes the elements read back and compares with the record's bytes when
// the count was in its shortest form.
template <typename T, typename Push>
void CheckPush(const uint8_t* record, int at, int end, const T* values, int n, Push push) {
    if (record[at] >= 253 && n <= 252) return;
    std::vector<uint8_t> again(static_cast<size_t>(end - at));
    const int r = push(again.data(), 0, static_cast<int>(again.size()), values, n);
    if (r != end - at || std::memcmp(again.data(), record + at, again.size()) != 0) std::abort();
}

// One field at *at; false at the first refusal.
bool Step(uint8_t op, const uint8_t* rec, int len, int* at) {
    const int cap = op >> 3;  // 0..31 elements
    int n = cap;
    int r = -1;
    switch (op & 7) {
        case 0: {
            uint8_t v;
            r = nmw_get_u8(rec, len, *at, &v);
            break;
        }
        case 1: {
            uint16_t v;
            r = nmw_get_u16(rec, len, *at, &v);
            break;
        }
        case 2: {
            uint64_t v;
            r = nmw_get_u64(rec, len, *at, &v);
            break;
        }
        case 3: {
            std::vector<uint8_t> out(static_cast<size_t>(cap));
            r = nmw_get_bytes(rec, len, *at, out.data(), &n);
            if (r >= 0) CheckPush(rec, *at, r, out.data(), n, [](uint8_t* b, int i, int c, const uint8_t* v, int k) {
                    return nmw_push_bytes(b, i, c, v, k);
                });
            break;
        }
        case 4: {
            std::vector<uint16_t> out(static_cast<size_t>(cap));
            r = nmw_get_u16_array(rec, len, *at, out.data(), &n);
            if (r >= 0) CheckPush(rec, *at, r, out.data(), n, nmw_push_u16_array);
            break;
        }
        case 5: {
            std::vector<uint32_t> out(static_cast<size_t>(cap));
            r = nmw_get_u32_array(rec, len, *at, out.data(), &n);
            if (r >= 0) CheckPush(rec, *at, r, out.data(), n, nmw_push_u32_array);
            break;
        }
        case 6: {
            std::vector<uint64_t> out(static_cast<size_t>(cap));
            r = nmw_get_u64_array(rec, len, *at, out.data(), &n);
            if (r >= 0) CheckPush(rec, *at, r, out.data(), n, nmw_push_u64_array);
            break;
        }
        default: {
            // Strings into buffers of (cap & 7) + 1 bytes each, four of them.
            const int size = (cap & 7) + 1;
            std::vector<std::vector<char>> bufs(4, std::vector<char>(static_cast<size_t>(size)));
            char* slots[4] = {bufs[0].data(), bufs[1].data(), bufs[2].data(), bufs[3].data()};
            n = cap >> 3;  // 0..3 buffers
            r = nmw_get_string_array(rec, len, *at, slots, &n, size);
            if (r >= 0) {
                for (int i = 0; i < n; ++i) {
                    if (std::strlen(slots[i]) >= static_cast<size_t>(size)) std::abort();
                }
            }
            break;
        }
    }
    if (r < 0) return false;
    if (r <= *at && (op & 7) < 3) std::abort();  // fixed fields always advance
    if (r > len) std::abort();
    *at = r;
    return true;
}

// Bytes of storage a descriptor of this type and capacity needs.
size_t Storage(int32_t type, uint32_t capacity) {
    if (type <= NMW_FIELD_U64) return 8;
    if (type >= NMW_FIELD_STRINGS_C8) return (capacity + 1) * sizeof(const char*);
    static const size_t kElement[] = {1, 2, 4, 8};
    return capacity * kElement[(type - NMW_FIELD_BYTES_C8) / 3];
}

void FieldList(const uint8_t* script, const uint8_t* rec, int len) {
    NmwFieldDesc fields[kScript];
    std::unique_ptr<uint8_t[]> store[kScript];
    for (size_t i = 0; i < kScript; ++i) {
        const int32_t type = script[i] % 19;  // 18 is no type
        const uint32_t capacity = script[i] >> 5;  // 0..7
        store[i] = std::make_unique<uint8_t[]>(type < 18 ? Storage(type, capacity) : 0);
        fields[i] = NmwFieldDesc{type, capacity, 0, store[i].get()};
    }
    const int r = nmw_unpack_fields(fields, static_cast<int>(kScript), rec, len);
    if (r > len) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kScript) return 0;
    // The record gets its own allocation of exactly its length.
    const std::vector<uint8_t> record(data + kScript, data + size);
    const uint8_t* rec = record.empty() ? nullptr : record.data();
    const int len = static_cast<int>(record.size());
    uint8_t dummy = 0;
    int at = 0;
    for (int i = 0; i < 64 && at < len; ++i) {
        if (!Step(data[static_cast<size_t>(i) % kScript], rec != nullptr ? rec : &dummy, len, &at)) break;
    }
    uint32_t high = 0;
    uint32_t low = 0;
    if (len > 0) nmw_unpack_length(rec, len, &high, &low);
    FieldList(data, rec != nullptr ? rec : &dummy, len);
    return 0;
}
