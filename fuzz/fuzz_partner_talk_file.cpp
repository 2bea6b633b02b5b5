// Partner talk files over arbitrary bytes: every record read keeps its
// percentage in 0..100 and its text within the byte limit, and a file
// written from the records reads back to the same records.
// fuzz-deps: windows_partner
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "windows/partner/partner_talk_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<PartnerTalkEntry> records;
    if (ReadPartnerTalkFile(std::string_view(reinterpret_cast<const char*>(data), size), &records) !=
        PartnerTalkFileRead::Ok) {
        if (!records.empty()) std::abort();
        return 0;
    }
    std::map<int32_t, PartnerTalkEntry> entries;
    for (const PartnerTalkEntry& record : records) {
        if (record.percent < 0 || record.percent > 100) std::abort();
        if (Utf8FittingUnits(record.text, kPartnerTalkTextBytes) != record.text.size()) std::abort();
        if (record.text.find(u'\f') != std::u16string::npos) std::abort();
        entries[record.situationId] = record;
    }
    std::vector<PartnerTalkEntry> again;
    if (ReadPartnerTalkFile(WritePartnerTalkFile(entries), &again) != PartnerTalkFileRead::Ok) std::abort();
    if (again.size() != entries.size()) std::abort();
    size_t i = 0;
    for (const auto& [id, entry] : entries) {
        if (!(again[i++] == entry)) std::abort();
    }
    return 0;
}
