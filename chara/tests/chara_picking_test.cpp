// Ray picking over the kind maps, the candidate tests of the hover list and
// the cell line tests.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "chara/chara_hover_target.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/tests/chara_fixture.h"
#include "effect/skill_records.h"
#include "game/player_actions.h"
#include "field/camera.h"
#include "field/ground_attribute.h"

namespace {

// The manager is made for each test and destroyed after it, so a character placed by one test
// cannot stop a ray or a board lookup of the next. The characters belong to its maps, and the
// pointers that Place hands out end with it.
class CharaPicking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCharaMngForCli::Create());
        m_ = CCharaMngForCli::Get();
    }
    void TearDown() override { CCharaMngForCli::Destroy(); }

    // A character with the default box standing at (x, 0, z).
    template <typename T>
    T* Place(CCharacterManager::MapIndex map, int32_t id, float x, float z) {
        // The raw pointer is taken before the move because the map owns the character afterwards.
        // Emplace keeps an entry that already has the id, so an id must be new to its map for the
        // returned pointer to be the stored character.
        auto made = std::make_unique<T>();
        T* chara = made.get();
        chara->SetObjectId(static_cast<uint32_t>(id));
        chara->SetPosition(x, 0.0f, z);
        // The position and the box are both in place before the update, which passes no time, so
        // the update works on the final placement.
        chara->AddCollisionBox(nullptr);
        chara->Update(0.0f);
        m_->Map(map).emplace(id, std::move(made));
        return chara;
    }

    CCharaMngForCli* m_ = nullptr;
};

TEST_F(CharaPicking, TheNearestCharacterOfTheSelectedKindsWins) {
    using M = CCharacterManager;
    // All stand on the x axis at z = 0, from the ride pet at -600 to the NPC at 600, so one ray
    // along x lines them up and the mask decides which of them counts. From x = -1000 the ride pet
    // and the furniture come first, yet the answer is player 2.
    Place<CPlayer>(M::kPlayers, 2, 0, 0);
    Place<CMonster>(M::kMonsters, 10001, 300, 0);
    Place<CMonster>(M::kMonsters, 10002, 300, 0);  // exactly where 10001 stands
    Place<CNPC>(M::kNpcs, 10000001, 600, 0);
    Place<CFurniture>(M::kFurniture, 60001, -300, 0);
    Place<CRidePet>(M::kRidePets, 300001, -600, 0);
    struct Case {
        Vector3 origin;
        Vector3 direction;
        uint32_t mask;
        int32_t id;  // 0: nothing
        uint32_t kind;
    } cases[] = {
        {{-1000, 70, 0}, {1, 0, 0}, kKindAll, 2, 0x3},              // furniture and ride pets are never picked
        {{-1000, 70, 0}, {1, 0, 0}, kKindMonsters, 10001, 0x4},    // a tie keeps the first walked
        {{-1000, 70, 0}, {1, 0, 0}, kKindFurniture, 0, 0},
        {{-1000, 70, 0}, {1, 0, 0}, kKindRidePets, 0, 0},
        {{1000, 70, 0}, {-1, 0, 0}, kKindAll, 10000001, 0x8},
        {{1000, 70, 0}, {-1, 0, 0}, kKindPlayers, 2, 0x3},
        {{-1000, 500, 0}, {1, 0, 0}, kKindAll, 0, 0},               // over every head
        {{0, 70, 0}, {1, 0, 0}, kKindAll, 2, 0x3},                  // from inside a box
        {{300, 70, 1000}, {0, 0, -1}, kKindAll, 10001, 0x4},
        {{300, 70, 1000}, {0, 0, 1}, kKindAll, 0, 0},               // looking away
    };
    for (const auto& c : cases) {
        // Both outputs start at values that no row expects. A miss must therefore write 0 to the
        // kind, and a hit must replace the negative distance.
        uint32_t kind = 99;
        float distance = -1;
        const CCharacter* hit = m_->PickChara(c.origin, c.direction, c.mask, &kind, &distance);
        EXPECT_EQ(hit ? hit->GetObjectIdSigned() : 0, c.id) << c.origin.x << "," << c.origin.y << " mask " << c.mask;
        EXPECT_EQ(kind, c.kind);
        if (hit != nullptr) {
            EXPECT_GE(distance, 0.0f);
        }
    }
    // The kind output is optional. The ray starts at x = -1000 and the box reaches 35 to either
    // side of the player at 0, so the distance is 1000 - 35 = 965, measured to the face and not to
    // the centre.
    float distance = 0;
    EXPECT_NE(m_->PickChara({-1000, 70, 0}, {1, 0, 0}, kKindAll, nullptr, &distance), nullptr);
    EXPECT_NEAR(distance, 965.0f, 1.0f) << "the box's near face at x = -35";
}

TEST_F(CharaPicking, SignBoardsAreFoundStrictlyInsideTheHighestIdFirst) {
    using M = CCharacterManager;
    // Both players carry the same board rectangle, so the point (20, 20) lies in both and the ids
    // alone settle the answer. The third argument is the id to leave out, with -1 leaving out
    // nobody.
    CPlayer* low = Place<CPlayer>(M::kPlayers, 3, 0, 0);
    CPlayer* high = Place<CPlayer>(M::kPlayers, 8, 0, 0);
    for (CPlayer* p : {low, high}) {
        p->SetSignBoardText(u"Selling");
        p->SetBoardToggle(1);
        p->SetBoardRect({10, 10, 50, 30});
    }
    EXPECT_EQ(m_->FindSignBoardPlayerAt(20, 20, -1), high) << "overlapping boards: the higher id";
    EXPECT_EQ(m_->FindSignBoardPlayerAt(20, 20, 8), low) << "the excluded id is passed over";
    EXPECT_EQ(m_->FindSignBoardPlayerAt(10, 20, -1), nullptr) << "on the edge";
    // The two candidates drop out for different reasons: 8 has its board switched off, while 3
    // still has its board on but is seated. The seat's host is 3 itself, so being one's own host
    // does not keep the board findable.
    high->SetBoardToggle(0);
    low->SitOnCharacter(3, 0);
    EXPECT_EQ(m_->FindSignBoardPlayerAt(20, 20, -1), nullptr);
}

TEST(CharaCells, RangesAreSquaresWithTheirBounds) {
    // The range is tested on each axis separately and its bound is included. With range 2, (7, 3)
    // is 2 away from (5, 5) on both axes and passes, although the straight distance is about 2.8;
    // (8, 5) is 3 away on x and fails.
    EXPECT_TRUE(InRange(5, 5, 5, 5, 0));
    EXPECT_FALSE(InRange(5, 5, 6, 5, 0));
    EXPECT_TRUE(InRange(5, 5, 7, 3, 2));
    EXPECT_FALSE(InRange(5, 5, 8, 5, 2));
}

// Cells the tests block, and every cell a walk asked about.
std::set<std::pair<int32_t, int32_t>> g_blocked;
// A vector keeps the order and the repeats of the questions, which the line tests compare cell by
// cell.
std::vector<std::pair<int32_t, int32_t>> g_asked;
// The question is noted before it is answered, so a blocked cell that stops a walk is in the list
// too.
bool TestWalkable(int32_t x, int32_t y) {
    g_asked.emplace_back(x, y);
    return !g_blocked.contains({x, y});
}

// The walkable test is a global hook, and the two lists are globals as well, so every test starts
// by installing the hook and emptying them. TearDown takes the hook out again because the ground
// grid test below expects lines to ask the grid.
class CharaCellLines : public ::testing::Test {
protected:
    void SetUp() override {
        CharaCellWalkableTest() = TestWalkable;
        g_blocked.clear();
        g_asked.clear();
    }
    void TearDown() override { CharaCellWalkableTest() = nullptr; }
};

TEST_F(CharaCellLines, LinesWalkTheBresenhamCells) {
    // A line of one cell asks nothing unless the end is tested, and it still reports that cell as
    // the last one reached. The output pointer may be null.
    CellPos last;
    EXPECT_TRUE(CellLineWalkable(3, 3, 3, 3, &last, false, false));
    EXPECT_TRUE(g_asked.empty()) << "the end cell only with testEnd";
    EXPECT_EQ(last.x, 3);
    EXPECT_TRUE(CellLineWalkable(3, 3, 3, 3, nullptr, true, false));
    EXPECT_EQ(g_asked.size(), 1u);
    g_asked.clear();
    EXPECT_TRUE(CellLineWalkable(0, 0, 4, 2, &last, true, false));
    // The start cell is asked as well. For (0, 0) to (4, 2), y rises by a half per column: at x =
    // 1 the exact half keeps y = 0, at x = 2 it becomes 1, at x = 3 the next half keeps 1, and at
    // x = 4 it is 2.
    const std::vector<std::pair<int32_t, int32_t>> line = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    EXPECT_EQ(g_asked, line);
    EXPECT_EQ(last.x, 4);
    EXPECT_EQ(last.y, 2);
    g_asked.clear();
    EXPECT_TRUE(CellLineWalkable(2, 4, 0, 0, nullptr, true, false));
    // When y is the longer axis the walk steps along y, here downwards. The same rule for halves
    // holds: x is 1.5 at y = 3 and stays 2, then 0.5 at y = 1 and stays 1.
    const std::vector<std::pair<int32_t, int32_t>> steep = {{2, 4}, {2, 3}, {1, 2}, {1, 1}, {0, 0}};
    EXPECT_EQ(g_asked, steep);
    // The walk passes (0, 0) and (1, 0) and stops at (2, 1). The output is filled on failure too,
    // with the cell before the obstacle, so a caller can still move that far.
    g_blocked = {{2, 1}};
    EXPECT_FALSE(CellLineWalkable(0, 0, 4, 2, &last, true, true));
    EXPECT_EQ(last.x, 1) << "the last cell reached";
    EXPECT_EQ(last.y, 0);
    g_blocked = {{4, 2}};
    EXPECT_TRUE(CellLineWalkable(0, 0, 4, 2, nullptr, false, false)) << "the end cell is not tested";
}

TEST_F(CharaCellLines, TheApproachCellIsTheNearestReachableOne) {
    // The arguments are the start, the target, the range and the grid size. Range 1 around (5, 0)
    // covers x 4 to 6, and of its cells within the grid (4, 0) is nearest to the start. Around (3,
    // 3) it is the corner (2, 2).
    CellPos out;
    EXPECT_TRUE(FindApproachCell(0, 0, 5, 0, 1, 10, 10, &out));
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.y, 0);
    EXPECT_TRUE(FindApproachCell(0, 0, 3, 3, 1, 10, 10, &out));
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 2);
    // Both remaining cells have the squared distance 13, and both lines get round (2, 2) by way of
    // (1, 1): one goes on over (1, 2) to (2, 3), the other over (2, 1) to (3, 2). A tie here
    // replaces the earlier find, unlike in PickChara.
    g_blocked = {{2, 2}};  // the diagonal is cut
    EXPECT_TRUE(FindApproachCell(0, 0, 3, 3, 1, 10, 10, &out));
    EXPECT_EQ(out.x, 3) << "(2, 3) and (3, 2) lie as far: the later scanned wins";
    EXPECT_EQ(out.y, 2);
    EXPECT_TRUE(FindApproachCell(0, 0, 0, 0, 1, 10, 10, &out));
    EXPECT_EQ(out.x, 0) << "(-1, -1) lies outside the grid; the start itself is nearest";
    // With the whole grid blocked except the start, every cell in the range around (5, 5) is
    // unreachable, and the search has to fail although the range lies well inside the grid.
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y) g_blocked.insert({x, y});
    g_blocked.erase({0, 0});
    out = CellPos{};
    EXPECT_FALSE(FindApproachCell(0, 0, 5, 5, 1, 10, 10, &out));
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0) << "left at the start cell";
    // Nothing is blocked any more, so the bounds are the sole reason for this failure: the range
    // covers 49 to 51 on both axes of a 10 by 10 grid.
    g_blocked.clear();
    EXPECT_FALSE(FindApproachCell(0, 0, 50, 50, 1, 10, 10, &out)) << "the range lies outside the grid";
}

TEST(CharaCellsOnTheGround, LinesAskTheCurrentGroundGrid) {
    // The grid must have its size before its cells are fetched. Three of the four cells are made
    // walkable, with the flag or-ed in so that a cell's other bits stay.
    CGroundAttribute::SetGridSize(4, 1);
    auto* grid = dynamic_cast<CGroundAttrForCli*>(&CGroundAttribute::Current());
    ASSERT_NE(grid, nullptr);
    for (int32_t x = 0; x < 3; ++x) grid->GetCell(x, 0)->flags |= kGroundWalkable;
    EXPECT_TRUE(CellLineWalkable(0, 0, 2, 0, nullptr, true, false));
    EXPECT_FALSE(CellLineWalkable(0, 0, 3, 0, nullptr, true, false)) << "the fourth cell is not walkable";
    EXPECT_FALSE(CellLineWalkable(0, 0, 5, 0, nullptr, false, false)) << "off the grid";
    // The ground is shared by the whole process, so the grid is emptied again for the tests that
    // follow.
    CGroundAttribute::SetGridSize(0, 0);
}

// Candidate tests on loaded characters.
class CharaHoverRules : public CharaTest {};

// Each step sets one obstacle, expects no pick and removes the obstacle again, so a count of 0 has
// a single cause. The list needs no clearing between these steps because a refused candidate adds
// nothing to it.
TEST_F(CharaHoverRules, OwnPlayerBlocksAndPetKindsKeepCandidatesOut) {
    CPlayer* other = AddLoadedPlayer(2);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    // The ray runs along z at height 80 and meets the body of player 2 at the origin. The first
    // pick proves that it hits, so the later refusals come from the rules and not from the aim.
    const dxRay ray{{0.0f, 80.0f, -500.0f}, {0, 0, 1}};
    mng_->TryPickPlayer(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1);
    mng_->ClearHoverPick();
    mng_->TryPickPlayer(other, nullptr);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1) << "no ray: every pickable candidate";
    mng_->ClearHoverPick();
    // The own player's status words as the server sets them: out of the
    // body (word 0 bit 0x200000) blocks every pick, held (word 6 bit 0x40)
    // the picks of players, monsters and pets.
    me->SetStatusWord(0, 0x200000);
    mng_->TryPickPlayer(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "block A of the own player";
    me->SetStatusWord(0, 0);
    me->SetStatusWord(6, 0x40);
    mng_->TryPickPlayer(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "block B of the own player";
    me->SetStatusWord(6, 0);
    other->SetStatusWord(6, 0x40);
    mng_->TryPickPlayer(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "block B of the player itself";
    other->SetStatusWord(6, 0);
    // The host is 3 while the player is 2, so this one really sits on somebody else. The rider
    // test below seats a player on its own id and gets the opposite answer.
    other->SitOnCharacter(3, 0);
    mng_->TryPickPlayer(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "seated on another character";
    other->LeaveCharacterSeat();
    // The same dead player is handed to both tests: the monster test refuses it, while the pick by
    // id finds it among the players and applies their rule.
    other->SetDead(true);
    mng_->TryPickMonster(other, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "the dead are not picked";
    mng_->AddHoverPickById(2, &ray);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1) << "players may be picked dead";
    EXPECT_EQ(mng_->FindPickedByKinds(0x2), 2);
}

// A rider is picked by the ride pet that carries it (a loaded figure stands
// in for the ride pet's model); a player that others sit on stays pickable.
TEST_F(CharaHoverRules, ARiderIsPickedByItsRidePetsBody) {
    CPlayer* rider = AddLoadedPlayer(2);
    CPlayer* mount = AddLoadedPlayer(3);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(mount, nullptr);
    auto& players = mng_->Map(CCharacterManager::kPlayers);
    // Moving the pointer leaves an empty entry in the player map, which must be erased before
    // anything walks that map. The figure itself does not move in memory, so mount stays valid,
    // and it takes the id under which it is now stored.
    mng_->Map(CCharacterManager::kRidePets)[300001] = std::move(players[3]);
    players.erase(3);
    mount->SetObjectId(300001);
    // The bodies stand 500 apart on x so that either ray can meet just one of them.
    mount->SetPosition(500.0f, 0.0f, 0.0f);
    mount->Update(0.0f);
    rider->SetRidePetId(300001);
    ASSERT_TRUE(rider->IsRiding());
    const dxRay atRider{{0.0f, 80.0f, -500.0f}, {0, 0, 1}};
    const dxRay atMount{{500.0f, 80.0f, -500.0f}, {0, 0, 1}};
    mng_->TryPickPlayer(rider, &atMount);
    EXPECT_EQ(mng_->GetHoverPickId(0), 2) << "the ride pet's body picks its rider";
    mng_->ClearHoverPick();
    mng_->TryPickPlayer(rider, &atRider);
    EXPECT_EQ(mng_->GetHoverPickCount(), 0) << "a ride pet with a model decides alone";
    // The rider refers to its ride pet by id, so emptying the map leaves the id set with nothing
    // behind it. The mount is destroyed here and must not be used afterwards.
    mng_->Map(CCharacterManager::kRidePets).clear();
    mng_->TryPickPlayer(rider, &atRider);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1) << "a ride pet that is gone leaves the rider's own body";
    mng_->ClearHoverPick();
    rider->SetRidePetId(0);
    rider->SitOnCharacter(2, 0);  // its own seat host: others sit on it
    mng_->TryPickPlayer(rider, &atRider);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1) << "a seat host is picked";
}

// The hover target follows the action mode: a plain click reaches NPCs,
// furniture and what may be attacked; a skill its record's target kinds; a
// mode without a character target nothing.
TEST_F(CharaHoverRules, TheActionModeDecidesWhichListedCharacterIsTheHoverTarget) {
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    CPlayer* friendly = AddLoadedPlayer(2);
    ASSERT_NE(friendly, nullptr);
    auto made = std::make_unique<CMonster>();
    CMonster* monster = made.get();
    monster->SetObjectId(10001);
    mng_->Map(CCharacterManager::kMonsters).emplace(10001, std::move(made));
    // The records are copies that differ in id and flags. The one for 2321 keeps the flags of the
    // friendly skill 501, yet it finds no target where 501 finds the own player, so that skill is
    // told apart by its id and not by its flags.
    SkillEffectRecord onFriends;
    onFriends.skillId = 501;
    onFriends.targetFlags = 0x40 | 0x2;
    SkillEffectRecord onFoes = onFriends;
    onFoes.skillId = 502;
    onFoes.targetFlags = 0x10 | 0x2;
    SkillEffectRecord onPets = onFriends;
    onPets.skillId = 2321;
    SkillEffectRecord onAnyone = onFriends;  // names no kinds, only "a character"
    onAnyone.skillId = 503;
    onAnyone.targetFlags = 0x2;
    SetSkillEffectRecords({onFriends, onFoes, onPets, onAnyone});

    // Two answers mean no target: -1 when there is nothing to choose from or the mode or state
    // allows no choice, and 0 when characters are listed but none of them fits.
    EXPECT_EQ(ChooseHoverTargetId(*mng_), -1) << "nothing listed";
    // The own player nearest, then the friendly player, then the monster.
    mng_->AddToHoverPick(me);
    mng_->AddToHoverPick(friendly);
    mng_->AddToHoverPick(monster);
    struct Case {
        int32_t mode;
        int32_t skill;
        int32_t target;
        const char* why;
    } cases[] = {
        {kModeNormal, 0, 10001, "a plain click passes over friends to what may be attacked"},
        {kModeSkillChara, 501, 9, "a friendly skill takes the first friend, the own player"},
        {kModeSkillChara, 502, 10001, "a hostile skill takes the monster"},
        {kModeSkillChara, 503, 9, "a skill naming no kinds takes the first character listed"},
        {kModeSkillChara, 2321, 0, "a pet skill finds no pet"},
        {kModeSkillChara, 777, 0, "a skill without a record targets nothing"},
        {kModeItemChara, 0, -1, "no item in use"},
        {kModeSkillGround, 501, -1, "a ground mode has no hover target"},
        {kModePlaceFurniture, 0, -1, "placing furniture has no hover target"},
    };
    for (const Case& c : cases) {
        SetActionMode(c.mode);
        me->SetCurrentSkill(c.skill, 1);
        EXPECT_EQ(ChooseHoverTargetId(*mng_), c.target) << c.why;
    }
    // The mode is global, so the plain one is put back, both for the checks below and for later
    // tests.
    SetActionMode(kModeNormal);
    mng_->ClearHoverPick();
    mng_->AddToHoverPick(friendly);
    EXPECT_EQ(ChooseHoverTargetId(*mng_), 0) << "a friend alone: listed, but no target";
    // With the monster listed, a plain click would answer 10001, so the -1 comes from the status
    // word alone.
    mng_->AddToHoverPick(monster);
    me->SetStatusWord(0, 0x200000);
    EXPECT_EQ(ChooseHoverTargetId(*mng_), -1) << "out of body";
    me->SetStatusWord(0, 0);
    SetSkillEffectRecords({});
}

}  // namespace
