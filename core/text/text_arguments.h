#pragma once
// Filling the conversions of a text-table text with arguments.
//
// Texts of the text table are never used as printf formats: their
// conversions are filled in by FillTextArguments, which takes only the
// arguments given and copies any other '%' sequence as it stands.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct TextArgument {
    const char16_t* text = nullptr;  // a %s or %ls conversion takes this
    int64_t number = 0;              // a %d, %i or %u conversion takes this

    static TextArgument Number(int64_t n) { return TextArgument{nullptr, n}; }
    static TextArgument Text(const char16_t* t) { return TextArgument{t != nullptr ? t : u"", 0}; }
};

// The text with its conversions (%d, %i, %u with flags and width, %s, %ls,
// %S) replaced by the arguments in order, %% by %, at most `max_chars`
// characters. A conversion whose argument is missing or of the other kind
// stays as it stands.
std::u16string FillTextArguments(const std::u16string& text, std::initializer_list<TextArgument> args,
                                 size_t max_chars = 255);
