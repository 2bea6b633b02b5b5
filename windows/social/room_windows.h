#pragma once
// The chat room window, the recruitment board's chat room list and the
// minigame room window, as far as the lobby's room messages drive them.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct RoomLine {
    std::u16string speaker;
    std::u16string text;
};

// A room window: open state, title line, caption and its lines.
class RoomWindow {
public:
    static constexpr size_t kMaxLines = 300;
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void SetTitle(const std::u16string& title) { title_ = title; }
    const std::u16string& Title() const { return title_; }
    void SetCaption(const std::u16string& caption) { caption_ = caption; }
    const std::u16string& Caption() const { return caption_; }
    // Keeps the last kMaxLines lines.
    void AddLine(const std::u16string& speaker, const std::u16string& text);
    const std::deque<RoomLine>& Lines() const { return lines_; }
    void Reset() { *this = RoomWindow{}; }

private:
    bool open_ = false;
    std::u16string title_;
    std::u16string caption_;
    std::deque<RoomLine> lines_;
};

class CChatroomWnd : public RoomWindow {
public:
    static CChatroomWnd& GetInstance();
    // Caption "GAME_MAIN_TIP_16" followed by "GAME_CHATROOM_JOINNUM" formed
    // with the count.
    void SetMemberCount(int32_t members);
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
    int32_t roomId = 0;
    // The control that result 3 of an enter message switches (the owner's
    // start control): on while the card-game window is closed.
    bool ownerControlOn = false;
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

// The recruitment board; kind 5 is its chat room tab.
class CRecruitWnd : public RoomList<ChatroomListEntry> {
public:
    static constexpr uint8_t kChatroomKind = 5;
    static CRecruitWnd& GetInstance();
};
