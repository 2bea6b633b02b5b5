/*
 * Sorts a model file name into a family by its shape and turns that family into the archive to
 * look in. FindModelArchive strips the extension, passes the stem through ModelFileKind, looks the
 * family up in a table and then asks FileExists about the full name. The first matching test in
 * ModelFileKind decides, so the order of its tests is part of the rule.
 */
#include "core/archive/model_archive.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxNameChars = 259;
// Indexed by ModelFamily value, so the order must follow the enum; the -1 at index 8 belongs to
// kModelNone.
constexpr ArchiveId kFamilyArchives[] = {29, 70, 86, 117, 94, 82, 21, 25, -1, 98, 112};
constexpr ArchiveId kFallbackOrder[] = {29, 70, 86, 117, 94, 82, 21, 25, 98, 112};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Number of digits of the name's leading decimal number (1 for none, the
// number then being 0); leading zeros do not count.
size_t LeadingNumberDigits(const char* name) {
    size_t i = 0;
    while (name[i] == '0') ++i;
    size_t digits = 0;
    while (IsDigit(name[i + digits])) ++digits;
    return digits == 0 ? 1 : digits;
}

// The name's leading decimal number, 0 when none (large values saturate).
int32_t LeadingNumber(const char* name) {
    int64_t value = 0;
    for (size_t i = 0; IsDigit(name[i]); ++i) {
        value = value * 10 + (name[i] - '0');
        // Leaving here keeps a long run of digits from overflowing the 64-bit value.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

bool IsDefaultModel(const char* name) {
    std::string stem(name);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    return stem.size() == 9 && stem.compare(0, 8, "default_") == 0 && stem[8] >= '0' && stem[8] <= '4';
}

}  // namespace

bool MatchSeparatorPattern(const char* pattern, const char* name, char separator) {
    const size_t length = std::strlen(pattern);
    if (length > std::strlen(name)) return false;
    for (size_t i = 0; i < length; ++i) {
        if ((pattern[i] == separator) != (name[i] == separator)) return false;
    }
    return true;
}

int32_t ModelNumberKind(int32_t n) {
    // Must come before the wider ranges below: 4058 also lies in 4000 to 4999, and 8180 also
    // passes n >= 5119.
    if ((n >= 1000 && n <= 1999) || (n >= 3000 && n <= 3999) || n == 4058 || n >= 8180) return kModelMonster;
    if ((n >= 4000 && n <= 4999) || n >= 5119) return kModelNpc;
    if (n >= 2000 && n <= 2999) return kModelMarionette;
    // Takes what the ranges leave out, such as 999 or 5000 to 5118.
    return kModelFurniture;
}

int32_t ModelFileKind(const char* name) {
    if (std::strcmp(name, "fg_rope_01") == 0) return kModelFurniture;
    if (std::strcmp(name, "32_screen00") == 0) return kModelNone;
    if (IsDefaultModel(name)) return kModelCharacter;
    if (MatchSeparatorPattern("aa_bb_cc_dd", name, '_') || MatchSeparatorPattern("aa_bb_ccc_dd", name, '_') ||
        MatchSeparatorPattern("aa_bb_cccc_dd", name, '_')) {
        // The matched pattern guarantees these characters exist; they are the bb pair, so
        // aa_02_cc_dd is a face.
        return name[3] == '0' && name[4] == '2' ? kModelFace : kModelCharacter;
    }
    if (MatchSeparatorPattern("aaaa_bb_cc_dd", name, '_')) return ModelNumberKind(LeadingNumber(name));
    const size_t length = std::strlen(name);
    if (length >= 4) {
        if (LeadingNumberDigits(name) == 4) return kModelEffect;
        // strchr would also match a terminating zero; the length check above keeps name[0] a real
        // character.
        if (std::strchr("cdimr", name[0]) != nullptr && IsDigit(name[1]) && IsDigit(name[2]) && IsDigit(name[3])) {
            return kModelMap;
        }
        if (LeadingNumberDigits(name) == 8) return kModelMap;
    }
    if (length >= 3 && IsDigit(name[0]) && IsDigit(name[1]) && name[2] == '_') return kModelMapObject;
    return kModelOther;
}

ArchiveId ModelFamilyArchive(int32_t family) {
    if (family < 0 || family > kModelOther) return -1;
    return kFamilyArchives[family];
}

ArchiveId FindModelArchive(const char* name) {
    if (name == nullptr || std::strlen(name) > kMaxNameChars) return -1;
    std::string stem(name);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    const ArchiveId first = ModelFamilyArchive(ModelFileKind(stem.c_str()));
    if (first != -1 && FileExists(first, name)) return first;
    for (ArchiveId archive : kFallbackOrder) {
        // The family's own archive was already asked, so it is skipped here.
        if (archive != first && FileExists(archive, name)) return archive;
    }
    return -1;
}
