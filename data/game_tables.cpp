#include "data/game_tables.h"

#include <iterator>

#include "app/util/shared_helpers.h"
#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "data/another_tables.h"
#include "data/area_tables.h"
#include "data/chip_tables.h"
#include "data/combat_npc_table.h"
#include "data/command_table.h"
#include "data/daily_tables.h"
#include "data/dual_job_tables.h"
#include "data/enhance_tables.h"
#include "data/partner_tables.h"
#include "data/pet_tables.h"
#include "data/quest_tables.h"
#include "data/story_tables.h"
#include "data/talewind_tables.h"
#include "data/title_tables.h"
#include "data/war_order_tables.h"

namespace {

constexpr ArchiveId kTableArchive = 1;
constexpr uint32_t kUtf8 = 65001;

using Step = GameTableStep;
using Cp = TableCodePage;

// Entry builders: a load without code page, one with the mark rule, a table
// of another subsystem, and the language and picture loops.
constexpr GameTableEntry Plain(const char* file, GameTableLoadFn load, Step after = Step::None,
                               Step before = Step::None) {
    return GameTableEntry{file, Cp::None, 0, 0, load, OwnedTable::None, before, after, false};
}
constexpr GameTableEntry Marked(const char* file, GameTableLoadFn load) {
    return GameTableEntry{file, Cp::Marked, 0, 0, load, OwnedTable::None, Step::None, Step::None, false};
}
constexpr GameTableEntry Owned(const char* file, OwnedTable owner, Step before = Step::None) {
    return GameTableEntry{file, Cp::None, 0, 0, nullptr, owner, before, Step::None, false};
}
constexpr GameTableEntry Localized(const char* file, int8_t index, GameTableLoadFn load, Step after = Step::None) {
    return GameTableEntry{file, Cp::Language, index, 0, load, OwnedTable::None, Step::None, after, false};
}
constexpr GameTableEntry Picture(const char* file, Cp cp, int8_t index, int8_t kind, GameTableLoadFn load) {
    return GameTableEntry{file, cp, index, kind, load, OwnedTable::None, Step::None, Step::None, false};
}

// Tables of the second half of the game data (items, cards, crafting, maps,
// monsters, NPCs, emotions, partners, housing) are read in their place of the
// order and handed to their containers once those exist.
constexpr GameTableLoadFn kNotReadHere = nullptr;

template <auto Member, typename Container>
constexpr GameTableLoadFn PlainLoad() {
    return [](const GameTableText& t) { (void)(Container::Instance().*Member)(t.text, t.size); };
}
template <auto Member, typename Container>
constexpr GameTableLoadFn MarkedLoad() {
    return [](const GameTableText& t) { (void)(Container::Instance().*Member)(t.text, t.size, t.codePage); };
}


const GameTableEntry kOrder[] = {
    Plain("monster.csv", kNotReadHere, Step::AfterMonsters),
    Plain("npc.csv", kNotReadHere),
    Plain("npc2.csv", kNotReadHere, Step::AfterNpcs),
    Plain("map_info.csv", kNotReadHere),
    Plain("item_transform.csv", kNotReadHere),
    Plain("item_spec_open.csv", kNotReadHere),
    Marked("item.csv", kNotReadHere),
    Marked("item2.csv", kNotReadHere),
    Marked("item3.csv", kNotReadHere),
    Marked("item4.csv", kNotReadHere),
    Marked("item5.csv", kNotReadHere),
    Marked("item6.csv", kNotReadHere),
    Marked("item7.csv", kNotReadHere),
    Marked("item8.csv", kNotReadHere),
    Marked("item9.csv", kNotReadHere),
    Plain("item_setlockflag.csv", kNotReadHere),
    Plain("fcastle_seed.csv", kNotReadHere),
    Plain("itemboost.csv", PlainLoad<&CItemBoostContainer::Load, CItemBoostContainer>()),
    Plain("card_assembly.csv", PlainLoad<&CCardAssemblyContainer::Load, CCardAssemblyContainer>()),
    Plain("slot_enchant.csv", PlainLoad<&CSlotEnchantContainer::Load, CSlotEnchantContainer>()),
    Marked("itemDelivery.csv", kNotReadHere),
    Plain("item_synthe1.csv", kNotReadHere),
    Plain("item_synthe1_maxexptable.csv", kNotReadHere),
    Plain("itemboost_exptable.csv", kNotReadHere),
    Plain("potential_boost_exptable.csv", kNotReadHere),
    Plain("slot_enchant_exptable.csv", kNotReadHere),
    Plain("card_assembly_exptable.csv", kNotReadHere),
    Plain("recipe_catalog_group.csv", kNotReadHere),
    Plain("item_recycle.csv", kNotReadHere),
    Marked("iris_card.csv", kNotReadHere),
    Marked("iris_ability_vector_info.csv", kNotReadHere),
    Marked("iris_gacha_window.csv", kNotReadHere),
    Marked("iris_gacha_blank.csv", kNotReadHere),
    Marked("iris_simple_setting_info.csv", kNotReadHere),
    Marked("iris_combination.csv", kNotReadHere),
    GameTableEntry{"npcgrp.csv", Cp::Marked, 0, 0, kNotReadHere, OwnedTable::None, Step::None, Step::None, true},
    Marked("npc_face_pict.csv", kNotReadHere),
    Marked("demic_chip.csv", MarkedLoad<&CChipContainer::Load, CChipContainer>()),
    Marked("demic_chip_model.csv", MarkedLoad<&CChipModelContainer::Load, CChipModelContainer>()),
    Marked("demic_chip_layer.csv", MarkedLoad<&CChipAmountGageContainer::Load, CChipAmountGageContainer>()),
    Marked("naviinfo_category.csv", kNotReadHere),
    Marked("naviinfo.csv", kNotReadHere),
    Localized("item_000.csv", 0, kNotReadHere),
    Localized("item_001.csv", 1, kNotReadHere),
    Localized("item_002.csv", 2, kNotReadHere),
    Localized("item_003.csv", 3, kNotReadHere),
    Localized("item_004.csv", 4, kNotReadHere, Step::AfterItems),
    Plain("pet.csv", [](const GameTableText& t) { (void)LoadPetTable(GetPetTable(), t.text, t.size); }),
    Plain("pet_robot_limit.csv",
          [](const GameTableText& t) { (void)LoadPetRobotLimitTable(GetPetRobotLimitTable(), t.text, t.size); }),
    Plain("exlooks.csv", [](const GameTableText& t) { (void)LoadExLooksTable(GetExLooksTable(), t.text, t.size); }),
    Plain("talewind_reward.csv",
          [](const GameTableText& t) { (void)LoadTalewindRewardTable(GetTalewindRewardTable(), t.text, t.size); }),
    Plain("talewind_reward_exp.csv",
          [](const GameTableText& t) { (void)LoadTalewindRewardExpTable(GetTalewindRewardExpTable(), t.text, t.size); }),
    Plain("furniture.csv", kNotReadHere, Step::AfterFurniture),
    Plain("furniture_ride.csv", kNotReadHere),
    Plain("fcastle_foundation.csv", kNotReadHere),
    Plain("heaven_info.csv", kNotReadHere),
    Owned("partner_info.csv", OwnedTable::PartnerInfo),
    Plain("partner_actcube.csv", kNotReadHere),
    Plain("partner_actcube_process.csv", kNotReadHere),
    Plain("partner_food.csv", kNotReadHere),
    Plain("partner_equip.csv", kNotReadHere),
    Plain("partner_type.csv", kNotReadHere),
    Owned("partner_motion_together.csv", OwnedTable::PartnerMotionTogether),
    Owned("partner_soul_status_param.csv", OwnedTable::PartnerSoulStatus),
    Plain("monstergroup.csv", kNotReadHere),
    Plain("travelmemo_maplist.csv", kNotReadHere),
    Plain("worldmap_info.csv", kNotReadHere),
    Plain("light_dir.csv", kNotReadHere),
    Plain("worldmap_node.csv", kNotReadHere),
    Plain("mapname_overlap.csv", kNotReadHere),
    Plain("autorun_submap.csv", kNotReadHere),
    Plain("mapname_autorun.csv", kNotReadHere),
    Plain("mission_info.csv", kNotReadHere),
    Plain("mission_instructions.csv", kNotReadHere),
    Plain("trap_info.csv", kNotReadHere),
    Plain("soul_status_param.csv", kNotReadHere),
    Plain("kwar_transport_area.csv", PlainLoad<&CBeginnerAreaInfoContainer::Load, CBeginnerAreaInfoContainer>()),
    Plain("item_exchange.csv", kNotReadHere),
    Plain("dualjob_skill_learn.csv", PlainLoad<&CDualSkillInfoContainer::Load, CDualSkillInfoContainer>()),
    Plain("dualjob_info.csv", PlainLoad<&CDualJobInfoContainer::Load, CDualJobInfoContainer>()),
    Plain("partner_equip_change.csv", kNotReadHere),
    Plain("hair_info.csv", kNotReadHere),
    Plain("loading_model.csv", kNotReadHere),
    Plain("union_world_kwarinfo.csv", kNotReadHere),
    Plain("aa_capture.csv", PlainLoad<&CCaptureContainer::Load, CCaptureContainer>()),
    Plain("aa_gimmick.csv", kNotReadHere),
    Plain("aa_castinfo.csv", PlainLoad<&CCastInfoContainer::Load, CCastInfoContainer>()),
    Marked("fcastle_expansion.csv", kNotReadHere),
    Marked("fcastle_expansion_func.csv", kNotReadHere),
    Marked("fcastle_seedbedinfo.csv", kNotReadHere),
    Plain("fcastle_cultivate.csv", kNotReadHere),
    Marked("fcastle_unitinfo.csv", kNotReadHere),
    Plain("fcastle_farm_book.csv", kNotReadHere),
    Plain("fishing_book.csv", kNotReadHere),
    Marked("fishing_food.csv", kNotReadHere),
    Marked("fishing_rod.csv", kNotReadHere),
    Plain("item_rental.csv", kNotReadHere),
    Plain("motion_wait.csv", kNotReadHere),
    Plain("emotion.csv", kNotReadHere),
    Plain("motion.csv", kNotReadHere),
    Plain("weapon_visible.csv", kNotReadHere),
    Marked("face_info.csv", kNotReadHere),
    Plain("face_type.csv", kNotReadHere),
    Plain("odwar_order_info.csv", PlainLoad<&CWarOrderInfoContainer::Load, CWarOrderInfoContainer>()),
    Plain("odwar_order_param.csv", PlainLoad<&CWarOrderParamContainer::Load, CWarOrderParamContainer>()),
    Plain("another_page.csv", PlainLoad<&CAnotherPageContainer::Load, CAnotherPageContainer>()),
    Plain("another_skill_exptable.csv", PlainLoad<&CAnotherSkillExpContainer::Load, CAnotherSkillExpContainer>()),
    Plain("another_skillinfo.csv", PlainLoad<&CAnotherSkillInfoContainer::Load, CAnotherSkillInfoContainer>()),
    Plain("another_transform_skill.csv",
          PlainLoad<&CAnotherTransSkillContainer::Load, CAnotherTransSkillContainer>()),
    Plain("another_aa_talk.csv", PlainLoad<&CAnotherTalkContainer::Load, CAnotherTalkContainer>()),
    Plain("command.csv", PlainLoad<&CCommandContainer::Load, CCommandContainer>()),
    Picture("itempict.csv", Cp::Marked, 0, 0, kNotReadHere),
    Picture("partner_itempict.csv", Cp::Marked, 0, 1, kNotReadHere),
    Picture("itempict_000.csv", Cp::Language, 0, 6, kNotReadHere),
    Picture("itempict_001.csv", Cp::Language, 1, 6, kNotReadHere),
    Picture("itempict_002.csv", Cp::Language, 2, 6, kNotReadHere),
    Picture("itempict_003.csv", Cp::Language, 3, 6, kNotReadHere),
    Picture("itempict_004.csv", Cp::Language, 4, 6, kNotReadHere),
    Picture("monsterpict.csv", Cp::Client, 0, 2, kNotReadHere),
    Picture("npcpict.csv", Cp::Client, 0, 3, kNotReadHere),
    Picture("marionettepict.csv", Cp::Client, 0, 4, kNotReadHere),
    Picture("furniturepict.csv", Cp::Client, 0, 5, kNotReadHere),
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

uint32_t CodePageFor(const GameTableEntry& e, const void* bytes, size_t size) {
    switch (e.codePage) {
        case Cp::Marked:
            return HasUtf8Bom(bytes, size) ? kUtf8 : GetClientCodePage();
        case Cp::Language:
            return HasUtf8Bom(bytes, size) ? kUtf8 : static_cast<uint32_t>(CodePageOfLanguage(e.languageIndex));
        case Cp::Client:
            return GetClientCodePage();
        case Cp::None:
            break;
    }
    return 0;
}

void ReadEntry(const GameTableEntry& e, GameTableSteps& steps) {
    uint32_t size = 0;
    const bool found = ReadArchiveFileToBuffer(kTableArchive, e.file, &size);
    steps.OnFile(e.file, found);
    if (!found) return;
    const char* text = reinterpret_cast<const char*>(GetReadBuffer());
    if (e.owner != OwnedTable::None) {
        steps.LoadOwnedTable(e.owner, text, size);
    } else if (e.load != nullptr) {
        e.load(GameTableText{text, size, CodePageFor(e, text, size), e.pictureKind});
    }
}

// The quest detail map is emptied once, before the quest files; every other
// step belongs to another subsystem.
void RunStep(GameTableStep step, GameTableSteps& steps) {
    if (step == Step::None) return;
    if (step == Step::BeforeQuests) {
        CQuestContainer::Instance().ClearDetails();
        return;
    }
    steps.OnStep(step);
}

}  // namespace

const GameTableEntry* GameTableOrder(size_t* count) {
    if (count) *count = std::size(kOrder);
    return kOrder;
}

void LoadGameTables(GameTableSteps& steps) {
    LockKeeper_LoadAndContainer keeper;
    const bool npcGraph = steps.NpcGraphDrawOn();
    for (const GameTableEntry& e : kOrder) {
        RunStep(e.before, steps);
        if (!e.onlyWithNpcGraph || npcGraph) ReadEntry(e, steps);
        RunStep(e.after, steps);
    }
}
