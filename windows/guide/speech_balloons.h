#pragma once
// The speech balloons on the screen: the character balloons drawn before
// the windows (so windows cover them), the announcements and the notices
// after every window. The records come from the balloon list (ChatBalloon);
// this only draws them. Main thread only.
#include <cstdint>

#include "platform/window/geometry.h"

struct ChatBalloon;
namespace vanta {
struct FrameImageSet;
}

// The balloon frames: the default set and the four trance sets (trance
// types 0..3), filled from the UI sprites at start-up.
void LoadBalloonFrameSets();
// The default balloon's frame set, which the tooltips take too.
const vanta::FrameImageSet& DefaultBalloonFrameSet();

// Which frame set a character's balloon takes: 0 the default, 1 + type for
// a live character in trance of type 0..3.
int32_t BalloonFrameSetIndex(int32_t speakerId);
// Whether a balloon's rectangle reaches into the screen rectangle.
bool BalloonOnScreen(const ChatBalloon& balloon, const platform::Rect& screen);
// A notice's rectangle: its own moved down by the height of the
// announcement drawn in the same frame.
platform::Rect NoticeRect(const ChatBalloon& notice, const platform::Rect& announcement);

// The three passes in the order the desktop calls them around its windows.
// Each returns the number of balloons drawn.
int32_t DrawSpeechBalloons();
int32_t DrawAnnouncements();
int32_t DrawNotices();
// The rectangle of the last announcement drawn this frame (empty without).
const platform::Rect& LastAnnouncementRect();
