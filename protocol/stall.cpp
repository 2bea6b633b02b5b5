/*
 * Handles the server's messages about player stalls, both those seen in the field and the one
 * being browsed or set up. Shop signs are kept on the player objects, while the goods on offer go
 * into the shared item store, which the windows read. Items arrive one message at a time, and a
 * separate end message shows the window. Later count changes and removals find an item by its
 * serial in the browse range. Failure codes turn into numbered system lines.
 */
#include "protocol/stall.h"

#include <map>
#include <string>

#include "services/log/log_lines.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/player.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "protocol/item_pick_up.h"
#include "protocol/system_line.h"
#include "windows/shop/stall_item_store.h"
#include "windows/shop/stall_windows.h"

namespace {

constexpr size_t kStallCommentChars = 512;

void ShowNumbered(const char* format, int32_t n) {
    AddLogMessage(kSystemLogChannel, LookupTextF(format, n).c_str());
}

// Shows format with -result for results -1..-last.
void ShowNegative(const char* format, int32_t result, int32_t last) {
    if (result <= -1 && result >= -last) ShowNumbered(format, -result);
}

std::u16string CommentOf(wire::ByteSpan bytes) {
    // The conversion writes into a fixed buffer of 512 characters, which is then cut at the first
    // zero; without the cut the text would carry trailing zeros and not compare as empty.
    std::u16string wide(kStallCommentChars, u'\0');
    Utf8ToWide(bytes.Text(), wide.data(), static_cast<int>(kStallCommentChars));
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    return wide;
}

// False while there is no own player, so no id matches then.
bool IsOwnId(uint32_t id) { return CCharaMngForCli::GetMyPlayer() && CCharaMngForCli::GetMyPlayer()->GetObjectId() == id; }

CPlayer* OtherPlayer(uint32_t id) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? manager->FindOtherPlayer(static_cast<int32_t>(id)) : nullptr;
}

// The own player for its id, else the other player of that id.
CPlayer* StallHolder(uint32_t id) {
    if (IsOwnId(id)) return dynamic_cast<CPlayer*>(CCharaMngForCli::GetMyPlayer());
    return OtherPlayer(id);
}

// Browsed serials below the browse range are moved into it.
uint32_t BrowseSerial(uint32_t serial) { return serial < kStallSerialOffset ? serial + kStallSerialOffset : serial; }

}  // namespace

int32_t OnStallBrowseResult(const RecordView<StallBrowseResultMsg>& msg) {
    ShowNegative("GAME_SMSG_STALL_ACS_ERR%d", static_cast<int32_t>(msg.Get<stall::Result>()), 13);
    return 0;
}

int32_t OnStallComment(const RecordView<StallCommentMsg>& msg) {
    using namespace stall;
    CPlayer* player = StallHolder(msg.Get<CharaId>());
    if (!player) return 0;
    std::u16string comment = CommentOf(msg.Get<Comment>());
    // A banned word or a blocked owner blanks the text, but the stall is still marked open below.
    if (ContainsBannedWord(comment, true) || IsBlockedName(player->GetName().c_str())) comment.clear();
    player->SetStallText(comment);
    player->SetStallOpen(msg.Get<Kind>());
    // The stall text takes the place of the player's sign; closing the stall brings the sign back.
    player->ClearSignShown();
    return 0;
}

int32_t OnStallClosed(const RecordView<StallClosedMsg>& msg) {
    CPlayer* player = StallHolder(msg.Get<stall::CharaId>());
    if (!player) return 0;
    player->SetStallText(std::u16string());
    player->SetStallOpen(0);
    // The sign is shown again from the current time, and just when the player has sign text.
    if (!player->GetSignBoardText().empty()) player->MarkSignShown(platform::TimeGetTime());
    return 0;
}

int32_t OnStallSetupOpen(const RecordView<StallSetupOpenMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<stall::Result>());
    // Failures -1 to -3 show their line and stop here, so the setup does not open.
    if (result <= -1 && result >= -3) {
        ShowNumbered("GAME_SMSG_STALL_VEN_OPEN_ERR%d", -result);
        return 0;
    }
    // The text argument selects a different overload from this handler, so this is not a recursive
    // call.
    OnStallSetupOpen(CommentOf(msg.Get<stall::Comment>()));
    return 0;
}

int32_t OnStallOpenResult(const RecordView<StallOpenResultMsg>& msg) {
    ShowNegative("GAME_SMSG_STALL_VEN_ERR%d", static_cast<int32_t>(msg.Get<stall::Result>()), 3);
    return 0;
}

int32_t OnStallItemSold(const RecordView<StallItemSoldMsg>& msg) {
    using namespace stall;
    SetOwnedStallMemory(msg.Get<Serial>(), static_cast<int16_t>(msg.Get<Count>()), static_cast<int64_t>(msg.Get<Price>()));
    return 0;
}

int32_t OnStallBrowseOpen(const RecordView<StallBrowseOpenMsg>& msg) {
    const uint32_t owner = msg.Get<stall::VendorId>();
    OnStallView(owner);
    const CPlayer* seller = OtherPlayer(owner);
    // The text comes from the seller's player object, where the comment handler stored it after
    // its word check. An unknown seller gives an empty text.
    StallItemStore::Instance().comment = seller != nullptr ? seller->GetStallText() : std::u16string();
    return 0;
}

int32_t OnStallCloseResult(const RecordView<StallCloseResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<stall::Result>());
    // Here the codes are positive, unlike in the other answers. Codes 7 and 0 show no line, yet
    // the window closes for every result.
    if ((result >= 1 && result <= 6) || (result >= 8 && result <= 10)) {
        ShowNumbered("GAME_SMSG_STALL_VEN_CLOSE_ERR%d", result);
    }
    CloseStallSellWnd();
    return 0;
}

int32_t OnStallItem(const RecordView<StallItemMsg>& msg) {
    ItemRecord record{};
    if (!ReadItemRecordField(msg.Get<stall::Item>(), StallItemMsg::kId, &record)) return 0;
    StallItemStore& store = StallItemStore::Instance();
    // An item already listed under its browse serial is accepted for replacement without a master
    // record; a new one must have a known item id or it is logged and left out.
    if (!store.FindNode(record.Serial + kStallSerialOffset) && !FindKnownItem(static_cast<int32_t>(record.ItemId))) {
        WriteClientLogF(1, 0, "stall item %u: item id %u has no master record; not listed", record.Serial,
                        record.ItemId);
        return 0;
    }
    store.AddOrReplace(record);
    return 0;
}

int32_t OnStallItemsEnd(const RecordView<StallItemsEndMsg>&) {
    // Ends the run of item messages, so the window appears with the items stored so far.
    CStallSellWnd::Instance().Show();
    return 0;
}

int32_t OnStallBuyResult(const RecordView<StallBuyResultMsg>& msg) {
    ShowNegative("GAME_SMSG_STALL_VEN_DEAL_ERR%d", static_cast<int32_t>(msg.Get<stall::Result>()), 10);
    return 0;
}

int32_t OnStallItemCount(const RecordView<StallItemCountMsg>& msg) {
    using namespace stall;
    // The serial may come in either range. Serial 5 becomes the offset plus 5, and one already at
    // or above the offset stays as it is, so both find the same stored item.
    StallItemStore::Instance().SetListedCount(BrowseSerial(msg.Get<Serial>()), static_cast<int16_t>(msg.Get<Count>()));
    return 0;
}

int32_t OnStallItemRemoved(const RecordView<StallItemRemovedMsg>& msg) {
    // Uses the same serial mapping as the count change, since the store lists items under their
    // browse serials.
    StallItemStore::Instance().RemoveSerial(BrowseSerial(msg.Get<stall::Serial>()));
    return 0;
}
