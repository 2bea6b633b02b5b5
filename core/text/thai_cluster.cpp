/*
 * Gives each UTF-16 unit one class and builds caret units and input checks for Thai text on it.
 * The cluster length and the backward step look for joining characters around a base, and the
 * validity checks walk the clusters found that way, noting which marks have been met. Nothing is
 * kept between calls, so they can be made in any order.
 */
#include "core/text/thai_cluster.h"

namespace {

constexpr char16_t kThaiFirst = 0x0E00;
constexpr char16_t kThaiLast = 0x0E7F;
constexpr char16_t kSaraAm = 0x0E33;
constexpr char16_t kThanthakhat = 0x0E4C;

enum class ThaiClass { kNone, kConsonant, kLeadingVowel, kSymbol, kJoining };

// Whatever in the block is not a consonant, vowel or symbol falls through to kJoining, including
// SARA AM (0x33) and unassigned codes such as 0x3B.
ThaiClass ClassOf(char16_t c) {
    if (c < kThaiFirst || c > kThaiLast) return ThaiClass::kNone;
    const unsigned k = c - kThaiFirst;
    if (k >= 0x01 && k <= 0x2E) return ThaiClass::kConsonant;
    if (k == 0x30 || k == 0x32 || (k >= 0x40 && k <= 0x45)) return ThaiClass::kLeadingVowel;
    if (k == 0x2F || k == 0x3F || k == 0x46 || (k >= 0x4F && k <= 0x5B)) return ThaiClass::kSymbol;
    return ThaiClass::kJoining;
}

// A character below the block wraps to a huge k and matches nothing.
bool IsUpperOrLowerVowel(char16_t c) {
    const unsigned k = c - kThaiFirst;
    return k == 0x31 || (k >= 0x34 && k <= 0x3A) || k == 0x47 || k == 0x4D || k == 0x4E;
}

bool IsToneMark(char16_t c) { return c >= 0x0E48 && c <= 0x0E4B; }

}  // namespace

bool IsThaiChar(char16_t c) { return c >= kThaiFirst && c <= kThaiLast; }

bool ClassifyThaiChar(char16_t c, bool* leading_vowel, bool* symbol) {
    const ThaiClass cls = ClassOf(c);
    if (leading_vowel != nullptr) *leading_vowel = cls == ThaiClass::kLeadingVowel;
    if (symbol != nullptr) *symbol = cls == ThaiClass::kSymbol;
    return cls == ThaiClass::kConsonant || cls == ThaiClass::kLeadingVowel || cls == ThaiClass::kSymbol;
}

bool IsThaiSymbolOrDigit(char16_t c) { return ClassOf(c) == ThaiClass::kSymbol; }

bool IsThaiJoiningChar(char16_t c) { return ClassOf(c) == ThaiClass::kJoining; }

size_t ThaiClusterLength(const char16_t* p) {
    if (p == nullptr || *p == 0) return 0;
    if (ClassOf(*p) != ThaiClass::kConsonant) return 1;
    size_t n = 1;
    while (IsThaiJoiningChar(p[n])) ++n;
    return n;
}

const char16_t* NextThaiCluster(const char16_t* p) { return p + ThaiClusterLength(p); }

// With a consonant and two marks before p, the first step lands on the second mark and the loop
// walks back to the consonant.
const char16_t* PrevThaiCluster(const char16_t* begin, const char16_t* p) {
    if (p == nullptr || p <= begin) return begin;
    --p;
    while (p > begin && IsThaiJoiningChar(*p)) --p;
    return p;
}

bool IsValidThaiCluster(const char16_t* p, size_t n) {
    if (p == nullptr || n == 0) return false;
    if (!ClassifyThaiChar(p[0], nullptr, nullptr)) return false;
    if (n == 1) return true;
    if (ClassOf(p[0]) != ThaiClass::kConsonant) return false;
    bool vowel_seen = false;
    bool tone_seen = false;
    for (size_t i = 1; i < n; ++i) {
        const char16_t c = p[i];
        if (!IsThaiJoiningChar(c)) return false;
        const bool last = i + 1 == n;
        if (IsUpperOrLowerVowel(c)) {
            // 0E01 0E35 0E48 passes; 0E01 0E48 0E35 is refused here, as the tone came first.
            if (vowel_seen || tone_seen) return false;
            vowel_seen = true;
        } else if (IsToneMark(c)) {
            if (tone_seen) return false;
            tone_seen = true;
        } else if (c == kSaraAm) {
            // A tone mark may stand before SARA AM, a vowel may not: 0E01 0E48 0E33 passes.
            return !vowel_seen && last;
        } else if (c == kThanthakhat) {
            // Here a vowel may come before, a tone mark may not.
            return !tone_seen && last;
        }
    }
    return true;
}

bool IsValidThaiText(const char16_t* text) {
    if (text == nullptr) return true;
    for (const char16_t* p = text; *p != 0;) {
        if (!IsThaiChar(*p)) {
            ++p;
            continue;
        }
        const size_t n = ThaiClusterLength(p);
        // A joining mark with no consonant before it is a cluster of its own and fails here.
        if (!IsValidThaiCluster(p, n)) return false;
        p += n;
    }
    return true;
}
