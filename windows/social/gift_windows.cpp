/*
 * Runs two singleton windows over the gift manager's records: one shows a gift and sends the
 * player's answer, the other is an icon that leads to the mail window's gift tab. Opening the read
 * window only creates it; ShowGift then fills it by id. Receive sends a request and leaves the
 * record unopened; OnGiftAccepted later empties the record and the window's icons, and closes the
 * gift icon once no unopened gift is left. A delete question parks its gift id in the read window
 * until the answer reaches OnMessage.
 */
#include "windows/social/gift_windows.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/gift_mng.h"
#include "windows/social/mail_mng.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kGiftWndStyle = vanta::kStyleVisible | vanta::kStyleCloseIcon | vanta::kStyleCaption;
constexpr uint32_t kGiftIconStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr WindowParamId kGiftReadLayout = 32;
constexpr int32_t kGiftIconX = 264;
constexpr int32_t kGiftIconY = 75;
constexpr int32_t kGiftHeightCut = 50;
constexpr uint8_t kGiftReceive = 0;
constexpr uint8_t kGiftDecline = 1;
constexpr int32_t kGiftSmallFont = 1;
constexpr int32_t kGiftSenderLimit = 18;
constexpr uint32_t kGiftTextColour = 0xFF86411F;
constexpr int32_t kGiftIconSkin = 1082;

WindowPlacement& GiftReadPlace() {
    static WindowPlacement place{"GiftReadWin"};
    return place;
}
WindowPlacement& GiftIconPlace() {
    static WindowPlacement place{"GiftIconWin"};
    return place;
}

// One object serves every opening of the window, so its members outlive a close; OnCreate
// therefore resets the shown id and the save and label flags.
CGiftReadWnd& GiftReadWindow() {
    static CGiftReadWnd window;
    return window;
}
CGiftIconWnd& GiftIconWindow() {
    static CGiftIconWnd window;
    return window;
}

std::u16string GiftEditText(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

// Sets the state as well as the pictures, because ShowGift ticks the box again without a click.
void SetGiftSaveImage(vanta::CButton& box, bool ticked) {
    box.state = ticked ? 1 : 0;
    box.SetImages(ticked ? 972 : 971, 972, ticked ? 972 : 971);
    box.RefreshImage();
}

void SendGiftAnswer(int32_t id, uint8_t flag) { SendGiftRead(id, flag); }

// The position is read while the window still exists. When the icon is closed already, the early
// return keeps its last stored place from being overwritten.
void CloseGiftIconKeepingPlace() {
    CGiftIconWnd& icon = GiftIconWindow();
    if (!icon.IsCreated()) return;
    GiftIconPlace().Keep(icon.rect.left, icon.rect.top);
    icon.Destroy();
}

}  // namespace

void CGiftBoxItemIcon::ShowItem(int32_t id, int32_t count) {
    itemId = id;
    SetItemId(0, id, 0);
    badgeValue = count;
}

// The badge is reset too, so that an emptied slot doesn't keep the count of the item it showed
// before.
void CGiftBoxItemIcon::ClearItem() {
    itemId = 0;
    SetItem(0, nullptr, 0);
    badgeValue = 0;
}

// ---- the read window ----

int32_t CGiftReadWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; an early return added between the two would leave auto
    // focus suspended.
    vanta::SuspendAutoFocus();
    const auto button = [this](vanta::CButton& b, vanta::Rect r, int32_t id, std::array<int32_t, 5> images) {
        b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, this, id);
        b.SetImages(images[0], images[1], images[2]);
        b.SetFocusAndDisabledImages(images[3], images[4]);
    };
    button(receiveButton, vanta::Rect{245, 175, 323, 192}, kReceiveButton, {2099, 2102, 2100, 2101, 2103});
    button(spareButton, vanta::Rect{245, 175, 323, 192}, kSpareButton, {2104, 2107, 2105, 2106, 2108});
    receiveButton.ShowWindow(0);
    spareButton.ShowWindow(0);
    spareButton.EnableWindow(0);
    saveBox.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{29, 168, 39, 178}, this, kSaveBox);
    saveBox.buttonType = vanta::kButtonToggle;
    SetGiftSaveImage(saveBox, true);
    button(replyButton, vanta::Rect{329, 175, 407, 192}, kReplyButton, {1781, 1784, 1782, 1783, 1785});
    // The label picture is chosen once, at creation. ShowGift doesn't choose it again when the
    // mail tab changes while this window stays open.
    const bool sentTab = CMailMng::GetInstance().tab == static_cast<int32_t>(MailTab::Sent);
    labels[0].Create(vanta::kStyleVisible, vanta::Rect{9, 27, 45, 39}, this, 16);
    labels[0].SetImage(sentTab ? 631 : 628);
    labels[1].Create(vanta::kStyleVisible, vanta::Rect{9, 49, 33, 61}, this, 16);
    labels[1].SetImage(632);
    senderField.Create(vanta::kStyleVisible, vanta::kInputAny, vanta::Rect{49, 27, 249, 45}, this, 16);
    senderField.SetLimitText(kGiftSenderLimit);
    senderField.SetFont(vanta::GetTexFont(kGiftSmallFont));
    senderField.textColour = kGiftTextColour;
    senderField.backMode = social::kLightEditBack;
    messageField.CreateBody(vanta::kStyleVisible, vanta::Rect{49, 51, 407, 102}, this, 16);
    messageField.SetLimitText(2048);
    messageField.EnableWindow(0);
    for (size_t i = 0; i < icons.size(); ++i) {
        // Ten icons of 36 pixels stand side by side: the first covers x 48 to 84, the last 372 to
        // 408, which fits the 47 to 409 frame painted in Draw.
        const int32_t x = 48 + 36 * static_cast<int32_t>(i);
        icons[i].Create(vanta::kStyleVisible, vanta::Rect{x, 115, x + 36, 151}, this, kIconId);
        icons[i].SetSkin(kGiftIconSkin);
        icons[i].dragEnabled = 0;
    }
    // A zero-size child without the visible style: it shows nothing and is there to be the owner
    // AskDeleteGift passes to its message box.
    answerRelay.Create(0, vanta::kKindStatic, u"", 0, vanta::Rect{0, 0, 0, 0}, this, 0);
    vanta::ResumeAutoFocus();
    shownId = 0;
    save = 1;
    openedShown = 0;
    labelsHidden = 0;
    return CCtrlDialog::OnCreate();
}

void CGiftReadWnd::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect screen = GetAbsRect();
    if (!labelsHidden) {
        if (CdxTexFont* font = vanta::GetTexFont(kGiftSmallFont)) {
            platform::Rect at{screen.left + 49, screen.top + 167, screen.left + 190, screen.top + 179};
            font->DrawTextRect(&at, 1.0f, kGiftTextColour, LookupTextF("GAME_MAIL_SAVE_%d", 0).c_str(), 0);
        }
    }
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        // Client coordinates of the frames around the sender, the message and the icon row. They
        // are separate from the control rectangles in OnCreate, so moving a control means moving
        // its frame here as well.
        const vanta::Rect boxes[3] = {{49, 24, 249, 42}, {49, 48, 407, 102}, {47, 111, 409, 154}};
        for (const vanta::Rect& r : boxes) {
            vanta::DrawClientFrameImages(this, r, *frames, frameColour);
        }
    }
}

// Needs a created window. An id that isn't listed only resets shownId and leaves the controls as
// they were.
void CGiftReadWnd::ShowGift(int32_t id) {
    if (!IsCreated()) return;
    const GiftRecord* gift = CGiftMng::GetInstance().Find(id);
    if (!gift) {
        shownId = 0;
        return;
    }
    shownId = id;
    senderField.SetText(gift->sender.c_str());
    senderField.EnableWindow(0);
    messageField.SetText(gift->message.c_str());
    messageField.EnableWindow(0);
    const bool unopened = gift->unopened != 0;
    receiveButton.ShowWindow(unopened ? 1 : 0);
    saveBox.ShowWindow(unopened ? 1 : 0);
    // Saving is switched on again for each gift shown, even if the player unticked the box for the
    // previous one.
    save = 1;
    openedShown = 0;
    labelsHidden = unopened ? 0 : 1;
    for (size_t slot = 0; slot < icons.size(); ++slot) {
        const int32_t item = gift->items[slot];
        // An opened gift shows empty slots whatever its record holds, and so does an item id that
        // the item container doesn't know.
        if (unopened && item != 0 && CItemContainer::Instance().Find(item) != nullptr) {
            icons[slot].ShowItem(item, gift->counts[slot]);
        } else {
            icons[slot].ClearItem();
        }
    }
    SetGiftSaveImage(saveBox, save != 0);
}

// Besides hiding the controls, this sets two flags others read: openedShown becomes the skip
// argument in OnGiftAccepted, and save at 0 keeps Receive from writing a log.
void CGiftReadWnd::HideReceiveOptions() {
    saveBox.ShowWindow(0);
    openedShown = 1;
    save = 0;
    labelsHidden = 1;
}

// The log is written when the player asks for the items, before the server has answered. The
// record isn't changed here, so it still counts as unopened until OnGiftAccepted runs.
void CGiftReadWnd::Receive() {
    GiftRecord* gift = CGiftMng::GetInstance().Find(shownId);
    if (!gift) return;
    if (save != 0) WriteGiftLog(*gift);
    SendGiftAnswer(gift->id, kGiftReceive);
}

// Quotes the text from the edit fields instead of the record, so it needs no lookup by shownId.
void CGiftReadWnd::Reply() {
    const std::u16string subject = u"Re:" + social::Text("GAME_MAIL_GIFT_TITLE");
    const std::u16string sender = GiftEditText(senderField);
    const std::u16string message = GiftEditText(messageField);
    OpenMailSendWndWith(sender.c_str(), subject.c_str(), message.c_str());
}

int32_t CGiftReadWnd::OnCommand(int32_t control) {
    switch (control) {
        case kReceiveButton: Receive(); return 1;
        case kReplyButton: Reply(); return 1;
        case kSaveBox:
            save = saveBox.GetCheck() != 0 ? 1 : 0;
            SetGiftSaveImage(saveBox, save != 0);
            return 1;
        default: return CCtrlDialog::OnCommand(control);
    }
}

int32_t CGiftReadWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && (wParam == kDeleteOpenedAnswer || wParam == kDeclineAnswer)) {
        // The id is taken out and cleared before it is acted on, since DeleteGift can destroy this
        // very window while the handler is running. The object itself is static and survives that,
        // but no window state should be used after the call.
        const int32_t pending = pendingDeleteId;
        pendingDeleteId = 0;
        if (wParam == kDeleteOpenedAnswer) {
            CGiftMng::GetInstance().DeleteGift(pending);
        } else {
            // Declining only sends the answer; the record and its mail entry are not removed here.
            SendGiftAnswer(pending, kGiftDecline);
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CGiftReadWnd::OnClose() {
    GiftReadPlace().Keep(rect.left, rect.top);
    shownId = 0;
    CCtrlDialog::OnClose();
}

void OnGiftAccepted(int32_t id) {
    CGiftReadWnd& window = GiftReadWindow();
    // A closed window counts as not skipped, since its openedShown may be left over from an
    // earlier opening.
    const bool skip = window.IsCreated() && window.openedShown != 0;
    CMailMng::GetInstance().MarkGiftEntryOpened(id, skip);
    // The gift may no longer be listed; the windows are brought up to date all the same.
    if (GiftRecord* gift = CGiftMng::GetInstance().Find(id)) {
        gift->items.fill(0);
        gift->counts.fill(0);
        gift->unopened = 0;
    }
    if (window.IsCreated()) {
        window.receiveButton.ShowWindow(0);
        window.saveBox.ShowWindow(0);
        window.labelsHidden = 1;
        for (CGiftBoxItemIcon& icon : window.icons) icon.ClearItem();
    }
    // Has to follow the change to the record: while unopened is still 1, this gift itself would
    // keep the icon open.
    if (!CGiftMng::GetInstance().HasUnopenedGift()) CloseGiftIconKeepingPlace();
}

// ---- the gift icon ----

int32_t& CGiftIconWnd::IconSound() { return CGiftMng::GetInstance().iconSound; }

int32_t CGiftIconWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDBLCLK) {
        GiftIconPlace().Keep(rect.left, rect.top);
        OpenMailWnd();
        // The mail window is fetched again and checked, because OpenMailWnd reports no result
        // here.
        if (CMailWnd* list = GetMailWnd()) list->SelectTab(static_cast<int32_t>(MailTab::Gifts));
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

void CGiftIconWnd::OnClose() {
    GiftIconPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers ----

bool OpenGiftReadWnd() {
    CGiftReadWnd& window = GiftReadWindow();
    if (window.IsCreated()) {
        window.Activate();
        return true;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return false;
    const LayoutBox base = GetLayoutBox(kGiftReadLayout, u"BASE");
    WindowPlacement& place = GiftReadPlace();
    place.Read(base.px, base.py);
    // The layout height is cut by 50 but never goes below 120: a height of 250 gives 200, one of
    // 150 gives 120 instead of 100.
    const int32_t height = std::max(base.cy - kGiftHeightCut, 120);
    window.Create(social::Text("GAME_MAIL_GIFT_TITLE").c_str(), kGiftWndStyle,
                  vanta::Rect{place.x, place.y, place.x + std::max(base.cx, 200), place.y + height},
                  desktop, CGiftReadWnd::kWindowId);
    return false;
}

// Null while the window is closed, so callers can use the pointer as the open test too.
CGiftReadWnd* GetGiftReadWnd() { return GiftReadWindow().IsCreated() ? &GiftReadWindow() : nullptr; }

void CloseGiftReadWnd() {
    if (GiftReadWindow().IsCreated()) GiftReadWindow().Destroy();
}

void AskDeleteGift(int32_t id, bool unopened) {
    // The read window has to exist first, because its relay owns the question. Without a desktop
    // it can't be created, and the question is then asked with a null owner.
    OpenGiftReadWnd();
    CGiftReadWnd& window = GiftReadWindow();
    // The answer carries only a code, not a gift, so the id waits here for OnMessage. A second
    // question before the first is answered replaces it.
    window.pendingDeleteId = id;
    const std::u16string text = social::Text(unopened ? "GAME_GIFT_MSG_DELETE0" : "GAME_GIFT_MSG_DELETE1");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, window.IsCreated() ? &window.answerRelay : nullptr,
               unopened ? CGiftReadWnd::kDeclineAnswer : CGiftReadWnd::kDeleteOpenedAnswer);
}

void OpenGiftIconWnd() {
    CGiftIconWnd& window = GiftIconWindow();
    // A further gift arriving while the icon is open ends here, so iconSound is set only when the
    // icon is being opened.
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    WindowPlacement& place = GiftIconPlace();
    if (window.Create(u"", kGiftIconStyle, place.OpenRect(kGiftIconX, kGiftIconY, 32, 22), desktop,
                      CGiftIconWnd::kWindowId) != 0) {
        // Tracked only when Create succeeded, so the placement never follows a window that failed
        // to open.
        place.Track(&window);
    }
    CGiftMng::GetInstance().iconSound = 1;
}

void CloseGiftIconWnd() { CloseGiftIconKeepingPlace(); }

bool IsGiftIconWndOpen() { return GiftIconWindow().IsCreated(); }
