// The launcher's command line: arguments separated by NUL bytes, as UTF-8.
// fuzz-deps: app platform_os
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/os/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::u16string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(platform::Utf8ToUtf16(current, platform::InvalidInput::Escape).text);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(platform::Utf8ToUtf16(current, platform::InvalidInput::Escape).text);
    CommandLine line = ParseCommandLineArgs(args);
    // Every launcher value is a piece of one argument.
    size_t longest = 0;
    for (const std::u16string& arg : args) longest = std::max(longest, arg.size());
    if (line.launcher.accountId.size() > longest || line.launcher.password.size() > longest) __builtin_trap();
    if (line.exePath.size() >= 520 || line.basePath.size() >= 520) __builtin_trap();
    return 0;
}
