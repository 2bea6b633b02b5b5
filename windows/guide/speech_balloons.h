#pragma once
// The speech balloons on the screen, drawn from the balloon list each frame
// by the desktop: the character balloons before the windows (windows cover
// them), the announcements and the notices below them after every window.
// Main thread only, inside the interface pass.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One balloon as it is drawn: its frame, the text in its colour and font
// slot, and whether it is the balloon form over a character (with a tail).
struct BalloonDrawing {
    std::array<int32_t, 4> frame{};  // left, top, right, bottom
    std::u16string text;
    uint32_t colour = 0;
    int32_t fontSlot = 2;
    bool tail = false;
};

// What the passes draw, in order (the notices shifted below the last
// announcement); the social-posting capture without its chat option
// shows no character balloons.
std::vector<BalloonDrawing> SpeechBalloonDrawings();
std::vector<BalloonDrawing> AnnouncementAndNoticeDrawings();

void DrawSpeechBalloons();
// The announcements, then the notices.
void DrawAnnouncementsAndNotices();
