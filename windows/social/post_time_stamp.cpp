/*
 * Puts a picture and a line with the date and time over the bottom-right corner of the desktop.
 * Open builds the text first and then creates the one static window if it is not there yet; Draw
 * reads the text back from the shared state. The text is also the open flag: IsOpen looks at it
 * and not at the window, so Close clears it in each case.
 */
#include "windows/social/post_time_stamp.h"

#include <cstdio>

#include "platform/text/code_page.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kStampStyle = 0x10C00000;
constexpr int32_t kStampPack = 6;
constexpr int32_t kStampFont = 2;
constexpr int32_t kStampTextLeft = 170;
constexpr int32_t kStampTextUp = 30;

struct TimeStampState {
    std::u16string text;
};

TimeStampState& StampState() {
    static TimeStampState state;
    return state;
}

CPostTimeStamp& StampWindow() {
    static CPostTimeStamp window;
    return window;
}

}  // namespace

std::u16string PostTimeStampText(const std::u16string& format, const std::tm& local) {
    // Only the numbers the format asks for, in this order; anything but
    // digits, flags, widths and 'd' after a '%' is printed as it stands.
    std::string pattern = platform::WideToMultiByte(platform::kCodePageUtf8, format).text;
    // snprintf below gets six int values, so the rebuilt pattern may hold at most six conversions,
    // all of them %d; any other '%' is doubled. "%04d/%s" becomes "%04d/%%s" and prints as
    // "2024/%s".
    std::string safe;
    int32_t fields = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            safe += pattern[i];
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && (pattern[j] == '0' || pattern[j] == '-' || (pattern[j] >= '1' && pattern[j] <= '9'))) ++j;
        // At most three flag or width characters may stand before the 'd': in "%04d" it is 3
        // places after the '%', in "%0004d" 5, so that one is printed as text.
        if (j < pattern.size() && pattern[j] == 'd' && fields < 6 && j - i <= 4) {
            safe += pattern.substr(i, j - i + 1);
            ++fields;
            i = j;
        } else {
            safe += "%%";
        }
    }
    // A format without a usable number is replaced as a whole, its plain text included.
    if (fields == 0) safe = "%04d/%02d/%02d %02d:%02d:%02d";
    char text[256];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024 and 03. With fewer
    // than six fields the later values go unused.
    std::snprintf(text, sizeof(text), safe.c_str(), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return platform::MultiByteToWide(platform::kCodePageUtf8, text).text;
}

int32_t CPostTimeStamp::OnCreate() {
    picture_ = std::make_unique<CTextureFile>();
    // A picture that cannot be opened is no error: the pointer is emptied and Draw shows the text
    // alone.
    if (!picture_->OpenFromPack(kStampPack, "ss_COPY.tga")) picture_.reset();
    return CCtrlDialog::OnCreate();
}

void CPostTimeStamp::Draw() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const int32_t right = desktop->rect.right, bottom = desktop->rect.bottom;
    if (picture_ && picture_->IsLoaded()) {
        ImageRecord image{};
        image.texture = picture_.get();
        image.width = picture_->Width();
        image.height = picture_->Height();
        image.source = ImageRect{0, 0, image.width, image.height};
        vanta::DrawImageAt(image, right - image.width, bottom - image.height, 1.0f, 0xFFFFFFFF);
    }
    CdxTexFont* font = vanta::GetTexFont(kStampFont);
    const std::u16string& text = StampState().text;
    if (!font || text.empty()) return;
    const float x = static_cast<float>(right - kStampTextLeft), y = static_cast<float>(bottom - kStampTextUp);
    // Four black copies, one pixel off along the diagonals, make an outline; the white text has to
    // come last to lie on top.
    for (const float dx : {-1.0f, 1.0f}) {
        for (const float dy : {-1.0f, 1.0f}) font->DrawText(x + dx, y + dy, 1.0f, 0xFF000000, text.c_str(), 0);
    }
    font->DrawText(x, y, 1.0f, 0xFFFFFFFF, text.c_str(), 0);
}

void CPostTimeStamp::OnClose() {
    picture_.reset();
    CCtrlDialog::OnClose();
}

void CPostTimeStamp::Open(const std::tm& local) {
    StampState().text = PostTimeStampText(social::Text("GAME_SNS_POSTWND_TIME"), local);
    CPostTimeStamp& window = StampWindow();
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!window.IsCreated() && desktop) {
        // The window has no area of its own, because Draw takes its positions from the desktop's
        // rectangle.
        window.Create(u"", kStampStyle, vanta::Rect{0, 0, 0, 0}, desktop, kWindowId);
        window.layer = 1;
    }
    if (focus && focus != vanta::CCtrlBase::GetFocus() && focus->IsCreated()) focus->SetFocus();
}

void CPostTimeStamp::Close() {
    if (StampWindow().IsCreated()) StampWindow().Destroy();
    StampState().text.clear();
}

bool CPostTimeStamp::IsOpen() { return !StampState().text.empty(); }

const std::u16string& CPostTimeStamp::Text() { return StampState().text; }
