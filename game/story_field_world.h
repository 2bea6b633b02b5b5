#pragma once
// What the story field state asks of the world around it: the clock, the map,
// effects, the minimap, music, characters, the tables of the field, and the
// two story field windows. The default world calls the client's own services;
// the windows and the minimap register their parts (StoryFieldWindowHooks)
// when the shell starts. Tests install a world of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A talk line of a cast (story field id, kind, cast index).
struct StoryCastTalkLine {
    int32_t action = 0;
    int8_t threshold = 0;
    std::u16string text;
};

// A wall of a wall set: a cell rectangle and its effect.
struct StoryWallLine {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t effectId = 0;
};

// The cast columns of a story field record for one cast index.
struct StoryCastColumns {
    int32_t npcId = 0;
    int32_t npcState = -1;
    int32_t monsterId = 0;
    int32_t monsterState = -1;
};

class StoryFieldWorld {
public:
    virtual ~StoryFieldWorld() = default;
    virtual uint32_t Now() const = 0;
    virtual int32_t MapKind() const = 0;
    // The another-world capture (flag and capture id) and its order list.
    virtual bool CaptureActive() const = 0;
    virtual bool OrderListContains(int32_t id) const = 0;
    virtual void RefreshItemWindows() = 0;

    // Effects at a map cell (on the ground); the instance id or -1.
    virtual int32_t PlayEffectAtCell(int32_t effectId, int32_t cellX, int32_t cellY) = 0;
    virtual void StopEffect(int32_t instance) = 0;
    virtual bool IsCellWalkable(int32_t cellX, int32_t cellY) const = 0;
    virtual void AddMinimapMarker(int32_t marker, int32_t effectId, int32_t x, int32_t y) = 0;

    virtual void PlayBgm(int32_t number) = 0;
    virtual int32_t CurrentBgm() const = 0;

    // Characters: whether a monster (kind != 0) or combat NPC (kind 0) with
    // the object id exists; whether the own player is within range cells of
    // a combat NPC; the first character of an NPC id within range of the
    // own player (0 none).
    virtual bool HasOwnPlayer() const = 0;
    virtual bool CastCharaExists(int32_t kind, int32_t objectId) const = 0;
    virtual bool OwnPlayerNear(int32_t objectId, int32_t range) const = 0;
    virtual int32_t FindNpcNear(int32_t npcId, int32_t range) const = 0;
    virtual void OpenCharaInfoEx1(int32_t kind, int32_t objectId) = 0;
    virtual void OpenCharaInfo(int32_t objectId, int32_t tableId, int32_t kind, int32_t value) = 0;
    virtual void ShowSystemBalloon(const std::u16string& text) = 0;

    // Tables.
    virtual bool HasFieldRecord(int32_t fieldId) const = 0;
    virtual StoryCastColumns CastColumns(int32_t fieldId, int32_t index) const = 0;
    virtual std::u16string MonsterName(int32_t id) const = 0;
    virtual std::u16string CombatNpcName(int32_t id) const = 0;
    virtual std::vector<StoryCastTalkLine> CastTalk(int32_t fieldId, int32_t kind, int32_t index) const = 0;
    virtual std::vector<StoryWallLine> Walls(int32_t wallSetId) const = 0;
};

// The current world (the default one until a test installs another).
StoryFieldWorld& GetStoryFieldWorld();
// Installs a world (null: back to the default).
void SetStoryFieldWorld(std::unique_ptr<StoryFieldWorld> world);

// The story field windows and the minimap, registered by the windows layer.
struct StoryFieldWindowHooks {
    // The unit window: exists, refresh its title and pictures, refresh all.
    std::function<bool()> unitWindowExists;
    std::function<void()> refreshUnitTitle;
    std::function<void()> refreshUnitWindow;
    // The information window grew a row in a section: it scrolls the section
    // to its end when unfolded (the state's openSections and scrollTop are
    // written back).
    std::function<void(int32_t section)> infoRowAdded;
    // Minimap marker d with an effect at a map cell.
    std::function<void(int32_t marker, int32_t effectId, int32_t x, int32_t y)> addMinimapMarker;
    // Character information windows of casts.
    std::function<void(int32_t kind, int32_t objectId)> openCharaInfoEx1;
    std::function<void(int32_t objectId, int32_t tableId, int32_t kind, int32_t value)> openCharaInfo;
    // The another-world capture and order list.
    std::function<bool()> captureActive;
    std::function<bool(int32_t id)> orderListContains;
    // Item windows redraw their marks (the formation changed).
    std::function<void()> refreshItemWindows;
};
StoryFieldWindowHooks& GetStoryFieldWindowHooks();
