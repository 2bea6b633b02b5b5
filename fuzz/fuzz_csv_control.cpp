// The line-by-line csv file reader over arbitrary file contents.
// fuzz-deps: core_csv
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/csv/csv_control.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The path is formatted on the first call and kept, so later inputs in the same process overwrite
// one file.
std::string FileName() {
    static const std::string name = [] {
        char buffer[L_tmpnam + 32];
        std::snprintf(buffer, sizeof buffer, "/tmp/fuzz_csv_control_%p.csv", static_cast<void*>(buffer));
        return std::string(buffer);
    }();
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = FileName();
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return 0;
    // Empty input skips the write but still leaves a zero-byte file for Open.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    CCSVControl control;
    if (control.Open(name.c_str())) {
        size_t lines = 0;
        do {
            std::string field;
            // On a line with fewer than 64 fields, NextField also runs past the last one, and its
            // result must still pass both checks.
            for (int i = 0; i < 64; ++i) {
                control.NextField(field);
                Check(field.size() < CCSVControl::kLineBufferSize);
                Check(field.find(',') == std::string::npos);
            }
            ++lines;
        } while (control.ReadLine());
        // The first pass counts before any ReadLine, so an empty file that opened would test 1 <=
        // 0 and abort.
        Check(lines <= size);
    }
    std::remove(name.c_str());
    return 0;
}
