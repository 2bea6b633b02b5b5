/*
 * Builds the room list's controls from layout boxes, fills them from the shared room list and
 * turns clicks into requests. Requests leave through the lobby services, the answers change the
 * shared list, and RefreshPage copies that list into the rows. A join click goes through
 * ChooseMinigameRoom, which leads to the leave question or the rule window; the password prompt
 * later joins the room id selected there. Each window is one static object that outlives its
 * closing, so IsCreated, not the object's existence, tells whether it is open.
 */
#include "windows/minigame/minigame_rec_wnd.h"

#include <algorithm>
#include <string>

#include "core/text/text_arguments.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "game/chat_room_leave_box.h"
#include "game/game_input_task.h"
#include "ui/framework/menu_texts.h"
#include "platform/window/messages.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_type_menu.h"
#include "windows/minigame/minigame_window_place.h"
#include "windows/social/room_windows.h"

namespace minigame_rec_wnd {
namespace {

constexpr WindowParamId kRecLayout = 23;  // UI_MINIGAMEREC_COMMENT
constexpr WindowParamId kPwdLayout = 48;
constexpr uint32_t kRecStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kPwdStyle = vanta::kStyleVisible | vanta::kStyleCaption;
// Rows are 22 pixels apart downwards and the rule pictures of one row 14 pixels apart sideways.
// The picture for row 2, rule 3 therefore sits 44 down and 42 right of the layout's RULE_TEX box.
constexpr int32_t kRowPitch = 22;
constexpr int32_t kRulePitch = 14;
constexpr int32_t kLeaveAnswer = 3675;
constexpr int32_t kLockImage = 153;
constexpr int32_t kCommentsHeader = 748, kRulesHeader = 756;
constexpr int32_t kRecSmallFont = 1;
constexpr int32_t kRecDefaultWidth = 560, kRecDefaultHeight = 436;
constexpr int32_t kPwdDefaultWidth = 284, kPwdDefaultHeight = 50;

// The place lives from its first use to the end of the program, so opening, moving and closing the
// window all work on the same stored position.
MinigameWindowPlace& RecPlace() {
    static MinigameWindowPlace place{"MiniGameRecWin"};
    return place;
}

MinigameWindowPlace& PwdPlace() {
    static MinigameWindowPlace place{nullptr};  // always centred
    return place;
}

// The box is relative to the window's corner. Child controls take it as it is; Draw has to add the
// window's absolute position first.
vanta::Rect RecPart(const char16_t* part) {
    const platform::Rect r = LayoutBoxRect(GetLayoutBox(kRecLayout, part));
    return vanta::Rect{r.left, r.top, r.right, r.bottom};
}

// Moves both edges of an axis by the same amount, so the size stays as the layout gave it.
vanta::Rect ListLowered(vanta::Rect r, int32_t dy, int32_t dx = 0) {
    return vanta::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The fallback counts only when the lookup fails; a value of 0 found in the layout is returned as
// 0.
int32_t ListRecParam(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, kRecLayout, path) ? value : fallback;
}

// The first three images go to SetImages in order, the fourth is the focus image and the fifth the
// disabled one. The image arrays in MinigameJoinButton follow the same order, so a change here
// must be made for them too.
void ListRecButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
               const std::array<int32_t, 5>& images, uint32_t extraStyle = vanta::kStyleTabStop) {
    b.Create(vanta::kStyleVisible | extraStyle, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// A picture created with shown false still exists at its place and only lacks the visible style;
// RefreshPage turns locks and rule pictures on later with ShowWindow.
void ListRecPicture(vanta::CPicBox& p, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t image, bool shown) {
    p.Create(shown ? vanta::kStyleVisible : 0, r, parent, 0);
    p.SetImage(image);
}

void ListRecLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(kRecSmallFont));
}

std::u16string ListKey(const char* key) { return LookupTextF("%s", key); }

std::u16string ListTypeName(uint8_t type) { return ListKey(GetMinigameInfo(type).nameKey); }

// Gives 0 when the service is not set, which MinigameJoinButtonOf reads as being in no room.
int32_t ListCurrentRoom() {
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    return s.currentRoom ? s.currentRoom() : 0;
}

}  // namespace
}  // namespace minigame_rec_wnd

using namespace minigame_rec_wnd;

CMiniGameRecWnd& CMiniGameRecWnd::Instance() {
    static CMiniGameRecWnd window;
    return window;
}

int32_t CMiniGameRecWnd::OnCreate() {
    // The window object and the list outlive a closed window, so both settings are put back on
    // each creation. showComments_ must agree with the picture given to headers[2] below, which
    // starts as the comments header.
    GetMinigameRoomList().listType = 0;
    showComments_ = true;
    ListRecButton(typeButton, this, RecPart(u"DOWNBTN"), kTypeButtonId, {956, 959, 957, 958, 960});
    typeButton.EnableWindow(0);
    ListRecButton(updateButton, this, RecPart(u"UPDATEBTN"), kUpdateId, {987, 990, 988, 989, 987});
    ListRecButton(previousButton, this, RecPart(u"LEFTBTN"), kPreviousId, {937, 940, 938, 939, 937});
    ListRecButton(nextButton, this, RecPart(u"RIGHTBTN"), kNextId, {942, 945, 943, 944, 942});
    ListRecButton(layoutButton, this, RecPart(u"CHGLAYOUT"), kLayoutButtonId, {645, 645, 645, 645, 645}, 0);
    ListRecButton(createButton, this, RecPart(u"REGBTN"), kCreateId, {1055, 1058, 1056, 1057, 1055});
    ListRecPicture(headers[0], this, RecPart(u"SORTBTN_TITLE"), 757, true);
    ListRecPicture(headers[1], this, RecPart(u"SORTBTN_NAME"), 758, true);
    ListRecPicture(headers[2], this, RecPart(u"SORTBTN_RULE_COMMENT"), kCommentsHeader, true);
    ListRecLabel(recruitText, this, RecPart(u"RECRUITSTC"), 0, ListKey("GAME_MINIGAMEREC_TYPETEXT"));
    ListRecLabel(typeText, this, RecPart(u"TYPESTC"), 0, ListTypeName(0));
    ListRecLabel(pageText, this, RecPart(u"PAGESTC"), 0, u"");
    // Join buttons and locks take their row distance from the layout, with 22 as the fallback,
    // while texts and rule pictures use kRowPitch. A layout with another y_offset shifts only the
    // buttons and locks against the texts.
    const int32_t ioStep = ListRecParam(u"IOBTN_BASE/CODE[@KEY='y_offset']", kRowPitch);
    const int32_t keyStep = ListRecParam(u"KEYBTN_BASE/CODE[@KEY='y_offset']", kRowPitch);
    const MinigameInfo& info = GetMinigameInfo(0);
    // All rows get their controls once, here. Join buttons, locks and rule pictures start hidden,
    // and RefreshPage only changes texts, images and visibility, so paging creates nothing.
    for (int32_t k = 0; k < kRows; ++k) {
        const auto i = static_cast<size_t>(k);
        ListRecLabel(titles[i], this, ListLowered(RecPart(u"TITLESTC_BASE"), k * kRowPitch), 0, u"");
        ListRecLabel(names[i], this, ListLowered(RecPart(u"NAMESTC_BASE"), k * kRowPitch), 0, u"");
        ListRecLabel(mainTexts[i], this, ListLowered(RecPart(u"MAINTEXTSTC_BASE"), k * kRowPitch), kFirstMainTextId + k, u"");
        mainTexts[i].mode = 3;  // cut with the ellipsis
        mainTexts[i].SetMargins(4, 1);  // one line fits the row's height
        ListRecButton(joins[i], this, ListLowered(RecPart(u"IOBTN_BASE"), k * ioStep), kFirstJoinId + k,
                  {1060, 1063, 1061, 1062, 1064});
        joins[i].ShowWindow(0);
        ListRecPicture(locks[i], this, ListLowered(RecPart(u"KEYBTN_BASE"), k * keyStep), kLockImage, false);
        for (int32_t r = 0; r < kRules; ++r) {
            ListRecPicture(rules[i][static_cast<size_t>(r)], this,
                       ListLowered(RecPart(u"RULE_TEX"), k * kRowPitch, r * kRulePitch),
                       info.ruleImages[static_cast<size_t>(r)], false);
        }
    }
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        // Static, so the text behind the pointer given to the tooltip stays alive after this
        // method returns.
        static const std::u16string kLockTip = ListKey("GAME_MINIGAMEREC_NEED_PSW");
        for (vanta::CPicBox& lock : locks) desktop->ToolTip()->AddTool(&lock, kLockTip.c_str(), nullptr, 0);
    }
    RefreshPage();
    return CCtrlDialog::OnCreate();
}

// Each type has its own rule pictures, so the images in all rows are replaced together with the
// type's name. Which pictures are visible is left alone; RefreshPage decides that.
void CMiniGameRecWnd::ApplyTypeLook() {
    const uint8_t type = GetMinigameRoomList().listType;
    typeText.SetText(ListTypeName(type).c_str());
    const MinigameInfo& info = GetMinigameInfo(type);
    for (auto& row : rules) {
        for (int32_t r = 0; r < kRules; ++r) row[static_cast<size_t>(r)].SetImage(info.ruleImages[static_cast<size_t>(r)]);
    }
}

// Rewrites every row from the list, used or not, so nothing of the previous page remains. Returns
// at once while the window is not created, which lets RefreshRoomListPage be called with the
// window closed.
void CMiniGameRecWnd::RefreshPage() {
    if (!IsCreated()) return;
    const MinigameRoomList& list = GetMinigameRoomList();
    // Pages count from 0 in the list and from 1 on screen: page 0 of 4 is shown with the numbers 1
    // and 4.
    pageText.SetText(FillTextArguments(ListKey("GAME_MINIGAMEREC_PAGE"),
                                       {TextArgument::Number(list.page + 1), TextArgument::Number(list.pageCount)})
                         .c_str());
    ApplyTypeLook();
    const int32_t current = ListCurrentRoom();
    int32_t shown = 0;
    // Rows are filled for type 0 only. The count stops at the first room whose id is 0, so ids 7,
    // 9, 0, 4 give two rows and the last room is not shown.
    if (list.listType == 0) {
        while (shown < kRows && shown < static_cast<int32_t>(list.rooms.size()) &&
               list.rooms[static_cast<size_t>(shown)].roomId != 0) {
            ++shown;
        }
    }
    for (int32_t k = 0; k < kRows; ++k) {
        const auto i = static_cast<size_t>(k);
        const bool used = k < shown;
        // Unused rows read from this default room, so the code below needs no separate path for
        // clearing their texts.
        const MinigameRoom empty;
        const MinigameRoom& room = used ? list.rooms[i] : empty;
        titles[i].SetText(room.title.c_str());
        names[i].SetText(used ? (room.owner + u"(" + room.members + u")").c_str() : u"");
        mainTexts[i].SetText(used && showComments_ ? room.comment.c_str() : u"");
        joins[i].ShowWindow(used ? 1 : 0);
        if (used) {
            // The button keeps the look and state of the room it showed before, so images and
            // enabling are both set again for each used row.
            const MinigameJoinButton b = MinigameJoinButtonOf(room, current);
            joins[i].SetImages(b.images[0], b.images[1], b.images[2]);
            joins[i].SetFocusAndDisabledImages(b.images[3], b.images[4]);
            joins[i].EnableWindow(b.enabled ? 1 : 0);
        }
        locks[i].ShowWindow(used && room.hasPassword != 0 ? 1 : 0);
        for (int32_t r = 0; r < kRules; ++r) {
            // Bit r of the flags belongs to picture r: flags 5 (binary 101) show pictures 0 and 2.
            // They share the third column with the comment, so they appear only while comments are
            // off.
            const bool on = used && !showComments_ && (room.ruleFlags & (1u << r)) != 0;
            rules[i][static_cast<size_t>(r)].ShowWindow(on ? 1 : 0);
        }
        // The full comment is kept in a member because the tooltip gets a pointer to it, and the
        // cell itself may cut the text. The tool is registered again after each assignment, since
        // assigning can move the string's buffer; an empty tip registers a null text.
        tips_[i] = used && showComments_ ? room.comment : std::u16string();
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
            desktop->ToolTip()->AddTool(&mainTexts[i], tips_[i].empty() ? nullptr : tips_[i].c_str(), nullptr, 0);
        }
    }
}

// Works on the rooms already received and sends no request. The header picture has to change along
// with the flag, as RefreshPage does not touch it.
void CMiniGameRecWnd::SwitchThirdColumn() {
    showComments_ = !showComments_;
    headers[2].SetImage(showComments_ ? kCommentsHeader : kRulesHeader);
    RefreshPage();
}

int32_t CMiniGameRecWnd::OnCommand(int32_t command) {
    MinigameRoomList& list = GetMinigameRoomList();
    switch (command) {
        case kTypeButtonId: {
            const vanta::Rect button = typeButton.GetAbsRect();
            // The menu opens at the button's lower left corner. Its first command is passed along
            // and comes back as lParam in OnMessage, which is how the choice is recognised there.
            ShowPopupMenu(button.left, button.bottom, GetMinigameTypeMenu().Items(), this, kMinigameTypeFirstCommand, 2);
            return 1;
        }
        // Paging only sends a request; list.page changes when OnRoomListHeader stores the answer.
        // Clicks made while a request is pending are dropped by RequestRoomListPage.
        case kNextId: RequestRoomListPage(MinigameStepPage(list.page, list.pageCount, 1)); return 1;
        case kPreviousId: RequestRoomListPage(MinigameStepPage(list.page, list.pageCount, -1)); return 1;
        case kUpdateId: RequestRoomListPage(list.page); return 1;
        case kCreateId: OpenMiniGameRecSetWnd(); return 1;
        case kLayoutButtonId: SwitchThirdColumn(); return 1;
        default: break;
    }
    // Join buttons have consecutive ids from kFirstJoinId, so command 4643 means row 3. Rows match
    // the list's indexes because RefreshPage fills them in list order.
    if (command >= kFirstJoinId && command < kFirstJoinId + kRows) {
        const int32_t row = command - kFirstJoinId;
        switch (ChooseMinigameRoom(row)) {
            case MinigameJoinStep::ConfirmLeave:
                // The box tells the lobby on OK and answers the game's input task.
                ShowMiniGameChatRoomLeaveBox(ListKey("GAME_CONFIRM").c_str(),
                                             ListKey("GAME_MINIGAME_CHATROOM_LEAVE").c_str(), false, kMsgBoxOkCancel, 0,
                                             kGameInputTaskId, kTagPeld, nullptr, kLeaveAnswer);
                break;
            // ChooseMinigameRoom has already stored the selected id and the room's settings, which
            // the rule window displays, so it must run before the window opens.
            case MinigameJoinStep::RuleWindow: OpenMiniGameRuleChkWnd(MinigameSelectedRoomId()); break;
            case MinigameJoinStep::None: break;
        }
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CMiniGameRecWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // lParam tells this menu's choice from other commands. A choice outside the type range is
    // still consumed, but changes nothing.
    if (message == platform::WM_COMMAND && lParam == kMinigameTypeFirstCommand) {
        const auto item = static_cast<int32_t>(wParam);
        if (item >= kMinigameTypeFirstCommand && item < kMinigameTypeFirstCommand + kMinigameTypes) {
            // Sets the type and its look without asking for rooms; the next page request carries
            // the new type.
            GetMinigameRoomList().listType = static_cast<uint8_t>(item - kMinigameTypeFirstCommand);
            ApplyTypeLook();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CMiniGameRecWnd::Draw() {
    CCtrlDialog::Draw();
    // The cells' frames under the texts, in window coordinates.
    vanta::FrameImageSet* frame = vanta::GetFrameImageSet(1);
    if (frame == nullptr) return;
    const vanta::Rect screen = GetAbsRect();
    for (const char16_t* part : {u"TITLESTC_BASE", u"NAMESTC_BASE", u"MAINTEXTSTC_BASE"}) {
        const vanta::Rect cell = RecPart(part);
        // One frame encloses the whole column, so its bottom is that of the last row: with fifteen
        // rows, 14 * 22 = 308 pixels below the first cell's bottom. The 2 pixels on each side keep
        // the frame outside the texts.
        const int32_t bottom = cell.bottom + (kRows - 1) * kRowPitch;
        vanta::DrawFrameImages(this, screen.left + cell.left - 2, screen.top + cell.top - 2, screen.left + cell.right + 2,
                               screen.top + bottom + 2, *frame, 0x60FFFFFF, false, 0);
    }
}

void CMiniGameRecWnd::OnClose() {
    // The rectangle is saved before the base class closes the window, while it still describes the
    // open window.
    RecPlace().Save(rect);
    CCtrlDialog::OnClose();
}

CMiniGamePwdInputWnd& CMiniGamePwdInputWnd::Instance() {
    static CMiniGamePwdInputWnd window;
    return window;
}

// Joins the room chosen in the list, with the typed text cut to kPasswordLimit characters; a null
// text counts as an empty password. On success it calls CCtrlDialog::OnOK directly, passing over
// the chat room prompt's own handler.
void CMiniGamePwdInputWnd::OnOK() {
    const char16_t* typed = passwordEdit.GetText();
    const std::u16string password = std::u16string(typed ? typed : u"").substr(0, kPasswordLimit);
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    // A request that did not go out leaves the prompt open for another try.
    if (!s.join ||
        s.join(static_cast<uint32_t>(MinigameSelectedRoomId()), GetMinigameRoomList().listType, password) != 0) {
        return;
    }
    CCtrlDialog::OnOK();
}

void OpenMiniGameRecWnd(int32_t type) {
    CMiniGameRecWnd& window = CMiniGameRecWnd::Instance();
    if (!window.IsCreated()) {
        RecPlace().Load();
        if (!OpenMinigameDialog(window, kRecLayout, RecPlace(), kRecStyle, CMiniGameRecWnd::kCommand,
                                ListKey("GAME_MINIGAMEREC_TITLE"), kRecDefaultWidth, kRecDefaultHeight)) {
            return;
        }
        const MinigameLobbyServices& s = GetMinigameLobbyServices();
        if (s.requestList && s.requestList(0, static_cast<uint32_t>(std::max(type, 0))) == 0) {
            // This request goes straight to the service, not through RequestRoomListPage, so the
            // pending mark is set here. Without it a click on a paging button could send a second
            // request before the answer.
            GetMinigameRoomList().requestPending = 1;
        }
    } else if (type != GetMinigameRoomList().listType) {
        // The type is clamped before the cast, since a negative number would otherwise turn into a
        // large uint8_t.
        RequestRoomListOfType(static_cast<uint8_t>(std::clamp(type, 0, kMinigameTypes - 1)));
    }
    window.Activate();
}

void CloseMiniGameRecWnd() {
    if (CMiniGameRecWnd::Instance().IsCreated()) CMiniGameRecWnd::Instance().Destroy();
}

bool IsMiniGameRecWndOpen() { return CMiniGameRecWnd::Instance().IsCreated(); }

void SetMiniGameRecWndPos(int32_t x, int32_t y) {
    RecPlace().Set(x, y);
    CMiniGameRecWnd& window = CMiniGameRecWnd::Instance();
    // A negative x is stored in the place but does not move an open window. The two zero sizes are
    // ignored because of kNoSize.
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, RecPlace().x, RecPlace().y, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
}

void RefreshRoomListPage() { CMiniGameRecWnd::Instance().RefreshPage(); }

// A prompt that is already open stays as it is and keeps its earlier room id. The id is set before
// the dialog is created.
void OpenMiniGamePwdInputWnd(int32_t roomId) {
    CMiniGamePwdInputWnd& window = CMiniGamePwdInputWnd::Instance();
    if (window.IsCreated()) return;
    window.SetRoomId(roomId);
    if (OpenMinigameDialog(window, kPwdLayout, PwdPlace(), kPwdStyle, CMiniGamePwdInputWnd::kCommand,
                           ListKey("GAME_MINIGAME_CHATROOM_INPUT_PWD"), kPwdDefaultWidth, kPwdDefaultHeight)) {
        window.Activate();
    }
}

void CloseMiniGamePwdInputWnd() {
    if (CMiniGamePwdInputWnd::Instance().IsCreated()) CMiniGamePwdInputWnd::Instance().Destroy();
}

bool IsMiniGamePwdInputWndOpen() { return CMiniGamePwdInputWnd::Instance().IsCreated(); }
