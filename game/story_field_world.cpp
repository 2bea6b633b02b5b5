/*
 * Connects the story field logic to the running client through the StoryFieldWorld interface. The
 * default implementation forwards each request to a manager, a data table or a window hook, and
 * queries whose source is absent answer with false, 0 or an empty value. One slot owns the current
 * world: GetStoryFieldWorld fills it with the default on first use, and SetStoryFieldWorld swaps
 * it. The window hooks live apart from the world, so they survive a swap and can be registered
 * before or after the world is created.
 */
#include "game/story_field_world.h"

#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/chara_world.h"
#include "data/combat_npc_table.h"
#include "data/monster_npc_tables.h"
#include "data/story_tables.h"
#include "effect/effect_manager.h"
#include "field/navigate_mesh.h"
#include "game/chat_balloons.h"
#include "media/bgm_requests.h"
#include "media/sound_manager.h"
#include "platform/os/clock.h"

namespace {

// The client's own services.
class DefaultStoryFieldWorld final : public StoryFieldWorld {
public:
    uint32_t Now() const override { return platform::TimeGetTime(); }
    int32_t MapKind() const override { return GetCharaWorld().GetMapKind(); }
    // The hook is looked up on every call. Until a window registers it, no capture counts as
    // active.
    bool CaptureActive() const override {
        const auto& hook = GetStoryFieldWindowHooks().captureActive;
        return hook && hook();
    }
    bool OrderListContains(int32_t id) const override {
        const auto& hook = GetStoryFieldWindowHooks().orderListContains;
        return hook && hook(id);
    }
    void RefreshItemWindows() override {
        if (const auto& hook = GetStoryFieldWindowHooks().refreshItemWindows) hook();
    }

    int32_t PlayEffectAtCell(int32_t effectId, int32_t cellX, int32_t cellY) override {
        Vector3 at = GetCharaWorld().CellToWorld(cellX, cellY);
        // The cell gives the horizontal position; the height is then taken from the navigation
        // mesh at that point, so the effect stands on the ground.
        at.y = CNavigateMesh::Current().GetHeightAt(at);
        return CEffectManager::Instance().PlayEffect(effectId, &at, -1.0f, true, nullptr);
    }
    void StopEffect(int32_t instance) override { CEffectManager::Instance().StopEffect(instance); }
    bool IsCellWalkable(int32_t cellX, int32_t cellY) const override {
        return GetCharaWorld().IsCellWalkable(cellX, cellY, false);
    }
    void AddMinimapMarker(int32_t marker, int32_t effectId, int32_t x, int32_t y) override {
        if (const auto& hook = GetStoryFieldWindowHooks().addMinimapMarker) hook(marker, effectId, x, y);
    }

    // The leading :: is needed. Without it the name would resolve to this member, which would call
    // itself without end.
    void PlayBgm(int32_t number) override { ::PlayBgm(number); }
    int32_t CurrentBgm() const override {
        const CCtrl_SndBGM* bgm = CMgr_3DSound::GetInstance().GetBGMControl();
        // Returns 0 as the music id while there is no music control.
        return bgm ? bgm->GetMusicId() : 0;
    }

    bool HasOwnPlayer() const override { return CCharaMngForCli::GetMyPlayer() != nullptr; }
    bool CastCharaExists(int32_t kind, int32_t objectId) const override {
        const CCharaMngForCli* charas = CCharaMngForCli::Get();
        if (charas == nullptr) return false;
        // Kind 0 looks among combat NPCs and any other kind among monsters, so the same object id
        // can give different answers for the two.
        return (kind == 0 ? charas->FindCombatNpc(objectId) : charas->FindMonster(objectId)) != nullptr;
    }
    // The object id is looked up among combat NPCs only; for a monster's id this finds no NPC and
    // answers false.
    bool OwnPlayerNear(int32_t objectId, int32_t range) const override {
        const CCharaMngForCli* charas = CCharaMngForCli::Get();
        const CCharacter* own = CCharaMngForCli::GetMyPlayer();
        if (charas == nullptr || own == nullptr) return false;
        const CCharacter* npc = charas->FindCombatNpc(objectId);
        return npc != nullptr && InRange(own->GetCellX(), own->GetCellY(), npc->GetCellX(), npc->GetCellY(), range);
    }
    // Searches the character maps in index order and returns the first match in range, which need
    // not be the nearest one. The match is on type id, but the result is the object id of that
    // character.
    int32_t FindNpcNear(int32_t npcId, int32_t range) const override {
        const CCharaMngForCli* charas = CCharaMngForCli::Get();
        const CCharacter* own = CCharaMngForCli::GetMyPlayer();
        if (charas == nullptr || own == nullptr) return 0;
        for (int32_t kind = 0; kind < CCharacterManager::kMapCount; ++kind) {
            for (const auto& [id, c] : charas->Map(static_cast<CCharacterManager::MapIndex>(kind))) {
                // Map entries can be null, so the pointer is tested before the type and the
                // distance are read.
                if (c && c->GetTypeId() == npcId &&
                    InRange(own->GetCellX(), own->GetCellY(), c->GetCellX(), c->GetCellY(), range)) {
                    return static_cast<int32_t>(c->GetObjectId());
                }
            }
        }
        return 0;
    }
    void OpenCharaInfoEx1(int32_t kind, int32_t objectId) override {
        if (const auto& hook = GetStoryFieldWindowHooks().openCharaInfoEx1) hook(kind, objectId);
    }
    void OpenCharaInfo(int32_t objectId, int32_t tableId, int32_t kind, int32_t value) override {
        if (const auto& hook = GetStoryFieldWindowHooks().openCharaInfo) hook(objectId, tableId, kind, value);
    }
    void ShowSystemBalloon(const std::u16string& text) override { ShowChatBalloon(0, text, 1, nullptr, 0); }

    bool HasFieldRecord(int32_t fieldId) const override {
        return CStoryFieldContainer::Instance().Find(fieldId) != nullptr;
    }
    StoryCastColumns CastColumns(int32_t fieldId, int32_t index) const override {
        StoryCastColumns out;
        const StoryCaptureRecord* field = CStoryFieldContainer::Instance().Find(fieldId);
        // A missing record or a negative index returns the defaults, id 0 and state -1, which a
        // caller can read as no cast.
        if (field == nullptr || index < 0) return out;
        // Combat NPCs in the eight (id, state) column pairs, monsters in the seven after them.
        if (index < 8) {
            out.npcId = field->listD[index];
            out.npcState = field->listE[index];
        }
        // The two halves have different lengths. Index 7 fills the NPC half and leaves the monster
        // half at its defaults, and from index 8 on both stay at their defaults.
        if (index < 7) {
            out.monsterId = field->listF[index];
            out.monsterState = field->listG[index];
        }
        return out;
    }
    std::u16string MonsterName(int32_t id) const override {
        const MonsterMasterRecord* m = CMonsterContainer::Instance().Find(id);
        return m ? m->name : std::u16string();
    }
    std::u16string CombatNpcName(int32_t id) const override {
        const CombatNpcRecord* n = CCombatNPCContainer::Instance().Find(id);
        return n ? n->name : std::u16string();
    }
    std::vector<StoryCastTalkLine> CastTalk(int32_t fieldId, int32_t kind, int32_t index) const override {
        std::vector<StoryCastTalkLine> out;
        // The table is keyed by bytes, so the range is checked before the casts. Otherwise index
        // 256 would wrap to 0 and return the lines of another cast.
        if (kind < 0 || kind > 255 || index < 0 || index > 255) return out;
        const std::vector<CastRecord>* lines = CStoryFieldCastInfoContainer::Instance().FindCastList(
            fieldId, static_cast<uint8_t>(kind), static_cast<uint8_t>(index));
        if (lines == nullptr) return out;
        // The threshold is narrowed to a signed byte, so a stored 255 arrives as -1.
        for (const CastRecord& r : *lines) out.push_back({r.value3, static_cast<int8_t>(r.value4), r.text});
        return out;
    }
    // An unknown wall set gives an empty list, the same as a set without rectangles. The record's
    // value becomes the effect id of the wall.
    std::vector<StoryWallLine> Walls(int32_t wallSetId) const override {
        std::vector<StoryWallLine> out;
        if (const StoryWall* wall = CStoryFieldWallContainer::Instance().Find(wallSetId)) {
            for (const StoryWallRect& r : wall->rects) out.push_back({r.left, r.top, r.right, r.bottom, r.value});
        }
        return out;
    }
};

// Owns the installed world. It stays null until the first get or set, and becomes null again when
// a null world is installed.
std::unique_ptr<StoryFieldWorld>& StoryFieldWorldSlot() {
    static std::unique_ptr<StoryFieldWorld> world;
    return world;
}

}  // namespace

// The reference is valid until the next SetStoryFieldWorld call, which destroys the object behind
// it, so fetch it again rather than keep it.
StoryFieldWorld& GetStoryFieldWorld() {
    std::unique_ptr<StoryFieldWorld>& world = StoryFieldWorldSlot();
    if (!world) world = std::make_unique<DefaultStoryFieldWorld>();
    return *world;
}

// Takes ownership and destroys the previous world at once. After a null, the next get builds a
// fresh default.
void SetStoryFieldWorld(std::unique_ptr<StoryFieldWorld> world) { StoryFieldWorldSlot() = std::move(world); }

// All hooks start out empty, so code that calls one directly has to test it first, as the default
// world does.
StoryFieldWindowHooks& GetStoryFieldWindowHooks() {
    static StoryFieldWindowHooks hooks;
    return hooks;
}
