/*
 * Runs three item choice windows on one base class: a feature session supplies the serials,
 * BuildItemChoiceRows turns them into rows, and OK hands the position of the chosen serial back to
 * that session. The derived classes supply the serial source, the choice and the closing message.
 * The rows are a snapshot, so FillList has to run again once the serials or the items change.
 * Update keeps the list and its scroll bar in step while the window is active.
 */
#include "windows/item/item_choice_list.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kChoiceListDefaultColour = 0xFF86411F;
// The mask is tested for a nonzero result, so either bit alone is enough to leave an item out.
constexpr uint32_t kChoiceListFlaggedBits = 0x40 | 0x80;
constexpr int32_t kChoiceListRowFrame = 1082;
constexpr int32_t kChoiceListBarSkin = 97;
constexpr int32_t kChoiceListButtonWidth = 56;
// The shell's close order of the lists: with the other crafting windows.
constexpr int32_t kChoiceListCloseOrder = window_order::kItemDetail + 1;

// The fallback applies when the lookup reports failure, not when the value is 0, so a layout can
// place a button at x 0.
int32_t ChoiceListParam(const char16_t* layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(layout), path) ? value : fallback;
}

void OpenChoiceList(CItemChoiceListWnd& w, vanta::CCtrlBase* parent) {
    (void)parent;  // the lists always sit on the desktop
    if (w.IsCreated()) {
        w.Activate();
    } else {
        const ItemChoiceListKind& kind = w.Kind();
        if (!CreateCentredItemWindow(w, kind.layout, LookupTextF("%s", kind.titleKey), kind.windowId, 260, 300)) return;
    }
    // A window that was already open is refilled as well, so opening it again picks up the
    // session's current serials.
    w.FillList();
}

void CloseChoiceList(CItemChoiceListWnd& w) {
    if (w.IsCreated()) w.Destroy();
}

}  // namespace

// The three numbers are the window, list and bar ids; the list id is also the command that
// OnCommand treats as OK.
const ItemChoiceListKind kPotentialForceListKind = {
    u"UI_REINFORCE_LIST", "GAME_POTENTIALFORCELIST_TITLE", 8560, 8561, 8562, true, kChoiceListDefaultColour};
const ItemChoiceListKind kReFortifyListKind = {
    u"UI_REFORTIFY_LIST", "GAME_REFORTIFYLIST_TITLE", 9009, 9010, 9011, true, kChoiceListDefaultColour};
// Unlike the other two kinds, this one keeps flagged items, and its placeholder rows are white
// instead of the default colour.
const ItemChoiceListKind kFusionReleaseListKind = {
    u"UI_FUSIONRELEASE_LIST_WND", "GAME_FUSIONRELEASE_LIST_TITLE", 8800, 8801, 8802, false, 0xFFFFFFFF};

std::vector<ItemChoiceRow> BuildItemChoiceRows(const std::vector<uint32_t>& serials, const ItemChoiceListKind& kind,
                                               const std::function<const ItemRecord*(uint32_t)>& findItem) {
    std::vector<ItemChoiceRow> rows;
    for (size_t i = 0; i < serials.size(); ++i) {
        ItemChoiceRow row;
        row.serialIndex = static_cast<int32_t>(i);
        // With an empty findItem each serial counts as missing and gets a placeholder row.
        const ItemRecord* item = findItem ? findItem(serials[i]) : nullptr;
        if (item == nullptr) {
            // The placeholder keeps its serialIndex, so choosing it still names the right serial
            // although item and serial stay 0.
            row.colour = kind.missingColour;
            rows.push_back(row);
            continue;
        }
        // Skipping a row makes row numbers and serial positions drift apart: with three serials
        // and the second one flagged, the two rows hold indexes 0 and 2, so row 1 stands for
        // serial 2.
        if (kind.leaveOutFlagged && (item->ItemFlags & kChoiceListFlaggedBits) != 0) continue;
        row.itemId = static_cast<int32_t>(item->ItemId);
        row.serial = static_cast<int32_t>(item->Serial);
        row.fusedItemId = static_cast<int32_t>(item->Value1);
        row.colour = kChoiceListDefaultColour;
        rows.push_back(row);
    }
    return rows;
}

// ---- the shared window ----

int32_t CItemChoiceListWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; a return added between the two would leave auto focus
    // suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    const int32_t okX = ChoiceListParam(kind_.layout, u"OKBTN/CODE[@KEY='px']", w / 2 - 76);
    const int32_t cancelX = ChoiceListParam(kind_.layout, u"CANCELBTN/CODE[@KEY='px']", w / 2 + 20);
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 20, w - 24, h - 34}, this, kind_.listId);
    list_.SetFrameImage(kChoiceListRowFrame);
    // The list spans x 4 to w - 24, so w - 28 is its own width.
    list_.textRight = w - 28;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    CreateOkCancelButtons(ok_, cancel_, this, Rect{okX, h - 29, okX + kChoiceListButtonWidth, h - 13},
                          Rect{cancelX, h - 29, cancelX + kChoiceListButtonWidth, h - 13});
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 20, w - 4, h - 34}, this, kind_.barId);
    bar_.SetImages(kChoiceListBarSkin);
    // The page stays at least 1 even if the list reports no visible rows.
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetPos(0);
    lastBar_ = 0;
    lastTop_ = 0;
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemChoiceListWnd::FillList() {
    // The rows are rebuilt even while the window is not created; just the controls need it to
    // exist.
    rows_ = BuildItemChoiceRows(Serials(), kind_, [](uint32_t serial) -> const ItemRecord* {
        return CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    });
    if (!IsCreated()) return;
    list_.ResetContent();
    for (const ItemChoiceRow& row : rows_) {
        list_.AddEntry(IconListEntry::kItem, row.itemId, row.colour, row.serial, row.fusedItemId, 0);
    }
    // The bar counts every serial, also those whose rows were left out.
    bar_.SetRange(0, static_cast<int32_t>(Serials().size()));
}

// When both moved since the last frame, the bar wins, because the list is looked at in the else
// branch. After each change the position is read back from the control instead of being assumed,
// so a value the control corrected is not mistaken for a new scroll one frame later.
void FollowListAndBar(vanta::CScrollBar& bar, CScListBox& list, int32_t& lastBar, int32_t& lastTop) {
    if (bar.position != lastBar) {
        lastBar = bar.position;
        list.SetTopIndex(bar.position);
        lastTop = list.top;
    } else if (list.top != lastTop) {
        lastTop = list.top;
        bar.SetPos(list.top);
        lastBar = bar.position;
    }
}

int32_t CItemChoiceListWnd::Update() {
    if (IsVisible() && GetActiveWindow() == this) FollowListAndBar(bar_, list_, lastBar_, lastTop_);
    return CCtrlDialog::Update();
}

int32_t CItemChoiceListWnd::OnCommand(int32_t command) {
    // A command from the list itself takes the same path as the OK button.
    if (command == kind_.listId) {
        OnOK();
        return 1;
    }
    return 0;
}

void CItemChoiceListWnd::OnOK() {
    const int32_t row = list_.GetCurSel();
    // Covers an empty list and no selection; nothing is chosen then. The base OnOK is not called
    // on either path, so closing the window is left to others.
    if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return;
    // A left-out row shifts the rows against the serials: each row knows
    // its own serial's place.
    Choose(rows_[static_cast<size_t>(row)].serialIndex);
}

void CItemChoiceListWnd::OnClose() {
    // The server message goes out before the base class closes the dialog.
    SendEnd();
    CCtrlDialog::OnClose();
}

void CItemChoiceListWnd::HideForFeature() {
    if (!IsCreated()) return;
    // The window stays created while hidden, so its rows survive and IsCreated still reports it as
    // open.
    forceHidden = 1;
    ShowWindow(0);
}

void CItemChoiceListWnd::ShowAfterFeature() {
    if (!IsCreated()) return;
    forceHidden = 0;
    ShowWindow(1);
}

void CItemChoiceListWnd::ScrollToTop() {
    if (!IsCreated()) return;
    bar_.SetPos(0);
    list_.SetTopIndex(0);
    // Recording the new positions here keeps the next Update from taking the jump for a scroll.
    lastBar_ = bar_.position;
    lastTop_ = list_.top;
}

// ---- the three lists ----

CPotentialForceListWnd& CPotentialForceListWnd::Instance() {
    static CPotentialForceListWnd window;
    return window;
}

const std::vector<uint32_t>& CPotentialForceListWnd::Serials() const {
    return PotentialForceSession::Instance().Serials();
}

void CPotentialForceListWnd::Choose(int32_t index) { PotentialForceSession::Instance().ChooseItem(index); }

void CPotentialForceListWnd::SendEnd() {
    // While the feature's own window is open, closing the list sends nothing, so the feature is
    // not ended on the server from here.
    if (!IsPotentialForceWndOpen()) SendPotentialForceClose();
}

CReFortifyListWnd& CReFortifyListWnd::Instance() {
    static CReFortifyListWnd window;
    return window;
}

const std::vector<uint32_t>& CReFortifyListWnd::Serials() const { return ReFortifySession::Instance().Serials(); }

void CReFortifyListWnd::Choose(int32_t index) { ReFortifySession::Instance().ChooseItem(index); }

void CReFortifyListWnd::SendEnd() {
    if (!IsReFortifyWndOpen()) SendReFortifyEnd();
}

CFusionReleaseListWnd& CFusionReleaseListWnd::Instance() {
    static CFusionReleaseListWnd window;
    return window;
}

const std::vector<uint32_t>& CFusionReleaseListWnd::Serials() const {
    return FusionReleaseSession::Instance().Serials();
}

void CFusionReleaseListWnd::Choose(int32_t index) { FusionReleaseSession::Instance().ChooseItem(index); }

// This list has no such condition: closing it sends the message even with the feature's window
// open.
void CFusionReleaseListWnd::SendEnd() { SendFusionReleaseClose(); }

// ---- openers ----

void OpenPotentialForceListWnd(vanta::CCtrlBase* parent) { OpenChoiceList(CPotentialForceListWnd::Instance(), parent); }
void OpenReFortifyListWnd(vanta::CCtrlBase* parent) { OpenChoiceList(CReFortifyListWnd::Instance(), parent); }
void OpenFusionReleaseListWnd(vanta::CCtrlBase* parent) { OpenChoiceList(CFusionReleaseListWnd::Instance(), parent); }
void ClosePotentialForceListWnd() { CloseChoiceList(CPotentialForceListWnd::Instance()); }
void CloseReFortifyListWnd() { CloseChoiceList(CReFortifyListWnd::Instance()); }
void CloseFusionReleaseListWnd() { CloseChoiceList(CFusionReleaseListWnd::Instance()); }
bool IsPotentialForceListWndOpen() { return CPotentialForceListWnd::Instance().IsCreated(); }
bool IsReFortifyListWndOpen() { return CReFortifyListWnd::Instance().IsCreated(); }
bool IsFusionReleaseListWndOpen() { return CFusionReleaseListWnd::Instance().IsCreated(); }

void RegisterItemChoiceListWindows() {
    struct ListEntry {
        const char* name;
        void (*close)();
        bool (*isOpen)();
        int32_t order;
    };
    // The features' own windows close before their lists.
    constexpr int32_t kList = kChoiceListCloseOrder, kFeature = kChoiceListCloseOrder - 1;
    for (const ListEntry& e :
         {ListEntry{"PotentialForceListWnd", ClosePotentialForceListWnd, IsPotentialForceListWndOpen, kList},
          ListEntry{"ReFortifyListWnd", CloseReFortifyListWnd, IsReFortifyListWndOpen, kList},
          ListEntry{"FusionReleaseListWnd", CloseFusionReleaseListWnd, IsFusionReleaseListWndOpen, kList},
          ListEntry{"PotentialForceWnd", ClosePotentialForceWnd, IsPotentialForceWndOpen, kFeature},
          ListEntry{"ReFortifyWnd", CloseReFortifyWnd, IsReFortifyWndOpen, kFeature},
          ListEntry{"FusionReleaseWnd", CloseFusionReleaseWnd, IsFusionReleaseWndOpen, kFeature}}) {
        GameWindowEntry entry;
        entry.name = e.name;
        entry.close = e.close;
        entry.isOpen = e.isOpen;
        entry.closeOrder = e.order;
        // Both close orders get the same number, so the windows keep their relative order in
        // either one.
        entry.fieldCloseOrder = e.order;
        RegisterGameWindow(std::move(entry));
    }
    RegisterWindowAction("RefreshPotentialForceWnd", RefreshPotentialForceWnd);
}
