#include "core/archive/lz_decoder.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/lz_packer.h"

namespace {

// Builds packed bytes from a readable bit string ("0 01000001 ..."), spaces
// ignored, zero-padded to whole bytes.
std::vector<uint8_t> Bits(const std::string& text) {
    std::vector<uint8_t> out;
    unsigned used = 0;
    for (char ch : text) {
        if (ch == ' ') continue;
        if (used % 8 == 0) out.push_back(0);
        if (ch == '1') out.back() |= static_cast<uint8_t>(0x80u >> (used % 8));
        ++used;
    }
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Length of the string of a code, walking its prefixes.
size_t StringLength(const lz::LzCodeTable& t, uint16_t code) {
    size_t n = 1;
    while (code >= lz::kFirstLearned) {
        code = t.Prefix(code);
        ++n;
    }
    return n;
}

TEST(LzDecoder, EmptyDestinationSucceedsWithoutReading) {
    const uint8_t invalid[] = {0xFF};  // would be an invalid first token
    EXPECT_TRUE(DecodeLzRecord(invalid, 1, nullptr, 0));
    EXPECT_TRUE(DecodeLzRecord(nullptr, 0, nullptr, 0));
    const uint8_t literal[] = {0x20, 0x80};
    EXPECT_FALSE(DecodeLzRecord(literal, 2, nullptr, 1));  // no room to write into
}

TEST(LzDecoder, TwoLiteralsLearnTheirPair) {
    const std::vector<uint8_t> packed = {0x20, 0x90, 0x80};
    uint8_t out[2] = {};
    ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out, 2));
    EXPECT_EQ(out[0], 0x41);
    EXPECT_EQ(out[1], 0x42);
    const lz::LzCodeTable& t = lz::GetLzDecoder().Table();
    EXPECT_EQ(t.NextFree(), 257);
    EXPECT_EQ(t.Prefix(256), 0x41);
    EXPECT_EQ(t.LastByte(256), 0x42);
}

TEST(LzDecoder, InvalidCodesFailKeepingWhatWasWritten) {
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // A code token first: nothing is learned yet.
    const auto first = Bits("1 0");
    EXPECT_FALSE(DecodeLzRecord(first.data(), first.size(), out, 4));
    EXPECT_EQ(out[0], 0xEE);
    // Literal 'A' then code 256 before anything was learned.
    const auto second = Bits("0 01000001 1 0");
    EXPECT_FALSE(DecodeLzRecord(second.data(), second.size(), out, 4));
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 0xEE);
}

TEST(LzDecoder, BitsPastTheEndReadAsOnes) {
    // 0x20 holds the flag and the top seven bits of 'A' (0x41); its last bit
    // comes from past the end, where every bit is 1.
    const uint8_t packed[] = {0x20};
    uint8_t out[2] = {};
    EXPECT_TRUE(DecodeLzRecord(packed, 1, out, 1));
    EXPECT_EQ(out[0], 'A');
    // A second token reads flag 1 and code 257, which does not exist.
    EXPECT_FALSE(DecodeLzRecord(packed, 1, out, 2));
    // With no packed bytes at all the first token is a code and invalid.
    EXPECT_FALSE(DecodeLzRecord(nullptr, 0, out, 1));
}

TEST(LzDecoder, WidthGrowsBeforeTheFlagOfTheToken) {
    // A, B, C learn AB (256) and BC (257); with two learned codes the fourth
    // token carries 2 bits: 01 is BC. Read with 1 bit it would be AB.
    const auto packed = Bits("0 01000001  0 01000010  0 01000011  1 01");
    uint8_t out[5] = {};
    ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out, 5));
    EXPECT_EQ(std::string(out, out + 5), "ABCBC");
    const lz::LzCodeTable& t = lz::GetLzDecoder().Table();
    // C followed by every prefix of BC: CB (258) and CBC (259).
    EXPECT_EQ(t.NextFree(), 260);
    EXPECT_EQ(t.Prefix(259), 258);
    EXPECT_EQ(t.LastByte(259), 'C');
}

TEST(LzDecoder, BytesPastTheDestinationAreDropped) {
    // A, B, then code 256 (AB) into 3 bytes: the B of the last string is dropped.
    const auto packed = Bits("0 01000001  0 01000010  1 0");
    std::vector<uint8_t> out(6, 0xEE);
    ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out.data(), 3));
    EXPECT_EQ(out, (std::vector<uint8_t>{'A', 'B', 'A', 0xEE, 0xEE, 0xEE}));
    ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out.data(), 4));
    EXPECT_EQ(out, (std::vector<uint8_t>{'A', 'B', 'A', 'B', 0xEE, 0xEE}));
}

TEST(LzDecoder, StringsStopAtOneHundredBytes) {
    const std::vector<uint8_t> data(20000, 'a');
    const auto packed = tools::PackLzRecord(data);
    std::vector<uint8_t> out(data.size());
    ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out.data(), out.size()));
    EXPECT_EQ(out, data);
    const lz::LzCodeTable& t = lz::GetLzDecoder().Table();
    size_t longest = 0;
    for (uint16_t c = lz::kFirstLearned; c < t.NextFree(); ++c) {
        longest = std::max(longest, StringLength(t, c));
    }
    EXPECT_EQ(longest, lz::kMaxString);
    // Runs of one byte pack to about one code per 100 bytes once learned.
    EXPECT_LT(packed.size(), 600u);
}

// --- round trips through the test packer ---

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, int alphabet) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng() % alphabet);
    return v;
}

std::vector<uint8_t> TextLike(size_t n, uint32_t seed) {
    static const char* words[] = {"the ", "archive ", "record ", "packed ", "GAME_", "MISC_",
                                  "item,", "12,", "0,", "\r\n", "monster ", "quest "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) s += words[rng() % 12];
    s.resize(n);
    return Bytes(s);
}

std::vector<uint8_t> Structured(size_t n) {
    // Fixed-size little-endian records with slowly changing fields.
    std::vector<uint8_t> v;
    for (uint32_t i = 0; v.size() < n; ++i) {
        const uint32_t fields[4] = {i, i * 3 / 7, 0x3F800000u, 100u + (i % 5)};
        for (uint32_t f : fields) {
            for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(f >> (8 * k)));
        }
    }
    v.resize(n);
    return v;
}

struct RoundTripCase {
    const char* name;
    std::vector<uint8_t> data;
};

TEST(LzRoundTrip, PackedRecordsUnpackToTheirBytes) {
    const std::vector<RoundTripCase> cases = {
        {"one byte", {0x7F}},
        {"two bytes", Bytes("AB")},
        {"101 equal bytes", std::vector<uint8_t>(101, 0)},
        {"random small alphabet", RandomBytes(5000, 1, 3)},
        {"random bytes, table recycles", RandomBytes(300000, 2, 256)},
        {"text, table recycles", TextLike(400000, 3)},
        {"structured records", Structured(200000)},
        {"every byte value", [] {
             std::vector<uint8_t> v;
             for (int r = 0; r < 40; ++r)
                 for (int b = 0; b < 256; ++b) v.push_back(static_cast<uint8_t>(b ^ r));
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = tools::PackLzRecord(c.data);
        std::vector<uint8_t> out(c.data.size() + 16, 0xEE);
        ASSERT_TRUE(DecodeLzRecord(packed.data(), packed.size(), out.data(), c.data.size()));
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), out.begin()));
        EXPECT_EQ(out[c.data.size()], 0xEE);  // nothing past the destination
    }
}

TEST(LzRoundTrip, RepetitiveDataShrinks) {
    const auto text = TextLike(100000, 4);
    EXPECT_LT(tools::PackLzRecord(text).size(), text.size() / 3);
}

TEST(LzRoundTrip, TruncatedRecordsKeepTheirIntactPrefix) {
    const auto data = TextLike(3000, 5);
    const auto packed = tools::PackLzRecord(data);
    for (size_t cut = 0; cut < packed.size(); cut += 37) {
        const std::vector<uint8_t> part(packed.begin(), packed.begin() + cut);
        std::vector<uint8_t> out(data.size());  // exact size: overruns trip the sanitizer
        DecodeLzRecord(part.data(), part.size(), out.data(), out.size());
        // A token takes at most 14 bits and yields at least one byte, so the
        // tokens wholly inside the cut reproduce at least this many bytes.
        const size_t intact = cut * 8 / 14;
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + intact, out.begin())) << cut;
    }
}

// --- against a plain model of the format ---

// The code table written the obvious way: whole strings, a std::list for the
// recency order and a map for the children.
class ModelTable {
public:
    ModelTable() : strings_(lz::kCodeCount), prefix_(lz::kCodeCount, lz::kNone), where_(lz::kCodeCount) {
        for (int c = 0; c < 256; ++c) strings_[c] = {static_cast<uint8_t>(c)};
    }
    unsigned BeginToken() {
        if (next_free_ - 256u >= limit_) {
            ++width_;
            limit_ *= 2;
        }
        return width_;
    }
    uint16_t NextFree() const { return next_free_; }
    const std::list<uint16_t>& Recency() const { return recency_; }
    uint16_t Prefix(uint16_t code) const { return prefix_[code]; }
    uint8_t LastByte(uint16_t code) const { return strings_[code].back(); }

    // The string of a code in use; its prefix chain becomes the newest, the
    // code itself first.
    std::vector<uint8_t> Use(uint16_t code) {
        for (uint16_t c = code; c >= lz::kFirstLearned; c = prefix_[c]) {
            recency_.erase(where_[c]);
            where_[c] = recency_.insert(recency_.end(), c);
        }
        return strings_[code];
    }
    void Learn(uint16_t prev, const std::vector<uint8_t>& current) {
        if (prev == lz::kNone) return;
        uint16_t node = prev;
        for (size_t i = 0; i < current.size() && strings_[prev].size() + i + 1 <= lz::kMaxString; ++i) {
            const auto known = children_.find({node, current[i]});
            if (known != children_.end()) {
                node = known->second;
                continue;
            }
            uint16_t code = next_free_;
            if (next_free_ < lz::kCodeCount) {
                ++next_free_;
            } else {
                code = recency_.front();
                if (code == node) return;
                recency_.pop_front();
                children_.erase({prefix_[code], strings_[code].back()});
            }
            prefix_[code] = node;
            strings_[code] = strings_[node];
            strings_[code].push_back(current[i]);
            children_[{node, current[i]}] = code;
            where_[code] = recency_.insert(node >= lz::kFirstLearned ? where_[node] : recency_.end(), code);
            node = code;
        }
    }

private:
    std::vector<std::vector<uint8_t>> strings_;
    std::vector<uint16_t> prefix_;
    std::vector<std::list<uint16_t>::iterator> where_;
    std::list<uint16_t> recency_;  // oldest first
    std::map<std::pair<uint16_t, uint8_t>, uint16_t> children_;
    uint16_t next_free_ = lz::kFirstLearned;
    unsigned width_ = 1;
    uint32_t limit_ = 2;
};

class BitStream {
public:
    void Put(uint32_t value, unsigned count) {
        for (unsigned i = count; i-- > 0;) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (used_ % 8));
            ++used_;
        }
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

struct ModelStream {
    std::vector<uint8_t> packed;
    std::vector<uint8_t> unpacked;
    ModelTable table;
};

// A stream of random valid tokens, tracked by the model: `literal_percent`
// of them literals from a small alphabet, the rest codes, `newest_percent`
// of those among the codes used last (long strings), else any code.
void MakeModelStream(ModelStream& m, uint32_t seed, size_t size, int literal_percent, int newest_percent) {
    std::mt19937 rng(seed);
    BitStream bits;
    std::vector<uint16_t> recent;
    uint16_t prev = lz::kNone;
    while (m.unpacked.size() < size) {
        const unsigned width = m.table.BeginToken();
        const uint32_t usable = std::min<uint32_t>(m.table.NextFree() - lz::kFirstLearned, 1u << width);
        uint16_t code;
        if (usable == 0 || static_cast<int>(rng() % 100) < literal_percent) {
            code = static_cast<uint16_t>('a' + rng() % 6);
            bits.Put(0, 1);
            bits.Put(code, 8);
        } else {
            code = static_cast<uint16_t>(lz::kFirstLearned + rng() % usable);
            if (!recent.empty() && static_cast<int>(rng() % 100) < newest_percent) {
                const uint16_t r = recent[rng() % recent.size()];
                if (r >= lz::kFirstLearned && static_cast<uint32_t>(r - lz::kFirstLearned) < usable) code = r;
            }
            bits.Put(1, 1);
            bits.Put(code - lz::kFirstLearned, width);
        }
        const std::vector<uint8_t> current = m.table.Use(code);
        m.unpacked.insert(m.unpacked.end(), current.begin(), current.end());
        m.table.Learn(prev, current);
        prev = code;
        recent.push_back(code);
        if (recent.size() > 8) recent.erase(recent.begin());
    }
    m.packed = bits.Bytes();
}

// The learned codes of a table, oldest first.
std::vector<uint16_t> RecencyOrder(const lz::LzCodeTable& t) {
    std::vector<uint16_t> order;
    for (uint16_t code = t.Oldest(); code != lz::kNone && order.size() <= lz::kCodeCount; code = t.Newer(code)) {
        order.push_back(code);
    }
    return order;
}

TEST(LzModel, RandomTokenStreamsMatchThePlainModel) {
    struct Case {
        uint32_t seed;
        int literal_percent;
        int newest_percent;
    };
    // Mostly literals; any code; codes used last, which grow long strings.
    for (const Case& c : {Case{1, 70, 0}, Case{2, 10, 0}, Case{3, 5, 80}}) {
        SCOPED_TRACE(c.seed);
        ModelStream m;
        MakeModelStream(m, c.seed, 150000, c.literal_percent, c.newest_percent);
        std::vector<uint8_t> out(m.unpacked.size());
        ASSERT_TRUE(DecodeLzRecord(m.packed.data(), m.packed.size(), out.data(), out.size()));
        ASSERT_EQ(out, m.unpacked);
        const lz::LzCodeTable& t = lz::GetLzDecoder().Table();
        ASSERT_EQ(t.NextFree(), m.table.NextFree());
        for (uint16_t code = lz::kFirstLearned; code < t.NextFree(); ++code) {
            ASSERT_EQ(t.Prefix(code), m.table.Prefix(code)) << code;
            ASSERT_EQ(t.LastByte(code), m.table.LastByte(code)) << code;
        }
        EXPECT_EQ(RecencyOrder(t), std::vector<uint16_t>(m.table.Recency().begin(), m.table.Recency().end()));
        // Cut short, the record keeps the same leading bytes.
        const size_t cut = out.size() - 37;
        std::vector<uint8_t> part(cut);
        ASSERT_TRUE(DecodeLzRecord(m.packed.data(), m.packed.size(), part.data(), part.size()));
        EXPECT_TRUE(std::equal(part.begin(), part.end(), m.unpacked.begin()));
    }
}

TEST(LzModel, TableFillingWhileLearningMatchesThePlainModel) {
    // Three codes short of full, one step learns six strings after a learned
    // string: three take the free codes, three recycle the oldest ones, and
    // all six go right before the string they extend.
    auto table = std::make_unique<lz::LzCodeTable>();
    table->Reset();
    ModelTable model;
    for (int root = 0; root < 256; ++root) {
        for (uint8_t b = 0; b < 31 && model.NextFree() < lz::kCodeCount - 3; ++b) {
            table->AddStrings(static_cast<uint16_t>(root), 1, &b, 1);
            model.Learn(static_cast<uint16_t>(root), {b});
        }
    }
    ASSERT_EQ(table->NextFree(), lz::kCodeCount - 3);
    const uint16_t extended = 300;  // bytes 1, 13
    const std::vector<uint8_t> str = {200, 201, 202, 203, 204, 205};
    table->AddStrings(extended, 2, str.data(), str.size());
    model.Learn(extended, str);
    ASSERT_EQ(table->NextFree(), lz::kCodeCount);
    for (uint16_t code = lz::kFirstLearned; code < lz::kCodeCount; ++code) {
        ASSERT_EQ(table->Prefix(code), model.Prefix(code)) << code;
        ASSERT_EQ(table->LastByte(code), model.LastByte(code)) << code;
    }
    EXPECT_EQ(table->Prefix(256), 8191);  // the fourth string took the oldest code
    EXPECT_EQ(RecencyOrder(*table), std::vector<uint16_t>(model.Recency().begin(), model.Recency().end()));
}

// --- the code table itself ---

class LzCodeTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<lz::LzCodeTable>();
        table->Reset();
    }
    // Learns root + b for every root and 31 values of b: exactly 7,936 codes,
    // code 256 + root * 31 + i, oldest first.
    void FillTable() {
        for (int root = 0; root < 256; ++root) {
            for (uint8_t b = 0; b < 31; ++b) table->AddStrings(static_cast<uint16_t>(root), 1, &b, 1);
        }
        ASSERT_EQ(table->NextFree(), lz::kCodeCount);
    }
    std::unique_ptr<lz::LzCodeTable> table;
    uint8_t buf[lz::kMaxString];
};

TEST_F(LzCodeTableTest, ChildrenAreOlderThanTheirPrefix) {
    const uint8_t bcd[] = {'b', 'c', 'd'};
    table->AddStrings('a', 1, bcd, 3);  // ab 256, abc 257, abcd 258
    EXPECT_EQ(table->Oldest(), 258);
    EXPECT_EQ(table->Newer(258), 257);
    EXPECT_EQ(table->Newer(257), 256);
    EXPECT_EQ(table->Newest(), 256);
    ASSERT_EQ(table->Expand(258, buf), 4u);
    EXPECT_EQ(std::string(buf, buf + 4), "abcd");
    EXPECT_EQ(table->Newest(), 256);
    EXPECT_EQ(table->Oldest(), 258);
}

TEST_F(LzCodeTableTest, ExpandMovesTheChainToTheNewestEnd) {
    const uint8_t b = 'b', d = 'd';
    table->AddStrings('a', 1, &b, 1);  // ab 256
    table->AddStrings('c', 1, &d, 1);  // cd 257
    EXPECT_EQ(table->Oldest(), 256);
    ASSERT_EQ(table->Expand(256, buf), 2u);
    EXPECT_EQ(table->Oldest(), 257);
    EXPECT_EQ(table->Newest(), 256);
    EXPECT_EQ(table->Expand(300, buf), 0u);  // not learned yet
}

TEST_F(LzCodeTableTest, FullTableRecyclesTheOldestCode) {
    FillTable();
    const uint8_t b = 200;
    table->AddStrings(1, 1, &b, 1);
    EXPECT_EQ(table->FindChild(1, 200), 256);
    EXPECT_EQ(table->Prefix(256), 1);
    EXPECT_EQ(table->FindChild(0, 0), lz::kNone);  // the old string 00 00 is gone
    EXPECT_EQ(table->Oldest(), 257);
    EXPECT_EQ(table->Newest(), 256);
}

TEST_F(LzCodeTableTest, FullTableDoesNotRecycleTheStringBeingExtended) {
    FillTable();
    // Code 256 (00 00) is the oldest; extending it would recycle itself.
    const uint8_t ext[] = {5, 6};
    table->AddStrings(256, 2, ext, 2);
    EXPECT_EQ(table->FindChild(256, 5), lz::kNone);
    EXPECT_EQ(table->Oldest(), 256);
    EXPECT_EQ(table->FindChild(0, 0), 256);
    // Extending a newer code recycles the oldest and puts it right before it.
    table->AddStrings(300, 2, ext, 1);
    EXPECT_EQ(table->FindChild(300, 5), 256);
    EXPECT_EQ(table->Newer(256), 300);
    EXPECT_EQ(table->Oldest(), 257);
}

TEST_F(LzCodeTableTest, WidthGrowsOneBitPerToken) {
    const uint8_t s[] = {1, 2, 3, 4, 5};
    table->AddStrings('x', 1, s, 5);  // five codes at once
    EXPECT_EQ(table->BeginToken(), 2u);
    EXPECT_EQ(table->BeginToken(), 3u);
    EXPECT_EQ(table->BeginToken(), 3u);
}

}  // namespace
