// Every game data table loader over arbitrary bytes: the first byte picks the
// loader (and, for loads that take one, the code page), the rest is the
// file's text, copied so that a read past its end is caught. Each input
// loads into fresh containers and reads them back through their lookups.
// fuzz-deps: data
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/another_tables.h"
#include "data/area_tables.h"
#include "data/castle_tables.h"
#include "data/chip_tables.h"
#include "data/combat_npc_table.h"
#include "data/command_table.h"
#include "data/crafting_tables.h"
#include "data/daily_tables.h"
#include "data/dual_job_tables.h"
#include "data/guide_farm_tables.h"
#include "data/enhance_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "data/motion_tables.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "data/pet_tables.h"
#include "data/quest_tables.h"
#include "data/story_tables.h"
#include "data/table_reader.h"
#include "data/talewind_tables.h"
#include "data/title_tables.h"
#include "data/war_order_tables.h"
#include "data/world_map_tables.h"

namespace {

// Borrowed view of one input's text. The bytes belong to the vector in LLVMFuzzerTestOneInput,
// which outlives the loader call, so a loader may point into them while it runs but must leave
// nothing behind that still does.
struct Input {
    // Carries no terminating zero, and may be null when size is 0, since it comes from a vector's
    // data(). A load has to stop by size alone.
    const char* text;
    size_t size;
    // Set for every input but read only by the entries whose loads take a code page. For the
    // others, first bytes that differ only in the code page they pick repeat the same work.
    uint32_t codePage;
};

using Loader = void (*)(const Input&);

// Shared body for the simple case of one container, one load and one lookup. It fits only a load
// that is a member taking exactly text and size: a call through a member pointer cannot use
// default arguments, so loads with a code page or a leading argument are written out in their own
// entries.
template <typename C, typename Load, typename Probe>
void Run(const Input& in, Load load, Probe probe) {
    // Made anew on each call, so no rows carry over from the previous input and a failure can be
    // repeated from its input alone.
    C c;
    (c.*load)(in.text, in.size);
    // Runs whatever the load returned, so the lookup also has to cope with a container whose text
    // was refused or gave no rows.
    probe(c);
}

// The position in this list is what the first input byte selects. Adding, removing or moving an
// entry changes which loader, and through the list's length which code page, an already saved
// input reaches. The lambdas capture nothing, which is what lets them convert to the plain
// function pointers of Loader.
const Loader kLoaders[] = {
    [](const Input& in) {
        // Containers grouped in one entry all read the same bytes, one after another. A failing
        // input of such an entry may therefore belong to any of its loads, and a later load is
        // reached only if the earlier ones came through.
        CWorldMapNodeContainer nodes;
        nodes.Load(in.text, in.size);
        CWorldMapInfoContainer positions;
        positions.Load(in.text, in.size);
        CAutorunSubMapContainer subMaps;
        subMaps.Load(in.text, in.size);
        CAutoRunMapNameContainer names;
        names.Load(in.text, in.size);
        CMapNameOverlapContainer overlaps;
        overlaps.Load(in.text, in.size);
        CLightDirContainer lights;
        lights.Load(in.text, in.size);
        CMapListContainer memo;
        memo.Load(in.text, in.size);
    },
    [](const Input& in) {
        CLoadModelContainer models;
        models.Load(in.text, in.size);
        CMissionInfoContainer missions;
        missions.Load(in.text, in.size);
        CMissionDetailContainer steps;
        steps.Load(in.text, in.size);
        CTrapInfoContainer traps;
        traps.Load(in.text, in.size);
        // The arguments of this and the other lookups are small fixed values, not taken from the
        // input. Text has to hold a row that matches them before the found path runs; otherwise
        // the call covers the not-found path.
        traps.CollectTraps(0, 1);
        CItemTransContainer transforms;
        transforms.Load(in.text, in.size);
        transforms.ListByLevelValue(1);
        CItemSpecContainer unlockable;
        unlockable.Load(in.text, in.size);
        CMapObjIconContainer icons;
        icons.Load(in.text, in.size);
    },
    [](const Input& in) {
        CActcubeInfoContainer cubes;
        cubes.Load(in.text, in.size);
        CActcubeProcessContainer processes;
        processes.Load(in.text, in.size);
        CUnionPetEquipContainer equipment;
        equipment.Load(in.text, in.size);
        CUnionPetFoodContainer food;
        food.Load(in.text, in.size);
        CUnionPetTypeContainer types;
        types.Load(in.text, in.size);
        CPetEquipChgContainer changes;
        changes.Load(in.text, in.size);
        CWorldKWarInfoContainer kwar;
        kwar.Load(in.text, in.size);
    },
    [](const Input& in) {
        CEmotionContainer emotions;
        emotions.Load(in.text, in.size);
        CMotionContainer motions;
        motions.Load(in.text, in.size);
        // One palette goes through both append calls, so the second one works on whatever the
        // first has left in it.
        EmotionPalette palette;
        // The two filters give both answers over a run of numbers: this one takes 0, 2 and 4, the
        // next 0, 3 and 6. A number such as 6 passes both and 1 passes neither.
        emotions.AppendPaletteEntries(palette, [](int32_t n) { return n % 2 == 0; });
        motions.AppendPaletteEntries(palette, [](int32_t n) { return n % 3 == 0; });
        CWaitMotionContainer waits;
        waits.Load(in.text, in.size);
        CWeaponVisibleContainer weapons;
        weapons.Load(in.text, in.size);
        weapons.GetValue(1, 0);
    },
    [](const Input& in) {
        CHairInfoContainer hair;
        hair.Load(in.text, in.size);
        hair.FindStyle(1, 1, -1);
        CFaceChangeContainer faces;
        faces.Load(in.text, in.size, in.codePage);
        CFaceTypeContainer types;
        types.Load(in.text, in.size);
        CHartTransContainer souls;
        souls.Load(in.text, in.size);
        souls.Find(1, 1);
        CGimmickContainer gimmicks;
        gimmicks.Load(in.text, in.size);
        gimmicks.GetMarker(1, 1, 0);
    },
    [](const Input& in) {
        CEventCategoryContainer categories;
        categories.Load(in.text, in.size, in.codePage);
        CEventProgressContainer steps;
        steps.Load(in.text, in.size, in.codePage);
        steps.FindStep(0, 0, 0);
        CExpansionContainer expansions;
        expansions.Load(in.text, in.size, in.codePage);
        CExpansionFuncContainer functions;
        functions.Load(in.text, in.size, in.codePage);
    },
    [](const Input& in) {
        CFarmContainer beds;
        beds.Load(in.text, in.size, in.codePage);
        CUnitContainer units;
        units.Load(in.text, in.size, in.codePage);
        CCultivateContainer actions;
        actions.Load(in.text, in.size);
        CFarmGuideBookContainer farmBook;
        farmBook.Load(in.text, in.size);
        CFishGuideBookContainer fishBook;
        fishBook.Load(in.text, in.size);
        fishBook.CollectPageIds(u"a", 0);
        CFishBaitContainer bait;
        bait.Load(in.text, in.size, in.codePage);
    },
    [](const Input& in) {
        CItemDeliveryContainer delivery;
        delivery.Load(in.text, in.size, in.codePage);
        CRecycleDeliveryContainer recycle;
        recycle.Load(in.text, in.size);
        CItemRecipeContainer recipes;
        recipes.Load(in.text, in.size);
        // The material search below takes the item container as well as the recipes, so the items
        // are loaded before it, from the same text as the recipes.
        CItemContainer items;
        items.Load(in.text, in.size, in.codePage);
        recipes.SearchByMaterialName(u"a", items);
        CRecipeGroupContainer groups;
        groups.Load(in.text, in.size);
        CItemBoostExpContainer boost;
        boost.Load(in.text, in.size);
        CItemSyntheExpContainer synthe;
        synthe.Load(in.text, in.size);
        synthe.Find(1);
        CCardAssemblyExpContainer assembly;
        assembly.Load(in.text, in.size);
        CItemExChgInfoContainer exchange;
        exchange.Load(in.text, in.size);
        exchange.FindOffer(1, 1);
    },
    [](const Input& in) {
        CFCastleFoundationContainer foundations;
        foundations.Load(in.text, in.size);
        foundations.FindByNumber(0);
        CFurnitureContainer furniture;
        furniture.Load(in.text, in.size);
        CFurnitureRideContainer rides;
        rides.Load(in.text, in.size);
        CHeavenContainer heaven;
        heaven.Load(in.text, in.size);
    },
    [](const Input& in) {
        CPictContainer pictures;
        pictures.Load(in.text, in.size, in.codePage, 0);
        // A second load into the container that already went through one, with a different last
        // argument. This covers loading over existing contents, which a fresh container would not.
        pictures.Load(in.text, in.size, in.codePage, 2);
        pictures.Find(1);
    },
    [](const Input& in) {
        CMonsterContainer monsters;
        monsters.Load(in.text, in.size);
        // Starts empty and is filled from the monsters just loaded, so the guide list is built
        // from whatever rows the arbitrary text produced.
        std::vector<int32_t> guide;
        AppendMonsterGuideIds(monsters, guide);
        CMonsterGroupContainer groups;
        groups.Load(in.text, in.size);
        CNPCContainer npcs;
        npcs.Load(in.text, in.size);
        C2DNpcGrpContainer portraits;
        portraits.Load(in.text, in.size, in.codePage);
        CNpcFaceGrpContainer faces;
        faces.Load(in.text, in.size, in.codePage);
    },
    [](const Input& in) {
        CIrisCardContainer cards;
        cards.Load(in.text, in.size, in.codePage);
        cards.GetPageCount();
        // Built on the card container, so the cards are declared and loaded first. Being declared
        // later, it is also destroyed first, and the cards stay alive for as long as it does.
        CCombinationContainer combinations(cards);
        combinations.Load(in.text, in.size, in.codePage);
        combinations.ListByCard(1, 7, 4);
        CAbilityVectorContainer abilities;
        abilities.Load(in.text, in.size, in.codePage);
        CIrisGachaContainer gacha;
        gacha.Load(in.text, in.size, in.codePage);
        CIrisGachaBlankContainer blanks;
        blanks.Load(in.text, in.size, in.codePage);
        CSmpleSetInfoContainer presets;
        presets.Load(in.text, in.size, in.codePage);
        presets.ListGroup(1);
    },
    [](const Input& in) {
        CItemContainer c;
        // The main load comes first so that the three loads after it meet a container that may
        // already hold items. All four read the same text, each as its own kind of table.
        c.Load(in.text, in.size, in.codePage);
        c.LoadLockFlags(in.text, in.size);
        c.LoadSeedInfo(in.text, in.size);
        c.LoadRentalFlags(in.text, in.size);
        c.SearchByName(u"a", true);
        c.FindByName(u"A");
        c.GetItemClass(1);
    },
    [](const Input& in) {
        CChipContainer c;
        c.Load(in.text, in.size, in.codePage);
        c.Find(1);
    },
    [](const Input& in) {
        CChipModelContainer c;
        c.Load(in.text, in.size, in.codePage);
        c.Find(1);
    },
    [](const Input& in) {
        CChipAmountGageContainer c;
        c.Load(in.text, in.size, in.codePage);
        // The layer is located only when a record with id 1 was found, because the call
        // dereferences the pointer. The input must hold such a row for LocateChipLayer to run at
        // all.
        if (const ChipAmountGageRecord* g = c.Find(1)) LocateChipLayer(*g, 100);
    },
    [](const Input& in) { Run<CCombatNPCContainer>(in, &CCombatNPCContainer::Load, [](auto& c) { c.Find(1); }); },
    [](const Input& in) {
        // The three loads fill one container, and the lookup waits until all of them are done.
        CCharaTitleContainer c;
        c.LoadTitles(in.text, in.size);
        c.LoadConditions(in.text, in.size);
        c.LoadConnectors(in.text, in.size);
        c.FindTitle(1);
    },
    [](const Input& in) {
        CBingoContainer c;
        c.LoadCells(in.text, in.size);
        c.LoadRewards(in.text, in.size);
        c.FindReward(1);
    },
    [](const Input& in) { Run<CDualJobInfoContainer>(in, &CDualJobInfoContainer::Load, [](auto& c) { c.Find(1); }); },
    [](const Input& in) {
        Run<CDualSkillInfoContainer>(in, &CDualSkillInfoContainer::Load, [](auto& c) { c.FindSkill(1, 1); });
    },
    [](const Input& in) {
        Run<CBeginnerAreaInfoContainer>(in, &CBeginnerAreaInfoContainer::Load, [](auto& c) { c.Find(1); });
    },
    [](const Input& in) {
        Run<CCaptureContainer>(in, &CCaptureContainer::Load, [](auto& c) { c.SelectEntries(1, 1); });
    },
    [](const Input& in) { Run<CCastInfoContainer>(in, &CCastInfoContainer::Load, [](auto& c) { c.FindCasts(1, 0, 0); }); },
    [](const Input& in) { Run<CCommandContainer>(in, &CCommandContainer::Load, [](auto& c) { c.Find(1); }); },
    [](const Input& in) {
        // Four loads share this container before the one lookup, so FindDetail runs over their
        // combined result rather than after each load.
        CQuestContainer c;
        c.LoadQuests(in.text, in.size);
        c.LoadTransport(in.text, in.size);
        c.LoadGather(in.text, in.size);
        c.LoadSubjugate(in.text, in.size);
        c.FindDetail(1);
    },
    [](const Input& in) {
        // These tables are plain objects filled by free functions that take the table first, so
        // they cannot go through Run, which calls a member.
        PetTable pets;
        LoadPetTable(pets, in.text, in.size);
        PetRobotLimitTable limits;
        LoadPetRobotLimitTable(limits, in.text, in.size);
    },
    [](const Input& in) {
        CItemBoostContainer b;
        b.Load(in.text, in.size);
        CCardAssemblyContainer a;
        a.Load(in.text, in.size);
        CSlotEnchantContainer s;
        s.Load(in.text, in.size);
    },
    [](const Input& in) {
        CPartnerParamContainer c;
        c.ParseTypeParams(in.text, in.size);
        c.ParseRelianceParams(in.text, in.size);
        c.ParseTalewindBonusParams(in.text, in.size);
        // The leading 1 is a fixed argument; the text and size follow it, unlike in the three
        // loads above.
        c.ParseLevelParams(1, in.text, in.size);
        c.GetTypeParam(1, 1, 1, 1);
        c.FindTalewindBonus(1, 50);
    },
    [](const Input& in) {
        CPartnerProtectContainer p;
        p.Load(in.text, in.size);
        p.GetGroupAt(0);
        CPartnerProtectRewardContainer r;
        r.Load(in.text, in.size);
        CPartnerProtectSkillContainer s;
        s.Load(in.text, in.size);
        CPartnerProtectAnnounceContainer a;
        a.Load(in.text, in.size);
    },
    [](const Input& in) {
        CPartnerTalkContainer c;
        c.LoadIndex(in.text, in.size);
        c.LoadInfo(in.text, in.size);
        c.FindTopicByNumber(0);
    },
    [](const Input& in) {
        CAnotherPageContainer c;
        c.Load(in.text, in.size);
        c.GetText(1, 0);
        c.HasPairValue(0, 1);
    },
    [](const Input& in) { Run<CAnotherTalkContainer>(in, &CAnotherTalkContainer::Load, [](auto& c) { c.Find(1); }); },
    [](const Input& in) {
        Run<CAnotherSkillExpContainer>(in, &CAnotherSkillExpContainer::Load, [](auto& c) { c.GetRecord(1, 1, 1); });
    },
    [](const Input& in) {
        Run<CAnotherSkillInfoContainer>(in, &CAnotherSkillInfoContainer::Load, [](auto& c) { c.Find(1); });
    },
    [](const Input& in) {
        Run<CAnotherTransSkillContainer>(in, &CAnotherTransSkillContainer::Load, [](auto& c) { c.Find(1, 1); });
    },
    [](const Input& in) {
        CStoryFieldContainer c;
        c.Load(in.text, in.size);
        c.CollectGroup(2, 1);
        c.CollectPairsOfGroup(1);
        c.GetPairRecord(1, 1);
    },
    [](const Input& in) {
        CStoryFieldWallContainer w;
        w.Load(in.text, in.size);
        CStoryFieldTalkContainer t;
        t.Load(in.text, in.size);
    },
    [](const Input& in) {
        // Five loads go into one container with no lookup after them, so this entry covers the
        // parsing and the container's destruction.
        CStoryUnitContainer c;
        c.LoadBase(in.text, in.size);
        c.LoadEffect(in.text, in.size);
        c.LoadCombination(in.text, in.size);
        c.LoadCondition(in.text, in.size);
        c.LoadEffectOne(in.text, in.size);
    },
    [](const Input& in) {
        CStatusAssignContainer c;
        c.LoadLevels(in.text, in.size);
        c.LoadPriorities(in.text, in.size);
        c.FindLevel(0, 1);
    },
    [](const Input& in) {
        CDailyDgnContainer d;
        d.Load(in.text, in.size);
        CEverydayStampContainer s;
        s.Load(in.text, in.size);
        CItemChoiceContainer c;
        c.Load(in.text, in.size);
    },
    [](const Input& in) {
        ExLooksTable looks;
        LoadExLooksTable(looks, in.text, in.size);
        TalewindRewardTable rewards;
        LoadTalewindRewardTable(rewards, in.text, in.size);
        TalewindRewardExpTable exp;
        LoadTalewindRewardExpTable(exp, in.text, in.size);
        // Reads the table loaded just above, so it has to stay after that load.
        GetTalewindNextExp(exp, 1);
    },
    [](const Input& in) {
        CSyncContainer s;
        s.Load(in.text, in.size);
        CWarOrderInfoContainer i;
        i.Load(in.text, in.size);
        CWarOrderParamContainer p;
        p.Load(in.text, in.size);
    },
};

// Windows code page numbers, for example 932 for Shift-JIS and 65001 for UTF-8, so that the same
// text can be decoded under different encodings.
constexpr uint32_t kCodePages[] = {932, 65001, 949, 874, 950, 1252, 0};

}  // namespace

// Checks nothing about the loaded values: an input fails only by crashing, hanging or tripping a
// sanitizer. A load that refuses its text is an ordinary outcome, so the result is 0 either way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Dropped rows are counted, not written to the client log.
    static size_t dropped = 0;
    // A static initializer, so the sink is set once, on the first call and before any loader can
    // drop a row. The comma expression exists only to give the call a value to initialize with.
    static const bool quiet = (SetTableLogSink([](const std::string&) { ++dropped; }), true);
    (void)quiet;
    // Must come before data[0] is read and data + 1 is formed. An input of one byte passes and
    // gives its loader an empty text.
    if (size == 0) return 0;
    // Remainder and quotient of the same byte pick the loader and the code page separately. With
    // the 43 loaders listed, byte 50 gives 50 % 43 = 7, the item delivery entry, and 50 / 43 = 1,
    // code page 65001.
    const size_t loader = data[0] % std::size(kLoaders);
    const uint32_t codePage = kCodePages[(data[0] / std::size(kLoaders)) % std::size(kCodePages)];
    // A vector rather than a string, because a string would put a zero after the text and a read
    // one byte too far would go unnoticed.
    std::vector<char> text(data + 1, data + size);
    kLoaders[loader](Input{text.data(), text.size(), codePage});
    return 0;
}
