#pragma once
// The mail manager (CMailMng): received mail kept in memory until logout,
// the sent copies and the gift entries the list window shows in its three
// tabs, what arrival, reading, deleting and sending do to them, and the
// logs they keep on disk. Plain code a test drives; it reaches the windows
// only through their openers and refreshes, which do nothing while a window
// is closed. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows/social/mail_logs.h"

enum class MailTab : int32_t { Received = 0, Sent = 1, Gifts = 2 };

constexpr int32_t kMailListRows = 10;
constexpr int32_t kMailMaxNames = 10;
constexpr size_t kMailSubjectMax = 128;
constexpr size_t kMailBodyMax = 2048;

// What the manager sends; a test installs its own.
struct MailSendServices {
    // Lobby 245 with the UTF-8 texts; 0 when it went out.
    std::function<int32_t(const std::string& names, const std::string& subject, const std::string& body)> sendMail;
    std::function<int32_t(uint32_t id)> sendRead;  // lobby 248
    std::function<void(int32_t value)> notice;     // notice 6 of the shortcut tool bar
};
MailSendServices& GetMailSendServices();

// Sorts by column 0 name, 1 subject (the body on the gift tab), 2 time.
void SortMailList(std::vector<MailRecord>& list, int32_t column, bool ascending, bool giftTab);

// The number of non-empty ";"-separated names in an address line.
int32_t CountMailNames(const std::u16string& text);

enum class MailSendCheck { Ok, TooLong, NameTooShort, NoNames };
// The send window's checks: the subject and body lengths, then every name
// of the address line (2 to 18 bytes); `names` gets the recipients joined
// by ";".
MailSendCheck CheckMailToSend(const std::u16string& addresses, const std::u16string& subject,
                              const std::u16string& body, std::u16string* names);

class CMailMng {
public:
    static CMailMng& GetInstance();
    virtual ~CMailMng();

    int32_t tab = 0;
    int32_t anyUnread = 0;
    int32_t iconSound = 0;
    std::vector<MailRecord> received, sent, gifts;

    std::vector<MailRecord>& List(int32_t which);
    std::vector<MailRecord>& CurrentList() { return List(tab); }

    // Lobby 247: a new unread entry, or the equal one marked unread again;
    // the new-mail icon opens.
    void OnMailArrived(uint32_t id, uint32_t time, uint32_t extra, const std::u16string& sender,
                       const std::u16string& subject, const std::u16string& body);
    // Logout: the received and sent lists are emptied.
    void Clear();

    // Appends one gift entry, or (null) rebuilds the gift tab from the gift
    // manager after loading its logs.
    void SetGiftEntries(const MailRecord* entry);
    void RemoveGiftEntry(int32_t id);
    void MarkGiftEntryOpened(int32_t id, bool skip);

    int32_t NextSentMailId() const;
    bool HasUnreadMail() const;
    bool HasOtherUnreadMail(int32_t id) const;

    // The read window's close: unless keep is set, the received mail with
    // the id is marked read, its log written when save is set, and 248 sent.
    void CloseReadMail(int32_t id, bool save, bool keep);
    // The list window's delete of the entry at a position of the current tab.
    void DeleteMail(int32_t index);
    // The gift tab's delete: asks the player first.
    void AskDeleteGiftEntry(int32_t index);
    // Sends lobby 245 and, once the request went out, keeps a sent copy
    // (with its log) per recipient and closes the send window. A request the
    // sender refuses keeps nothing and leaves the window as it is; the
    // sender's result is returned (0 sent).
    int32_t SendMail(const std::u16string& names, const std::u16string& subject, const std::u16string& body);
    // Reads the received (0) or sent (1) logs of the own character.
    void LoadMailLogs(int32_t kind);
    // A double click on the list: opens the entry at the position.
    void OpenSelectedEntry(int32_t index);
    // Commands 958..960: sorts the current tab and flips the order.
    void SortCurrent(int32_t column);
    bool ascending = true;

private:
    void AddLoggedMail(const ParsedMailLog& log, int32_t kind);
    void RecomputeUnread();
};

// Plays the arrival sound (effect 2435 at half volume).
void PlayMailArrivalSound();
