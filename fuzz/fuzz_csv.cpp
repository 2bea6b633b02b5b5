// The csv text parser over arbitrary bytes: indexing, then splitting every
// row both ways and reading every column.
// fuzz-deps: core_csv
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/csv/csv_parser.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the separator; the text is copied so that a read
    // past its end is caught.
    const char separator = static_cast<char>(data[0]);
    std::vector<char> text(data + 1, data + size);
    CCSVParser parser;
    if (!parser.LoadText(text.data(), text.size())) {
        Check(parser.RowCount() == 0);
        return 0;
    }
    Check(parser.RowCount() > 0);
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        for (bool strip : {false, true}) {
            if (!parser.SplitRow(row, strip, separator)) continue;
            Check(parser.ColumnCount() >= 1);
            size_t total = 0;
            for (int32_t k = 0; k < parser.ColumnCount(); ++k) {
                const char* column = parser.GetColumn(k);
                total += std::strlen(column);
                if (strip) Check(std::strchr(column, '"') == nullptr);
                Check(std::strchr(column, '\r') == nullptr && std::strchr(column, '\n') == nullptr);
            }
            Check(total <= text.size());
            Check(parser.GetColumn(parser.ColumnCount())[0] == 0);
        }
    }
    Check(!parser.SplitRow(parser.RowCount(), false, separator));
    return 0;
}
