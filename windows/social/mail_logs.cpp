/*
 * Turns mail and gift records into text logs on disk and back again. A write builds the path from
 * the record's id and time, formats the text with the current owner's name, then writes the file;
 * a removal rebuilds the same path from the record, so it finds the file only while world, id and
 * local time come out the same. A read lists the world's folder, picks files by extension, brings
 * each to UTF-16 and hands on those whose owner line matches. Folder, world, owner and failure
 * reports come from the shared services, asked anew for each operation.
 */
#include "windows/social/mail_logs.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "chara/own_player.h"
#include "core/fs/base_directory.h"
#include "core/fs/code_page.h"
#include "core/fs/utf16_file.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"
#include "services/settings/client_settings.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr int32_t kMailLogWorlds = 4;
constexpr char16_t kMailLogBom = 0xFEFF;
// Room of the writer's lines, terminator included: the fields are cut to fit.
constexpr size_t kMailLogNameLine = 64;
constexpr size_t kMailLogSubjectLine = 138;
constexpr size_t kMailLogBodyLine = 2058;
constexpr size_t kMailLogFieldOverhead = 5;  // "x:" + CR LF + terminator

// Widens char by char, which is right only for ASCII; it is used for the line tags and the number
// head, not for names or text.
std::u16string MailLogAscii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// A field is cut so that tag, CR LF and terminator still fit: with room 64 it keeps at most 59
// units (2 + 59 + 2 + 1 = 64). The room must be at least the overhead, or the unsigned subtraction
// wraps and nothing is cut.
void AppendMailLogLine(std::u16string& out, const char* tag, std::u16string_view field, size_t room) {
    out += MailLogAscii(tag);
    out += field.substr(0, room - kMailLogFieldOverhead);
    out += u"\r\n";
}

std::string MailLogBytes(const std::u16string& text) {
    std::string bytes;
    platform::AppendUtf16LeBytes(bytes, text);
    return bytes;
}

std::u16string MailLogHead(int32_t id, int64_t time) {
    char head[32];
    // Only the low 32 bits of the time are written, as a signed number, which is the width
    // MailLogNumber reads back. The longest head, two 11-character numbers with a space and CR LF,
    // takes 26 bytes with its terminator.
    std::snprintf(head, sizeof head, "%d %d\r\n", id, static_cast<int32_t>(static_cast<uint32_t>(time)));
    std::u16string out(1, kMailLogBom);
    out += MailLogAscii(head);
    return out;
}

// A reader over the text: tokens and lines as the writer put them.
class MailLogCursor {
public:
    // The cursor and the pieces it returns only point into the text, so the text has to outlive
    // both.
    explicit MailLogCursor(std::u16string_view text) : text_(text) {}

    // Leading spaces, CRs and LFs skipped, then up to the next one of them.
    std::optional<std::u16string_view> Token() {
        while (pos_ < text_.size() && IsTokenBreak(text_[pos_])) ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsTokenBreak(text_[pos_])) ++pos_;
        if (pos_ == start) return std::nullopt;
        const std::u16string_view token = text_.substr(start, pos_ - start);
        // Just one delimiter goes: after "12 34\r\n" the second token uses up the CR, and the LF
        // left behind is skipped by the next Line().
        if (pos_ < text_.size()) ++pos_;  // the delimiter is used up
        return token;
    }
    // Leading CRs and LFs skipped, then up to the next CR or LF. The
    // delimiter is used up; lineEnd_ is the place after it.
    std::optional<std::u16string_view> Line() {
        while (pos_ < text_.size() && IsLineBreak(text_[pos_])) ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) ++pos_;
        if (pos_ == start) return std::nullopt;
        const std::u16string_view line = text_.substr(start, pos_ - start);
        // Remembered for RestAfterLine(), which must tell a line that was ended from one that ran
        // out of text.
        delimited_ = pos_ < text_.size();
        if (delimited_) ++pos_;
        return line;
    }
    // The text after the last line's delimiter; nothing when that line ran
    // to the end of the text.
    std::optional<std::u16string_view> RestAfterLine() const {
        if (!delimited_) return std::nullopt;
        return text_.substr(pos_);
    }

private:
    static bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
    static bool IsTokenBreak(char16_t c) { return c == u' ' || IsLineBreak(c); }
    std::u16string_view text_;
    size_t pos_ = 0;
    bool delimited_ = false;
};

// A decimal token: an optional sign and digits; what follows is ignored and
// no digit reads as 0. The value wraps to 32 bits.
int32_t MailLogNumber(std::u16string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == u'-' || token[i] == u'+')) negative = token[i++] == u'-';
    // Unsigned, so that too many digits wrap instead of overflowing, and the lowest 32-bit value
    // survives the negation. "-12x" gives 12, then -12.
    uint32_t value = 0;
    for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(token[i] - u'0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// Passes a missing line on as missing, so callers check once for both failures. The first colon
// counts: "s:a:b" gives "a:b", and "t:" gives an empty value, which is not a failure. The tag
// letter itself is not checked.
std::optional<std::u16string_view> AfterColon(std::optional<std::u16string_view> line) {
    if (!line) return std::nullopt;
    const size_t colon = line->find(u':');
    if (colon == std::u16string_view::npos) return std::nullopt;
    return line->substr(colon + 1);
}

// "a\r\nb" becomes "ab"; a CR or LF standing alone is kept.
std::u16string WithoutCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string NarrowOwnerWorldName() { return GetClientSettings().loginServerName; }

std::u16string OwnCharacterName() {
    const CMyPlayerChara* own = OwnPlayerChara();
    return own != nullptr ? own->GetName() : std::u16string();
}

// The world's row (1..4) by its name in the text table, 0 for another world.
int32_t MailLogWorldRow() {
    const std::string world = GetMailLogServices().worldName ? GetMailLogServices().worldName() : std::string();
    if (world.empty()) return 0;
    for (int32_t n = 1; n <= kMailLogWorlds; ++n) {
        const std::u16string& text = LookupTextF("GAME_MAIL_SERVER_NAME_%d", n);
        // Zeroed first, so a conversion that writes nothing leaves an empty string, which cannot
        // equal the non-empty world name.
        char narrow[260] = {};
        WideToAnsi(text.c_str(), narrow, static_cast<int>(sizeof narrow));
        if (!text.empty() && world == narrow) return n;
    }
    return 0;
}

void ReportMailLog(const char* key) {
    if (GetMailLogServices().report) GetMailLogServices().report(key);
}

std::u16string OwnerForLogs() {
    return GetMailLogServices().ownerName ? GetMailLogServices().ownerName() : std::u16string();
}

// Id 7 at 09:08:07 on 5 March 2024 gives "/Mail_7_20240305_090807.rlog" below the folder. Sender
// and subject are not in the name, so two records of one kind with the same id and second share a
// file. The path is set only on success.
bool MailLogPath(const char* prefix, int32_t id, int64_t time, const char* extension, bool gift, std::string* path) {
    const std::string folder = MailLogFolder(gift);
    if (!platform::IsDirectory(folder) && !EnsureDirectoryPath(folder.c_str())) {
        ReportMailLog("GAME_MAIL_FAILED_MAKE_DIR");
        return false;
    }
    const platform::LocalTime t = platform::LocalTimeOfEpoch(time);
    char name[96];
    std::snprintf(name, sizeof name, "/%s_%d_%4d%.2d%.2d_%.2d%.2d%.2d%s", prefix, id, t.year, t.month, t.day, t.hour,
                  t.minute, t.second, extension);
    *path = folder + name;
    return true;
}

const char* MailLogExtension(MailLogKind kind) {
    switch (kind) {
        case MailLogKind::Received: return ".rlog";
        case MailLogKind::Sent: return ".slog";
        // Gift leaves the switch for the shared return, so every path out of the function yields
        // an extension.
        case MailLogKind::Gift: break;
    }
    return ".glog";
}

bool WriteMailLogFile(const std::string& path, const std::string& bytes) {
    if (platform::WriteFileAtomically(platform::NativePath(path), bytes)) return true;
    ReportMailLog("GAME_MAIL_FAILED_MAKE_FILE");
    return false;
}

MailLogRemoval RemoveMailLogFile(const std::string& path) {
    const std::string native = platform::NativePath(path);
    if (!platform::PathExists(native)) return MailLogRemoval::Missing;
    return platform::RemovePath(native) ? MailLogRemoval::Removed : MailLogRemoval::Denied;
}

bool HasMailLogExtension(const std::string& name, const char* extension) {
    const std::string_view ext(extension);
    // At least one character must stand before the extension, which also keeps the iterator below
    // inside the name.
    if (name.size() <= ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()), [](char a, char b) {
        // The casts matter: tolower is undefined for negative char values, which file names
        // outside ASCII can hold.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool IsSameMailEntry(const MailRecord& a, const MailRecord& b) {
    return a.time == b.time && a.id == b.id && a.name == b.name;
}

// The parser goes by the order of the lines, so it must change together with this one. The body
// comes last because it may hold line breaks of its own.
std::string FormatMailLog(const MailRecord& mail, std::u16string_view owner) {
    std::u16string text = MailLogHead(mail.id, mail.time);
    AppendMailLogLine(text, "r:", owner, kMailLogNameLine);
    AppendMailLogLine(text, "s:", mail.name, kMailLogNameLine);
    AppendMailLogLine(text, "t:", mail.subject, kMailLogSubjectLine);
    AppendMailLogLine(text, "b:", mail.body, kMailLogBodyLine);
    return MailLogBytes(text);
}

// There is no subject line, so the log has to be parsed with the gift flag set. Items, counts and
// the unopened state are not written.
std::string FormatGiftLog(const GiftRecord& gift, std::u16string_view owner) {
    std::u16string text = MailLogHead(gift.id, gift.time);
    AppendMailLogLine(text, "r:", owner, kMailLogNameLine);
    AppendMailLogLine(text, "s:", gift.sender, kMailLogNameLine);
    AppendMailLogLine(text, "b:", gift.message, kMailLogBodyLine);
    return MailLogBytes(text);
}

bool ParseMailLog(std::string_view bytes, bool gift, std::u16string_view owner, ParsedMailLog* out) {
    if (bytes.size() < 2) return false;
    std::u16string all = platform::Utf16LeBytesToText(bytes);
    // The text ends at its first zero, as the writer's C strings did.
    all.resize(std::min(all.find(u'\0'), all.size()));
    // Needed before the mark is skipped: substr(1) on an empty text throws.
    if (all.empty()) return false;
    MailLogCursor cursor(std::u16string_view(all).substr(1));  // past the byte-order mark
    const auto id = cursor.Token();
    const auto time = cursor.Token();
    if (!id || !time) return false;
    const auto writer = AfterColon(cursor.Line());
    // Without an own character the owner is empty, and then only logs with an empty owner line
    // match.
    if (!writer || *writer != owner) return false;
    const auto name = AfterColon(cursor.Line());
    if (!name) return false;
    // Starts as a present but empty subject, so a gift passes the check below without reading a
    // line.
    std::optional<std::u16string_view> subject = std::u16string_view();
    if (!gift) subject = AfterColon(cursor.Line());
    if (!subject) return false;
    // After the line "t:hi" the rest is "\nb:yo\r\n"; the leftover LF falls before the colon, and
    // the body is "yo\r\n". Later colons and line breaks stay in it.
    const auto body = AfterColon(cursor.RestAfterLine());
    if (!body) return false;
    // Filled only once every check has passed, so a refused log leaves the caller's record
    // untouched. The fields are copied because the views end with the local text.
    out->id = MailLogNumber(*id);
    out->time = MailLogNumber(*time);
    out->name.assign(*name);
    out->subject.assign(*subject);
    out->body = gift ? WithoutCrLf(*body) : std::u16string(*body);
    return true;
}

// Built on the first call and returned by reference, so a replaced function takes effect for all
// later calls. Any member may be empty; each use here tests it first.
MailLogServices& GetMailLogServices() {
    static MailLogServices services = [] {
        MailLogServices s;
        s.baseFolder = [] { return GetBaseDirectory(); };
        s.worldName = NarrowOwnerWorldName;
        s.ownerName = OwnCharacterName;
        s.report = [](const char* key) { social::SystemLineKey(key); };
        return s;
    }();
    return services;
}

std::string MailLogFolder(bool gift) {
    std::string base = GetMailLogServices().baseFolder ? GetMailLogServices().baseFolder() : std::string();
    // An empty base stays empty, which makes the folder a relative path.
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    return base + (gift ? "gift_" : "mail_") + std::to_string(MailLogWorldRow());
}

// The kind chooses only the extension here; received and sent mails share the mail folder.
bool MakeMailLogPath(const MailRecord& mail, MailLogKind kind, std::string* path) {
    return MailLogPath("Mail", mail.id, mail.time, MailLogExtension(kind), false, path);
}

bool MakeGiftLogPath(const GiftRecord& gift, std::string* path) {
    return MailLogPath("Gift", gift.id, gift.time, MailLogExtension(MailLogKind::Gift), true, path);
}

bool WriteMailLog(const MailRecord& mail, MailLogKind kind) {
    std::string path;
    if (!MakeMailLogPath(mail, kind, &path)) return false;
    return WriteMailLogFile(path, FormatMailLog(mail, OwnerForLogs()));
}

bool WriteGiftLog(const GiftRecord& gift) {
    std::string path;
    if (!MakeGiftLogPath(gift, &path)) return false;
    return WriteMailLogFile(path, FormatGiftLog(gift, OwnerForLogs()));
}

MailLogRemoval RemoveMailLog(const MailRecord& mail, MailLogKind kind) {
    std::string path;
    // Building the path creates a missing folder even for a removal; when that fails, the answer
    // is Denied and the failure has already been reported.
    if (!MakeMailLogPath(mail, kind, &path)) return MailLogRemoval::Denied;
    return RemoveMailLogFile(path);
}

MailLogRemoval RemoveGiftLog(const GiftRecord& gift) {
    std::string path;
    if (!MakeGiftLogPath(gift, &path)) return MailLogRemoval::Denied;
    return RemoveMailLogFile(path);
}

void ReadMailLogs(MailLogKind kind, const std::function<void(const ParsedMailLog&)>& take) {
    const bool gift = kind == MailLogKind::Gift;
    const std::string folder = platform::NativePath(MailLogFolder(gift));
    if (!platform::IsDirectory(folder)) return;
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return;
    const std::u16string owner = OwnerForLogs();
    for (const platform::DirectoryEntry& entry : *entries) {
        if (entry.isDirectory || !HasMailLogExtension(entry.name, MailLogExtension(kind))) continue;
        const std::string path = folder + "/" + entry.name;
        // Must come before the read, since the parser takes the bytes as UTF-16LE. The result is
        // not looked at; whatever the file then holds is left to the parser.
        if (!IsUtf16File(path.c_str())) ConvertFileToUtf16(path.c_str());
        std::string bytes;
        if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) continue;
        ParsedMailLog log;
        // The log lives for this one pass, so the receiver has to copy what it wants to keep. Logs
        // arrive in the order of the directory listing.
        if (ParseMailLog(bytes, gift, owner, &log)) take(log);
    }
}
