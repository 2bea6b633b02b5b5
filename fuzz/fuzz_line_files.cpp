// Line and text files read from disk over arbitrary bytes: the middleware's
// line and key=value readers, and the client's code-page text files turned
// into UTF-16 (the check of the byte-order mark, then the rewrite). Each
// input is written to one file in a folder of this process.
// fuzz-deps: nmw core_fs
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/fs/utf16_file.h"
#include "fuzz/fuzz_input_file.h"
#include "nmw/core.h"
#include "nmw/util.h"

namespace {

uint64_t g_sum = 0;

int Line(const char*, int line_no, const char* line) {
    g_sum += static_cast<uint64_t>(line_no) + std::strlen(line);
    return line_no % 1000 == 999 ? -1 : 0;  // now and then the caller stops early
}

int Pair(const char*, int line_no, const char* key, const char* value) {
    g_sum += static_cast<uint64_t>(line_no) + std::strlen(key) + std::strlen(value);
    return 0;
}

const std::filesystem::path& FilePath() {
    static const fuzz_files::Folder folder("line_files");
    static const std::filesystem::path path = [] {
        nmw_set_verbose_mode(-1);
        return folder.path / "input.txt";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_files::WriteInput(FilePath(), data, size);
    nmw_read_lines(path.c_str(), Line);
    nmw_read_config_file(path.c_str(), Pair);
    const bool was_utf16 = IsUtf16File(path.c_str());
    const bool converted = ConvertFileToUtf16(path.c_str());
    // A converted file starts with the mark; one that was UTF-16 is left alone.
    if (converted && (was_utf16 || !IsUtf16File(path.c_str()))) __builtin_trap();
    return 0;
}
