#pragma once
// The effect of a story unit: which effect of the unit effect tables three
// partner items earn together, and its display (a name, up to three lines
// "name value" and a target text). The unit setting window, the story field
// unit window and the another-world order list show it. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CStoryUnitContainer;
struct ItemRecord;

// A unit's effect as the windows show it.
struct StoryUnitEffectTexts {
    std::u16string name;
    std::array<std::u16string, 3> lines;
    std::u16string more;  // the target text
};

// One member: its item serial and the two values the server reported for it
// (9151); 0 and 0 when none were reported.
struct UnitMemberTriple {
    int32_t serial = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
};
using UnitTriples = std::array<UnitMemberTriple, 3>;

// What a member's partner offers the condition sets.
struct UnitPartnerKey {
    int32_t partnerId = 0;
    int32_t race = 0;
    int32_t classification = 0;
};
using UnitPartners = std::array<std::optional<UnitPartnerKey>, 3>;

// The partner of an owned item: its master record's partner id and that
// partner's row; none without either.
std::optional<UnitPartnerKey> UnitPartnerOf(const ItemRecord* item);

// The effect whose conditions (most of them, the lowest id among equals) can
// be shared out one per member; an effect without conditions fits any unit.
// -1 when none fits.
int32_t MatchUnitEffect(const CStoryUnitContainer& tables, const UnitPartners& partners);
int32_t MatchUnitEffect(const std::array<const ItemRecord*, 3>& items);

// The value of a line for the three sums: the value of the last of its five
// pairs whose range holds all three sums, else its base value; 0 without a
// line record.
int32_t GetEffectLineValue(const CStoryUnitContainer& tables, int32_t tableKey, int32_t lineId, int32_t sumA,
                           int32_t sumB, int32_t sumC);

// A member as the display reads it: present when the player owns the item.
struct UnitEffectMember {
    bool owned = false;
    std::optional<UnitPartnerKey> partner;
    int8_t rank = 0;  // the item's rank byte
    int32_t value1 = 0;
    int32_t value2 = 0;
};
using UnitEffectMembers = std::array<UnitEffectMember, 3>;

// The display of a unit under a table key; the name is the text of
// "GAME_UNITSETTING_NO_EFFECT" when no effect fits.
StoryUnitEffectTexts EvaluateUnitEffect(const CStoryUnitContainer& tables, int32_t tableKey,
                                        const UnitEffectMembers& members);

// The unit effect table key of a story field (its id) or, without one, of an
// another-world capture; none when neither exists.
std::optional<int32_t> UnitEffectTableKey(int32_t ownerId);

// The display of a unit of the owner (story field or capture id) from its
// members' triples (none: the no-effect text only), with the own items.
StoryUnitEffectTexts ComputeUnitEffect(int32_t ownerId, const UnitTriples* triples);
