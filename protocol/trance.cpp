/*
 * Applies trance messages to the client's characters, item state and windows. OnTrance ties a
 * trancer to a host through possession, seat and the host's carried id; OnTranceRelease undoes
 * those ties and puts the trancer back on a ground cell. Both look the characters up by id and go
 * on with whichever of the two is found. The item trance and link handlers work through UpdateLink
 * instead, and the catalogue handlers raise an item's serial before storing it. A handler that
 * starts or ends a trance finishes with RefreshItemState.
 */
#include "protocol/trance.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/ground_attribute.h"
#include "game/item_manager.h"
#include "protocol/item_pick_up.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/item/item_info.h"
#include "windows/status/trans_windows.h"
#include "game/trans_catalog.h"

namespace {

// The raw byte for this is 157, since 157 - 256 = -99. OnTrance ends on it without telling the
// player.
constexpr int8_t kSilentTranceError = -99;
// Places run from 0 to 3. OnCharaLinkShow also takes this as the number of links to visit.
constexpr uint8_t kPlaces = 4;
constexpr size_t kCatalogNameChars = 256;
constexpr uint32_t kAllItemBits = 0xFFFFFFFFu;
// Codes 0 to 7 go round the circle, so code 3 is 135 degrees.
constexpr float kDegreesPerCode = 45.0f;

CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

// False as long as the own character does not exist, even if the stored player id already matches.
bool IsOwn(uint32_t id) {
    CCharaMngForCli* m = Manager();
    return m != nullptr && m->GetMyPlayerChara() != nullptr && m->GetMyPlayerId() == static_cast<int32_t>(id);
}

// Null both when no pet is ridden and when the pet's id finds no character; SetShown accepts that
// null.
CClientBaseChara* RidePetOf(const CClientBaseChara& chara) {
    return chara.GetRidePetId() > 0 ? FindClientChara(chara.GetRidePetId()) : nullptr;
}

void SetShown(CClientBaseChara* chara, bool shown) {
    if (chara == nullptr) return;
    if (shown) {
        ShowCharaAgain(chara);
    } else {
        HideChara(chara);
    }
}

// The character and the ride pet it rides take one visibility.
void SetShownWithRide(CClientBaseChara* chara, bool shown) {
    if (chara == nullptr) return;
    SetShown(chara, shown);
    SetShown(RidePetOf(*chara), shown);
}

void RefreshItemState() { CItemManager::Instance().NotifyItemsChanged(kAllItemBits); }

// A trance between two other characters leaves the window open.
void CloseIrisReplaceFor(uint32_t a, uint32_t b) {
    if (IsOwn(a) || IsOwn(b)) CloseIrisCardReplaceWnd();
}

// A trance error as a system line, or the client log when it has no text.
void TellTranceError(const char* key, int8_t result) {
    // The code is negated for the key, so result -3 looks up the text ending in 3. The log line
    // keeps the signed value.
    const std::u16string& text = LookupTextF(key, -result);
    if (text.empty()) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "trance", result);
    } else {
        AddLogMessage(kSystemLogChannel, text.c_str());
    }
}

// The catalogue's copy of an item record, moved into the virtual serials.
// A serial that cannot be raised into the catalogue's range is dropped: it
// would be taken for an item of another store.
bool ReadCatalogItem(wire::ByteSpan bytes, uint16_t id, ItemRecord* out) {
    // On either failure the callers store nothing.
    if (!ReadItemRecordField(bytes, id, out)) return false;
    if (!TransCatalogSerial(out->Serial, &out->Serial)) {
        WriteClientLogF(1, 0, "catalogue item of serial %u in message %u, dropped", out->Serial, id);
        return false;
    }
    return true;
}

// A seated trancer takes up what its host is doing: the host's seat table
// of the place names the action for the host's current motion.
void PlaySeatAction(CClientBaseChara& trancer, const CClientBaseChara& host, uint8_t place) {
    CCharaMngForCli* m = Manager();
    if (m == nullptr) return;
    // The row comes from the host's seatMotion entry, the column from the motion the host plays
    // now. The place must already be below kPlaces, which OnTrance checks before it changes any
    // character.
    const std::string* name =
        m->MngTables().GetActionTableEntry(static_cast<int32_t>(host.Figure().seatMotion[place]), host.GetMotion(), 0);
    if (name == nullptr || name->empty()) return;
    // The table holds the action as decimal text: "12" plays action 12.
    trancer.PlayAction(static_cast<int32_t>(std::strtol(name->c_str(), nullptr, 10)), host.GetMotion(),
                       (host.GetAnimFlags() & 0x2) != 0, false, false);
}

// The trancer's place in its host: the ride pet's seat bone, the carrier
// form's seat bone (both taking up the host's action), or hidden.
void PlaceTrancerInHost(CClientBaseChara& trancer, const CClientBaseChara* host, uint8_t place) {
    // The ride pet seat is asked about first, so it wins over a carrier host. On a carrier only
    // the trancer is switched, not its ride pet, and it stays hidden without a seat bone.
    if (trancer.OnHostRidePetSeat()) {
        SetShownWithRide(&trancer, true);
    } else if (trancer.HostIsCarrier()) {
        SetShown(&trancer, trancer.OnHostSeatBone());
    } else {
        SetShownWithRide(&trancer, false);
        return;
    }
    if (host != nullptr) PlaySeatAction(trancer, *host, place);
}

}  // namespace

// One byte carries both outcomes: below zero it is an error code, otherwise the place taken. Raw 2
// is place 2, raw 255 is -1 and goes to TellTranceError, and 4 to 127 are logged and dropped
// before any character changes.
int32_t OnTrance(const RecordView<TranceMsg>& msg) {
    using namespace trance_msgs;
    const uint32_t trancerId = msg.Get<Trancer>();
    const uint32_t hostId = msg.Get<Host>();
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    if (result < 0) {
        if (result != kSilentTranceError) TellTranceError("GAME_SMSG_TRANCE_TRANCEERR%d", result);
        return 0;
    }
    const auto place = static_cast<uint8_t>(result);
    if (place >= kPlaces) {
        WriteClientLogF(1, 0, "trance of %u into %u at place %u, dropped", trancerId, hostId, place);
        return 0;
    }
    CClientBaseChara* trancer = FindClientChara(static_cast<int32_t>(trancerId));
    if (trancer != nullptr) {
        // Possession is set even when the host is not found or is the trancer itself; only the
        // seat needs two different characters.
        trancer->SetPossession(true, static_cast<int32_t>(hostId));
        if (hostId != trancerId) trancer->SitOnCharacter(static_cast<int32_t>(hostId), place);
        trancer->ReturnToIdle();
        if (CClientBaseChara* ride = RidePetOf(*trancer)) ride->SetPossession(true, static_cast<int32_t>(hostId));
    }
    CloseIrisReplaceFor(trancerId, hostId);
    if (hostId != trancerId) {
        CClientBaseChara* host = FindClientChara(static_cast<int32_t>(hostId));
        if (host != nullptr) host->SetCarriedId(place, static_cast<int32_t>(trancerId));
        // Comes after SitOnCharacter and SetCarriedId, because the placement asks the trancer
        // about its host and seat.
        if (trancer != nullptr) PlaceTrancerInHost(*trancer, host, place);
    } else if (trancer != nullptr && !IsOwn(trancerId)) {
        // With host and trancer the same, another player's character vanishes with its ride pet,
        // while the own one keeps its visibility.
        SetShownWithRide(trancer, false);
    }
    RefreshItemState();
    return 0;
}

// Every value is checked before the first change, so a dropped release leaves the trance in force.
int32_t OnTranceRelease(const RecordView<TranceReleaseMsg>& msg) {
    using namespace trance_msgs;
    const uint32_t trancerId = msg.Get<Trancer>();
    const uint32_t hostId = msg.Get<Host>();
    const uint8_t place = msg.Get<Place>();
    const uint8_t x = msg.Get<Cell>(0), y = msg.Get<Cell>(1);
    const uint8_t direction = msg.Get<Direction>();
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // The cell is compared with the grid only when the grid is not empty; on one 100 cells wide, x
    // may be 0 to 99.
    if (place >= kPlaces || direction >= 8 || (!grid.IsEmpty() && (x >= grid.Width() || y >= grid.Height()))) {
        WriteClientLogF(1, 0, "trance release of %u at place %u, cell (%u, %u), dropped", trancerId, place, x, y);
        return 0;
    }
    CClientBaseChara* trancer = FindClientChara(static_cast<int32_t>(trancerId));
    if (trancer != nullptr) {
        trancer->SetPossession(false, -1);
        trancer->LeaveCharacterSeat();
        if (CClientBaseChara* ride = RidePetOf(*trancer)) ride->SetPossession(false, -1);
        SetShownWithRide(trancer, true);
        float wx = 0, wz = 0;
        CGroundAttribute::CellToWorld(x, y, &wx, &wz);
        // The cell gives only x and z, so the height is kept from the old position. The move
        // target becomes the same point, so that no earlier target draws the character away.
        const Vector3 at{wx, trancer->GetPosition().y, wz};
        trancer->SetPosition(at);
        trancer->SetMoveTarget(at);
        trancer->SetCellPos(x, y);
        trancer->SetDirection(direction * kDegreesPerCode);
    }
    if (CClientBaseChara* host = FindClientChara(static_cast<int32_t>(hostId))) {
        // Read before the place is cleared: only a place that was filled gets the system line and
        // the removal below.
        const int32_t held = host->GetCarriedId(place);
        host->SetCarriedId(place, 0);
        if (IsOwn(hostId) && held != 0) {
            const bool ride = ObjectIdToKindMask(static_cast<int32_t>(hostId)) == kKindRidePets;
            const std::u16string where = LookupTextF(ride ? "GAME_RIDE_PLACE_%d" : "GAME_POSSESS_PLACE_%d", place);
            const std::u16string text = FillTextArguments(
                LookupTextF(ride ? "GAME_LOG_REMOVE_RIDE" : "GAME_LOG_REMOVE_POSSESS_EQUIP"),
                {TextArgument::Text(where.c_str())});
            AddLogMessage(kSystemLogChannel, text.c_str());
            CItemManager::Instance().RemovePossessionByPlace(place);
        }
    }
    // Starts the current motion again, with its own looping, once the seat and the host's place
    // are cleared.
    if (trancer != nullptr) trancer->PlayMotion(trancer->GetMotion(), trancer->IsMotionLooping());
    CloseIrisReplaceFor(trancerId, hostId);
    RefreshItemState();
    return 0;
}

int32_t OnTranceCastTime(const RecordView<TranceCastTimeMsg>& msg) {
    using namespace trance_msgs;
    CCharaMngForCli* m = Manager();
    // Durations above 2147483647 are cut to that value, since the cast alone would turn them
    // negative.
    if (CMyPlayerChara* me = m ? m->GetMyPlayerChara() : nullptr)
        me->StartCastTimer(static_cast<int32_t>(std::min<uint32_t>(msg.Get<Duration>(), INT32_MAX)));
    return 0;
}

int32_t OnTransCatalogEntry(const RecordView<TransCatalogEntryMsg>& msg) {
    using namespace trance_msgs;
    ItemRecord item{};
    if (!ReadCatalogItem(msg.Get<Item>(), 6031, &item)) return 0;
    CTransCatalogManager::Instance().AddEntry(static_cast<int32_t>(msg.Get<Value>()),
                                              ReceivedText(msg.Get<Name>().Text(), kCatalogNameChars), item);
    return 0;
}

int32_t OnTransCatalogPage(const RecordView<TransCatalogPageMsg>& msg) {
    using namespace trance_msgs;
    const int32_t page = msg.Get<Page>();
    // A page above the maximum is logged and dropped even with the window closed; a valid page
    // then has no effect.
    if (page > kTransCatalogMaxPage) {
        WriteClientLogF(1, 0, "possession catalogue page %d, dropped", page);
        return 0;
    }
    if (IsTransCatalogWndOpen()) CTransCatalogWnd::Instance().ShowPage(page);
    return 0;
}

int32_t OnTransStatus(const RecordView<TransStatusMsg>& msg) {
    using namespace trance_msgs;
    const auto words = msg.Get<Words>();
    const auto values = msg.Get<Values>();
    // The counts are held to the sizes of the fields: a count of 20 values would read 14, a
    // negative one none.
    std::vector<uint32_t> w(words.data, words.data + std::clamp<int32_t>(words.count, 0, 3));
    std::vector<int16_t> s;
    for (int32_t i = 0; i < std::clamp<int32_t>(values.count, 0, 14); ++i) s.push_back(static_cast<int16_t>(values.data[i]));
    OnTransStatusAnswer(static_cast<int8_t>(msg.Get<Result>()), static_cast<int32_t>(msg.Get<Pair>(0)),
                        static_cast<int32_t>(msg.Get<Pair>(1)),
                        BuildTransStatusRows(static_cast<int8_t>(msg.Get<C>()), w, s), msg.Get<Tail>(0), msg.Get<Tail>(1));
    return 0;
}

int32_t OnTransItemInfo(const RecordView<TransItemInfoMsg>& msg) {
    using namespace trance_msgs;
    ItemRecord item{};
    if (!ReadCatalogItem(msg.Get<Item>(), 6036, &item)) return 0;
    // Stored before the window opens, with an empty name because this message carries none.
    // OpenItemInfo then gets the raised serial, the one the catalogue's copy has.
    CTransCatalogManager::Instance().AddEntry(static_cast<int32_t>(msg.Get<Value>()), std::u16string(), item);
    const platform::Point mouse = GetDesktop().GetMousePosition();
    OpenItemInfo(mouse.x, mouse.y, item.Master, static_cast<int32_t>(item.Serial), 0);
    return 0;
}

int32_t OnItemTrance(const RecordView<ItemTranceMsg>& msg) {
    using namespace trance_msgs;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    if (result < 0) {
        AddLogMessage(kSystemLogChannel, LookupTextF("GAME_SMSG_TRANCE_TRANCEERR%d", -result).c_str());
        return 0;
    }
    CCharaMngForCli* m = Manager();
    CMyPlayerChara* me = m ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return 0;
    const uint32_t serial = msg.Get<Serial>();
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    const ItemMasterRecord* master = item != nullptr ? item->Master : nullptr;
    // The form is taken only if the item is found and its master has a model number above 0.
    // Otherwise the link is zeroed, as OnItemTranceRelease does: result 2 with an unknown serial
    // gives tranceForm {2, 0}.
    if (master != nullptr && master->modelNo > 0) {
        me->GetBattleInfo().tranceForm = {result, static_cast<int32_t>(serial)};
        me->UpdateLink(result, master->modelNo, static_cast<uint32_t>(master->pictureNo), msg.Get<Value>());
    } else {
        me->GetBattleInfo().tranceForm = {result, 0};
        me->UpdateLink(result, 0, 0, 0);
    }
    RefreshItemState();
    return 0;
}

int32_t OnItemTranceRelease(const RecordView<ItemTranceReleaseMsg>& msg) {
    using namespace trance_msgs;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    if (result < 0) {
        // Any negative result gets this one text, whatever the code.
        AddLogMessage(kSystemLogChannel, LookupTextF("GAME_SMSG_TRANCE_RELEASE_ERR-1").c_str());
        return 0;
    }
    CCharaMngForCli* m = Manager();
    CMyPlayerChara* me = m ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return 0;
    me->GetBattleInfo().tranceForm = {result, 0};
    me->UpdateLink(result, 0, 0, 0);
    RefreshItemState();
    return 0;
}

int32_t OnCharaLink(const RecordView<CharaLinkMsg>& msg) {
    using namespace trance_msgs;
    // The same UpdateLink as in the item trance, but for any known character and with the values
    // taken straight from the message.
    if (CClientBaseChara* chara = FindClientChara(static_cast<int32_t>(msg.Get<CharaId>()))) {
        chara->UpdateLink(msg.Get<Slot>(), static_cast<int32_t>(msg.Get<LinkValues>(0)), msg.Get<LinkValues>(1),
                          msg.Get<LinkValues>(2));
    }
    return 0;
}

int32_t OnCharaLinkShow(const RecordView<CharaLinkShowMsg>& msg) {
    using namespace trance_msgs;
    CClientBaseChara* chara = FindClientChara(static_cast<int32_t>(msg.Get<CharaId>()));
    if (chara == nullptr) return 0;
    chara->GetBattleInfo().linkDisplay = {1, msg.Get<ShowValues>(0), msg.Get<ShowValues>(1)};
    // A link whose id finds no character is skipped.
    for (int32_t i = 0; i < kPlaces; ++i) {
        if (CClientBaseChara* linked = FindClientChara(chara->GetLinkId(i))) linked->SetShowFlag(3);
    }
    return 0;
}
