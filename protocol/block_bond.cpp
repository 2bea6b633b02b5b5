/*
 * Keeps the local block list in step with the server and turns result codes into system lines. Add
 * and delete results carry only a code, so the name or id they concern is the pending one held by
 * CBlockListMng, which has to be set before the answer arrives. The two bond invitation results
 * share one reporting function, and the two incoming bond messages open the same box with a
 * different kind.
 */
#include "protocol/block_bond.h"

#include <string>

#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/request_boxes.h"

namespace {

constexpr size_t kBlockNameChars = 64;
constexpr size_t kBondNameChars = 256;
// Limit for the filled request text, in place of the 255 that WithName uses by default.
constexpr size_t kBondTextChars = 127;

std::u16string WithName(const std::u16string& text, const std::u16string& name, size_t max = 255) {
    return FillTextArguments(text, {TextArgument::Text(name.c_str())}, max);
}

// 8161 and 8165: -11..-1 name their error by the negated result; 0 is the
// success line and the bond's details.
void ShowInviteResult(const char* family, int32_t result) {
    if (result < -11 || result > 0) return;
    // The negated result completes the text name: for 8161, -3 looks up
    // GAME_BOND_PUPILINVITATION_ERROR_3, and 0 looks up the name ending in 0. Codes outside the
    // range were dropped above without a line.
    LogSystemLine(LookupTextF(family, -result));
    if (result == 0) LogSystemLine(LookupTextF("GAME_BOND_BOND_DETAIL"));
}

// Kind is 0 for the request of 8162 and 1 for the invitation of 8166.
void ShowBondBox(uint8_t kind, uint32_t id, wire::ByteSpan nameField) {
    const std::u16string name = ReceivedText(nameField.Text(), kBondNameChars);
    const std::u16string text = WithName(LookupTextF("GAME_BOND_REQ_TEXT"), name, kBondTextChars);
    ShowBondListMsgBox(false, kind, id, name.c_str(), LookupTextF("GAME_BOND_REQ_TITLE").c_str(), text.c_str(), false,
                       kMsgBoxOkCancel, kRequestBoxMs);
}

}  // namespace

int32_t OnBlockListEntry(const RecordView<BlockListEntryMsg>& msg) {
    using namespace block_bond;
    CBlockListMng& list = CBlockListMng::GetInstance();
    const auto id = static_cast<int32_t>(msg.Get<CharaId>());
    const std::u16string name = ReceivedText(msg.Get<Name>().Text(), kBlockNameChars);
    // A full list takes renames only.
    if (!list.HasRoom() && list.FindMember(id) == nullptr && !list.Contains(name)) {
        // Reached only when there is no room and neither the id nor the name is on the list.
        WriteClientLogF(1, 0, "block list entry %d: the list is full; dropped", id);
        return 0;
    }
    list.SetEntry(id, name);
    return 0;
}

int32_t OnBlockListAddResult(const RecordView<BlockListAddResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<block_bond::Result>());
    if (result == 0) {
        const std::u16string& name = CBlockListMng::GetPendingName();
        // This result does not add the name itself. The success line appears only if the entry is
        // already on the list, so the entry message has to come first.
        if (CBlockListMng::GetInstance().Contains(name))
            LogSystemLine(WithName(LookupTextF("GAME_SMSG_BLOCKLIST_REGIST"), name));
    } else if (result >= -3 && result <= -1) {
        // -2 looks up the text ending in REGISTERR2; codes below -3 or above 0 pass without a
        // line.
        LogSystemLine(LookupTextF("GAME_SMSG_BLOCKLIST_REGISTERR%d", -result));
    }
    return 0;
}

int32_t OnBlockListDeleteResult(const RecordView<BlockListDeleteResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<block_bond::Result>());
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_SMSG_BLOCKLIST_DELETEERR1"));
    } else if (result == 0) {
        CBlockListMng& list = CBlockListMng::GetInstance();
        const int32_t id = CBlockListMng::GetPendingDeleteId();
        const MemberEntry* entry = list.FindMember(id);
        if (entry == nullptr) return 0;
        // A copy, because the entry is removed before the last line uses its name.
        const std::u16string name = entry->name;
        list.RemoveById(id);
        list.RefreshWindow();
        // Reset so that a repeated success answer no longer points at the removed member.
        CBlockListMng::SetPendingDeleteId(0);
        LogSystemLine(WithName(LookupTextF("GAME_SMSG_BLOCKLIST_DELETE"), name));
    }
    return 0;
}

int32_t OnBondPupilInviteResult(const RecordView<BondPupilInviteResultMsg>& msg) {
    ShowInviteResult("GAME_BOND_PUPILINVITATION_ERROR_%d", static_cast<int32_t>(msg.Get<block_bond::Result>()));
    return 0;
}

int32_t OnBondRequest(const RecordView<BondRequestMsg>& msg) {
    ShowBondBox(0, msg.Get<block_bond::CharaId>(), msg.Get<block_bond::Name>());
    return 0;
}

int32_t OnBondMasterInviteResult(const RecordView<BondMasterInviteResultMsg>& msg) {
    ShowInviteResult("GAME_BOND_MASTERINVITATION_ERROR_%d", static_cast<int32_t>(msg.Get<block_bond::Result>()));
    return 0;
}

int32_t OnBondInvite(const RecordView<BondInviteMsg>& msg) {
    ShowBondBox(1, msg.Get<block_bond::CharaId>(), msg.Get<block_bond::Name>());
    return 0;
}

int32_t OnBondReleaseResult(const RecordView<BondReleaseResultMsg>& msg) {
    // Success is silent here, and every other code gives the same error line.
    if (msg.Get<block_bond::Result>() != 0) LogSystemLine(LookupTextF("GAME_BOND_RELEASE_ERROR_1"));
    return 0;
}
