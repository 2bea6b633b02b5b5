// Reads any bytes as an ini file, queries and edits it, and checks that what
// was written reads back and that a saved document parses to the same keys.
// fuzz-deps: platform_os
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/ini_document.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Both documents hold the same sections with the same keys and values.
void CheckSameContent(const platform::IniDocument& a, const platform::IniDocument& b) {
    auto sections = a.SectionNames();
    Check(sections == b.SectionNames());
    for (const auto& section : sections) {
        auto keys = a.KeyNames(section);
        Check(keys == b.KeyNames(section));
        for (const auto& key : keys) Check(a.Value(section, key) == b.Value(section, key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::IniDocument document = platform::IniDocument::FromBytes(bytes);
    CheckSameContent(document, platform::IniDocument::FromBytes(document.ToBytes()));

    auto sections = document.SectionNames();
    std::u16string section = sections.empty() ? u"Fuzz" : sections.back();
    auto keys = document.KeyNames(section);
    std::u16string key = keys.empty() ? u"key" : keys.front();

    if (document.SetValue(section, key, u"value")) {
        Check(document.Value(section, key) == u"value");
    }
    if (document.SetValue(u"Added", u"k", u" spaced ")) {
        Check(document.Value(u"added", u"K") == u"spaced");
    }
    document.ReplaceSection(section, {u"a=1", u"; note", u"b"});
    document.DeleteKey(section, u"a");
    Check(!document.Value(section, u"a"));
    platform::IniDocument saved = platform::IniDocument::FromBytes(document.ToBytes());
    CheckSameContent(document, saved);
    document.DeleteSection(section);
    Check(document.KeyNames(section).empty());
    return 0;
}
