// Game records without a connection: building the largest send layout of the
// client (three 100-element arrays and a 512-byte text) into the 32768-byte
// record buffer, and reading the largest receive layout (id 7151, eleven
// 200-element lists) into the reader's arena.
// bench-deps: session nmw
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "session/game_send_layouts.h"
#include "session/record_layout.h"
#include "session/record_writer.h"

namespace {

void BM_WriteGolemSellShopSet(benchmark::State& state) {
    std::vector<uint32_t> ids(100, 123456);
    std::vector<uint16_t> counts(100, 7);
    std::vector<uint64_t> prices(100, 99999999);
    std::vector<uint8_t> text(512, 'x');
    // The entries hold pointers into the vectors above, so those must stay alive and unresized
    // while the loop runs. The order has to match the message's field list, and the count of 6
    // passed below has to match this array.
    const SendArg args[] = {{0, ids.data(), 100},   {0, counts.data(), 100}, {0, prices.data(), 100},
                            {0, text.data(), 512}, {1, nullptr, 0},         {2, nullptr, 0}};
    static uint8_t buffer[kGameRecordBufferSize];
    for (auto _ : state) {
        const int n = WriteRecordFields(GolemSellShopSetMsg::Fields(), GolemSellShopSetMsg::kFieldCount, args, 6,
                                        buffer, kGameRecordBufferSize, 2);
        benchmark::DoNotOptimize(n);
        if (n < 0) state.SkipWithError("the record did not build");
    }
    // Each of the 100 elements takes 14 bytes: 4 for the id, 2 for the count and 8 for the price.
    // The total is 12 + 1400 + 512 + 2 = 1926 bytes per record.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (12 + 100 * 14 + 512 + 2));
}
BENCHMARK(BM_WriteGolemSellShopSet);

std::vector<uint8_t> Lists7151() {
    // 0x1B 0xEF is 7151 with the high byte first, followed by the four-byte value 1 in the same
    // byte order.
    std::vector<uint8_t> r = {0x1B, 0xEF, 0, 0, 0, 1};
    // Writes a list length as the marker 253 and four bytes, high byte first: 200 becomes 253, 0,
    // 0, 0, 200.
    auto count = [&](uint32_t n) {
        r.push_back(253);
        for (int s = 24; s >= 0; s -= 8) r.push_back(static_cast<uint8_t>(n >> s));
    };
    for (int a = 0; a < 3; ++a) {
        count(200);
        r.insert(r.end(), 200 * 4, 1);
    }
    count(200);
    r.insert(r.end(), 200, 'b');
    for (int a = 0; a < 7; ++a) {
        count(200);
        r.insert(r.end(), 200 * 2, 2);
    }
    count(200);
    // Each string is a length byte of 72 and its 72 characters, 14600 bytes for all 200. The whole
    // record comes to 20066 bytes.
    for (int i = 0; i < 200; ++i) {
        r.push_back(72);
        r.insert(r.end(), 72, 's');
    }
    return r;
}

void BM_Read7151(benchmark::State& state) {
    // The descriptors follow the order in which Lists7151 appends its data, so a change to one
    // needs the same change in the other. Reading starts at offset 2, just past the id.
    const RecordField fields[] = {FU32(), FU32s(200, 3), FBytes(200), FU16s(200, 7), FStrs(72, 200)};
    const std::vector<uint8_t> record = Lists7151();
    static RecordArena arena;
    static RecordArgs args;
    for (auto _ : state) {
        // Arena and arguments are static and reused, so both are emptied before each read;
        // otherwise results would build up from one iteration to the next.
        arena.Reset();
        args.Clear();
        const int pos = ReadRecordFields(fields, 5, record.data(), static_cast<int>(record.size()), 2, arena, args);
        benchmark::DoNotOptimize(pos);
        // Comparing with the full size catches a read that stops early as well as one that fails.
        if (pos != static_cast<int>(record.size())) state.SkipWithError("the record did not read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_Read7151);

}  // namespace
