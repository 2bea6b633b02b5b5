#pragma once
// The abyss team windows and the team list manager (least versions): the
// listed teams of the page shown, the player's team id, the open join
// request boxes, the creation window's value and recruitment texts, and the
// mission window's values and lines. Drawing comes with the windows. Main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

struct AbyssTeamListEntry {
    std::u16string teamName;
    std::u16string leaderName;
    std::u16string comment;
    uint32_t teamId = 0;
    std::array<uint8_t, 5> flags{};     // A to E
    uint32_t valueF = 0;
    std::array<uint16_t, 4> values{};   // G to J
};

// A join request shown to the leader (a message box of kind 9).
struct AbyssJoinRequest {
    uint32_t requesterId = 0;
    std::u16string requesterName;
    uint8_t value1 = 0;
    uint8_t value2 = 0;
    uint16_t value3 = 0;
    std::u16string text;
    std::u16string title;
};

class CAbyssTeamListMng {
public:
    static CAbyssTeamListMng& Instance();
    void Reset() { *this = CAbyssTeamListMng{}; }
    // Asks for the page through `send` unless a request is outstanding;
    // false when nothing was asked.
    bool RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send);
    // A list answer arrived: the list empties and the request ends.
    void EndRequest();

    int32_t teamId = -1;  // the leader's id while the player is in a team
    int32_t pageCount = 0;
    int32_t page = 0;
    int32_t requestedPage = 0;
    bool requestOutstanding = false;
    std::vector<AbyssTeamListEntry> entries;
    std::vector<AbyssJoinRequest> requestBoxes;
};

class CAbyssTeamListWnd : public WindowRecord {
public:
    static CAbyssTeamListWnd& Instance();
    void Reset() { *this = CAbyssTeamListWnd{}; }
};

class CAbyssTeamSetWnd : public WindowRecord {
public:
    static CAbyssTeamSetWnd& Instance();
    void Reset() { *this = CAbyssTeamSetWnd{}; }
    uint32_t value = 0;
    // The recruitment texts the window leaves when it asks for a recruitment.
    std::u16string recruitTitle;
    std::u16string recruitComment;
};

class CAbyssTeamPwdInputWnd : public WindowRecord {
public:
    static CAbyssTeamPwdInputWnd& Instance();
    void Reset() { *this = CAbyssTeamPwdInputWnd{}; }
};

class CAbyssTeamLeaveMsgBox : public WindowRecord {
public:
    static CAbyssTeamLeaveMsgBox& Instance();
    void Reset() { *this = CAbyssTeamLeaveMsgBox{}; }
};

// Closes the list, creation, password and leave windows.
void CloseAbyssTeamWindows();

class CAbyssMissionWnd : public WindowRecord {
public:
    static CAbyssMissionWnd& Instance();
    void Reset() { *this = CAbyssMissionWnd{}; }
    uint32_t targetMonsterId = 0;
    int32_t remainingCount = 0;
    uint32_t floor = 0;
    uint32_t timeLimit = 0;
    uint32_t timeStart = 0;
    bool targetLineShown = false;
    // The lines last drawn: the floor line and the target line.
    std::u16string floorLine;
    std::u16string infoLine;
};

// The abyss value the own player shows until its deadline (ms clock).
struct AbyssValueShown {
    uint32_t value = 0;
    uint32_t deadline = 0;
    bool set = false;
};
AbyssValueShown& GetAbyssValueShown();

// The recruitment setting window as the abyss team creation opens it: the
// mode and the texts it was opened with (least version).
class CRecruitSetWnd : public WindowRecord {
public:
    static CRecruitSetWnd& Instance();
    void Reset() { *this = CRecruitSetWnd{}; }
    void OpenWith(int32_t openMode, const std::u16string& openTitle, const std::u16string& openComment);
    int32_t mode = 0;
    std::u16string title;
    std::u16string comment;
};
