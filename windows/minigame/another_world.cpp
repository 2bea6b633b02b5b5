#include "windows/minigame/another_world.h"

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/another_tables.h"
#include "game/skill_use.h"
#include "game/slash_commands.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"

TalewindPage* TalewindBook::FindPage(uint16_t id) {
    for (TalewindPage& page : pages) {
        if (page.id == id) return &page;
    }
    return nullptr;
}

TalewindBook& GetTalewindBook() {
    static TalewindBook book;
    return book;
}

uint64_t& TalewindPoints() {
    static uint64_t points = 0;
    return points;
}

AnotherWindow& GetAnotherTalewindWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherTalewindMiniWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherDistributeWnd() {
    static AnotherWindow window;
    return window;
}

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
    team.orderList.open = false;
    team.capture.open = false;
    ++team.closes;
}

void CloseAnotherCaptureWnd() { GetAnotherWorldTeam().capture.open = false; }

void ResetAnotherWorld() {
    GetAnotherWorldTeam() = AnotherWorldTeam{};
    GetTalewindBook() = TalewindBook{};
    TalewindPoints() = 0;
    GetAnotherTalewindWnd() = AnotherWindow{};
    GetAnotherTalewindMiniWnd() = AnotherWindow{};
    GetAnotherDistributeWnd() = AnotherWindow{};
}

void TalewindBook::SelectSlot(int32_t selectTab, int32_t selectPage, int32_t slot) {
    selectedTab = selectTab;
    selectedPage = selectPage;
    selectedSlot = slot;
}

namespace {

// Where an entry stands in the book: its level 1 row's tab, page and slot.
// An entry without that row opens the book at its start.
struct TalewindEntryPlace {
    int32_t tab = 0;
    int32_t page = 1;
    int32_t slot = 0;
};

TalewindEntryPlace PlaceOfTalewindEntry(int32_t entryId) {
    const AnotherPageEntry row = CAnotherPageContainer::Instance().GetText(entryId, 1);
    if (row.page < 0) return {};
    return {row.group, row.autoRow, row.autoColumn};
}

void RequestTalewindPage(TalewindBook& book, int32_t tab, int32_t page) {
    book.requestPending = true;
    SendAnotherTalewindOpen(tab, page);
}

}  // namespace

void ToggleAnotherTalewindWnd() {
    TalewindBook& book = GetTalewindBook();
    AnotherWindow& big = GetAnotherTalewindWnd();
    AnotherWindow& mini = GetAnotherTalewindMiniWnd();
    if (book.openEntryId >= 0) {
        const TalewindEntryPlace at = PlaceOfTalewindEntry(book.openEntryId);
        book.openEntryId = -1;
        book.SelectSlot(at.tab, at.page, at.slot);
        book.tab = at.tab;
        book.page = at.page;
        RequestTalewindPage(book, at.tab, at.page);
        return;
    }
    if (big.open || mini.open) {
        big.open = false;
        mini.open = false;
        GetAnotherDistributeWnd().open = false;
        return;
    }
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    const int32_t entry = me->GetServerValue();
    const TalewindEntryPlace at = entry < 1 ? TalewindEntryPlace{} : PlaceOfTalewindEntry(entry);
    book.SelectSlot(at.tab, at.page, at.slot);
    book.tab = at.tab;
    if (entry < 1) book.page = 1;
    RequestTalewindPage(book, at.tab, at.page);
}

namespace {

int32_t TalewindPieceIndex(const int32_t (&items)[8], int32_t itemId) {
    for (int32_t k = 0; k < 8; ++k)
        if (items[k] == itemId) return k;
    return -1;
}

// A piece of an another-world entry opens the book at that entry, and the
// piece's setting starts once the entry's page has come; false when the
// item is no piece or the book is asking for a confirmation.
bool OpenTalewindPiece(int32_t itemId) {
    TalewindBook& book = GetTalewindBook();
    if (book.confirmBoxOpen) return false;
    const AnotherPageEntry entry = CAnotherPageContainer::Instance().FindEntry5ByValue(itemId);
    if (entry.page < 0) return false;
    const int32_t piece = TalewindPieceIndex(entry.listA, itemId);
    book.openEntryId = entry.page;
    book.openPieceIndex = piece >= 0 ? piece : TalewindPieceIndex(entry.listB, itemId);
    ToggleAnotherTalewindWnd();
    return true;
}

}  // namespace

void RegisterAnotherWorldWindows() {
    RegisterWindowAction("ToggleAnotherTalewindWnd", ToggleAnotherTalewindWnd);
    RegisterSlashCommand(u"/ui_anotherbook", ToggleAnotherTalewindWnd);
    SetTalewindPieceOpener(OpenTalewindPiece);
}
