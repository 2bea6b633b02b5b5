#pragma once
// Helpers of the character description loader: the value texts of its key
// lines, and the model category of a description's attribute archive.
#include <cstdint>

// 0 map, 1 map object, 2 effect, 3 character, 4 monster, 5 NPC,
// 6 marionette, 7 furniture, 8 other, -1 none.
int32_t ModelCategoryOfArchive(int32_t archive);

// atoi / atof of the whole value text (0 without a leading number).
bool DescValueToBool(const char* value);
int32_t DescValueToInt(const char* value);
double DescValueToFloat(const char* value);

struct DescFloat4 {
    float v[4] = {};
};
// Four components of "(a,b,c,d)": the first and last characters are
// dropped, the rest is split at commas, wrapping to the start when fewer
// than four are given. A null or empty value gives four zeros.
DescFloat4 DescValueToFloat4(const char* value);

// Turns every '/' up to the closing delimiter into '\', cuts the text at the
// first open and the next close delimiter, and answers the part between
// them (the text's end when there is no opening delimiter; the rest of the
// text when there is no closing one). Writes into the text.
char* ExtractDelimitedPath(char* text, char open, char close);
