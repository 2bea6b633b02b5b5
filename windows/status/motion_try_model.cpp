/*
 * Works out what a motion preview shows and how a result is answered, leaving the drawing to its
 * caller. BuildMotionTryList gives the numbers to step through, WrapMotionTryIndex moves within
 * them, and DescribeMotionTry turns the chosen index into a record and button states.
 */
#include "windows/status/motion_try_model.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/motion_tables.h"

std::vector<int32_t> BuildMotionTryList(const CMotionContainer& table, int32_t motionSet) {
    std::vector<int32_t> motions;
    for (int32_t k = 0; k < CMotionContainer::kLists; ++k) {
        for (const MotionEntry& e : table.List(k)) {
            // A set of 0 or less takes every entry, in table order.
            if (motionSet <= 0 || e.itemId == motionSet) motions.push_back(e.number);
        }
    }
    return motions;
}

int32_t WrapMotionTryIndex(int32_t index, int32_t delta, int32_t size) {
    if (size <= 0) return 0;
    // The remainder keeps the sign of the dividend: index 0, delta -1 and size 5 give -1, which
    // becomes 4.
    const int32_t next = (index + delta) % size;
    return next < 0 ? next + size : next;
}

MotionTryShown DescribeMotionTry(const CMotionContainer& table, int32_t mode, const std::vector<int32_t>& motions,
                                 int32_t index, const std::function<bool(int32_t)>& isOwned) {
    MotionTryShown shown;
    const bool learn = mode == kMotionTryLearnMode;
    shown.okShown = learn;
    shown.cancelAtSecond = !learn;
    shown.stepEnabled = motions.size() >= 2;
    // The button layout set above still holds when there is no motion to show.
    if (motions.empty() || index < 0 || index >= static_cast<int32_t>(motions.size())) return shown;
    shown.record = table.FindByNumber(motions[static_cast<size_t>(index)]);
    if (shown.record == nullptr) return shown;
    shown.action = shown.record->iconId;
    shown.loop = shown.record->param != 0;
    // An empty callback counts as not owned.
    shown.learnedShown = isOwned && isOwned(shown.record->number);
    shown.okEnabled = learn && !shown.learnedShown;
    return shown;
}

MotionTryAnswer JudgeMotionTryAnswer(const CMotionContainer& table, int32_t result, int32_t motionId) {
    MotionTryAnswer answer;
    if (result >= -3 && result <= -1) {
        // The number becomes part of the key, so -2 looks up "GAME_MOTIONTRY_ERR-2".
        answer.logLine = LookupTextF("GAME_MOTIONTRY_ERR%d", result);
    } else if (result == 0) {
        answer.close = true;
        // The learned motion's line names it; an id the table lacks writes none.
        if (const MotionEntry* motion = table.FindByNumber(motionId))
            answer.logLine = FillTextArguments(LookupTextF("GAME_MOTIONTRY_ERR0"), {TextArgument::Text(motion->name.c_str())});
    } else if (result == 1) {
        answer.close = true;
    }
    return answer;
}
