#pragma once
// The partner talk store `CPartnerTalkMng`: the player's own lines for the
// summoned partner, one per talk situation its item offers, kept in the
// character's talk file for that partner item. The server learns only the
// percentages and asks for a line's text when the partner is about to say
// it. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "windows/partner/partner_talk_file.h"

// What the store sends; tests replace them to see what went out.
struct PartnerTalkSends {
    std::function<int32_t(int32_t talkSetId, const std::vector<uint32_t>& situationIds,
                          const std::vector<uint8_t>& percentages)>
        rates;  // 8605
    std::function<int32_t(int32_t talkSetId, int32_t situationId, int32_t percentage)> rate;  // 8606
    std::function<int32_t(int32_t talkSetId, int32_t situationId, int32_t flag, const char16_t* text)> line;  // 8608
};
PartnerTalkSends DefaultPartnerTalkSends();
PartnerTalkSends& GetPartnerTalkSends();

// The UTF-8 bytes a line's text may take on the wire, its zero byte included.
constexpr size_t kPartnerTalkLineBytes = 256;
// Percentages the server takes in one report.
constexpr size_t kPartnerTalkMaxRates = 68;

enum class PartnerTalkCommit {
    Saved,      // the file holds the entry and its percentage was sent
    NoEntry,    // the situation is not one of this partner's
    NotSaved,   // the file could not be written: the entry is as it was, nothing sent
};

class CPartnerTalkMng {
public:
    static CPartnerTalkMng& Instance();
    void Reset() { *this = CPartnerTalkMng{}; }

    // Loads the lines of a partner item: the situations its item offers, with
    // what the character's file holds for them. 0 when the item offers no
    // lines or there is no own player (no entries then), else 1.
    int32_t Load(int32_t talkSetId);
    // Writes every entry to the file of the last load through a temporary
    // file; false (the old file kept) when no talk set is loaded, there is no
    // own player, or a folder or the file cannot be written.
    bool Save() const;
    const PartnerTalkEntry* Find(int32_t situationId) const;
    // Changes an existing entry (percentage limited to 0..100, form feeds,
    // which end a record in the file, left out of the text); 0 when the
    // situation has no entry, else 1. Nothing is saved or sent.
    int32_t SetEntry(int32_t situationId, int32_t level, int32_t percent, std::u16string text);
    // The editor's save: the entry changes, the file is written, and only
    // then the percentage goes to the server. A failed write puts the entry
    // back as it was.
    PartnerTalkCommit CommitEntry(int32_t situationId, int32_t level, int32_t percent, std::u16string text);
    // 8606 with the entry's percentage, when the entry exists.
    int32_t SendRate(int32_t situationId) const;
    // 8605 with every entry above 0 per cent, when a talk set is loaded.
    int32_t SendRates() const;
    // Every entry back to level 0, 0 per cent and no text, saved; false (and
    // the entries as they were) when the file could not be written.
    bool ClearAll();
    // The server asks for the text of a line (8607).
    void AnswerLineRequest(int32_t talkSetId, int32_t situationId) const;

    int32_t TalkSetId() const { return talkSetId_; }
    const std::string& FilePath() const { return filePath_; }
    const std::map<int32_t, PartnerTalkEntry>& Entries() const { return entries_; }

private:
    int32_t talkSetId_ = -1;
    std::string filePath_;
    std::string folderName_;  // the character's folder below "data/partner"
    std::map<int32_t, PartnerTalkEntry> entries_;
};

// The partner record of a summoned partner arrived: its item's lines are
// loaded and their percentages reported.
void ReloadPartnerTalk(int32_t partnerItemId);

// The partner options the messages read (the option window sets them).
struct PartnerOptions {
    bool announcementsOff = false;  // no experience and trust lines for in-use partners
};
PartnerOptions& GetPartnerOptions();
