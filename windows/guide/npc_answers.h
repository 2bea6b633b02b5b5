#pragma once
// The rules of the answers to an event's questions: the byte a chosen entry
// sends, the confirmation text, and the text input's field kinds, limits and
// length count. Plain data for the choice and text input windows.
#include <cstdint>
#include <string>
#include <string_view>

// The byte of a cancel or a time-out.
inline constexpr uint8_t kChoiceCancelAnswer = 0xFF;
// A chosen entry sends its answer code + 1 as one byte (254 gives 255).
inline uint8_t ChoiceAnswerByte(uint8_t code) { return static_cast<uint8_t>(code + 1); }

// The confirmation question for a chosen entry: the server's format with the
// first literal "%s" replaced by the entry's text; any other "%" stays as it
// is. At most 255 characters.
std::u16string FormatChoiceConfirmation(std::u16string_view format, std::u16string_view entry);

enum class StringField : uint8_t { Text, Money, Numeric };

struct StringInputRule {
    StringField field = StringField::Text;
    int32_t limit = 24;
    bool digitsOnly = false;
    bool bannedWordTest = true;
};

// The field, limit and tests of an input type (0..12; others as type 0).
StringInputRule StringInputRuleOf(int32_t type);

// The length an answer counts against the limit: one per one-byte UTF-8
// character, two per longer one.
int32_t StringInputLength(std::u16string_view text);

enum class StringInputCheck : uint8_t { Send, Empty, Banned, TooLong };
// What OK does with a text: send it, or the reason it is refused.
StringInputCheck CheckStringInput(std::u16string_view text, const StringInputRule& rule);
