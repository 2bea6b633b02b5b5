/*
 * Turns the argument list into a CommandLine and changes no shared state. An argument after the
 * first is compared with the switches, ignoring ASCII case, and then searched for a launcher
 * prefix; one that matches nothing is ignored.
 */
#include "app/command_line.h"

#include <algorithm>

#include "platform/os/unicode.h"

namespace {

constexpr size_t kPathBytes = 520;

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string ToLower(std::u16string_view text) {
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) { return ToLower(a) == ToLower(b); }

// The argument as a file-system path, at most 519 bytes.
std::string ToPath(const std::u16string& arg) {
    std::string path = platform::Utf16ToUtf8(arg, platform::InvalidInput::Escape).text;
    if (path.size() >= kPathBytes) path.resize(kPathBytes - 1);
    return path;
}

std::string DirectoryOf(const std::string& path) {
    // Either kind of slash counts. A bare program name has none and gives an empty directory.
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

CommandLine ParseCommandLineArgs(const std::vector<std::u16string>& args) {
    CommandLine line;
    if (!args.empty()) line.exePath = ToPath(args[0]);
    struct Prefix {
        std::u16string_view text;
        std::u16string LauncherValues::*value;
    };
    const Prefix prefixes[] = {{u"-u:", &LauncherValues::accountId},
                               {u"-p:", &LauncherValues::password},
                               {u"-t:", &LauncherValues::t},
                               {u"-i:", &LauncherValues::i},
                               {u"-s:", &LauncherValues::s}};
    for (size_t n = 1; n < args.size(); ++n) {
        const std::u16string& arg = args[n];
        if (EqualsNoCase(arg, u"/path")) {
            // Takes the next argument whatever it looks like; a "/path" at the very end leaves
            // basePath empty.
            if (n + 1 < args.size()) line.basePath = ToPath(args[++n]);
            continue;
        }
        if (EqualsNoCase(arg, kHandOverSwitch)) {
            line.handOverSeen = true;
            continue;
        }
        if (EqualsNoCase(arg, kPartnerCatalogSwitch)) {
            line.partnerCatalog = true;
            continue;
        }
        const std::u16string lower = ToLower(arg);
        for (const Prefix& prefix : prefixes) {
            // The prefix may stand anywhere: "ab-u:cd" gives the account id "abcd". Lowering keeps
            // the length, so the position also fits the original argument, whose case the value
            // keeps.
            size_t at = lower.find(prefix.text);
            if (at == std::u16string::npos) continue;
            line.launcher.*prefix.value = arg.substr(0, at) + arg.substr(at + prefix.text.size());
            // With two prefixes in one argument, the earlier one in the table wins.
            break;
        }
    }
    line.exePath = DirectoryOf(line.exePath);
    return line;
}
