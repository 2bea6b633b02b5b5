#pragma once
// The character manager as the frame uses it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "chara/character.h"
#include "chara/player.h"
#include "engine3d/math3d.h"

class CCombatNPCContainer;
class CFurnitureContainer;
class CItemContainer;
class CMonsterContainer;
class CNPCContainer;
class CPictContainer;

// The game data tables the character code reaches through the manager; set
// while the tables are loaded at start-up.
struct CharaTableRefs {
    const CCombatNPCContainer* combatNpcTable = nullptr;
    const CItemContainer* itemTable = nullptr;
    const CMonsterContainer* monsterTable = nullptr;
    const CNPCContainer* npcTable = nullptr;
    const CPictContainer* pictureTable = nullptr;
    const CFurnitureContainer* furnitureTable = nullptr;
};

// Kind masks of the character maps.
inline constexpr uint32_t kKindOwnPlayer = 0x1;
inline constexpr uint32_t kKindOtherPlayer = 0x2;
inline constexpr uint32_t kKindPlayers = 0x3;
inline constexpr uint32_t kKindMonsters = 0x4;
inline constexpr uint32_t kKindNpcs = 0x8;
inline constexpr uint32_t kKindPets = 0x30;
inline constexpr uint32_t kKindGolems = 0xC0;
inline constexpr uint32_t kKindFurniture = 0x100;
inline constexpr uint32_t kKindRidePets = 0x200;
inline constexpr uint32_t kKindWindowCharas = 0x400;
inline constexpr uint32_t kKindCombatNpcs = 0x200000;
inline constexpr uint32_t kKindSoulCharas = 0x400000;
inline constexpr uint32_t kKindTranceCharas = 0x800000;
inline constexpr uint32_t kKindAll = 0xFFFFFFFFu;

// The kind mask of the map an object id belongs to (0: none).
uint32_t ObjectIdToKindMask(int32_t id);

// The eleven kind maps of characters by object id, and what works on all of
// them: finding, deleting, reloading and ray picking.
class CCharacterManager {
public:
    enum MapIndex {
        kPlayers, kMonsters, kNpcs, kPets, kGolems, kFurniture, kRidePets, kCombatNpcs, kSoulCharas,
        kTranceCharas, kWindowCharas, kMapCount
    };
    using CharaMap = std::map<int32_t, std::unique_ptr<CCharacter>>;

    CCharacterManager() = default;
    virtual ~CCharacterManager() = default;
    CCharacterManager(const CCharacterManager&) = delete;
    CCharacterManager& operator=(const CCharacterManager&) = delete;

    CharaMap& Map(MapIndex index) { return maps_[index]; }
    const CharaMap& Map(MapIndex index) const { return maps_[index]; }
    static uint32_t MapKindMask(MapIndex index);
    // The first entry of the maps the mask selects (then the window
    // characters whatever the mask), live or not.
    CCharacter* FindByIdAndMask(int32_t id, uint32_t mask) const;
    // Releases and destroys the character; nothing when no selected map holds it.
    virtual void DeleteById(int32_t id, uint32_t mask);
    void RemoveChara(int32_t id, uint32_t mask) { DeleteById(id, mask); }
    void DeleteAll();
    void ReloadModels(uint32_t mask);
    // The ray (origin, direction) against the character's body boxes; with
    // nearerOnly a hit must be nearer than *distance, which takes the hit.
    bool RayTest(const CCharacter& chara, const Vector3& origin, const Vector3& direction, float* distance,
                 bool nearerOnly) const;
    // The nearest character of the selected kinds the ray hits.
    CCharacter* PickChara(const Vector3& origin, const Vector3& direction, uint32_t mask, uint32_t* kind,
                          float* distance) const;
    void SetOutlineMode(int32_t mode) { outlineMode_ = mode; }
    int32_t GetOutlineMode() const { return outlineMode_; }
    void SetShadowType(int32_t type) { shadowType_ = type; }
    int32_t GetShadowType() const { return shadowType_; }

protected:
    template <typename Fn>
    void ForEachChara(Fn&& fn) {
        for (CharaMap& map : maps_)
            for (auto& [id, chara] : map) fn(*chara);
    }
    void EraseFrom(CharaMap& map, int32_t keep);

private:
    std::array<CharaMap, kMapCount> maps_;
    int32_t outlineMode_ = 2;
    int32_t shadowType_ = 2;
};

// Receives the queue of the character pass; fills it instead of the kinds.
using CharaDrawCollector = void (*)(dxModelDrawList& list, void* context);

// The client's character manager: one per character task, reached through
// Get(). It keeps the own player, creates players from their records, draws
// the characters in the character pass and commits finished loads.
class CCharaMngForCli : public CCharacterManager {
public:
    static constexpr int32_t kVisibleMax = 512;

    // The manager, null outside the character task's life.
    static CCharaMngForCli* Get() { return Instance(); }
    // Makes the one manager (the character task; tests); false when it exists.
    static bool Create();
    static void Destroy();

    static CharaTableRefs& Tables() {
        static CharaTableRefs tables;
        return tables;
    }
    // The own player, or null before it exists and after logout.
    static CCharacter* GetMyPlayer();
    static void SetMyPlayer(CCharacter* player);
    // The own player's sign-board text, kept by the manager.
    static std::u16string& OwnSignBoardText() {
        static std::u16string text;
        return text;
    }
    // Ring emblems settled at a version (the name plates then use the file
    // of that version); a later version replaces the earlier one.
    static void SetRingEmblem(uint32_t ring_id, uint32_t version);
    // The settled version of the ring's emblem, or nothing.
    static std::optional<uint32_t> RingEmblemVersion(uint32_t ring_id);
    static void ClearRingEmblems();

    ~CCharaMngForCli() override;

    // ---- finders (live characters only) ----
    CCharacter* FindChara(int32_t id) const;
    CCharacter* FindCharaVirtual(int32_t id, uint32_t mask) const { return FindByIdAndMask(id, mask); }
    CPlayer* FindPlayer(int32_t id) const;
    CPlayer* FindOtherPlayer(int32_t id) const;
    CClientBaseChara* FindMonster(int32_t id) const { return FindLive(kMonsters, id); }
    CClientBaseChara* FindNpc(int32_t id) const { return FindLive(kNpcs, id); }
    CClientBaseChara* FindPet(int32_t id) const { return FindLive(kPets, id); }
    CClientBaseChara* FindGolem(int32_t id) const { return FindLive(kGolems, id); }
    CClientBaseChara* FindRidePet(int32_t id) const { return FindLive(kRidePets, id); }
    CClientBaseChara* FindCombatNpc(int32_t id) const { return FindLive(kCombatNpcs, id); }
    CPlayer* FindPlayerByCharaId(int32_t charaId) const;
    CMyPlayerChara* GetMyPlayerChara() const { return myPlayer_; }
    int32_t GetMyPlayerId() const { return myPlayerId_; }

    // ---- creation ----
    // Adds (or refreshes) the player id from its record: name and look
    // codes, the cell's centre, a direction in steps of 45 degrees, the idle
    // motion and a fade-in. False for an id outside the players' range.
    bool AddPlayer(int32_t id, const std::u16string& name, uint8_t race, uint8_t form, uint8_t sex, int16_t hair,
                   int8_t hairColour, int16_t secondHair, uint8_t secondHairColour, int16_t face, int32_t cellX,
                   int32_t cellY, int32_t direction, int32_t seatHostId, int32_t seatIndex);
    // The own player from its entry record (codes 1..12 in record order);
    // true also when it exists already (nothing changes then).
    bool CreateMyPlayer(int32_t id, const std::u16string& name, const std::array<uint8_t, 12>& codes8,
                        const std::array<int16_t, 12>& codes16, uint32_t valueA, uint32_t valueB, uint8_t byte,
                        int32_t cellX, int32_t cellY);
    void DeleteById(int32_t id, uint32_t mask) override;

    // ---- removal ----
    void RemoveAllPlayers();  // every player but the own one
    void RemoveAllMonsters() { Map(kMonsters).clear(); }
    void RemoveAllPets() { Map(kPets).clear(); }
    void RemoveAllGolems() { Map(kGolems).clear(); }
    void RemoveAllCombatNpcs() { Map(kCombatNpcs).clear(); }
    void RemoveAllSoulCharas() { Map(kSoulCharas).clear(); }
    void RemoveAllTranceCharas() { Map(kTranceCharas).clear(); }
    void RemoveAllNpcs() { Map(kNpcs).clear(); }
    void RemoveAllRidePets() { Map(kRidePets).clear(); }
    void DeleteMyPlayer();
    // The map change: every character but the own player goes, with the
    // visible list; the own player stays with its models.
    void MapChangeReset(int32_t serverChange);
    // Logout: the own player and every field character go.
    void ResetAtLogout();
    // The own player after a map load: its action dropped, idle, on the
    // cell's centre and facing directionCode x 45 degrees. False without one.
    bool PlaceMyPlayer(int32_t cellX, int32_t cellY, int32_t directionCode);

    // ---- picking ----
    // The object id of the nearest player the ray hits, or -1.
    int32_t PickPlayer(const dxRay& ray) const;
    // The hover list: up to 64 characters under the mouse, nearest to the
    // camera first. Adding ignores null and characters already listed.
    static constexpr int32_t kHoverMax = 64;
    void AddToHoverPick(CCharacter* chara);
    void ClearHoverPick() { hoverCount_ = 0; }
    // Lists the character when it may be picked now (live, shown, not dead
    // or hidden by its state) and the ray (when given) hits its body.
    void TryPickChara(CCharacter& chara, const dxRay* ray);
    CCharacter* GetHoverPick(int32_t index) const;
    // The object id of entry index, or 0.
    int32_t GetHoverPickId(int32_t index) const;
    int32_t GetHoverPickCount() const { return hoverCount_; }
    // The object id of the first listed character whose kind (1 the own
    // player, 2 other players, else the map's kind mask) meets the mask; 0 none.
    int32_t FindPickedByKinds(uint32_t mask) const;
    // Rebuilds the list from the ray over players, monsters, NPCs, pets,
    // golems and combat NPCs; the first entry's id, or -1.
    int32_t PickFirstUnderRay(const dxRay& ray);

    // ---- frame ----
    void ControlMyPlayer(float seconds);
    const std::array<CCharacter*, kVisibleMax>& VisibleList() const { return visible_; }
    int32_t VisibleCount() const { return visibleCount_; }
    void SetRenderRange(float minimum, float maximum) {
        renderMin_ = minimum;
        renderMax_ = maximum;
    }
    // Swaps every finished load in (once a frame, after the 3D passes).
    void CommitLoadedModels();
    // The character pass: the characters (or what the collector gives)
    // queued with their distances from the camera, then drawn.
    void DrawCharacters(CharaDrawCollector collector, void* context);
    // The shadow camera looking from the light point at the own player (or
    // the origin).
    void PrepareShadowPass(const Vector3& lightPoint);
    const Matrix4& ShadowView() const { return shadowView_; }
    uint32_t GetHiddenKindMask() const { return hiddenKindMask_; }
    void SetHiddenKindMask(uint32_t mask) { hiddenKindMask_ = mask; }
    // The own player's current target pair (object ids; 0 none).
    void SetTargetPair(int32_t first, int32_t second) {
        targetPair_[0] = first;
        targetPair_[1] = second;
    }
    int32_t GetTargetPair(int32_t index) const { return targetPair_[index & 1]; }

private:
    CCharaMngForCli() = default;
    // The one manager's storage (kept apart from the manager's own code).
    static CCharaMngForCli*& Instance();
    CClientBaseChara* FindLive(MapIndex index, int32_t id) const;
    void AddToVisibleList(CCharacter& chara);
    void QueueCharacter(CCharacter& chara, dxModelDrawList& list, const Vector3& eye) const;
    template <typename T>
    T* GetOrCreate(MapIndex index, int32_t id);

    uint32_t KindOf(const CCharacter& chara) const;

    int32_t myPlayerId_ = -1;
    CMyPlayerChara* myPlayer_ = nullptr;
    std::array<CCharacter*, kHoverMax> hover_{};
    int32_t hoverCount_ = 0;
    std::array<CCharacter*, kVisibleMax> visible_{};
    int32_t visibleCount_ = 0;
    float renderMin_ = 0;
    float renderMax_ = 7;
    uint32_t hiddenKindMask_ = 0;
    std::array<int32_t, 2> targetPair_{};
    Matrix4 shadowView_;
};

// The character manager's steps before and after the 3D passes.
void CharaMngPreDraw();
void CharaMngPostDraw();

// The background character loader: stopped (its thread waited for) while
// the device is being reset, allowed to load again afterwards.
class CCharaLoadManager {
public:
    static void StopAndWait();
    static void AllowLoading();
    static bool IsLoadingAllowed();
};

// The characters' model draw list: the models to draw in the next character
// pass with their distances to the camera.
inline constexpr uint32_t kCharaDrawListModels = 100;
inline constexpr uint32_t kCharaDrawListLods = 1000;
class dxModelDrawList;
dxModelDrawList& CharaModelDrawList();
// The translucent characters (fading, below 0.99 opacity) of the next pass 5.
dxModelDrawList& CharaTranslucentDrawList();
inline constexpr float kCharaTranslucentBelow = 0.99f;

// The characters' share of the in-game draw passes.
void DrawCharacters();             // pass 4
void DrawCharactersTranslucent();  // pass 5
void DrawCharactersPass(int32_t pass);  // passes 3 and 10
void DrawNamePlates();             // pass 10, outside loading

// The golem character the logout shows hopping out of the player: a model
// built from a picture's parts description.
class CGolem : public CCharacter {
public:
    void ApplyPartsDesc(const std::u16string& parts) { parts_ = parts; }
    // Builds the model from the parts description; false without one.
    // Building from the description is not done yet: the golem has a model
    // only when its parts were given to it, and says so otherwise.
    bool ReloadModel();
    // Lets go of the model.
    void Release() { modelLoaded_ = false; }
    bool IsModelLoaded() const { return modelLoaded_; }
    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    void SetYawDegrees(float degrees) { yaw_ = degrees; }
    float GetYawDegrees() const { return yaw_; }
    // Per-frame update of the model's animation.
    void Update(float) {}

private:
    std::u16string parts_;
    bool modelLoaded_ = false;
    float scale_ = 1.0f;
    float yaw_ = 0;
};
