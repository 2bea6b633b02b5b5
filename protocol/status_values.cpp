#include "protocol/status_values.h"

#include <algorithm>
#include <string>

#include "services/log/log_lines.h"
#include "app/logout_sequence.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "ui/framework/main_win.h"
#include "windows/status/chara_info_wnd.h"

namespace {

// The status words a value record replaces: the 64-bit first value's low
// and high word, then the single words of the second, third and fourth value.
struct WordPlaces {
    int32_t first, second, third, fourth;
};
constexpr WordPlaces kCurrentWords{0, 4, 6, 8};
constexpr WordPlaces kMaxWords{2, 5, 7, 9};

int64_t HpOf(const CharaStatusInfo& s, int32_t low) {
    const auto lo = static_cast<uint32_t>(s.words[static_cast<size_t>(low)]);
    const auto hi = static_cast<uint32_t>(s.words[static_cast<size_t>(low + 1)]);
    return static_cast<int64_t>((static_cast<uint64_t>(hi) << 32) | lo);
}

// Writes the values the record holds over their words; a value the record
// does not carry keeps its word.
template <class M>
void StoreValues(CharaStatusInfo& s, const RecordView<M>& msg, WordPlaces at) {
    using namespace status_values;
    const wire::Span<uint64_t> values = msg.template Get<Values>();
    auto word = [&s](int32_t i) -> int32_t& { return s.words[static_cast<size_t>(i)]; };
    if (values.count > 0) {
        word(at.first) = static_cast<int32_t>(static_cast<uint32_t>(values[0]));
        word(at.first + 1) = static_cast<int32_t>(static_cast<uint32_t>(values[0] >> 32));
    }
    if (values.count > 1) word(at.second) = static_cast<int32_t>(static_cast<uint32_t>(values[1]));
    if (values.count > 2) word(at.third) = static_cast<int32_t>(static_cast<uint32_t>(values[2]));
    word(at.fourth) = static_cast<int32_t>(msg.template Get<Fourth>());
}

CClientBaseChara* ClientCharaAndOwnFlag(uint32_t id, bool* own) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return nullptr;
    CCharacter* chara = manager->FindChara(static_cast<int32_t>(id));
    *own = chara != nullptr && chara == CCharaMngForCli::GetMyPlayer();
    return dynamic_cast<CClientBaseChara*>(chara);
}

template <class M>
CClientBaseChara* Target(const RecordView<M>& msg, bool* own) {
    using namespace status_values;
    const uint32_t id = msg.template Get<CharaId>();
    CClientBaseChara* chara = ClientCharaAndOwnFlag(id, own);
    if (chara == nullptr) WriteClientLogF(1, 0, "status values for unknown character %u, dropped", id);
    return chara;
}

// The heads-up windows read the own player's values from the own player's
// record: keep its value words (HP to the fourth maximum) in step.
void MirrorOwnValues(const CharaStatusInfo& s) {
    auto& own = GetOwnPlayerInfo().status.words;
    std::copy_n(s.words.begin(), kMaxWords.fourth + 1, own.begin());
}

// The new values reach whoever shows them: for the own player its status
// windows and its party entry (the information windows when it has none),
// for another character the information windows showing it.
void ShowNewValues(CClientBaseChara& chara, bool own) {
    if (!own) {
        UpdateCharaInfoWndsForChara(&chara);
        return;
    }
    const CharaStatusInfo& s = chara.GetStatusInfo();
    MirrorOwnValues(s);
    RefreshStatusWindows();
    CPartyMng& party = CPartyMng::GetInstance();
    const auto ownId = static_cast<int32_t>(GetMyPlayerEntryValues().characterId);
    if (party.FindMember(ownId) != nullptr) {
        const auto w = [&s](int32_t i) { return s.words[static_cast<size_t>(i)]; };
        party.SetMemberGauges(ownId, w(kCurrentWords.first), w(kMaxWords.first), w(kCurrentWords.second),
                              w(kMaxWords.second), w(kCurrentWords.third), w(kMaxWords.third));
    } else {
        UpdateCharaInfoWndsForChara(&chara);
    }
}

std::u16string ExperiencePart(const char* key, uint64_t amount) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(static_cast<int64_t>(amount))}, 31);
}

}  // namespace

int32_t OnCharaCurrentValues(const RecordView<CharaCurrentValuesMsg>& msg) {
    bool own = false;
    CClientBaseChara* chara = Target(msg, &own);
    if (chara == nullptr) return 0;
    CharaStatusInfo& status = chara->GetStatusInfo();
    const int64_t hpBefore = HpOf(status, kCurrentWords.first);
    StoreValues(status, msg, kCurrentWords);
    ShowNewValues(*chara, own);
    if (!own) return 0;
    // Losing HP breaks off a logout that is counting down.
    if (HpOf(status, kCurrentWords.first) < hpBefore && IsLogoutInProgress()) CancelLogout();
    return 0;
}

int32_t OnCharaMaxValues(const RecordView<CharaMaxValuesMsg>& msg) {
    bool own = false;
    CClientBaseChara* chara = Target(msg, &own);
    if (chara == nullptr) return 0;
    StoreValues(chara->GetStatusInfo(), msg, kMaxWords);
    ShowNewValues(*chara, own);
    return 0;
}

int32_t OnExperienceAnnounce(const RecordView<ExperienceAnnounceMsg>& msg) {
    using namespace status_values;
    const auto base = static_cast<int64_t>(msg.Get<Experience>(0));
    const auto job = static_cast<int64_t>(msg.Get<Experience>(1));
    const auto page = static_cast<int64_t>(msg.Get<Experience>(2));
    if (base <= 0 && job <= 0 && page <= 0) return 0;
    std::u16string parts = ExperiencePart("GAME_PLAYER_ANNOUNCE_EXP_BASE", static_cast<uint64_t>(base)) +
                           ExperiencePart("GAME_PLAYER_ANNOUNCE_EXP_JOB", static_cast<uint64_t>(job));
    if (page > 0) parts += ExperiencePart("GAME_PLAYER_ANNOUNCE_EXP_PAGE", static_cast<uint64_t>(page));
    if (parts.size() > 63) parts.resize(63);
    const std::u16string line = FillTextArguments(LookupTextF("GAME_PLAYER_ANNOUNCE_EXP_TAG%d", msg.Get<Tag>()),
                                                  {TextArgument::Text(parts.c_str())}, 127);
    AddLogMessage(0, line.c_str());
    return 0;
}
