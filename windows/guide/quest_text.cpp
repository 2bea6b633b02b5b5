/*
 * Turns quest records and table rows into finished text and numbers for the quest windows, without
 * touching a control. A QuestState goes through BuildQuestGoalText or BuildQuestRewardText, which
 * look up the quest row first and give an empty result when there is nothing to show. The goal
 * text is kept as templates with named fields, so a drawer can colour the fields, and Plain
 * flattens one into a single string. For the quest list, BuildQuestListRows writes a row number
 * into the offers themselves, and QuestIdOfRow reads those numbers back, so it must run on the
 * same offers afterwards. BuildQuestPreview makes a record from table rows alone, which then takes
 * the same path as a running quest.
 */
#include "windows/guide/quest_text.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "field/map_services.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/text_color_table.h"

namespace {

// A detail row of this kind gives its experience as a share and not as an amount;
// BuildQuestRewardText uses it only when the record has no positive amount.
constexpr int32_t kQuestExpPercentKind = 4;

// The key is passed as an argument of "%s", so a percent sign in a key is not read as a format.
std::u16string QuestKeyText(const char* key) { return LookupTextF("%s", key); }

std::u16string QuestFill(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(QuestKeyText(key), args);
}

const MonsterMasterRecord* QuestMonster(int32_t id) { return CMonsterContainer::Instance().Find(id); }

// The item's row, null when the item table has none (its shared default row).
const ItemMasterRecord* QuestItem(int32_t id) {
    const ItemMasterRecord* row = CItemContainer::Instance().Find(id);
    // The default row is recognised by its address. Callers then need only a null check to choose
    // their "UNKNOWN" text.
    return row == &CItemContainer::DefaultRecord() ? nullptr : row;
}

const NpcMasterRecord* QuestNpc(int32_t id) { return CNPCContainer::Instance().Find(id); }

QuestTextBlock Block(std::u16string templ, std::vector<QuestTextField> fields = {}) {
    return QuestTextBlock{std::move(templ), std::move(fields)};
}

std::u16string Grouped(int64_t value) {
    std::u16string out;
    FormatGroupedNumber(value, &out);
    return out;
}

// Integer division drops the last digit: 250 shows as 25, and 125 shows as 12.
std::u16string Tenths(int32_t tenths) {
    return QuestFill("GAME_QUEST_EXP_PER", {TextArgument::Number(tenths / 10)});
}

// Lists only the conditions still open. A slot whose count has reached its least amount drops out,
// and so does an unused 0/0 slot, because 0 < 0 is false. When all are met, no condition line is
// added.
void AddSubjugateText(const QuestState& s, QuestGoalText& out) {
    // The place line only when a place is named: without one its empty
    // template would stand under the first condition line.
    if (s.places[0] >= 0 && (s.places[0] != 0 || s.places[1] != 0 || s.places[2] != 0)) {
        // The names are joined by line feeds into one field, and placeLines counts them: places
        // {12, 0, 15} give two names, one line feed between them and placeLines 2.
        std::u16string names;
        for (int32_t place : s.places) {
            if (place == 0) continue;
            if (!names.empty()) names += u'\n';
            names += GetMapNameById(place);
            ++out.placeLines;
        }
        out.main = Block(QuestKeyText("GAME_QUEST_SUBJUGATE_PLACE"), {{u"PLACE", names, kQuestPlaceColour}});
    }
    // The open slots are collected first because the loop below must know which line is the last.
    std::vector<int32_t> open;
    for (int32_t i = 0; i < 3; ++i) {
        if (s.currentCounts[static_cast<size_t>(i)] < s.leastCounts[static_cast<size_t>(i)]) open.push_back(i);
    }
    for (size_t n = 0; n < open.size(); ++n) {
        const auto i = static_cast<size_t>(open[n]);
        const std::u16string count = QuestCountText(s.leastCounts[i], s.mostCounts[i], s.currentCounts[i]);
        const MonsterMasterRecord* monster = QuestMonster(s.targets[i]);
        QuestGoalLine line;
        line.monsterId = s.targets[i];
        line.button = monster != nullptr;
        const std::u16string text =
            monster != nullptr
                ? QuestFill("GAME_QUEST_SUBJUGATE_COND", {TextArgument::Text(monster->name.c_str()),
                                                           TextArgument::Text(count.c_str())})
                : QuestFill("GAME_QUEST_SUBJUGATE_COND_UNKNOWN", {TextArgument::Text(count.c_str())});
        // Only the last line uses the text table's full template; the ones before it are the bare
        // field. With slots 0 and 2 open, n = 0 gives "{ENEMY}" and n = 1 gives the closing
        // sentence around its field.
        const bool last = n + 1 == open.size();
        line.text = Block(last ? QuestKeyText("GAME_QUEST_SUBJUGATE") : u"{ENEMY}",
                          {{u"ENEMY", text, kQuestPersonColour}});
        out.lines.push_back(std::move(line));
    }
}

// The item lines of gathering (with the current count) and transport.
void AddItemLines(const QuestState& s, bool gathering, const std::u16string& lastTemplate, QuestGoalText& out) {
    // Unlike the subjugation lines, a filled slot stays listed after its amount is reached; only
    // slots with target 0 are left out.
    std::vector<int32_t> items;
    for (int32_t i = 0; i < 3; ++i) {
        if (s.targets[static_cast<size_t>(i)] != 0) items.push_back(i);
    }
    for (size_t n = 0; n < items.size(); ++n) {
        const auto i = static_cast<size_t>(items[n]);
        const ItemMasterRecord* item = QuestItem(s.targets[i]);
        std::u16string text;
        if (gathering) {
            // The current count is passed as 0 because it is an argument of its own here: with
            // least and most both 5 the text shows the full 5 and not what remains.
            const std::u16string count = QuestCountText(s.leastCounts[i], s.mostCounts[i], 0);
            const TextArgument current = TextArgument::Number(s.currentCounts[i]);
            text = item != nullptr ? QuestFill("GAME_QUEST_GATHER_COND", {TextArgument::Text(item->name.c_str()),
                                                                          current, TextArgument::Text(count.c_str())})
                                   : QuestFill("GAME_QUEST_GATHER_COND_UNKNOWN",
                                               {current, TextArgument::Text(count.c_str())});
        } else {
            const TextArgument least = TextArgument::Number(s.leastCounts[i]);
            text = item != nullptr
                       ? QuestFill("GAME_QUEST_TRANSPORT_COND", {TextArgument::Text(item->name.c_str()), least})
                       : QuestFill("GAME_QUEST_TRANSPORT_COND_UNKNOWN", {least});
        }
        QuestGoalLine line;
        line.itemId = s.targets[i];
        const bool last = n + 1 == items.size();
        // As with the subjugation lines, the closing template goes round the last item only.
        line.text = Block(last ? lastTemplate : u"{ITEM}", {{u"ITEM", text, kQuestItemColour}});
        out.lines.push_back(std::move(line));
    }
}

// "{FROM_PLACE}"/"{FROM_PERSON}" or the "TO" pair of an NPC with a row.
QuestTextBlock NpcBlock(const char* key, int32_t npcId, const char16_t* place, const char16_t* person) {
    const NpcMasterRecord* npc = QuestNpc(npcId);
    // An empty block has an empty template, so its Empty() tells the drawer that there is no such
    // line.
    if (npc == nullptr) return {};
    return Block(QuestKeyText(key),
                 {{place, GetMapNameById(npc->mapId), kQuestPlaceColour}, {person, npc->name, kQuestPersonColour}});
}

}  // namespace

// Copies the template piece by piece: the text before a brace, then the field's value. "Go to
// {PLACE}!" with PLACE set to "Town" gives "Go to Town!". Only the template is scanned, so braces
// inside a value are not expanded.
std::u16string QuestTextBlock::Plain() const {
    std::u16string out;
    size_t at = 0;
    while (at < templ.size()) {
        const size_t open = templ.find(u'{', at);
        if (open == std::u16string::npos) break;
        const size_t close = templ.find(u'}', open);
        // A brace that is never closed ends the search, and the copy after the loop adds the rest
        // unchanged.
        if (close == std::u16string::npos) break;
        out += templ.substr(at, open - at);
        const std::u16string name = templ.substr(open + 1, close - open - 1);
        bool filled = false;
        for (const QuestTextField& field : fields) {
            if (field.name != name) continue;
            out += field.value;
            filled = true;
            // The first field of that name wins; a later one with the same name is not looked at.
            break;
        }
        // A name without a field stays in the text with its braces.
        if (!filled) out += templ.substr(open, close - open + 1);
        at = close + 1;
    }
    // at never passes the template's size, so substr cannot throw here; at the very end it adds an
    // empty string.
    out += templ.substr(at);
    return out;
}

// With equal bounds the result is what remains: least 10, most 10 and current 3 give "7". With a
// range, such as 5 to 8, both bounds are shown and current is ignored. The subjugation lines call
// this only while current is below least, so their remainder is at least 1.
std::u16string QuestCountText(int32_t least, int32_t most, int32_t current) {
    if (least == most) return FillTextArguments(u"%d", {TextArgument::Number(least - current)});
    return QuestFill("GAME_QUEST_COND_BETWEEN", {TextArgument::Number(least), TextArgument::Number(most)});
}

// The checks run from general to special: no quest, no quest row, ready to report, and only then
// the layout by kind. Each early return leaves kind at 0.
QuestGoalText BuildQuestGoalText(const QuestState& s) {
    QuestGoalText out;
    if (s.state == kQuestStateNone) return out;
    const QuestRecord* quest = CQuestContainer::Instance().FindQuest(s.questId);
    if (quest == nullptr) return out;
    // The report text is the same for every kind, so it is settled before the kind is looked at.
    if (s.state == kQuestStateReport) {
        out.main = Block(QuestKeyText("GAME_QUEST_REPORT"));
        return out;
    }
    if (s.state != kQuestStateRunning && s.state != kQuestStatePreview) return out;
    out.kind = quest->kind;
    switch (quest->kind) {
        case kQuestKindSubjugate: AddSubjugateText(s, out); break;
        case kQuestKindGather: {
            const QuestDetailRecord* row = CQuestContainer::Instance().FindDetail(quest->detailId);
            // A missing detail row counts as option 0. Options 0 and 1 have closing sentences of
            // their own; with another value the last item stands bare like the rest.
            const int32_t option = row != nullptr ? row->gatherOption : 0;
            const std::u16string last = option == 0   ? QuestKeyText("GAME_QUEST_GATHER")
                                        : option == 1 ? QuestKeyText("GAME_QUEST_GATHER_OPT1")
                                                      : u"{ITEM}";
            AddItemLines(s, true, last, out);
            break;
        }
        case kQuestKindTransport:
            // Transport fills all three parts: the sender in main, the goods in the lines and the
            // receiver in second. An NPC without a row leaves its part empty, while the goods are
            // still listed.
            out.main = NpcBlock("GAME_QUEST_TRANSPORT_FROM", s.fromNpc, u"FROM_PLACE", u"FROM_PERSON");
            AddItemLines(s, false, QuestKeyText("GAME_QUEST_TRANSPORT_ITEM"), out);
            out.second = NpcBlock("GAME_QUEST_TRANSPORT_TO", s.toNpc, u"TO_PLACE", u"TO_PERSON");
            break;
        // Other kinds have no layout, so kind goes back to 0, the value for no text.
        default: out.kind = 0; break;
    }
    return out;
}

QuestRewardText BuildQuestRewardText(const QuestState& s) {
    QuestRewardText out;
    if (s.state == kQuestStateNone || s.state == kQuestStateBackToGiver) return out;
    const QuestRecord* quest = CQuestContainer::Instance().FindQuest(s.questId);
    const QuestDetailRecord* row = quest != nullptr ? CQuestContainer::Instance().FindDetail(quest->detailId) : nullptr;
    if (row == nullptr) return out;
    auto line = [&out](const char* key, std::u16string value) {
        out.lines.push_back({QuestKeyText(key), std::move(value)});
    };
    // A positive amount in the record comes first, then the row's percentage, and otherwise the
    // line is left out. A record with 0 and a row of kind 4 and value 250 shows 25 in the
    // percentage text. Job experience below follows the same rule.
    if (s.expReward > 0) {
        line("GAME_QUEST_REWARD_EXP", Grouped(s.expReward));
    } else if (row->expKind == kQuestExpPercentKind) {
        line("GAME_QUEST_REWARD_EXP", Tenths(row->expValue));
    }
    if (s.jobExpReward > 0) {
        line("GAME_QUEST_REWARD_JOBEXP", Grouped(s.jobExpReward));
    } else if (row->jobExpKind == kQuestExpPercentKind) {
        line("GAME_QUEST_REWARD_JOBEXP", Tenths(row->jobExpValue));
    }
    if (s.goldReward > 0) line("GAME_QUEST_REWARD_GOLD", Grouped(s.goldReward));
    // Material, EP and CP are read from the detail row, not from the record.
    if (row->materialReward > 0) line("GAME_QUEST_REWARD_MATERIAL", Grouped(row->materialReward));
    if (row->epReward > 0) line("GAME_QUEST_REWARD_EP", Grouped(row->epReward));
    if (row->cpReward > 0) line("GAME_QUEST_REWARD_CP", Grouped(row->cpReward));
    // quest can be used without a check here, because row is null whenever quest is.
    if (quest->rewardItemId != 0) {
        out.item = true;
        out.itemId = quest->rewardItemId;
        out.itemLabel = QuestKeyText("GAME_QUEST_REWARD_ITEM");
        // A negative id still announces an item, but goes straight to the unknown text without a
        // table lookup.
        const ItemMasterRecord* item = quest->rewardItemId > 0 ? QuestItem(quest->rewardItemId) : nullptr;
        out.itemText = item != nullptr ? QuestFill("GAME_QUEST_TRANSPORT_COND",
                                                   {TextArgument::Text(item->name.c_str()),
                                                    TextArgument::Number(quest->rewardItemCount)})
                                       : QuestKeyText("GAME_QUEST_REWARD_UNKNOWN");
    }
    return out;
}

// 0 counts as a real limit and is shown as 0 minutes; only negative values mean no limit.
std::u16string QuestLimitText(int32_t minutes) {
    if (minutes < 0) return QuestKeyText("GAME_QUEST_TITLE_LIMIT_INF");
    return QuestFill("GAME_QUEST_LIMIT_TIME", {TextArgument::Number(minutes)});
}

bool QuestPassesFilter(int32_t kind, int32_t filter) {
    switch (filter) {
        case 1: return kind == kQuestKindSubjugate;
        case 2: return kind == kQuestKindGather;
        case 3: return kind == kQuestKindTransport;
        // A filter outside 1 to 3, such as 0, lets every kind through.
        default: return true;
    }
}

// The difference is cut to 8 bits, so a quest above the own level wraps to a large value: own 15
// and quest 18 give -3, which becomes 253 and takes the last colour. Own 20 and quest 18 give 2
// and the first colour; differences of 4 to 9 take the middle one.
uint32_t QuestLevelColour(int32_t ownLevel, int32_t questLevel) {
    const auto d = static_cast<uint8_t>(ownLevel - questLevel);
    if (d < 4) return GetTextColor(7);
    if (d < 10) return GetTextColor(0);
    return GetTextColor(14);
}

std::vector<QuestListRow> BuildQuestListRows(std::vector<QuestOffer>& offers, int32_t filter, int32_t ownLevel) {
    std::vector<QuestListRow> rows;
    for (QuestOffer& offer : offers) {
        // The number is cleared first, so an offer the filter hides does not keep the row it had
        // under another filter. With three offers and the second hidden, the numbers become 0, -1
        // and 1.
        offer.row = -1;
        const QuestRecord* quest = CQuestContainer::Instance().FindQuest(offer.questId);
        if (quest == nullptr || !QuestPassesFilter(quest->kind, filter)) continue;
        QuestListRow row;
        row.questId = offer.questId;
        const int32_t level = QuestLevel(*quest);
        // Without a level there is nothing to compare, so the row gets its own template and a
        // fixed colour.
        if (level < 1) {
            row.text = QuestFill("GAME_QUEST_LV_NO", {TextArgument::Text(quest->name.c_str())});
            row.colour = GetTextColor(0);
        } else {
            row.text = QuestFill("GAME_QUEST_LV", {TextArgument::Number(level), TextArgument::Text(quest->name.c_str())});
            row.colour = QuestLevelColour(ownLevel, level);
        }
        // The size before the push is the index the new row will have.
        offer.row = static_cast<int32_t>(rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

int32_t QuestIdOfRow(const std::vector<QuestOffer>& offers, int32_t row) {
    // This check must come first: a list without a selection passes -1, which would otherwise
    // match the first hidden offer.
    if (row < 0) return -1;
    for (const QuestOffer& offer : offers) {
        if (offer.row == row) return offer.questId;
    }
    return -1;
}

QuestState BuildQuestPreview(int32_t questId, const QuestState& current) {
    QuestState p;
    // These three are copied before the lookup, so they are kept even when the quest has no row.
    p.questPoints = current.questPoints;
    p.adjustTime = current.adjustTime;
    p.keptValue = current.keptValue;
    const QuestRecord* quest = CQuestContainer::Instance().FindQuest(questId);
    if (quest == nullptr) return p;
    p.questId = questId;
    p.state = kQuestStatePreview;
    p.timeLimit = quest->timeLimit;
    // Without a detail row the record still counts as a preview, but its targets, places and
    // rewards stay at their defaults.
    if (const QuestDetailRecord* row = CQuestContainer::Instance().FindDetail(quest->detailId)) {
        p.fromNpc = row->transportValue1;
        p.toNpc = row->transportValue2;
        for (size_t i = 0; i < 3; ++i) {
            p.places[i] = row->extra[i];
            p.targets[i] = row->targetIds[i];
            p.leastCounts[i] = row->targetMin[i];
            p.mostCounts[i] = row->targetMax[i];
        }
        // The rewards go into the same fields that a running quest uses, so BuildQuestRewardText
        // needs no case for previews.
        p.expReward = QuestRowExperience(*row);
        p.jobExpReward = QuestRowJobExperience(*row);
        p.goldReward = QuestRowGold(*row);
    }
    return p;
}

// The picture ids do not follow the order of the kinds, so they cannot be worked out by an offset.
int32_t QuestKindPicture(int32_t kind) {
    switch (kind) {
        case 1: return 667;
        case 2: return 668;
        case 3: return 670;
        case 4: return 666;
        case 5: return 669;
        default: return 0;
    }
}

int32_t QuestStatePicture(uint8_t state) {
    switch (state) {
        case kQuestStateRunning: return 671;
        case kQuestStateReport: return 673;
        case kQuestStateBackToGiver: return 672;
        // A preview has no state picture; the quest window hides the control on 0.
        default: return 0;
    }
}

// These accessors tie the tables' numbered columns to their use here, so a changed column needs a
// change in one place only.
int32_t QuestLevel(const QuestRecord& row) { return row.value11; }
int32_t QuestPointsUsed(const QuestRecord& row) { return row.value12; }
int32_t QuestRowExperience(const QuestDetailRecord& row) { return row.param1; }
int32_t QuestRowJobExperience(const QuestDetailRecord& row) { return row.param2; }
int32_t QuestRowGold(const QuestDetailRecord& row) { return row.param3; }
