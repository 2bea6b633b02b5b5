/*
 * Turns the server's item use messages into what the player sees. An answer of zero or more ends
 * the own player's wait and starts the use's presentation; a negative one becomes a log line and
 * ends the user's item action. The three hit messages share one template that copies their fields
 * into an ItemUseResult, told apart by its kind, which is then presented. The handlers return 0 on
 * each path, refusals included.
 */
#include "protocol/item_use.h"

#include <string>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_values.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "effect/item_use_start.h"
#include "effect/skill_presentation.h"
#include "game/player_actions.h"
#include "session/game_send.h"

namespace {

constexpr int32_t kItemActionState = 4;
constexpr int32_t kStartEffectKinds = 12;
constexpr int32_t kItemAnswerAwaited = 2;  // the own player's item use state once the use is sent

// Gives null when there is no manager yet, when the id is unknown, or when the character found is
// not a CClientBaseChara, so callers need a single null check.
CClientBaseChara* FindUser(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? dynamic_cast<CClientBaseChara*>(manager->FindChara(static_cast<int32_t>(id))) : nullptr;
}

// The refusal's text: skill texts for results below -100, item texts
// otherwise; -122 and -14 have none.
std::u16string RefusalText(int32_t result) {
    // Results below -100 are shifted by 100 to get the text's number: -105 gives
    // GAME_SMSG_SKILL_USEERR5, while -100 itself still counts as an item error and gives
    // GAME_SMSG_ITEM_USEERR100.
    if (result < -100) return result == -122 ? std::u16string() : LookupTextF("GAME_SMSG_SKILL_USEERR%d", -result - 100);
    return result == -14 ? std::u16string() : LookupTextF("GAME_SMSG_ITEM_USEERR%d", -result);
}

// A refused use ends the user's item action.
void EndItemAction(uint32_t userId) {
    CClientBaseChara* user = FindUser(userId);
    if (user == nullptr) return;
    user->ClearItemUseState();
    GetOwnPlayerValues().pendingItemValue = 0;
    // The use state is cleared in any case, but a character that is by now in another action keeps
    // that action and its effects.
    if (user->GetActionState() != kItemActionState) return;
    user->SetActionState(0);
    CEffectManager::Instance().RemoveEffectsOfOwner(static_cast<int32_t>(userId), kStartEffectKinds);
}

// The low 32 bits of each received 64-bit value.
std::vector<int32_t> Low32(wire::Span<uint64_t> values) {
    // The upper half is dropped and the rest keeps its bits: 0x100000005 becomes 5, and 0xFFFFFFFF
    // becomes -1.
    std::vector<int32_t> out;
    for (int32_t i = 0; i < values.count; ++i) out.push_back(static_cast<int32_t>(static_cast<uint32_t>(values[i])));
    return out;
}

// Works for each hit message because they use the same field tags. The lists are sized by the
// received counts, so they can differ in length. Fields that one message alone has are left to its
// handler.
template <class M>
ItemUseResult HitRecord(const RecordView<M>& msg, int32_t kind) {
    using namespace item_use;
    ItemUseResult r;
    r.kind = kind;
    r.itemId = static_cast<int32_t>(msg.template Get<ItemId>());
    const wire::ByteSpan results = msg.template Get<Results>();
    r.results.assign(results.data, results.data + results.count);
    r.userId = msg.template Get<UserId>();
    const auto targets = msg.template Get<Targets>();
    r.targets.assign(targets.data, targets.data + targets.count);
    r.a = Low32(msg.template Get<Lists>(0));
    r.b = Low32(msg.template Get<Lists>(1));
    r.c = Low32(msg.template Get<Lists>(2));
    const auto d = msg.template Get<ListD>();
    r.d.assign(d.data, d.data + d.count);
    return r;
}

}  // namespace

int32_t OnItemUseResult(const RecordView<ItemUseResultMsg>& msg) {
    using namespace item_use;
    // The field arrives unsigned, so without this cast no refusal would be seen: 65522 becomes
    // -14.
    const int32_t result = static_cast<int16_t>(msg.Get<Result>());
    if (result >= 0) {
        CCharacter* me = CCharaMngForCli::GetMyPlayer();
        auto* own = dynamic_cast<CClientBaseChara*>(me);
        // The wait is ended and the cancel sent just once per use, since the state is set to 0
        // here and a later answer no longer matches.
        if (own != nullptr && own->GetItemUseState() == kItemAnswerAwaited) {
            own->SetItemUseState(0);
            SetAwaitingAttackResult(0);
            SendActionCancel3990();
        }
        // The values are matched to ItemUseStart by position, so their order here has to follow
        // the order of its members.
        PresentItemUseStart(ItemUseStart{msg.Get<ItemId>(), static_cast<int16_t>(result), msg.Get<UserId>(),
                                         msg.Get<ValueA>(), msg.Get<ValueB>(), msg.Get<ByteC>(), msg.Get<ByteD>(),
                                         msg.Get<ValueE>(), msg.Get<ByteF>()});
        return 0;
    }
    const std::u16string text = RefusalText(result);
    // An empty text means a result without a message for the player; its code goes to the client
    // log instead.
    if (text.empty()) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "item_use", result);
    } else {
        AddLogMessage(0, text.c_str());
    }
    EndItemAction(msg.Get<UserId>());
    return 0;
}

int32_t OnItemUseHit(const RecordView<ItemUseHitMsg>& msg) {
    using namespace item_use;
    ItemUseResult r = HitRecord(msg, 0);
    // The two cell bytes exist in this message alone, so they are filled in after the shared copy.
    r.cellX = msg.Get<Byte1>();
    r.cellY = msg.Get<Byte2>();
    PresentItemUseResult(&r);
    return 0;
}

int32_t OnItemUseHit2(const RecordView<ItemUseHit2Msg>& msg) {
    const ItemUseResult r = HitRecord(msg, 1);
    PresentItemUseResult(&r);
    return 0;
}

int32_t OnItemUseHit3(const RecordView<ItemUseHit3Msg>& msg) {
    const ItemUseResult r = HitRecord(msg, 2);
    PresentItemUseResult(&r);
    return 0;
}
