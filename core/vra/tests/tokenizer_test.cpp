/*
 * Feeds short texts to the tokenizer and compares the resulting pairs of kind and text. A helper
 * collects tokens until the end of input and turns a failed call into a pair of its own, so
 * failures can be expected like tokens. The cases cover where tokens begin and end, which kind
 * they get, how double-byte characters are treated, and what happens at the limits of the line and
 * token buffers.
 */
#include "core/vra/text_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/memory/byte_buffer.h"

namespace vanta {
namespace {

using Token = std::pair<int32_t, std::string>;

// Every token of the text, up to the end of the input.
std::vector<Token> Tokens(std::string text, uint32_t tokenSize = 256) {
    // The line buffer stays at 256 bytes whatever tokenSize is, so a test can hit the token limit
    // without hitting the line limit.
    TextTokenizer tokenizer;
    EXPECT_TRUE(tokenizer.Init(256));
    vntBuffer source(text.data(), static_cast<uint32_t>(text.size()));
    std::vector<Token> out;
    std::vector<char> token(tokenSize);
    // Bounds the loop in case the end is not reported, so that a broken tokenizer fails the test
    // instead of hanging it.
    for (int guard = 0; guard < 1000; ++guard) {
        int32_t kind = 99;
        if (!tokenizer.NextToken(kind, token.data(), tokenSize, source)) {
            out.emplace_back(-99, "fail");
            break;
        }
        if (kind == kTokenEnd) break;
        out.emplace_back(kind, token.data());
    }
    return out;
}

TEST(TextTokenizer, CutsALineIntoTypedTokens) {
    const std::vector<Token> expected = {
        {4, "{"}, {0, "name"}, {6, "("}, {0, "x"}, {0, "float"}, {8, "["}, {1, "2"}, {9, "]"},
        {3, "1.5"}, {1, "-2"}, {7, ")"}, {5, "}"}, {0, "next"}};
    EXPECT_EQ(Tokens("{name ( x float [ 2 ] 1.5, -2 ) }\nnext"), expected);
    // Brackets end a token without separators and are tokens of their own.
    EXPECT_EQ(Tokens("(v int32[2]1,2)"),
              (std::vector<Token>{{6, "("}, {0, "v"}, {0, "int32"}, {8, "["}, {1, "2"}, {9, "]"},
                                  {1, "1"}, {1, "2"}, {7, ")"}}));
}

TEST(TextTokenizer, KindsOfNumbersAndWords) {
    // The first character settles the kind, with two exceptions: a dot turns a number into a real,
    // and 0x followed by at least one character makes it hex. So "12abc" stays a number, "abc.def"
    // a word, and a bare "0x" a number.
    const struct {
        const char* text;
        Token token;
    } cases[] = {
        {"0x1F", {2, "0x1F"}},  {"0X1F", {2, "0X1F"}},   {"0x", {1, "0x"}},
        {"12abc", {1, "12abc"}}, {"abc.def", {0, "abc.def"}}, {".5", {3, ".5"}},
        {"-1.25", {3, "-1.25"}}, {"a/b", {0, "a/b"}},     {"a#b", {0, "a#b"}},
        {"/x", {0, "/x"}},       {"a-1", {0, "a-1"}},     {"a\\b", {0, "a\\b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tokens(c.text), std::vector<Token>{c.token}) << c.text;
    }
}

TEST(TextTokenizer, QuotedStrings) {
    EXPECT_EQ(Tokens("\"two words\" x"), (std::vector<Token>{{0, "two words"}, {0, "x"}}));
    // An unclosed quote ends with its line and does not swallow the next one.
    EXPECT_EQ(Tokens("\"open to the end ( ]\nx"), (std::vector<Token>{{0, "open to the end ( ]"}, {0, "x"}}));
    EXPECT_EQ(Tokens("\"\" x"), (std::vector<Token>{{0, ""}, {0, "x"}}));
    // A quote inside a token ends it and is consumed.
    EXPECT_EQ(Tokens("ab\"cd"), (std::vector<Token>{{0, "ab"}, {0, "cd"}}));
}

TEST(TextTokenizer, CommentsAndEmptyLinesAreSkipped) {
    EXPECT_EQ(Tokens("# comment\n// comment\n  , ,\t\n\nword # rest"), (std::vector<Token>{{0, "word"}}));
    // A comment starts only where a token could start.
    EXPECT_EQ(Tokens("a//b"), (std::vector<Token>{{0, "a//b"}}));
    // The carriage return has to be gone before the scan, as it is no separator and would stay in
    // the token.
    EXPECT_EQ(Tokens("x\r\ny\r\n"), (std::vector<Token>{{0, "x"}, {0, "y"}}));
    EXPECT_TRUE(Tokens("").empty());
}

TEST(TextTokenizer, TokenMustFitTheTokenBuffer) {
    EXPECT_EQ(Tokens(std::string(255, 'a')), (std::vector<Token>{{0, std::string(255, 'a')}}));
    const std::string line = "\"" + std::string(200, 'q') + "\"";
    // 200 characters need 201 bytes with the terminating zero.
    EXPECT_EQ(Tokens(line, 200), (std::vector<Token>{{-99, "fail"}}));
    EXPECT_EQ(Tokens(line, 201), (std::vector<Token>{{0, std::string(200, 'q')}}));
}

TEST(TextTokenizer, LineTooLongForTheLineBufferEndsTheInput) {
    // 255 characters and the line feed make a 256-byte line: it does not fit.
    EXPECT_EQ(Tokens("first\n" + std::string(255, 'b') + "\nlast"), (std::vector<Token>{{0, "first"}}));
    // 254 characters, the line feed and the terminating zero fill the 256 bytes exactly.
    EXPECT_EQ(Tokens("first\n" + std::string(254, 'b') + "\nlast"),
              (std::vector<Token>{{0, "first"}, {0, std::string(254, 'b')}, {0, "last"}}));
}

TEST(TextTokenizer, DoubleByteCharactersStayWhole) {
    const std::string a = "\x82\xA0";   // a hiragana letter
    const std::string bo = "\x83\x7B";  // its trail byte is '{'
    const std::string hyo = "\x95\x5C"; // its trail byte is '\\'
    EXPECT_EQ(Tokens("x " + a + " y"), (std::vector<Token>{{0, "x"}, {0, "y"}}));
    EXPECT_EQ(Tokens("x" + a + "y"), (std::vector<Token>{{0, "x" + a + "y"}}));
    // Taken byte by byte, the trail byte would come out as an opening brace token.
    EXPECT_EQ(Tokens(bo + " z"), (std::vector<Token>{{0, "z"}}));
    // Inside a token the pair is kept, and the real brace after it still ends the word.
    EXPECT_EQ(Tokens("w" + bo + "}"), (std::vector<Token>{{0, "w" + bo}, {5, "}"}}));
    EXPECT_EQ(Tokens("\"" + a + hyo + "\""), (std::vector<Token>{{0, a + hyo}}));
    // A lone high byte is no character class: skipped between tokens.
    EXPECT_EQ(Tokens("\x80 k"), (std::vector<Token>{{0, "k"}}));
}

TEST(TextTokenizer, EndOfInputRepeatsAndNoBufferFails) {
    TextTokenizer tokenizer;
    vntBuffer source;
    char token[16];
    int32_t kind = 0;
    EXPECT_FALSE(tokenizer.NextToken(kind, token, sizeof(token), source));
    ASSERT_TRUE(tokenizer.Init(64));
    for (int i = 0; i < 2; ++i) {
        // Reset so that the check shows each call setting the kind again.
        kind = 0;
        EXPECT_TRUE(tokenizer.NextToken(kind, token, sizeof(token), source));
        EXPECT_EQ(kind, kTokenEnd);
    }
    tokenizer.Free();
    EXPECT_FALSE(tokenizer.NextToken(kind, token, sizeof(token), source));
}

}  // namespace
}  // namespace vanta
