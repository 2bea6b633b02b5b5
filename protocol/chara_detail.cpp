/*
 * Turns a character detail message into a CharaDetailRecord, filters its texts and brings it to
 * the character. The record is either applied at once or, for the own player during an event,
 * encoded and posted to the deferred event queue. Values that have no place in the record are then
 * set on the character straight from the message, provided that character exists. The answer is
 * reported to the detail queue last, whichever path was taken.
 */
#include "protocol/chara_detail.h"

#include <algorithm>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_detail.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/player.h"
#include "core/text/banned_word_list.h"
#include "game/server_events.h"
#include "protocol/record_lists.h"
#include "session/chara_detail_queue.h"
#include "session/server_link.h"

namespace {

constexpr size_t kNameChars = 48, kShortTextChars = 64, kSignChars = 256;

// N is deduced from the destination, so resizing an array in the record also changes how many
// entries are taken from the message.
template <class T, size_t N, class S>
void CopyList(std::array<T, N>& out, const S& list) {
    out = PaddedList<T, N>(list);
}

// Each sign text is judged alone, but a blocked name clears both; the name itself is kept.
void FilterTexts(CharaDetailRecord& r) {
    if (ContainsBannedWord(r.signText, true)) r.signText.clear();
    if (ContainsBannedWord(r.secondSignText, true)) r.secondSignText.clear();
    if (IsBlockedName(r.name.c_str())) {
        r.signText.clear();
        r.secondSignText.clear();
    }
}

CharaDetailRecord Fill(const RecordView<CharaDetailMsg>& msg) {
    using namespace detail_msgs;
    CharaDetailRecord r;
    r.objectId = msg.Get<ObjectId>();
    r.charaId = msg.Get<CharaId>();
    r.name = ReceivedText(msg.Get<Name>().Text(), kNameChars);
    for (int k = 0; k < 3; ++k) r.looks123[static_cast<size_t>(k)] = msg.Get<Looks123>(k);
    r.look4 = msg.Get<Look4>();
    r.look5 = msg.Get<Look5>();
    r.look6 = msg.Get<Look6>();
    r.look7 = msg.Get<Look7>();
    r.look8 = msg.Get<Look8>();
    r.look9 = msg.Get<Looks9To12>(0);
    // The second of these four looks is the aura, which is why the numbering skips from 9 to 11.
    r.aura = msg.Get<Looks9To12>(1);
    r.look11 = msg.Get<Looks9To12>(2);
    r.look12 = msg.Get<Looks9To12>(3);
    // The first 14 models whatever the count; missing ones are 0.
    CopyList(r.equipment, msg.Get<Equipment>());
    CopyList(r.leftWeapon, msg.Get<Weapons>(0));
    CopyList(r.rightWeapon, msg.Get<Weapons>(1));
    CopyList(r.extraGraphics, msg.Get<Weapons>(2));
    r.ridePetItem = msg.Get<RideItem>();
    r.ridePetValue = msg.Get<RideValue>();
    r.playerValue = msg.Get<PlayerValue>();
    r.displayByte = msg.Get<DisplayByte>();
    r.textA = ReceivedText(msg.Get<TextA>().Text(), kShortTextChars);
    r.byteA = msg.Get<ByteA>();
    r.playerWord = msg.Get<PlayerWord>();
    r.textB = ReceivedText(msg.Get<TextB>().Text(), kShortTextChars);
    r.byteB = msg.Get<ByteB>();
    r.signText = ReceivedText(msg.Get<Sign>().Text(), kSignChars);
    r.secondSignFlag = msg.Get<SecondSignFlag>();
    // Without the flag the text stays empty, even if the message holds one.
    if (r.secondSignFlag != 0) r.secondSignText = ReceivedText(msg.Get<SecondSign>().Text(), kSignChars);
    r.scale = msg.Get<Scale>();
    r.poseAction = msg.Get<PoseAction>();
    for (int k = 0; k < 3; ++k) r.valuesCDE[static_cast<size_t>(k)] = msg.Get<ValuesCDEAndState>(k);
    // The fourth entry of the group is the state, and just its low eight bits are kept: 0x1FF
    // becomes 0xFF.
    r.stateBits = static_cast<uint8_t>(msg.Get<ValuesCDEAndState>(3));
    r.signedByte = static_cast<int8_t>(msg.Get<Bytes39To43>(0));
    r.posture = msg.Get<Bytes39To43>(1);
    r.displayIndex = msg.Get<Bytes39To43>(2);
    r.byteF = msg.Get<Bytes39To43>(3);
    r.byteG = msg.Get<Bytes39To43>(4);
    r.extraJobId = msg.Get<ExtraJob>();
    r.playerValue2 = msg.Get<PlayerValue2>();
    // Stored one higher than received and cut to eight bits: 0 becomes 1, and 255 wraps to 0.
    r.bondValue = static_cast<uint8_t>(msg.Get<Bond>() + 1);
    return r;
}

// What the record does not carry: the server value, the equipment display,
// the seat on furniture, the links and the titles.
void ApplyExtras(const RecordView<CharaDetailMsg>& msg, CClientBaseChara& c) {
    using namespace detail_msgs;
    if (auto* player = dynamic_cast<CPlayer*>(&c)) {
        player->SetServerValue(static_cast<int16_t>(msg.Get<ServerValue>()));
        // Padded to three entries, so a shorter list still gives three values to pass on.
        const auto titles = PaddedList<uint32_t, 3>(msg.Get<Titles>());
        player->SetTitles(titles[0], titles[1], titles[2]);
    }
    if (msg.Get<EquipDisplay>() != 0) {
        c.RebuildParts();
        // The models come from the detail held by the character, not from the message, and go on
        // after the parts are rebuilt.
        c.ApplyEquipment(c.GetDetail().equipment.data(), CharaDetailRecord::kEquipCount, true, true, 0, false);
    }
    const auto seat = msg.Get<Seat>();
    // The count is tested first because the entries are indexed next. {0, 1200, 2} passes 1200 and
    // 2 on; {0, 1200, 0xFFFFFFFF} is ignored, as its third entry reads as -1.
    if (seat.count >= 3 && seat[0] == 0 && static_cast<int32_t>(seat[2]) >= 0)
        c.SitOnFurniture(static_cast<int32_t>(seat[1]), static_cast<int32_t>(seat[2]));
    // The first list sets the number of links, and shorter companions are filled with 0: with
    // three ids and one b, links 1 and 2 get 0 for b.
    const auto ids = msg.Get<Links>(0), b = msg.Get<Links>(1), cs = msg.Get<Links>(2);
    for (int32_t i = 0; i < ids.count; ++i)
        c.UpdateLink(i, static_cast<int32_t>(ids[i]), i < b.count ? b[i] : 0, i < cs.count ? cs[i] : 0);
}

}  // namespace

int32_t OnCharaDetail(const RecordView<CharaDetailMsg>& msg) {
    CharaDetailRecord r = Fill(msg);
    // Runs before the paths split, so the deferred bytes and the directly applied record both
    // carry filtered texts.
    FilterTexts(r);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Stays false until the own player's character exists, so an early record is applied directly.
    const bool own = manager != nullptr && manager->GetMyPlayerChara() != nullptr &&
                     manager->GetMyPlayerId() == static_cast<int32_t>(r.objectId);
    if (own && (ClientStateWord & kClientStateInEvent) != 0) {
        // The event applies it in order with its commands.
        const std::vector<uint8_t> bytes = EncodeCharaDetail(r);
        PostDeferredEvent(COMM_CHG_CHRFIGURE, bytes.data(), static_cast<int32_t>(bytes.size()));
    } else if (ApplyCharaDetail(r) && !own) {
        // Reached when the record was applied to someone other than the own player; of those, just
        // players get their parts rebuilt.
        if (CClientBaseChara* c = FindClientChara(static_cast<int32_t>(r.objectId)))
            if (ObjectIdToKindMask(c->GetObjectIdSigned()) == kKindPlayers) c->RebuildParts();
    }
    if (CClientBaseChara* c = FindClientChara(static_cast<int32_t>(r.objectId))) ApplyExtras(msg, *c);
    // Called even if the record was deferred or its character was not found, so the request counts
    // as answered in those cases too.
    OnCharaDetailAnswered();
    return 0;
}
