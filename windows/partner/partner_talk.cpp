/*
 * Keeps the player's own partner lines with their levels and percentages for one talk set at a
 * time, stores them in a file per character and set, and sends them out. Load must come first: it
 * picks the set, makes a blank entry for each situation the tables allow and lays the file's
 * records over them. Edits, Save and the sends then work on those entries. CommitEntry and
 * ClearAll put the old entries back when the file can't be written, so memory and file stay in
 * step.
 */
#include "windows/partner/partner_talk.h"
#include "windows/partner/partner_talk_preview.h"

#include <utility>

#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "core/util/md5_hex_string.h"
#include "data/partner_tables.h"
#include "platform/os/file_system.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"

namespace partner_talk_store {
namespace {

constexpr int32_t kBannedLineAnswerId = 1;
constexpr int kCharacterNameBytes = 1024;

// The character's folder name: the MD5 digest of its name in the system code
// page.
std::string CharacterFolderName(const std::u16string& name) {
    char narrow[kCharacterNameBytes] = {};
    // A name that can't be converted is hashed as an empty string, whatever the failed call left
    // in the buffer.
    if (WideToAnsi(name.c_str(), narrow, kCharacterNameBytes) == 0) narrow[0] = '\0';
    return Md5HexString(narrow);
}

// Ends in a slash, because callers append the character's folder directly.
std::string PartnerFolder() { return GetBaseDirectory() + "/data/partner/"; }

bool EnsureFolder(const std::string& path) { return platform::IsDirectory(path) || platform::CreateDirectory(path); }

// The longest beginning of the text that goes out as a line, cut on a
// character.
std::u16string WireText(const std::u16string& text) {
    // One byte of the limit is held back, so a text of exactly kPartnerTalkLineBytes bytes in
    // UTF-8 loses its last character.
    return text.substr(0, Utf8FittingUnits(text, kPartnerTalkLineBytes - 1));
}

// Takes out form feeds only; line breaks and all other characters stay.
std::u16string WithoutRecordEnds(std::u16string text) {
    std::erase(text, u'\f');
    return text;
}

}  // namespace
}  // namespace partner_talk_store

PartnerTalkSends DefaultPartnerTalkSends() {
    PartnerTalkSends sends;
    sends.rates = [](int32_t talkSetId, const std::vector<uint32_t>& ids, const std::vector<uint8_t>& percentages) {
        return SendPartnerTalkRates(talkSetId, ids.data(), static_cast<int32_t>(ids.size()), percentages.data(),
                                    static_cast<int32_t>(percentages.size()));
    };
    sends.rate = [](int32_t talkSetId, int32_t situationId, int32_t percentage) {
        return SendPartnerTalkRate(talkSetId, situationId, percentage);
    };
    sends.line = [](int32_t talkSetId, int32_t situationId, int32_t flag, const char16_t* text) {
        return SendPartnerTalkLine(talkSetId, situationId, flag, text);
    };
    return sends;
}

// The reference is writable: assigning a member swaps that send for all later calls. A member may
// also be empty, which is why each use tests it first.
PartnerTalkSends& GetPartnerTalkSends() {
    static PartnerTalkSends sends = DefaultPartnerTalkSends();
    return sends;
}

CPartnerTalkMng& CPartnerTalkMng::Instance() {
    static CPartnerTalkMng mng;
    return mng;
}

// Returns 0 only for an unknown talk set or when there is no own character. talkSetId_ is set even
// then, but the empty filePath_ makes Save refuse. A missing or unreadable file still gives 1,
// with blank entries.
int32_t CPartnerTalkMng::Load(int32_t talkSetId) {
    using namespace partner_talk_store;
    talkSetId_ = talkSetId;
    entries_.clear();
    filePath_.clear();
    folderName_.clear();
    const CPartnerTalkContainer& tables = CPartnerTalkContainer::Instance();
    const PartnerTalkInfo* index = tables.FindInfo(talkSetId);
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    if (index == nullptr || own == nullptr) return 0;
    // The position is the topic number and a nonzero value switches it on: values 0, 1, 0, 1 ask
    // for topics 1 and 3. Entries are keyed by the topic's id, not by this number.
    for (size_t j = 0; j < index->values.size(); ++j) {
        if (index->values[j] == 0) continue;
        const PartnerTalkTopic* situation = tables.FindTopicByNumber(static_cast<int32_t>(j));
        if (situation == nullptr) continue;
        entries_.try_emplace(situation->id, PartnerTalkEntry{situation->id, 0, 0, {}});
    }
    folderName_ = CharacterFolderName(own->GetName());
    filePath_ = PartnerFolder() + folderName_ + "/" + std::to_string(talkSetId) + ".txt";

    std::string bytes;
    const platform::ReadStatus status = platform::ReadWholeFile(filePath_, bytes);
    if (status == platform::ReadStatus::Missing) {
        // A new character's first look: an empty file where its folder exists.
        if (platform::IsDirectory(PartnerFolder() + folderName_)) platform::WriteNewFile(filePath_, {});
        return 1;
    }
    if (status != platform::ReadStatus::Ok) {
        GetClientLog().Write(u"partner talk file could not be read\r\n");
        return 1;
    }
    std::vector<PartnerTalkEntry> records;
    if (ReadPartnerTalkFile(bytes, &records) == PartnerTalkFileRead::WrongByteOrder) {
        GetClientLog().Write(u"partner talk file is big-endian UTF-16, its lines were not read\r\n");
        return 1;
    }
    // Records for situations the tables don't allow are passed over, and the next Save leaves them
    // out of the file. Of two records with one id the later wins.
    for (PartnerTalkEntry& record : records) {
        const auto it = entries_.find(record.situationId);
        if (it != entries_.end()) it->second = std::move(record);
    }
    return 1;
}

bool CPartnerTalkMng::Save() const {
    using namespace partner_talk_store;
    if (talkSetId_ <= 0 || filePath_.empty()) return false;
    // The parent folder comes first, as the character's folder is made inside it.
    if (!EnsureFolder(PartnerFolder())) return false;
    if (CCharaMngForCli::GetMyPlayer() == nullptr) return false;
    if (!EnsureFolder(PartnerFolder() + folderName_)) return false;
    return platform::WriteFileAtomically(filePath_, WritePartnerTalkFile(entries_));
}

// Points into entries_: a Load, or a ClearAll that restores the old entries, can leave the pointer
// dangling, so don't keep it.
const PartnerTalkEntry* CPartnerTalkMng::Find(int32_t situationId) const {
    const auto it = entries_.find(situationId);
    return it != entries_.end() ? &it->second : nullptr;
}

// Changes memory only; CommitEntry adds saving and sending. It never creates an entry, so an
// unknown situation gives 0. The percentage is held to 0..100: 130 becomes 100 and -5 becomes 0.
int32_t CPartnerTalkMng::SetEntry(int32_t situationId, int32_t level, int32_t percent, std::u16string text) {
    using namespace partner_talk_store;
    const auto it = entries_.find(situationId);
    if (it == entries_.end()) return 0;
    it->second.level = level;
    it->second.percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    it->second.text = WithoutRecordEnds(std::move(text));
    return 1;
}

PartnerTalkCommit CPartnerTalkMng::CommitEntry(int32_t situationId, int32_t level, int32_t percent,
                                               std::u16string text) {
    const PartnerTalkEntry* entry = Find(situationId);
    if (entry == nullptr) return PartnerTalkCommit::NoEntry;
    // Has to be a copy: entry points at the very record SetEntry is about to overwrite.
    const PartnerTalkEntry before = *entry;
    SetEntry(situationId, level, percent, std::move(text));
    if (!Save()) {
        entries_[situationId] = before;
        return PartnerTalkCommit::NotSaved;
    }
    // Sent only once the file is written, so a rate that was rolled back never goes out. Saved
    // speaks for the file alone; the send's result is not looked at.
    SendRate(situationId);
    return PartnerTalkCommit::Saved;
}

// Sends a 0 as well, unlike SendRates, so lowering a situation to 0 is reported.
int32_t CPartnerTalkMng::SendRate(int32_t situationId) const {
    const PartnerTalkEntry* entry = Find(situationId);
    const PartnerTalkSends& sends = GetPartnerTalkSends();
    if (entry == nullptr || !sends.rate) return 0;
    return sends.rate(talkSetId_, situationId, entry->percent);
}

// Builds two lists matched by position and leaves out entries at 0: with 3 at 40, 5 at 0 and 9 at
// 100 the ids are 3, 9 and the percentages 40, 100. If all are 0 the call still goes out, with
// empty lists.
int32_t CPartnerTalkMng::SendRates() const {
    const PartnerTalkSends& sends = GetPartnerTalkSends();
    if (talkSetId_ <= 0 || !sends.rates) return 0;
    std::vector<uint32_t> ids;
    std::vector<uint8_t> percentages;
    for (const auto& [id, entry] : entries_) {
        if (entry.percent <= 0) continue;
        ids.push_back(static_cast<uint32_t>(id));
        percentages.push_back(static_cast<uint8_t>(entry.percent));
    }
    return sends.rates(talkSetId_, ids, percentages);
}

bool CPartnerTalkMng::ClearAll() {
    if (talkSetId_ == 0) return false;
    const std::map<int32_t, PartnerTalkEntry> before = entries_;
    // Entries are blanked rather than erased, because Find and SetEntry accept only situations
    // already in the map. Nothing is sent here.
    for (auto& [id, entry] : entries_) entry = PartnerTalkEntry{id, 0, 0, {}};
    if (Save()) return true;
    entries_ = before;
    return false;
}

// Answers with flag 1 and the text, or with flag 0 and no text when another talk set is asked for,
// the line is empty or it holds a banned word. A situation without an entry gets no answer at all.
void CPartnerTalkMng::AnswerLineRequest(int32_t talkSetId, int32_t situationId) const {
    using namespace partner_talk_store;
    const PartnerTalkSends& sends = GetPartnerTalkSends();
    if (!sends.line) return;
    if (talkSetId != talkSetId_) {
        sends.line(talkSetId, situationId, 0, u"");
        return;
    }
    const PartnerTalkEntry* entry = Find(situationId);
    if (entry == nullptr) return;
    if (entry->text.empty()) {
        sends.line(talkSetId, situationId, 0, u"");
        return;
    }
    // Checked at each request, since SetEntry stores a text without testing it. Besides the empty
    // answer the player gets a message box.
    if (ContainsBannedWord(entry->text, true)) {
        sends.line(talkSetId, situationId, 0, u"");
        ShowMsgBox(nullptr, LookupTextF("GAME_PARTNERTALKWND_SEND_NG").c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr,
                   kBannedLineAnswerId);
        return;
    }
    sends.line(talkSetId, situationId, 1, WireText(entry->text).c_str());
}

// The partner's item id serves as the talk set id. Load must run first, as both the preview and
// the rates are taken from the set it leaves in the manager.
void ReloadPartnerTalk(int32_t partnerItemId) {
    CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    talk.Load(partnerItemId);
    if (IsPartnerTalkWndOpen()) CPartnerTalkWnd::Instance().SetupPreview();
    talk.SendRates();
}

PartnerOptions& GetPartnerOptions() {
    static PartnerOptions options;
    return options;
}
