/*
 * Turns a story field's record into what the story field window shows, and decides which fields
 * and categories it offers. The functions keep no state: each call reads the record it is given or
 * the story container, and hands back fresh text or lists. The window calls the field listing both
 * to fill its list and to find the record behind a row, so the same arguments must give the same
 * order.
 */
#include "windows/war/story_field_select.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "data/item_container.h"
#include "windows/partner/partner_protect_ui.h"

namespace {

// Columns 12..17 of the record: transfer, the two dates, net cafe, points, item.
enum StoryFieldValue { kTransfer = 0, kDate, kDate2, kNetCafe, kPoints, kItem };

// The array starts at column 12, so the enum value is the offset: kNetCafe is 3 and reads column
// 15.
int32_t FieldValue(const StoryCaptureRecord& field, StoryFieldValue v) { return field.values12[v]; }

std::u16string FieldNumberText(const char* key, int32_t value) {
    return FillTextArguments(LookupTextF(key), {TextArgument::Number(value)});
}

std::u16string FieldNumberText(const char* key, int32_t first, int32_t second) {
    return FillTextArguments(LookupTextF(key), {TextArgument::Number(first), TextArgument::Number(second)});
}

}  // namespace

std::u16string StoryFieldBreaks(const std::u16string& text) {
    std::u16string out = text;
    for (size_t at = out.find(u"$R"); at != std::u16string::npos; at = out.find(u"$R", at + 1)) out.replace(at, 2, u"\n");
    return out;
}

int32_t StoryFieldUnitId(const StoryCaptureRecord& field, int32_t unit) {
    return unit >= 0 && unit < kStoryFieldUnits ? field.listA[unit] : 0;
}

// Stops at three rewards, the number of reward places in the story field window; any other index
// gives 0.
int32_t StoryFieldRewardId(const StoryCaptureRecord& field, int32_t n) { return n >= 0 && n < 3 ? field.listF[n] : 0; }

std::array<StoryFieldLine, 10> StoryFieldDetailLines(const StoryCaptureRecord& field) {
    std::array<StoryFieldLine, 10> lines;
    lines[0].text = field.text5;
    lines[1].text = FieldNumberText("GAME_STORYFIELDWND_STC_TIME", field.value6);
    lines[2].text = StoryFieldBreaks(field.text7);
    size_t next = 3;
    if (field.value10 > 0) lines[next++] = {FieldNumberText("GAME_STORYFIELDWND_STC_LV_MIN", field.value10)};
    if (field.value11 > 0) lines[next++] = {FieldNumberText("GAME_STORYFIELDWND_STC_LV_MAX", field.value11)};
    if (FieldValue(field, kTransfer) >= 0) {
        lines[next++] = {LookupTextF("GAME_STORYFIELDWND_STC_TRANS%d", FieldValue(field, kTransfer))};
    }
    // The date and the net-cafe lines keep line 4 for the level or transfer texts.
    if (FieldValue(field, kDate) >= 0) {
        // A single earlier condition leaves next at 4, which is skipped; with two or three, next
        // is already 5 or 6.
        if (next == 4) next = 5;
        lines[next++] = {FieldNumberText("GAME_STORYFIELDWND_STC_DATE", FieldValue(field, kDate), FieldValue(field, kDate2)),
                         kStoryFieldWarnColour};
    }
    if (FieldValue(field, kNetCafe) > 0) {
        if (next == 4) next = 5;
        if (next < 8) lines[next] = {LookupTextF("GAME_STORYFIELDWND_STC_NETCAFE"), kStoryFieldWarnColour};
    }
    const int32_t itemId = FieldValue(field, kItem);
    const ItemMasterRecord* item = itemId > 0 ? pp_ui::KnownItem(itemId) : nullptr;
    if (FieldValue(field, kPoints) > 0) {
        lines[8].text = FieldNumberText("GAME_STORYFIELDWND_STC_NEEDPOINT", FieldValue(field, kPoints));
        if (item != nullptr) lines[9].text = item->name;
    } else if (itemId <= 0) {
        lines[8].text = LookupTextF("GAME_STORYFIELDWND_STC_NOUSE");
    } else if (item != nullptr) {
        lines[8].text = item->name;
    }
    return lines;
}

std::vector<const StoryCaptureRecord*> StoryFieldsListed(int32_t kind, int32_t category, int32_t pendingFieldId) {
    std::vector<const StoryCaptureRecord*> out;
    const CStoryFieldContainer& fields = CStoryFieldContainer::Instance();
    // A pending field overrides kind and category, so the result has one entry at most.
    if (pendingFieldId >= 0) {
        if (const StoryCaptureRecord* field = fields.Find(pendingFieldId)) out.push_back(field);
        return out;
    }
    for (const auto& [index, record] : fields.CollectGroup(kind, category)) {
        // The pointers handed out come from Find; an id it does not know is left out.
        if (const StoryCaptureRecord* field = fields.Find(record.id)) out.push_back(field);
    }
    return out;
}

std::vector<StoryFieldCategory> StoryFieldCategories(int32_t kind) {
    std::vector<StoryFieldCategory> out;
    for (const int32_t category : CStoryFieldContainer::Instance().GroupsOfKind(kind)) {
        // A category without a name record is dropped, so the menu gets no blank entry.
        if (const StoryGroupName* name = CStoryFieldContainer::Instance().FindGroupName(kind, category)) {
            out.push_back({category, name->name});
        }
    }
    return out;
}
