// Item records from game messages: any bytes, at the start and at an index
// chosen by the first byte, must decode or fail without reading past the
// message, and a decoded record's name must stay NUL-ended.
// fuzz-deps: services_util
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "services/util/item_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const int length = static_cast<int>(size);
    ItemRecord record;
    const int starts[2] = {0, size > 0 ? data[0] % length : 0};
    for (int start : starts) {
        const int end = UnpackItemRecord(&record, data, length, start);
        if (end > length) std::abort();
        bool ended = false;
        for (char16_t unit : record.CustomName) ended = ended || unit == u'\0';
        if (!ended) std::abort();
    }
    return 0;
}
