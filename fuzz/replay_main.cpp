// Replays fuzz inputs without libFuzzer. Every fuzz target is linked in here
// under its own entry name; the first argument names the target, and every
// file named after it, or every file inside a named directory, is handed to
// that target's entry once. A missing corpus directory is not an error (the
// target still runs on an empty input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define VYR_FUZZ_TARGET(name) extern "C" int vyr_fuzz_##name(const uint8_t* data, size_t size);
#include "replay_targets.inc"
#undef VYR_FUZZ_TARGET

namespace {
using FuzzEntry = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;
    FuzzEntry entry;
};

constexpr FuzzTarget kTargets[] = {
#define VYR_FUZZ_TARGET(name) {#name, vyr_fuzz_##name},
#include "replay_targets.inc"
#undef VYR_FUZZ_TARGET
};

FuzzEntry findTarget(const char* name) {
    for (const FuzzTarget& target : kTargets) {
        if (std::strcmp(target.name, name) == 0) return target.entry;
    }
    return nullptr;
}

void runFile(FuzzEntry entry, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <target> [file or directory]...\n");
        return 2;
    }
    const FuzzEntry entry = findTarget(argv[1]);
    if (entry == nullptr) {
        std::fprintf(stderr, "fuzz_replay: no fuzz target named \"%s\"\n", argv[1]);
        return 2;
    }
    entry(nullptr, 0);
    size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& file : std::filesystem::recursive_directory_iterator(arg)) {
                if (file.is_regular_file()) {
                    runFile(entry, file.path());
                    ++count;
                }
            }
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            runFile(entry, arg);
            ++count;
        }
    }
    std::printf("replayed %zu inputs with %s\n", count, argv[1]);
    return 0;
}
