#include "protocol/chara_status.h"

#include <array>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "game/member_manager.h"
#include "session/game_send.h"
#include "windows/status/battle_status.h"
#include "windows/status/chara_info_wnd.h"

namespace {

using StatusWords = std::array<uint32_t, chara_status::kWordCount>;

constexpr uint32_t kW2AckOne = 0x4;      // W2 bit that asks for acknowledgement 1
constexpr uint32_t kW2NoAckTwo = 0x20;   // W2 bit that suppresses acknowledgement 2
constexpr uint32_t kW11NoAckOne = 0x1;   // W11 bit that suppresses acknowledgement 1
constexpr uint32_t kW11AckTwo = 0x2;     // W11 bit that asks for acknowledgement 2

StatusWords ReadWords(const RecordView<CharaStatusMsg>& msg) {
    using namespace chara_status;
    StatusWords words{};
    for (int32_t i = 0; i < kWordCount; ++i) words[static_cast<size_t>(i)] = msg.Get<Words>(i);
    return words;
}

void Acknowledge(const StatusWords& w, uint32_t trailing, uint32_t charaId) {
    const uint32_t w2 = w[1];
    const uint32_t w11 = w[10];
    const auto flags = static_cast<int32_t>(w2);
    const auto value = static_cast<int32_t>(trailing);
    const auto id = static_cast<int32_t>(charaId);
    if ((w11 & kW11NoAckOne) == 0 && (w2 & kW2AckOne) != 0) SendBattleStatusAck(1, flags, value, id);
    if ((w11 & kW11AckTwo) != 0 && (w2 & kW2NoAckTwo) == 0) SendBattleStatusAck(2, flags, value, id);
}

bool SameWords(const CClientBaseChara& chara, const StatusWords& w) {
    using namespace chara_status;
    for (int32_t i = 0; i < kWordCount; ++i) {
        if (chara.GetStatusWord(i) != w[static_cast<size_t>(i)]) return false;
    }
    return true;
}

// The character takes the words with what they start and end: status
// effects, the tints of its conditions, death, hiding and fading.
void StoreWords(CClientBaseChara& chara, const StatusWords& w) {
    static_assert(chara_status::kWordCount == CClientBaseChara::kStatusWords);
    chara.OnStatusChanged(w);
}

}  // namespace

int32_t OnCharaStatus(const RecordView<CharaStatusMsg>& msg) {
    using namespace chara_status;
    const uint32_t charaId = msg.Get<CharaId>();
    const StatusWords words = ReadWords(msg);
    Acknowledge(words, msg.Get<Trailing>(), charaId);

    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CCharacter* found = manager ? manager->FindChara(static_cast<int32_t>(charaId)) : nullptr;
    auto* chara = dynamic_cast<CClientBaseChara*>(found);
    if (!chara) {
        WriteClientLogF(1, 0, "status words for unknown character %u, dropped", charaId);
        return 0;
    }
    const bool own = found == CCharaMngForCli::GetMyPlayer();
    if (!own) {
        StoreWords(*chara, words);
        UpdateCharaInfoWndsForObject(static_cast<int32_t>(charaId));
        return 0;
    }
    // In a party the own entry's copy is what the words are compared with,
    // and both take them; its store updates the information windows.
    CPartyMng& party = CPartyMng::GetInstance();
    if (const MemberEntry* entry = party.FindMember(static_cast<int32_t>(charaId))) {
        if (entry->statusWords != words) {
            StoreWords(*chara, words);
            party.SetMemberStatusWords(static_cast<int32_t>(charaId), words);
        }
    } else if (!SameWords(*chara, words)) {
        StoreWords(*chara, words);
        UpdateCharaInfoWndsForObject(static_cast<int32_t>(charaId));
    }
    OpenBattleStatusWnd();
    return 0;
}
