// The cash shop's gift window and its friend picker.
#include <algorithm>
#include <cmath>

#include "chara/own_player.h"
#include "chara/my_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/friend_list.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/charge_shop/charge_shop_manager.h"

using vanta::Rect;

namespace {

// Passed to GetLayoutRect and GetLayoutBox to choose a layout: 56 holds the gift window's parts,
// 57 the picker's. The part names only have meaning together with the right id.
constexpr WindowParamId kGiftParamId = 56;
constexpr WindowParamId kPickerParamId = 57;
constexpr uint32_t kGiftWindowStyle = 0x12C08000;
constexpr uint32_t kPickerStyle = 0x10000000;
constexpr int32_t kGiftCommandId = 5100;
constexpr uint32_t kGiftBrown = 0xFF86411F;
constexpr uint32_t kGiftLabel = 0xFFCFC0C0;
constexpr size_t kGiftConfirmChars = 511;
constexpr uint32_t kGiftScrollMessage = 277;
// Handed to ShowMsgBox by Confirm and compared in OnMessage, so both places must keep using the
// same value.
constexpr int32_t kGiftAnswer = 1;

Rect GiftPart(WindowParamId id, const char16_t* name) {
    Rect r{};
    GetLayoutRect(&r, id, name);
    return r;
}

// The five images are split over two calls: the first three go to SetImages, the last two to
// SetFocusAndDisabledImages. For {2089, 2092, 2090, 2091, 2093} the focus image is 2091 and the
// disabled one 2093, so the list does not run in numeric order.
void GiftButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible, GiftPart(kGiftParamId, part), parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void GiftLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const char16_t* part, int32_t id, const char16_t* text,
               uint32_t colour, uint32_t format) {
    s.Create(vanta::kStyleVisible, text, GiftPart(kGiftParamId, part), parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.textColour = colour;
    s.textFormat = format;
}

// The key goes in as an argument of "%s" and not as the format itself, so a percent sign in a key
// could not be taken for a placeholder.
std::u16string GiftText(const char* key) { return LookupTextF("%s", key); }

}  // namespace

// ---- the gift window ----

int32_t CChargeShopGiftWindow::OnCreate() {
    // Creating the child controls happens between this call and ResumeAutoFocus; a return added in
    // between would have to resume it as well.
    vanta::SuspendAutoFocus();
    GiftButton(ok_, this, u"OKBTN", kOk, {2089, 2092, 2090, 2091, 2093});
    GiftButton(cancel_, this, u"CANCELBTN", kCancel, {2094, 2097, 2095, 2096, 2098});
    GiftButton(friendMenu_, this, u"FRIENDMENUBTN", kFriendMenu, {2003, 2006, 2004, 2005, 2007});
    message_.Create(vanta::kStyleVisible, 1, GiftPart(kGiftParamId, u"MESSAGE_EDIT"), this, kMessage);
    message_.SetLimitText(kMessageChars);
    message_.SetFont(vanta::GetTexFont(1));
    message_.textColour = kGiftBrown;
    // The frame shares the id kMessage with the edit field, and the three labels below share
    // kName, so an id alone does not identify a control here.
    GiftLabel(messageFrame_, this, u"MESSAGE_FRAME", kMessage, u"", kGiftLabel, 0x20);
    GiftLabel(name_, this, u"STR_NAME", kName, u"", kGiftLabel, 8);
    name_.mode = 2;
    name_.SetMargins(4, 0);
    GiftLabel(transmitLabel_, this, u"STR_TRANSMIT", kName, LookupTextF("GAME_GIFTSYSTEM_TEXT_%d", 0).c_str(), kGiftLabel, 8);
    GiftLabel(messageLabel_, this, u"STR_MESSAGE", kName, LookupTextF("GAME_GIFTSYSTEM_TEXT_%d", 1).c_str(), kGiftLabel, 8);
    // An invisible control without size. Confirm names it as the owner of the message box, whose
    // answer is then handled in OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    hasReceiver_ = false;
    altDraw = 1;
    SetFont(vanta::GetTexFont(1));
    vanta::ResumeAutoFocus();
    Activate();
    return CCtrlDialog::OnCreate();
}

// The text of the name label counts only after SetReceiver has set the flag; until then the result
// is empty, which Confirm treats as no receiver.
std::u16string CChargeShopGiftWindow::Receiver() const {
    if (!hasReceiver_) return {};
    const char16_t* t = name_.GetText();
    return t != nullptr ? t : u"";
}

std::u16string CChargeShopGiftWindow::Message() const {
    const char16_t* t = message_.GetText();
    return t != nullptr && message_.IsCreated() ? t : u"";
}

// An empty name also sets the flag, but Receiver() then still returns an empty string, so Confirm
// refuses it just the same.
void CChargeShopGiftWindow::SetReceiver(const std::u16string& name) {
    name_.SetText(name.c_str());
    hasReceiver_ = true;
}

// Builds the whole question in a fixed order: two heading lines, sender and receiver, the cart's
// lines, then the sender with the total and the receiver again. The numbered texts are fragments
// that follow a name or a number directly, so moving one changes the sentence around it.
std::u16string CChargeShopGiftWindow::ConfirmationText(const std::u16string& sender) const {
    const CChargeShopManager& m = CChargeShopManager::Instance();
    const std::u16string receiver = Receiver();
    std::u16string text = GiftText("GAME_GIFTSYSTEM_TEXT_2") + u"\n" + GiftText("GAME_GIFTSYSTEM_TEXT_3") + u"\n";
    text += u"\n" + sender + GiftText("GAME_GIFTSYSTEM_TEXT_4") + u"\n" + receiver + GiftText("GAME_GIFTSYSTEM_TEXT_5") +
            u"\n" + GiftText("GAME_GIFTSYSTEM_TEXT_6") + u"\n\n";
    const std::u16string piece = GiftText("GAME_CHGSHOP_STR_A_PIECE");
    for (const ShopCartLine& l : m.CartLines()) {
        const ItemMasterRecord* r = ShopItemRecord(l.itemId);
        // A cart line whose item has no record is left out of the text only; the total below comes
        // from the manager and not from the lines written here.
        if (r != nullptr) text += ShopCartLineText(u"\u3000", r->name, l.count, piece);
    }
    const std::string total = std::to_string(m.Total());
    // The total holds nothing but ASCII digits and perhaps a minus sign, so widening it character
    // by character gives correct UTF-16.
    text += u"\n" + sender + GiftText("GAME_GIFTSYSTEM_TEXT_7") + std::u16string(total.begin(), total.end()) +
            GiftText("GAME_GIFTSYSTEM_TEXT_8") + u"\n" + receiver + GiftText("GAME_GIFTSYSTEM_TEXT_9");
    // The limit counts UTF-16 units and cuts at the end: a text of 600 units keeps its first 511.
    if (text.size() > kGiftConfirmChars) text.resize(kGiftConfirmChars);
    return text;
}

// The own character supplies the sender's name, so without one nothing happens. The receiver is
// checked before either way of buying, which keeps the shortcut below from sending a gift to
// nobody.
void CChargeShopGiftWindow::Confirm() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    const std::u16string text = ConfirmationText(me->GetBaseInfo().name);
    if (Receiver().empty()) {
        AddLogMessage(0, GiftText("GAME_GIFT_SYSTEM_NONAME").c_str());
        return;
    }
    // The text table works as a switch here: the value "1" buys at once, any other text brings up
    // the question first.
    if (GiftText("LOCAL_SYSTEM_CHARGESHOPCONFIRMWND") == u"1") {
        CChargeShopManager::Instance().Purchase();
        return;
    }
    ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kGiftAnswer);
}

int32_t CChargeShopGiftWindow::OnCommand(int32_t command) {
    switch (command) {
        case kOk: Confirm(); return 1;
        case kCancel: Destroy(); return 1;
        case kFriendMenu:
            // With no friends the picker would open as an empty strip, so a log line takes its
            // place.
            if (CFriendlistMng::GetInstance().Count() > 0) {
                OpenGiftSysFriendWin();
            } else {
                AddLogMessage(0, GiftText("GAME_GIFT_SYSTEM_NOFRIEND").c_str());
            }
            return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

int32_t CChargeShopGiftWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // All three must match: a command message, the tag that marks a box answer, and this window's
    // own answer number. Everything else goes to the base class untouched.
    if (message == platform::WM_COMMAND && lParam == CCatalogueShopWindow::kBoxAnswerTag &&
        static_cast<int32_t>(wParam) == kGiftAnswer) {
        CChargeShopManager::Instance().Purchase();
        // The purchase closes the shop and with it this window.
        if (!IsCreated()) return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CChargeShopGiftWindow::DrawAlt() {
    CCtrlDialog::DrawAlt();
    // Checked after the base call, since the drawing below needs the rectangles of living
    // controls.
    if (!IsCreated()) return;
    // A dark panel under the light labels, so the shop behind does not show
    // through, and a light well under the brown message text.
    const Rect abs = GetAbsRect();
    vanta::DrawBevelRect(Rect{abs.left, abs.top + 4, abs.right, abs.bottom}, 1.0f, 0xFF3A2A1C, 0xFF8C7A4A, 0xFF8C7A4A, 0);
    vanta::DrawBevelRect(messageFrame_.GetAbsRect(), 1.0f, 0xFFF8F0DC, 0xFFA08060, 0xFFA08060, 0);
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    const Rect r = name_.GetAbsRect();
    const bool active = vanta::CCtrlBase::GetActiveWindow() == this;
    // The window's opacity depends on whether it is the active one; the mask keeps the value
    // within one byte for the shifts below.
    const auto alpha = static_cast<uint32_t>(active ? GetWindowAlphaValues().activeWindow : GetWindowAlphaValues().inactiveWindow) & 0xFF;
    // The same byte fills all four channels, so 0x80 becomes 0x80808080 and the colours fade along
    // with the opacity. The frame reaches 18 pixels past the right edge of the name label.
    vanta::DrawFrameImages(this, r.left, r.top - 1, r.right + 18, r.bottom, *set,
                           alpha << 24 | alpha << 16 | alpha << 8 | alpha, false, 0);
}

// The position is read and stored before the base class closes the window. The picker is closed
// too, because its choice is written into this window, and the receiver is forgotten so that the
// next opening starts without one.
void CChargeShopGiftWindow::OnClose() {
    Rect r{};
    GetWindowRect(&r);
    WriteSettingInt("ChargeShopGiftWin", "px", r.left);
    WriteSettingInt("ChargeShopGiftWin", "py", r.top);
    CGiftSysFriendWindow& picker = CChargeShopManager::Instance().FriendWindow();
    if (picker.IsCreated()) picker.Destroy();
    hasReceiver_ = false;
    CCtrlDialog::OnClose();
}

// ---- the friend picker ----

int32_t CGiftSysFriendWindow::HeightFor(int32_t friends, int32_t fontHeight) {
    // From kPage friends on, the height stays fixed and the scroll bar reaches the remaining
    // names.
    if (friends >= kPage) return 286;
    // Each row takes the font height plus 2.2, with 6 pixels added once, and the fraction is
    // dropped: 3 friends at font height 12 give 14.2 * 3 + 6 = 48.6, so 48.
    return static_cast<int32_t>((static_cast<double>(fontHeight) + 2.2) * friends + 6.0);
}

void CGiftSysFriendWindow::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (IsCreated()) vanta::DrawBevelRect(GetAbsRect(), 1.0f, 0xFFF8F0DC, 0xFF7A5A38, 0xFF7A5A38, 0);
}

int32_t CGiftSysFriendWindow::OnCreate() {
    vanta::SuspendAutoFocus();
    const LayoutBox list = GetLayoutBox(kPickerParamId, u"NAME_LIST");
    // Position and width come from the layout, but the height is that of the window itself, which
    // the opener has already fitted to the number of friends.
    names_.Create(vanta::kStyleVisible, Rect{list.px, list.py, list.px + list.cx, list.py + rect.Height()}, this, kNameList);
    names_.SetFont(vanta::GetTexFont(1));
    // Close to the row height HeightFor reckons with; changing one without the other makes the
    // rows and the window disagree.
    if (CdxTexFont* font = vanta::GetTexFont(1)) names_.itemHeight = font->GetCellSize().cy + 2;
    names_.oneClick = 1;  // a drop-down list: one click chooses
    // Nothing is selected at first, and Choose ignores the row -1.
    names_.SetCurSel(-1);
    names_.top = 0;
    for (const MemberEntry& e : CFriendlistMng::GetInstance().Entries()) names_.AddString(e.name.c_str(), kGiftBrown);
    bar_.Create(vanta::kStyleVisible, GiftPart(kPickerParamId, u"LIST_SCROLLBAR"), this, kScrollBar);
    bar_.SetImages(97);
    bar_.page = kPage;
    bar_.SetRange(0, names_.GetCount());
    bar_.SetPos(0);
    altDraw = 1;
    vanta::ResumeAutoFocus();
    Activate();
    return CCtrlDialog::OnCreate();
}

// The name belongs to the list, so it is handed to the gift window before Destroy takes the picker
// down. The gift window is activated last, once the picker is gone.
void CGiftSysFriendWindow::Choose(int32_t row) {
    if (row < 0 || row >= names_.GetCount()) return;
    const char16_t* name = names_.GetItemText(row);
    CChargeShopManager& m = CChargeShopManager::Instance();
    m.GiftWindow().SetReceiver(name != nullptr ? name : u"");
    Destroy();
    if (m.GiftWindow().IsCreated()) m.GiftWindow().Activate();
}

int32_t CGiftSysFriendWindow::OnCommand(int32_t command) {
    if (command == kNameList) {
        Choose(names_.GetCurSel());
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CGiftSysFriendWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The bar's position is the index of the first row shown. The message still goes on to the
    // base class.
    if (message == kGiftScrollMessage) names_.top = bar_.position;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// One wheel message moves one row, whatever the size of delta. Downwards it stops when the last
// page is showing: with two names more than kPage the position ends at 2. The wheel counts as
// handled even at either end, but not outside the window.
int32_t CGiftSysFriendWindow::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    if (delta < 0 && bar_.position + kPage < names_.GetCount()) bar_.SetPos(bar_.position + 1);
    if (delta > 0 && bar_.position > 0) bar_.SetPos(bar_.position - 1);
    names_.top = bar_.position;
    return 1;
}

int32_t CGiftSysFriendWindow::Update() {
    // The other direction of OnMessage: when the list has changed its first row by itself, the bar
    // is brought into line.
    if (IsCreated() && bar_.position != names_.top) bar_.SetPos(names_.top);
    return CCtrlDialog::Update();
}

// ---- openers ----

void OpenChargeShopGiftWin() {
    CChargeShopGiftWindow& w = CChargeShopManager::Instance().GiftWindow();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(kGiftParamId, u"BASE");
    // A layout without a usable size falls back to 320 by 200.
    const int32_t cx = base.cx > 0 ? base.cx : 320, cy = base.cy > 0 ? base.cy : 200;
    const Rect d = desktop->rect;
    // Centres the window: on a desktop 1024 wide, a width of 320 gives x = (1024 - 320) / 2 = 352.
    const int32_t x = (d.right - d.left - cx) / 2, y = (d.bottom - d.top - cy) / 2;
    vanta::WindowCreateParams params;
    params.modal = 1;
    w.Create(LookupTextF("GAME_GIFTSYSTEM_WND").c_str(), kGiftWindowStyle, Rect{x, y, x + cx, y + cy}, desktop,
             kGiftCommandId, &params);
}

void CloseChargeShopGiftWindow() {
    CChargeShopGiftWindow& w = CChargeShopManager::Instance().GiftWindow();
    if (w.IsCreated()) w.Destroy();
}

void OpenGiftSysFriendWin() {
    CChargeShopManager& m = CChargeShopManager::Instance();
    CGiftSysFriendWindow& picker = m.FriendWindow();
    if (picker.IsCreated()) {
        picker.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    // The gift window must be open, since the picker is placed by its position and reports to it.
    if (desktop == nullptr || !m.GiftWindow().IsCreated()) return;
    CdxTexFont* font = vanta::GetTexFont(1);
    const int32_t h = font != nullptr ? font->GetCellSize().cy : 12;
    const int32_t height = CGiftSysFriendWindow::HeightFor(CFriendlistMng::GetInstance().Count(), h);
    const Rect name = GiftPart(kGiftParamId, u"STR_NAME");
    const Rect gift = m.GiftWindow().GetAbsRect();
    const LayoutBox base = GetLayoutBox(kPickerParamId, u"BASE");
    // STR_NAME is relative to the gift window, so adding the window's absolute corner puts the
    // picker right under the name. With the window at (300, 200) and the name's left at 80 and
    // bottom at 60, it opens at (380, 260).
    const int32_t left = gift.left + name.left, top = gift.top + name.bottom;
    vanta::WindowCreateParams params;
    params.modal = 1;
    picker.Create(LookupTextF("GAME_GIFTSYSTEM_WND").c_str(), kPickerStyle,
                  Rect{left, top, left + (base.cx > 0 ? base.cx : 160), top + height}, desktop, kGiftCommandId, &params);
}

// Climbs the parent chain, so the picker itself and every control inside it count; null gives
// false.
bool IsGiftSysFriendWindow(const vanta::CCtrlBase* control) {
    const CGiftSysFriendWindow& picker = CChargeShopManager::Instance().FriendWindow();
    for (const vanta::CCtrlBase* c = control; c != nullptr; c = c->parent) {
        if (c == &picker) return true;
    }
    return false;
}

bool IsChargeShopOrGiftWindow(const vanta::CCtrlBase* control) {
    CChargeShopManager& m = CChargeShopManager::Instance();
    for (const vanta::CCtrlBase* c = control; c != nullptr; c = c->parent) {
        // The gift window counts only while it exists, whereas the shop's window is compared
        // without that condition.
        if (c == &m.Window() || (m.GiftWindow().IsCreated() && c == &m.GiftWindow())) return true;
    }
    return false;
}

// A null control lies in none of these windows, so it closes an open picker. Controls of the shop
// and the gift window leave it open.
void CloseGiftPickerUnlessOver(const vanta::CCtrlBase* control) {
    CGiftSysFriendWindow& picker = CChargeShopManager::Instance().FriendWindow();
    if (!picker.IsCreated() || IsGiftSysFriendWindow(control) || IsChargeShopOrGiftWindow(control)) return;
    picker.Destroy();
}
