/*
 * Holds the mail state behind the mail windows and turns arrivals, clicks and sends into changes
 * to three record lists. The shared `tab` value picks the list that opening, deleting and sorting
 * work on, so a position is meaningful only while the tab stays the same. Recipient lines pass
 * through the client code page before they are split at ";", which is why name limits count bytes.
 * Requests leave through a replaceable set of functions, each tested before it is called. Log
 * files are merged into the lists without duplicates, so loading them again is harmless to what is
 * already listed.
 */
#include "windows/social/mail_mng.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "media/sound_se.h"
#include "platform/os/unicode.h"
#include "protocol/lobby_social.h"
#include "services/task_roots.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"
#include "windows/social/mail_windows.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr int32_t kMailNoticeCode = 6;
constexpr int32_t kMailArrivalSound = 2435;
constexpr float kMailArrivalVolume = 0.5f;
// Limits of one recipient name, both inclusive and counted in code page bytes, not characters.
constexpr int32_t kMailNameMinBytes = 2;
constexpr int32_t kMailNameMaxBytes = 18;
constexpr int32_t kMailAddressChars = 256;
constexpr int32_t kMailAddressBytes = 300;
constexpr int32_t kMailCountChars = 320;
constexpr int32_t kMailSplitBytes = 510;
// Includes a terminator, so a sent copy keeps at most 31 bytes of the name.
constexpr size_t kMailSplitNameBytes = 32;

// The text in the client code page, cut to `chars` characters and `bytes`
// bytes (terminator included).
std::string MailCodePage(const std::u16string& text, size_t chars, int32_t bytes) {
    std::u16string cut = text.substr(0, chars);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideToAnsi(cut.c_str(), out.data(), bytes);
    // The buffer was sized for the worst case; cutting at the first terminator makes size() the
    // real byte length, which the name checks depend on.
    out.resize(std::strlen(out.c_str()));
    return out;
}

// Counterpart of MailCodePage: converts into a buffer of `chars` units plus a terminator, then
// trims to the text actually written.
std::u16string MailWide(const std::string& narrow, int32_t chars) {
    std::u16string out(static_cast<size_t>(chars) + 1, u'\0');
    ClientCodePageToWide(narrow.c_str(), out.data(), chars + 1);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

// The ";"-separated fields of a narrow text, empty ones left out.
std::vector<std::string> MailNameFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= text.size()) {
        // With no further ";" find returns npos, so the min ends the last field at the text's end.
        // "a;;b" yields "a" from 0 to 1, skips the empty field at 2, yields "b" from 3 to 4, and
        // stops when start becomes 5.
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start) fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

int32_t SendMailRecord(const std::string& names, const std::string& subject, const std::string& body) {
    return ::SendMail(names.c_str(), subject.c_str(), body.c_str());
}

int32_t MailNowSeconds() { return static_cast<int32_t>(std::time(nullptr)); }

}  // namespace

// The defaults are installed once, on the first call. The reference is to the live set, so a
// function assigned through it is used by later calls.
MailSendServices& GetMailSendServices() {
    static MailSendServices services = [] {
        MailSendServices s;
        s.sendMail = SendMailRecord;
        s.sendRead = [](uint32_t id) { return SendMailRead(id); };
        s.notice = [](int32_t value) { ShortcutToolNotice::Set(kMailNoticeCode, value); };
        return s;
    }();
    return services;
}

// Descending order swaps the operands instead of reversing the result, so entries with equal keys
// keep their relative order in both directions. Text columns compare by UTF-16 code unit, not by
// language rules.
void SortMailList(std::vector<MailRecord>& list, int32_t column, bool ascending, bool giftTab) {
    const auto key = [column, giftTab](const MailRecord& r) -> const std::u16string& {
        if (column == 0) return r.name;
        return giftTab ? r.body : r.subject;
    };
    std::stable_sort(list.begin(), list.end(), [&](const MailRecord& a, const MailRecord& b) {
        if (column == 2) return ascending ? a.time < b.time : b.time < a.time;
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

int32_t CountMailNames(const std::u16string& text) {
    const std::string narrow = MailCodePage(text, kMailCountChars, kMailCountChars);
    return static_cast<int32_t>(MailNameFields(narrow).size());
}

MailSendCheck CheckMailToSend(const std::u16string& addresses, const std::u16string& subject,
                              const std::u16string& body, std::u16string* names) {
    // These lengths are in UTF-16 units, and exactly 128 or 2048 still passes. The byte limit of
    // the request is a separate matter, reported by the sender.
    if (subject.size() > kMailSubjectMax || body.size() > kMailBodyMax) return MailSendCheck::TooLong;
    const std::string narrow = MailCodePage(addresses, kMailAddressChars, kMailAddressBytes);
    std::string list;
    for (const std::string& field : MailNameFields(narrow)) {
        // A name of nine two-byte characters is 18 bytes and passes; a tenth makes 20 and returns
        // TooLong. The first bad name ends the check, and `names` is written only on Ok.
        const auto size = static_cast<int32_t>(field.size());
        if (size < kMailNameMinBytes) return MailSendCheck::NameTooShort;
        if (size > kMailNameMaxBytes) return MailSendCheck::TooLong;
        list += field + ";";
    }
    // Reached for an empty line and for one of separators only, since empty fields were dropped.
    if (list.empty()) return MailSendCheck::NoNames;
    // Drops the separator after the last name: "ab;;cd" was collected as "ab;cd;" and leaves as
    // "ab;cd".
    list.pop_back();
    *names = MailWide(list, kMailAddressChars);
    return MailSendCheck::Ok;
}

CMailMng& CMailMng::GetInstance() {
    static CMailMng mng;
    return mng;
}

CMailMng::~CMailMng() {
    received.clear();
    sent.clear();
    gifts.clear();
}

// A value that is neither Sent nor Gifts falls back to the received list, so a reference always
// comes back.
std::vector<MailRecord>& CMailMng::List(int32_t which) {
    if (which == static_cast<int32_t>(MailTab::Sent)) return sent;
    if (which == static_cast<int32_t>(MailTab::Gifts)) return gifts;
    return received;
}

void CMailMng::OnMailArrived(uint32_t id, uint32_t time, uint32_t extra, const std::u16string& sender,
                             const std::u16string& subject, const std::u16string& body) {
    MailRecord mail;
    mail.id = static_cast<int32_t>(id);
    mail.time = static_cast<int32_t>(time);
    mail.extra = static_cast<int32_t>(extra);
    mail.unread = 1;
    mail.name = sender;
    mail.subject = subject;
    mail.body = body;
    const auto same = std::find_if(received.begin(), received.end(),
                                   [&](const MailRecord& r) { return IsSameMailEntry(r, mail); });
    if (same != received.end()) {
        // The listed record keeps its place and its texts; only the flag changes.
        same->unread = 1;
    } else {
        received.push_back(std::move(mail));
    }
    anyUnread = 1;
    OpenMailIconWnd();
    RefreshMailWnd();
}

void CMailMng::Clear() {
    received.clear();
    sent.clear();
    anyUnread = 0;
}

void CMailMng::SetGiftEntries(const MailRecord* entry) {
    if (entry != nullptr) {
        gifts.push_back(*entry);
        RefreshMailWnd();
        return;
    }
    CGiftMng& giftMng = CGiftMng::GetInstance();
    giftMng.LoadGiftLogs();
    // The rebuild does not refresh the window; OpenMailWnd sorts the entries first and refreshes
    // afterwards.
    gifts.clear();
    for (const GiftRecord& gift : giftMng.gifts) gifts.push_back(GiftEntryOf(gift));
}

void CMailMng::RemoveGiftEntry(int32_t id) {
    std::erase_if(gifts, [id](const MailRecord& r) { return r.id == id; });
    RefreshMailWnd();
}

void CMailMng::MarkGiftEntryOpened(int32_t id, bool skip) {
    if (skip) return;
    for (MailRecord& r : gifts) {
        if (r.id == id) r.unread = 0;
    }
    RefreshMailWnd();
    RecomputeUnread();
}

// Starts from 0, so an empty list gives 1; with ids 1 and 4 the next is 5. Ids depend on what is
// in `sent` now, which is why SendMail appends each copy before asking for another.
int32_t CMailMng::NextSentMailId() const {
    int32_t largest = 0;
    for (const MailRecord& r : sent) largest = std::max(largest, r.id);
    return largest + 1;
}

bool CMailMng::HasUnreadMail() const {
    return std::any_of(received.begin(), received.end(), [](const MailRecord& r) { return r.unread != 0; });
}

// Lets a caller leave out the mail being opened, whose flag is still set until the read window
// closes.
bool CMailMng::HasOtherUnreadMail(int32_t id) const {
    return std::any_of(received.begin(), received.end(),
                       [id](const MailRecord& r) { return r.unread != 0 && r.id != id; });
}

void CMailMng::RecomputeUnread() { anyUnread = HasUnreadMail() ? 1 : 0; }

void CMailMng::CloseReadMail(int32_t id, bool save, bool keep) {
    if (keep) return;
    const auto it = std::find_if(received.begin(), received.end(), [id](const MailRecord& r) { return r.id == id; });
    if (it == received.end()) return;
    // Cleared before the log is written, so the record handed to WriteMailLog is already marked
    // read.
    it->unread = 0;
    RefreshMailWnd();
    RecomputeUnread();
    if (save) WriteMailLog(*it, MailLogKind::Received);
    if (GetMailSendServices().sendRead) GetMailSendServices().sendRead(static_cast<uint32_t>(id));
}

void CMailMng::DeleteMail(int32_t index) {
    if (tab == static_cast<int32_t>(MailTab::Gifts)) return;
    std::vector<MailRecord>& list = CurrentList();
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return;
    const auto it = list.begin() + index;
    bool remove = true;
    if (it->unread != 0) {
        // An unread entry with a negative id stays in the list. For other unread received mail the
        // read request goes out first, as the id is gone after the erase.
        remove = it->id >= 0;
        if (remove && tab == static_cast<int32_t>(MailTab::Received) && GetMailSendServices().sendRead) {
            GetMailSendServices().sendRead(static_cast<uint32_t>(it->id));
        }
    }
    if (remove) {
        const MailLogKind kind = tab == 0 ? MailLogKind::Received : MailLogKind::Sent;
        // Must come before the erase, which invalidates `it`. The entry leaves the list whatever
        // the result; a missing or locked file only adds a system line.
        const MailLogRemoval removal = RemoveMailLog(*it, kind);
        list.erase(it);
        RefreshMailWnd();
        if (removal == MailLogRemoval::Missing) social::SystemLineKey("GAME_MAIL_NOT_FOUND_FILE");
        if (removal == MailLogRemoval::Denied) social::SystemLineKey("GAME_MAIL_CANT_OPEN_FILE");
    }
    // The deleted mail may have been the last unread one. The notice is reset only if the icon was
    // open.
    if (!HasUnreadMail()) {
        anyUnread = 0;
        if (IsMailIconWndOpen()) {
            CloseMailIconWnd();
            if (GetMailSendServices().notice) GetMailSendServices().notice(0);
        }
    }
}

void CMailMng::AskDeleteGiftEntry(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(gifts.size())) return;
    const MailRecord& entry = gifts[static_cast<size_t>(index)];
    AskDeleteGift(entry.id, entry.unread != 0);
}

int32_t CMailMng::SendMail(const std::u16string& names, const std::u16string& subject, const std::u16string& body) {
    const std::string utf8Names = platform::Utf16ToUtf8(names).text;
    const std::string utf8Subject = platform::Utf16ToUtf8(subject).text;
    const std::string utf8Body = platform::Utf16ToUtf8(body).text;
    // A request the sender refuses (a field over its byte limit, no
    // connection) never reached the server: no copy is kept as sent, and the
    // window keeps the text for the player to shorten or send again.
    const int32_t result =
        GetMailSendServices().sendMail ? GetMailSendServices().sendMail(utf8Names, utf8Subject, utf8Body) : -1;
    if (result < 0) return result;
    const std::string narrow = MailCodePage(names, static_cast<size_t>(kMailSplitBytes), kMailSplitBytes);
    // One timestamp is taken for the whole send, so the copies for all recipients carry the same
    // time.
    const int32_t now = MailNowSeconds();
    for (const std::string& field : MailNameFields(narrow)) {
        MailRecord copy;
        copy.id = NextSentMailId();
        copy.time = now;
        copy.name = MailWide(field.substr(0, kMailSplitNameBytes - 1), static_cast<int32_t>(kMailSplitNameBytes));
        copy.subject = subject;
        copy.body = body;
        // Written before the push, because the move leaves `copy` without its texts.
        WriteMailLog(copy, MailLogKind::Sent);
        sent.push_back(std::move(copy));
    }
    CloseMailSendWnd();
    RefreshMailWnd();
    return result;
}

void CMailMng::AddLoggedMail(const ParsedMailLog& log, int32_t kind) {
    MailRecord mail;
    mail.id = log.id;
    mail.time = log.time;
    mail.name = log.name;
    mail.subject = log.subject;
    mail.body = log.body;
    std::vector<MailRecord>& list = List(kind);
    // The received list outlives the list window, so reopening reads logs of mail that is already
    // held; this test keeps such mail from appearing twice.
    const bool listed =
        std::any_of(list.begin(), list.end(), [&](const MailRecord& r) { return IsSameMailEntry(r, mail); });
    if (!listed) list.push_back(std::move(mail));
}

void CMailMng::LoadMailLogs(int32_t kind) {
    const MailLogKind logKind = kind == 0 ? MailLogKind::Received : MailLogKind::Sent;
    ReadMailLogs(logKind, [this, kind](const ParsedMailLog& log) { AddLoggedMail(log, kind); });
    RefreshMailWnd();
}

void CMailMng::SortCurrent(int32_t column) {
    SortMailList(CurrentList(), column, ascending, tab == static_cast<int32_t>(MailTab::Gifts));
    // Flipped after sorting, so the next heading click sorts the other way, even if it is on a
    // different column.
    ascending = !ascending;
    RefreshMailWnd();
}

void CMailMng::OpenSelectedEntry(int32_t index) {
    const std::vector<MailRecord>& list = CurrentList();
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return;
    // A copy, so the entry's id and unread flag stay as they were at the click while the window
    // calls below change the list's records.
    const MailRecord entry = list[static_cast<size_t>(index)];
    const bool giftTab = tab == static_cast<int32_t>(MailTab::Gifts);
    if (giftTab) {
        OpenGiftReadWnd();
        if (CGiftReadWnd* gift = GetGiftReadWnd()) {
            gift->ShowGift(entry.id);
            if (entry.unread == 0) gift->HideReceiveOptions();
        }
    } else {
        ShowMailInReadWnd(entry, tab == static_cast<int32_t>(MailTab::Sent));
    }
    // Opening counts as seeing the mail for the icon, although the record itself stays unread
    // until the read window closes.
    if (!HasOtherUnreadMail(entry.id)) {
        anyUnread = 0;
        CloseMailIconWnd();
        if (GetMailSendServices().notice) GetMailSendServices().notice(0);
    }
}

void PlayMailArrivalSound() {
    if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kMailArrivalSound, 0, kMailArrivalVolume, 0.0f);
}
