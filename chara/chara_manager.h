#pragma once
// The character manager as the frame uses it.
#include <array>
#include <functional>
#include <list>
#include <vector>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "chara/chara_loader.h"
#include "chara/chara_mng_tables.h"
#include "chara/chara_records.h"
#include "chara/character.h"
#include "chara/player.h"
#include "chara/ring_emblem_cache.h"
#include "engine3d/image_draw.h"
#include "engine3d/math3d.h"
#include "platform/gfx/direct3d.h"
#include "engine3d/render_target.h"
#include "platform/window/geometry.h"

class CCamera;
namespace vanta {
class CCtrlBase;
}
class CCombatNPCContainer;
class CFurnitureContainer;
class CFurnitureRideContainer;
class CIrisCardContainer;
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
    const CFurnitureRideContainer* furnitureRideTable = nullptr;
    const CIrisCardContainer* irisCardTable = nullptr;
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
inline constexpr uint32_t kKindPartnerPets = 0x40000;  // pet kind 23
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

    // The kind map an object id belongs to (null for ids of no map).
    static bool MapOfId(int32_t id, MapIndex* index);
    CharaMap& Map(MapIndex index) { return maps_[index]; }
    const CharaMap& Map(MapIndex index) const { return maps_[index]; }
    static uint32_t MapKindMask(MapIndex index);
    // The first entry of the maps the mask selects (then the window
    // characters whatever the mask), live or not.
    CCharacter* FindByIdAndMask(int32_t id, uint32_t mask) const;
    // Releases and destroys the character; nothing when no selected map holds it.
    virtual void DeleteById(int32_t id, uint32_t mask);
    void RemoveChara(int32_t id, uint32_t mask) { DeleteById(id, mask); }
    // Destroys every character of every map (their jobs cancelled first).
    void DeleteAll();
    // Destroys every character of one map but keep (its jobs cancelled first).
    void ClearMap(MapIndex index, int32_t keep = -1) { EraseFrom(maps_[index], keep); }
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

    // Draws every collision box of the field characters' bodies.
    void DrawCollisionBoxes(uint32_t colour) const;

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

struct CharaFigureRecord;
struct CharaEquipChange;
struct FurnitureRecord;
struct FurnitureLookSource;
class CNPC;
class CPet;
class CRidePet;
class CFurniture;
class CMonster;
struct WindowPreviewEntry;
class CCombatNPC;
class CGolem;
class CTranceChara;

// The NPC table values an NPC is set up from.
struct NpcSetupRecord {
    int32_t objectId = 0;
    std::u16string name;
    std::string typeText;  // decimal
    int32_t directionCode = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    uint8_t notSelectable = 0;
    int32_t pictureId = 0;
    float scale = 1.0f;
    int32_t value3 = 0;
    uint8_t transparency = 0;
    uint8_t displayFlag = 0;
};

// One guide marker of the field: its effect instance, whether it shows and
// the cell it points at.
struct GuideMarker {
    int32_t effectId = -1;
    uint8_t shown = 0;
    int32_t cellX = -1;
    int32_t cellY = -1;
};

// One timed item of the bonus display.
struct TimedItem {
    int32_t kind = 0;
    int32_t itemId = 0;
    std::u16string text;  // at most 255 characters
    uint32_t startTime = 0;
    int32_t duration = 0;  // seconds
};

// A cache of characters kept loaded for the map's monsters or combat NPCs.
template <typename T>
struct CharaModelCache {
    std::vector<int32_t> ids;
    std::vector<std::unique_ptr<T>> charas;
    int32_t state = 0;  // 2 once dressed
    bool set = false;   // the server has named the pool (even empty)
};

// The client's character manager: one per character task, reached through
// Get(). It keeps the own player and every field character in its kind
// maps, creates them on demand, updates them each frame, commits their
// finished loads after the 3D passes and draws them in the character pass.
class CCharaMngForCli : public CCharacterManager {
public:
    static constexpr int32_t kVisibleMax = 512;
    static constexpr int32_t kPlacementFurnitureId = -1000;
    static constexpr int32_t kEmbeddedCombatNpcId = -2000;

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

    ~CCharaMngForCli() override;

    // ---- finders (live characters only) ----
    CCharacter* FindChara(int32_t id) const;
    // -1000 and -2000 answer the embedded characters; other ids the masked
    // search (live or not).
    CCharacter* FindCharaVirtual(int32_t id, uint32_t mask) const;
    CPlayer* FindPlayer(int32_t id) const;
    CPlayer* FindOtherPlayer(int32_t id) const;
    CClientBaseChara* FindMonster(int32_t id) const { return FindLive(kMonsters, id); }
    CClientBaseChara* FindNpc(int32_t id) const { return FindLive(kNpcs, id); }
    CClientBaseChara* FindPet(int32_t id) const { return FindLive(kPets, id); }
    CClientBaseChara* FindGolem(int32_t id) const { return FindLive(kGolems, id); }
    // Also furniture that is not live while it is findable while inactive.
    CClientBaseChara* FindFurniture(int32_t id) const;
    CClientBaseChara* FindRidePet(int32_t id) const { return FindLive(kRidePets, id); }
    CClientBaseChara* FindCombatNpc(int32_t id) const { return FindLive(kCombatNpcs, id); }
    CPlayer* FindPlayerByCharaId(int32_t charaId) const;
    // The first live pet (id above 0) of that kind whose owner's object id
    // or character id is ownerId.
    CPet* FindPetOfOwner(int32_t ownerId, uint8_t petKind) const;
    // The player whose sign board contains the point (none while the
    // sign-board comments setting is on).
    CPlayer* FindSignBoardPlayerAt(int32_t x, int32_t y, int32_t excludedId) const;
    // Window characters by their fixed ids.
    CCharacter* FindWindowCharaById(int32_t id) const;
    CCharacter* FindFirstPreviewChara() const { return FindWindowCharaById(310000); }
    CCharacter* FindPreviewChara2() const { return FindWindowCharaById(310001); }
    CCharacter* FindHairBinderChara(int32_t index) const { return FindWindowCharaById(320000 + index); }
    CCharacter* FindSharedPreviewChara() const { return FindWindowCharaById(320005); }
    CCharacter* FindFaceChangeChara() const { return FindWindowCharaById(320007); }
    CCharacter* FindFaceBinderChara(int32_t index) const { return FindWindowCharaById(320008 + index); }
    CCharacter* FindPreviewChara12() const { return FindWindowCharaById(320012); }
    CCharacter* FindLoadingModelChara() const { return FindWindowCharaById(320013); }
    CCharacter* FindItemInfoChara() const { return FindWindowCharaById(320014); }
    CCharacter* FindEquipChara1() const { return FindWindowCharaById(320015); }
    CCharacter* FindEquipChara2() const { return FindWindowCharaById(320016); }
    CCharacter* FindPartnerTalkChara() const { return FindWindowCharaById(320017); }
    CCharacter* FindLookChangeChara() const { return FindWindowCharaById(320018); }
    CMyPlayerChara* GetMyPlayerChara() const { return myPlayer_; }
    int32_t GetMyPlayerId() const { return myPlayerId_; }
    CFurniture& GetPlacementFurniture() { return *placementFurniture_; }
    CCombatNPC& GetEmbeddedCombatNpc() { return *embeddedCombatNpc_; }

    // ---- on-demand creation ----
    // The character under id in the map (its queued jobs cancelled, a
    // running one waited for) cast to the kind, or a new one entered there;
    // null when the entry is of another kind.
    CPlayer* GetOrCreatePlayer(CharaMap& map, int32_t id);
    CNPC* GetOrCreateNpc(CharaMap& map, int32_t id);
    CMonster* GetOrCreateMonster(CharaMap& map, int32_t id);
    CPet* GetOrCreatePet(CharaMap& map, int32_t id);
    CRidePet* GetOrCreateRidePet(CharaMap& map, int32_t id);
    CGolem* GetOrCreateGolem(CharaMap& map, int32_t id);
    CTranceChara* GetOrCreateTranceChara(CharaMap& map, int32_t id);

    // ---- creation from records ----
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
    // The creators of the appearance records: get or create the character
    // in its kind map, reset it, copy the record, give it its look, place it
    // on its cell facing the record's direction and fade it in. A record
    // whose id is not of the kind or whose cell lies off the field is
    // dropped with a log line (false).
    bool CreateOtherPlayer(const OtherPlayerRecord& record);
    bool CreateMonster(const MonsterRecord& record);
    bool CreateCombatNpc(const CombatNpcRecordIn& record);
    bool CreatePet(const PetRecord& record);
    bool CreateGolem(const GolemRecord& record);
    // The ride pet of an item for a rider: its new object id, or 0.
    int32_t CreateRidePet(int32_t itemId, int32_t colour, int32_t riderId, const Vector3& position,
                          float degrees);
    bool CreateTranceChara(int32_t id, int32_t partnerId, int32_t pictureOverride, int32_t itemId);
    // The map's NPCs that appear from the start; false when a held map
    // change came first (it is posted then and nothing is created).
    bool CreateMapNpcs(int32_t mapId);
    // NPCs the server shows (game messages 1503, 1504 and the NPC lists).
    bool AppearNpc(int32_t npcId);
    bool AppearNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode, int32_t motion);
    bool ShowNpc(int32_t npcId);
    bool ShowNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode, int32_t motion);
    bool HasNpc(int32_t npcId) const { return Map(kNpcs).contains(npcId); }
    bool ChangeNpcFigure(int32_t npcId, int32_t pictureId);
    // Prepares the map's cached monster and combat NPC models.
    void PrepareMonsterModelCache();
    void PrepareCombatNpcModelCache();
    // The map-change counter of game message 8200 and its held event (a
    // 20-byte record).
    void NoteMapChangeEvent(const uint8_t* record, size_t size);
    int32_t GetMapChangeCounter() const { return mapChangeCounter_; }

    // ---- deletion jobs (the character goes when the job runs; a record
    // showing it again first cancels the job) ----
    void DeleteOtherPlayerData(int32_t id);
    void DeleteMonsterData(int32_t id);
    void DeletePetData(int32_t id, int32_t keep);
    void DeleteGolemData(int32_t id);
    void DeleteNPCFromSvrOrder(int32_t id);
    void DisappearNpc(int32_t npcId) { DeleteNPCFromSvrOrder(npcId); }
    void DeleteRidePetData(int32_t id);
    void DeleteTranceCharaData(int32_t id);
    void DeleteSoulCharaData(int32_t id);
    // Immediate deletions.
    void DeleteCombatNpc(int32_t id);
    void HideFurniture(int32_t id);
    void ReleaseRidePetOf(CClientBaseChara* chara);
    // Mass deletions (the map change, the server change, the task's end).
    void DeleteAllMonsters();
    void DeleteAllNpcs();
    void DeleteAllOtherPlayers();
    void DeleteAllPets();
    void DeleteAllGolems();
    void DeleteAllFurniture();
    void DeleteAllRidePets(bool all);
    void DeleteAllCombatNpcs();
    void DeleteAllSoulCharas();
    void DeleteAllTranceCharas();
    void ClearVisibleList() {
        visible_.fill(nullptr);
        visibleCount_ = 0;
    }
    // Nulls the character's entries of the hover list (the count stays).
    void NullHoverPick(const CCharacter* chara);
    // Whether id is the own player's pet (its information plate outlives a
    // monster or combat NPC of that id).
    bool IsOwnPetId(int32_t id) const;
    bool IsRidePetSlotUsed(int32_t slot) const {
        return slot >= 0 && slot < kRidePetSlots && ridePetSlots_[static_cast<size_t>(slot)] != 0;
    }
    static constexpr int32_t kRidePetSlots = 10000;

    // ---- removal ----
    void RemoveAllPlayers();  // every player but the own one
    void RemoveAllMonsters() { ClearMap(kMonsters); }
    void RemoveAllPets() { ClearMap(kPets); }
    void RemoveAllGolems() { ClearMap(kGolems); }
    void RemoveAllCombatNpcs() { ClearMap(kCombatNpcs); }
    void RemoveAllSoulCharas() { ClearMap(kSoulCharas); }
    void RemoveAllTranceCharas() { ClearMap(kTranceCharas); }
    void RemoveAllNpcs() { ClearMap(kNpcs); }
    void RemoveAllRidePets() { ClearMap(kRidePets); }
    void DeleteMyPlayer();
    // The map change: every character but the own player goes, with the
    // visible list; the own player stays with its models.
    void MapChangeReset(int32_t serverChange);
    // Logout: the own player and every field character go, with the
    // marker, the hover and visible lists and the timed items; the manager
    // stays for the next login.
    void ResetForLogout();
    // The character task's one-time preparation: the overhead sprites, and
    // the hover state, timed items, level sync and preview slots empty.
    void InitDisplayResources();
    // The own player after a map load: its action dropped, idle, on the
    // cell's centre and facing directionCode x 45 degrees. False without one.
    bool PlaceMyPlayer(int32_t cellX, int32_t cellY, int32_t directionCode);

    // ---- picking and the hover list ----
    // The object id of the nearest player the ray hits, or -1.
    int32_t PickPlayer(const dxRay& ray) const;
    static constexpr int32_t kHoverMax = 64;
    // Adds a character (not null, not listed yet) while fewer than 64 are.
    void AddToHoverPick(CCharacter* chara);
    void ClearHoverPick() { hoverCount_ = 0; }
    // The per-kind candidate tests: the character joins the hover list when
    // it may be picked now and the ray (when given) hits its body.
    void TryPickPlayer(CPlayer* player, const dxRay* ray);
    void TryPickNpc(CNPC* npc, const dxRay* ray);
    void TryPickMonster(CClientBaseChara* chara, const dxRay* ray);  // also combat NPCs
    void TryPickPet(CPet* pet, const dxRay* ray);
    void TryPickGolem(CGolem* golem, const dxRay* ray);
    void TryPickFurniture(CFurniture* furniture, const dxRay* ray);
    // The candidate test of the id's kind on the character the kind's finder gives.
    void AddHoverPickById(int32_t id, const dxRay* ray);
    // Whichever kind the character is.
    void TryPickChara(CCharacter& chara, const dxRay* ray);
    CCharacter* GetHoverPick(int32_t index) const;
    // The object id of entry index, or 0.
    int32_t GetHoverPickId(int32_t index) const;
    int32_t GetHoverPickCount() const { return hoverCount_; }
    // The object id of the first listed character whose kind flags meet the
    // mask; 0 none.
    int32_t FindPickedByKinds(uint32_t mask) const;
    // Offers every pickable character to the ray (the list emptied first
    // with reset, else extended) and sorts the list nearest the camera first.
    void CollectHoverPick(const dxRay& ray, bool reset);
    // Rebuilds the list from the ray over the pickable kinds; the first
    // entry's id, or -1.
    int32_t PickFirstUnderRay(const dxRay& ray);
    // The character the mouse hovers (its name shows in the hover colour).
    int32_t GetHoverTargetId() const { return hoverTargetId_; }
    void SetHoverTargetId(int32_t id) { hoverTargetId_ = id; }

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
    // Replaces the hidden-kind mask and replays every player's motion so it
    // takes effect at once; nothing when the mask does not change.
    void SetPlayerMotionFlags(uint32_t mask);
    // The level-sync pair as the game messages give it: 0 the own level-sync
    // id, 1 the partner's (SetLevelSync).
    void SetTargetPair(int32_t first, int32_t second) { SetLevelSync(first, second); }
    int32_t GetTargetPair(int32_t index) const { return (index & 1) == 0 ? levelSyncId_ : petLevelSync_; }

    // ---- the shadow pass ----
    // Renders the casters into the shadow texture (level 0, cleared to
    // transparent white, a one-pixel border left clear) from the shadow
    // camera over the own player, and publishes the shadow matrices; the
    // device's target, viewport and matrices are as before afterwards.
    // False without a device or texture.
    bool RenderShadowMap(const std::shared_ptr<platform::gfx::Texture>& target, const Vector3* light);
    // The characters inside the view and the shadow range (by their
    // collision boxes) that may cast a shadow now.
    void CollectShadowCasters(std::vector<CClientBaseChara*>& out) const;
    std::array<dxPlane, 6> ShadowClipPlanes() const;
    void DrawBlobShadows(const std::vector<CClientBaseChara*>& casters);
    void DrawShadowCasters(const std::vector<CClientBaseChara*>& casters);
    void SetBlobTexture(std::shared_ptr<platform::gfx::Texture> texture) { blobTexture_ = std::move(texture); }
    void SetBlobSize(float size) { blobSize_ = size; }

    // ---- window characters (ids 310000..320018 and the preview map's) ----
    // Each creator makes (or reuses) the window character under its fixed
    // id, re-initialises it and dresses it; false when nothing could be
    // allocated or the argument names no window character.
    bool CreateBlankChara(int32_t id);  // 320012, 320014..320018
    bool CreateMappedPreviewChara(int32_t key);
    bool CreateLoadingChara();
    bool CreateOwnLookChara(int32_t id);  // 320006, 320007
    bool CreateTryOnChara();
    // The player preview (310000): a copy of the own player (base
    // information, looks and state words) wearing the own equipment in full,
    // its model loaded and shown. It keeps its window id as object id, so
    // nothing that looks for the own player finds the copy.
    bool CreatePlayerPreview();
    bool CreateHairBinderChara(int32_t index, int16_t hairStyle, int16_t secondHairStyle);
    // face -1: the own player's.
    bool CreateFaceBinderChara(int32_t index, int16_t face);
    bool CreatePartsLookChara(bool keepRotation);
    bool CreateTryOnPartsChara();
    bool CreateEquipLookChara();
    bool CreateTryOnSeat();
    // The window closed: its character's pending results are flushed, it is
    // deactivated and its effects stop; it stays for the next opening.
    void ReleaseWindowChara(int32_t id);
    void ReleaseHairBinderChara(int32_t index) { ReleaseWindowChara(320000 + index); }
    void ReleaseFaceBinderChara(int32_t index) { ReleaseWindowChara(320008 + index); }
    void ReleaseMappedPreviewChara(int32_t key);
    // Both try-on characters, then the seat re-initialised.
    void ReleaseTryOnCharas();
    // The try-on pair shows one of its two characters: the furniture seat
    // (310001) with the outfit character (310000) hidden when seat is set,
    // else the reverse; a missing one is skipped.
    void ShowPreviewPair(bool seat);
    // Which of the pair the active try-on window shows (true: the seat), so
    // that a device reset shows the same one again; the windows install it.
    struct TryOnPairHooks {
        std::function<bool()> activeShowsSeat;
    };
    static TryOnPairHooks& TryOnPair() {
        static TryOnPairHooks hooks;
        return hooks;
    }
    // The preview render target's size for a window rectangle: the smallest
    // powers of two not below its width and height.
    static uint32_t PreviewTargetSide(int32_t extent);
    // Creates the preview entry's render target for the rectangle (inserting
    // the entry); false without a device or a format the device accepts.
    bool SetPreviewRenderTarget(int32_t key, const platform::Rect& rect);

    // ---- window preview slots ----
    // One slot: the window character seen through the window's camera into
    // the window's render target, cleared to its colour first.
    struct PreviewSlot {
        const vanta::CCtrlBase* owner = nullptr;  // the window showing the slot
        CCamera* camera = nullptr;
        std::shared_ptr<dxRenderTarget> target;
        int32_t objectId = -1;
        int32_t effectGroup = 0;
        uint32_t clearColour = 0xFF101010;
        uint8_t floor = 0;
    };
    static constexpr int32_t kPreviewSlots = 10;
    // Empties the map and builds the ten slots (ids, groups, colours,
    // floors); their windows attach their cameras and targets.
    void BuildPreviewSlots();
    // A window takes its slot: its control and camera.
    void AttachPreviewSlot(int32_t slot, const vanta::CCtrlBase* owner, CCamera* camera);
    // Slots outside 0..9 are refused.
    void SetPreviewSlot(int32_t slot, const PreviewSlot& preview);
    void ClearPreviewSlot(int32_t slot);
    // The slot's row (character id, effect group, clear colour, floor) put
    // in place when the map lacks it; what a window attached stays.
    void EnsurePreviewSlot(int32_t slot);
    // The slot's render target released (the entry stays).
    void ReleasePreviewSlotTarget(int32_t slot);
    const PreviewSlot* GetPreviewSlot(int32_t slot) const;
    // The live window character of a slot, or null.
    CCharacter* FindWindowChara(int32_t slot) const;
    // Each slot's target cleared to its colour (colour and depth).
    void ClearPreviewSlots();
    // Draws every slot into its target; the characters drawn.
    int32_t DrawPreviewSlots();
    void RenderPreviewSlotShadows();
    void DrawPreviewSlotEffects();
    // Puts the slot's picture on screen: the target's centre at 1:1 in the
    // rectangle (relative to the owner window).
    void DrawPreviewSlot(int32_t slot, const platform::Rect& rect);
    // The slots' device objects go before a reset (sizes and formats kept).
    void ReleasePreviewSlotTargets();
    // After a device reset: each preview slot's target made again at its
    // kept size and formats (released for good when that fails).
    void RecreatePreviewTargets();

    // ---- window previews (drawn into the windows' render targets) ----
    // The shared preview draw: the character (may be null) through the
    // camera, opaque, lit by the preview light; nothing without a camera.
    void DrawPreviewCharacter(CCharacter* chara, CCamera* camera);
    // One registered window preview: its character through its camera.
    void DrawWindowPreview(const WindowPreviewEntry& entry);
    // The preview shadow of one window character into the shadow texture,
    // from the window camera's own shadow camera centred on target.
    void RenderPreviewShadow(CCharacter* chara, CCamera* camera, const Vector3& target, bool draw);
    // One registered window preview's shadow (the entry's shown character,
    // centred on the character of its id).
    void RenderWindowPreviewShadow(const WindowPreviewEntry& entry);
    // The windows' previews in the frame's order, each inside its window's
    // render target (skipped when that cannot be made current); then the
    // slots.
    void DrawWindowPreviews();
    // The windows' preview shadows in the frame's order, then the slots'.
    void RenderWindowPreviewShadows();

    // ---- overhead displays (the 2D pass) ----
    // The name plates of every shown kind, each in the colour of its
    // relation to the own player; nothing without an own player.
    void DrawOverheadDisplays();
    void DrawNamePlate(CClientBaseChara* chara, uint32_t colour);
    // The plates the last DrawOverheadDisplays drew, in drawing order: the
    // character, the name's colour and its left edge and baseline.
    struct DrawnPlate {
        int32_t id = 0;
        uint32_t colour = 0;
        float x = 0;
        float y = 0;
        bool named = false;
    };
    const std::vector<DrawnPlate>& GetDrawnPlates() const { return plates_; }
    // The own plate's tooltip region (the guest mark; off screen at
    // (-1, -1, 0, 0) while the interface is hidden).
    const platform::Rect& GetPlateTipRect() const { return plateTipRect_; }
    // The screen point (pixels, depth in z) above the character's head.
    static Vector3 OverheadScreenPos(const CCharacter& chara, float lift);
    // The furniture's expansion name centred over it (not with the
    // interface hidden, nor in the posting capture without its option).
    void DrawFurnitureName(CFurniture* furniture, uint32_t colour);

    // ---- ring emblems ----
    // The ring's cache entry once its emblem is loaded, else null; the first
    // ask for a ring looks up its newest file and queues the request.
    const RingEmblemEntry* GetRingEmblem(int32_t ringId) { return ringEmblems_.Get(ringId); }
    // The server's answer: loads the ring's file of that version; false
    // without an entry for the ring or when the file does not load.
    bool LoadRingEmblem(int32_t ringId, int32_t version) { return ringEmblems_.Load(ringId, version); }
    void RemoveRingEmblem(int32_t ringId) { ringEmblems_.Remove(ringId); }
    const RingEmblemCache& RingEmblems() const { return ringEmblems_; }

    // ---- gauges and boards over the characters ----
    static constexpr int32_t kOverheadSprites = 44;
    // The 44 overhead sprites from the UI sprite table (missing ones stay
    // empty and draw nothing).
    void LoadOverheadSprites();
    void SetOverheadSprite(int32_t index, const ImageRecord& image);
    // Overhead sprites 12..15 from the worlds of the knight war's groups.
    void LoadKnightWarGroupSprites();
    const ImageRecord& GetOverheadSprite(int32_t index) const {
        return overheadSprites_[static_cast<size_t>(index >= 0 && index < kOverheadSprites ? index : 0)];
    }
    enum class OverheadKind {
        kHpBar, kMpBar, kSpBar, kEpBar, kActionGauge, kCastGauge, kChargeMark, kSignBoard, kStallBoard, kGolemComment,
        kAbyssMatterNotice, kTeamMark, kPlateMark, kRingEmblem, kFurnitureName
    };
    // One element drawn by the last DrawOverheadDisplays: the character,
    // its kind, its rectangle (for a gauge: the frame's left and top and the
    // fill's right and bottom), the fill sprite and the colour.
    struct DrawnOverhead {
        int32_t id = 0;
        OverheadKind kind = OverheadKind::kHpBar;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        int32_t fill = 0;
        uint32_t colour = 0;
    };
    const std::vector<DrawnOverhead>& GetDrawnOverheads() const { return overheads_; }
    // Fill -1 means fill 0.
    void DrawHpBar(CClientBaseChara* chara, int32_t fill);
    void DrawMpBar(CClientBaseChara* chara);
    void DrawSpBar(CClientBaseChara* chara);
    void DrawEpBar(CClientBaseChara* chara);
    void DrawActionGauge(CClientBaseChara* chara);
    void DrawCastGauge(CMyPlayerChara* chara);
    void DrawChargeMarks(CClientBaseChara* chara);
    // The sign board or the stall board (they take turns every 5 seconds
    // when both are wanted); the drawn rectangle becomes the board's hit
    // rectangle.
    void DrawSignBoard(CPlayer* player);
    void DrawGolemShopComment(CGolem* golem);
    // The own player's notice of gained abyss matter until the end time
    // (system milliseconds; the gain message sets both).
    void SetAbyssMatterNotice(int64_t gained, uint32_t endMs) {
        abyssMatterGained_ = gained;
        abyssNoticeEnd_ = endMs;
    }
    void DrawAbyssMatterNotice(CMyPlayerChara* me);
    // The abyss-team mark 0..3 over a pet (others draw nothing).
    void DrawTeamMark(CClientBaseChara* pet, int32_t team);
    bool ShowsSignBoard(const CPlayer* player) const;
    bool ShowsStallBoard(const CPlayer* player) const;
    // The screen point (pixels, depth in z) at a height above the feet.
    static Vector3 AnchorAt(const CCharacter& chara, float height);
    void SetPartnerProtectStage(bool on) { partnerProtectStage_ = on; }

    // ---- device notifications ----
    int32_t RestoreDeviceObjects();
    int32_t InvalidateDeviceObjects();
    int32_t DeleteDeviceObjects();

    // ---- markers, timed items, model caches, level sync ----
    void SetGuide(int32_t shown, int32_t x, int32_t y) { SetMarker(0, 9903, shown, x, y); }
    void SetGuideMarker2(int32_t shown, int32_t x, int32_t y) { SetMarker(1, 1802, shown, x, y); }
    void SetGuideMarker3(int32_t shown, int32_t x, int32_t y) { SetMarker(2, 9959, shown, x, y); }
    // The event navigation's guide arrow: marker 2 at the own player, turned
    // toward the target cell while shown.
    void SetNaviTargetPoint(int32_t shown, int32_t x, int32_t y) { SetGuideMarker2(shown, x, y); }
    const GuideMarker& GetGuideMarker(int32_t index) const { return markers_[static_cast<size_t>(index % 3)]; }
    // Forgets a stopped marker effect so the next setter starts a new one.
    void ResetGuideMarkerEffect(int32_t index) { markers_[static_cast<size_t>(index % 3)].effectId = -1; }
    // Stops the marker's effect (when it runs) and forgets it.
    void StopGuideMarker1() { StopMarker(0); }
    void StopGuideMarker2() { StopMarker(1); }
    void StopGuideMarker3() { StopMarker(2); }
    void AddTimedItem(int32_t kind, int32_t itemId, int32_t startSeconds, int32_t endSeconds);
    // The one timed item held apart from the list (0 none) and the system
    // time in milliseconds when it ends.
    void SetHeldTimedItem(int32_t itemId, uint32_t endMs) {
        heldTimedItem_ = itemId;
        heldTimedItemEnd_ = endMs;
    }
    // The bonus key under which the held timed item is shown.
    static constexpr int32_t kHeldTimedItemKind = 99999999;
    // The held timed item while it runs at now (an item the table knows,
    // its end still ahead): kind 99999999, its id, its description with
    // line breaks and its whole seconds left as the duration.
    std::optional<TimedItem> RunningHeldTimedItem(uint32_t now) const;
    // Hands every running timed item's remaining seconds to the bonus
    // state window (the held item as kind 99999999); an entry whose time
    // has passed shows 0 and stays at 0. Each frame.
    void UpdateTimedItemTexts();
    using TimedItemTextSink = std::function<void(int32_t kind, int32_t seconds)>;
    static TimedItemTextSink& TimedItemTexts() {
        static TimedItemTextSink sink;
        return sink;
    }
    // Whether the own player carries more than a storage's capacity or
    // more than its total payload; unless quiet, each message shows once
    // until the load is fine again.
    bool IsLoadOver(bool quiet);
    // Lets the next load test show its message again.
    void ResetLoadOverShown() { capacityShown_ = payloadShown_ = false; }
    void RemoveActiveItem(int32_t kind);
    void ClearTimedItemList();
    void UpdateTimedItemFlags();
    const std::list<TimedItem>& GetTimedItems() const { return timedItems_; }
    uint32_t GetTimedItemFlags() const { return timedItemFlags_; }
    void SetMonsterModelCacheIds(const int32_t* ids, int32_t count);
    void SetCombatNpcModelCacheIds(const int32_t* ids, int32_t count);
    void FreeMonsterModelCache();
    void FreeCombatNpcModelCache();
    const CharaModelCache<CMonster>& GetMonsterModelCache() const { return monsterCache_; }
    const CharaModelCache<CCombatNPC>& GetCombatNpcModelCache() const { return combatNpcCache_; }
    // Stores the level-sync values and refreshes the status windows.
    void SetLevelSync(int32_t ownSyncId, int32_t petSyncValue);
    int32_t GetLevelSyncId() const { return levelSyncId_; }
    int32_t GetPetLevelSync() const { return petLevelSync_; }
    // Plays an effect on the character found by id; the own player keeps
    // the instance id.
    void PlayEffectOnChara(int32_t id, int32_t effectId);

    // ---- the manager's tables ----
    CharaMngTables& MngTables() { return mngTables_; }
    const CharaMngTables& MngTables() const { return mngTables_; }
    // The own player may attack this marked monster with the items it
    // holds (only while no action mode is chosen).
    bool IsMarkMonsterTarget(int32_t monsterId) const;
    // The own player's current skill (action mode 1) or item (mode 3) may
    // target this marked monster.
    bool IsSmarkMonsterTarget(int32_t monsterId) const;
    // The own player's current skill (action mode 1) may target the listed
    // combat NPC in this state.
    bool IsSmarkCombatNpcTarget(int32_t combatNpcId, int32_t stateValue) const;

    // ---- appearance and equipment changes ----
    // The whole appearance record of a player, pet, partner, monster or
    // combat NPC; nothing for a null record, another kind or an absent
    // character.
    void ApplyCharaFigure(const CharaFigureRecord* record);
    void ApplyFigureBase(const CharaFigureRecord& record);
    void ApplyCharaEquip(const CharaEquipChange& change);
    void ChangeFace(int32_t id, int16_t face);
    void PlayCharaMotion(int32_t id, int32_t motion, int32_t loopWord, int32_t speedTenths);
    // The motion that fits the character's state after a look change
    // (kind 0 player, 1 pet, 2 monster, 3 partner, 4 combat NPC).
    void RestoreStateMotion(CClientBaseChara& chara, uint16_t motion, uint8_t sitState, int32_t kind);
    // The number of motion id's file in the character's weapon motion
    // table (0 when the table has none).
    int32_t GetWeaponMotionNumber(const CClientBaseChara& chara, int32_t motionId) const;

    // The windows that show the own player's look (the equipment window's
    // and the look-change window's preview characters) and the bait
    // window that follows a fishing rod in equipment slot 14; the windows
    // install them.
    struct OwnLookWindowHooks {
        // The equipment window's controls and its preview character.
        std::function<void()> refreshEquipWindow;
        // The look-change window's preview character.
        std::function<void()> refreshLookChangePreview;
        std::function<void(bool open)> baitEquipWindow;
    };
    static OwnLookWindowHooks& OwnLookWindows() {
        static OwnLookWindowHooks hooks;
        return hooks;
    }
    int32_t GetOwnLookRefreshCount() const { return ownLookRefreshes_; }

    // ---- soul characters ----
    // A player's soul character under id from the soul item's rows; false
    // when the item or its soul row is missing.
    bool CreateSoulChara(int32_t id, int32_t soulItemId);
    CClientBaseChara* FindSoulChara(int32_t id) const { return FindLive(kSoulCharas, id); }
    CClientBaseChara* FindTranceChara(int32_t id) const { return FindLive(kTranceCharas, id); }

    // ---- furniture ----
    // A furniture character from its placement (the furniture map's entry
    // of the object id is reused): dressed from its furniture.csv row and
    // its item's kind (or as the monster or card it shows), placed, turned
    // on its three angles and faded in. False for an object id at or below
    // 0 (with a log line) or a partner figure without a partner.
    bool CreateFurniture(const FurniturePlacementRecord& record);
    // The object beside a booth: the booth clerk of an NPC (or an inactive
    // companion object for NPC 0), findable while inactive.
    bool CreateFurnitureNpc(int32_t id, int32_t npcId, int16_t x, int16_t y, int16_t z, int16_t direction,
                            int16_t motion, int32_t placed);
    // A farm plot showing its crop's picture (inactive for picture 0).
    bool CreateFarmPlot(int32_t id, int32_t pictureId, int16_t x, int16_t y, int16_t z, int16_t direction,
                        int16_t motion);
    // Look changes of present furniture (absent ids: nothing).
    void SetAttractionLook(int32_t id, int32_t pictureId);
    void SetBoothLook(int32_t id, int32_t pictureId);
    void SetFurnitureNpcLook(int32_t id, int32_t npcId);
    // Every piece of the item leaves the field (kept in the map).
    void HideFurnitureOfItem(int32_t itemId);
    // The castle (item kind 37) last created, to show it again.
    struct CastleMemory {
        int32_t itemId = 0;
        int32_t placed = 0;
        int16_t x = 0, z = 0, direction = 0;
    };
    const CastleMemory& GetCastleMemory() const { return castleMemory_; }
    // The housing windows the furniture code refreshes and feeds; the
    // windows install them.
    struct FurnitureWindowHooks {
        std::function<void()> refreshList;
        std::function<void(float height)> placementHeight;
        std::function<void(int32_t p1, int32_t p2, int32_t p3)> placementValues;
    };
    static FurnitureWindowHooks& FurnitureWindows() {
        static FurnitureWindowHooks hooks;
        return hooks;
    }

    // ---- placement previews ----
    // The placing furniture dressed as the item about to be placed, at the
    // point, half transparent and pulsing; false without a furniture.csv
    // row or for a partner figure without a partner.
    bool StartFurniturePlacement(int32_t itemId, int32_t cardId, const Vector3& position, int32_t p1, int32_t p2,
                                 int32_t p3, int32_t ownerValue, int32_t colour);
    // The placing furniture as the figure of mannequin slot 0..4 (its look,
    // scale, equipment and weapons from the slot's record), at the point,
    // half transparent and pulsing. False for another index.
    bool StartMannequinPlacement(int32_t index, const Vector3& position, int32_t p1, int32_t p2, int32_t p3);
    void EndFurniturePlacement();
    // The preview combat NPC of a guardian skill at its level; true when
    // its model has a collision box. False (nothing changed) without the
    // skill entry or for a level outside its range.
    bool StartGuardianPreview(int32_t key1, int32_t skillId, int32_t level);
    void EndGuardianPreview();
    struct PreviewPulse {
        float alpha = 0.85f;
        int8_t direction = 1;
    };
    const PreviewPulse& GetFurniturePulse() const { return furniturePulse_; }
    const PreviewPulse& GetGuardianPulse() const { return guardianPulse_; }
    int32_t GetGuardianMarkerEffect() const { return guardianMarker_; }
    bool IsGuardianPreviewBlocked() const { return guardianBlocked_; }
    void SetGuardianPreviewBlocked(bool on) { guardianBlocked_ = on; }
    // The kind steps of the furniture and the combat NPCs, each followed by
    // its preview's update and pulse (and the guardian marker).
    void UpdateFurniture(float seconds);
    void UpdateCombatNpcs(float seconds);

    // ---- NPC setup and the embedded characters ----
    void SetUpNpc(CNPC* npc, const NpcSetupRecord& record, int32_t cellX, int32_t cellY, int32_t directionCode);
    void DressAsOwnMirror(CNPC& npc) const;
    void DressAsPartnerMirror(CNPC& npc) const;
    void SetPlacementFurniturePos(const Vector3& position);
    void SetPlacementFurnitureAngles(float angleX, float direction, float angleZ);
    void PlaceCombatNpcAt(const Vector3& position);
    void SetCombatNpcAngles(float angleX, float direction, float angleZ);
    void FaceCombatNpc(uint32_t flags);

    // The lock hint flag the server sets: while it is 1 the iris card
    // replace window shows its lock-button hint once (and clears it).
    void SetLockHintFlag(uint8_t flag) { lockHintFlag_ = flag; }
    uint8_t GetLockHintFlag() const { return lockHintFlag_; }

private:
    CCharaMngForCli();
    // The one manager's storage (kept apart from the manager's own code).
    static CCharaMngForCli*& Instance();
    CClientBaseChara* FindLive(MapIndex index, int32_t id) const;
    void AddToVisibleList(CCharacter& chara);
    void UpdateKind(MapIndex index, float seconds);
    void UpdateWindowCharas(float seconds);
    void CheckMarkedTarget();
    void QueueCharacter(CCharacter& chara, dxModelDrawList& list, const Vector3& eye) const;
    void SetMarker(int32_t index, int32_t effect, int32_t shown, int32_t x, int32_t y);
    void StopMarker(int32_t index);
    // Every frame: each shown guide marker stands at the own player, turned
    // towards its target cell; the others are hidden.
    void UpdateGuideMarkers();
    template <typename T>
    void FreeCache(CharaModelCache<T>& cache);
    template <typename T>
    void FillCache(CharaModelCache<T>& cache, const int32_t* ids, int32_t count);
    bool PickBlockedByOwnPlayer(bool blockB) const;
    template <typename Fn>
    void ForEachExtra(Fn&& fn);

    int32_t myPlayerId_ = -1;
    CMyPlayerChara* myPlayer_ = nullptr;
    uint8_t lockHintFlag_ = 0;
    std::unique_ptr<CFurniture> placementFurniture_;
    std::unique_ptr<CCombatNPC> embeddedCombatNpc_;
    std::array<CCharacter*, kHoverMax> hover_{};
    int32_t hoverCount_ = 0;
    int32_t hoverTargetId_ = -1;
    std::array<CCharacter*, kVisibleMax> visible_{};
    int32_t visibleCount_ = 0;
    float renderMin_ = 0;
    float renderMax_ = 7;
    CharaModelCache<CMonster> monsterCache_;
    CharaModelCache<CCombatNPC> combatNpcCache_;
    std::array<GuideMarker, 3> markers_{};
    std::list<TimedItem> timedItems_;
    uint32_t timedItemFlags_ = 0;
    int32_t heldTimedItem_ = 0;
    uint32_t heldTimedItemEnd_ = 0;
    bool capacityShown_ = false;
    bool payloadShown_ = false;
    int32_t levelSyncId_ = 0;
    int32_t petLevelSync_ = 0;
    uint32_t hiddenKindMask_ = 0;
    Matrix4 shadowView_;
    std::vector<uint8_t> ridePetSlots_ = std::vector<uint8_t>(kRidePetSlots, 0);
    int32_t mapChangeCounter_ = 0;
    std::vector<DrawnPlate> plates_;
    std::vector<DrawnOverhead> overheads_;
    std::array<ImageRecord, kOverheadSprites> overheadSprites_{};
    bool partnerProtectStage_ = false;
    RingEmblemCache ringEmblems_;
    void DrawPlateMark(const CClientBaseChara& chara, int32_t sprite, float x, float y);
    // The mark drawn its width + 2 left of x; the new x.
    float DrawLeftMark(const CClientBaseChara& chara, int32_t sprite, float x, float y);
    // The player's ring emblem at (x, y) when its texture is loaded.
    bool DrawRingEmblem(const CPlayer& player, float x, float y);
    void SetPlateTipRect(const platform::Rect& rect);
    struct PlateTexts {
        std::u16string name, group, title;
        uint32_t groupColour = 0xFF66FFFF;  // the party colour
    };
    PlateTexts NamePlateTexts(const CClientBaseChara& chara) const;
    platform::Rect plateTipRect_{-1, -1, 0, 0};
    float plateNameRight_ = 0;
    // x: the name's left edge (the marks go leftwards) or the wider of the
    // name's and group line's right edges; y: the marks' line.
    void DrawPlateMarksLeft(const CClientBaseChara& chara, float x, float y);
    void DrawPlateMarksRight(const CClientBaseChara& chara, float x, float y);
    int64_t abyssMatterGained_ = 0;
    uint32_t abyssNoticeEnd_ = 0;
    int32_t AbyssNoticeLift(const CPlayer& player) const;
    void DrawGauge(const CClientBaseChara& chara, OverheadKind kind, const Vector3& at, int32_t top, float fraction,
                   int32_t fill, bool overlay);
    Vector3 BarAnchor(const CClientBaseChara& chara) const;
    void DrawOwnBar(CClientBaseChara* chara, OverheadKind kind);
    void DrawPanel(const platform::Rect& rect, const std::u16string& text, uint32_t colour);
    static platform::Size PanelTextSize(const std::u16string& text);
    // The own-pet steps of a pet's deletion job: effect 8014 where it
    // stood and the equipment window's pet place (keep 0 clears it).
    void OwnPetLeaves(CPet& pet, int32_t keep);
    void DrawOwnerDisplays();
    void DrawOtherPlayerDisplays(CPlayer& player);
    // Between two batches of the overhead pass: the texts recorded so far
    // go into the 2D list, which is flushed with the textures of stages 0..3
    // unbound and the default states set again, and recording goes on.
    void ResetOverheadStates();
    std::map<int32_t, PreviewSlot> previewSlots_;
    std::shared_ptr<platform::gfx::Texture> blobTexture_;
    float blobSize_ = 32.0f;
    bool IsPlateShown(const CClientBaseChara& chara) const;
    bool CastsShadow(const CClientBaseChara* chara, uint32_t hiddenBit, const std::array<dxPlane, 6>& planes) const;
    std::array<uint8_t, 20> heldMapChange_{};
    CharaMngTables mngTables_;
    void ApplyRidePetLook(CRidePet& pet, int32_t itemId, int32_t colour);
    void ApplyFigureTexts(CPlayer& player, const CharaFigureRecord& record);
    void ChangeFigureRidePet(CClientBaseChara& chara, uint32_t rideItem, uint8_t colour);
    void DropRidePet(CClientBaseChara& chara);
    void ApplyEquipTo(CClientBaseChara& chara, const CharaEquipChange& change);
    void FollowFishingRod();
    void RefreshOwnLookWindows();
    int32_t ownLookRefreshes_ = 0;
    bool releasing_ = false;
    template <typename T, typename Steps>
    void PostDeletionJob(MapIndex index, int32_t id, const char* name, Steps steps);
    template <typename Steps>
    void DeleteWholeMap(MapIndex index, Steps steps);
    bool ValidRecord(const char* what, int32_t id, uint32_t kind, int32_t cellX, int32_t cellY) const;
    // A table row's look: the mirror of the own player, the own partner's
    // look, or the row's picture with its weapon table and picture effect.
    // False when a partner mirror finds no partner (the character is left
    // inactive).
    bool ApplyTableLook(CClientBaseChara& chara, int32_t pictureId, uint32_t flags, int32_t weaponTable);
    void ApplyMirrorLook(CClientBaseChara& chara);
    void PlaceRecordChara(CClientBaseChara& chara, int32_t cellX, int32_t cellY, int32_t direction);
    bool ShowNpcFromRow(int32_t npcId, const int32_t* cell, int32_t directionCode, int32_t motion, bool alwaysFade);
    // ---- furniture ----
    CFurniture* FurnitureInMap(int32_t id) const;
    void ApplyFurnitureKind(CFurniture& furniture, int32_t itemId);
    bool DressFurniture(CFurniture& furniture, const FurnitureRecord& row, const FurnitureLookSource& source);
    void DressNormalLook(CFurniture& furniture, const FurnitureRecord& row, const FurnitureLookSource& source);
    bool DressFigureLook(CFurniture& furniture, bool placing);
    // The look of the partner in the own equipment place 18 (its scale,
    // picture, picture effect and, when asked, its weapon table); without
    // one the character is left inactive and the answer is false.
    bool DressPartnerMirror(CClientBaseChara& chara, bool withWeaponTable);
    static int32_t UnitLevelPicture(int32_t key);
    void ApplyFurnitureNpcRow(CFurniture& furniture, int32_t npcId);
    void ShowPlacingFurniture(const Vector3& position, int32_t p1, int32_t p2, int32_t p3);
    void RefreshFurnitureList();
    void PulsePreview(CClientBaseChara& preview, PreviewPulse& pulse, float seconds);
    void UpdateGuardianMarker();
    CastleMemory castleMemory_;
    PreviewPulse furniturePulse_;
    PreviewPulse guardianPulse_;
    int32_t guardianMarker_ = 0;
    bool guardianBlocked_ = false;
};

// A model name with its colour suffix replaced: cut before the last "_",
// then "_%02d" of the colour.
std::string ColourVariantName(const std::string& name, int32_t colour);

// Whether the character frame is running (set by the manager's control).
bool& CharaFrameRunning();

// The plain lookup of an id in a kind map; out untouched when absent.
bool FindCharaInMap(const CCharacterManager::CharaMap& map, int32_t id, CCharacter** out);

// The creation family's rule: the character under id (its queued jobs
// cancelled, a reload running on a worker waited for, since the caller
// rewrites the character next) cast to T, or a new T entered under id; null
// when the entry is of another kind or nothing could be allocated.
template <typename T>
T* GetOrCreateInMap(CCharacterManager::CharaMap& map, int32_t id) {
    CCharacter* found = nullptr;
    if (FindCharaInMap(map, id, &found)) {
        CancelCharaJobs(found, true);
        return dynamic_cast<T*>(found);
    }
    std::unique_ptr<T> made(new (std::nothrow) T());
    if (made == nullptr) return nullptr;
    T* raw = made.get();
    map.emplace(id, std::move(made));
    return raw;
}

// The character manager's steps before and after the 3D passes.
void CharaMngPreDraw();
void CharaMngPostDraw();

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
// The PvP level mark (overhead sprite 23..26) of a player of level k
// against the own level o.
int32_t PvpLevelMark(int32_t k, int32_t o);

// The angles (degrees) of n charge marks on their three-quarter ring, from
// -135 on in whole-degree steps; one mark sits at -135.
std::vector<float> ChargeMarkAngles(int32_t marks);

// The golem figure the logout shows hopping out of the player: a model
// built from a picture's parts description.
class CLogoutGolem : public CCharacter {
public:
    void ApplyPartsDesc(const std::u16string& parts) { parts_ = parts; }
    // Builds the model from the parts description; false without one.
    // Building from the description is not done yet: the golem has a model
    // only when its parts were given to it, and says so otherwise.
    bool ReloadModel();
    // Lets go of the model.
    void Release() override { modelLoaded_ = false; }
    bool IsModelLoaded() const { return modelLoaded_; }
    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    void SetYawDegrees(float degrees) { yaw_ = degrees; }
    float GetYawDegrees() const { return yaw_; }
    // Per-frame update of the model's animation.
    void Update(float) override {}

private:
    std::u16string parts_;
    bool modelLoaded_ = false;
    float scale_ = 1.0f;
    float yaw_ = 0;
};
