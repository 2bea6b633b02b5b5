#include "chara/chara_manager.h"

#include <map>

#include "engine3d/model_draw.h"
#include "field/camera.h"

namespace {
CCharacter* g_myPlayer = nullptr;
}  // namespace

CCharacter* CCharaMngForCli::GetMyPlayer() { return g_myPlayer; }
void CCharaMngForCli::SetMyPlayer(CCharacter* player) { g_myPlayer = player; }

// Without characters on the field there is nothing to prepare or finish.
void CharaMngPreDraw() {}
void CharaMngPostDraw() {}

namespace {
bool g_charaLoadingAllowed = true;
}  // namespace

// The loader thread comes with the character subsystem; until then stopping
// has no thread to wait for.
void CCharaLoadManager::StopAndWait() { g_charaLoadingAllowed = false; }
void CCharaLoadManager::AllowLoading() { g_charaLoadingAllowed = true; }
bool CCharaLoadManager::IsLoadingAllowed() { return g_charaLoadingAllowed; }

dxModelDrawList& CharaModelDrawList() {
    static dxModelDrawList list = [] {
        dxModelDrawList made;
        made.Reserve(kCharaDrawListModels, kCharaDrawListLods);
        return made;
    }();
    return list;
}

// The models the characters added this frame, nearest first, under the
// field camera's depth range; the list is emptied for the next frame.
void DrawCharacters() {
    dxModelDrawList& list = CharaModelDrawList();
    if (list.Count() == 0) return;
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
    list.Flush(nullptr);
    list.Clear();
}

// The other character passes come with the character loader.
void DrawCharactersTranslucent() {}
void DrawCharactersPass(int32_t) {}
void DrawNamePlates() {}

namespace {
std::map<uint32_t, uint32_t>& SettledEmblems() {
    static std::map<uint32_t, uint32_t> emblems;
    return emblems;
}
}  // namespace

void CCharaMngForCli::SetRingEmblem(uint32_t ring_id, uint32_t version) { SettledEmblems()[ring_id] = version; }

std::optional<uint32_t> CCharaMngForCli::RingEmblemVersion(uint32_t ring_id) {
    const auto it = SettledEmblems().find(ring_id);
    if (it == SettledEmblems().end()) return std::nullopt;
    return it->second;
}

void CCharaMngForCli::ClearRingEmblems() { SettledEmblems().clear(); }
