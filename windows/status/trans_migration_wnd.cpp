/*
 * Runs two windows around reward options: a view that dresses a copy of the own character in the
 * chosen options and sends the choice, and a smaller window that compares the stored experience
 * with what the next level needs. The view's opener calls Prepare before Create, because OnCreate
 * reads the mode and level to place controls and build lists_. From then on lists_ and choice_
 * drive everything: an arrow command reaches Step, which moves an index and then refreshes the
 * text and the preview. OK asks through a message box first, and the answer comes back to
 * OnMessage, which sends the ids. Both windows are static objects that outlive their closing, so
 * fields not reset in OnCreate keep their last value.
 */
#include "windows/status/trans_migration_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/window_preview_view.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "data/talewind_tables.h"
#include "effect/effect_manager.h"
#include "engine3d/image_draw.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/minigame/another_book.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_previews.h"
#include "windows/status/status_statics.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMigrationViewStyle = 0x16C00000;
constexpr uint32_t kMigrationAddStyle = 0x12C00000;
constexpr uint32_t kMigrationControlStyle = 0x10000000;
constexpr int32_t kMigrationTextId = 16;
constexpr int32_t kMigrationConfirmAnswer = 1;
constexpr int32_t kMigrationLooks = 14;
// Equipment place of look index 0. Index i stands for place 6 + i, so the 14 looks end at index
// 13, place 19.
constexpr int32_t kMigrationFirstLookPlace = 6;
constexpr int32_t kMigrationItemKindCostume = 83;
constexpr int32_t kMigrationShowFlag = 5;
// Indexed by motionStep_, which OnCommand wraps at 17. The length and that modulus must change
// together.
constexpr int32_t kMigrationMotions[17] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34};

WindowParamId ViewLayout() { return WindowParamDoc::FindWindowId(u"UI_TRANSMIGRATIONVIEWWND"); }
WindowParamId AddLayout() { return WindowParamDoc::FindWindowId(u"UI_TRANSMIGRATIONADDWND"); }

Rect MigrationPart(WindowParamId layout, const char16_t* part) {
    Rect r;
    GetLayoutRect(&r, layout, part);
    return r;
}

// Widens the string character by character, which holds because std::to_string yields only digits
// and a minus sign here.
std::u16string MigrationNumber(int64_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// The first three images go to SetImages and the last two are the focus and disabled ones, in that
// order. The rectangle is looked up in the view's layout, so the add window can't use this helper
// and creates its buttons itself.
void MigrationButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                     std::array<int32_t, 5> images) {
    b.Create(kMigrationControlStyle, MigrationPart(ViewLayout(), part), parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void MigrationStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const char16_t* text, int32_t colour,
                     int32_t mode) {
    CreateStatusStatic(s, parent, r, text, kMigrationTextId, 1, 0, mode, GetTextColor(colour));
}

// Gives null when there is no manager, no such character or one of another type, so callers test
// the result each time instead of keeping a pointer.
CClientBaseChara* MigrationPreviewChara() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(kTransMigrationPreviewCharaId))
                        : nullptr;
}

// The looks of the own equipment places 6..19: the appearance item's when
// set, else the item's (0 without a record).
std::array<uint32_t, kMigrationLooks> OwnEquipmentLooks() {
    std::array<uint32_t, kMigrationLooks> looks{};
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kMigrationLooks; ++i) {
        const ItemRecord* r = items.GetEquipSlot(kMigrationFirstLookPlace + i);
        // A record with serial 0 counts as an empty place. Its look stays 0, as does that of an
        // item missing from the item table.
        if (r == nullptr || r->Serial == 0) continue;
        const uint32_t id = r->Value0 != 0 ? r->Value0 : r->ItemId;
        if (const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(id)))
            looks[static_cast<size_t>(i)] = static_cast<uint32_t>(m->modelNo);
    }
    return looks;
}

// The own player's hair, second hair and face on the preview over what the
// looks put there, and for a human no race head piece. The preview carries
// the own player's base information, so its default parts are the own ones.
void WearOwnHeadParts(CClientBaseChara& chara, bool human) {
    CharaPartsDesc own;
    chara.BuildDefaultPartsDesc(&own);
    for (int32_t part : {1, 4, 0}) {
        const std::string& name = own.partNames[static_cast<size_t>(part)];
        // A part without a default name is skipped, so whatever the looks put in that slot stays.
        if (!name.empty()) chara.SetPartName(part, name, true);
    }
    if (human) chara.SetPartName(2, std::string(), true);
}

// The preview in the own equipment's looks as the view opens (the full
// look reloads the model).
void DressMigrationPreview(CClientBaseChara& chara) {
    const std::array<uint32_t, kMigrationLooks> looks = OwnEquipmentLooks();
    chara.RebuildParts();
    chara.ApplyEquipment(looks.data(), kMigrationLooks, true, true, 0, false);
    chara.SetShowFlag(kMigrationShowFlag);
}

// 0 means no effect is playing. The handle is taken by reference and cleared, so a second call,
// such as OnClose after a preview update, does nothing.
void StopMigrationEffect(int32_t& effect) {
    if (effect != 0) CEffectManager::Instance().StopEffect(effect);
    effect = 0;
}

// Prefers the separately held level and falls back to the value in the base information while that
// level is 0 or below.
int32_t OwnTransmigrationLevel() {
    const OwnPlayerInfo& own = GetOwnPlayerInfo();
    return own.transmigrationLevel > 0 ? own.transmigrationLevel : own.base.transmigrationValue;
}

}  // namespace

// ---- the view ----

CTransMigrationViewWnd& CTransMigrationViewWnd::Instance() {
    static CTransMigrationViewWnd window;
    return window;
}

int32_t CTransMigrationViewWnd::OnCreate() {
    const WindowParamId layout = ViewLayout();
    // The window object is reused from one opening to the next, so the effect handle, the choices
    // and the level index start over here. motionStep_ and owned_ are deliberately absent from
    // this reset and carry over.
    effectId_ = 0;
    choice_ = TransMigrationChoice{};
    index4_ = 0;
    // Read before the controls are made, since the race picks layout parts and labels below.
    // Without an own player it is -1, which matches none of the race branches.
    race_ = OwnPlayerChara() != nullptr ? OwnPlayerChara()->GetBaseInfo().race : -1;
    preview_ = MigrationPart(layout, u"TRYCHRTEX");
    hline_ = MigrationPart(layout, u"HLINE");
    CreatePreviewTarget(MigrationPreviewView().Target(), preview_.Width(), preview_.Height());
    CCamera& camera = GetPreviewCamera();
    camera.Init();
    camera.SetMode(11);
    camera.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Width())),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Height())));
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453292f);
    camera.SetTarget(0.0f, 96.0f, 0.0f);
    if (CCharaMngForCli* m = CCharaMngForCli::Get(); m != nullptr && m->CreateOwnLookChara(kTransMigrationPreviewCharaId)) {
        if (CClientBaseChara* chara = MigrationPreviewChara()) DressMigrationPreview(*chara);
    }
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);

    MigrationButton(zoomIn_, this, u"CAMZOOMINBTN", kTransMigrationZoomInId, {2115, 2118, 2116, 2117, 2115});
    MigrationButton(zoomOut_, this, u"CAMZOOMOUTBTN", kTransMigrationZoomOutId, {2120, 2123, 2121, 2122, 2120});
    comment_.Create(kMigrationControlStyle, MigrationPart(layout, u"COMMENT"), this, 3505);
    comment_.SetImage(2125);
    MigrationButton(motion_, this, u"MOTIONCHGBTN", kTransMigrationMotionId, {1045, 1048, 1046, 1047, 1049});
    MigrationButton(ok_, this, u"OK_BTN", kTransMigrationOkId, {3386, 3388, 3387, 3389, 3390});
    MigrationButton(cancel_, this, u"CANCEL_BTN", kTransMigrationCancelId, {3391, 3393, 3392, 3394, 3395});
    MigrationButton(item_, this, u"ITEM_BTN", kTransMigrationItemId, {3921, 3924, 3922, 3923, 3925});
    // Starts disabled. RefreshItemButton may enable it for race 0 and returns early for other
    // races, for which the button is also hidden below.
    item_.EnableWindow(0);
    MigrationButton(privilege_, this, u"PRIVILEGE_BTN", kTransMigrationPrivilegeId, {3926, 3929, 3927, 3928, 3930});
    const bool human = race_ == 0;
    static const char16_t* const kLabels[4] = {u"PRIVILEGE1", u"PRIVILEGE2", u"PRIVILEGE3", u"PRIVILEGE4"};
    static const char16_t* const kValues[4] = {u"PRIVILEGETEXT1", u"PRIVILEGETEXT2", u"PRIVILEGETEXT3",
                                               u"PRIVILEGETEXT4"};
    static const char16_t* const kNext[4] = {u"PRIVILEGECHG_BTN_1_R", u"PRIVILEGECHG_BTN_2_R",
                                             u"PRIVILEGECHG_BTN_3_R", u"PRIVILEGECHG_BTN_4_R"};
    static const char16_t* const kPrevious[4] = {u"PRIVILEGECHG_BTN_1_L", u"PRIVILEGECHG_BTN_2_L",
                                                 u"PRIVILEGECHG_BTN_3_L", u"PRIVILEGECHG_BTN_4_L"};
    for (size_t k = 0; k < 4; ++k) {
        // For race 0 the fourth row uses its own "_2" layout parts. The third row is hidden for
        // that race further down.
        const bool fourth = k == 3;
        CreateStatusStatic(labels_[k], this, MigrationPart(layout, fourth && human ? u"PRIVILEGE4_2" : kLabels[k]), u"",
                           kMigrationTextId, 1, 0, 1, 0);
        CreateStatusStatic(values_[k], this, MigrationPart(layout, fourth && human ? u"PRIVILEGETEXT4_2" : kValues[k]),
                           u"", kMigrationTextId, 1, 0, 3, 0);
        // Each row owns two consecutive ids, next then previous. Row index 2 gets 8300 + 4 = 8304
        // and 8305, and OnCommand decodes the row and direction from this same pattern.
        const int32_t nextId = kTransMigrationNextFirstId + 2 * static_cast<int32_t>(k);
        if (fourth) {
            MigrationButton(next_[k], this, human ? u"PRIVILEGECHG_BTN_4_R_2" : kNext[k], nextId,
                            {1104, 1107, 1105, 1106, 1108});
            MigrationButton(previous_[k], this, human ? u"PRIVILEGECHG_BTN_4_L_2" : kPrevious[k], nextId + 1,
                            {1109, 1112, 1110, 1111, 1113});
        } else {
            MigrationButton(next_[k], this, kNext[k], nextId, {942, 945, 943, 944, 946});
            MigrationButton(previous_[k], this, kPrevious[k], nextId + 1, {937, 940, 938, 939, 941});
        }
    }
    // Has an empty rectangle and shows nothing. It is there to be handed to ShowMsgBox when OK
    // asks for confirmation.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // Mode 1 is for browsing levels, so the buttons that confirm, cancel, claim or open the add
    // window are hidden. OnCommand checks the mode again before it asks or claims.
    if (mode_ == 1) {
        for (vanta::CButton* b : {&ok_, &cancel_, &item_, &privilege_}) b->ShowWindow(0);
    }
    if (!human) item_.ShowWindow(0);

    const std::array<const char*, 3> labelKeys = TransMigrationLabelKeys(race_);
    for (size_t k = 0; k < 3; ++k) {
        if (labelKeys[k] != nullptr) labels_[k].SetText(LookupTextF(labelKeys[k]).c_str());
    }
    if (human) {
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&labels_[2]), static_cast<vanta::CCtrlBase*>(&values_[2]),
                                    static_cast<vanta::CCtrlBase*>(&next_[2]), static_cast<vanta::CCtrlBase*>(&previous_[2])})
            c->ShowWindow(0);
    }
    if (mode_ == 1) {
        labels_[3].SetText(LookupTextF("GAME_TRANSMIGWND_LV").c_str());
        values_[3].SetText(MigrationNumber(level_).c_str());
        // Turns the level into a position in the level row, held within the first and last level.
        // With levels 100 to 110, level 103 gives index 3 and level 95 gives 0.
        index4_ = std::clamp(level_ - kTransMigrationFirstLevel, 0, kTransMigrationLastLevel - kTransMigrationFirstLevel);
    } else {
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&labels_[3]), static_cast<vanta::CCtrlBase*>(&values_[3]),
                                    static_cast<vanta::CCtrlBase*>(&next_[3]), static_cast<vanta::CCtrlBase*>(&previous_[3])})
            c->ShowWindow(0);
    }
    const int32_t created = CCtrlDialog::OnCreate();
    // The lists must be filled before the three calls below, which all read them together with the
    // choice_ reset above.
    lists_ = BuildTransMigrationLists(GetTalewindRewardTable(), race_, mode_, level_);
    ShowValues();
    RefreshItemButton();
    UpdatePreview();
    return created;
}

// Handles rows 0 to 2; the level row gets its text in OnCreate and Step. A row without a key for
// this race is left alone, an empty list blanks the text, and otherwise the zero-based index is
// formatted into the looked-up string.
void CTransMigrationViewWnd::ShowValue(int32_t row) {
    const std::array<const char*, 3> keys = TransMigrationValueKeys(race_);
    const size_t k = static_cast<size_t>(row);
    if (keys[k] == nullptr) return;
    const std::vector<PrivilegeOption>* lists[3] = {&lists_.list1, &lists_.list2, &lists_.list3};
    const int32_t index = row == 0 ? choice_.index1 : row == 1 ? choice_.index2 : choice_.index3;
    values_[k].SetText(lists[k]->empty() ? u"" : LookupTextF(keys[k], index).c_str());
}

void CTransMigrationViewWnd::ShowValues() {
    for (int32_t row = 0; row < 3; ++row) ShowValue(row);
    const std::vector<PrivilegeOption>* lists[3] = {&lists_.list1, &lists_.list2, &lists_.list3};
    for (size_t k = 0; k < 3; ++k) {
        // With zero or one option there is nowhere to step to, so both arrows are disabled.
        const int32_t enable = lists[k]->size() > 1 ? 1 : 0;
        next_[k].EnableWindow(enable);
        previous_[k].EnableWindow(enable);
    }
    privilege_.EnableWindow(level_ < kTransMigrationLastLevel ? 1 : 0);
}

// The result depends on the level, the lists, the choice and the owned rewards, so it has to run
// again after a change to these. Other races have no claim button to update.
void CTransMigrationViewWnd::RefreshItemButton() {
    if (race_ != 0) return;
    item_.EnableWindow(
        TransMigrationItemAllowed(GetTalewindRewardTable(), lists_, level_, choice_, owned_) ? 1 : 0);
}

void CTransMigrationViewWnd::UpdatePreview() {
    // Set before the early return below, so OK follows the choice even when there is no preview
    // character to dress.
    ok_.EnableWindow(TransMigrationChoiceAllowed(GetTalewindRewardTable(), lists_, race_, level_, choice_) ? 1 : 0);
    CClientBaseChara* chara = MigrationPreviewChara();
    if (chara == nullptr || OwnPlayerChara() == nullptr) return;
    std::array<uint32_t, kMigrationLooks> looks = OwnEquipmentLooks();
    // Cleared first so that a slot the current race doesn't use reads as empty. Entries 0, 1 and 2
    // stand for part slots 2, 14 and 17.
    dressed_ = {};
    if (race_ == 0) {
        const PrivilegeOption* chosen =
            choice_.index1 < static_cast<int32_t>(lists_.list1.size()) ? &lists_.list1[static_cast<size_t>(choice_.index1)]
                                                                       : nullptr;
        // The first list's option text holds a number that is tried as an item id first and, if no
        // such item exists, played as an effect id. An empty list or text that doesn't start with
        // a number gives 0, which means neither: the preview goes back to the own equipment and a
        // running effect stops.
        const int32_t v = chosen != nullptr ? std::atoi(chosen->text.c_str()) : 0;
        const ItemMasterRecord* item = v > 0 ? CItemContainer::Instance().Find(v) : nullptr;
        if (item == nullptr) {
            // An effect privilege plays over the preview.
            chara->ClearPartNames();
            chara->RebuildParts();
            chara->ApplyEquipment(looks.data(), kMigrationLooks, false, true, 0, false);
            WearOwnHeadParts(*chara, true);
            chara->ReloadModel(0xFFFFFFFFu);
            // The previous effect ends before a new one starts, because effectId_ can hold one
            // handle and overwriting it would leave the old effect with nothing to stop it.
            StopMigrationEffect(effectId_);
            if (v > 0) {
                const Vector3 at = chara->GetPosition();
                effectId_ = CEffectManager::Instance().PlayEffectForOwner(v, &at, chara->GetObjectIdSigned(), 1, 0.0f,
                                                                          true, nullptr);
                // A negative result is a failed start. It is stored as 0, since
                // StopMigrationEffect takes any other value for a live handle.
                if (effectId_ < 0) effectId_ = 0;
            }
        } else if (item->kind == kMigrationItemKindCostume) {
            // Index 13 is equipment place 19 (6 + 13), so the chosen costume replaces the look of
            // the item worn there. The other 13 looks stay those of the own equipment.
            looks[13] = static_cast<uint32_t>(item->modelNo);
            chara->RebuildParts();
            chara->ApplyEquipment(looks.data(), kMigrationLooks, false, true, 0, false);
            WearOwnHeadParts(*chara, true);
            chara->ReloadModel(0xFFFFFFFFu);
            StopMigrationEffect(effectId_);
        }
    } else if (race_ == 1 || race_ == 2) {
        // The head and the feathers over the looks the preview wears since
        // the view opened.
        const std::string head = TransMigrationHeadPart(lists_, choice_);
        const std::string feather = TransMigrationFeatherPart(lists_, choice_);
        // Passes false so the helper leaves slot 2 alone; both branches below set that slot
        // themselves.
        WearOwnHeadParts(*chara, false);
        if (race_ == 1) {
            chara->SetPartName(2, head, true);
            dressed_[0] = head;
        } else {
            // Race 2 carries the head choice in slot 17 instead of slot 2, so slot 2 is emptied
            // here.
            chara->SetPartName(2, std::string(), true);
            chara->SetPartName(17, head, true);
            dressed_[2] = head;
        }
        chara->SetPartName(14, feather, true);
        dressed_[1] = feather;
        chara->ReloadModel(0xFFFFFFFFu);
    }
    chara->SetShowFlag(kMigrationShowFlag);
}

// Moves one row by delta and refreshes what depends on it. Rows 0 to 2 change an index in choice_,
// while row 3 changes the level and with it all the lists.
void CTransMigrationViewWnd::Step(int32_t row, int32_t delta) {
    if (row == 3) {
        if (mode_ != 1) return;
        index4_ = WrapTransMigrationIndex(index4_, delta, static_cast<int32_t>(lists_.list4.size()));
        // The level follows from the wrapped index. With 100 as the first level, index 4 shows
        // level 104.
        level_ = index4_ + kTransMigrationFirstLevel;
        values_[3].SetText(MigrationNumber(level_).c_str());
        lists_ = BuildTransMigrationLists(GetTalewindRewardTable(), race_, mode_, level_);
        // The new level's lists may be shorter or hold other options under the same index, so the
        // old choices can't be kept.
        choice_ = TransMigrationChoice{};
        ShowValues();
        UpdatePreview();
        return;
    }
    int32_t* index = row == 0 ? &choice_.index1 : row == 1 ? &choice_.index2 : &choice_.index3;
    const std::vector<PrivilegeOption>* lists[3] = {&lists_.list1, &lists_.list2, &lists_.list3};
    const int32_t size = static_cast<int32_t>(lists[row]->size());
    // An empty list has no valid index to wrap to, so the choice stays as it is.
    if (size == 0) return;
    *index = WrapTransMigrationIndex(*index, delta, size);
    ShowValue(row);
    // A claim sends the option chosen in the second list, so a step in that row has to judge the
    // claim button again.
    if (row == 1) RefreshItemButton();
    UpdatePreview();
}

// Does nothing while the window is closed, since OnCreate builds the same state on opening.
// Choices still in range survive the rebuild, so a level change doesn't throw away the player's
// selection.
void CTransMigrationViewWnd::Refresh() {
    if (!IsCreated()) return;
    lists_ = BuildTransMigrationLists(GetTalewindRewardTable(), race_, mode_, level_);
    if (choice_.index1 >= static_cast<int32_t>(lists_.list1.size())) choice_.index1 = 0;
    if (choice_.index2 >= static_cast<int32_t>(lists_.list2.size())) choice_.index2 = 0;
    if (choice_.index3 >= static_cast<int32_t>(lists_.list3.size())) choice_.index3 = 0;
    ShowValues();
    RefreshItemButton();
    UpdatePreview();
}

// The level is stored even when the window is closed, but the next opening overwrites it through
// Prepare.
void CTransMigrationViewWnd::SetLevel(int32_t level) {
    level_ = level;
    Refresh();
}

void CTransMigrationViewWnd::SetOwnedRewards(const uint8_t* bytes, int32_t count) {
    // Replaces the earlier ids instead of adding to them. The claim button isn't judged here; that
    // happens in OnCreate, in Refresh and on a step in the second row.
    owned_ = TransMigrationOwnedRewards(bytes, count);
}

int32_t CTransMigrationViewWnd::OnCommand(int32_t command) {
    if (command >= kTransMigrationNextFirstId && command < kTransMigrationNextFirstId + 8) {
        // Half the offset is the row and its parity the direction. Id 8303 has offset 3, so it
        // steps row 1 back by one; 8306 has offset 6 and steps the level row forward.
        const int32_t offset = command - kTransMigrationNextFirstId;
        Step(offset / 2, offset % 2 == 0 ? 1 : -1);
        return 1;
    }
    switch (command) {
        case kTransMigrationMotionId:
            // Advances before playing, so the first press from step 0 plays entry 1, motion 2.
            // Entry 0 comes up after step 16 wraps round.
            motionStep_ = (motionStep_ + 1) % 17;
            if (CClientBaseChara* chara = MigrationPreviewChara()) {
                // The chosen motion cuts in whatever the playing one's priority.
                chara->SetForceMotion(true);
                chara->PlayMotion(kMigrationMotions[motionStep_], true, 0, true, false, false);
            }
            return 1;
        case kTransMigrationOkId:
            // Nothing is sent yet. The answer arrives later in OnMessage, which sends the choice.
            if (mode_ == 0)
                ShowMsgBox(u"", LookupTextF("GAME_CAUTION_STRING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                           kMigrationConfirmAnswer);
            return 1;
        case kTransMigrationCancelId:
            Destroy();
            return 1;
        case kTransMigrationItemId:
            // Repeats the test that enables the button, so the command sends nothing if the level,
            // choice or owned rewards no longer allow the claim.
            if (mode_ == 0 && race_ == 0 && TransMigrationItemAllowed(GetTalewindRewardTable(), lists_, level_, choice_, owned_)) {
                const PrivilegeOption& o = lists_.list2[static_cast<size_t>(choice_.index2)];
                SendTransMigrationReward(o.id, std::atoi(o.text.c_str()));
            }
            return 1;
        case kTransMigrationPrivilegeId:
            OpenTransMigrationAddWnd();
            return 1;
        default:
            return CCtrlDialog::OnCommand(command);
    }
}

int32_t CTransMigrationViewWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The control id in lParam tells a message box answer from the window's own commands. Every
    // such answer is consumed here, so a refusal ends without reaching the base class.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (wParam == static_cast<uint64_t>(kMigrationConfirmAnswer) && mode_ == 0) {
            const std::array<int32_t, 3> ids = TransMigrationSentIds(lists_, race_, choice_);
            // The ids are taken from the choice at the time of the answer. The view closes if the
            // send succeeds; a negative result leaves it open with the selection intact.
            if (SendTransMigrationAdd(ids[0], ids[1], ids[2]) >= 0) Destroy();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CTransMigrationViewWnd::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    // Zoom runs per frame and is given the frame time, so holding a button zooms at a pace that
    // doesn't hang on the frame rate.
    StepPreviewZoomButtons(GetPreviewCamera(), zoomIn_, zoomOut_, GetFrameDeltaTime());
    return 1;
}

int32_t CTransMigrationViewWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // WindowFromPoint wants screen coordinates, while the event brings client ones. The window
    // under the pointer must be this one; otherwise the turn changes nothing, yet it still returns
    // 1.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{x, y});
    if (GetActiveWindow() != this || vanta::WindowFromPoint(screen.x, screen.y, 0) != this) return 1;
    CCamera& camera = GetPreviewCamera();
    camera.SetZoom(camera.GetZoom() + CEquipWindow::WheelZoomChange(delta, GetFrameDeltaTime()));
    return 1;
}

void CTransMigrationViewWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    // preview_ is relative to the window, so the window's current position is added on each draw
    // and the picture follows when the window moves.
    const Rect dest{abs.left + preview_.left, abs.top + preview_.top, abs.left + preview_.right, abs.top + preview_.bottom};
    DrawWindowPreview(MigrationPreviewView(), dest);
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    if (frames == nullptr) return;
    for (int32_t k = 0; k < 4; ++k) {
        // Skips the rows hidden in OnCreate, the third for race 0 and the fourth outside mode 1,
        // which would otherwise show empty frames.
        if ((k == 2 && race_ == 0) || (k == 3 && mode_ != 1)) continue;
        const vanta::CStatic& s = values_[static_cast<size_t>(k)];
        if (!s.IsCreated()) continue;
        const Rect r = s.GetAbsRect();
        // The frame reaches one unit past the text on every side: a field from 10 to 50 is framed
        // from 9 to 51.
        vanta::DrawFrameImages(this, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, *frames, 0xFFFFFFFF, false, 0);
    }
}

// Gives back what the opening took: the render target, the stage and any playing effect. The
// preview character isn't released here but in CloseTransMigrationWindows.
void CTransMigrationViewWnd::OnClose() {
    MigrationPreviewView().Target().Release();
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::TryOn);
    EndPreviewDrag();
    lists_ = TransMigrationLists{};
    StopMigrationEffect(effectId_);
    CCtrlDialog::OnClose();
}

// ---- the add window ----

CTransMigrationAddWnd& CTransMigrationAddWnd::Instance() {
    static CTransMigrationAddWnd window;
    return window;
}

int32_t CTransMigrationAddWnd::OnCreate() {
    const WindowParamId layout = AddLayout();
    ok_.Create(kMigrationControlStyle, MigrationPart(layout, u"OK_BTN"), this, 1);
    ok_.SetImages(3386, 3388, 3387);
    ok_.SetFocusAndDisabledImages(3389, 3390);
    cancel_.Create(kMigrationControlStyle, MigrationPart(layout, u"CANCEL_BTN"), this, 2);
    cancel_.SetImages(3391, 3393, 3392);
    cancel_.SetFocusAndDisabledImages(3394, 3395);
    struct TextPart {
        const char16_t* part;
        const char* key;
        int32_t colour;
    };
    // The order is fixed: Refresh, Draw and the header's accessors address these texts by index.
    // Entries 1 and 3 have no key because Refresh fills them with numbers.
    static constexpr TextPart kTexts[7] = {
        {u"STC_NOW", "GAME_TRANSMIGADDWND_NOW", 83},         {u"STC_NOWEXP", nullptr, 0},
        {u"STC_NEXT", "GAME_TRANSMIGADDWND_NEXT", 83},       {u"STC_NEXTEXP", nullptr, 0},
        {u"STC_WARNING", "GAME_TRANSMIGADDWND_WARNING", 10}, {u"STC_LOW", "GAME_TRANSMIGADDWND_LOW", 10},
        {u"STC_LIST", "GAME_TRANSMIGADDWND_LIST", 83}};
    for (size_t k = 0; k < std::size(kTexts); ++k) {
        MigrationStatic(texts_[k], this, MigrationPart(layout, kTexts[k].part),
                        kTexts[k].key != nullptr ? LookupTextF(kTexts[k].key).c_str() : u"", kTexts[k].colour, 1);
    }
    list_.Create(vanta::kStyleVisible, MigrationPart(layout, u"LIST"), this, kMigrationTextId);
    list_.backMode = 0xFF000000;  // the rewards stand on the default frame
    list_.SetFont(vanta::GetTexFont(1));
    list_.EnableWindow(0);
    const int32_t created = CCtrlDialog::OnCreate();
    // Runs last because it fills controls created above. It may destroy the window at once, when
    // there is no own player or the last level is reached.
    Refresh();
    return created;
}

void CTransMigrationAddWnd::Refresh() {
    if (!IsCreated()) return;
    const CMyPlayerChara* me = OwnPlayerChara();
    const int32_t level = OwnTransmigrationLevel();
    if (me == nullptr || level >= kTransMigrationLastLevel) {
        Destroy();
        return;
    }
    const int64_t have = GetAnotherTalewindBook().experiencePool;
    const int64_t next = TransMigrationNextExp(level);
    // Having exactly the needed amount is enough: 500 of 500 is not low, so OK is enabled.
    const bool low = have < next;
    texts_[5].ShowWindow(low ? 1 : 0);
    ok_.EnableWindow(low ? 0 : 1);
    std::u16string text;
    FormatGroupedNumber(have, &text);
    texts_[1].SetText(text.c_str());
    FormatGroupedNumber(next, &text);
    texts_[3].SetText(text.c_str());
    list_.ResetContent();
    lines_.clear();
    // In use mode 0 the next level's texts give way to the warning and OK is disabled, however
    // much experience there is. The other branch shows those texts again, as an earlier refresh
    // may have hidden them.
    if (me->GetInUseMode() != 0) {
        texts_[4].ShowWindow(0);
        texts_[2].ShowWindow(1);
        texts_[3].ShowWindow(1);
        lines_ = TransMigrationNextLines(GetTalewindRewardTable(), me->GetBaseInfo().race, level);
        for (const std::u16string& line : lines_) list_.AddString(line.c_str(), GetTextColor(0));
    } else {
        // Has to come after the low test above, because it overrides what that test set for text 5
        // and for OK.
        for (size_t k : {2u, 3u, 5u}) texts_[k].ShowWindow(0);
        ok_.EnableWindow(0);
        texts_[4].ShowWindow(1);
    }
}

void CTransMigrationAddWnd::OnOK() {
    // Sends nothing while Refresh has OK disabled. The window stays open after sending.
    if (ok_.IsEnabled()) SendTransMigrationClose();
}

void CTransMigrationAddWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    if (frames == nullptr) return;
    for (size_t k : {1u, 3u}) {
        // Text 3 is hidden in use mode 0, and its frame goes with it.
        if (!texts_[k].IsVisible()) continue;
        const Rect r = texts_[k].GetAbsRect();
        vanta::DrawFrameImages(this, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, *frames, 0xFFFFFFFF, false, 0);
    }
}

// ---- openers ----

void OpenTransMigrationViewWnd(int32_t mode, int32_t level) {
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // An open view is left untouched, so a second call changes neither its mode nor its level.
    if (view.IsCreated() || desktop == nullptr) return;
    view.Prepare(mode, level);
    const LayoutBox base = GetLayoutBox(ViewLayout(), mode == 0 ? u"BASE" : u"BASE2");
    if (view.Create(u"", kMigrationViewStyle, Rect{0, 0, base.cx, base.cy}, desktop, kTransMigrationViewId) == 0) return;
    view.CenterWindow();
}

void OpenTransMigrationAddWnd() {
    CTransMigrationAddWnd& window = CTransMigrationAddWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(AddLayout(), u"BASE");
    if (window.Create(LookupTextF("GAME_TRANSMIGADDWND_TITLE").c_str(), kMigrationAddStyle, Rect{0, 0, base.cx, base.cy},
                      desktop, kTransMigrationAddId) == 0)
        return;
    // Create can succeed and the window still be gone, because Refresh inside OnCreate may have
    // destroyed it.
    if (window.IsCreated()) window.CenterWindow();
}

void CloseTransMigrationWindows() {
    if (IsTransMigrationViewWndOpen()) CTransMigrationViewWnd::Instance().Destroy();
    // Released whether or not the view is open, since closing the view by itself leaves the
    // character with the manager.
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseWindowChara(kTransMigrationPreviewCharaId);
    if (IsTransMigrationAddWndOpen()) CTransMigrationAddWnd::Instance().Destroy();
}

bool IsTransMigrationViewWndOpen() { return CTransMigrationViewWnd::Instance().IsCreated(); }
bool IsTransMigrationAddWndOpen() { return CTransMigrationAddWnd::Instance().IsCreated(); }

void RefreshTransMigrationAddWnd() {
    if (IsTransMigrationAddWndOpen()) CTransMigrationAddWnd::Instance().Refresh();
}

void RegisterTransMigrationWindows() {
    GameWindowEntry entry;
    entry.name = "TransMigrationWnd";
    entry.close = CloseTransMigrationWindows;
    // One entry covers both windows: it counts as open while either is, and its close function
    // shuts both.
    entry.isOpen = [] { return IsTransMigrationViewWndOpen() || IsTransMigrationAddWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 120;
    RegisterGameWindow(std::move(entry));
}
