#pragma once
// The chat room window and the mini-game room window: the room's title, the
// room's lines with their speakers (at most 300, wrapped to the window), an
// edit with a short history that sends to the room, and a leave button (the
// mini-game room also a start button for its administrator). The lobby's room
// handlers open, fill and close them; the room state (RoomWindow) is plain
// data a test drives without a device, and the window (CRoomDialog) is on the
// desktop while the room is open. Also the recruitment board's chat room
// list as the lobby's list messages fill it. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/window_params.h"

struct RoomLine {
    std::u16string speaker;  // at most 32 characters; empty for a notice
    std::u16string text;     // at most 519 characters, "$R" removed
    uint32_t colour = 0;
};

// Own lines FF7FAFFF, other speakers FF00FF7F, notices FFFFFB60.
uint32_t RoomLineColour(const std::u16string& speaker, const std::u16string& ownName);

class CRoomDialog;

// What differs between the two room windows.
struct RoomStyle {
    int32_t layout;           // window parameters of the size limits
    const char* section;      // settings section of the place and size
    const char* titleKey;     // the window's title
    int32_t firstControlId;   // window id; title label, edit, bar, leave button follow
    int32_t editLimit;
    const char* notInKey;     // the notice of a line typed outside a room
    const char* leaveKey;     // the leave confirmation's text
    const char* leaveTipKey;
    int32_t leaveAnswer;      // the confirmation's answer id
    bool startButton;
};

// A room window: open state, title line, caption and its lines.
class RoomWindow {
public:
    static constexpr size_t kMaxLines = 300;
    static constexpr size_t kHistoryLines = 10;

    explicit RoomWindow(const RoomStyle& style);
    virtual ~RoomWindow();

    // Opens the window (on the desktop when there is one; the place and size
    // come from the settings every time).
    void Open();
    // Closes it, keeping its place and size; the lines are dropped.
    void Close();
    bool IsOpen() const { return open_; }
    // The window on the desktop closed (its close box too): the room's next
    // line opens it again.
    void DialogClosed();
    void SetTitle(const std::u16string& title);
    const std::u16string& Title() const { return title_; }
    void SetCaption(const std::u16string& caption);
    const std::u16string& Caption() const { return caption_; }
    // Adds one line: nothing when both are empty; the 301st drops the oldest.
    void AddLine(const std::u16string& speaker, const std::u16string& text);
    const std::deque<RoomLine>& Lines() const { return lines_; }
    void Reset();

    // Enter in the edit: outside a room the notice goes into the window's
    // own list, inside the line is kept in the history and sent. False when
    // nothing was sent.
    bool Submit(const std::u16string& text);
    // Up (38) steps to an older history line, Down (40) to a newer one
    // (never past the newest); false when the key changes nothing.
    bool RecallHistory(uint32_t key, std::u16string* out);
    void StopBrowsing() { browse_ = 0; }
    const std::deque<std::u16string>& History() const { return history_; }

    // The leave confirmation's OK.
    virtual void ConfirmLeave() = 0;
    // The leave button: the room's leave box (one of either kind at a time),
    // whose OK tells the lobby.
    virtual void AskLeave() = 0;
    // A window made anew takes the room's title and member count from the
    // room record.
    virtual void TakeRoomRecord() {}
    // The start button (mini-game room) and whether it shows.
    virtual void Start() {}
    virtual bool StartButtonShown() const { return false; }

    CRoomDialog* Dialog() { return dialog_.get(); }
    // Whether the window is on the desktop.
    bool WindowShown() const;
    const RoomStyle& Style() const { return style_; }
    // The window's kept place and size.
    WindowPlacement& Place() { return place_; }

    // What the room needs of the rest of the client; a test installs its own.
    std::function<bool()> inRoom;
    std::function<int32_t(const std::u16string& text)> send;
    std::function<std::u16string()> ownName;

private:
    RoomStyle style_;
    WindowPlacement place_;
    bool open_ = false;
    std::u16string title_;
    std::u16string caption_;
    std::deque<RoomLine> lines_;
    std::deque<std::u16string> history_;
    size_t browse_ = 0;  // 0: not browsing; k: the k-th newest line shown
    std::unique_ptr<CRoomDialog> dialog_;
};

class CChatroomWnd : public RoomWindow {
public:
    static CChatroomWnd& GetInstance();
    // Caption "GAME_MAIN_TIP_16" followed by "GAME_CHATROOM_JOINNUM" formed
    // with the count.
    void SetMemberCount(int32_t members);
    void ConfirmLeave() override;
    void AskLeave() override;
    void TakeRoomRecord() override;

private:
    CChatroomWnd();
};

class CMiniGameChatroomWnd : public RoomWindow {
public:
    static CMiniGameChatroomWnd& GetInstance();
    void OpenFor(int32_t room_id) {
        roomId = room_id;
        Open();
    }
    // Caption "GAME_MAIN_TIP_17" followed by "GAME_MINIGAME_CHATROOM_JOINNUM".
    void SetMemberCount(int32_t members);
    void ConfirmLeave() override;
    void AskLeave() override;
    void TakeRoomRecord() override;
    void Start() override;
    // Shows or hides the start button (the room's administrator); a window
    // opened again shows it as last told.
    void ShowStartButton(bool show);
    bool StartButtonShown() const override { return startShown_; }
    int32_t roomId = 0;
    // The control that result 3 of an enter message switches (the owner's
    // start control): on while the card-game window is closed.
    bool ownerControlOn = false;

private:
    CMiniGameChatroomWnd();
    bool startShown_ = false;
};

struct ChatroomListEntry {
    int32_t roomId = 0;
    int32_t members = 0;
    uint8_t flag = 0;
    std::u16string title;
    std::u16string text;
};

// A paged room list: the kind, page and page count of the last list, a
// request-pending flag set by a page request and cleared by a list.
template <class Entry>
struct RoomList {
    uint8_t kind = 0;
    int32_t page = 0;
    int32_t pages = 0;
    bool requestPending = false;
    bool open = false;
    int32_t refreshes = 0;
    std::vector<Entry> entries;
    void ResetList(uint8_t k, int32_t p, int32_t n) {
        kind = k;
        page = p;
        pages = n;
        requestPending = false;
        entries.clear();
    }
    void Refresh() { ++refreshes; }
};

// The recruitment board's lists; kind 5 is its chat room tab.
class CRecruitWnd : public RoomList<ChatroomListEntry> {
public:
    static constexpr uint8_t kChatroomKind = 5;
    static CRecruitWnd& GetInstance();
    // A new page arrived: the open board shows it.
    void Refresh();
};

// The chat room window's edit while that window is the active one, else null
// (typed characters go there while no edit has the focus).
namespace vanta {
class CEditLine;
}
vanta::CEditLine* ActiveChatroomEdit();

// The room windows' routines by name ("OpenChatroomWin", "OpenMiniGameChatroomWin")
// and their close-all entries.
void RegisterRoomWindows();
