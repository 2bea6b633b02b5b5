/*
 * Ties the lifetime of the selection scene's manager to its task and keeps both the manager and
 * the received notifications in one static state. Creating the task builds the manager and empties
 * the notices, and killing it destroys the manager. The message handler in between stores
 * notifications and ends the task when the connection is lost.
 */
#include "windows/login/chara_select.h"

#include <algorithm>
#include <memory>

#include "app/game_init.h"

namespace {

struct CharaSelectState {
    std::unique_ptr<CCharaSelectManager> manager;
    std::vector<std::pair<int32_t, intptr_t>> notices;
};

CharaSelectState& State() {
    static CharaSelectState state;
    return state;
}

int32_t CharaSelectMessage(TaskNode* task, int32_t message, intptr_t code, intptr_t value) {
    if (message != kTaskMsgNotification) return 0;
    // Stored before the kill below. The kill handler resets only the manager, so the notices, this
    // last one included, stay readable until the next task is created.
    State().notices.emplace_back(static_cast<int32_t>(code), value);
    // A lost connection leaves the selection for the login screen.
    if (code == kCharaSelectMsgConnectionLost) Task_Kill(task);
    return 0;
}

void CharaSelectKill(TaskNode*) { State().manager.reset(); }

}  // namespace

TaskNode* CreateCharaSelectTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagSirk;
    desc.id = kCharaSelectTaskId;
    desc.kill = CharaSelectKill;
    desc.message = CharaSelectMessage;
    TaskNode* task = Task_CreateStarted(desc);
    // The state changes only once the task exists, so a failed creation leaves the previous
    // manager and notices as they were.
    if (task) {
        State().manager = std::make_unique<CCharaSelectManager>();
        State().notices.clear();
    }
    return task;
}

namespace {

TaskNode* FindLive(int32_t id) {
    TaskNode* task = Task_Find(GetRootTask(), kTagSirk, id);
    // A task that is found but already flagged dead counts as absent, so callers do not send
    // messages to a scene that is ending.
    return task && (task->flags & kTaskDead) == 0 ? task : nullptr;
}

}  // namespace

TaskNode* FindCharaSelectTask() { return FindLive(kCharaSelectTaskId); }
TaskNode* FindCharaCreateTask() { return FindLive(kCharaCreateTaskId); }

const std::vector<std::pair<int32_t, intptr_t>>& GetCharaSelectNotices() { return State().notices; }

// The pointer dies with the task, so fetch it anew instead of keeping it.
CCharaSelectManager* GetCharaSelectManager() { return State().manager.get(); }

void CCharaSelectManager::SetCharaList(int32_t count, const char16_t (*names)[19], const CharaListLists& l) {
    count_ = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < 4; ++i) slots_[i] = CharaSlotRecord{};
    for (int32_t i = 0; i < count_; ++i) {
        CharaSlotRecord& s = slots_[i];
        std::copy(names[i], names[i] + 19, s.name);
        s.race = l.race[i];
        s.form = l.form[i];
        s.sex = l.sex[i];
        s.hairStyle = l.hairStyle[i];
        s.hairColor = l.hairColor[i];
        s.hairStyle2 = l.hairStyle2[i];
        s.hairColor2 = l.hairColor2[i];
        s.face = l.face[i];
        s.highRace = l.highRace[i];
        for (int k = 0; k < 3; ++k) s.extras[k] = l.extras[k][i];
        s.job = l.job[i];
        s.mapId = l.mapId[i];
        s.baseLevel = l.baseLevel[i];
        s.jobLevel = l.jobLevel[i];
        for (int k = 0; k < 3; ++k) s.jobLevels[k] = l.jobLevels[k][i];
        s.detailNumber = l.detailNumber[i];
    }
}

void CCharaSelectManager::SetCharaEquipment(int32_t count, const uint32_t* const lists[4]) {
    const int32_t n = std::max(count, 0);
    for (int i = 0; i < 4; ++i) slots_[i].equipment.assign(lists[i], lists[i] + n);
}
