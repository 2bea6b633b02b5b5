#pragma once
// The motion preview's rules, without a device: which motions a motion set
// lists, stepping through them, what the window shows for the current one
// (the OK button, the "learned" note, the name, the loop text, the action
// the preview plays) and what a learn answer (7404) does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMotionContainer;
struct MotionEntry;

// Mode 0 learns a motion the server offered; any other mode only previews.
constexpr int32_t kMotionTryLearnMode = 0;
// 7403's motion id when the learn window closed without a choice.
constexpr int32_t kMotionTryNoChoice = 0xFFFF;

// The motion ids of the table's four lists, in list order, whose motion set
// (the item a motion comes from) is the set; a set of 0 or less lists every
// motion.
std::vector<int32_t> BuildMotionTryList(const CMotionContainer& table, int32_t motionSet);
// index + delta wrapped into 0..size-1 (0 for an empty list).
int32_t WrapMotionTryIndex(int32_t index, int32_t delta, int32_t size);

// What the window shows for the motion at the index.
struct MotionTryShown {
    const MotionEntry* record = nullptr;  // null: empty list or an id the table lacks
    bool okShown = false;                 // learn mode only
    bool okEnabled = false;
    bool cancelAtSecond = false;  // preview mode: Cancel takes OK's place
    bool stepEnabled = false;     // previous and next: two motions or more
    bool learnedShown = false;    // "GAME_MOTIONTRY_LEARN"
    int32_t action = 0;           // played on the preview (0 stands)
    bool loop = true;
};
MotionTryShown DescribeMotionTry(const CMotionContainer& table, int32_t mode, const std::vector<int32_t>& motions,
                                 int32_t index, const std::function<bool(int32_t)>& isOwned);

// What a learn answer (7404) does to the open window.
struct MotionTryAnswer {
    bool close = false;
    // The system log's line (empty: none).
    std::u16string logLine;
};
MotionTryAnswer JudgeMotionTryAnswer(const CMotionContainer& table, int32_t result, int32_t motionId);
