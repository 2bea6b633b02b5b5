/*
 * Loads and draws the speaker's portrait, reads the settings that decide on it and plays motions
 * on the speaking NPC. Load fills the texture, place and offset that Draw uses. Release drops only
 * the texture, so Reload can fetch it again by the kept group, while Clear forgets the group too.
 * The motion functions do not touch the portrait; they look the NPC up at each call and do nothing
 * when it is not found.
 */
#include "windows/guide/npc_talk_picture.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "data/monster_npc_tables.h"
#include "engine3d/texture_file.h"
#include "services/local_switches.h"
#include "services/settings/client_settings.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"

namespace {

constexpr int32_t kNpcPortraitArchive = 16;
constexpr size_t kNpcPortraitNameMax = 32;
constexpr int32_t kOptionNpcGrp = 13;
constexpr int32_t kOptionTalkWndFrame = 14;
constexpr uint16_t kNoMotion = 0x8000;
constexpr uint32_t kNpcPortraitColourKey = 0xFFFF00FF;

std::string NpcPortraitFileName(const std::u16string& name) {
    std::string out;
    // The name is cut to 32 units before ".png" is added, and a unit outside ASCII becomes '_'.
    for (char16_t c : name.substr(0, kNpcPortraitNameMax)) out.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    return out + ".png";
}

CClientBaseChara* TalkSpeaker(int32_t speaker) {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    return charas != nullptr ? charas->FindNpc(speaker) : nullptr;
}

}  // namespace

bool NpcTalkPortraitsOn() {
    return GetLocalSystemSwitches().npcGraphDraw && GetClientSettings().block.OptionValues[kOptionNpcGrp] == 0;
}

bool NpcTalkPictureFrame() {
    return GetLocalSystemSwitches().npcGraphDraw && GetClientSettings().block.OptionValues[kOptionTalkWndFrame] == 0;
}

// Defaulted here because the header only declares CTextureFile, and unique_ptr needs the full type
// to delete it.
NpcTalkPortrait::NpcTalkPortrait() = default;
NpcTalkPortrait::~NpcTalkPortrait() = default;

void NpcTalkPortrait::Load(int32_t group) {
    // Clearing first keeps the earlier group's picture from staying after a failed load. The group
    // is stored before the early return, so Reload tries again even when no picture was found.
    Clear();
    group_ = group;
    const NpcGroupPortrait* row = C2DNpcGrpContainer::Instance().Find(group);
    if (row == nullptr || row->portraitName.empty()) return;
    // Column 3 of the row is the place code, column 4 the signed offset.
    place_ = row->portraitParam3;
    // The cast reads the low byte as signed: 0xF6 becomes -10, which lifts the picture by ten
    // pixels.
    offset_ = static_cast<int8_t>(row->portraitParam4);
    auto texture = std::make_unique<CTextureFile>();
    if (texture->OpenFromPack(kNpcPortraitArchive, NpcPortraitFileName(row->portraitName))) {
        texture->SetColorKey(kNpcPortraitColourKey);
        texture_ = std::move(texture);
    }
}

void NpcTalkPortrait::Release() { texture_.reset(); }

void NpcTalkPortrait::Reload() {
    if (group_ != -1 && texture_ == nullptr) Load(group_);
}

void NpcTalkPortrait::Clear() {
    texture_.reset();
    group_ = -1;
    place_ = 0;
    offset_ = 0;
}

bool NpcTalkPortrait::Loaded() const { return texture_ != nullptr && texture_->IsLoaded(); }

void NpcTalkPortrait::Draw() const {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!Loaded() || desktop == nullptr) return;
    const int32_t pw = texture_->Width();
    const int32_t ph = texture_->Height();
    // With a desktop 1024 wide, a picture 200 wide and place 1, x is 1024 * 2 / 4 - 100 = 412.
    const int32_t x = place_ >= 0 && place_ <= 2 ? desktop->Width() * (place_ + 1) / 4 - pw / 2 : 0;
    const int32_t bottom = desktop->Height() + offset_;
    vanta::ImageRecord image{};
    image.texture = texture_.get();
    image.width = pw;
    image.height = ph;
    image.source = ImageRect{0, 0, pw, ph};
    vanta::DrawImageStretched(image, x, bottom - ph, x + pw, bottom, 1.0f, 0xFFFFFFFF);
}

void PlayNpcTalkStartMotion(int32_t speaker, uint16_t startMotion, uint16_t endMotion) {
    if (startMotion >= kNoMotion) return;
    if (CClientBaseChara* npc = TalkSpeaker(speaker)) npc->PlayAction(startMotion, 1, endMotion != 0, false, false);
}

void PlayNpcTalkEndMotion(int32_t speaker, uint16_t startMotion, uint16_t endMotion, bool loop) {
    if (endMotion == 0) return;
    CClientBaseChara* npc = TalkSpeaker(speaker);
    if (npc == nullptr) return;
    // Tested before the comparison with the start motion, so the idle motion plays even when both
    // values are 0x8000. Equal values below that play nothing here. The idle motion's row is found
    // by the NPC's object id, not by the speaker number.
    if (endMotion >= kNoMotion) {
        const NpcMasterRecord* row = CNPCContainer::Instance().Find(static_cast<int32_t>(npc->GetObjectId()));
        if (row != nullptr) npc->PlayAction(row->idleMotion, 1, loop, false, false);
    } else if (endMotion != startMotion) {
        npc->PlayAction(endMotion, 1, loop, false, false);
    }
}
