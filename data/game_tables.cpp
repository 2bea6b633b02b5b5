/*
 * Loads the game's tables from one archive in a fixed order. Each entry of the order list names a
 * file, how its code page is chosen, who loads it and which steps run around it. LoadGameTables
 * walks the list: it runs the step before, reads the file into the read buffer, passes the text to
 * a container or to the caller's GameTableSteps object, and runs the step after. Containers are
 * reached through their shared instances, and several files may fill the same one, so the order of
 * entries is part of the behaviour.
 */
#include "data/game_tables.h"

#include <iterator>

#include "services/util/shared_helpers.h"
#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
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

// Every file in kOrder is read from this one archive.
constexpr ArchiveId kTableArchive = 1;
// The Windows code page number for UTF-8, used when a text starts with the byte order mark.
constexpr uint32_t kUtf8 = 65001;

using Step = GameTableStep;
using Cp = TableCodePage;

// Entry builders: a load without code page, one with the mark rule, a table
// of another subsystem, and the language and picture loops.
constexpr GameTableEntry Plain(const char* file, GameTableLoadFn load, Step after = Step::None,
                               Step before = Step::None) {
    // The parameters take after ahead of before, since more entries need a step after, while the
    // entry stores before first. An entry that needs only a step before must therefore pass
    // Step::None for after, as quest.csv does.
    return GameTableEntry{file, Cp::None, 0, 0, load, OwnedTable::None, before, after, false};
}
constexpr GameTableEntry Marked(const char* file, GameTableLoadFn load) {
    // CodePageFor settles the code page when the file is read, because it depends on the first
    // bytes of the text.
    return GameTableEntry{file, Cp::Marked, 0, 0, load, OwnedTable::None, Step::None, Step::None, false};
}
constexpr GameTableEntry Owned(const char* file, OwnedTable owner, Step before = Step::None) {
    // The loader is null because ReadEntry hands the text to steps.LoadOwnedTable. No code page
    // goes with it, so the owner has to know how to read the text.
    return GameTableEntry{file, Cp::None, 0, 0, nullptr, owner, before, Step::None, false};
}
constexpr GameTableEntry Localized(const char* file, int8_t index, GameTableLoadFn load, Step after = Step::None) {
    // The index selects the language whose code page applies when the text has no mark. It matches
    // the number in the file name: item_002.csv has index 2.
    return GameTableEntry{file, Cp::Language, index, 0, load, OwnedTable::None, Step::None, after, false};
}
constexpr GameTableEntry Picture(const char* file, Cp cp, int8_t index, int8_t kind, GameTableLoadFn load) {
    // The kind is passed through to the picture container, which all picture files share, so it is
    // what tells the loader which sort of picture file it has been given.
    return GameTableEntry{file, cp, index, kind, load, OwnedTable::None, Step::None, Step::None, false};
}

// The class that declares a loader, which may be a base of the container.
template <typename T>
struct LoaderOwner;
// Matches only member functions that are neither const nor noexcept. For any other loader the type
// stays undefined and the entry fails to compile. For an inherited loader, C is the base class
// even if the member was named through the derived one.
template <typename C, typename R, typename... A>
struct LoaderOwner<R (C::*)(A...)> {
    using type = C;
};

// The container is taken as the class of its loader before the call.
template <auto Member, typename Container>
constexpr GameTableLoadFn PlainLoad() {
    // The lambda captures nothing, as Member and Container are template arguments, so it can
    // become a plain function pointer and each pair gets its own function.
    return [](const GameTableText& t) {
        // fishing_rod.csv shows why this type is worked out, in its marked form: the loader
        // belongs to CFishBaitContainer, while the instance comes from CFishRodContainer. The
        // reference views that instance as its base, so the rods do not land in the bait
        // container.
        typename LoaderOwner<decltype(Member)>::type& table = Container::Instance();
        (void)(table.*Member)(t.text, t.size);
    };
}
// For loaders that also take a code page. Marked and Localized entries both use it, since by the
// time of the call the page is just a number in GameTableText.
template <auto Member, typename Container>
constexpr GameTableLoadFn MarkedLoad() {
    return [](const GameTableText& t) {
        // The result is dropped, here and in the other loaders, so a table that fails to load does
        // not stop the ones after it.
        typename LoaderOwner<decltype(Member)>::type& table = Container::Instance();
        (void)(table.*Member)(t.text, t.size, t.codePage);
    };
}

// Written out by hand because this loader takes a fourth argument, the picture kind, which the two
// templates do not pass.
constexpr GameTableLoadFn kPictureLoad = [](const GameTableText& t) {
    (void)CPictContainer::Instance().Load(t.text, t.size, t.codePage, t.pictureKind);
};
// Shared by the nine plain item files and the five language files, which all fill the one
// CItemContainer.
constexpr GameTableLoadFn kItemLoad = MarkedLoad<&CItemContainer::Load, CItemContainer>();

// Order matters where files share a container or a step needs finished data. AfterNpcs hangs on
// npc2.csv, the second of two files for CNPCContainer, and AfterItems on item_004.csv, the last of
// the item files that use kItemLoad. The lock flags and seed data load after item9.csv but before
// the language files. The four quest files follow one another, with BeforeQuests on the first.
// When adding a file at the end of such a group, move the step to it, and update the count checked
// below.
const GameTableEntry kOrder[] = {
    Plain("monster.csv", PlainLoad<&CMonsterContainer::Load, CMonsterContainer>(), Step::AfterMonsters),
    Plain("npc.csv", PlainLoad<&CNPCContainer::Load, CNPCContainer>()),
    Plain("npc2.csv", PlainLoad<&CNPCContainer::Load, CNPCContainer>(), Step::AfterNpcs),
    Plain("map_info.csv", PlainLoad<&CMapObjIconContainer::Load, CMapObjIconContainer>()),
    Plain("item_transform.csv", PlainLoad<&CItemTransContainer::Load, CItemTransContainer>()),
    Plain("item_spec_open.csv", PlainLoad<&CItemSpecContainer::Load, CItemSpecContainer>()),
    Marked("item.csv", kItemLoad),
    Marked("item2.csv", kItemLoad),
    Marked("item3.csv", kItemLoad),
    Marked("item4.csv", kItemLoad),
    Marked("item5.csv", kItemLoad),
    Marked("item6.csv", kItemLoad),
    Marked("item7.csv", kItemLoad),
    Marked("item8.csv", kItemLoad),
    Marked("item9.csv", kItemLoad),
    Plain("item_setlockflag.csv", PlainLoad<&CItemContainer::LoadLockFlags, CItemContainer>()),
    Plain("fcastle_seed.csv", PlainLoad<&CItemContainer::LoadSeedInfo, CItemContainer>()),
    Plain("itemboost.csv", PlainLoad<&CItemBoostContainer::Load, CItemBoostContainer>()),
    Plain("card_assembly.csv", PlainLoad<&CCardAssemblyContainer::Load, CCardAssemblyContainer>()),
    Plain("slot_enchant.csv", PlainLoad<&CSlotEnchantContainer::Load, CSlotEnchantContainer>()),
    Marked("itemDelivery.csv", MarkedLoad<&CItemDeliveryContainer::Load, CItemDeliveryContainer>()),
    Plain("item_synthe1.csv", PlainLoad<&CItemRecipeContainer::Load, CItemRecipeContainer>()),
    Plain("item_synthe1_maxexptable.csv", PlainLoad<&CItemSyntheExpContainer::Load, CItemSyntheExpContainer>()),
    Plain("itemboost_exptable.csv", PlainLoad<&CItemBoostExpContainer::Load, CItemBoostExpContainer>()),
    Plain("potential_boost_exptable.csv",
          PlainLoad<&CItemPotentialExpContainer::Load, CItemPotentialExpContainer>()),
    Plain("slot_enchant_exptable.csv", PlainLoad<&CSlotEnchantExpContainer::Load, CSlotEnchantExpContainer>()),
    Plain("card_assembly_exptable.csv", PlainLoad<&CCardAssemblyExpContainer::Load, CCardAssemblyExpContainer>()),
    Plain("recipe_catalog_group.csv", PlainLoad<&CRecipeGroupContainer::Load, CRecipeGroupContainer>()),
    Plain("item_recycle.csv", PlainLoad<&CRecycleDeliveryContainer::Load, CRecycleDeliveryContainer>()),
    Marked("iris_card.csv", MarkedLoad<&CIrisCardContainer::Load, CIrisCardContainer>()),
    Marked("iris_ability_vector_info.csv", MarkedLoad<&CAbilityVectorContainer::Load, CAbilityVectorContainer>()),
    Marked("iris_gacha_window.csv", MarkedLoad<&CIrisGachaContainer::Load, CIrisGachaContainer>()),
    Marked("iris_gacha_blank.csv", MarkedLoad<&CIrisGachaBlankContainer::Load, CIrisGachaBlankContainer>()),
    Marked("iris_simple_setting_info.csv", MarkedLoad<&CSmpleSetInfoContainer::Load, CSmpleSetInfoContainer>()),
    Marked("iris_combination.csv", MarkedLoad<&CCombinationContainer::Load, CCombinationContainer>()),
    GameTableEntry{"npcgrp.csv", Cp::Marked, 0, 0, MarkedLoad<&C2DNpcGrpContainer::Load, C2DNpcGrpContainer>(),
                   OwnedTable::None, Step::None, Step::None, true},
    Marked("npc_face_pict.csv", MarkedLoad<&CNpcFaceGrpContainer::Load, CNpcFaceGrpContainer>()),
    Marked("demic_chip.csv", MarkedLoad<&CChipContainer::Load, CChipContainer>()),
    Marked("demic_chip_model.csv", MarkedLoad<&CChipModelContainer::Load, CChipModelContainer>()),
    Marked("demic_chip_layer.csv", MarkedLoad<&CChipAmountGageContainer::Load, CChipAmountGageContainer>()),
    Marked("naviinfo_category.csv", MarkedLoad<&CEventCategoryContainer::Load, CEventCategoryContainer>()),
    Marked("naviinfo.csv", MarkedLoad<&CEventProgressContainer::Load, CEventProgressContainer>()),
    Localized("item_000.csv", 0, kItemLoad),
    Localized("item_001.csv", 1, kItemLoad),
    Localized("item_002.csv", 2, kItemLoad),
    Localized("item_003.csv", 3, kItemLoad),
    Localized("item_004.csv", 4, kItemLoad, Step::AfterItems),
    Plain("pet.csv", [](const GameTableText& t) { (void)LoadPetTable(GetPetTable(), t.text, t.size); }),
    Plain("pet_robot_limit.csv",
          [](const GameTableText& t) { (void)LoadPetRobotLimitTable(GetPetRobotLimitTable(), t.text, t.size); }),
    Plain("exlooks.csv", [](const GameTableText& t) { (void)LoadExLooksTable(GetExLooksTable(), t.text, t.size); }),
    Plain("talewind_reward.csv",
          [](const GameTableText& t) { (void)LoadTalewindRewardTable(GetTalewindRewardTable(), t.text, t.size); }),
    Plain("talewind_reward_exp.csv",
          [](const GameTableText& t) { (void)LoadTalewindRewardExpTable(GetTalewindRewardExpTable(), t.text, t.size); }),
    Plain("furniture.csv", PlainLoad<&CFurnitureContainer::Load, CFurnitureContainer>(), Step::AfterFurniture),
    Plain("furniture_ride.csv", PlainLoad<&CFurnitureRideContainer::Load, CFurnitureRideContainer>()),
    Plain("fcastle_foundation.csv", PlainLoad<&CFCastleFoundationContainer::Load, CFCastleFoundationContainer>()),
    Plain("heaven_info.csv", PlainLoad<&CHeavenContainer::Load, CHeavenContainer>()),
    Owned("partner_info.csv", OwnedTable::PartnerInfo),
    Plain("partner_actcube.csv", PlainLoad<&CActcubeInfoContainer::Load, CActcubeInfoContainer>()),
    Plain("partner_actcube_process.csv", PlainLoad<&CActcubeProcessContainer::Load, CActcubeProcessContainer>()),
    Plain("partner_food.csv", PlainLoad<&CUnionPetFoodContainer::Load, CUnionPetFoodContainer>()),
    Plain("partner_equip.csv", PlainLoad<&CUnionPetEquipContainer::Load, CUnionPetEquipContainer>()),
    Plain("partner_type.csv", PlainLoad<&CUnionPetTypeContainer::Load, CUnionPetTypeContainer>()),
    Owned("partner_motion_together.csv", OwnedTable::PartnerMotionTogether),
    Owned("partner_soul_status_param.csv", OwnedTable::PartnerSoulStatus),
    Plain("monstergroup.csv", PlainLoad<&CMonsterGroupContainer::Load, CMonsterGroupContainer>()),
    Plain("travelmemo_maplist.csv", PlainLoad<&CMapListContainer::Load, CMapListContainer>()),
    Plain("worldmap_info.csv", PlainLoad<&CWorldMapInfoContainer::Load, CWorldMapInfoContainer>()),
    Plain("light_dir.csv", PlainLoad<&CLightDirContainer::Load, CLightDirContainer>()),
    Plain("worldmap_node.csv", PlainLoad<&CWorldMapNodeContainer::Load, CWorldMapNodeContainer>()),
    Plain("mapname_overlap.csv", PlainLoad<&CMapNameOverlapContainer::Load, CMapNameOverlapContainer>()),
    Plain("autorun_submap.csv", PlainLoad<&CAutorunSubMapContainer::Load, CAutorunSubMapContainer>()),
    Plain("mapname_autorun.csv", PlainLoad<&CAutoRunMapNameContainer::Load, CAutoRunMapNameContainer>()),
    Plain("mission_info.csv", PlainLoad<&CMissionInfoContainer::Load, CMissionInfoContainer>()),
    Plain("mission_instructions.csv", PlainLoad<&CMissionDetailContainer::Load, CMissionDetailContainer>()),
    Plain("trap_info.csv", PlainLoad<&CTrapInfoContainer::Load, CTrapInfoContainer>()),
    Plain("soul_status_param.csv", PlainLoad<&CHartTransContainer::Load, CHartTransContainer>()),
    Plain("kwar_transport_area.csv", PlainLoad<&CBeginnerAreaInfoContainer::Load, CBeginnerAreaInfoContainer>()),
    Plain("item_exchange.csv", PlainLoad<&CItemExChgInfoContainer::Load, CItemExChgInfoContainer>()),
    Plain("dualjob_skill_learn.csv", PlainLoad<&CDualSkillInfoContainer::Load, CDualSkillInfoContainer>()),
    Plain("dualjob_info.csv", PlainLoad<&CDualJobInfoContainer::Load, CDualJobInfoContainer>()),
    Plain("partner_equip_change.csv", PlainLoad<&CPetEquipChgContainer::Load, CPetEquipChgContainer>()),
    Plain("hair_info.csv", PlainLoad<&CHairInfoContainer::Load, CHairInfoContainer>()),
    Plain("loading_model.csv", PlainLoad<&CLoadModelContainer::Load, CLoadModelContainer>()),
    Plain("union_world_kwarinfo.csv", PlainLoad<&CWorldKWarInfoContainer::Load, CWorldKWarInfoContainer>()),
    Plain("aa_capture.csv", PlainLoad<&CCaptureContainer::Load, CCaptureContainer>()),
    Plain("aa_gimmick.csv", PlainLoad<&CGimmickContainer::Load, CGimmickContainer>()),
    Plain("aa_castinfo.csv", PlainLoad<&CCastInfoContainer::Load, CCastInfoContainer>()),
    Marked("fcastle_expansion.csv", MarkedLoad<&CExpansionContainer::Load, CExpansionContainer>()),
    Marked("fcastle_expansion_func.csv", MarkedLoad<&CExpansionFuncContainer::Load, CExpansionFuncContainer>()),
    Marked("fcastle_seedbedinfo.csv", MarkedLoad<&CFarmContainer::Load, CFarmContainer>()),
    Plain("fcastle_cultivate.csv", PlainLoad<&CCultivateContainer::Load, CCultivateContainer>()),
    Marked("fcastle_unitinfo.csv", MarkedLoad<&CUnitContainer::Load, CUnitContainer>()),
    Plain("fcastle_farm_book.csv", PlainLoad<&CFarmGuideBookContainer::Load, CFarmGuideBookContainer>()),
    Plain("fishing_book.csv", PlainLoad<&CFishGuideBookContainer::Load, CFishGuideBookContainer>()),
    Marked("fishing_food.csv", MarkedLoad<&CFishBaitContainer::Load, CFishBaitContainer>()),
    Marked("fishing_rod.csv", MarkedLoad<&CFishBaitContainer::Load, CFishRodContainer>()),
    Plain("item_rental.csv", PlainLoad<&CItemContainer::LoadRentalFlags, CItemContainer>()),
    Plain("motion_wait.csv", PlainLoad<&CWaitMotionContainer::Load, CWaitMotionContainer>()),
    Plain("emotion.csv", PlainLoad<&CEmotionContainer::Load, CEmotionContainer>()),
    Plain("motion.csv", PlainLoad<&CMotionContainer::Load, CMotionContainer>()),
    Plain("weapon_visible.csv", PlainLoad<&CWeaponVisibleContainer::Load, CWeaponVisibleContainer>()),
    Marked("face_info.csv", MarkedLoad<&CFaceChangeContainer::Load, CFaceChangeContainer>()),
    Plain("face_type.csv", PlainLoad<&CFaceTypeContainer::Load, CFaceTypeContainer>()),
    Plain("odwar_order_info.csv", PlainLoad<&CWarOrderInfoContainer::Load, CWarOrderInfoContainer>()),
    Plain("odwar_order_param.csv", PlainLoad<&CWarOrderParamContainer::Load, CWarOrderParamContainer>()),
    Plain("another_page.csv", PlainLoad<&CAnotherPageContainer::Load, CAnotherPageContainer>()),
    Plain("another_skill_exptable.csv", PlainLoad<&CAnotherSkillExpContainer::Load, CAnotherSkillExpContainer>()),
    Plain("another_skillinfo.csv", PlainLoad<&CAnotherSkillInfoContainer::Load, CAnotherSkillInfoContainer>()),
    Plain("another_transform_skill.csv",
          PlainLoad<&CAnotherTransSkillContainer::Load, CAnotherTransSkillContainer>()),
    Plain("another_aa_talk.csv", PlainLoad<&CAnotherTalkContainer::Load, CAnotherTalkContainer>()),
    Plain("command.csv", PlainLoad<&CCommandContainer::Load, CCommandContainer>()),
    Picture("itempict.csv", Cp::Marked, 0, 0, kPictureLoad),
    Picture("partner_itempict.csv", Cp::Marked, 0, 1, kPictureLoad),
    Picture("itempict_000.csv", Cp::Language, 0, 6, kPictureLoad),
    Picture("itempict_001.csv", Cp::Language, 1, 6, kPictureLoad),
    Picture("itempict_002.csv", Cp::Language, 2, 6, kPictureLoad),
    Picture("itempict_003.csv", Cp::Language, 3, 6, kPictureLoad),
    Picture("itempict_004.csv", Cp::Language, 4, 6, kPictureLoad),
    Picture("monsterpict.csv", Cp::Client, 0, 2, kPictureLoad),
    Picture("npcpict.csv", Cp::Client, 0, 3, kPictureLoad),
    Picture("marionettepict.csv", Cp::Client, 0, 4, kPictureLoad),
    Picture("furniturepict.csv", Cp::Client, 0, 5, kPictureLoad),
    Plain("combat_npc.csv", PlainLoad<&CCombatNPCContainer::Load, CCombatNPCContainer>(), Step::AfterCombatNpcs),
    Owned("shortcut_menu.csv", OwnedTable::ShortcutMenu, Step::BeforeShortcutMenu),
    Plain("status_assign.csv", PlainLoad<&CStatusAssignContainer::LoadLevels, CStatusAssignContainer>()),
    Plain("status_assign_pri.csv", PlainLoad<&CStatusAssignContainer::LoadPriorities, CStatusAssignContainer>()),
    Plain("partner_talk_custom_index.csv", PlainLoad<&CPartnerTalkContainer::LoadIndex, CPartnerTalkContainer>()),
    Plain("partner_talk_custom_info.csv", PlainLoad<&CPartnerTalkContainer::LoadInfo, CPartnerTalkContainer>()),
    Plain("partner_protect_info.csv", PlainLoad<&CPartnerProtectContainer::Load, CPartnerProtectContainer>()),
    Plain("partner_protect_reward.csv",
          PlainLoad<&CPartnerProtectRewardContainer::Load, CPartnerProtectRewardContainer>()),
    Plain("partner_protect_skill_learn.csv",
          PlainLoad<&CPartnerProtectSkillContainer::Load, CPartnerProtectSkillContainer>()),
    Plain("partner_protect_announce.csv",
          PlainLoad<&CPartnerProtectAnnounceContainer::Load, CPartnerProtectAnnounceContainer>()),
    Plain("quest.csv", PlainLoad<&CQuestContainer::LoadQuests, CQuestContainer>(), Step::None, Step::BeforeQuests),
    Plain("transport.csv", PlainLoad<&CQuestContainer::LoadTransport, CQuestContainer>()),
    Plain("gather.csv", PlainLoad<&CQuestContainer::LoadGather, CQuestContainer>()),
    Plain("subjugate.csv", PlainLoad<&CQuestContainer::LoadSubjugate, CQuestContainer>()),
    Plain("dailydungeon.csv", PlainLoad<&CDailyDgnContainer::Load, CDailyDgnContainer>()),
    Plain("storyfield_capture.csv", PlainLoad<&CStoryFieldContainer::Load, CStoryFieldContainer>()),
    Plain("storyfield_castinfo.csv",
          PlainLoad<&CStoryFieldCastInfoContainer::Load, CStoryFieldCastInfoContainer>()),
    Plain("storyfield_talk.csv", PlainLoad<&CStoryFieldTalkContainer::Load, CStoryFieldTalkContainer>()),
    Plain("storyfield_map_wall.csv", PlainLoad<&CStoryFieldWallContainer::Load, CStoryFieldWallContainer>()),
    Plain("unit_base.csv", PlainLoad<&CStoryUnitContainer::LoadBase, CStoryUnitContainer>()),
    Plain("unit_effect.csv", PlainLoad<&CStoryUnitContainer::LoadEffect, CStoryUnitContainer>()),
    Plain("unit_effect_combination.csv", PlainLoad<&CStoryUnitContainer::LoadCombination, CStoryUnitContainer>()),
    Plain("unit_effect_condition.csv", PlainLoad<&CStoryUnitContainer::LoadCondition, CStoryUnitContainer>()),
    Plain("unit_effect_one.csv", PlainLoad<&CStoryUnitContainer::LoadEffectOne, CStoryUnitContainer>()),
    Plain("sync_data.csv", PlainLoad<&CSyncContainer::Load, CSyncContainer>()),
    Plain("bingo_info.csv", PlainLoad<&CBingoContainer::LoadCells, CBingoContainer>()),
    Plain("bingo_reward.csv", PlainLoad<&CBingoContainer::LoadRewards, CBingoContainer>()),
    Plain("everyday_stamp.csv", PlainLoad<&CEverydayStampContainer::Load, CEverydayStampContainer>()),
    Plain("title_info.csv", PlainLoad<&CCharaTitleContainer::LoadTitles, CCharaTitleContainer>()),
    Plain("title_if.csv", PlainLoad<&CCharaTitleContainer::LoadConditions, CCharaTitleContainer>()),
    Plain("title_connect.csv", PlainLoad<&CCharaTitleContainer::LoadConnectors, CCharaTitleContainer>()),
    Plain("item_choice_list.csv", PlainLoad<&CItemChoiceContainer::Load, CItemChoiceContainer>()),
};

// 146 steps; the two language loops read five files each.
static_assert(std::size(kOrder) == 146 + 4 + 4, "the table archive is read in 146 steps");

// Gives the code page for one entry's text. Only the Marked and Language rules look at the bytes;
// the mark itself is not removed, so the loader receives the text from its first byte.
uint32_t CodePageFor(const GameTableEntry& e, const void* bytes, size_t size) {
    switch (e.codePage) {
        case Cp::Marked:
            // A mark in the file wins over the client's setting, so a UTF-8 file reads the same
            // under every client code page.
            return HasUtf8Bom(bytes, size) ? kUtf8 : GetClientCodePage();
        case Cp::Language:
            // Without a mark the page follows the language of the file and not that of the client,
            // so a client set to one language can still read the item names of the others.
            return HasUtf8Bom(bytes, size) ? kUtf8 : static_cast<uint32_t>(CodePageOfLanguage(e.languageIndex));
        case Cp::Client:
            // Taken without looking for a mark. The monster, NPC, marionette and furniture picture
            // files use this rule.
            return GetClientCodePage();
        case Cp::None:
            break;
    }
    // 0 stands for no code page. Loaders built by PlainLoad never see it, since they pass on only
    // text and size.
    return 0;
}

// Reads one file and gives it to its loader. The steps around the entry are not run here, so they
// do not depend on whether the file was found.
void ReadEntry(const GameTableEntry& e, GameTableSteps& steps) {
    uint32_t size = 0;
    const bool found = ReadArchiveFileToBuffer(kTableArchive, e.file, &size);
    // Reported before the early return, so the caller hears of missing files as well as found
    // ones. The call comes before any parsing, so it does not mean that the table has loaded.
    steps.OnFile(e.file, found);
    // A missing file is not an error here: its container keeps what it had, and loading goes on
    // with the next entry.
    if (!found) return;
    // Points into the read buffer and is not a copy. Treat it as valid only during this call, and
    // let loaders copy what they keep, because the next entry is read through the same buffer. The
    // length is in size, so pass it along instead of counting on a terminator.
    const char* text = reinterpret_cast<const char*>(GetReadBuffer());
    // Must be a named variable: it then lives to the end of the function and covers both ways of
    // loading below, while an unnamed temporary would be gone before the loader runs.
    const ScopedTableFileName naming(e.file);
    // The owner is tested first, so an entry with both an owner and a loader would use only the
    // owner. Each entry of kOrder has exactly one of the two.
    if (e.owner != OwnedTable::None) {
        steps.LoadOwnedTable(e.owner, text, size);
    } else if (e.load != nullptr) {
        // One structure serves all loaders, and each takes the members it needs: plain ones the
        // text and size, marked ones the code page too, and pictures also the kind.
        e.load(GameTableText{text, size, CodePageFor(e, text, size), e.pictureKind});
    }
}

// The quest detail map is emptied once, before the quest files, and the
// monster guide's ids follow the monster table; the other steps belong to
// other subsystems.
void RunStep(GameTableStep step, GameTableSteps& steps) {
    // Most entries have no step on one side or on both, so this lets the main loop call without
    // testing.
    if (step == Step::None) return;
    if (step == Step::BeforeQuests) {
        // Returns without calling OnStep, so the caller's object is never told about BeforeQuests.
        // Each other step does reach it.
        CQuestContainer::Instance().ClearDetails();
        return;
    }
    // This runs ahead of OnStep, so a caller handling AfterMonsters finds the guide's ids already
    // added. It relies on the entry for monster.csv carrying the step, since the ids come from
    // that container.
    if (step == Step::AfterMonsters) AppendMonsterGuideIds(CMonsterContainer::Instance(), GetMonsterGuideIds());
    steps.OnStep(step);
}

}  // namespace

// Exposes the list itself, for callers that need the names or the number of files without loading
// them. The array is static, so the pointer stays valid for the whole run and must not be freed.
const GameTableEntry* GameTableOrder(size_t* count) {
    // The count may be left out by passing null. It is 154, one for each file, and not the 146
    // steps named above, because the two language loops are written out as five entries each.
    if (count) *count = std::size(kOrder);
    return kOrder;
}

// Loads all tables once, in list order, on the calling thread. For monster.csv the path is: no
// step before, OnFile, the monster container's Load, the guide ids, then OnStep with
// AfterMonsters. For shortcut_menu.csv it is OnStep with BeforeShortcutMenu, OnFile, then
// LoadOwnedTable.
void LoadGameTables(GameTableSteps& steps) {
    // Held until the function returns, so the callbacks on steps run inside its scope too. Code in
    // those callbacks should not wait for another thread that needs the same keeper.
    LockKeeper_LoadAndContainer keeper;
    // Asked once before the loop, so the answer stays the same for the whole load.
    const bool npcGraph = steps.NpcGraphDrawOn();
    for (const GameTableEntry& e : kOrder) {
        // Runs before the file is read, so the step can prepare the container that the file is
        // about to fill.
        RunStep(e.before, steps);
        // Only npcgrp.csv carries this flag. When the drawing is off the file is not even looked
        // up, so OnFile gets no call for it, unlike a file that is missing from the archive.
        if (!e.onlyWithNpcGraph || npcGraph) ReadEntry(e, steps);
        // Runs even when the file was skipped or not found. AfterItems is thus still reported if
        // item_004.csv is absent, and work that depends on it is not lost with one language file.
        RunStep(e.after, steps);
    }
}
