/*
 * Turns the characters in view into log lines. LogSettledCharaScreenPlaces gives each eligible
 * character a clickable pixel and passes the frame's sightings to Observe, which compares them
 * with the tracks kept from the previous call and returns a line for each place that has held
 * still long enough. The log object and the cached switch are function-local statics that
 * ResetCharaScreenPlaceLog renews together.
 */
#include "game/chara_screen_places.h"

#include <cstdlib>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "field/camera.h"
#include "game/game_input_task.h"
#include "game/input_draw.h"
#include "platform/os/process.h"

namespace {

// Each axis is judged alone and a shift of exactly kStillPixels still counts as standing: from
// (100, 50) to (102, 48) is no move, to (103, 50) is one.
bool MovedOnScreen(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return std::abs(ax - bx) > CharaScreenPlaceLog::kStillPixels || std::abs(ay - by) > CharaScreenPlaceLog::kStillPixels;
}

CharaScreenPlaceLog& ScreenPlaceLog() {
    static CharaScreenPlaceLog log;
    return log;
}

// The environment is read on the first call and the answer kept; ResetCharaScreenPlaceLog is what
// reads it again.
bool& ScreenPlaceLogOn() {
    static bool on = platform::EnvironmentSwitchOn(kCharaPlacesSwitch);
    return on;
}

// Where on the screen a click reaches the body, in client pixels: its middle,
// else (a window covers it) a point in its upper or lower part; false
// without a collision box or when every point is off the viewport or
// covered.
bool CharaScreenPlace(const CCharacter& chara, CharaScreenPlaceLog::Sighting* out) {
    dxOrientedBox box;
    if (chara.GetModel()->CollisionBoxCount() == 0 || !chara.GetModel()->GetCollisionBox(0, &box)) return false;
    const CCamera& camera = GetMainCamera();
    const auto width = static_cast<float>(camera.GetViewportWidth());
    const auto height = static_cast<float>(camera.GetViewportHeight());
    for (const float lift : {0.0f, 0.3f, -0.3f}) {
        Vector3 at = box.centre;
        at.y += lift * box.size.y;
        // *out is filled before the cover test below, so after a false return it may hold a
        // covered point; callers use it only on true.
        float x = 0.0f, y = 0.0f;
        if (!ProjectToScreen(at, &x, &y) || x < 0.0f || y < 0.0f || x >= width || y >= height) continue;
        *out = {chara.GetObjectIdSigned(), static_cast<int32_t>(x), static_cast<int32_t>(y)};
        // A window over the point would take the click.
        if (IsFieldUnderPoint(out->x, out->y)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> CharaScreenPlaceLog::Observe(const std::vector<Sighting>& seen, uint32_t nowMs) {
    std::vector<std::string> lines;
    std::unordered_map<int32_t, Track> next;
    for (const Sighting& s : seen) {
        Track track{s.x, s.y, nowMs};
        if (auto it = tracks_.find(s.id); it != tracks_.end()) track = it->second;
        // Compared with the place where the stand began, not with the last frame, so slow drift
        // counts too: at 1 pixel a frame the third step exceeds 2 and restarts the clock.
        if (MovedOnScreen(track.x, track.y, s.x, s.y)) {
            track.x = s.x;
            track.y = s.y;
            track.sinceMs = nowMs;
        }
        // Unsigned subtraction stays right across a tick wrap: since 0xFFFFFF00 and now 0x000000F4
        // give 500, which is just settled.
        const bool settled = nowMs - track.sinceMs >= kSettleMs;
        if (settled && (!track.written || MovedOnScreen(track.writtenX, track.writtenY, track.x, track.y))) {
            track.written = true;
            track.writtenX = track.x;
            track.writtenY = track.y;
            lines.push_back("chara on screen: " + std::to_string(s.id) + " " + std::to_string(track.x) + " " +
                            std::to_string(track.y));
        }
        next[s.id] = track;
    }
    // Replacing the whole table is what forgets the characters that were not seen in this frame.
    tracks_ = std::move(next);
    return lines;
}

void LogSettledCharaScreenPlaces(uint32_t nowMs) {
    if (!ScreenPlaceLogOn()) return;
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    std::vector<CharaScreenPlaceLog::Sighting> seen;
    CharaScreenPlaceLog::Sighting s;
    if (const CMyPlayerChara* me = m->GetMyPlayerChara(); me != nullptr && CharaScreenPlace(*me, &s)) seen.push_back(s);
    using Kinds = CCharacterManager;
    for (Kinds::MapIndex kind : {Kinds::kPlayers, Kinds::kNpcs, Kinds::kMonsters, Kinds::kPets, Kinds::kGolems,
                                 Kinds::kCombatNpcs, Kinds::kFurniture}) {
        for (const auto& [id, chara] : m->Map(kind)) {
            const auto* c = dynamic_cast<const CClientBaseChara*>(chara.get());
            // The own player was already taken above, so skipping its id here avoids a second
            // sighting.
            if (c == nullptr || !c->IsLive() || !c->IsDrawReady() || id == m->GetMyPlayerId()) continue;
            if (CharaScreenPlace(*c, &s)) seen.push_back(s);
        }
    }
    for (const std::string& line : ScreenPlaceLog().Observe(seen, nowMs)) WriteClientLogF(1, 0, "%s\n", line.c_str());
}

void ResetCharaScreenPlaceLog() {
    ScreenPlaceLog() = CharaScreenPlaceLog();
    ScreenPlaceLogOn() = platform::EnvironmentSwitchOn(kCharaPlacesSwitch);
}

bool CharaScreenPlaceLogOn() { return ScreenPlaceLogOn(); }
