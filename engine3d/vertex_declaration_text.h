#pragma once
// The vertex layout text of a render-context pass, in its two forms: a
// stream declaration ("strm 0, float v0[3], color v5, float v7[2]") giving
// the words of a vertex-shader declaration, or an FVF text
// ("fvf xyz|normal|tex1") giving an FVF code.
#include <cstdint>
#include <string_view>
#include <vector>

// Up to 20 tokens and the end token; false (words untouched) when any rule
// of the form is broken.
bool ParseStreamDeclaration(std::string_view text, std::vector<uint32_t>* words);
bool ParseFvfText(std::string_view text, uint32_t* fvf);

// One token of a stream declaration ("strm n", "float vR[C]", "color vR",
// "ubyte4 vR") as its declaration word.
bool ParseDeclarationToken(std::string_view token, uint32_t* word);
// "vR" (count 1) or "vR[C]".
bool ParseRegisterOperand(std::string_view text, int32_t* reg, int32_t* count);
// The value of the first flag name of the table found inside the token.
bool LookupFvfFlag(std::string_view token, uint32_t* value);
