/*
 * Runs the whisper conversations: a manager with a fixed number of slots holds partner, lines and
 * lock, and a window per slot shows them and passes the player's keys back. An incoming whisper
 * goes from ReceiveWhisper into the slot's lines, and Refresh brings the window up to date. Enter
 * in an edit travels as a flagged WM_COMMAND to OnEditKey and on to TakeName or Send. A slot can
 * be open without a window, as when there is no desktop, so IsCreated is checked first. Closing a
 * window empties its slot, while the window object stays for the next use.
 */
#include "windows/social/whisper_windows.h"

#include <algorithm>

#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "core/text/text_arguments.h"
#include "game/game_input_task.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "protocol/lobby_social.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kWhisperLayout = 10;  // UI_WHISPER
constexpr uint32_t kWhisperStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleSizable | vanta::kStyleCloseIcon;
constexpr int32_t kWhisperWidth = 360;
constexpr int32_t kLinePitch = 15;
constexpr int32_t kWhisperSmallFont = 1;
constexpr uint32_t kLockedNameColour = 0xFF86411F;
constexpr int32_t kRecentColourId = 82;
// Bit 24, just above the 24 bits that carry the edit's id. It tells a key passed on by
// CWhisperEdit from an ordinary command.
constexpr uint32_t kKeyMessageFlag = 0x1000000;

// Every whisper window opens where the last one closed, for this run.
WindowPlacement& WhisperPlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly();
    return place;
}

std::u16string WhisperEditText(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    // A null text becomes an empty string, since building a u16string from a null pointer is
    // undefined.
    return text ? text : u"";
}

}  // namespace

// The manager writes kind 0 for the player's own messages, 1 for received ones and 2 for notices.
uint32_t WhisperLineColour(int32_t kind) {
    switch (kind) {
        case 0: return 0xFF7FAFFF;
        case 1: return 0xFF00FF7F;
        case 2: return 0xFFFF0033;
        case 3: return 0xFF00FFFF;
        default: return 0xFF86411F;
    }
}

void WhisperSlot::Reset() { *this = WhisperSlot{}; }

CWhisperMng::CWhisperMng() {
    sendWhisper = [](const std::u16string& n, const std::u16string& t) { return SendWhisper(n.c_str(), t.c_str()); };
}

CWhisperMng& CWhisperMng::GetInstance() {
    static CWhisperMng mng;
    return mng;
}

// Gives the open slot whose lookup name matches exactly, letter case included; -1 means no match
// but a free slot, -2 no match and no free slot. The search goes on past free slots, because
// closing windows leaves gaps and the match may stand behind one.
int32_t CWhisperMng::FindWindow(const std::u16string& name) const {
    bool full = true;
    for (int32_t i = 0; i < kWindows; ++i) {
        const WhisperSlot& s = slots_[static_cast<size_t>(i)];
        if (!s.open) {
            full = false;
            continue;
        }
        if (s.lookupName == name) return i;
    }
    return full ? -2 : -1;
}

int32_t CWhisperMng::FirstOpenWindow() const {
    for (int32_t i = 0; i < kWindows; ++i) {
        if (slots_[static_cast<size_t>(i)].open) return i;
    }
    return -1;
}

CWhisperWnd* CWhisperMng::Window(int32_t index) {
    if (index < 0 || index >= kWindows) return nullptr;
    // Null until the slot first had a window. After closing, the object is still here but no
    // longer created, so callers check IsCreated as well.
    return windows_[static_cast<size_t>(index)].get();
}

void CWhisperMng::Activate(int32_t index) {
    CWhisperWnd* window = Window(index);
    if (window && window->IsCreated()) window->Activate();
}

void CWhisperMng::CreateWindowOf(int32_t index) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    auto& window = windows_[static_cast<size_t>(index)];
    if (!window) window = std::make_unique<CWhisperWnd>(index);
    const LayoutBox base = GetLayoutBox(kWhisperLayout, u"BASE");
    const int32_t height = base.cy > 0 ? base.cy : 140;
    window->Create(social::Text("GAME_WHIS_TITLE").c_str(), kWhisperStyle,
                   WhisperPlace().OpenRect(base.px, base.py, kWhisperWidth, height), desktop, CWhisperWnd::kFirstWindowId + index);
}

// Returns the window's index, or -1 when a new one is needed and no slot is free. A name that
// already has a window brings that one up, and an empty name does the same with a window that has
// no partner yet.
int32_t CWhisperMng::OpenWindow(const std::u16string& name) {
    if (!name.empty()) {
        const int32_t found = FindWindow(name);
        if (found >= 0) {
            Activate(found);
            return found;
        }
        if (found == -2) return -1;
    } else {
        for (int32_t i = 0; i < kWindows; ++i) {
            const WhisperSlot& s = slots_[static_cast<size_t>(i)];
            if (s.open && s.lookupName.empty()) {
                Activate(i);
                return i;
            }
        }
    }
    int32_t index = -1;
    for (int32_t i = 0; i < kWindows && index < 0; ++i) {
        if (!slots_[static_cast<size_t>(i)].open) index = i;
    }
    if (index < 0) return -1;
    WhisperSlot& slot = slots_[static_cast<size_t>(index)];
    slot.Reset();
    slot.open = true;
    slot.lookupName = name;
    CreateWindowOf(index);
    if (!name.empty()) {
        // The shown name is cut to kNameMax while the lookup name stays whole, so whispers from a
        // longer name still find the window.
        slot.shownName = name.substr(0, WhisperSlot::kNameMax);
        AddRecentName(name);
        // A window opened for a known partner is locked at once; one opened without a name is
        // locked by its first successful Send.
        Lock(index);
    }
    if (CWhisperWnd* window = Window(index); window && window->IsCreated()) {
        window->Refresh();
        (name.empty() ? window->nameEdit : window->messageEdit).SetFocus();
    }
    return index;
}

// Turns a character id into a name and opens a window for it. Ids of zero or below, the player's
// own id and ids that lead to no name give -1.
int32_t CWhisperMng::OpenForChara(int32_t charaId) {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (charaId <= 0 || (me != nullptr && me->GetObjectIdSigned() == charaId)) return -1;
    std::u16string name;
    // The party list is asked first, so a member is found without being on the field.
    if (const MemberEntry* member = CPartyMng::GetInstance().FindMember(charaId)) {
        name = member->name;
    } else if (const CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        const CPlayer* player = manager->FindPlayer(charaId);
        if (player == nullptr) player = manager->FindPlayerByCharaId(charaId);
        if (player != nullptr) name = player->GetName();
    }
    if (name.empty()) return -1;
    return OpenWindow(name);
}

void CWhisperMng::CloseWindow(int32_t index) {
    if (index < 0 || index >= kWindows) return;
    CWhisperWnd* window = Window(index);
    if (window && window->IsCreated()) window->Destroy();  // OnClose keeps the place
    // Destroy already leads to this through OnClose; the call here is for a slot that has no
    // window. Resetting twice does no harm.
    SlotClosed(index);
}

void CWhisperMng::SlotClosed(int32_t index) {
    if (index >= 0 && index < kWindows) slots_[static_cast<size_t>(index)].Reset();
}

void CWhisperMng::CloseAll() {
    for (int32_t i = 0; i < kWindows; ++i) CloseWindow(i);
}

// From here on Refresh switches the name edit off and Send keeps the partner it has. The index is
// not checked and has to be a valid slot.
void CWhisperMng::Lock(int32_t index) {
    slots_[static_cast<size_t>(index)].locked = true;
    if (CWhisperWnd* window = Window(index); window && window->IsCreated()) window->Refresh();
}

// Lines are added here and nowhere else, so the window's scroll range keeps up with the list. The
// index has to be a valid slot.
void CWhisperMng::AddLine(int32_t index, const std::u16string& text, int32_t kind) {
    slots_[static_cast<size_t>(index)].lines.push_back({text, kind});
    if (CWhisperWnd* window = Window(index); window && window->IsCreated()) window->Refresh();
}

CWhisperMng::Delivery CWhisperMng::ReceiveWhisper(const std::u16string& sender, const std::u16string& text,
                                                  bool open_new) {
    const int32_t found = FindWindow(sender);
    if (found >= 0) {
        AddLine(found, text, 1);
        return Delivery::ToWindow;
    }
    // At -2 no slot is free, so the whisper goes to the chat log even when windows are wanted.
    if (!open_new || found == -2) return Delivery::ToChatLog;
    const int32_t index = OpenWindow(sender);
    if (index < 0) return Delivery::ToChatLog;
    AddLine(index, text, 1);
    return Delivery::NewWindow;
}

bool CWhisperMng::ShowUndelivered(const std::u16string& name, const std::u16string& text) {
    const int32_t found = FindWindow(name);
    if (found < 0) return false;
    AddLine(found, text, 2);
    return true;
}

// Settles the partner, then records, sends and locks. False means a bad index or a missing or too
// long name; in the case of the name a notice is added and nothing is sent.
bool CWhisperMng::Send(int32_t index, const std::u16string& typedName, const std::u16string& message) {
    if (index < 0 || index >= kWindows) return false;
    WhisperSlot& slot = slots_[static_cast<size_t>(index)];
    // A typed name counts until the partner is locked; after that it is ignored.
    if ((slot.shownName.empty() || !slot.locked) && !typedName.empty()) slot.shownName = typedName;
    if (slot.shownName.empty()) {
        AddLine(index, social::Text("GAME_WHIS_MUST_INPUT_NAME"), 2);
        return false;
    }
    if (slot.shownName.size() > WhisperSlot::kNameMax) {
        AddLine(index, social::Text("GAME_NAME_TOO_LONG"), 2);
        return false;
    }
    // Answers are matched by lookup name, so it has to follow a name typed just now.
    slot.lookupName = slot.shownName;
    AddRecentName(slot.shownName);
    // Entered before sending, so the own line stands above the answer.
    AddLine(index, message, 0);
    if (sendWhisper) sendWhisper(slot.shownName, message);
    slot.recall = 0;
    Lock(index);
    return true;
}

// The slot's recall counts the own messages already handed out. With the lines first, second and
// an answer, a recall of 0 gives second and 1 gives first; at 2 the search runs out, returns false
// and leaves recall as it is.
bool CWhisperMng::RecallSent(int32_t index, std::u16string* out) {
    WhisperSlot& slot = slots_[static_cast<size_t>(index)];
    int32_t seen = 0;
    for (auto it = slot.lines.rbegin(); it != slot.lines.rend(); ++it) {
        if (it->kind != 0) continue;
        if (seen++ == slot.recall) {
            ++slot.recall;
            if (out) *out = it->text;
            return true;
        }
    }
    return false;
}

// Gives a window its partner without locking it. The result is the index that now has the name:
// this one, or another window's, in which case this window has been closed. An empty name gives
// -1.
int32_t CWhisperMng::TakeName(int32_t index, const std::u16string& name) {
    if (name.empty()) return -1;
    const int32_t found = FindWindow(name);
    if (found >= 0 && found != index) {
        CloseWindow(index);
        Activate(found);
        return found;
    }
    WhisperSlot& slot = slots_[static_cast<size_t>(index)];
    // Both -1 and -2 mean that no window has the name, and full slots are no obstacle since this
    // window already holds one. When found equals index there is nothing to change.
    if (found < 0) {
        slot.shownName = name.substr(0, WhisperSlot::kNameMax);
        slot.lookupName = name;
        AddRecentName(name);
    }
    return index;
}

void CWhisperMng::AddRecentName(const std::u16string& name) {
    // A known name keeps its old place and is not moved to the newest end.
    if (name.empty() || std::find(recent_.begin(), recent_.end(), name) != recent_.end()) return;
    recent_.push_back(name);
    if (recent_.size() > kRecentMax) recent_.erase(recent_.begin());
}

std::vector<std::u16string> CWhisperMng::RecentNames() const {
    std::vector<std::u16string> names(recent_.rbegin(), recent_.rend());
    if (names.size() > kRecentShown) names.resize(kRecentShown);
    return names;
}

const std::vector<WhisperWndLine>* CWhisperMng::Lines(const std::u16string& name) const {
    const int32_t found = FindWindow(name);
    return found >= 0 ? &slots_[static_cast<size_t>(found)].lines : nullptr;
}

// ---- the edit ----

int32_t CWhisperEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // The window hears these keys before the edit acts on them. Up and Escape then go on to the
    // edit, while Enter stops here, also because OnEditKey may have closed the window.
    if ((key == platform::VK_RETURN || key == platform::VK_ESCAPE || key == platform::VK_UP) && parent) {
        int64_t result = 0;
        parent->OnMessage(platform::WM_COMMAND, kKeyMessageFlag | static_cast<uint32_t>(id), key, &result);
        if (key == platform::VK_RETURN) return 1;  // no OK command
    }
    return vanta::CEdit::OnKeyDown(key, repeat, flags);
}

// ---- the window ----

int32_t CWhisperWnd::OnCreate() {
    GetWindowParamInt(&cyMin_, kWhisperLayout, u"PARAM/CODE[@KEY='cy_min']");
    GetWindowParamInt(&cyMax_, kWhisperLayout, u"PARAM/CODE[@KEY='cy_max']");
    if (cyMin_ <= 0) cyMin_ = 120;
    if (cyMax_ < cyMin_) cyMax_ = 600;
    CdxTexFont* small = vanta::GetTexFont(kWhisperSmallFont);
    nameEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{6, 20, 334, 38}, this,
                    kNameEditId);
    nameEdit.SetLimitText(static_cast<int32_t>(WhisperSlot::kNameMax));
    nameEdit.SetFont(small);
    nameEdit.textColour = 0xFFFFFFFF;
    messageEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{6, 42, 342, 60}, this,
                       kMessageEditId);
    messageEdit.SetLimitText(54);
    messageEdit.SetFont(small);
    messageEdit.textColour = 0xFFFFFFFF;
    bar.Create(vanta::kStyleVisible, vanta::Rect{338, 66, 354, 118}, this, kScrollBarId);
    bar.SetImages(97);
    bar.page = 4;
    bar.SetRange(0, 0);
    recentButton.Create(vanta::kStyleVisible, vanta::Rect{336, 20, 356, 40}, this, kRecentButtonId);
    recentButton.SetImages(947, 950, 948);
    recentButton.SetFocusAndDisabledImages(949, 947);
    nameEdit.SetFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Fits the scroll bar to the real height; its rectangle and page above are starting values.
    OnSize(0, Width(), Height());
    return result;
}

// Copies the slot into the controls. The slot is the master, so a name edit that differs is
// overwritten with shownName.
void CWhisperWnd::Refresh() {
    const WhisperSlot& slot = CWhisperMng::GetInstance().Slot(index_);
    if (WhisperEditText(nameEdit) != slot.shownName) nameEdit.SetText(slot.shownName.c_str());
    nameEdit.EnableWindow(slot.locked ? 0 : 1);
    nameEdit.textColour = slot.locked ? kLockedNameColour : 0xFFFFFFFF;
    recentButton.EnableWindow(slot.locked ? 0 : 1);
    const auto count = static_cast<int32_t>(slot.lines.size());
    const bool grew = slot.lines.size() > shownLines_;
    shownLines_ = slot.lines.size();
    // Worked out from the old range, before SetRange. At position 6 with page 4 and max 10 the
    // view is at the end and follows a new line; at position 3 the reader has scrolled back and
    // the view stays.
    const bool atEnd = bar.position + bar.page >= bar.max;
    bar.SetRange(0, count);
    if (grew && atEnd) bar.SetPos(count);
}

void CWhisperWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::Rect screen{};
    screen = GetAbsRect();
    const WhisperSlot& slot = CWhisperMng::GetInstance().Slot(index_);
    const auto at = [&screen](int32_t l, int32_t t, int32_t r, int32_t b) {
        return platform::Rect{screen.left + l, screen.top + t, screen.left + r, screen.top + b};
    };
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(slot.locked ? 1 : 2)) {
        vanta::DrawClientFrameImages(this, vanta::Rect{6, 20, 334, 38}, *set, frameColour);
    }
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        vanta::DrawClientFrameImages(this, vanta::Rect{6, 42, 354, 60}, *set, frameColour);
    }
    if (vanta::FrameImageSet* set = social::LineAreaFrameSet()) {
        vanta::DrawClientFrameImages(this, vanta::Rect{5, 64, Width() - 5, Height() - 5}, *set, frameColour);
    }
    CdxTexFont* font = vanta::GetTexFont(kWhisperSmallFont);
    if (!font) return;
    if (WhisperEditText(nameEdit).empty()) {
        platform::Rect r = at(26, 23, 374, 41);
        font->DrawTextRect(&r, 1.0f, 0xFFFFFFFF, social::Text("GAME_WHIS_INPUT_SEND_NAME").c_str(), 0);
    }
    if (WhisperEditText(messageEdit).empty() && slot.lines.empty()) {
        platform::Rect r = at(26, 45, 374, 63);
        font->DrawTextRect(&r, 1.0f, 0xFFFFFFFF, social::Text("GAME_WHIS_INPUT_COMMENT").c_str(), 0);
    }
    // A height of 140 leaves 74 below the two edits, which makes 4 rows of 15.
    const int32_t page = std::max(1, (Height() - 66) / kLinePitch);
    // A negative position would turn into a huge index in size_t.
    const auto first = static_cast<size_t>(std::max(0, bar.position));
    for (size_t i = first; i < slot.lines.size() && i < first + static_cast<size_t>(page); ++i) {
        const int32_t k = static_cast<int32_t>(i - first);
        platform::Rect r = at(7, 66 + kLinePitch * k, 336, 78 + kLinePitch * k);
        font->DrawTextRect(&r, 1.0f, WhisperLineColour(slot.lines[i].kind), slot.lines[i].text.c_str(),
                           vanta::kTextHalfShadow);
    }
}

void CWhisperWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (!bar.IsCreated()) return;
    // A height of 140 gives a bar 58 high, from 66 to 124; it gets no shorter than 16.
    social::MoveCtrl(bar, vanta::Rect{338, 66, 354, 66 + std::max(16, height - 82)});
    bar.page = std::max(1, (height - 66) / kLinePitch);
    bar.SetRange(bar.min, bar.max);
}

void CWhisperWnd::OnSizing(int32_t* width, int32_t* height) {
    *width = kWhisperWidth;
    *height = std::clamp(*height, cyMin_, cyMax_);
}

void CWhisperWnd::OnClose() {
    WhisperPlace().Keep(rect.left, rect.top);
    // The object is used again, and a leftover count would keep the next conversation's first
    // lines from counting as new.
    shownLines_ = 0;
    CWhisperMng::GetInstance().SlotClosed(index_);
    CCtrlDialog::OnClose();
}

// Enter in the name edit settles the partner, Up in the message edit recalls, and Enter there
// sends. Other keys, Escape among them, do nothing here.
void CWhisperWnd::OnEditKey(int32_t editId, uint32_t key) {
    CWhisperMng& mng = CWhisperMng::GetInstance();
    const std::u16string name = WhisperEditText(nameEdit);
    if (editId == kNameEditId && key == platform::VK_RETURN) {
        if (name.empty()) return;
        const int32_t now = mng.TakeName(index_, name);
        // Another index means that TakeName closed this window, which must then be left alone.
        if (now == index_) {
            Refresh();
            messageEdit.SetFocus();
        }
        return;
    }
    if (editId != kMessageEditId) return;
    if (key == platform::VK_UP) {
        std::u16string line;
        if (mng.RecallSent(index_, &line)) messageEdit.SetText(line.c_str());
        return;
    }
    if (key != platform::VK_RETURN || name.empty()) return;
    const std::u16string message = WhisperEditText(messageEdit);
    const int32_t other = mng.FindWindow(name);
    // The typed name belongs to another window: the message is sent from there, so the
    // conversation stays in one place.
    if (other >= 0 && other != index_) {
        if (!message.empty()) mng.Send(other, name, message);
        mng.CloseWindow(index_);  // this window goes; nothing touches it after
        if (CWhisperWnd* window = mng.Window(other); window && window->IsCreated()) window->Activate();
        return;
    }
    if (message.empty()) return;
    mng.Send(index_, name, message);
    messageEdit.SetText(u"");
}

int32_t CWhisperWnd::OnCommand(int32_t id) {
    if (id == kRecentButtonId) {
        // Static so that they outlive this call: the menu gets a bare pointer to items, whose
        // texts point into names.
        static std::vector<std::u16string> names;
        static std::vector<PopupMenuItem> items;
        names = CWhisperMng::GetInstance().RecentNames();
        items.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            // The value is the list index plus kFirstRecentValue, which OnMessage takes off again.
            items.push_back(PopupMenuItem{names[i].c_str(), kRecentColourId, kFirstRecentValue + static_cast<int32_t>(i)});
        }
        items.push_back(PopupMenuItem{});
        vanta::Rect button{};
        button = recentButton.GetAbsRect();
        if (names.empty()) return 1;
        ShowPopupMenu(button.left, button.top + 20, items.data(), this, kRecentAnswer, 2);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CWhisperWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && (wParam & kKeyMessageFlag)) {
        // The low 24 bits are the edit's id, and lParam carries the key.
        OnEditKey(static_cast<int32_t>(wParam & 0xFFFFFF), static_cast<uint32_t>(lParam));
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kRecentAnswer) {
        const auto value = static_cast<int32_t>(wParam) - kFirstRecentValue;
        CWhisperMng& mng = CWhisperMng::GetInstance();
        const std::vector<std::u16string> names = mng.RecentNames();
        if (value < 0 || value >= static_cast<int32_t>(names.size())) return 1;
        const std::u16string name = names[static_cast<size_t>(value)];
        const int32_t found = mng.FindWindow(name);
        if (found == -2) {
            mng.CloseWindow(index_);
        } else if (mng.TakeName(index_, name) == index_) {
            Refresh();
            messageEdit.SetFocus();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Null when no whisper window is open: FirstOpenWindow then gives -1, which Window turns into
// null.
vanta::CEditLine* FirstWhisperMessageEdit() {
    CWhisperMng& mng = CWhisperMng::GetInstance();
    CWhisperWnd* window = mng.Window(mng.FirstOpenWindow());
    return window && window->IsCreated() ? &window->messageEdit : nullptr;
}

// The windows are registered as one entry, so closing it closes the whole set, and it counts as
// open while one slot is. The action opens a window without a partner.
void RegisterWhisperWindows() {
    GameWindowEntry entry;
    entry.name = "WhisperWnd";
    entry.close = [] { CWhisperMng::GetInstance().CloseAll(); };
    entry.isOpen = [] { return CWhisperMng::GetInstance().FirstOpenWindow() >= 0; };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenWhisperWnd", [] { CWhisperMng::GetInstance().OpenWindow(u""); });
    // A double click on another player on the field.
    GetInputOptions().openWhisper = [](int32_t playerId) { CWhisperMng::GetInstance().OpenForChara(playerId); };
}
