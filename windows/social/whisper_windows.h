#pragma once
// Whisper windows: up to 20 small windows, each bound to one partner, with a
// name edit, a message edit and the list of the exchanged lines. CWhisperMng
// owns the windows and the recent partner names, opens windows (chat line,
// character menu, an incoming whisper) and routes incoming whispers and
// undelivered results to the partner's window or to the chat log. The slot
// state is plain data (the tests drive it without a device); each open slot
// has its CWhisperWnd on the desktop when there is one. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

// Line kinds: 0 own message, 1 received, 2 notice, 3 other.
struct WhisperWndLine {
    std::u16string text;
    int32_t kind = 0;
};
uint32_t WhisperLineColour(int32_t kind);

// One window's state.
struct WhisperSlot {
    static constexpr size_t kNameMax = 18;
    bool open = false;
    bool locked = false;
    std::u16string shownName;
    std::u16string lookupName;
    std::vector<WhisperWndLine> lines;
    int32_t recall = 0;  // own messages Up has stepped back
    void Reset();
};

class CWhisperWnd;

class CWhisperMng {
public:
    static constexpr int32_t kWindows = 20;
    static constexpr size_t kRecentMax = 11;
    static constexpr size_t kRecentShown = 10;

    static CWhisperMng& GetInstance();

    // The open window of the name (letter case included); -2 when none has
    // it and all 20 are open, else -1.
    int32_t FindWindow(const std::u16string& name) const;
    // Opens a window for a partner (an empty name: a window to type one in);
    // an open window of that partner is activated instead. The index, or -1
    // when nothing opened.
    int32_t OpenWindow(const std::u16string& name);
    // Opens a whisper to a character (a double click on a player, the
    // character menus): its name from the party list, else from the
    // characters in view. Nothing for the own player or an unknown id. The
    // index, or -1.
    int32_t OpenForChara(int32_t charaId);
    void CloseWindow(int32_t index);
    void CloseAll();
    // The window of the slot closed: the slot is free again.
    void SlotClosed(int32_t index);

    // An incoming whisper: into the partner's window, else into a new window
    // when open_new is set and one is free (the caller plays the sound),
    // else the caller puts it into the chat log.
    enum class Delivery { ToWindow, NewWindow, ToChatLog };
    Delivery ReceiveWhisper(const std::u16string& sender, const std::u16string& text, bool open_new);
    // A notice (kind 2) in the window of the name; false when none is open.
    bool ShowUndelivered(const std::u16string& name, const std::u16string& text);

    // Sends a message from a window: refusals as notice lines; true when sent.
    bool Send(int32_t index, const std::u16string& typedName, const std::u16string& message);
    // Up in a message edit: the next older own message, or false.
    bool RecallSent(int32_t index, std::u16string* out);
    // The name edit's Enter: binds the window to the name, or closes it when
    // another window has the name (that one is activated). The index that
    // now talks with the name, or -1.
    int32_t TakeName(int32_t index, const std::u16string& name);

    void AddRecentName(const std::u16string& name);
    // Newest first, at most 10.
    std::vector<std::u16string> RecentNames() const;

    bool IsOpen(const std::u16string& name) const { return FindWindow(name) >= 0; }
    void Open(const std::u16string& name) { OpenWindow(name); }
    const std::vector<WhisperWndLine>* Lines(const std::u16string& name) const;
    const WhisperSlot& Slot(int32_t index) const { return slots_[static_cast<size_t>(index)]; }
    int32_t FirstOpenWindow() const;
    CWhisperWnd* Window(int32_t index);

    // The sender of the whisper line (lobby 201); a test installs its own.
    std::function<int32_t(const std::u16string& name, const std::u16string& text)> sendWhisper;

private:
    CWhisperMng();
    void AddLine(int32_t index, const std::u16string& text, int32_t kind);
    void Lock(int32_t index);
    void Activate(int32_t index);
    void CreateWindowOf(int32_t index);

    std::array<WhisperSlot, kWindows> slots_;
    std::array<std::unique_ptr<CWhisperWnd>, kWindows> windows_;
    std::vector<std::u16string> recent_;
};

// The edit of a whisper window: Enter, Esc and Up go to the window first.
class CWhisperEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CWhisperWnd : public CCtrlDialog {
public:
    static constexpr int32_t kNameEditId = 670;
    static constexpr int32_t kMessageEditId = 671;
    static constexpr int32_t kScrollBarId = 672;
    static constexpr int32_t kFirstWindowId = 673;
    static constexpr int32_t kRecentButtonId = 693;
    static constexpr int32_t kRecentAnswer = 10;
    static constexpr int32_t kFirstRecentValue = 660;

    explicit CWhisperWnd(int32_t index) : index_(index) {}
    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    // The slot changed: edits, lock and scroll range follow.
    void Refresh();
    int32_t Index() const { return index_; }

    CWhisperEdit nameEdit;
    CWhisperEdit messageEdit;
    vanta::CButton recentButton;
    vanta::CScrollBar bar;

private:
    void OnEditKey(int32_t editId, uint32_t key);
    int32_t index_;
    int32_t cyMin_ = 120, cyMax_ = 600;
    size_t shownLines_ = 0;
};

// The whisper window's place: every window opens at the remembered place.
void RegisterWhisperWindows();
// The message edit of the first open whisper window (typed characters go
// there while no edit has the focus), or null.
vanta::CEditLine* FirstWhisperMessageEdit();
