// Object kinds through the classifiers and the finders, the creation
// family, the relation bits, name colours and relation codes.
#include <gtest/gtest.h>

#include "services/log/log_lines.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "core/thread/job_manager.h"
#include "data/monster_npc_tables.h"
#include "data/war_order_tables.h"
#include "data/misc_tables.h"
#include "core/ui/ui_sprite.h"
#include "chara/own_player_info.h"
#include "field/field_map.h"
#include "game/member_lists.h"

namespace {

// Every test gets its own manager and reaches characters through it by id. The classifiers under
// test are free functions that look up the same manager, so whatever a test puts into a map
// through m_ is what they see.
class CharaKinds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCharaMngForCli::Create());
        m_ = CCharaMngForCli::Get();
    }
    // The party list lives outside the manager, and several tests add member 2 to it, so it is
    // emptied separately.
    void TearDown() override {
        CCharaMngForCli::Destroy();
        GetPartyMembers().Reset();
    }

    // A character fresh from a factory is not live, and the plain finders pass over it. This sets
    // both the live state and the object id, and returns the same pointer with its own type so
    // that calls can be nested.
    template <typename T>
    T* Live(T* chara, int32_t id) {
        chara->SetLive(true);
        chara->SetObjectId(static_cast<uint32_t>(id));
        return chara;
    }
    CPlayer* AddPlayer(int32_t id) {
        return Live(m_->GetOrCreatePlayer(m_->Map(CCharacterManager::kPlayers), id), id);
    }
    // Uses EXPECT rather than ASSERT because a fatal gtest assertion can stand only in a function
    // that returns void.
    CMyPlayerChara* AddMyPlayer(int32_t id) {
        const std::array<uint8_t, 12> c8{};
        const std::array<int16_t, 12> c16{};
        EXPECT_TRUE(m_->CreateMyPlayer(id, u"Me", c8, c16, 0, 0, 0, 0, 0));
        return m_->GetMyPlayerChara();
    }

    // Borrowed from the manager's singleton; valid from SetUp until TearDown destroys it.
    CCharaMngForCli* m_ = nullptr;
};

TEST_F(CharaKinds, IdsClassifyByTheirRanges) {
    // The mask tells which kinds an id's range may hold, the flags which kind and relations apply
    // now. Id 1 could be the own player or another (0x3), but without an own player it is another
    // (0x2). Monster ids carry the attackable bit 0x8000 even when absent, while furniture ids
    // give no flags without the object.
    struct Case {
        int32_t id;
        uint32_t mask;   // ObjectIdToKindMask
        uint32_t flags;  // GetObjectKindFlags with no character present
    } cases[] = {
        {1, 0x3, 0x2},         {9999, 0x3, 0x2},        {10000, 0x4, 0x8004},  {19999, 0x4, 0x8004},
        {20000, 0x30, 0x30},   {40000, 0xC0, 0xC0},     {60000, 0x100, 0},     {69999, 0x100, 0},
        {70000, 0, 0},         {80000, 0x100, 0},       {89999, 0x100, 0},     {90000, 0, 0},
        {95000, 0, 0x20000},   {110000, 0x200000, 0x200000}, {300000, 0x200, 0x200}, {310000, 0x400, 0x400},
        {329999, 0x400, 0x400}, {400000, 0x400000, 0x400000}, {410000, 0x800000, 0x800000},
        {449999, 0x800000, 0x800000}, {450000, 0, 0}, {9999999, 0, 0}, {10000000, 0x8, 0x8},
        {0, 0, 0},             {-1000, 0x100, 0},       {-2000, 0x200000, 0},  {-1, 0, 0},
    };
    // The table walks the edges of the ranges, such as 9999 against 10000 and 449999 against
    // 450000, and the gaps between them, where both functions give 0. Id 95000 is the one case
    // with flags but no mask.
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectIdToKindMask(c.id), c.mask) << c.id;
        EXPECT_EQ(GetObjectKindFlags(c.id), c.flags) << c.id;
    }
}

TEST_F(CharaKinds, EveryKindIsFoundInItsMapWhileLive) {
    using M = CCharacterManager;
    // One id per map. The table pairs it with the map that MapOfId has to choose.
    struct Case {
        int32_t id;
        M::MapIndex map;
    } cases[] = {
        {5, M::kPlayers},        {10001, M::kMonsters},    {10000001, M::kNpcs},       {20001, M::kPets},
        {40001, M::kGolems},     {60001, M::kFurniture},   {300001, M::kRidePets},     {110001, M::kCombatNpcs},
        {400005, M::kSoulCharas}, {410001, M::kTranceCharas}, {320014, M::kWindowCharas},
    };
    for (const auto& c : cases) {
        M::MapIndex index{};
        ASSERT_TRUE(M::MapOfId(c.id, &index)) << c.id;
        EXPECT_EQ(index, c.map) << c.id;
        CClientBaseChara* chara = nullptr;
        // The kinds with a factory go through it. Furniture and combat NPCs are put into their
        // maps by hand, and the default branch uses the player factory for players, soul
        // characters and window characters alike.
        switch (c.map) {
            case M::kMonsters: chara = m_->GetOrCreateMonster(m_->Map(c.map), c.id); break;
            case M::kNpcs: chara = m_->GetOrCreateNpc(m_->Map(c.map), c.id); break;
            case M::kPets: chara = m_->GetOrCreatePet(m_->Map(c.map), c.id); break;
            case M::kGolems: chara = m_->GetOrCreateGolem(m_->Map(c.map), c.id); break;
            case M::kRidePets: chara = m_->GetOrCreateRidePet(m_->Map(c.map), c.id); break;
            case M::kTranceCharas: chara = m_->GetOrCreateTranceChara(m_->Map(c.map), c.id); break;
            case M::kFurniture: {
                // The raw pointer is taken before the move; the object stays where it is when its
                // owner moves into the map.
                auto made = std::make_unique<CFurniture>();
                chara = made.get();
                m_->Map(c.map).emplace(c.id, std::move(made));
                break;
            }
            case M::kCombatNpcs: {
                auto made = std::make_unique<CCombatNPC>();
                chara = made.get();
                m_->Map(c.map).emplace(c.id, std::move(made));
                break;
            }
            default: chara = m_->GetOrCreatePlayer(m_->Map(c.map), c.id); break;
        }
        ASSERT_NE(chara, nullptr) << c.id;
        // The two lookups differ while the character is not live: the plain one hides it, the
        // masked one returns it. After SetLive both know it.
        EXPECT_EQ(m_->FindChara(c.id), nullptr) << "not live yet: " << c.id;
        EXPECT_EQ(m_->FindCharaVirtual(c.id, M::MapKindMask(c.map)), chara) << "masked finds any: " << c.id;
        chara->SetLive(true);
        EXPECT_EQ(m_->FindChara(c.id), chara) << c.id;
        // With a mask of 0 the lookup skips the ordinary maps even for live characters, and of
        // these kinds just the window character is still found.
        EXPECT_EQ(m_->FindCharaVirtual(c.id, 0), c.map == M::kWindowCharas ? chara : nullptr) << c.id;
    }
    // The loop has left a live character in every map, so each finder can be compared with the
    // general lookup.
    EXPECT_EQ(m_->FindMonster(10001), m_->FindChara(10001));
    EXPECT_EQ(m_->FindNpc(10000001), m_->FindChara(10000001));
    EXPECT_EQ(m_->FindPet(20001), m_->FindChara(20001));
    EXPECT_EQ(m_->FindGolem(40001), m_->FindChara(40001));
    EXPECT_EQ(m_->FindFurniture(60001), m_->FindChara(60001));
    EXPECT_EQ(m_->FindRidePet(300001), m_->FindChara(300001));
    EXPECT_EQ(m_->FindCombatNpc(110001), m_->FindChara(110001));
    EXPECT_EQ(m_->FindItemInfoChara(), m_->FindChara(320014));
    // The id belongs to a live NPC, so the null comes from the choice of map and not from an
    // absent character.
    EXPECT_EQ(m_->FindMonster(10000001), nullptr) << "kind finders look in their own map only";
}

TEST_F(CharaKinds, EmbeddedCharactersAnswerTheirNegativeIds) {
    // These two characters are found through fixed ids without being added to a map or set live
    // first, and a mask of 0 finds them as well. A negative id outside the pair, such as -3000,
    // gives null.
    EXPECT_EQ(m_->FindChara(-1000), &m_->GetPlacementFurniture());
    EXPECT_EQ(m_->FindChara(-2000), &m_->GetEmbeddedCombatNpc());
    EXPECT_EQ(m_->FindCharaVirtual(-1000, 0), &m_->GetPlacementFurniture());
    EXPECT_EQ(m_->FindCharaVirtual(-2000, 0), &m_->GetEmbeddedCombatNpc());
    EXPECT_EQ(m_->FindChara(-3000), nullptr);
}

TEST_F(CharaKinds, AFoundButAbsentPlayerHidesLaterMaps) {
    CPlayer* player = AddPlayer(7);
    // The object stays in the map; it is the live state alone that makes the lookup fail, and
    // setting it again below brings the same player back.
    player->SetLive(false);
    EXPECT_EQ(m_->FindChara(7), nullptr);
    CMyPlayerChara* me = AddMyPlayer(3);
    // FindPlayer takes in the own player, while FindOtherPlayer leaves it out even though the id
    // matches.
    EXPECT_EQ(m_->FindPlayer(3), me);
    EXPECT_EQ(m_->FindOtherPlayer(3), nullptr);
    player->SetLive(true);
    EXPECT_EQ(m_->FindOtherPlayer(7), player);
    // The character id is a number of its own beside the object id: this player is 7 in the map
    // and 77 here.
    player->SetCharaId(77);
    EXPECT_EQ(m_->FindPlayerByCharaId(77), player);
}

TEST_F(CharaKinds, FurnitureFindableWhileInactive) {
    auto made = std::make_unique<CFurniture>();
    CFurniture* furniture = made.get();
    m_->Map(CCharacterManager::kFurniture).emplace(60005, std::move(made));
    // Furniture added by hand is not live, so it is hidden until the second flag lets it be found
    // in that state. The kind flags follow the same rule, and the hidden flag takes them away
    // again.
    EXPECT_EQ(m_->FindFurniture(60005), nullptr);
    furniture->SetFindableWhileInactive(true);
    EXPECT_EQ(m_->FindFurniture(60005), furniture);
    EXPECT_EQ(GetObjectKindFlags(60005), kKindFurniture);
    furniture->SetHiddenFlag(true);
    EXPECT_EQ(GetObjectKindFlags(60005), 0u);
}

TEST_F(CharaKinds, GetOrCreateReturnsTheSameObjectOrNullForAnotherKind) {
    auto& souls = m_->Map(CCharacterManager::kSoulCharas);
    CPlayer* soul = m_->GetOrCreatePlayer(souls, 400010);
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(m_->GetOrCreatePlayer(souls, 400010), soul);
    // The mismatch neither replaces the soul character nor adds a second entry, as the map's size
    // shows.
    EXPECT_EQ(m_->GetOrCreateNpc(souls, 400010), nullptr) << "an entry of another kind gives null";
    EXPECT_EQ(souls.size(), 1u);
    // A pet is a player too: the player factory finds it.
    CPet* pet = m_->GetOrCreatePet(m_->Map(CCharacterManager::kPets), 20002);
    // The factory therefore accepts any object derived from the class it is asked for, not just
    // that exact class.
    EXPECT_EQ(m_->GetOrCreatePlayer(m_->Map(CCharacterManager::kPets), 20002), pet);
}

TEST_F(CharaKinds, GetOrCreateCancelsTheQueuedJobsOfTheCharacter) {
    ASSERT_TRUE(JobManager::Create());
    JobManager* jobs = JobManager::GetInstance();
    // Both monsters exist before any job is queued, so the later call for 10002 meets an existing
    // object and has to cancel what is still waiting for it.
    CMonster* monster = m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), 10002);
    CMonster* other = m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), 10003);
    int32_t ran = 0;
    for (CMonster* target : {monster, other}) {
        Job job;
        // The job refers to a local counter, so the queue has to be emptied or destroyed before
        // the test returns.
        job.work = [&ran](int32_t) { ++ran; };
        job.type = JobManager::JOB_TYPE_CHARA;
        job.argument = target;
        jobs->Post(std::move(job));
    }
    Job effect;  // another type with the same argument stays
    effect.work = [&ran](int32_t) { ran += 10; };
    effect.type = JobManager::JOB_TYPE_EFFECT;
    effect.argument = monster;
    jobs->Post(std::move(effect));
    // Three jobs are waiting. This call removes the one that has both the character type and this
    // monster as its argument, leaving the other monster's job and the effect job.
    EXPECT_EQ(m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), 10002), monster);
    EXPECT_EQ(jobs->GetQueueSize(), 2u);
    jobs->Update(true);
    // The other monster's job adds 1 and the effect adds 10. A total of 12 would mean that the
    // cancelled job had run, and 1 that the effect had been dropped with it.
    EXPECT_EQ(ran, 11);
    JobManager::Destroy();
}

// One row sets the battle state of both players and names three results: the kind flags, the
// name's colour and the relation code. They are checked separately because they do not always
// agree.
struct RelationCase {
    const char* what;
    int32_t ownMode;
    uint8_t ownTeam;
    int32_t otherMode;
    uint8_t otherTeam;
    bool party;
    bool dead;
    uint32_t expected;
    uint32_t colour;
    int32_t code;
};

TEST_F(CharaKinds, PlayerRelationsFollowTheBattleModes) {
    using namespace name_colour;
    // In mode 0 the low nibbles of the teams decide: 0x12 and 0x32 both end in 2 and match. In
    // mode 2 a shared bit is enough, so 0x3 and 0x1 are friendly, and so is a team of 0. The
    // colour there stays the opponent's and does not follow the friendly bit.
    const RelationCase cases[] = {
        {"peace", 0, 0, 0, 0, false, false, 0x2 | kRelFriendly, kWhite, 21},
        {"same team", 0, 0x12, 0, 0x32, false, false, 0x2 | kRelFriendly | kRelOwnTeam, kWhite, 21},
        {"other team", 0, 0x11, 0, 0x12, false, false, 0x2 | kRelOtherTeam, kWhite, 21},
        {"mode 1 foe", 1, 0, 1, 0, false, false, 0x2 | kRelAttackable, kOpponent, 24},
        {"mode 1 party", 1, 0, 1, 0, true, false, 0x2 | kRelFriendly | kRelParty, kParty, 22},
        {"mode 1 dead foe", 1, 0, 1, 0, false, true, 0x2, kOpponent, 24},
        {"friendly dead", 0, 0, 0, 0, false, true, 0x2 | kRelFriendlyDead, kWhite, 21},
        {"mode 2 shared nibble", 2, 0x3, 2, 0x1, false, false, 0x2 | kRelFriendly, kOpponent, 24},
        {"mode 2 no team", 2, 0x3, 2, 0x0, false, false, 0x2 | kRelFriendly, kOpponent, 24},
        {"mode 2 foe", 2, 0x1, 2, 0x2, false, false, 0x2 | kRelAttackable, kOpponent, 24},
        {"mode 4 close", 4, 0, 4, 0, false, false, 0x2 | kRelAttackable, kOpponent, 24},
        {"mode 0 vs 1", 0, 0, 1, 0, false, false, 0x2, kOpponent, 24},
    };
    CMyPlayerChara* me = AddMyPlayer(1);
    CPlayer* other = AddPlayer(2);
    for (const RelationCase& c : cases) {
        // The two players are reused for all rows, so the party list and every field a row depends
        // on are set anew each time.
        GetPartyMembers().Reset();
        if (c.party) GetPartyMembers().Add(2);
        me->GetBattleInfo().battleMode = c.ownMode;
        me->GetBattleInfo().team = c.ownTeam;
        other->GetBattleInfo().battleMode = c.otherMode;
        other->GetBattleInfo().team = c.otherTeam;
        // Death takes the attackable bit from a foe, while the colour and the code still mark an
        // opponent.
        other->SetDead(c.dead);
        EXPECT_EQ(GetObjectKindFlags(2), c.expected) << c.what;
        EXPECT_EQ(GetNameColor(2), c.colour) << c.what;
        EXPECT_EQ(GetRelationCode(2), c.code) << c.what;
    }
    // The own player is classified by the same function: kind bit 0x1, friendly, and on its own
    // team once that is not 0.
    me->GetBattleInfo().team = 0x1;
    EXPECT_EQ(GetObjectKindFlags(1), 0x1 | kRelFriendly | kRelOwnTeam);
    // Hovering overrides the relation. The last row left this player with the opponent's colour
    // and code 24.
    m_->SetHoverTargetId(2);
    EXPECT_EQ(GetNameColor(2), kHover);
    EXPECT_EQ(GetRelationCode(2), 26);
}

// A player under protection (status word 5 bit 0x100000, as the server's
// status words carry it) is no foe to attack in the battle modes.
TEST_F(CharaKinds, AProtectedFoeIsNotAttackable) {
    CMyPlayerChara* me = AddMyPlayer(1);
    CPlayer* other = AddPlayer(2);
    for (int32_t mode : {1, 2, 3}) {
        me->GetBattleInfo().battleMode = mode;
        // Teams 1 and 2 share no bit, so in mode 2 the foe cannot count as friendly and protection
        // is left as the one difference between the two checks.
        me->GetBattleInfo().team = 0x1;
        other->GetBattleInfo().battleMode = mode;
        other->GetBattleInfo().team = 0x2;
        // The word is cleared first because the previous mode left the protection bit set.
        other->SetStatusWord(5, 0);
        EXPECT_EQ(GetObjectKindFlags(2), 0x2 | kRelAttackable) << "mode " << mode;
        other->SetStatusWord(5, 0x100000);
        EXPECT_EQ(GetObjectKindFlags(2), 0x2u) << "protected in mode " << mode;
    }
}

TEST_F(CharaKinds, WithoutAnOwnPlayerOnlyTheMarkPartyAndOpenStallBitsRemain) {
    CPlayer* other = AddPlayer(2);
    other->SetStatusWord(1, kStatusMarkFlag);
    other->SetStallOpen(1);
    GetPartyMembers().Add(2);
    // The exact comparison also proves what is missing: no friendly, team or attackable bit can be
    // worked out without an own player to compare with.
    EXPECT_EQ(GetObjectKindFlags(2), 0x2 | kRelMark | kRelParty | kRelOpenStall);
}

TEST_F(CharaKinds, PetTeamsShareABitWhilePlayerTeamsCompareNibbles) {
    CMyPlayerChara* me = AddMyPlayer(1);
    me->GetBattleInfo().team = 0x01;
    CPet* pet = Live(m_->GetOrCreatePet(m_->Map(CCharacterManager::kPets), 20001), 20001);
    pet->GetBattleInfo().team = 0x02;
    // 0x01 and 0x02 have no bit in common, so the pet is on another team. With 0x03 it shares bit
    // 0 with the own player and counts as the same team, which a comparison of nibbles would deny.
    EXPECT_EQ(GetObjectKindFlags(20001), 0x10 | kRelOtherTeam);
    pet->GetBattleInfo().team = 0x03;
    EXPECT_EQ(GetObjectKindFlags(20001), 0x10 | kRelFriendly | kRelOwnTeam);
    // Kind 11 moves the pet from bit 0x10 to 0x20, and the own player as its owner adds the party
    // bit.
    pet->SetPetKind(11);
    pet->SetOwner(1, 0);
    EXPECT_EQ(GetObjectKindFlags(20001), 0x20 | kRelFriendly | kRelOwnTeam | kRelParty);
    // Kind 23 with an owner id from the monsters' range gets a kind bit of its own and becomes
    // attackable, although the team bits still call it friendly.
    pet->SetPetKind(23);
    pet->SetOwner(10005, 0);
    EXPECT_EQ(GetObjectKindFlags(20001), 0x40000 | kRelFriendly | kRelOwnTeam | kRelAttackable);
}

TEST_F(CharaKinds, MonsterColoursCompareLevelsWithTheOwnPlayer) {
    using namespace name_colour;
    CMyPlayerChara* me = AddMyPlayer(1);
    me->GetBaseInfo().level = 20;
    MonsterMasterRecord row;
    CMonster* monster = Live(m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), 10001), 10001);
    EXPECT_EQ(GetNameColor(10001), kOpponent) << "no table row";
    // The monster reads the row through this pointer, so the changes made to the local row further
    // down take effect without setting it again.
    monster->SetRow(&row);
    // With own level 20, a monster 5 or more above is strong and 5 or more below is weak; 24 and
    // 16, each 4 away, are still even.
    const std::pair<int16_t, uint32_t> levels[] = {{25, kStrong}, {24, kEven}, {16, kEven}, {15, kWeak}};
    const int32_t codes[] = {27, 28, 28, 29};
    for (size_t i = 0; i < 4; ++i) {
        monster->GetBaseInfo().level = levels[i].first;
        EXPECT_EQ(GetNameColor(10001), levels[i].second) << levels[i].first;
        EXPECT_EQ(GetRelationCode(10001), codes[i]) << levels[i].first;
    }
    // The monster is still at level 15 from the loop, so the special colour must win over the weak
    // one. It stays attackable.
    row.flags = 0x100000;
    EXPECT_EQ(GetNameColor(10001), kSpecialA);
    EXPECT_EQ(GetObjectKindFlags(10001), 0x8004u);
    // This flag takes away the attackable bit 0x8000 and leaves the plain monster kind 0x4.
    row.flags = 0x800;
    EXPECT_EQ(GetObjectKindFlags(10001), 0x4u) << "not attackable";
    row.flags = 0;
    row.markFlag = 1;
    EXPECT_EQ(GetObjectKindFlags(10001), 0x8004u | kRelMark);
    // A team member of team 2 (bit 1) may not attack a monster with flag bit 22.
    row.markFlag = 0;
    row.flags = 1u << 22;
    // The row's bit 22 works together with the own team, so both have to be set for the attackable
    // bit to go.
    me->GetBattleInfo().team = 0x2;
    EXPECT_EQ(GetObjectKindFlags(10001), 0x4u);
}

// The level-sync pair the game messages give (own id, partner's id) is the
// one level sync of the client: the own level that monster colours compare
// with is lowered to the synced level, the relation codes keep the real one.
TEST_F(CharaKinds, ALevelSyncLowersTheOwnLevelOfTheMonsterColours) {
    using namespace name_colour;
    // Each line gives a sync id and its level: 7 stands for level 12 and 8 for level 30.
    const std::string sync = "7,12\n8,30\n";
    ASSERT_TRUE(CSyncContainer::Instance().Load(sync.data(), sync.size()));
    CMyPlayerChara* me = AddMyPlayer(1);
    me->GetBaseInfo().level = 20;
    MonsterMasterRecord row;
    CMonster* monster = Live(m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), 10001), 10001);
    monster->SetRow(&row);
    // Against the real level 20 the monster is 3 below and even. Against the synced level 12 it is
    // 5 above, just enough to be strong.
    monster->GetBaseInfo().level = 17;
    EXPECT_EQ(GetNameColor(10001), kEven);
    m_->SetTargetPair(7, 9);
    EXPECT_EQ(m_->GetLevelSyncId(), 7);
    EXPECT_EQ(m_->GetPetLevelSync(), 9);
    EXPECT_EQ(GetOwnPlayerInfo().levelSyncId, 7) << "the main window's level reads it";
    EXPECT_EQ(GetNameColor(10001), kStrong) << "synced to level 12";
    EXPECT_EQ(GetRelationCode(10001), 28) << "the relation code keeps the real level";
    // The lower of the two levels counts. Were the own level raised to 30, the monster at 17 would
    // be weak, so an even colour shows that 20 was kept.
    m_->SetTargetPair(8, 0);
    EXPECT_EQ(GetNameColor(10001), kEven) << "a sync above the own level lowers nothing";
    m_->ResetForLogout();
    // Logging out has to clear both places that hold the sync id, the manager and the own player's
    // information.
    EXPECT_EQ(m_->GetLevelSyncId(), 0);
    EXPECT_EQ(GetOwnPlayerInfo().levelSyncId, 0);
    const std::string none;
    CSyncContainer::Instance().Load(none.data(), none.size());
}

// The name plates' knight-war group marks (sprites 12..15) take the images
// of their groups' worlds (693..696); a group without a record keeps its own.
TEST_F(CharaKinds, KnightWarGroupMarksTakeTheirWorldsImages) {
    // The second column picks the image, counted from 693: world 501 with a 2 takes 695, and world
    // 502 with a 0 takes 693.
    const std::string worlds = "501,2,0,0,0,0\r\n502,0,0,0,0,0\r\n";
    ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load(worlds.data(), worlds.size()));
    UiSprite world2{}, world0{};
    ASSERT_EQ(LookupUiSprite(695, world2), 1);
    ASSERT_EQ(LookupUiSprite(693, world0), 1);
    // All four marks start with a 3 by 4 image, so a mark that was left alone can be recognised by
    // its width.
    const ImageRecord kept{nullptr, {}, 3, 4};
    for (int32_t g = 0; g < 4; ++g) m_->SetOverheadSprite(12 + g, kept);
    // The four ids cover two known worlds, an unset group and an id the table does not have.
    SetKWarGroupIds(501, 502, 0, 777);
    m_->LoadKnightWarGroupSprites();
    EXPECT_EQ(m_->GetOverheadSprite(12).width, world2.width);
    EXPECT_EQ(m_->GetOverheadSprite(12).height, world2.height);
    EXPECT_EQ(m_->GetOverheadSprite(13).width, world0.width);
    EXPECT_EQ(m_->GetOverheadSprite(14).width, 3) << "no group";
    EXPECT_EQ(m_->GetOverheadSprite(15).width, 3) << "a group without a record";
    // The group ids are shared by the process and would otherwise be seen by later tests.
    SetKWarGroupIds(0, 0, 0, 0);
    CWorldKWarInfoContainer::Instance().Load("", 0);
}

TEST_F(CharaKinds, CombatNpcSidesAndGolemKinds) {
    using namespace name_colour;
    auto made = std::make_unique<CCombatNPC>();
    // The id and live state are set through the raw pointer before the map takes over ownership.
    CCombatNPC* npc = Live(made.get(), 110001);
    m_->Map(CCharacterManager::kCombatNpcs).emplace(110001, std::move(made));
    // Each side adds its own relation bit to the kind 0x200000: 0x4000 for side 0 and 0x8000 for
    // sides 1 and 2, which differ just in colour and code. The unlisted side 5 gets no relation
    // bit but keeps the colour and code of side 0.
    const std::tuple<int32_t, uint32_t, uint32_t, int32_t> sides[] = {
        {0, 0x204000, kParty, 35}, {1, 0x208000, kOpponent, 34}, {2, 0x208000, kAllySide, 36}, {5, 0x200000, kParty, 35}};
    for (const auto& [side, flags, colour, code] : sides) {
        npc->SetSide(side);
        EXPECT_EQ(GetObjectKindFlags(110001), flags) << side;
        EXPECT_EQ(GetNameColor(110001), colour) << side;
        EXPECT_EQ(GetRelationCode(110001), code) << side;
    }
    CGolem* golem = Live(m_->GetOrCreateGolem(m_->Map(CCharacterManager::kGolems), 40001), 40001);
    // A new golem has kind 0xFF, which counts as the 0x40 sort until kind 1 turns it into 0x80.
    EXPECT_EQ(golem->GetGolemKind(), 0xFF);
    EXPECT_EQ(GetObjectKindFlags(40001), 0x40u);
    golem->SetGolemKind(1);
    EXPECT_EQ(GetObjectKindFlags(40001), 0x80u);
    EXPECT_EQ(GetNameColor(40001), kWhite);
    golem->SetGolemKind(0);
    EXPECT_EQ(GetNameColor(40001), kGolem);
    EXPECT_EQ(GetRelationCode(40001), 25);
    EXPECT_EQ(GetNameColor(10000001), kNpc) << "an absent NPC id still has the NPC kind";
}

// On a partner-protect stage the name shades with the hit points, which are
// 64-bit values: beyond 2^31 they must not wrap.
TEST_F(CharaKinds, StageCombatNpcNamesShadeWithTheirWideHitPoints) {
    auto made = std::make_unique<CCombatNPC>();
    CCombatNPC* npc = Live(made.get(), 110001);
    m_->Map(CCharacterManager::kCombatNpcs).emplace(110001, std::move(made));
    npc->SetSide(2);
    // The map is process-wide state and is set back at the end of the test.
    CFieldMap::Instance().SetMap(110500000, 0, 0, 0);  // a map of kind 17
    // Both values of the first case exceed what 32 bits can hold with a sign. The shade runs from
    // (255, 139, 0) when empty to (255, 255, 215) when full, so half adds 58 to green and 107 to
    // blue. The last case has no maximum and must be caught before the division.
    const std::tuple<int64_t, int64_t, uint32_t> cases[] = {
        {3'000'000'000, 6'000'000'000, 0xFFFFC56Bu},  // half: (255, 197, 107)
        {6'000'000'000, 6'000'000'000, 0xFFFFFFD7u},
        {0, 6'000'000'000, 0xFFFF8B00u},
        {5, 0, 0xFFFF8B00u},  // no maximum: empty
    };
    for (const auto& [hp, max, colour] : cases) {
        npc->SetHitPoints(hp, max);
        EXPECT_EQ(GetNameColor(110001), colour) << hp << "/" << max;
    }
    // The hit points are left as they were, so the change of side alone ends the shading.
    npc->SetSide(1);
    EXPECT_EQ(GetNameColor(110001), name_colour::kOpponent) << "side 1 keeps its side colour";
    CFieldMap::Instance().SetMap(0, 0, 0, 0);
}

// The carry limits read the own player's counters in tenths and compare
// whole units: one storage over its capacity, or the payloads over the sum
// of their limits. Each message shows once until the load is fine again.
TEST_F(CharaKinds, LoadOverComparesWholeUnitsAndShowsEachMessageOnce) {
    EXPECT_FALSE(m_->IsLoadOver(true)) << "no own player";
    CMyPlayerChara* me = AddMyPlayer(1);
    HoldingsBlock& h = me->GetHoldings();
    // Every limit is filled in tenths. The four payload limits add up to 4000, or 400 whole units,
    // and each capacity limit is 50.
    for (int32_t s = 0; s < 4; ++s) {
        h.SetWord(8 + s, 1000);   // payload limits
        h.SetWord(12 + s, 500);  // capacity limits
    }
    struct Case {
        int32_t word;
        int32_t value;
        bool over;
    };
    // The order carries state: word 0 keeps its 3000 from the fourth case, so 1010 in word 1
    // brings the sum to 4010, which is 401 units. In the third case 4009 is cut to 400 and is not
    // over.
    const Case cases[] = {
        {6, 509, false},   // 50.9 of 50: the same whole unit
        {6, 510, true},    // 51 of 50
        {0, 4009, false},  // the payloads' sum 400.9 of 400
        {0, 3000, false},  // one storage may carry more while the sum holds
        {1, 1010, true},   // 401 of 400
    };
    for (const Case& c : cases) {
        h.SetWord(c.word, c.value);
        EXPECT_EQ(m_->IsLoadOver(true), c.over) << c.word << " " << c.value;
        // The overfull storage is emptied, since it would make all the payload cases count as
        // over.
        if (c.word == 6) h.SetWord(6, 0);
    }
    ClearChatLogLines();
    // The load is still over from the last case. The earlier calls with true have not used up the
    // message, so the first call with false shows it and the second stays silent.
    EXPECT_TRUE(m_->IsLoadOver(false));
    EXPECT_TRUE(m_->IsLoadOver(false));
    EXPECT_EQ(GetChatLogLines().size(), 1u) << "shown once while the load stays over";
    m_->ResetLoadOverShown();
    EXPECT_TRUE(m_->IsLoadOver(false));
    EXPECT_EQ(GetChatLogLines().size(), 2u) << "the rules' reset shows it again";
    // Without word 1 the sum is back at 300 of 400. This call has to be made while the load is
    // fine, because it is what ends the episode and lets the message show again.
    h.SetWord(1, 0);
    EXPECT_FALSE(m_->IsLoadOver(false));
    h.SetWord(1, 1010);
    EXPECT_TRUE(m_->IsLoadOver(false));
    EXPECT_EQ(GetChatLogLines().size(), 3u) << "a new episode shows it again";
    ClearChatLogLines();
}

}  // namespace
