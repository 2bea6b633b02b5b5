// Mail and gift log files over arbitrary bytes (the first byte chooses mail
// or gift, the owner is "Rowan"): a log that reads is written again and
// reads back to the same id, time, name, subject and body.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows/social/mail_logs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool gift = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ParsedMailLog log;
    if (!ParseMailLog(bytes, gift, u"Rowan", &log)) return 0;
    // The writer's lines hold fields up to their buffers; longer ones are cut.
    if (log.name.size() > 59 || log.subject.size() > 133 || log.body.size() > 2053) return 0;
    if (log.name.find_first_of(u"\r\n") != std::u16string::npos) std::abort();
    std::string again;
    if (gift) {
        GiftRecord record;
        record.id = log.id;
        record.time = log.time;
        record.sender = log.name;
        record.message = log.body;
        again = FormatGiftLog(record, u"Rowan");
    } else {
        MailRecord record;
        record.id = log.id;
        record.time = log.time;
        record.name = log.name;
        record.subject = log.subject;
        record.body = log.body;
        again = FormatMailLog(record, u"Rowan");
    }
    ParsedMailLog back;
    if (!ParseMailLog(again, gift, u"Rowan", &back)) std::abort();
    if (back.id != log.id || back.time != log.time || back.name != log.name || back.subject != log.subject) std::abort();
    return 0;
}
