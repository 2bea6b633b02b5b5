/*
 * Keeps the shared another-world group record, toggles the book, and registers the windows with
 * the common window, command and device-hook services. Opening the book takes two steps: the
 * toggle selects a place and requests its page, and AfterAnotherBookPageAnswer carries on with a
 * waiting piece once the answer is in. The wish travels between the steps in the book's
 * openEntryId and openPieceIndex, where a negative value means nothing is waiting. The ready
 * checks combine the team record with ownSlot from the group header, so both must describe the
 * same group.
 */
#include "windows/minigame/another_world.h"

#include <algorithm>
#include <utility>

#include "windows/minigame/another_book.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_book_actions.h"
#include "windows/minigame/another_distribute_wnd.h"
#include "windows/minigame/another_talewind_wnd.h"

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/another_tables.h"
#include "game/skill_use.h"
#include "protocol/group_rooms.h"
#include "game/slash_commands.h"
#include "session/game_send.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "windows/war/story_field.h"
#include "windows/war/unit_setting_wnd.h"

void RefreshAnotherBookForms() {
    CAnotherTalewindWnd::Instance().Refresh();
    CAnotherTalewindMiniWnd::Instance().Refresh();
    CAnotherDistributeWnd::Instance().Refresh();
}

// Closes the gap by moving later members down one slot: removing slot 2 moves 3..7 to 2..6 and
// empties slot 7. An index outside 0..7 is ignored. Only the members array changes; memberCount,
// unitOrder and the group header stay as they were.
void AnotherWorldTeam::RemoveMember(int32_t k) {
    if (k < 0 || k >= kSlots) return;
    for (int32_t i = k; i + 1 < kSlots; ++i) members[static_cast<size_t>(i)] = members[static_cast<size_t>(i + 1)];
    members[kSlots - 1] = AnotherWorldMember{};
}

AnotherWorldTeam& GetAnotherWorldTeam() {
    static AnotherWorldTeam team;
    return team;
}

void CloseAnotherWorldWnds() {
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    CloseUnitSettingWnd();
    CloseAnotherCaptureWnd();
    CloseAnotherOrderListWnd();
    // Counts calls, not windows: it goes up even when nothing was open.
    ++team.closes;
}

bool AnotherGroupAllReady() {
    if (!IsAnotherOrderListWndOpen()) return true;
    const AnotherWorldTeam& team = GetAnotherWorldTeam();
    const int32_t own = GetGroupInfo().ownSlot;
    // memberCount limits the slots looked at, not the occupied ones found. The cap at kSlots keeps
    // a larger count from reading past the array. With no other occupied slot in range the result
    // is true.
    const int32_t count = std::min(team.memberCount, AnotherWorldTeam::kSlots);
    for (int32_t k = 0; k < count; ++k) {
        const AnotherWorldMember& m = team.members[static_cast<size_t>(k)];
        if (k == own || m.charaId < 1) continue;
        if ((m.flags & AnotherWorldTeam::kReadyBit) == 0) return false;
    }
    return true;
}

bool AnotherGroupOwnReady() {
    const int32_t own = GetGroupInfo().ownSlot;
    // The range check has to come before the indexing below, since ownSlot comes from the group
    // header and need not name a slot of this array.
    if (!IsAnotherOrderListWndOpen() || own < 0 || own >= AnotherWorldTeam::kSlots) return false;
    return (GetAnotherWorldTeam().members[static_cast<size_t>(own)].flags & AnotherWorldTeam::kReadyBit) != 0;
}

bool AnotherGroupContainsUnit(int32_t id) {
    // A negative id never matches, even if the order itself holds that value.
    if (id < 0) return false;
    const auto& order = GetAnotherWorldTeam().unitOrder;
    return std::find(order.begin(), order.end(), id) != order.end();
}

void SetAnotherGroupUnitOrder(const std::array<int32_t, 9>& ids) { GetAnotherWorldTeam().unitOrder = ids; }

void ResetAnotherGroup() {
    // The count of closes is carried over the reset, so a caller comparing it before and after
    // does not see it jump back.
    const int32_t closes = GetAnotherWorldTeam().closes;
    GetAnotherWorldTeam() = AnotherWorldTeam{};
    GetAnotherWorldTeam().closes = closes;
    GroupInfo& info = GetGroupInfo();
    // The team record is already emptied at this point; only the header is spared.
    if (info.mode == kGroupModeStoryRoom) return;  // a story room keeps its header
    info = GroupInfo{};
    info.mode = 255;
    info.groupByte = 255;
}

int32_t AnotherGroupCurrentCapture() { return static_cast<int32_t>(GetGroupInfo().groupValue); }

void AfterAnotherCaptureWndClosed() {
    if (!IsAnotherOrderListWndOpen()) return;
    CAnotherOrderListWnd& orderList = CAnotherOrderListWnd::Instance();
    orderList.EnableWindow(1);
    orderList.UpdateSelection();
}

// Unlike ResetAnotherGroup this also sets the closes count back to its initial value, and it
// leaves the GroupInfo header alone. Replacing the book drops an entry or piece still waiting to
// be opened.
void ResetAnotherWorld() {
    GetAnotherWorldTeam() = AnotherWorldTeam{};
    GetAnotherTalewindBook() = AnotherTalewindBook{};
    GetAnotherBookActions().Clear();
    CloseAnotherTalewindWnd();
    CloseAnotherTalewindMiniWnd();
    CloseAnotherDistributeWnd();
}

namespace {

// Closes the big and mini book and the distribution window.
void CloseAnotherBookForms(bool big) {
    if (big) CloseAnotherTalewindWnd();
    CloseAnotherTalewindMiniWnd();
    CloseAnotherDistributeWnd();
}

// The level 1 row of an entry, which says where it stands in the book; an
// entry without that row opens the book at its start (tab 0, page 1, slot 0)
// rather than at the empty row's tab -1, page 0.
AnotherPageRecord AnotherBookPlaceOf(int32_t entryId) {
    AnotherPageRecord row = AnotherPageRecord::Find(entryId, 1);
    if (!row.Exists()) {
        row.tab = 0;
        row.page = 1;
        row.slot = 0;
    }
    return row;
}

}  // namespace

void ToggleAnotherTalewindWnd() {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    // A waiting entry is handled before the open checks, so asking for an entry while the book is
    // open moves to that entry instead of closing the book.
    if (book.openEntryId >= 0) {
        const AnotherPageRecord row = AnotherBookPlaceOf(book.openEntryId);
        // Cleared once its place has been looked up, so the next toggle opens or closes normally
        // again.
        book.openEntryId = -1;
        book.SelectSlot(row.tab, row.page, row.slot);
        book.tab = row.tab;
        book.page = row.page;
        book.RequestPage(row.tab, row.page);
        return;
    }
    if (IsAnotherTalewindWndOpen()) {
        CloseAnotherBookForms(true);
        return;
    }
    if (IsAnotherTalewindMiniWndOpen()) {
        CloseAnotherBookForms(false);
        return;
    }
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    const int32_t entry = me->GetServerValue();
    // A value below 1 means the player has no entry, and the request falls back to tab 0, page 1,
    // slot 0.
    if (entry < 1) {
        book.SelectSlot(0, 1, 0);
        book.tab = 0;
        book.page = 1;
        book.RequestPage(0, 1);
        return;
    }
    const AnotherPageRecord row = AnotherBookPlaceOf(entry);
    book.SelectSlot(row.tab, row.page, row.slot);
    book.tab = row.tab;
    book.RequestPage(row.tab, row.page);
}

void AfterAnotherBookPageAnswer() {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    const int32_t piece = book.openPieceIndex;
    if (piece < 0 || piece >= AnotherEntryRecord::kPieces) return;
    // Taken before the work starts, so one wish is served by one answer. If the book turns out not
    // to be open below, the wish is dropped and not retried on a later page.
    book.openPieceIndex = -1;
    // The book opens before the mini form goes, or closing the last form
    // would reset the page that just came.
    SwitchAnotherTalewindMiniToBook();
    if (!IsAnotherTalewindWndOpen()) return;
    CAnotherTalewindWnd& big = CAnotherTalewindWnd::Instance();
    big.StopEffect(-1, -1);
    big.Refresh();
    GetAnotherBookActions().AskConfirm(AnotherBookActions::kPiece, piece);
}

namespace {

// Gives the position 0..7 of the first match, or -1 when the item is not in the list.
int32_t TalewindPieceIndex(const int32_t (&items)[8], int32_t itemId) {
    for (int32_t k = 0; k < 8; ++k)
        if (items[k] == itemId) return k;
    return -1;
}

// A piece of an another-world entry opens the book at that entry, and the
// piece's setting starts once the entry's page has come; false when the
// item is no piece or the book is asking for a confirmation.
bool OpenTalewindPiece(int32_t itemId) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    // Refused before anything is stored, so the entry and piece the book already holds stay
    // unchanged while the box is up.
    if (GetAnotherBookActions().boxOpen) return false;
    const AnotherPageEntry entry = CAnotherPageContainer::Instance().FindEntry5ByValue(itemId);
    if (entry.page < 0) return false;
    const int32_t piece = TalewindPieceIndex(entry.listA, itemId);
    // The page field of the found record serves as an entry id here: the toggle looks up the
    // entry's real tab and page from it.
    book.openEntryId = entry.page;
    // Both lists share one numbering, so an item at position 3 gives 3 whichever list holds it;
    // listA wins if both do. An item in neither gives -1, and the book then opens at the entry
    // without starting a setting.
    book.openPieceIndex = piece >= 0 ? piece : TalewindPieceIndex(entry.listB, itemId);
    // openEntryId is not negative now, so this call requests the page and cannot close the book.
    // Both fields must be set before it.
    ToggleAnotherTalewindWnd();
    return true;
}

}  // namespace

void RegisterAnotherWorldWindows() {
    RegisterWindowAction("ToggleAnotherTalewindWnd", ToggleAnotherTalewindWnd);
    RegisterSlashCommand(u"/ui_anotherbook", ToggleAnotherTalewindWnd);
    // Hands out the file-local opener, the way by which code elsewhere reaches it.
    SetTalewindPieceOpener(OpenTalewindPiece);
    GameWindowEntry entry;
    entry.name = "AnotherTalewindWnd";
    // Both forms of the book share one entry, which counts as open while either is up. The
    // distribution window is not closed here because it has its own entry below.
    entry.close = [] {
        CloseAnotherTalewindWnd();
        CloseAnotherTalewindMiniWnd();
    };
    entry.isOpen = [] { return IsAnotherTalewindWndOpen() || IsAnotherTalewindMiniWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    GameWindowEntry distribute;
    distribute.name = "AnotherDistributeWnd";
    distribute.close = CloseAnotherDistributeWnd;
    distribute.isOpen = IsAnotherDistributeWndOpen;
    distribute.blocksActions = [] { return false; };
    distribute.closeOrder = 101;
    RegisterGameWindow(std::move(distribute));
    GameWindowEntry orderList;
    orderList.name = "AnotherOrderListWnd";
    // Closing the order list through its entry also closes the unit setting and capture windows
    // and raises the closes count.
    orderList.close = CloseAnotherWorldWnds;
    orderList.isOpen = IsAnotherOrderListWndOpen;
    orderList.blocksActions = [] { return false; };
    orderList.closeOrder = 104;
    RegisterGameWindow(std::move(orderList));
    GameWindowEntry capture;
    capture.name = "AnotherCaptureWnd";
    capture.close = CloseAnotherCaptureWnd;
    capture.isOpen = IsAnotherCaptureWndOpen;
    capture.blocksActions = [] { return false; };
    capture.closeOrder = 103;
    RegisterGameWindow(std::move(capture));
    // The visitor list was cancelled: the capture window takes the choice again.
    RegisterWindowAction("ReturnToAnotherCaptureWnd", [] {
        if (!IsAnotherCaptureWndOpen()) return;
        CAnotherCaptureWnd::Instance().EnableWindow(1);
        CAnotherCaptureWnd::Instance().Refresh();
    });
    DeviceResourceHooks captureHooks;
    captureHooks.invalidate = [] { CAnotherCaptureWnd::Instance().ReleaseImages(); };
    captureHooks.restore = [] {
        if (IsAnotherCaptureWndOpen()) CAnotherCaptureWnd::Instance().RestoreImages();
    };
    SetDeviceResourceHooks(DeviceResourceOwner::kAnotherCaptureWnd, std::move(captureHooks));
    DeviceResourceHooks hooks;
    // Images are released whether or not the window is open, but restored only for an open one.
    // The capture hooks above follow the same rule.
    hooks.invalidate = [] { CAnotherTalewindWnd::Instance().ReleaseImages(); };
    hooks.restore = [] {
        if (IsAnotherTalewindWndOpen()) CAnotherTalewindWnd::Instance().RestoreImages();
    };
    SetDeviceResourceHooks(DeviceResourceOwner::kAnotherTalewindWnd, std::move(hooks));
}
