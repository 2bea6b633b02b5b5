#pragma once
// The parsers' way out: records why the bytes were refused, when the caller
// asked, and returns false.
#include <string>
#include <string_view>

namespace parse {

inline bool Fail(std::string* error, std::string_view why) {
    if (error) *error = why;
    return false;
}

}  // namespace parse
