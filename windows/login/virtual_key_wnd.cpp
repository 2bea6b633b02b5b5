/*
 * Shows 36 character keys in random places and turns presses into input for the login dialog's
 * password edit. OnCreate builds the keys from the layout and then the caps, backspace and enter
 * buttons. OnCommand receives each press, looks the character up by the button's id and hands it
 * to the edit, then moves the keys if shuffling is on. A single static window is reused for each
 * opening, so OnCreate also resets the caps state.
 */
#include "windows/login/virtual_key_wnd.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "services/local_switches.h"
#include "core/text/text_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/login/login_dlg.h"
#include "windows/login/scene_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kKeyStyle = 0x30000000;
constexpr uint32_t kCapsStyle = 0x30000002;
constexpr uint32_t kDigitColour = 0xFF66FFFF;
constexpr int32_t kKeysPerRow = 12;
constexpr int32_t kRowStart = 6;

constexpr char16_t kLayout[] = u"UI_VIRTUALKEYWND";

int32_t VirtualKeyWndParamInt(const char16_t* path) { return LoginLayoutInt(kLayout, path); }
Rect LayoutRect(const char16_t* part) { return LoginLayoutRect(kLayout, part); }

Rect Offset(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

CCreateVirtualKeyWnd& Window() {
    static CCreateVirtualKeyWnd window;
    return window;
}

// Only the letters a to z and A to Z change, by the ASCII distance of 32 ('a' 97 becomes 'A' 65).
// Digits and other characters pass through.
char16_t Recased(char16_t c, bool caps) {
    if (caps && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (!caps && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    return c;
}

}  // namespace

// The result is indexed by key and not by place: if the shuffled order starts with 5, key 5 gets
// the key box itself.
VirtualKeySlots LayoutVirtualKeys(const Rect& keyBox, int32_t xoffset, int32_t yoffset) {
    // The i-th place handed out goes to a key drawn uniformly from the keys not yet placed.
    std::array<int32_t, kVirtualKeyCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::random_device source;
    std::shuffle(order.begin(), order.end(), source);
    VirtualKeySlots slots{};
    Rect current = keyBox;
    size_t next = 0;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t k = 0; k < kKeysPerRow; ++k) {
            slots[static_cast<size_t>(order[next++])] = current;
            current = Offset(current, xoffset, 0);
        }
        // After twelve steps the rectangle is past the row's end, so it is rebuilt at the fixed
        // left edge. Its width is now xoffset: a box from 6 to 36 with an offset of 34 is followed
        // by rows whose first key spans 6 to 40.
        current = Rect{kRowStart, current.top + yoffset, kRowStart + xoffset, current.bottom + yoffset};
    }
    return slots;
}

// Creates the buttons when move is false and otherwise only repositions them. Each call draws a
// new random arrangement.
void CCreateVirtualKeyWnd::PlaceKeys(bool move) {
    const VirtualKeySlots slots = LayoutVirtualKeys(LayoutRect(u"KEY"), VirtualKeyWndParamInt(u"KEY/CODE[@KEY='xoffset']"),
                                                    VirtualKeyWndParamInt(u"KEY/CODE[@KEY='yoffset']"));
    for (int32_t i = 0; i < kVirtualKeyCount; ++i) {
        const Rect& r = slots[static_cast<size_t>(i)];
        vanta::CButton& key = keys_[static_cast<size_t>(i)];
        if (move) {
            // Only the position changes, so a key keeps its size, face and id through a shuffle.
            key.SetWindowPos(0, r.left, r.top, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
            continue;
        }
        key.Create(kKeyStyle, r, this, kVirtualKeyFirstId + i);
        key.SetImages(2198, 2201, 2199);
        key.SetFocusAndDisabledImages(2198, 2198);
        key.SetFont(vanta::GetTexFont(3));
        const char16_t text[2] = {kVirtualKeyChars[i], 0};
        key.SetText(text);
        // The first ten characters get the digit colour.
        if (i < 10) key.textColour = kDigitColour;
    }
}

int32_t CCreateVirtualKeyWnd::OnCreate() {
    PlaceKeys(false);
    Rect box = LayoutRect(u"SYSKEY");
    const int32_t step = VirtualKeyWndParamInt(u"SYSKEY/CODE[@KEY='xoffset']");
    struct SysKey {
        vanta::CButton* button;
        int32_t id;
        uint32_t style;
        int32_t focus, disabled;
        const char* text;
    };
    const SysKey sysKeys[] = {{&capsBox_, kVirtualKeyCapsId, kCapsStyle, -1, 2207, "GAME_VIRTUAL_SYSKEY_CAPS"},
                              {&backButton_, kVirtualKeyBackId, kKeyStyle, 2203, 2203, "GAME_VIRTUAL_SYSKEY_BACK"},
                              {&enterButton_, kVirtualKeyEnterId, kKeyStyle, 2203, 2203, "GAME_VIRTUAL_SYSKEY_ENTER"}};
    for (const SysKey& k : sysKeys) {
        k.button->Create(k.style, box, this, k.id);
        k.button->SetImages(2203, 2206, 2204);
        k.button->SetFocusAndDisabledImages(k.focus, k.disabled);
        k.button->SetText(LookupTextF("%s", k.text).c_str());
        box = Offset(box, step, 0);
    }
    // The switch is read once per opening, so a change takes effect when the keyboard is next
    // created.
    shuffle_ = IsTextSwitchOn("LOCAL_SYSTEM_VIRTUAL_KEYBOARD_PUSHKEYRANDOM");
    // Must match the faces that PlaceKeys has just set from kVirtualKeyChars, which are not
    // recased.
    caps_ = false;
    CCtrlDialog::OnCreate();
    return 1;
}

void CCreateVirtualKeyWnd::TypeIntoPassword(char16_t c) {
    CLoginDlg* dialog = GetLoginDlg();
    if (dialog == nullptr) return;
    const char16_t text[2] = {c, 0};
    // The text travels as a pointer to a local array, which is valid only until this call returns.
    dialog->PasswordEdit().OnMessage(vanta::kEditInputText, reinterpret_cast<uint64_t>(text), 0, nullptr);
}

void CCreateVirtualKeyWnd::ApplyCaps() {
    for (vanta::CButton& key : keys_) {
        const char16_t* text = key.GetText();
        // A key without a face is skipped, since there is no character to recase.
        if (text == nullptr || *text == 0) continue;
        const char16_t recased[2] = {Recased(text[0], caps_), 0};
        key.SetText(recased);
    }
}

int32_t CCreateVirtualKeyWnd::OnCommand(int32_t id) {
    if (id >= kVirtualKeyFirstId && id < kVirtualKeyFirstId + kVirtualKeyCount) {
        // Without a login dialog the press is dropped before the shuffle, so the keys stay put.
        if (GetLoginDlg() == nullptr) return 1;
        // The character comes from the id and the caps state, not from the face, so the place of a
        // key has no influence on what it types.
        TypeIntoPassword(Recased(kVirtualKeyChars[id - kVirtualKeyFirstId], caps_));
        if (shuffle_) PlaceKeys(true);
    } else if (id == kVirtualKeyBackId) {
        // Backspace goes through the same path as a typed character and does not shuffle the keys.
        TypeIntoPassword(u'\b');
    } else if (id == kVirtualKeyCapsId) {
        caps_ = !caps_;
        ApplyCaps();
    } else if (id == kVirtualKeyEnterId) {
        if (CLoginDlg* dialog = GetLoginDlg()) dialog->OnOK();
    }
    return 1;
}

void CCreateVirtualKeyWnd::OnClose() {
    if (IsTextSwitchOn("LOCAL_SYSTEM_VIRTUAL_KEYBOARD_FORCHINA")) {
        // The dialog may already be gone when the keyboard closes, hence the test.
        if (CLoginDlg* dialog = GetLoginDlg()) dialog->PasswordEdit().EnableWindow(1);
    }
    CCtrlDialog::OnClose();
}

void OpenCreateVirtualKeyWnd() {
    CCreateVirtualKeyWnd& window = Window();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    // The keyboard is a child of the login desktop and does not open without it.
    if (desktop == nullptr) return;
    window.Create(LookupTextF("LOCAL_SYSTEM_VIRTUAL_KEYBOARD_CAPTION").c_str(), 0x13C00000, LayoutRect(u"BASE"),
                  desktop, kVirtualKeyWndId);
}

void CloseCreateVirtualKeyWnd() {
    if (Window().IsCreated()) Window().Destroy();
}

bool IsCreateVirtualKeyWndOpen() { return Window().IsCreated(); }

// Null while the keyboard is closed, although the static window itself still exists; callers have
// to test the result.
CCreateVirtualKeyWnd* GetCreateVirtualKeyWnd() { return Window().IsCreated() ? &Window() : nullptr; }
