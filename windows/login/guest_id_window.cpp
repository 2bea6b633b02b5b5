#include "windows/login/guest_id_window.h"

namespace {

constexpr size_t kGuestTextChars = 32;

std::u16string Cut(const char16_t* text) {
    std::u16string s = text != nullptr ? text : u"";
    if (s.size() > kGuestTextChars) s.resize(kGuestTextChars);
    return s;
}

}  // namespace

void CGuestIDCreateWnd::SetResult(const char16_t* guestId, const char16_t* password) {
    guestId_ = Cut(guestId);
    password_ = Cut(password);
    state_ = 4;
}

void CGuestIDCreateWnd::ResetToInput() { state_ = 0; }

CGuestIDCreateWnd& GetGuestIdWindow() {
    static CGuestIDCreateWnd window;
    return window;
}
