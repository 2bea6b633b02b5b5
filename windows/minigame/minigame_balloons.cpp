/*
 * Stores the room's chat balloons in one shared list and draws a speaker's line in a panel on
 * screen. SetChatBalloon fills the list, AgeChatBalloons counts the times down and drops expired
 * entries, and DrawChatBalloon looks a name up again at each call. A pointer from FindChatBalloon
 * stays good until its balloon is erased or the list is cleared, since list nodes do not move.
 */
#include "windows/minigame/minigame_balloons.h"

#include <algorithm>

#include "services/util/option_accessors.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace minigame_balloons {
namespace {

constexpr float kBalloonBaseMs = 3000.0f;
constexpr int32_t kBalloonWrapWidth = 112;
constexpr int32_t kBalloonLineHeight = 18;
constexpr int32_t kBalloonPadding = 16;
constexpr uint32_t kBalloonColour = 0x80FFFFFF;

std::list<MinigameChatBalloon>& Balloons() {
    static std::list<MinigameChatBalloon> balloons;
    return balloons;
}

// "$R" marks a line break in a chat line.
std::u16string WithLineBreaks(std::u16string text) {
    // The search resumes just past the newline put in, so adjacent markers are both found:
    // "a$R$Rb" becomes a, two newlines, b.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return text;
}

}  // namespace
}  // namespace minigame_balloons

using namespace minigame_balloons;

void SetChatBalloon(const std::u16string& name, const std::u16string& text) {
    // With a character time of 100, a 10-character line stays 10 * 100 + 3000 = 4000 ms. A "$R"
    // marker counts as two characters here, because it is replaced only when drawing.
    const float ms = static_cast<float>(text.size()) * static_cast<float>(GetBalloonCharTime()) + kBalloonBaseMs;
    for (MinigameChatBalloon& b : Balloons()) {
        if (b.name != name) continue;
        b.text = text;
        b.remainingMs = ms;
        return;
    }
    Balloons().push_back({name, text, ms});
}

void AgeChatBalloons(float ms) {
    for (MinigameChatBalloon& b : Balloons()) b.remainingMs -= ms;
    auto& list = Balloons();
    // The test is strict: a balloon at exactly 0 ms lives until the next call that takes time from
    // it.
    const auto gone = std::find_if(list.begin(), list.end(), [](const MinigameChatBalloon& b) { return b.remainingMs < 0.0f; });
    if (gone != list.end()) list.erase(gone);
}

const MinigameChatBalloon* FindChatBalloon(const std::u16string& name) {
    for (const MinigameChatBalloon& b : Balloons()) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

const std::list<MinigameChatBalloon>& MinigameChatBalloons() { return Balloons(); }

void ClearMinigameChatBalloons() { Balloons().clear(); }

void DrawChatBalloon(const std::u16string& name, int32_t centreX, int32_t topY) {
    const MinigameChatBalloon* b = FindChatBalloon(name);
    CdxTexFont* font = vanta::GetTexFont(2);
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (b == nullptr || font == nullptr || set == nullptr || name.empty()) return;
    const std::u16string text = WithLineBreaks(b->text);
    // The text's wrapped box, centred on x with its top at y, then the panel 16 pixels around it.
    const platform::Size size = font->GetWrappedExtent(text.c_str(), kBalloonWrapWidth);
    // Least sizes keep the panel from collapsing on an empty line. For a text 100 wide and centreX
    // 300, left is 250 and the panel spans 234 to 366.
    const int32_t width = std::max<int32_t>(size.cx, 1);
    const int32_t height = std::max(kBalloonLineHeight, static_cast<int32_t>(size.cy));
    const int32_t left = centreX - width / 2;
    const int32_t panelLeft = left - kBalloonPadding, panelTop = topY - kBalloonPadding;
    const int32_t panelRight = left + width + kBalloonPadding, panelBottom = topY + height + kBalloonPadding;
    vanta::DrawPanelFrame(panelLeft, panelTop, panelRight, panelBottom, *set, false, kBalloonColour);
    vanta::DrawPanelText(*font, panelLeft, panelTop, panelRight, panelBottom, text.c_str(), 0xFF000000, false);
}
