#pragma once
// Real numbers in war window texts: the text table's texts take integers and
// texts (text_arguments.h); a war text may also hold one real conversion
// ("%f", "%.2f", "%5.1f", "%g"), filled here.
#include <cstddef>
#include <string>

// The text with its first real conversion replaced by value, at most
// maxChars characters; a text without one comes back unchanged (cut).
std::u16string FillRealArgument(const std::u16string& text, double value, size_t maxChars = 255);
