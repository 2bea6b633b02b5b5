/*
 * Paints chat balloon records as framed text, in three passes that each walk the same balloon list
 * and pick records by speaker id. Every pass ends in DrawBalloon, which takes its frame from a
 * shared table that LoadBalloonFrameSets must have filled first. DrawAnnouncements also leaves its
 * last rectangle in shared storage, and DrawNotices reads it, so announcements have to be drawn
 * before notices in a frame.
 */
#include "windows/guide/speech_balloons.h"

#include <array>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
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
// Sizes both frame tables and bounds the type check in BalloonFrameSetIndex. Raising it needs
// another entry in the source list, or the new slot silently becomes source 0.
constexpr int32_t kTranceTypes = 4;
// The frame sets the balloons take: a dark panel for the default balloon,
// which the tooltips take too (both write light text on it), and the other
// control frame sets for the trance types. Set 1, a light strip behind the
// windows' dark values, is not a balloon.
constexpr std::array<int32_t, 1 + kTranceTypes> kBalloonFrameSetSources = {3, 4, 5, 6, 3};

std::array<vanta::FrameImageSet, 1 + kTranceTypes>& BalloonSets() {
    static std::array<vanta::FrameImageSet, 1 + kTranceTypes> sets{};
    return sets;
}

platform::Rect& AnnouncementRect() {
    static platform::Rect rect{};
    return rect;
}

platform::Rect RectOf(const ChatBalloon& b) { return platform::Rect{b.frame[0], b.frame[1], b.frame[2], b.frame[3]}; }

platform::Rect ScreenRect() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->GetAbsRect() : platform::Rect{};
}

void DrawBalloon(const platform::Rect& r, int32_t set, bool tail, int32_t font, const ChatBalloon& b) {
    vanta::DrawPanelFrame(r.left, r.top, r.right, r.bottom, BalloonSets()[static_cast<size_t>(set)], tail,
                          kBalloonFrameColour);
    // Without the font the frame is still drawn, just empty.
    if (CdxTexFont* f = vanta::GetTexFont(font)) {
        vanta::DrawPanelText(*f, r.left, r.top, r.right, r.bottom, b.text.c_str(), b.colour, tail);
    }
}

}  // namespace

void LoadBalloonFrameSets() {
    for (size_t i = 0; i < kBalloonFrameSetSources.size(); ++i) {
        const vanta::FrameImageSet* source = vanta::GetFrameImageSet(kBalloonFrameSetSources[i]);
        // Sets are copied by value, so a source missing at load time leaves the default window
        // frame in that slot until the next load.
        BalloonSets()[i] = source != nullptr ? *source : vanta::GetDefaultWindowFrameSet();
    }
}

const vanta::FrameImageSet& DefaultBalloonFrameSet() { return BalloonSets()[0]; }

int32_t BalloonFrameSetIndex(int32_t speakerId) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The cast gives null both for an unknown speaker and for a character of another class; either
    // way the default set is used.
    const auto* chara = manager != nullptr ? dynamic_cast<const CClientBaseChara*>(manager->FindChara(speakerId)) : nullptr;
    if (chara == nullptr || !chara->IsPossessing()) return 0;
    const int32_t type = chara->GetSeatIndex();
    // Type 2 gives index 3, which was loaded from source 6; type -1 or 4 falls back to 0.
    return type >= 0 && type < kTranceTypes ? 1 + type : 0;
}

bool BalloonOnScreen(const ChatBalloon& b, const platform::Rect& screen) {
    const platform::Rect r = RectOf(b);
    // The comparisons are strict, so a balloon whose right edge equals the screen's left edge
    // counts as outside.
    return r.left < screen.right && r.right > screen.left && r.top < screen.bottom && r.bottom > screen.top;
}

platform::Rect NoticeRect(const ChatBalloon& notice, const platform::Rect& announcement) {
    platform::Rect r = RectOf(notice);
    // With an announcement 40 high, a notice at top 100 moves to 140; an empty rectangle moves
    // nothing.
    r.Offset(0, announcement.Height());
    return r;
}

int32_t DrawSpeechBalloons() {
    // The posting screenshot keeps the characters' words out unless the
    // posting options let the chat in.
    if (IsPostingCapture() && GetClientSettings().block.OptionValues[kOptionSnsHideChat] == 0) return 0;
    const platform::Rect screen = ScreenRect();
    int32_t drawn = 0;
    for (const auto& b : ChatBalloonList()) {
        const int32_t id = b->speakerId;
        if (id == kBalloonAnnouncement || id == kBalloonNotice || id == kBalloonLargeAnnouncement) continue;
        if (!BalloonOnScreen(*b, screen)) continue;
        DrawBalloon(RectOf(*b), BalloonFrameSetIndex(id), true, kBalloonFont, *b);
        ++drawn;
    }
    return drawn;
}

int32_t DrawAnnouncements() {
    // Cleared on each pass, otherwise an announcement that has gone would keep pushing the notices
    // down.
    AnnouncementRect() = platform::Rect{};
    int32_t drawn = 0;
    for (const auto& b : ChatBalloonList()) {
        if (b->speakerId != kBalloonAnnouncement && b->speakerId != kBalloonLargeAnnouncement) continue;
        const bool large = b->speakerId == kBalloonLargeAnnouncement;
        DrawBalloon(RectOf(*b), 0, false, large ? kLargeAnnouncementFont : kBalloonFont, *b);
        // With several announcements, the last in list order is the one kept.
        AnnouncementRect() = RectOf(*b);
        ++drawn;
    }
    return drawn;
}

int32_t DrawNotices() {
    int32_t drawn = 0;
    for (const auto& b : ChatBalloonList()) {
        if (b->speakerId != kBalloonNotice) continue;
        DrawBalloon(NoticeRect(*b, AnnouncementRect()), 0, false, kBalloonFont, *b);
        ++drawn;
    }
    return drawn;
}

const platform::Rect& LastAnnouncementRect() { return AnnouncementRect(); }
