#pragma once
// The local mail and gift logs: one UTF-16LE text file per kept mail, sent
// copy or received gift, in a folder per game world below the base folder.
// Each file names the character that wrote it, and a character reads only
// its own. The text form (FormatMailLog, ParseMailLog) is plain code a test
// and the fuzz target drive; the file side writes through a temporary file
// renamed over the target, so a failed write never leaves half a log.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One entry of the mail list window's three lists (received, sent, gifts).
struct MailRecord {
    int32_t id = 0;
    int32_t extra = 0;  // the third value of the arrival message; memory only
    int64_t time = 0;   // seconds since 1970
    int32_t unread = 0;
    std::u16string name;
    std::u16string subject;
    std::u16string body;
};
// Same time, id and name (compared unit by unit).
bool IsSameMailEntry(const MailRecord& a, const MailRecord& b);

constexpr size_t kGiftSlots = 10;
struct GiftRecord {
    int32_t id = 0;
    std::array<int32_t, kGiftSlots> items{};
    std::array<int32_t, kGiftSlots> counts{};
    int64_t time = 0;
    int32_t unopened = 0;
    std::u16string sender;
    std::u16string message;
};

enum class MailLogKind { Received = 0, Sent = 1, Gift = 2 };

// The file's bytes: FF FE, then the lines, each ending in CR LF.
std::string FormatMailLog(const MailRecord& mail, std::u16string_view owner);
std::string FormatGiftLog(const GiftRecord& gift, std::u16string_view owner);

// What a log file holds. A mail body keeps its trailing CR LF; every CR LF
// pair of a gift message is removed.
struct ParsedMailLog {
    int32_t id = 0;
    int64_t time = 0;
    std::u16string name;
    std::u16string subject;  // empty for a gift
    std::u16string body;
};
// Reads a log's bytes (UTF-16LE with its byte-order mark). False for a file
// with a missing token, line or ':', or whose owner line names another
// character than `owner`.
bool ParseMailLog(std::string_view bytes, bool gift, std::u16string_view owner, ParsedMailLog* out);

// Where the logs live and who owns them; a test installs its own.
struct MailLogServices {
    std::function<std::string()> baseFolder;      // the client's base folder
    std::function<std::string()> worldName;       // the world chosen at login (client code page)
    std::function<std::u16string()> ownerName;    // the own character's name, empty without one
    std::function<void(const char* key)> report;  // a failure's text key, for the chat log
};
MailLogServices& GetMailLogServices();

// The world's folder ("mail_1".."mail_4", "gift_1".."gift_4", or "mail_0" /
// "gift_0" for another world) below the base folder.
std::string MailLogFolder(bool gift);
// The log's path: the folder, "Mail_<id>_<yyyymmdd>_<hhmmss>" or "Gift_..."
// in local time, and ".rlog", ".slog" or ".glog". Creates the folder when
// it is missing; false, after "GAME_MAIL_FAILED_MAKE_DIR", when it cannot.
bool MakeMailLogPath(const MailRecord& mail, MailLogKind kind, std::string* path);
bool MakeGiftLogPath(const GiftRecord& gift, std::string* path);
// Writes the log, replacing one of the same name; false, after
// "GAME_MAIL_FAILED_MAKE_FILE" (or the folder's text), when it fails.
bool WriteMailLog(const MailRecord& mail, MailLogKind kind);
bool WriteGiftLog(const GiftRecord& gift);

enum class MailLogRemoval { Removed, Missing, Denied };
MailLogRemoval RemoveMailLog(const MailRecord& mail, MailLogKind kind);
MailLogRemoval RemoveGiftLog(const GiftRecord& gift);

// Reads every log of a kind in the world's folder that the own character
// wrote (files that cannot be read or parsed are skipped) and hands each to
// `take`. A missing folder reads nothing.
void ReadMailLogs(MailLogKind kind, const std::function<void(const ParsedMailLog&)>& take);
