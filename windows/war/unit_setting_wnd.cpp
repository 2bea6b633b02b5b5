#include "windows/war/unit_setting_wnd.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/combat_npc_table.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/log/log_lines.h"
#include "services/window_wheel.h"
#include "session/game_send.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_select.h"
#include "windows/war/unit_effect.h"
#include "windows/war/war_window_entries.h"

using vanta::Rect;

namespace unit_setting_wnd {
namespace {

constexpr const char16_t* kUnitSettingLayout = u"UI_UNITSETTING_WND";
constexpr uint32_t kUnitSettingStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kUnitSettingButtonStyle = 0x30000000;
constexpr int32_t kUnitSettingPlainId = 16;
constexpr int32_t kUnitSettingCloseOrder = 341;
constexpr int32_t kUnitSettingFrame = 1082;
constexpr int32_t kUnitSettingFrameMarked = 1085;
constexpr int32_t kUnitSettingFrameFree = 1083;
constexpr int32_t kUnitSettingLineFirst = 1079;
constexpr int32_t kUnitSettingLineOther = 1078;
constexpr int32_t kUnitSettingLeaderImage = 3840;
constexpr int32_t kUnitSettingNumberImage = 3837;  // + unit
constexpr int32_t kUnitSettingScrollSkin = 97;
constexpr int32_t kUnitSettingPackArchive = 2;
constexpr int32_t kUnitSettingIconStep = 36;
constexpr int32_t kUnitSettingCloseIcon = 20;
constexpr uint32_t kUnitSettingTagColour = 0xFF5A280F;
constexpr uint32_t kUnitSettingEffectColour = 0xFF0099FF;
constexpr uint32_t kUnitSettingShade = 0x80000000;
// The items that may stand in a formation.
constexpr int32_t kUnitPartnerItemKind = 85;
constexpr uint32_t kUnitItemLockedBits = 0x02 | 0x80;
constexpr int32_t kUnitEquippedPartnerSlot = 18;
constexpr int32_t kUnitBagStore = 2;
constexpr size_t kUnitTipChars = 512;

Rect UnitSettingBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    return pp_ui::PartRect(kUnitSettingLayout, part, dx, dy);
}

std::u16string UnitSettingPart(const char16_t* prefix, int32_t n) {
    std::u16string part(prefix);
    const std::string digits = std::to_string(n);
    part.append(digits.begin(), digits.end());
    return part;
}

// The members of a unit record as the window's slots see them.
UnitSlotRules RulesOfUnits(const std::array<const StoryUnitBase*, 3>& units) {
    UnitSlotRules rules{};
    for (size_t u = 0; u < 3; ++u) {
        if (units[u] == nullptr) continue;
        for (size_t m = 0; m < 3; ++m) rules[u * 3 + m] = UnitSlotRule{true, units[u]->c[m], units[u]->d[m] != 0};
    }
    return rules;
}

bool IsMemberIcon(int32_t id) { return id >= kUnitSettingMemberIconId && id < kUnitSettingMemberIconId + kUnitSettingSlots; }
bool IsCandidateIcon(int32_t id) {
    return id >= kUnitSettingCandidateIconId &&
           id < kUnitSettingCandidateIconId + kUnitSettingCandidateRows * kUnitSettingCandidateColumns;
}

void RegisterUnitSettingWnd() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry =
        WarWindowEntry("CUnitSettingWnd", CloseUnitSettingWnd, IsUnitSettingWndOpen, kUnitSettingCloseOrder);
    entry.fieldCloseOrder = kUnitSettingCloseOrder;
    RegisterGameWindow(std::move(entry));
    SetDeviceResourceHooks(DeviceResourceOwner::kUnitSettingWnd,
                           DeviceResourceHooks{[] {
                                                   if (IsUnitSettingWndOpen()) CUnitSettingWnd::Instance().ReleasePictures();
                                               },
                                               [] {
                                                   if (IsUnitSettingWndOpen()) CUnitSettingWnd::Instance().ReloadPictures();
                                               }});
}

}  // namespace
}  // namespace unit_setting_wnd

using namespace unit_setting_wnd;

bool MayBeUnitMember(int32_t serial) {
    const CItemManager& items = CItemManager::Instance();
    const ItemRecord* item = serial > 0 ? items.FindItem(serial) : nullptr;
    if (item == nullptr || item->Master == nullptr || item->Master->kind != kUnitPartnerItemKind) return false;
    if ((item->ItemFlags & kUnitItemLockedBits) != 0 || item->Stamp1Word != 0) return false;
    const ItemRecord* partner = items.GetEquipSlot(kUnitEquippedPartnerSlot);
    if (partner != nullptr && partner->Serial == static_cast<uint32_t>(serial)) return false;
    return !IsMyPlayerInUseItem(serial);
}

CUnitSettingWnd& CUnitSettingWnd::Instance() {
    static CUnitSettingWnd window;
    return window;
}

// ---- the icons ----------------------------------------------------------------------

void CUnitSettingWnd::CUnitSettingIcon::OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) {
    if (target == nullptr || !IsUnitSettingWndOpen()) return;
    CUnitSettingWnd::Instance().DropIcon(id, screenX, screenY);
}

void CUnitSettingWnd::CUnitSettingIcon::Use() {
    if (IsUnitSettingWndOpen()) CUnitSettingWnd::Instance().UseIcon(id);
}

int32_t CUnitSettingWnd::CUnitSettingIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (!IsMemberIcon(id) || (id - kUnitSettingMemberIconId) % 3 != 0 || serial == 0) {
        return CItemIcon::GetToolTip(key, request, extra);
    }
    // A unit's first member is its leader.
    const ItemRecord* item = CItemManager::Instance().FindItem(serial);
    const int32_t itemId = item != nullptr ? static_cast<int32_t>(item->ItemId) : (master != nullptr ? master->id : 0);
    std::u16string text = FillTextArguments(LookupTextF("GAME_UNITSETTING_LEADER"),
                                            {TextArgument::Text(GetItemName(itemId, item).c_str())}, 1023);
    return AnswerToolTip(request, text);
}

// ---- the window ---------------------------------------------------------------------

int32_t CUnitSettingWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    rowStep_ = pp_ui::PartCode(kUnitSettingLayout, u"BASE", u"addy", rowStep_);
    pp_ui::MakeButton(ok_, this, UnitSettingBox(u"BTN_OK"), 1, {857, 859, 858, 860, 861});
    for (int32_t u = 0; u < 3; ++u) {
        for (int32_t n = 0; n < 7; ++n) {
            vanta::CStatic& s = labels_[static_cast<size_t>(u)][static_cast<size_t>(n)];
            pp_ui::MakeStatic(s, this, UnitSettingBox(UnitSettingPart(u"STC", n).c_str(), 0, u * rowStep_), 0,
                              n < 2 ? kUnitSettingTagColour : kUnitSettingEffectColour,
                              n < 2 ? LookupTextF("GAME_UNITSETTING_TAG%d", n) : std::u16string(), kUnitSettingPlainId);
            s.ShowWindow(0);
        }
    }
    pp_ui::MakeStatic(partnerLabel_, this, UnitSettingBox(u"TAG_PARTNER"), 0, kUnitSettingTagColour,
                      LookupTextF("GAME_UNITSETTING_PARTNER"), kUnitSettingPlainId);
    partnerLabel_.SetFont(vanta::GetTexFont(2));
    for (int32_t u = 0; u < 3; ++u) {
        for (int32_t m = 0; m < 3; ++m) {
            const int32_t slot = u * 3 + m;
            const Rect r = UnitSettingBox(u"UNITICON", kUnitSettingIconStep * m, u * rowStep_);
            memberRects_[static_cast<size_t>(slot)] = r;
            pp_ui::AddTip(this, r, kUnitSettingMemberIconId + slot);
            CUnitSettingIcon& icon = members_[static_cast<size_t>(slot)];
            icon.Create(vanta::kStyleVisible, r, this, kUnitSettingMemberIconId + slot);
            icon.skipUnitCheck = 1;
            icon.SetSkin(kUnitSettingFrame);
            icon.ShowWindow(0);
        }
        vanta::CPicBox& leader = leaders_[static_cast<size_t>(u)];
        leader.Create(vanta::kStyleVisible, UnitSettingBox(u"UNITLEADER", 0, u * rowStep_), this, kUnitSettingPlainId);
        leader.SetImage(kUnitSettingLeaderImage);
        leader.ShowWindow(0);
        vanta::CPicBox& number = unitNumbers_[static_cast<size_t>(u)];
        number.Create(vanta::kStyleVisible, UnitSettingBox(u"UNITNO", 0, u * rowStep_), this, kUnitSettingPlainId);
        number.SetImage(kUnitSettingNumberImage + u);
    }
    for (int32_t r = 0; r < kUnitSettingCandidateRows; ++r) {
        for (int32_t c = 0; c < kUnitSettingCandidateColumns; ++c) {
            const int32_t k = r * kUnitSettingCandidateColumns + c;
            CUnitSettingIcon& icon = candidateIcons_[static_cast<size_t>(k)];
            icon.Create(vanta::kStyleVisible,
                        UnitSettingBox(u"ITEMICON", kUnitSettingIconStep * c, kUnitSettingIconStep * r), this,
                        kUnitSettingCandidateIconId + k);
            icon.skipUnitCheck = 1;
            icon.SetSkin(kUnitSettingFrame);
        }
    }
    model_.Start(UnitFormation{});
    bar_.Create(vanta::kStyleVisible, UnitSettingBox(u"SCBAR"), this, kUnitSettingPlainId);
    bar_.SetImages(kUnitSettingScrollSkin);
    bar_.page = kUnitSettingCandidateRows;
    bar_.SetRange(0, 0);
    lastBar_ = 0;
    for (int32_t n = 0; n < 4; ++n) lines_[static_cast<size_t>(n)] = UnitSettingBox(UnitSettingPart(u"LINE", n).c_str());
    answerRelay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kMsgBoxCtrlId);
    candidates_.clear();
    unitIds_ = {};
    owner_ = UnitSettingOwner{};
    model_.ResetRequests();
    model_.SetSender([](int32_t unit, int32_t member, int32_t serial) {
        return SendStoryUnitSetting(unit, member, serial);
    });
    boxShown_ = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CUnitSettingWnd::SetFormation(const UnitFormation& formation) { model_.Start(formation); }

void CUnitSettingWnd::SetUnits(int32_t ownerId, int32_t unit0, int32_t unit1, int32_t unit2) {
    ownerId_ = ownerId;
    unitIds_ = {unit0, unit1, unit2};
    const CStoryUnitContainer& units = CStoryUnitContainer::Instance();
    model_.SetRules(RulesOfUnits({units.FindBase(unit0), units.FindBase(unit1), units.FindBase(unit2)}));
}

void CUnitSettingWnd::LoadMemberPictures() {
    const CStoryUnitContainer& units = CStoryUnitContainer::Instance();
    for (int32_t u = 0; u < 3; ++u) {
        const StoryUnitBase* base = units.FindBase(unitIds_[static_cast<size_t>(u)]);
        if (base == nullptr) continue;
        for (int32_t m = 0; m < 3; ++m) {
            if (base->b[m] <= 0 || base->c[m] == 2) continue;
            char name[32];
            std::snprintf(name, sizeof name, "%dp.tga", base->b[m]);
            pictures_[static_cast<size_t>(u * 3 + m)].Load(kUnitSettingPackArchive, name);
        }
    }
}

void CUnitSettingWnd::ReleasePictures() {
    for (StoryArchivePicture& p : pictures_) p.Release();
}

void CUnitSettingWnd::ReloadPictures() {
    for (StoryArchivePicture& p : pictures_) p.Reload();
}

void CUnitSettingWnd::Rebuild() {
    if (!IsCreated()) return;
    for (int32_t u = 0; u < 3; ++u) {
        leaders_[static_cast<size_t>(u)].ShowWindow(0);
        for (vanta::CStatic& s : labels_[static_cast<size_t>(u)]) s.ShowWindow(0);
    }
    for (CUnitSettingIcon& icon : members_) {
        icon.SetItem(0, nullptr, 0);
        icon.ShowWindow(0);
    }
    for (StoryArchivePicture& p : pictures_) p.Clear();
    candidates_.clear();
    LoadMemberPictures();
    const CItemManager& items = CItemManager::Instance();
    const UnitFormation& edited = model_.Edited();
    const UnitSlotRules& rules = model_.Rules();
    for (int32_t slot = 0; slot < kUnitSettingSlots; ++slot) {
        const int32_t serial = edited[static_cast<size_t>(slot)];
        if (serial <= 0) continue;
        CUnitSettingIcon& icon = members_[static_cast<size_t>(slot)];
        icon.ShowWindow(1);
        if (const ItemRecord* item = items.FindItem(serial)) {
            icon.SetItem(serial, item->Master, 0);
        } else {
            // Gone from the player: emptied on the server, one slot at a time.
            model_.ClearLostMember(slot);
        }
        const UnitSlotRule& rule = rules[static_cast<size_t>(slot)];
        icon.SetSkin(rule.unitExists && rule.marked ? kUnitSettingFrameMarked : kUnitSettingFrame);
    }
    for (int32_t u = 0; u < 3; ++u) {
        if (rules[static_cast<size_t>(u * 3)].unitExists) leaders_[static_cast<size_t>(u)].ShowWindow(1);
    }
    for (int32_t u = 0; u < 3; ++u) {
        auto& labels = labels_[static_cast<size_t>(u)];
        for (vanta::CStatic& s : labels) s.ShowWindow(1);
        UnitTriples triples;
        for (int32_t m = 0; m < 3; ++m) {
            const int32_t serial = edited[static_cast<size_t>(u * 3 + m)];
            const UnitSerialValues values = model_.ValuesOf(serial);
            triples[static_cast<size_t>(m)] = UnitMemberTriple{serial, values.value1, values.value2};
        }
        const StoryUnitEffectTexts effect = ComputeUnitEffect(ownerId_, &triples);
        labels[2].SetText(effect.name.c_str());
        for (size_t l = 0; l < 3; ++l) labels[3 + l].SetText(effect.lines[l].c_str());
        labels[6].SetText(effect.more.c_str());
    }
    if (const ItemStore* bag = items.GetStoreByKind(kUnitBagStore)) {
        for (const ItemRecord& item : *bag) {
            if (MayBeUnitMember(static_cast<int32_t>(item.Serial))) candidates_.push_back(static_cast<int32_t>(item.Serial));
        }
    }
    const auto count = static_cast<int32_t>(candidates_.size());
    bar_.SetRange(0, (count + kUnitSettingCandidateColumns - 1) / kUnitSettingCandidateColumns);
    ShowCandidates();
}

void CUnitSettingWnd::ShowCandidates() {
    if (!IsCreated()) return;
    const CItemManager& items = CItemManager::Instance();
    const size_t first = static_cast<size_t>(std::max(0, bar_.position)) * kUnitSettingCandidateColumns;
    for (size_t k = 0; k < candidateIcons_.size(); ++k) {
        CUnitSettingIcon& icon = candidateIcons_[k];
        const ItemRecord* item = first + k < candidates_.size() ? items.FindItem(candidates_[first + k]) : nullptr;
        if (item == nullptr) {
            icon.SetItem(0, nullptr, 0);
            icon.halfTint = 0;
            continue;
        }
        icon.SetItem(static_cast<int32_t>(item->Serial), item->Master, 0);
        const bool member = model_.IsMember(static_cast<int32_t>(item->Serial));
        icon.SetDragEnabled(member ? 0 : 1);
        icon.halfTint = member ? 1 : 0;
    }
}

void CUnitSettingWnd::DropIcon(int32_t iconId, int32_t screenX, int32_t screenY) {
    if (model_.Pending()) return;
    // The drop's point is on the screen: the window's corner there, not on
    // the desktop, makes it the window's own.
    const Rect abs = GetAbsRect();
    const vanta::Point corner = vanta::ClientToScreen(vanta::Point{abs.left, abs.top});
    const vanta::Point at{screenX - corner.x, screenY - corner.y};
    int32_t target = -1;
    for (int32_t slot = 0; slot < kUnitSettingSlots; ++slot) {
        if (memberRects_[static_cast<size_t>(slot)].Contains(at)) target = slot;
    }
    if (IsCandidateIcon(iconId)) {
        const size_t index = static_cast<size_t>(iconId - kUnitSettingCandidateIconId) +
                             static_cast<size_t>(std::max(0, bar_.position)) * kUnitSettingCandidateColumns;
        if (index >= candidates_.size() || CItemManager::Instance().FindItem(candidates_[index]) == nullptr) return;
        model_.DropCandidate(candidates_[index], target);
    } else if (IsMemberIcon(iconId)) {
        model_.DropMember(iconId - kUnitSettingMemberIconId, target);
    }
}

void CUnitSettingWnd::UseIcon(int32_t iconId) {
    if (model_.Pending()) return;
    if (IsMemberIcon(iconId)) {
        model_.RemoveMember(iconId - kUnitSettingMemberIconId);
    } else if (IsCandidateIcon(iconId)) {
        model_.UseCandidate(candidateIcons_[static_cast<size_t>(iconId - kUnitSettingCandidateIconId)].serial);
    }
}

void CUnitSettingWnd::OnSlotAnswer(int32_t result, uint32_t serial, uint8_t value1, uint8_t value2) {
    if (!IsCreated()) return;
    AnswerOf(model_.OnAnswer(result, static_cast<int32_t>(serial), value1, value2));
}

void CUnitSettingWnd::AnswerOf(UnitSettingModel::Answer answer) {
    switch (answer) {
        case UnitSettingModel::Answer::kRefused:
            AddLogMessage(0, LookupTextF("GAME_UNITSETTING_PARTNER_INFO_ERR-1").c_str());
            Rebuild();
            break;
        case UnitSettingModel::Answer::kChanged:
            Rebuild();
            break;
        case UnitSettingModel::Answer::kUndone:
            FinishUndo();
            break;
        case UnitSettingModel::Answer::kUndoing:
        case UnitSettingModel::Answer::kIgnored:
            break;
    }
}

void CUnitSettingWnd::FinishUndo() {
    const UnitSettingOwner owner = owner_;
    Destroy();
    if (owner.giveBack != nullptr) owner.giveBack();
}

void CUnitSettingWnd::ApplyFormation() {
    const int32_t invalid = model_.FindInvalidSlot(MayBeUnitMember);
    if (invalid >= 0) {
        AddLogMessage(0, FillTextArguments(LookupTextF("GAME_UNITSETTING_CHECK_ERR"), {TextArgument::Number(invalid / 3 + 1)})
                             .c_str());
        return;
    }
    const UnitSettingOwner owner = owner_;
    const UnitFormation formation = model_.Edited();
    Destroy();
    // The server already holds the formation: nothing is sent.
    if (owner.apply != nullptr) owner.apply(formation);
}

void CUnitSettingWnd::OnOK() {
    if (model_.Pending() || model_.Closing()) return;
    boxShown_ = kUnitSettingApplyAnswer;
    ShowMsgBox(nullptr, LookupTextF("GAME_UNITSETTING_APPLYBOX").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &answerRelay_,
               kUnitSettingApplyAnswer);
}

int32_t CUnitSettingWnd::OnButtonIcon(int32_t type) {
    if (type != kUnitSettingCloseIcon) return CCtrlDialog::OnButtonIcon(type);
    if (model_.Closing()) return 1;
    boxShown_ = kUnitSettingCloseAnswer;
    ShowMsgBox(nullptr, LookupTextF("GAME_UNITSETTING_CLOSEBOX").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &answerRelay_,
               kUnitSettingCloseAnswer);
    return 1;
}

int32_t CUnitSettingWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && boxShown_ != 0) {
        const auto answer = static_cast<int32_t>(wParam);
        const int32_t asked = std::exchange(boxShown_, 0);
        if (answer == kUnitSettingApplyAnswer && asked == kUnitSettingApplyAnswer) {
            if (!model_.Pending()) ApplyFormation();
            return 1;
        }
        if (answer == kUnitSettingCloseAnswer && asked == kUnitSettingCloseAnswer) {
            AnswerOf(model_.StartUndo());
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

std::u16string CUnitSettingWnd::SlotTip(int32_t slot) const {
    const StoryUnitBase* base = CStoryUnitContainer::Instance().FindBase(unitIds_[static_cast<size_t>(slot / 3)]);
    if (base == nullptr || members_[static_cast<size_t>(slot)].IsVisible()) return {};
    const int32_t m = slot % 3;
    if (base->a[m] <= 0 || base->c[m] == 2) return {};
    const CombatNpcRecord* npc = CCombatNPCContainer::Instance().Find(base->a[m]);
    if (npc == nullptr) return {};
    std::u16string text = m == 0 ? FillTextArguments(LookupTextF("GAME_UNITSETTING_LEADER"),
                                                     {TextArgument::Text(npc->name.c_str())}, kUnitTipChars)
                                 : npc->name;
    if (base->c[m] == 0) text += u"\n" + LookupTextF("GAME_UNITSETTING_NOT_CHANGE");
    return text.substr(0, kUnitTipChars);
}

int32_t CUnitSettingWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (!IsMemberIcon(key)) return CCtrlDialog::GetToolTip(key, request, extra);
    const std::u16string text = SlotTip(key - kUnitSettingMemberIconId);
    return !text.empty() && pp_ui::AnswerTip(request, text) ? 1 : 0;
}

// The wheel is read by Update, where the pointer is: the wheel message goes
// to the focused control wherever the pointer stands.
int32_t CUnitSettingWnd::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

int32_t CUnitSettingWnd::Update() {
    if (!IsCreated() || !IsVisible()) return 1;
    // Whole notches over the active window only; a notch away scrolls a row up.
    if (WheelMovesBar(*this, bar_, &lastBar_)) ShowCandidates();
    return CCtrlDialog::Update();
}

void CUnitSettingWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    for (size_t n = 0; n < lines_.size(); ++n) {
        pp_ui::DrawSprite(*this, n == 0 ? kUnitSettingLineFirst : kUnitSettingLineOther, lines_[n]);
    }
    const CStoryUnitContainer& units = CStoryUnitContainer::Instance();
    const Rect abs = GetAbsRect();
    for (int32_t u = 0; u < 3; ++u) {
        const StoryUnitBase* base = units.FindBase(unitIds_[static_cast<size_t>(u)]);
        if (base == nullptr) continue;
        for (int32_t m = 0; m < 3; ++m) {
            const int32_t slot = u * 3 + m;
            const Rect& r = memberRects_[static_cast<size_t>(slot)];
            if (base->b[m] < 1 && base->c[m] != 2) {
                pp_ui::DrawSprite(*this, kUnitSettingFrameFree, r);
                continue;
            }
            if (model_.Edited()[static_cast<size_t>(slot)] > 0) continue;
            pp_ui::DrawSprite(*this, base->d[m] != 0 ? kUnitSettingFrameMarked : kUnitSettingFrame, r);
            if (base->c[m] == 0) {
                vanta::FillRect(Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom}, 1.0f,
                                kUnitSettingShade);
            }
            const StoryArchivePicture& picture = pictures_[static_cast<size_t>(slot)];
            if (CTextureFile* file = picture.File(); file != nullptr && file->IsLoaded()) {
                const int32_t w = file->Width(), h = file->Height();
                const int32_t x = r.left + (r.right - r.left - w) / 2, y = r.top + (r.bottom - r.top - h) / 2;
                DrawStoryPicture(*this, picture, Rect{x, y, x + w, y + h});
            }
        }
    }
}

void CUnitSettingWnd::OnClose() {
    ReleasePictures();
    for (StoryArchivePicture& p : pictures_) p.Clear();
    if (GetDesktop() != nullptr && GetDesktop()->ToolTip() != nullptr) GetDesktop()->ToolTip()->DelAllTools(this);
    boxShown_ = 0;
    CCtrlDialog::OnClose();
}

// ---- the openers -------------------------------------------------------------------

bool IsUnitSettingWndOpen() { return CUnitSettingWnd::Instance().IsCreated() != 0; }

void OpenUnitSettingWnd() {
    RegisterUnitSettingWnd();
    pp_ui::CreateCentred(CUnitSettingWnd::Instance(), kUnitSettingLayout, "GAME_UNITSETTING_TITLE", kUnitSettingStyle,
                         kUnitSettingWndId);
}

void OpenStoryFieldUnitSetting(vanta::CCtrlBase& ownerWindow, const StoryCaptureRecord& field,
                               const UnitSettingOwner& owner) {
    OpenUnitSettingWnd();
    if (!IsUnitSettingWndOpen()) return;
    ownerWindow.EnableWindow(0);
    CUnitSettingWnd& units = CUnitSettingWnd::Instance();
    units.SetFormation(StoryFieldEntryState::Get().formation);
    units.SetUnits(field.id, StoryFieldUnitId(field, 0), StoryFieldUnitId(field, 1), StoryFieldUnitId(field, 2));
    units.SetOwner(owner);
    units.Rebuild();
}

void CloseUnitSettingWnd() {
    if (IsUnitSettingWndOpen()) CUnitSettingWnd::Instance().Destroy();
}
