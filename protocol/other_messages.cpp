/*
 * Handles a set of unrelated small messages, each by its own function. Some write straight to
 * shared objects such as the own player's info, the field map, the minimap marks or the title
 * manager. Others pack words into a deferred event, and the guide marker can go either way by a
 * flag in the message. Handlers that need the character manager or a character test for null
 * first, so a message that arrives without them loses only that part of its effect.
 */
#include "protocol/other_messages.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/own_player_info.h"
#include "chara/player.h"
#include "core/fs/code_page.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/weather.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "windows/guide/map_search.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/chara_titles.h"
#include "windows/status/status_feature_windows.h"
#include "windows/war/war_gauge_windows.h"

namespace {

constexpr uint32_t kPetGrowthEffect = 9913;
// The highest byte value, which wraps to 0 when OnBondValue adds one.
constexpr uint8_t kBondReleased = 255;
constexpr int32_t kFriendBondTab = 4;
constexpr int32_t kCameraModeHeaven = 14;
constexpr size_t kPetLineChars = 1027;
constexpr int kEnvNameBytes = 128;

void SetGuideMarker(int32_t shown, int32_t x, int32_t y) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->SetGuide(shown, x, y);
}

// Reloads the minimap at most once, and only when the current map's kind is in the list.
void ReloadMinimapOnKinds(std::initializer_list<int32_t> kinds) {
    const int32_t kind = MapKindOfId(CFieldMap::Instance().GetCurrentMapId());
    for (int32_t k : kinds) {
        if (k == kind) {
            GetMinimapMarks().Reload();
            return;
        }
    }
}

}  // namespace

int32_t OnHairTryOnOpen(const RecordView<HairTryOnOpenMsg>& msg) {
    OpenHairTryOnWindow(static_cast<int32_t>(msg.Get<other_msg::HairMode>()), -1, -1);
    return 0;
}

int32_t OnHairTryOnResult(const RecordView<HairTryOnResultMsg>& msg) {
    using namespace other_msg;
    // The field is unsigned on the wire; the cast lets 0xFFFFFFFF be compared as -1.
    const auto result = static_cast<int32_t>(msg.Get<Result>());
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_HAIRTRYON_ERROR-1"));
    } else if (result == 0) {
        const auto style = static_cast<int16_t>(msg.Get<Style>());
        const auto second = static_cast<int16_t>(msg.Get<SecondPart>());
        // The style is kept in two places, the own player's info and the live character. The first
        // is written even when there is no character, so both must be changed together.
        CharaBaseInfo& base = GetOwnPlayerInfo().base;
        base.hairStyle = style;
        base.secondHairStyle = second;
        CCharaMngForCli* manager = CCharaMngForCli::Get();
        if (CClientBaseChara* own = manager ? manager->GetMyPlayerChara() : nullptr) {
            own->GetBaseInfo().hairStyle = style;
            own->GetBaseInfo().secondHairStyle = second;
        }
        // Get<2>() reads the third field by position because the layout gives it no tag. Inserting
        // a field before it would shift this index.
        ShowHairChangeTalk(static_cast<int32_t>(msg.Get<HairMode>()), static_cast<int32_t>(msg.Get<2>()), style,
                           second);
    }
    // The window closes on each result, including values other than -1 and 0, which have no other
    // effect.
    CloseHairTryOnWindow();
    return 0;
}

int32_t OnPetGrowth(const RecordView<PetGrowthMsg>& msg) {
    // The message is one field repeated four times, so the index in brackets picks the word.
    const uint32_t pet = msg.Get<0>(0), owner = msg.Get<0>(1), kind = msg.Get<0>(2), value = msg.Get<0>(3);
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    // The text line is for the pet's owner alone; the effect posted below is for the pet whoever
    // owns it.
    if (own != nullptr && own->GetObjectId() == owner) {
        LogSystemLine(FillTextArguments(LookupTextF("GAME_SMSG_PET_GROW%d", static_cast<int32_t>(kind)),
                                        {TextArgument::Number(value)}, kPetLineChars));
    }
    const uint32_t none = static_cast<uint32_t>(-1);
    // These nine words are positional: the pet comes first and the effect number second, so none
    // can be left out or moved.
    EventWords()
        .Word(pet)
        .Word(kPetGrowthEffect)
        .Word(none)
        .Word(none)
        .Word(0)
        .Word(100)
        .Word(10)
        .Word(0)
        .Word(0)
        .Post(COMM_EFFECT);
    return 0;
}

int32_t OnMarkerEffectSet(const RecordView<MarkerEffectSetMsg>& msg) {
    const uint8_t a = msg.Get<0>(), b = msg.Get<1>();
    // A nonzero flag sends the change through the event queue, and zero applies it at once. Both
    // ways carry the same three values: shown, then the two coordinates.
    if (msg.Get<other_msg::Queued>() != 0) {
        EventWords().Word(1).Word(a).Word(b).Post(COMM_GUIDE_ON);
    } else {
        SetGuideMarker(1, a, b);
    }
    return 0;
}

int32_t OnMarkerEffectClear(const RecordView<MarkerEffectClearMsg>& msg) {
    if (msg.Get<other_msg::Queued>() != 0) {
        // Three zeros are the queued form of SetGuideMarker(0, 0, 0).
        EventWords().Word(0).Word(0).Word(0).Post(COMM_GUIDE_ON);
    } else {
        SetGuideMarker(0, 0, 0);
    }
    return 0;
}

int32_t OnBondValue(const RecordView<BondValueMsg>& msg) {
    using namespace other_msg;
    const auto charaId = static_cast<int32_t>(msg.Get<CharaId>());
    const uint8_t value = msg.Get<Value8>();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CPlayer* player = manager ? manager->FindPlayerByCharaId(charaId) : nullptr;
    if (player == nullptr) return 0;
    // The stored byte is one above the received one: 0 is kept as 1, 254 as 255, and 255 wraps to
    // 0. A stored 0 therefore stands for a released bond.
    player->SetBondValue(static_cast<uint8_t>(value + 1));
    // Another player's bond value is stored silently; the line and the tab refresh are for the own
    // player's release.
    if (player != CCharaMngForCli::GetMyPlayer() || value != kBondReleased) return 0;
    LogSystemLine(LookupTextF("GAME_BOND_RELEASE_ERROR_0"));
    // The hook may be unset, so it is tested before the call.
    if (const auto& refresh = GetMemberWindowHooks().refreshTab) refresh(kFriendBondTab);
    return 0;
}

int32_t OnTitleList(const RecordView<TitleListMsg>& msg) {
    using namespace other_msg;
    const wire::Span<uint64_t> values = msg.Get<Titles>();
    CCharaTitleMng::Instance().SetProgress(static_cast<int32_t>(msg.Get<Value32>()), values.data, values.count);
    return 0;
}

int32_t OnCellAreaAdd(const RecordView<CellAreaAddMsg>& msg) {
    // Reads word k of the repeated field as a signed number.
    const auto at = [&](int k) { return static_cast<int32_t>(msg.Get<0>(k)); };
    const uint32_t attribute = msg.Get<0>(0);
    // The message puts the attribute first, but AddCellArea takes it fifth, after the four area
    // numbers.
    CFieldMap::Instance().GroundAttr().AddCellArea(at(1), at(2), at(3), at(4), attribute, at(5));
    // The mark on the minimap needs both the message's marker byte and a war order mini state of
    // 0; the ground attribute above is set regardless.
    if (msg.Get<other_msg::Marker>() == 1 && GetWarGaugeState().warOrderMiniState == 0) {
        MinimapMarks& marks = GetMinimapMarks();
        marks.cellAreas.push_back({attribute, msg.Get<0>(1), msg.Get<0>(2)});
        marks.Reload();
    }
    // Maps of these kinds reload even when no mark was added. It must follow AddCellArea so that
    // the reload sees the new area.
    ReloadMinimapOnKinds({11, 16, 18});
    return 0;
}

int32_t OnCellAreaRemove(const RecordView<CellAreaRemoveMsg>& msg) {
    const auto at = [&](int k) { return static_cast<int32_t>(msg.Get<0>(k)); };
    // This message has no attribute word, so the area numbers start at index 0 and not at 1 as in
    // the add message.
    CFieldMap::Instance().GroundAttr().RemoveCellArea(at(0), at(1), at(2), at(3));
    ReloadMinimapOnKinds({11, 18});
    return 0;
}

int32_t OnMapEnvironment(const RecordView<MapEnvironmentMsg>& msg) {
    const uint8_t set = msg.Get<other_msg::Set>();
    CFieldMap& map = CFieldMap::Instance();
    // Set 0 returns to the map's own environment, whose name is the map id in decimal: map 120
    // loads "120". The second argument is 0 here and 1 for a named environment.
    if (set == 0) {
        map.ReloadEnvironment(std::to_string(map.GetCurrentMapId()), 0);
        return 0;
    }
    const HeavenRecord* heaven = CHeavenContainer::Instance().Find(set);
    // An unknown set or one without a name leaves the present environment in place.
    if (heaven == nullptr || heaven->name.empty()) return 0;
    char name[kEnvNameBytes] = {};
    // The wide name must be converted for ReloadEnvironment; a failed or empty conversion also
    // changes nothing.
    if (WideToAnsi(heaven->name.c_str(), name, kEnvNameBytes) <= 0 || name[0] == '\0') return 0;
    // Forces an end on the text, so at most 127 bytes of name are used.
    name[kEnvNameBytes - 1] = '\0';
    map.ReloadEnvironment(name, 1);
    if (GetMainCamera().GetMode() != kCameraModeHeaven) return 0;
    // Seen from the heaven camera, the weather that followed the own player
    // falls round the camera's eye.
    if (CWeatherManager* weather = GetWeatherManager()) {
        weather->ReplaceFollowMode(CWeatherManager::kFollowCharacter, CWeatherManager::kFollowCamera);
    }
    return 0;
}
