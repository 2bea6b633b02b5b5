/*
 * Creates the own player from the server's entry values and keeps those values beside the
 * character object. One function-local store holds the creation values, the entry values and the
 * reload count. The character manager creates the player first; only when that succeeds are the
 * store and the own player's base information rewritten. This also empties the entry values, so
 * they have to be filled after creation. Later job and level changes go through one helper that
 * applies the same change to both copies of the base information.
 */
#include "chara/my_player_entry.h"

#include <algorithm>
#include <iterator>

#include "chara/chara_manager.h"
#include "chara/mission_state.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "chara/quest_state.h"

namespace {

struct MyPlayerStore {
    MyPlayerCreateValues create;
    MyPlayerEntryValues entry;
    int32_t modelReloads = 0;
};

MyPlayerStore& Store() {
    static MyPlayerStore store;
    return store;
}

// The twelve looks in message order: u8 u8 u8 u16 u8 u16 u8 u16 u8 u8 u8 u8.
void SplitLooks(const std::array<uint16_t, 12>& looks, std::array<uint8_t, 12>* codes8,
                std::array<int16_t, 12>* codes16) {
    // Index i is the same look in both arrays, and the manager is handed both widths. A look of
    // 300 becomes 44 in codes8, which keeps only the low byte, and stays 300 in codes16.
    for (size_t i = 0; i < looks.size(); ++i) {
        (*codes8)[i] = static_cast<uint8_t>(looks[i]);
        (*codes16)[i] = static_cast<int16_t>(looks[i]);
    }
}

}  // namespace

CCharacter* CreateMyPlayerFromEntry(const MyPlayerCreateValues& values) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (!manager) return nullptr;
    std::array<uint8_t, 12> codes8{};
    std::array<int16_t, 12> codes16{};
    SplitLooks(values.looks, &codes8, &codes16);
    // A refusal returns before anything is written, so the store and the own player's values keep
    // their former contents.
    if (!manager->CreateMyPlayer(static_cast<int32_t>(values.objectId), values.name, codes8, codes16,
                                 values.createValue1, values.createValue2, values.createValue3, values.cellX,
                                 values.cellY)) {
        return nullptr;
    }
    MyPlayerStore& s = Store();
    s.create = values;
    s.entry = MyPlayerEntryValues{};
    // The own player's race, form, sex and looks as the entry made them: the
    // item, skill and window rules read them from the own player's values.
    CharaBaseInfo& own = GetOwnPlayerInfo().base;
    own.name = values.name;
    // The values are read back from the character and not from the looks passed in, so they also
    // match when the manager kept a player that already existed.
    if (const CMyPlayerChara* me = manager->GetMyPlayerChara()) {
        const CharaBaseInfo& made = me->GetBaseInfo();
        own.race = made.race;
        own.form = made.form;
        own.sex = made.sex;
        own.hairStyle = made.hairStyle;
        own.hairColour = made.hairColour;
        own.secondHairStyle = made.secondHairStyle;
        own.secondHairColour = made.secondHairColour;
        own.face = made.face;
        own.lateLook = made.lateLook;
        // The job arrives after the entry: a character entered before
        // leaves none behind.
        own.jobId = made.jobId;
        own.dualJobId = made.dualJobId;
        own.jobLevel = made.jobLevel;
        own.firstTierLevel = made.firstTierLevel;
        own.secondTierLevel = made.secondTierLevel;
        own.thirdTierLevel = made.thirdTierLevel;
        own.dualJobLevel = made.dualJobLevel;
        std::copy(std::begin(made.privileges), std::end(made.privileges), std::begin(own.privileges));
    }
    return CCharaMngForCli::GetMyPlayer();
}

namespace {

// Both copies of the own player's base information: the own player's values
// and, once it exists, the own player character's.
template <class Change>
void ChangeOwnBaseInfo(Change change) {
    // The change runs a second time when the character exists, so it must assign values and not
    // add to them. Before creation only this copy receives it.
    change(GetOwnPlayerInfo().base);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr) change(me->GetBaseInfo());
}

}  // namespace

void SetOwnJob(int32_t jobId, int32_t jointJobId) {
    ChangeOwnBaseInfo([&](CharaBaseInfo& base) {
        base.jobId = jobId;
        base.dualJobId = jointJobId;
    });
}

void SetOwnJobLevels(const OwnJobLevels& levels) {
    ChangeOwnBaseInfo([&](CharaBaseInfo& base) {
        base.level = levels.level;
        base.jobLevel = levels.jobLevel;
        base.firstTierLevel = levels.firstTierLevel;
        base.secondTierLevel = levels.secondTierLevel;
        base.thirdTierLevel = levels.thirdTierLevel;
    });
}

void SetOwnClassLevels(const std::array<int16_t, 5>& levels) {
    ChangeOwnBaseInfo([&](CharaBaseInfo& base) {
        base.jobLevel = levels[0];
        base.firstTierLevel = levels[1];
        base.secondTierLevel = levels[2];
        base.thirdTierLevel = levels[3];
        base.dualJobLevel = levels[4];
    });
}

void SetOwnCurrentJobLevel(int16_t level) {
    ChangeOwnBaseInfo([&](CharaBaseInfo& base) {
        // Each copy chooses the field by its own job ids, so a level meant for a new job must come
        // after SetOwnJob.
        if (base.dualJobId > 0) base.dualJobLevel = level;
        else JobTierLevel(base, base.jobId) = level;
    });
}

void ReleaseMyPlayer() {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DeleteMyPlayer();
    MyPlayerStore& s = Store();
    // The reload count is left out of this reset and keeps growing across logouts.
    s.create = MyPlayerCreateValues{};
    s.entry = MyPlayerEntryValues{};
    GetOwnQuestState() = QuestState{};
    GetMissionState() = MissionState{};
}

const MyPlayerCreateValues& GetMyPlayerCreateValues() { return Store().create; }
MyPlayerEntryValues& GetMyPlayerEntryValues() { return Store().entry; }
int32_t GetMyPlayerModelReloads() { return Store().modelReloads; }
void ReloadMyPlayerModel() { ++Store().modelReloads; }
