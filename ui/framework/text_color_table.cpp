/*
 * Turns a small index or an amount of money into an ARGB colour from one constant table.
 * GetAmountColor picks an index by the size of the amount and goes through GetTextColor, which
 * holds the range check for both. Nothing here changes at run time, so calls may come in any
 * order.
 */
#include "ui/framework/text_color_table.h"

#include <cstddef>

// GetTextColor uses the position in the array and does not read the stored index, so each record
// must stay at the place its index names.
const std::array<TextColorRecord, kTextColorCount + 1> TextColorTable = {{
    {0, 0xFFFFFFFF}, {1, 0xFF66FFFF}, {2, 0xFF0099FF}, {3, 0xFF0033FF}, {4, 0xFF6600FF}, {5, 0xFF66FF66},
    {6, 0xFF00CC00}, {7, 0xFFFFFF99}, {8, 0xFFFF9933}, {9, 0xFFFFC480}, {10, 0xFFFF0033}, {11, 0xFFCC00FF},
    {12, 0xFFFF99FF}, {13, 0xFFFFCCFF}, {14, 0xFF808080}, {15, 0xFFFFFF00}, {16, 0xFF404040}, {17, 0xFFC0C0C0},
    {18, 0xFF6BBEF2}, {19, 0xFFF45A70}, {20, 0xFF505050}, {21, 0xFF86411F}, {22, 0xFF009999}, {23, 0xFFFF00FF},
    {24, 0xFFFF5B5D}, {25, 0xFF70FF2B}, {26, 0xFFFF3C64}, {27, 0xFFFF3A3A}, {28, 0xFF63FF63}, {29, 0xFF6EC7FF},
    {30, 0xFF6EC7FF}, {31, 0xFFA757A8}, {32, 0xFFE600E6}, {33, 0xFF63FF63}, {34, 0xFFFF5B5D}, {35, 0xFF009999},
    {36, 0xFF006400}, {37, 0xFF98FF98}, {38, 0xFFFFEE60}, {39, 0xFF4FD1FF}, {40, 0xFFFF3C64}, {41, 0xFF539BFF},
    {42, 0xFF5F5F5F}, {43, 0xFFCFC0C0}, {44, 0xFF00AA00}, {45, 0xFFE9CEBD}, {46, 0xFF86411F}, {47, 0xFF000000},
    {48, 0xFFFFFFFF}, {49, 0xFFFF0000}, {50, 0xFF007E00}, {51, 0xFF000099}, {52, 0xFF009999}, {53, 0xFFFF00FF},
    {54, 0xFF9900CC}, {55, 0xFF00AA00}, {56, 0xFFFF6600}, {57, 0xFF708090}, {58, 0xFFFF6347}, {59, 0xFFEE82EE},
    {60, 0xFFFF0000}, {61, 0xFFFF6347}, {62, 0xFFFF6600}, {63, 0xFF9900CC}, {64, 0xFFEE82EE}, {65, 0xFFFF00FF},
    {66, 0xFF009999}, {67, 0xFF007E00}, {68, 0xFF00AA00}, {69, 0xFF708090}, {70, 0xFFBFBFBF}, {71, 0xFFFFCC00},
    {72, 0xFF0099CC}, {73, 0xFFFFFFFF}, {74, 0xFFF26522}, {75, 0xFF009999}, {76, 0xFF00FFFF}, {77, 0xFFFFFF00},
    {78, 0xFFFF9933}, {79, 0xFFEE82EE}, {80, 0xFF63FF63}, {81, 0xFF7FAFFF}, {82, 0xFF86411F}, {83, 0xFF5A280F},
    {84, 0xFF0F285A}, {85, 0xFFFFFB60}, {86, 0xFF0088FF}, {87, 0xFF9E0E0E}, {88, 0xFFFFFF00}, {89, 0xFFFF0000},
    {90, 0xFF00FF00}, {91, 0xFF888888}, {92, 0xFF00AA00}, {93, 0xFFFFC000}, {94, 0xFFBFBFBF}, {95, 0xFFFF0000},
    {96, 0xFFFFFFFF}, {97, 0xFF00CC00}, {98, 0xFF0099FF}, {99, 0xFFFF99FF}, {100, 0xFFFF9933}, {101, 0xFFFF0033},
    {102, 0xFFCCFF99}, {103, 0xFFCCFFFF}, {104, 0xFFFFCC99}, {105, 0xFFFF9999}, {106, 0xFFFF00FF}, {107, 0xFFFF99FF},
    {-1, 0},
}};

uint32_t GetTextColor(int32_t index) {
    // Keeps out the closing record at 108, whose colour is 0, and negative values, which would
    // become huge positions in the cast.
    if (index < 0 || index >= kTextColorCount) return 0xFFFFFFFF;
    return TextColorTable[static_cast<size_t>(index)].colour;
}

namespace {

// The ten amount colours are text colours 96-105, one per power of ten from 1,000.
constexpr int32_t kFirstAmountColour = 96;
constexpr int32_t kAmountColourCount = 10;

}  // namespace

uint32_t GetAmountColor(int64_t amount) {
    int64_t limit = 1000;
    // Nine limits separate ten colours, so the last one needs no limit. 25,000 fails against 1,000
    // and 10,000, passes at 100,000 and gets index 98. A negative amount is below the first limit
    // and gets 96.
    for (int32_t i = 0; i + 1 < kAmountColourCount; ++i, limit *= 10) {
        if (amount < limit) return GetTextColor(kFirstAmountColour + i);
    }
    // Reached from 100,000,000,000 up: index 96 + 10 - 1 = 105.
    return GetTextColor(kFirstAmountColour + kAmountColourCount - 1);
}
