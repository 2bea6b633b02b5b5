/*
 * Gives code written against StoryFieldWorld a world held in plain public fields. A test sets the
 * fields that the const queries read, runs the state, then reads the vectors to which the commands
 * append their arguments in call order. Commands influence later answers in just two ways: a
 * started effect uses up an instance number, and PlayBgm changes what CurrentBgm returns. No
 * method clears a recording, so a test that checks several phases has to clear the vectors or
 * allow for the earlier entries.
 */
#pragma once
// A story field world the test controls: its clock, the effects started and
// stopped at cells, the minimap markers, the music, the characters near the
// own player, the windows opened and the tables of the field. The story field
// state and the ancient arch state both run their gimmicks on it.
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/story_field_world.h"
#include "game/story_unit_state.h"

namespace story_world_test {

// Carries no instance number: with nextInstance untouched, entry i of started was given instance
// 10 + i. The defaulted comparison lets a test compare entries or whole vectors.
struct StartedEffect {
    int32_t effectId, x, y;
    bool operator==(const StartedEffect&) const = default;
};

class FakeStoryWorld final : public StoryFieldWorld {
public:
    // Time stands still until the test changes this.
    uint32_t now = 100000;
    int32_t mapKind = StoryUnitState::kMapKindStoryField;
    bool capture = false;
    std::set<int32_t> orderList;
    int32_t itemRefreshes = 0;
    int32_t nextInstance = 10;
    bool effectsFail = false;
    std::vector<StartedEffect> started;
    std::vector<int32_t> stopped;
    // Empty at first, so each cell counts as blocked until the test inserts it.
    std::set<std::pair<int32_t, int32_t>> walkable;
    std::vector<std::array<int32_t, 4>> markers;
    std::vector<int32_t> music;
    int32_t playing = 0;
    bool ownPlayer = true;
    std::set<int32_t> charas;                  // object ids present
    // A missing id and a false entry give the same answer.
    std::map<int32_t, bool> near;              // object id -> own player within range
    std::map<int32_t, int32_t> npcsNear;       // NPC id -> object id
    std::vector<std::pair<int32_t, int32_t>> infoEx;
    std::vector<std::array<int32_t, 4>> infos;
    std::vector<std::u16string> balloons;
    std::set<int32_t> fields{5};
    // 70 and 80 are the ids that CombatNpcName and MonsterName below have names for; other ids get
    // an empty name.
    StoryCastColumns columns{70, 0, 80, 1};
    std::vector<StoryCastTalkLine> talk;
    std::vector<StoryWallLine> walls;

    uint32_t Now() const override { return now; }
    int32_t MapKind() const override { return mapKind; }
    bool CaptureActive() const override { return capture; }
    bool OrderListContains(int32_t id) const override { return orderList.count(id) != 0; }
    void RefreshItemWindows() override { ++itemRefreshes; }
    int32_t PlayEffectAtCell(int32_t effectId, int32_t x, int32_t y) override {
        // A failed start leaves no entry in started and uses up no instance number.
        if (effectsFail) return -1;
        started.push_back({effectId, x, y});
        return nextInstance++;
    }
    // Takes any instance, started or not, so a double stop shows up as a repeated entry.
    void StopEffect(int32_t instance) override { stopped.push_back(instance); }
    bool IsCellWalkable(int32_t x, int32_t y) const override { return walkable.count({x, y}) != 0; }
    void AddMinimapMarker(int32_t d, int32_t effectId, int32_t x, int32_t y) override {
        markers.push_back({d, effectId, x, y});
    }
    void PlayBgm(int32_t number) override {
        music.push_back(number);
        playing = number;
    }
    int32_t CurrentBgm() const override { return playing; }
    bool HasOwnPlayer() const override { return ownPlayer; }
    bool CastCharaExists(int32_t, int32_t objectId) const override { return charas.count(objectId) != 0; }
    // The second argument is ignored: near alone decides, whatever range the caller asks for.
    bool OwnPlayerNear(int32_t objectId, int32_t) const override {
        const auto it = near.find(objectId);
        return it != near.end() && it->second;
    }
    // 0 means no such NPC, so npcsNear must not map to object id 0.
    int32_t FindNpcNear(int32_t npcId, int32_t) const override {
        const auto it = npcsNear.find(npcId);
        return it == npcsNear.end() ? 0 : it->second;
    }
    void OpenCharaInfoEx1(int32_t kind, int32_t objectId) override { infoEx.push_back({kind, objectId}); }
    void OpenCharaInfo(int32_t objectId, int32_t tableId, int32_t kind, int32_t value) override {
        infos.push_back({objectId, tableId, kind, value});
    }
    void ShowSystemBalloon(const std::u16string& text) override { balloons.push_back(text); }
    bool HasFieldRecord(int32_t fieldId) const override { return fields.count(fieldId) != 0; }
    StoryCastColumns CastColumns(int32_t, int32_t) const override { return columns; }
    std::u16string MonsterName(int32_t id) const override { return id == 80 ? u"Wolf" : u""; }
    std::u16string CombatNpcName(int32_t id) const override { return id == 70 ? u"Guard" : u""; }
    std::vector<StoryCastTalkLine> CastTalk(int32_t, int32_t, int32_t) const override { return talk; }
    std::vector<StoryWallLine> Walls(int32_t) const override { return walls; }
};

}  // namespace story_world_test
