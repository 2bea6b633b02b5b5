// Text from outside into the toolkit's edits: typed characters, an input
// method's composition (drawn in the edit) and its result, and clipboard
// text pasted, each through the window procedure and the input handler as
// the client routes them, into a single-line, a multi-line, a digits-only
// and a password edit with a length limit in UTF-16 units, ANSI or UTF-8
// bytes, or (route 3) pasted and typed into the shell's chat edit while no
// control has the focus. The text never outgrows the limit and its lines
// stay whole; the chat edit keeps no control character.
// Input: byte 0 the edit and count unit, byte 1 the route and limit, then
// UTF-16LE units (lone surrogates included).
// fuzz-deps: ui_toolkit platform_window platform_font
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/font/font.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tex_font.h"

namespace {

using namespace vanta;

struct Desk {
    std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts{*fonts};
    platform::HeadlessWindowBackend* backend = new platform::HeadlessWindowBackend();
    platform::WindowSystem system{std::unique_ptr<platform::WindowBackend>(backend)};
    platform::ScopedWindowSystem scopedSystem{system};
    platform::WindowHandle main;
    CCtrlDesktop desktop;
    CCtrlWindow window;
    CEditLine line;
    CEdit multi;
    CEditLine digits;
    CEditLine password;
    CEdit* edits[4] = {&line, &multi, &digits, &password};
    CCtrlEdit chat;
    bool ok = false;

    Desk() {
        CCtrlDesktop::SetInstance(&desktop);
        if (desktop.Create(0, kKindDesktop, u"", kStyleVisible, Rect{0, 0, 800, 600}, nullptr, 0) != 1) return;
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {10, 12, 14, 16};
        const bool bitmap[4] = {};
        CreateFontSlots(faces, sizes, bitmap);
        platform::WindowClass cls;
        cls.name = u"VYRFUZZ";
        cls.proc = [this](platform::WindowHandle w, uint32_t m, platform::WParam wp, platform::LParam lp) {
            int64_t result = 0;
            if (CIMMWnd::WindowProc(w.id, m, wp, lp, &result)) return static_cast<platform::LResult>(result);
            return system.DefWindowProc(w, m, wp, lp);
        };
        system.RegisterClass(cls);
        main = system.CreateWindowEx(0, u"VYRFUZZ", u"vyr", 0x00CA0000, platform::Rect{0, 0, 800, 600});
        CIMMWnd::Attach(main.id);
        if (window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 600, 400}, &desktop, 1) != 1) {
            return;
        }
        ok = line.Create(kStyleVisible, kInputAny, Rect{10, 10, 200, 30}, &window, 5) == 1 &&
             multi.Create(kStyleVisible | kEditMultiLine | kEditVScroll, kInputAny, Rect{10, 40, 200, 140}, &window,
                          6) == 1 &&
             digits.Create(kStyleVisible | kEditNoWordCheck, kInputSignedDigits, Rect{10, 150, 200, 170}, &window,
                           7) == 1 &&
             password.Create(kStyleVisible | kEditPassword, kInputAscii, Rect{10, 180, 200, 200}, &window, 8) == 1;
    }

    void Pump() {
        platform::Message msg;
        for (int i = 0; i < 4096 && system.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE); ++i) {
            system.DispatchMessage(msg);
        }
    }
};

// The shell's chat edit, served while no control is targeted: clipboard
// text pasted, then the text typed through the focus-on-character path.
void IntoChatEdit(Desk& desk, const std::u16string& text) {
    CCtrlBase* const focused = CIMMWnd::SetTargetCtrl(nullptr);
    desk.chat = CCtrlEdit{};
    SetIMMTargetEdit(&desk.chat);
    desk.system.SetClipboardText(text);
    desk.backend->InjectMessage(desk.main, platform::WM_PASTE, 0, 0);
    desk.Pump();
    for (char16_t c : text) CIMMWnd::FocusOnChar(&desk.chat, c, 0);
    for (char16_t c : desk.chat.GetText()) {
        if (c < 0x20) std::abort();
    }
    SetIMMTargetEdit(nullptr);
    CIMMWnd::SetTargetCtrl(focused);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Desk desk;
    if (!desk.ok || size < 2) return 0;
    CEdit& edit = *desk.edits[data[0] & 3];
    edit.countUnit = (data[0] >> 2) % 3;
    edit.Clear();
    edit.SetLimitText(data[1] >> 2);
    edit.SetFocus();
    std::u16string text;
    for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    if ((data[1] & 3) == 3) {
        IntoChatEdit(desk, text);
        return 0;
    }
    switch (data[1] & 3) {
        case 0:
            desk.backend->InjectText(desk.main, text);
            break;
        case 1: {
            platform::ImeComposition state;
            state.text = text;
            for (char16_t c : text) state.attributes.push_back(static_cast<uint8_t>(c & 3));
            state.clauses = {0, static_cast<uint32_t>(text.size() / 2), static_cast<uint32_t>(text.size())};
            state.cursor = static_cast<int32_t>(text.size() / 3);
            desk.backend->InjectComposition(desk.main,
                                            platform::GCS_COMPSTR | platform::GCS_COMPATTR | platform::GCS_COMPCLAUSE |
                                                platform::GCS_CURSORPOS,
                                            state);
            desk.Pump();
            edit.DrawComposition();
            platform::ImeComposition done;
            done.result = text;
            desk.backend->InjectComposition(desk.main, platform::GCS_RESULTSTR, done);
            break;
        }
        case 2:
            desk.system.SetClipboardText(text);
            desk.backend->InjectMessage(desk.main, platform::WM_PASTE, 0, 0);
            break;
    }
    desk.Pump();
    edit.Layout();
    const int32_t limit = data[1] >> 2;
    if (limit > 0 && edit.CountedLength() > limit) std::abort();
    for (int32_t i = 0; i < edit.GetLineCount(); ++i) {
        if (edit.Line(i).find(u'\n') != std::u16string::npos) std::abort();
    }
    edit.MoveCaretToEnd();
    edit.DeleteBack();
    edit.MoveCaretLeft();
    edit.DeleteForward();
    return 0;
}
