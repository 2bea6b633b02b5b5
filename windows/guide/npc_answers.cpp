/*
 * Builds the confirmation question for a chosen entry and tests typed answers against the rule of
 * their input type. A caller takes the rule from StringInputRuleOf and hands it with the text to
 * CheckStringInput, which measures the text with StringInputLength.
 */
#include "windows/guide/npc_answers.h"

#include "core/text/banned_word_list.h"

std::u16string FormatChoiceConfirmation(std::u16string_view format, std::u16string_view entry) {
    constexpr size_t kMax = 255;
    std::u16string out;
    const size_t at = format.find(u"%s");
    if (at == std::u16string_view::npos) {
        out.assign(format);
    } else {
        out.assign(format.substr(0, at));
        out.append(entry);
        out.append(format.substr(at + 2));
    }
    // The cut comes after the insertion, so a long entry can push out the end of the format.
    if (out.size() > kMax) out.resize(kMax);
    return out;
}

StringInputRule StringInputRuleOf(int32_t type) {
    StringInputRule rule;
    switch (type) {
        case 2: rule.field = StringField::Money; rule.limit = 12; break;
        case 3: rule.digitsOnly = true; rule.bannedWordTest = false; break;
        case 5: rule.limit = 124; break;
        case 6: rule.field = StringField::Numeric; rule.limit = 6; break;
        case 7: rule.limit = 22; break;
        case 8: rule.limit = 60; break;
        case 9: rule.limit = 30; break;
        case 10: rule.field = StringField::Numeric; rule.limit = 10; break;
        case 11: rule.limit = 128; break;
        case 12: rule.field = StringField::Numeric; rule.limit = 2; break;
        default: break;
    }
    return rule;
}

int32_t StringInputLength(std::u16string_view text) {
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) ++i;  // a pair is one character
        // ASCII adds 1, the rest 2: "a", "é" and one emoji give 1 + 2 + 2 = 5.
        count += c < 0x80 ? 1 : 2;
    }
    return count;
}

// The banned word test runs before the length test, so a text that fails both gives Banned. A
// length equal to the limit passes.
StringInputCheck CheckStringInput(std::u16string_view text, const StringInputRule& rule) {
    if (rule.bannedWordTest && !text.empty() && ContainsBannedWord(text, true)) return StringInputCheck::Banned;
    if (text.empty()) return StringInputCheck::Empty;
    if (StringInputLength(text) > rule.limit) return StringInputCheck::TooLong;
    return StringInputCheck::Send;
}
