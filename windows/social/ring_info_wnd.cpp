/*
 * Shows the ring's data in one static window and lets a member with emblem rights choose the
 * ring's emblem. Opening picks the height from those rights, and OnCreate builds the controls and
 * the emblem list. The buttons arrive in OnCommand, which moves the selection or sends it. Draw
 * checks on each call whether the ring's own emblem has changed. The device hooks reach the same
 * textures through the window while it is open.
 */
#include "windows/social/ring_info_wnd.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "engine3d/image_draw.h"
#include "services/device_resource_hooks.h"
#include "game/member_manager.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/ring_emblem_files.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kRingInfoStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr char kRingInfoSection[] = "RingInfoWin";
constexpr uint32_t kRingInfoText = 0xFF86411F;
constexpr uint32_t kMissingNoticeMs = 2000;
constexpr int32_t kNameWidthMax = 150;
constexpr int32_t kOwnEmblemX = 24, kOwnEmblemY = 32;

CRingInfoWnd& RingInfoWindow() {
    static CRingInfoWnd window;
    return window;
}

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text).text; }

void DrawSprite(int32_t id, int32_t x, int32_t y) {
    ImageRecord img{};
    if (vanta::LookupUiSpriteImage(id, &img)) vanta::DrawImageAt(img, x, y, 1.0f, 0xFFFFFFFF);
}

// A null texture draws nothing, so callers can pass an emblem that failed to open. Only the top
// left 24 x 24 pixels are taken, and they are drawn unscaled.
void DrawTexture(CTextureFile* texture, int32_t x, int32_t y) {
    if (texture == nullptr) return;
    ImageRecord img{};
    img.texture = texture;
    img.width = img.height = kEmblemSide;
    img.source = ImageRect{0, 0, kEmblemSide, kEmblemSide};
    vanta::DrawImageStretched(img, x, y, x + kEmblemSide, y + kEmblemSide, 1.0f, 0xFFFFFFFF);
}

bool OwnHasEmblemRights() {
    const MemberEntry* own =
        CRingMng::GetInstance().FindMember(static_cast<int32_t>(GetMyPlayerEntryValues().characterId));
    // Either of the two lowest rank bits is enough: rank 6 passes through bit 2, rank 4 does not.
    // A player missing from the member list has no rights.
    return own != nullptr && (own->rank & 0x3) != 0;
}

}  // namespace

int32_t CRingInfoWnd::OnCreate() {
    okButton.Create(vanta::kStyleVisible, vanta::Rect{168, 178, 224, 194}, this, kOkId);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, 861);
    previousButton.Create(vanta::kStyleVisible, vanta::Rect{64, 150, 80, 166}, this, kPreviousId);
    previousButton.SetImages(937, 940, 938);
    previousButton.SetFocusAndDisabledImages(939, 937);
    nextButton.Create(vanta::kStyleVisible, vanta::Rect{208, 150, 224, 166}, this, kNextId);
    nextButton.SetImages(942, 945, 943);
    nextButton.SetFocusAndDisabledImages(944, 942);
    nameStatic.Create(vanta::kStyleVisible, u"", vanta::Rect{80, 150, 208, 166}, this, 1014);
    nameStatic.SetFont(vanta::GetTexFont(1));
    nameStatic.textColour = kRingInfoText;
    nameStatic.textFormat = 0x20;  // centred
    // The name control must exist by now, because building the list ends by writing the selected
    // name into it.
    BuildEmblemList();
    // The rights are read once here and kept while the window is open. Without them the four
    // controls are hidden; they sit at y 150 and below, outside the 128 high window.
    rights_ = OwnHasEmblemRights();
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&okButton), static_cast<vanta::CCtrlBase*>(&previousButton),
                                static_cast<vanta::CCtrlBase*>(&nextButton), static_cast<vanta::CCtrlBase*>(&nameStatic)}) {
        c->ShowWindow(rights_ ? 1 : 0);
    }
    return CCtrlDialog::OnCreate();
}

void CRingInfoWnd::BuildEmblemList() {
    emblems_.clear();
    // This entry is always present, so index 0 stays valid even when the folder holds no emblem.
    emblems_.push_back(Emblem{LookupTextF("%s", "GAME_RING_EMBLEM_NONE"), nullptr});
    for (const std::u16string& name : ListEmblemFiles()) {
        auto texture = std::make_unique<CTextureFile>();
        // A file whose texture cannot be opened keeps its place in the list and can still be
        // chosen; it just has no picture.
        if (!texture->Open(EmblemChoiceTexturePath(Utf8(name)))) texture.reset();
        emblems_.push_back(Emblem{name, std::move(texture)});
    }
    selected_ = 0;
    char saved[kSettingTextSize] = {};
    ReadSettingString(kRingInfoSection, "lastsel", saved, "");
    const std::u16string last = platform::Utf8ToUtf16(saved).text;
    // The saved choice is matched by name, not by index, because files may have come or gone
    // since. When nothing matches, the first entry stays selected.
    for (size_t i = 0; i < emblems_.size(); ++i) {
        if (!last.empty() && emblems_[i].name == last) selected_ = static_cast<int32_t>(i);
    }
    ShowSelected();
}

void CRingInfoWnd::ShowSelected() { nameStatic.SetText(SelectedName().c_str()); }

void CRingInfoWnd::Step(int32_t delta) {
    const int32_t count = Count();
    if (count <= 0) return;
    // The second modulo keeps the index from going negative, as C++ keeps the sign of the
    // dividend. With 3 entries, stepping back from 0 gives (-1 + 3) % 3 = 2, and stepping on from
    // 2 gives 0.
    selected_ = ((selected_ + delta) % count + count) % count;
    ShowSelected();
}

bool CRingInfoWnd::UploadChoice() {
    // This must be a copy: SelectedName returns a reference into the list, which BuildEmblemList
    // clears before the name is used in the message.
    const std::u16string name = SelectedName();
    // The file may have been deleted since the list was built. Then the list is read again, which
    // also moves the selection back to the saved choice or the first entry, and a notice is shown
    // for two seconds.
    if (selected_ != 0 && !platform::PathExists(EmblemChoiceFolder() + Utf8(name))) {
        BuildEmblemList();
        const std::u16string text = name + LookupTextF("%s", "GAME_RING_NOT_FOUND_EMBLEM_FILE");
        ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, kMissingNoticeMs, 0, 0, nullptr, 1);
        return false;
    }
    // The first entry names no file: it removes the ring's emblem.
    if (!(selected_ == 0 ? RemoveRingEmblem() : UploadRingEmblem(name))) return false;
    // Reached only after the request succeeded, so a failed one leaves the earlier choice stored.
    // For the first entry its label is stored, which selects index 0 again next time.
    WriteSettingString(kRingInfoSection, "lastsel", Utf8(name).c_str());
    return true;
}

int32_t CRingInfoWnd::OnCommand(int32_t id) {
    switch (id) {
        case kPreviousId: Step(-1); return 1;
        case kNextId: Step(1); return 1;
        case kOkId: UploadChoice(); return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

void CRingInfoWnd::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect abs = GetAbsRect();
    const CRingMng& ring = CRingMng::GetInstance();
    // The ring's own emblem, as the server distributed it, drawn with the
    // window's other pictures.
    TakeOwnEmblem();
    DrawTexture(ownEmblem_.get(), abs.left + kOwnEmblemX, abs.top + kOwnEmblemY);
    CdxTexFont* font = vanta::GetTexFont(1);
    const CMyPlayerChara* own = OwnPlayerChara();
    const std::u16string ringName = own ? own->GetRingName() : std::u16string();
    if (font) {
        std::u16string shown = ringName;
        if (font->GetTextExtent(shown.c_str()).cx > kNameWidthMax) {
            // Characters are dropped from the end until the name and the ellipsis together fit in
            // 150 pixels. The ellipsis counts in each measurement; adding it afterwards could
            // exceed the limit. The empty check ends the loop even if the ellipsis alone is too
            // wide.
            const std::u16string ellipsis = LookupTextF("%s", "FONT_3POINT_LEADER");
            while (!shown.empty() && font->GetTextExtent((shown + ellipsis).c_str()).cx > kNameWidthMax) shown.pop_back();
            shown += ellipsis;
        }
        font->DrawText(abs.left + 64, abs.top + 36, 1.0f, kRingInfoText, shown.c_str(), 0);
        const auto number = [&](int32_t v, int32_t x, int32_t y) {
            const std::string s = std::to_string(v);
            // Widening char by char is enough here, as the text holds only digits and perhaps a
            // minus sign.
            const std::u16string w(s.begin(), s.end());
            font->DrawText(abs.left + x, abs.top + y, 1.0f, kRingInfoText, w.c_str(), 0);
        };
        vanta::FillRect(vanta::Rect{abs.left + 16, abs.top + 60, abs.right - 16, abs.top + 61}, 1.0f, 0x80A08060);
        DrawSprite(651, abs.left + 16, abs.top + 82);
        DrawSprite(654, abs.left + 72, abs.top + 82);
        number(ring.Count(), 96, 82);
        font->DrawText(abs.left + 120, abs.top + 82, 1.0f, kRingInfoText, u"/", 0);
        number(ring.capacity, 128, 82);
        DrawSprite(652, abs.left + 16, abs.top + 100);
        DrawSprite(654, abs.left + 72, abs.top + 100);
        number(ring.valueA, 96, 100);
    }
    // This part lies below y 120 and needs the taller window. The picture follows the selection
    // directly, so Step has no need to touch it.
    if (rights_) {
        vanta::FillRect(vanta::Rect{abs.left + 16, abs.top + 110 + 10, abs.right - 16, abs.top + 121}, 1.0f, 0x80A08060);
        DrawSprite(653, abs.left + 16, abs.top + 130);
        DrawSprite(654, abs.left + 72, abs.top + 126);
        DrawTexture(emblems_[static_cast<size_t>(selected_)].texture.get(), abs.left + 76, abs.top + 126);
    }
}

void CRingInfoWnd::TakeOwnEmblem() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const RingEmblemEntry* entry = charas != nullptr ? charas->GetRingEmblem(CRingMng::GetInstance().ringId) : nullptr;
    // Without an entry the picture is dropped and the remembered ring and version go back to
    // values that make a later entry load.
    if (entry == nullptr) {
        ownEmblem_.reset();
        ownEmblemRing_ = 0;
        ownEmblemVersion_ = -1;
        return;
    }
    if (entry->ringId == ownEmblemRing_ && entry->version == ownEmblemVersion_) return;
    // Both values are stored before the file is opened, so a failed open is not repeated on each
    // draw. It is tried again once the ring or version changes, for example from version 3 to 4.
    ownEmblemRing_ = entry->ringId;
    ownEmblemVersion_ = entry->version;
    auto texture = std::make_unique<CTextureFile>();
    ownEmblem_ = texture->Open(RingEmblemTexturePath(entry->ringId, entry->version)) ? std::move(texture) : nullptr;
}

// The texture objects stay in place and only give up their device resources, so ReloadTextures can
// restore the same ones.
void CRingInfoWnd::ReleaseTextures() {
    for (Emblem& e : emblems_) {
        if (e.texture) e.texture->InvalidateDeviceObjects();
    }
    if (ownEmblem_) ownEmblem_->InvalidateDeviceObjects();
}

void CRingInfoWnd::ReloadTextures() {
    for (Emblem& e : emblems_) {
        if (e.texture) e.texture->RestoreDeviceObjects();
    }
    if (ownEmblem_) ownEmblem_->RestoreDeviceObjects();
}

void CRingInfoWnd::OnClose() {
    emblems_.clear();
    ownEmblem_.reset();
    // Forgetting the ring and version matters as much as freeing the texture: otherwise
    // TakeOwnEmblem would take the emblem for loaded after reopening and draw nothing.
    ownEmblemRing_ = 0;
    ownEmblemVersion_ = -1;
    CCtrlDialog::OnClose();
}

void OpenRingInfoWnd(int32_t x, int32_t y) {
    CRingInfoWnd& window = RingInfoWindow();
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const int32_t height = OwnHasEmblemRights() ? CRingInfoWnd::kHeightWithRights : CRingInfoWnd::kHeight;
    // An x of 500 gives a left edge of 500 - 124 = 376 and a right edge of 624.
    const int32_t left = x - CRingInfoWnd::kWidth / 2;
    window.Create(social::Text("GAME_RING_INFOWND").c_str(), kRingInfoStyle,
                  vanta::Rect{left, y, left + CRingInfoWnd::kWidth, y + height}, desktop, CRingInfoWnd::kWindowId);
}

void CloseRingInfoWnd() {
    CRingInfoWnd& window = RingInfoWindow();
    if (window.IsCreated()) window.Destroy();
}

CRingInfoWnd* GetRingInfoWnd() { return RingInfoWindow().IsCreated() ? &RingInfoWindow() : nullptr; }

void ReleaseRingEmblemTextures() {
    // The hooks stay registered while the window is closed, so they must check for it first.
    if (GetRingInfoWnd()) RingInfoWindow().ReleaseTextures();
}

void ReloadRingEmblemTextures() {
    if (GetRingInfoWnd()) RingInfoWindow().ReloadTextures();
}

void RegisterRingInfoWnd() {
    DeviceResourceHooks hooks;
    hooks.invalidate = ReleaseRingEmblemTextures;
    hooks.restore = ReloadRingEmblemTextures;
    SetDeviceResourceHooks(DeviceResourceOwner::kRingInfoWnd, std::move(hooks));
}
