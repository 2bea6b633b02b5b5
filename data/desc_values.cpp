/*
 * Turns the value texts of a description into flags, numbers, four-float tuples and path pieces,
 * and finds a model category by searching a small fixed table. The flag converter goes through the
 * integer one, and both float converters test for null themselves. The path cutter edits the
 * caller's buffer and returns a pointer into it, so its result lives only as long as that buffer.
 */
#include "data/desc_values.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/table_reader.h"

namespace {

struct ArchiveCategory {
    int32_t archive;
    int32_t category;
};

// Several archives share category 3, so a category cannot be turned back into one archive.
constexpr ArchiveCategory kCategories[] = {
    {21, 0}, {25, 1}, {82, 2}, {29, 3}, {34, 3}, {38, 3}, {42, 3}, {46, 3}, {50, 3}, {54, 3}, {58, 3},
    {62, 3}, {66, 3}, {70, 3}, {74, 3}, {78, 3}, {86, 4}, {90, 4}, {94, 5}, {98, 6}, {117, 7}, {112, 8},
};

}  // namespace

int32_t ModelCategoryOfArchive(int32_t archive) {
    for (const ArchiveCategory& c : kCategories) {
        if (c.archive == archive) return c.category;
    }
    return -1;
}

bool DescValueToBool(const char* value) { return DescValueToInt(value) != 0; }

int32_t DescValueToInt(const char* value) { return TableAtoi(value); }

double DescValueToFloat(const char* value) { return value ? std::atof(value) : 0.0; }

DescFloat4 DescValueToFloat4(const char* value) {
    DescFloat4 out;
    const size_t length = value ? std::strlen(value) : 0;
    if (length < 2) return out;
    const std::string inner(value + 1, length - 2);
    size_t start = 0;
    for (float& component : out.v) {
        const size_t comma = inner.find(',', start);
        const std::string part = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        component = static_cast<float>(std::atof(part.c_str()));
        // Going back to 0 after the last part repeats a short list: "(1,2)" fills 1, 2, 1, 2.
        // After a trailing comma start equals the length, which substr still accepts, and the
        // empty part reads as 0.
        start = comma == std::string::npos ? 0 : comma + 1;
    }
    return out;
}

char* ExtractDelimitedPath(char* text, char open, char close) {
    if (text == nullptr) return nullptr;
    const size_t length = std::strlen(text);
    if (length == 0) return text;
    size_t i = 0;
    bool opened = false;
    for (; i < length; ++i) {
        if (text[i] == '/') text[i] = '\\';
        if (text[i] == open) {
            // Stepping past the cut keeps the second loop from meeting this character again, so
            // open and close may be the same one.
            text[i++] = 0;
            opened = true;
            break;
        }
    }
    if (!opened) return text + length;
    char* result = text + i;
    for (; i < length; ++i) {
        if (text[i] == '/') text[i] = '\\';
        if (text[i] == close) {
            text[i] = 0;
            break;
        }
    }
    return result;
}
