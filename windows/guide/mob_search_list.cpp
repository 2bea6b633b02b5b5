/*
 * Shows the monsters of the last offer in one dialog, with one list row for each id in a shared
 * vector, so a row number is also an index into that vector. SetMobSearchList replaces the vector
 * and opens the dialog; a dialog that already exists is refilled instead of built again. OnOK
 * turns the selected row back into an id and sends it, and OnClose reports the end of the choice.
 * The rows are a copy made by FillList, so a change to the ids shows only after FillList has run.
 */
#include "windows/guide/mob_search_list.h"

#include <algorithm>
#include <utility>

#include "core/text/text_table.h"
#include "data/monster_npc_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kMobSearchLayout = u"UI_MOBSEARCH_WND";
constexpr uint32_t kMobSearchStyle = 0x13C00000;  // visible, caption, close icon, centred
constexpr uint32_t kMobSearchRowColour = 0xFF86411F;
constexpr uint32_t kMobSearchMove = 0x1 | 0x4 | 0x10;  // keep the size, the order and the activation

Rect MobSearchBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(kMobSearchLayout, part, fallback); }

}  // namespace

std::vector<uint32_t>& MobSearchIdList() {
    static std::vector<uint32_t> ids;
    return ids;
}

void SetMobSearchList(const uint32_t* ids, int32_t count) {
    // A null array or a negative count becomes 0 and a count above 40 is cut to 40, so assign gets
    // a valid range; with null it is the empty range from null to null.
    const int32_t n = ids != nullptr ? std::clamp(count, 0, kMobSearchIdsMax) : 0;
    MobSearchIdList().assign(ids, ids + n);
    // An empty offer clears the ids but neither opens nor closes the window.
    if (!MobSearchIdList().empty()) OpenMobSearchListWnd(vanta::CCtrlBase::GetDesktop());
}

CMobSearchListWnd& CMobSearchListWnd::Instance() {
    static CMobSearchListWnd window;
    return window;
}

int32_t CMobSearchListWnd::OnCreate() {
    list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, MobSearchBox(u"LISTBOX", Rect{10, 26, 206, 170}), this,
                kMobSearchListId);
    bar.Create(vanta::kStyleVisible, MobSearchBox(u"SCBAR", Rect{208, 26, 224, 170}), this, kMobSearchBarId);
    if (CdxTexFont* font = vanta::GetTexFont(1)) list.SetFont(font);
    CreateOkCancelButtons(ok, cancel, this, MobSearchBox(u"OKBTN", Rect{40, 180, 96, 196}),
                          MobSearchBox(u"CANCELBTN", Rect{130, 180, 186, 196}));
    FillList();
    return CCtrlDialog::OnCreate();
}

void CMobSearchListWnd::FillList() {
    list.ResetContent();
    for (const uint32_t id : MobSearchIdList()) {
        const MonsterMasterRecord* monster = CMonsterContainer::Instance().Find(static_cast<int32_t>(id));
        // An id without a record still gets a row. Skipping it would shift the later rows against
        // the ids that OnOK looks up by row number.
        list.AddString(monster != nullptr ? monster->name.c_str() : u"unknown item", kMobSearchRowColour);
    }
    list.RecalcRows();
    bar.page = list.visibleRows;
    bar.SetRange(0, list.GetCount());
    bar.SetPos(0);
}

int32_t CMobSearchListWnd::Update() {
    // The list leads: the bar is moved to the list's top row when the two differ.
    if (list.top != bar.position) bar.SetPos(list.top);
    return CCtrlDialog::Update();
}

int32_t CMobSearchListWnd::OnCommand(int32_t id) {
    if (id != kMobSearchListId) return CCtrlDialog::OnCommand(id);
    OnOK();  // a double click or Enter on a row
    return 1;
}

void CMobSearchListWnd::OnOK() {
    const int32_t row = list.GetCurSel();
    const std::vector<uint32_t>& ids = MobSearchIdList();
    // No selection gives a negative row, and an empty offer can clear the ids while the old rows
    // still stand, so the row is checked against the vector.
    if (row < 0 || row >= static_cast<int32_t>(ids.size())) return;
    SendMobSearch(static_cast<int32_t>(ids[static_cast<size_t>(row)]));
    CCtrlDialog::OnOK();
}

void CMobSearchListWnd::OnCancel() { CCtrlDialog::OnCancel(); }

void CMobSearchListWnd::OnClose() {
    // Every way out ends the choice on the server.
    SendMobSearchListRequest();
    CCtrlDialog::OnClose();
}

void OpenMobSearchListWnd(vanta::CCtrlBase* parent) {
    CMobSearchListWnd& w = CMobSearchListWnd::Instance();
    if (w.IsCreated()) {
        w.FillList();
        w.CenterWindow();
        w.Activate();
        w.forceHidden = 0;
        w.ShowWindow(1);
        return;
    }
    // A parent is needed only to create the window, so the refill above works without one.
    if (parent == nullptr) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kMobSearchLayout), u"BASE");
    const int32_t cx = base.cx > 0 ? base.cx : 236, cy = base.cy > 0 ? base.cy : 206;
    if (!w.Create(LookupTextF("%s", "GAME_MOBSEARCH_WND_TITLE").c_str(), kMobSearchStyle, Rect{0, 0, cx, cy}, parent,
                  kMobSearchListWndId)) {
        return;
    }
    w.CenterWindow();
}

void CloseMobSearchListWnd() {
    CMobSearchListWnd& w = CMobSearchListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsMobSearchListWndOpen() { return CMobSearchListWnd::Instance().IsCreated(); }

void RegisterMobSearchListWnd() {
    GameWindowEntry entry;
    entry.name = "MobSearchListWnd";
    entry.close = CloseMobSearchListWnd;
    entry.isOpen = IsMobSearchListWndOpen;
    entry.closeOrder = 221;
    RegisterGameWindow(std::move(entry));
}
