/*
 * Puts the question held in the shared choice table on screen and sends back one answer byte.
 * OpenChoiceWin creates the window and OnCreate copies the table's entries, so the rows stay fixed
 * even if the table is refilled meanwhile. A choice goes through OnOK, either straight to Answer
 * or by way of a confirmation box whose reply reaches OnMessage through the relay. Answer sends
 * and then closes, and OnDestroy deletes the object, so no member may be touched after calling
 * Answer.
 */
#include "windows/guide/choice_window.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "game/npc_talk_context.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/npc_answers.h"

using vanta::Rect;

namespace {

constexpr uint32_t kChoiceWindowStyle = 0x10C00000;  // visible, caption, no close icon
// A box answer is this base plus the row: row 3 comes back as 1223 and OnMessage subtracts the
// base again.
constexpr int32_t kConfirmAnswerBase = 1220;
constexpr int32_t kRelayId = 1219;
constexpr int32_t kChoiceWidthMin = 320;
constexpr int32_t kChoiceWidthMax = 600;

CChoiceWin*& CurrentChoiceWin() {
    static CChoiceWin* window = nullptr;
    return window;
}

WindowPlacement& ChoicePlacement() {
    static WindowPlacement placement("ChoiceWin", true);
    return placement;
}

}  // namespace

ChoiceTable& CChoiceWin::Table() {
    static ChoiceTable table;
    return table;
}

void CChoiceWin::ResetTable() { Table() = ChoiceTable{}; }

CChoiceWin::~CChoiceWin() {
    if (CurrentChoiceWin() == this) CurrentChoiceWin() = nullptr;
}

int32_t CChoiceWin::OnCreate() {
    const int32_t result = CClientChoiceWin::OnCreate();
    const ChoiceTable& table = Table();
    entries_ = table.entries;
    confirmation_ = table.caption;
    SetCaptionFont(vanta::GetTexFont(1));
    // The NPC's question shows its OK greyed until an answer is chosen.
    okButton.SetFocusAndDisabledImages(860, 861);
    for (const ChoiceEntry& entry : entries_) AddItem(entry.text.c_str(), entry.flag);
    Layout();
    // The question's bar ends 4 px above the list's foot, 8 px short of it.
    scrollBar.SetWindowPos(0, Width() - 20, 24, 16, list.Height() - 8, vanta::kPlaceOnly);
    // A single entry is chosen at once; with several the player picks one.
    list.SetCurSel(entries_.size() == 1 ? 0 : -1);
    // With Cancel allowed OK moves left to leave it room: at a width of 320 it stands at 172,
    // alone at 236. The hidden Cancel is disabled as well, because OnCancel tests that state to
    // refuse any other way of cancelling.
    if (table.option) {
        okButton.SetWindowPos(0, Width() - 148, list.Height() + 28, 0, 0, vanta::kMoveOnly);
    } else {
        cancelButton.ShowWindow(0);
        cancelButton.EnableWindow(0);
        okButton.SetWindowPos(0, Width() - 84, list.Height() + 28, 0, 0, vanta::kMoveOnly);
    }
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kRelayId);
    // The override of the talk context, else the NPC whose event was started.
    if (NpcTalkPortraitsOn()) {
        const int32_t group = GetTalkContext() > 0 ? GetTalkContext() : GetEventNpcPortraitGroup();
        if (group > 0) portrait_.Load(group);
    }
    return result;
}

void CChoiceWin::Answer(uint8_t byte) {
    SendChoiceAnswer(byte);
    CloseChoiceWin();
}

int32_t CChoiceWin::Update() {
    // The unsigned difference stays right when the millisecond clock wraps. The limit also runs
    // out under an open confirmation box, which CloseChoiceWin takes down, and sends the cancel
    // answer even where Cancel is not allowed.
    if (timeLimitMs != 0 && platform::TimeGetTime() - openedTick >= timeLimitMs) {
        Answer(kChoiceCancelAnswer);
        return 0;
    }
    return CClientChoiceWin::Update();
}

void CChoiceWin::OnOK() {
    const int32_t selected = list.GetCurSel();
    // Without a selection (-1) nothing is sent, and while a box is open a second OK can neither
    // open another nor change the row being confirmed.
    if (selected < 0 || selected >= static_cast<int32_t>(entries_.size()) || pendingBox_ != nullptr) return;
    const ChoiceEntry& entry = entries_[static_cast<size_t>(selected)];
    if (confirmation_.empty()) {
        Answer(ChoiceAnswerByte(entry.flag));
        return;
    }
    // The box answers with the entry's row, so that every answer code can be confirmed.
    const std::u16string question = FormatChoiceConfirmation(confirmation_, entry.text);
    pendingEntry_ = selected;
    pendingBox_ = ShowMsgBox(u"", question.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay,
                             kConfirmAnswerBase + selected);
}

int32_t CChoiceWin::OnCommand(int32_t id) {
    if (id != kListId) return CClientChoiceWin::OnCommand(id);
    OnOK();
    return 1;
}

void CChoiceWin::OnCancel() {
    if (pendingBox_ != nullptr) return;
    if (!cancelButton.IsEnabled()) return;
    Answer(kChoiceCancelAnswer);
}

int32_t CChoiceWin::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != platform::WM_COMMAND || lParam != kMsgBoxCtrlId) {
        return CClientChoiceWin::OnMessage(message, wParam, lParam, result);
    }
    // A reply with no box pending is swallowed. The pointer is cleared before the answer is acted
    // on, so that CloseConfirmation does not try to close the box that has just replied.
    if (pendingBox_ == nullptr) return 1;
    const auto answer = static_cast<int32_t>(wParam);
    const int32_t row = answer - kConfirmAnswerBase;
    pendingBox_ = nullptr;
    if (answer == kIdCancel) {
        pendingEntry_ = -1;
        return 1;
    }
    if (row == pendingEntry_ && row >= 0 && row < static_cast<int32_t>(entries_.size())) {
        Answer(ChoiceAnswerByte(entries_[static_cast<size_t>(row)].flag));
    }
    return 1;
}

void CChoiceWin::CloseConfirmation() {
    // The box may already have gone by itself, so the raw pointer is checked before it is used.
    if (pendingBox_ != nullptr && IsMsgBoxOpen(pendingBox_)) CloseMsgBox(pendingBox_);
    pendingBox_ = nullptr;
    pendingEntry_ = -1;
}

void CChoiceWin::OnDestroy() {
    portrait_.Clear();
    CClientChoiceWin::OnDestroy();
    delete this;
}

void OpenChoiceWin(int32_t timeLimitMs) {
    if (CurrentChoiceWin() != nullptr || CChoiceWin::Table().entries.empty()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(kNpcChoiceWindowId, u"BASE");
    base.cx = std::clamp(base.cx, kChoiceWidthMin, kChoiceWidthMax);
    const Rect at = ChoicePlacement().OpenRect(base);
    const bool placed = !ChoicePlacement().Centred();
    auto* window = new CChoiceWin();
    CurrentChoiceWin() = window;
    if (!window->CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, CChoiceWin::Table().title.c_str(),
                                     kChoiceWindowStyle, Rect{0, 0, base.cx, 80}, desktop, kNpcChoiceCommand,
                                     nullptr)) {
        CurrentChoiceWin() = nullptr;
        delete window;
        return;
    }
    window->OnCreate();
    ChoicePlacement().Track(window);
    if (placed) window->SetWindowPos(0, at.left, at.top, 0, 0, vanta::kMoveOnly);
    // A negative limit becomes 0, which means none. The time counts from here, after the window is
    // built.
    window->timeLimitMs = static_cast<uint32_t>(std::max(timeLimitMs, 0));
    window->openedTick = platform::TimeGetTime();
    window->layer = 1;
}

void CloseChoiceWin() {
    CChoiceWin* window = CurrentChoiceWin();
    if (window == nullptr) return;
    // Cleared first, so that a nested CloseChoiceWin during the teardown returns early. The
    // position has to be read before Destroy, after which the window must not be used.
    CurrentChoiceWin() = nullptr;
    window->CloseConfirmation();
    ChoicePlacement().Remember(window->rect.left, window->rect.top);
    window->Destroy();
}

bool IsChoiceWinOpen() { return CurrentChoiceWin() != nullptr; }
CChoiceWin* GetChoiceWin() { return CurrentChoiceWin(); }
