#include "windows/guide/speech_balloons.h"

#include "game/chat_balloons.h"
#include "media/sns_manager.h"
#include "services/settings/client_settings.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint32_t kBalloonFrameColour = 0x80FFFFFFu;
constexpr int32_t kBalloonFont = 2;
constexpr int32_t kLargeAnnouncementFont = 3;
constexpr int32_t kBalloonFrameStyle = 1;
constexpr size_t kOptionSnsHideChat = 52;

const vanta::FrameImageSet& BalloonFrames() {
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(kBalloonFrameStyle);
    return set != nullptr ? *set : vanta::GetDefaultWindowFrameSet();
}

bool IsPanelSpeaker(int32_t id) {
    return id == kBalloonAnnouncement || id == kBalloonLargeAnnouncement || id == kBalloonNotice;
}

bool MeetsDesktop(const std::array<int32_t, 4>& f) {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    const platform::Rect d = desktop->GetAbsRect();
    return f[0] < d.right && f[2] > d.left && f[1] < d.bottom && f[3] > d.top;
}

void DrawBalloonDrawings(const std::vector<BalloonDrawing>& drawings) {
    for (const BalloonDrawing& b : drawings) {
        const auto& f = b.frame;
        vanta::DrawPanelFrame(f[0], f[1], f[2], f[3], BalloonFrames(), b.tail, kBalloonFrameColour);
        if (CdxTexFont* font = vanta::GetTexFont(b.fontSlot))
            vanta::DrawPanelText(*font, f[0], f[1], f[2], f[3], b.text.c_str(), b.colour, b.tail);
    }
}

}  // namespace

std::vector<BalloonDrawing> SpeechBalloonDrawings() {
    std::vector<BalloonDrawing> out;
    if (IsPostingCapture() && GetClientSettings().block.OptionValues[kOptionSnsHideChat] == 0) return out;
    for (const auto& r : ChatBalloonList()) {
        if (r == nullptr || r->dead != 0 || IsPanelSpeaker(r->speakerId) || !MeetsDesktop(r->frame)) continue;
        out.push_back(BalloonDrawing{r->frame, r->text, r->colour, kBalloonFont, true});
    }
    return out;
}

std::vector<BalloonDrawing> AnnouncementAndNoticeDrawings() {
    std::vector<BalloonDrawing> out;
    std::array<int32_t, 4> last{};
    for (const auto& r : ChatBalloonList()) {
        if (r == nullptr || r->dead != 0) continue;
        if (r->speakerId != kBalloonAnnouncement && r->speakerId != kBalloonLargeAnnouncement) continue;
        const int32_t font = r->speakerId == kBalloonLargeAnnouncement ? kLargeAnnouncementFont : kBalloonFont;
        out.push_back(BalloonDrawing{r->frame, r->text, r->colour, font, false});
        last = r->frame;
    }
    const int32_t shift = last[3] - last[1];
    for (const auto& r : ChatBalloonList()) {
        if (r == nullptr || r->dead != 0 || r->speakerId != kBalloonNotice) continue;
        const std::array<int32_t, 4> frame{r->frame[0], r->frame[1] + shift, r->frame[2], r->frame[3] + shift};
        out.push_back(BalloonDrawing{frame, r->text, r->colour, kBalloonFont, false});
    }
    return out;
}

void DrawSpeechBalloons() { DrawBalloonDrawings(SpeechBalloonDrawings()); }

void DrawAnnouncementsAndNotices() { DrawBalloonDrawings(AnnouncementAndNoticeDrawings()); }
