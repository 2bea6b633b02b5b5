/*
 * Shows the own player's active states as a strip of icon boxes, one slot per set status bit.
 * Refresh compares the player's status words with the existing slots, adds and drops slots to
 * match, and destroys the window when none remain. Relayout then sorts the slots, places the boxes
 * and registers one tooltip region per position, which GetToolTip later maps back to a slot. The
 * strip's place is kept in one shared WindowPlacement that opening, closing and resetting all use.
 */
#include "windows/status/battle_status.h"

#include <algorithm>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/state_icon_priority.h"
#include "core/fs/settings_store.h"
#include "data/chara_state_table.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr const char* kBattleStatusSection = "BtlStatusWin";
constexpr int32_t kBattleStatusDefaultX = 200;
constexpr int32_t kBattleStatusDefaultY = 8;
constexpr int32_t kBattleStatusBarSprite = 1079;
constexpr int32_t kBattleStatusSide = 24;

// Built on first use and shared by opening, closing and resetting, so all three see the same
// place.
WindowPlacement& SavedBattleStatusPos() {
    static WindowPlacement pos(kBattleStatusSection);
    return pos;
}

// Bits 0..31 of a run list, as a mask.
constexpr uint32_t BattleStatusBits(int32_t first, int32_t last) {
    uint32_t m = 0;
    // Both ends are included and must lie within 0 to 31, as a wider shift is undefined. Bits 4 to
    // 5 give 0x30; a first above last gives 0.
    for (int32_t b = first; b <= last; ++b) m |= 1u << b;
    return m;
}

// One mask per status word, indexed by the word number; a bit missing here never gets a slot. Word
// 6 leaves out bit 3, for example, so that state is ignored even when set.
constexpr uint32_t kBattleStatusWatched[11] = {
    BattleStatusBits(0, 8) | BattleStatusBits(11, 23),
    (1u << 4) | (1u << 6) | (1u << 8) | (1u << 9) | (1u << 13) | (1u << 14) | (1u << 16) | (1u << 17) |
        BattleStatusBits(20, 24) | (1u << 29),
    BattleStatusBits(0, 6) | BattleStatusBits(14, 20),
    BattleStatusBits(0, 17) | BattleStatusBits(20, 30),
    BattleStatusBits(0, 17) | BattleStatusBits(20, 30),
    BattleStatusBits(0, 1) | BattleStatusBits(4, 15) | BattleStatusBits(23, 26) | BattleStatusBits(28, 31),
    BattleStatusBits(0, 2) | BattleStatusBits(4, 5) | BattleStatusBits(8, 12) | BattleStatusBits(14, 31),
    0xFFFFFFFFu,
    BattleStatusBits(0, 2) | BattleStatusBits(5, 7) | BattleStatusBits(9, 14) | (1u << 16) | (1u << 18) |
        (1u << 19) | BattleStatusBits(22, 31),
    BattleStatusBits(0, 5) | BattleStatusBits(7, 31),
    BattleStatusBits(0, 17),
};

// Null when there is no own player or it is not a CClientBaseChara; Refresh handles both alike.
CClientBaseChara* BattleStatusOwnPlayer() { return dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer()); }

}  // namespace

// Empty until someone installs a query, so Relayout tests it before calling. An answer of 1 orders
// equal priorities by age.
std::function<int32_t()>& BattleStatusTimePriority() {
    static std::function<int32_t()> query;
    return query;
}

CBattleStatusWnd& CBattleStatusWnd::Instance() {
    static CBattleStatusWnd window;
    return window;
}

CBattleStatusWnd::~CBattleStatusWnd() {
    for (BattleStateSlot& slot : slots_)
        if (slot.box) slot.box->Destroy();
    slots_.clear();
}

// A word outside 0 to 10 has no watched bits, which keeps the table from being read out of range.
uint32_t CBattleStatusWnd::WatchedBits(int32_t word) {
    return word >= 0 && word < 11 ? kBattleStatusWatched[word] : 0;
}

// Higher priority comes first. Ties go to the older slot when byTime is set, otherwise to the
// lower word and then the lower bit. Slots with the same priority and tick compare equal, and the
// list's stable sort leaves them in their present order.
bool CBattleStatusWnd::CompareBattleStateSlots(const BattleStateSlot& a, const BattleStateSlot& b, bool byTime) {
    if (a.priority != b.priority) return a.priority > b.priority;
    if (byTime) return a.addedTick < b.addedTick;
    if (a.word != b.word) return a.word < b.word;
    return a.mask < b.mask;
}

int32_t CBattleStatusWnd::OnCreate() {
    decorationFlags = 0;
    const int32_t result = CCtrlDialog::OnCreate();
    barImage_ = ImageRecord{};
    vanta::LookupUiSpriteImage(kBattleStatusBarSprite, &barImage_);
    return result;
}

void CBattleStatusWnd::OnClose() {
    vanta::Rect r;
    GetRect(&r);
    // The place is taken before the base class closes the window, so the next opening can return
    // to it.
    SavedBattleStatusPos().Remember(r.left, r.top);
    for (BattleStateSlot& slot : slots_)
        if (slot.box) slot.box->Destroy();
    slots_.clear();
    CCtrlDialog::OnClose();
}

void CBattleStatusWnd::Draw() {
    CCtrlDialog::Draw();
    if (!barImage_.texture) return;
    const vanta::Rect abs = GetAbsRect();
    // The bar follows the strip's frame: its active or inactive alpha.
    const uint32_t colour = active != 0 ? activeColour : backColour;
    vanta::DrawImageStretched(barImage_, abs.left, abs.top, abs.left + barImage_.source.Width(), abs.bottom, 1.0f, colour);
}

// Every hit on the strip counts as its caption, so the whole area acts as a title bar; a miss
// stays 0.
int32_t CBattleStatusWnd::HitTest(int32_t screenX, int32_t screenY) {
    const int32_t code = CCtrlDialog::HitTest(screenX, screenY);
    return code != 0 ? vanta::kHitCaption : 0;
}

// Keys from 1000 up are the positions registered by Relayout: 1002 is the third slot in sorted
// order. Lower keys belong to the base dialog.
int32_t CBattleStatusWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < 1000) return CCtrlDialog::GetToolTip(key, request, extra);
    const auto index = static_cast<size_t>(key - 1000);
    // Relayout renews regions only for the positions in use, so a key from a formerly longer strip
    // can lie past the end.
    if (index >= slots_.size()) return 0;
    const BattleStateSlot& slot = *std::next(slots_.begin(), static_cast<std::ptrdiff_t>(index));
    const StateEntry* shown = slot.box ? slot.box->Current() : nullptr;
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (shown == nullptr || r == nullptr) return 0;
    // The request receives only a pointer, so the text has to outlive this call. The next tooltip
    // on the same thread replaces it.
    thread_local std::u16string text;
    text = GetCharaStateText(shown->word, shown->bit);
    r->text = text.c_str();
    return 1;
}

// Returns true only when a new slot was made. A known state keeps its box and its addedTick, so
// its age survives refreshes, while its priority is read anew.
bool CBattleStatusWnd::AddOrRefreshSlot(int32_t word, uint32_t mask) {
    for (BattleStateSlot& slot : slots_) {
        if (slot.word != word || slot.mask != mask) continue;
        slot.priority = GetStateIconPriority(word, mask);
        slot.stale = false;
        return false;
    }
    BattleStateSlot slot;
    slot.box = std::make_unique<CStateListBox>();
    slot.box->Create(vanta::kStyleVisible, vanta::Rect{0, 0, kBattleStatusSide, kBattleStatusSide}, this,
                     kBattleStatusBoxId);
    StateWords words{};
    // The box gets a set of words with this single bit, so each box stands for one state.
    words[static_cast<size_t>(word)] = mask;
    slot.box->SetStates(words);
    slot.word = word;
    slot.mask = mask;
    slot.priority = GetStateIconPriority(word, mask);
    slot.addedTick = platform::TimeGetTime();
    slots_.push_back(std::move(slot));
    return true;
}

// Continues from the iterator that erase returns, as the erased one is no longer valid. The flag
// is only ever set to true, so the caller must start it at false.
void CBattleStatusWnd::RemoveSlotsIf(bool (*drop)(const BattleStateSlot&), bool* removed) {
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (!drop(*it)) {
            ++it;
            continue;
        }
        if (it->box) it->box->Destroy();
        it = slots_.erase(it);
        if (removed != nullptr) *removed = true;
    }
}

void CBattleStatusWnd::Refresh(bool force) {
    // Mark and sweep: every slot starts stale, AddOrRefreshSlot clears the mark for bits still
    // set, and what stays marked is removed below.
    for (BattleStateSlot& slot : slots_) slot.stale = true;
    CClientBaseChara* me = BattleStatusOwnPlayer();
    // Without an own player the slots are kept as they are, and the window goes only if it has
    // none.
    if (me == nullptr) {
        if (slots_.empty() && IsCreated()) Destroy();
        return;
    }
    bool made = false;
    for (int32_t w = 0; w < 11; ++w) {
        const uint32_t set = me->GetStatusWord(w) & WatchedBits(w);
        for (int32_t b = 0; b < 32; ++b)
            if ((set & (1u << b)) != 0 && AddOrRefreshSlot(w, 1u << b)) made = true;
    }
    bool removed = false;
    RemoveSlotsIf([](const BattleStateSlot& s) { return s.stale; }, &removed);
    // A state without a positive priority is given a slot by the loop above and loses it here, so
    // it never reaches the layout.
    RemoveSlotsIf([](const BattleStateSlot& s) { return s.priority <= 0; }, nullptr);
    if (slots_.empty()) {
        if (IsCreated()) Destroy();
        return;
    }
    // An unchanged set of slots needs no new layout; force covers a window that has just been
    // opened.
    if (removed || made || force) Relayout();
}

void CBattleStatusWnd::Relayout() {
    if (slots_.empty()) return;
    const bool byTime = BattleStatusTimePriority() && BattleStatusTimePriority()() == 1;
    slots_.sort([byTime](const BattleStateSlot& a, const BattleStateSlot& b) {
        return CompareBattleStateSlots(a, b, byTime);
    });
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tip = desktop != nullptr ? desktop->ToolTip() : nullptr;
    int32_t i = 0;
    for (BattleStateSlot& slot : slots_) {
        // The first 18 pixels are left free before the boxes, so the third box (i = 2) starts at
        // 66.
        const int32_t x = 18 + kBattleStatusSide * i;
        slot.box->SetWindowPos(0, x, 5, 0, 0, vanta::kMoveOnly);
        if (tip != nullptr) {
            const vanta::Rect region{x, 5, x + kBattleStatusSide, 5 + kBattleStatusSide};
            // Regions belong to positions rather than states, so the old region under this key is
            // dropped before the new one is added.
            tip->DelTool(this, 1000 + i);
            tip->AddTool(this, nullptr, &region, 1000 + i);
        }
        ++i;
    }
    // Three slots give a width of 94: the last box ends at 90 and 4 pixels remain at the right.
    SetWindowPos(0, 0, 0, 22 + kBattleStatusSide * i, 34, vanta::kSizeOnly);
}

void OpenBattleStatusWnd() {
    CBattleStatusWnd& window = CBattleStatusWnd::Instance();
    if (window.IsCreated()) {
        window.Refresh(true);
        return;
    }
    WindowPlacement& pos = SavedBattleStatusPos();
    vanta::SuspendAutoFocus();
    // The width of 100 is provisional; Relayout sets the real one from the number of slots.
    if (window.Create(u"", vanta::kStyleVisible, pos.OpenRect(kBattleStatusDefaultX, kBattleStatusDefaultY, 100, 34),
                      vanta::CCtrlBase::GetDesktop(), kBattleStatusWndId) != 0) {
        pos.Track(&window);
    }
    // With no state to show, this destroys the window again, so it may already be closed when the
    // function returns.
    window.Refresh(true);
    vanta::ResumeAutoFocus();
}

void CloseBattleStatusWnd() {
    if (CBattleStatusWnd::Instance().IsCreated()) CBattleStatusWnd::Instance().Destroy();
}

bool IsBattleStatusWndOpen() { return CBattleStatusWnd::Instance().IsCreated(); }

// An open strip is moved at once, and its OnClose remembers the new place. For a closed one the
// default is stored for the next opening.
void ResetBattleStatusWndPos() {
    CBattleStatusWnd& window = CBattleStatusWnd::Instance();
    if (window.IsCreated()) {
        window.SetWindowPos(0, kBattleStatusDefaultX, kBattleStatusDefaultY, 0, 0, vanta::kMoveOnly);
        return;
    }
    SavedBattleStatusPos().Keep(kBattleStatusDefaultX, kBattleStatusDefaultY);
}

void RegisterBattleStatusWnd() {
    GameWindowEntry entry;
    entry.name = "BattleStatusWnd";
    entry.close = CloseBattleStatusWnd;
    entry.isOpen = IsBattleStatusWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    entry.fieldCloseOrder = 100;
    entry.mapChangeCloseOrder = 20;  // second, before the field windows
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenBattleStatusWnd", OpenBattleStatusWnd);
    RegisterWindowAction("CloseBattleStatusWnd", CloseBattleStatusWnd);
    RegisterWindowAction("ResetBattleStatusWndPosition", ResetBattleStatusWndPos);
}
