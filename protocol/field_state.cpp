/*
 * Applies the server's changes to the field: the own player's position, the dynamic ground bits
 * and the environment. The warp handler makes all its checks before it moves anything, so a
 * dropped warp leaves the player untouched. The warp handler returns 1 on every path, the others
 * 0.
 */
#include "protocol/field_state.h"

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/client_log.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"

#include <string>

namespace {
constexpr float kDegreesPerDirectionCode = 45.0f;
constexpr uint8_t kFieldStateDirectionCodes = 8;
}  // namespace

int32_t OnPlayerWarp(const RecordView<PlayerWarpMsg>& msg) {
    using namespace field_state;
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (!me) return 1;
    const int32_t x = msg.Get<Warp>(0);
    const int32_t y = msg.Get<Warp>(1);
    const uint8_t direction = msg.Get<Warp>(2);
    float worldX = 0.0f;
    float worldZ = 0.0f;
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // The bounds are tested first, so CellToWorld is called only for a cell within the grid; it
    // also fills worldX and worldZ, which are used below.
    if (x >= grid.Width() || y >= grid.Height() || !CGroundAttribute::CellToWorld(x, y, &worldX, &worldZ)) {
        WriteClientLogF(1, 0, "player warp to cell (%d, %d) outside the map, dropped", x, y);
        return 1;
    }
    if (direction >= kFieldStateDirectionCodes) {
        WriteClientLogF(1, 0, "player warp with direction code %u, dropped", direction);
        return 1;
    }
    me->SetCellPos(x, y);
    // The message has no height, so the player's present y is kept.
    me->SetPosition(worldX, me->GetPosition().y, worldZ);
    // Code 3 gives 135 degrees, and the highest code, 7, gives 315.
    me->SetDirection(direction * kDegreesPerDirectionCode);
    return 1;
}

int32_t OnGroundAttribute(const RecordView<GroundAttributeMsg>& msg) {
    using namespace field_state;
    const auto at = [&](int k) { return static_cast<int32_t>(msg.Get<Rect>(k)); };
    CFieldMap::Instance().GroundAttr().SetDynamicBitsRect(at(0), at(1), at(2), at(3), msg.Get<Mask>(),
                                                          msg.Get<On>() != 0);
    return 0;
}

int32_t OnGroundAttribute2(const RecordView<GroundAttribute2Msg>& msg) {
    using namespace field_state;
    const auto at = [&](int k) { return static_cast<int32_t>(msg.Get<LineAt>(k)); };
    CFieldMap::Instance().GroundAttr().SetDynamicBitsLine(at(0), at(1), at(2), msg.Get<LineDirection>(),
                                                          msg.Get<Mask>(), msg.Get<On>() != 0);
    return 0;
}

int32_t OnWeather(const RecordView<WeatherMsg>& msg) {
    CFieldMap& map = CFieldMap::Instance();
    std::string name;
    switch (msg.Get<field_state::WeatherKind>()) {
        // The map's own environment is named after its id in decimal, so map 12 loads "12".
        case 0: name = std::to_string(map.GetCurrentMapId()); break;
        case 1: name = "Weather_001"; break;
        case 2: name = "Weather_002"; break;
        // An unknown kind keeps the present environment.
        default: return 0;
    }
    map.ReloadEnvironment(name, 0);
    return 0;
}
