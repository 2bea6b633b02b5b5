#pragma once
// The tutorial guide's requests (messages 1554 and 1556): the inputs the
// player is to make, and the markers shown on the screen. Either acts at
// once or, with its deferred flag, waits in the event queue (commands 40
// and 41).
#include <cstdint>

#include "session/message_layout.h"

namespace tutorial_msgs {
struct Codes : wire::u32s<3> {};
struct RowX : wire::u32 {};
struct RowY : wire::u32 {};
struct MouseDrag : wire::u8 {};
struct Deferred : wire::u8 {};
struct Show : wire::u32 {};
struct MarkerId : wire::u8 {};
struct MarkerValues : wire::rep<5, wire::u32> {};  // kind, x, y, a, b
}  // namespace tutorial_msgs

using TutorialGuideRequestMsg = wire::Msg<1554, tutorial_msgs::Codes, tutorial_msgs::RowX, tutorial_msgs::RowY,
                                          tutorial_msgs::MouseDrag, tutorial_msgs::Deferred>;
using TutorialGuideMarkMsg = wire::Msg<1556, tutorial_msgs::Show, tutorial_msgs::MarkerId,
                                       tutorial_msgs::MarkerValues, tutorial_msgs::Deferred>;

int32_t OnTutorialGuide(const RecordView<TutorialGuideRequestMsg>& msg);
int32_t OnTutorialGuideMark(const RecordView<TutorialGuideMarkMsg>& msg);
