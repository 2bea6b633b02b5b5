/*
 * Builds the model names of a character's face, head piece, wings and tail from its race, form and
 * privileges. A face is looked up in the face tables first, and only a number they leave open is
 * printed with the formats of the race. The formats may come from data tables, so they pass
 * through a small formatter of its own that accepts integers alone. An empty string means that
 * there is no name.
 */
#include "chara/face_names.h"

#include <cctype>
#include <cstdio>

#include "chara/own_player_info.h"
#include "data/look_soul_tables.h"
#include "data/talewind_tables.h"

namespace {

constexpr size_t kWingNameChars = 31;

// One integer conversion: flags '0' and a width of at most two digits.
std::string IntConversion(bool zero, int32_t width, int32_t value) {
    char format[16];
    // The format is itself printed first: zero with width 2 gives "%02d", which turns 7 into "07".
    // A width of 0 uses plain "%d".
    std::snprintf(format, sizeof format, zero ? "%%0%dd" : "%%%dd", width);
    char out[32];
    std::snprintf(out, sizeof out, width > 0 ? format : "%d", value);
    return out;
}

bool SecondForm(const CharaBaseInfo& b) { return b.race == 3 && b.form == 1; }

std::string RewardName(int32_t section, int32_t id) {
    return GetTalewindRewardLabel(GetTalewindRewardTable(), section, id);
}

}  // namespace

// The result tells whether the tables settle the face, not whether a name was found. From 105 on,
// an unknown face gives true with an empty name, so callers do not fall back to the race formats;
// false is left for lower numbers.
bool FaceNameFromTables(int32_t face, int32_t expression, std::string* name) {
    if (const FaceTypeEntry* type = CFaceTypeContainer::Instance().Find(face)) {
        *name = expression != 0 ? "02_" + std::to_string(expression) + type->modelCode : "02_" + type->modelCode;
        return true;
    }
    if (face < 105) return false;
    // Expression 2 with model number 105 and variant 1 gives "02_2105_01".
    const FaceChangeEntry* entry = CFaceChangeContainer::Instance().Find(face);
    *name = entry != nullptr ? FormatLookName("02_%d%3d_%02d", {expression, entry->modelNumber, entry->variant})
                             : std::string();
    return true;
}

// Understands %% and %d with an optional 0 and width. Anything else, or more conversions than
// values, gives an empty string; values left over are ignored.
std::string FormatLookName(const std::string& format, std::initializer_list<int32_t> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (++i >= format.size()) return std::string();
        if (format[i] == '%') {
            out.push_back('%');
            continue;
        }
        const bool zero = format[i] == '0';
        if (zero) ++i;
        int32_t width = 0;
        for (int digits = 0; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i, ++digits) {
            // A third digit is refused, which keeps the format built in IntConversion within its
            // buffer.
            if (digits == 2) return std::string();
            width = width * 10 + (format[i] - '0');
        }
        if (i >= format.size() || format[i] != 'd' || next == values.end()) return std::string();
        out += IntConversion(zero, width, *next++);
    }
    return out;
}

namespace {

// A face printed with a race's two formats: below 100 the "low" one with the
// face as it stands, from 100 the "high" one with the face modulo 100. Without
// an expression the same names lose the expression's digits.
std::string RaceFormatFaceName(int32_t face, int32_t expression, const std::string& low, const std::string& upper) {
    const bool high = face >= 100;
    // Face 112 with expression 2 and the format "02_%d03_%02d" gives "02_203_12".
    const int32_t shown = high ? face % 100 : face;
    if (expression != 0) return FormatLookName(high ? upper : low, {expression, shown});
    std::string plain = high ? upper : low;
    // Takes out the first plain %d, which must be the expression's: "02_%d00_%02d" becomes
    // "02_00_%02d", and face 5 gives "02_00_05". A format without one would make erase throw.
    plain.erase(plain.find("%d"), 2);
    return FormatLookName(plain, {shown});
}

}  // namespace

std::string PlayerFaceName(const CharaBaseInfo& b) {
    const int32_t expression = b.expression;
    std::string name;
    if (!SecondForm(b) && b.face >= 0 && FaceNameFromTables(b.face, expression, &name)) return name;
    if (b.race > 3 || b.face < 0) return std::string();
    // The second form skipped the tables above, so its face number and expression have no
    // influence; only the sex chooses.
    if (SecondForm(b)) return b.sex == 0 ? "31_03_01" : "31_06_01";
    std::string low = "02_%d00_%02d", upper = "02_%d03_%02d";
    if (b.race == 1) low = "02_%d01_%02d";
    if (b.race == 3) low = "02_%d06_%02d", upper = "02_%d07_%02d";
    if (b.race == 2) {
        low = "02_%d02_%02d";
        // An expression selects the following table key: privilege 4 asks for key 4 without one
        // and key 5 with one. If both looks of the entry are empty, the built-in formats below
        // serve instead.
        const int32_t key = b.privileges[0] + (expression != 0 ? 1 : 0);
        const ExLooksEntry& entry = FindExLooks(GetExLooksTable(), 2, 0, key);
        if (!entry.look1.empty() || !entry.look2.empty()) {
            const std::string& format = b.face >= 100 ? entry.look2 : entry.look1;
            const int32_t face = b.face >= 100 ? b.face % 100 : b.face;
            return expression != 0 ? FormatLookName(format, {expression, face}) : FormatLookName(format, {face});
        }
    }
    return RaceFormatFaceName(b.face, expression, low, upper);
}

// Uses the formats of race 3 for every race and makes no exception for the second form.
std::string CostumeFaceName(const CharaBaseInfo& b) {
    std::string name;
    if (b.face >= 0 && FaceNameFromTables(b.face, b.expression, &name)) return name;
    if (b.face < 0) return std::string();
    return RaceFormatFaceName(b.face, b.expression, "02_%d06_%02d", "02_%d07_%02d");
}

std::string RaceHeadPieceName(const CharaBaseInfo& b) {
    if (b.race != 1) return std::string();
    return b.privileges[0] == 0 ? "05_16_00" : RewardName(2, b.privileges[0]);
}

std::string WingsName(const CharaBaseInfo& b) {
    if (b.race != 1 && b.race != 2) return std::string();
    const std::string base = b.race == 1 ? "18_03" : "18_04";
    // The reward sections differ by race: feathers 3 and colours 4 for race 1, feathers 6 and
    // colours 7 for race 2.
    const int32_t featherSection = b.race == 1 ? 3 : 6, colourSection = b.race == 1 ? 4 : 7;
    const int32_t feather = b.privileges[1], colour = b.privileges[2];
    std::string name;
    // A zero privilege keeps the default for its half: race 1 with neither gives "18_03_00", while
    // a colour alone follows "18_03_".
    if (feather == 0 && colour == 0) name = base + "_00";
    else if (feather == 0) name = base + "_" + RewardName(colourSection, colour);
    else if (colour == 0) name = RewardName(featherSection, feather) + "_00";
    else name = RewardName(featherSection, feather) + "_" + RewardName(colourSection, colour);
    if (name.size() > kWingNameChars) name.resize(kWingNameChars);
    return name;
}

std::string TailName(const CharaBaseInfo& b) {
    if (b.race != 2) return std::string();
    // Privilege 0 means the default tail; others take their name from reward section 5.
    return b.privileges[0] == 0 ? "21_00_00" : RewardName(5, b.privileges[0]);
}
