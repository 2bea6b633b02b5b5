// Loading a resource document of 10,000 nodes from its text and its binary form.
// bench-deps: core_vra
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/memory/byte_buffer.h"
#include "core/vra/vra.h"

namespace {

// 1,000 layout entries of 9 controls each, under a header: 10,001 nodes.
std::string LayoutText() {
    std::string text = "{header (name string[1] \"layout_data\") (version int16[2] 1, 0)}\n";
    // Each formatted piece must fit in 256 bytes, since snprintf cuts off what does not and the
    // braces would no longer match. The control block is the longest, at well under 200.
    char line[256];
    for (int entry = 0; entry < 1000; ++entry) {
        std::snprintf(line, sizeof(line), "{layout\n\t(name string[1] \"entry%04d\")\n\t(size vector2[1] 640, 480)\n", entry);
        text += line;
        for (int control = 0; control < 9; ++control) {
            // Entry 7, control 3 gives name c3, pos 30.5, 7 and flags 0x10, 7, so the reader meets
            // strings, fractions, hexadecimal and plain integers.
            std::snprintf(line, sizeof(line),
                          "\t{control\n\t\t(name string[1] \"c%d\")\n\t\t(pos vector2[1] %d.5, %d)\n"
                          "\t\t(color vector4i[1] 255, 128, 0, 255)\n\t\t(flags int32[2] 0x10, %d)\n\t}\n",
                          control, control * 10, entry, control);
            text += line;
        }
        text += "}\n";
    }
    return text;
}

// The text is destroyed on return while callers go on using the document, so the document must not
// depend on it.
bool ReadLayout(vanta::vntVRA& doc) {
    const std::string text = LayoutText();
    return doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()));
}

void BM_LoadText(benchmark::State& state) {
    const std::string text = LayoutText();
    for (auto _ : state) {
        // A new document per iteration puts its construction and destruction into the measured
        // time too.
        vanta::vntVRA doc;
        if (!doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()))) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.Root());
    }
    // This count is tied to the loops in LayoutText: 1 header + 1000 * (1 entry + 9 controls) =
    // 10001. Change them together.
    state.SetItemsProcessed(state.iterations() * 10001);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

void BM_LoadBinary(benchmark::State& state) {
    vanta::vntVRA source;
    vanta::vntBuffer binary;
    // The binary form is made once, before timing, and only from a document that was read. The
    // return is needed because SkipWithError records the error without leaving the function.
    if (!ReadLayout(source) || !source.WriteVraBinary(binary)) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        vanta::vntVRA doc;
        if (!doc.ReadVraBinary(binary.Storage(), binary.Position())) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.Root());
    }
    state.SetItemsProcessed(state.iterations() * 10001);
    // Bytes here are those of the binary form, so compare the two loaders by items per second,
    // which count the same nodes.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(binary.Position()));
}
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);

void BM_WriteBinary(benchmark::State& state) {
    vanta::vntVRA source;
    if (!ReadLayout(source)) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        // Starting from a new buffer each time keeps one iteration's output from being appended to
        // the last.
        vanta::vntBuffer binary;
        if (!source.WriteVraBinary(binary)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(binary.Storage());
    }
    state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);

}  // namespace
