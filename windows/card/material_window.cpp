/*
 * Draws and drives the three material windows and their result windows, each a shared base class
 * fed by a constant description. A server message fills the family's MaterialRequest, and Open
 * then creates or refills the window and Rebuild loads the model from the request. Clicks are
 * picked up by polling in Update, go into the model through ChooseRow, and come back out to lists,
 * icons and texts through SyncLists, RedoIcons and RefreshInfo, in that order. Confirming hides
 * the window, runs a cast gauge and then sends the choice, and OnResult handles the answer. The
 * request record outlives the windows and carries the last choice to the result window and to a
 * reopened list.
 */
#include "windows/card/material_window.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_segment_list.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "effect/effect_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/quit_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

// What tells the three material windows apart.
struct MaterialWindowDescription {
    MaterialFamily family;
    const char16_t* layout;
    const char* titleKey;
    int32_t ctrlId;
    std::array<int32_t, 3> listIds;  // by model list; 0 where the window has none
    std::array<int32_t, 3> barIds;
    // Slot icons: their ids from the first, and the model slot each shows
    // (-1: the assembly's next card).
    int32_t iconFirst;
    // Only the first iconCount entries are read, so a trailing 0 in a window with four icons is
    // padding and not a second base slot.
    std::array<int32_t, 5> iconSlots;
    int32_t iconCount;
    int32_t questionAnswer;
    int32_t gaugeId;
    // A null part name ends the list: OnCreate stops at the first one, so used entries must stand
    // in front without gaps.
    std::array<std::pair<const char16_t*, const char*>, 7> tags;
    const char* warningKey;       // with the fee
    const char* noSupportKey;
    const char* castKey;
    const char* failKey;          // "..._FAIL_%d"
    const char* selectKey;        // "..._SELECT_%d"
    const char* successKey;
    const char* failTagKey;
    const char* bpKey;            // null: no experience texts
    const char* bpExpKey;
    const char* bpWarningKey;
    const char* okLogKey;
    const char* errKey;           // "..._ERR%d"
    // Also sets how far OnResult reads error codes: -6 gives messages for -1 to -6, while 0 falls
    // back to -1 to -4.
    int32_t lastError;            // -6 keeps the window (0: none does)
    // Frames are looked up as FRAME0, FRAME1 and so on with one digit added to u'0', so this can
    // be at most 10.
    int32_t frameCount;
    // The result window.
    const char* resultOkKey;
    const char* resultNgKey;
    const char* resultFailKey;
};

namespace {

namespace mw {

// Every label and the result icon share kTextId, so a child's id cannot tell the labels apart;
// code must use the members.
constexpr int32_t kOkId = 1, kCancelId = 2, kTextId = 16;
constexpr int32_t kListSkin = 1082, kScrollSkin = 97, kLineSprite = 32;
constexpr uint32_t kWindowStyle = 0x12C00000, kCentredStyle = 0x13C00000;
constexpr uint32_t kCentred = 0x21;
constexpr float kCastSeconds = 1.5f;
constexpr int32_t kCastAction = 587, kCastEffect = 5147;
constexpr int32_t kCaptionTextMode = 6;
// A list's message to its window: a double click on a row (wParam: the model list).
constexpr uint32_t kListDoubleClick = 0x8000 + 71;

// These tables are filled by position, so a field added to or moved in the struct must be moved in
// all three. Here icons take ids 5720 to 5723 (iconFirst plus index), and all three experience
// keys are set, which makes OnCreate build every experience control.
const MaterialWindowDescription kExtensionWindow{
    MaterialFamily::kExtension, u"UI_CUSTOMIZE", "GAME_IRIS_CARD_EXTENSION_TITLE2", 5710, {5717, 5718, 5719},
    {5714, 5715, 5716}, 5720, {0, 1, 2, 3, 0}, 4, 5713, 5728,
    {{{u"TAG_ITEM", "GAME_IRIS_CARD_EXTENSION_BASEITEM"}, {u"TAG_MAT", "GAME_IRIS_CARD_EXTENSION_MAT"},
      {u"TAG_SUPPORT", "GAME_IRIS_CARD_EXTENSION_SUPPORT"}, {u"TAG_SELECT", "GAME_IRIS_CARD_EXTENSION_SELECT"},
      {u"TAG_REIN", "GAME_IRIS_CARD_EXTENSION_AFTER"}, {nullptr, nullptr}, {nullptr, nullptr}}},
    "GAME_IRIS_CARD_EXTENSION_WARNING2", "GAME_IRIS_CARD_EXTENSION_MSGBOX_NOSUPPORT",
    "GAME_IRIS_CARD_EXTENSION_CAST_MSG", "GAME_IRIS_CARD_EXTENSION_FAIL_%d", "GAME_IRIS_CARD_EXTENSION_SELECT_%d",
    "GAME_IRIS_CARD_EXTENSION_SUCCESS", "GAME_IRIS_CARD_EXTENSION_FAIL", "GAME_IRIS_CARD_EXTENSION_BP",
    "GAME_IRIS_CARD_EXTENSION_BP_EXP", "GAME_IRIS_CARD_EXTENSION_BP_WARNING", "GAME_IRIS_CARD_EXTENSION_OK",
    "GAME_IRIS_CARD_EXTENSION_ERR%d", -6, 10, "GAME_IRIS_CARD_EXTENSION_RESULT_OK",
    "GAME_IRIS_CARD_EXTENSION_RESULT_NG", "GAME_IRIS_CARD_EXTENSION_RESULT_FAIL_%d"};

// The only window with five icons, ids 7317 to 7321, because it holds three supports. Its null
// bpKey makes RefreshInfo stop before the experience part, and lastError 0 means no error code
// keeps the window open.
const MaterialWindowDescription kReinforceWindow{
    MaterialFamily::kReinforce, u"UI_DEMREINFORCE", "GAME_DEM_REINFORCE_TITLE2", 7310, {7314, 7315, 7316},
    {7311, 7312, 7313}, 7317, {0, 1, 2, 3, 4}, 5, 5713, 7322,
    {{{u"TAG_ITEM", "GAME_REINFORCE_BASEITEM"}, {u"TAG_MAT", "GAME_REINFORCE_MATERIAL"},
      {u"TAG_SUPPORT", "GAME_REINFORCE_SUPPORT"}, {u"TAG_SELECT", "GAME_REINFORCE_SELECT"},
      {u"TAG_REIN", "GAME_REINFORCE_AFTER"}, {nullptr, nullptr}, {nullptr, nullptr}}},
    "GAME_REINFORCE_WARNING_PRICE", "GAME_DEM_REINFORCE_MSGBOX_NOSUPPORT", "GAME_REINFORCE_CAST_MSG",
    "GAME_REINFORCE_FAIL_%d", "GAME_REINFORCE_SELECT_%d", "GAME_REINFORCE_SUCCESS", "GAME_REINFORCE_FAIL", nullptr,
    nullptr, nullptr, "GAME_DEM_REINFORCE_OK", "GAME_DEM_REINFORCE_ERR%d", 0, 10, "GAME_REINFORCE_RESULT_OK",
    "GAME_REINFORCE_RESULT_NG", "GAME_REINFORCE_RESULT_FAIL_%d"};

// Has no material list: the zero ids make every loop over the lists skip index 1. Its second icon
// has slot -1 and shows the card the base would become. With bpWarningKey null, bpNum_ and
// bpWarning_ are never created here, so they may only be touched behind that check.
const MaterialWindowDescription kAssembleWindow{
    MaterialFamily::kAssemble, u"UI_ASSEMBLE", "GAME_IRIS_CARD_ASSEMBLE_TITLE2", 5730, {5740, 0, 5741},
    {5738, 0, 5739}, 5742, {0, -1, 2, 3, 0}, 4, 5735, 5749,
    {{{u"TAG_ITEM", "GAME_IRIS_CARD_ASSEMBLE_BASEITEM"}, {u"TAG_SUPPORT", "GAME_IRIS_CARD_ASSEMBLE_SUPPORT"},
      {u"TAG_SELECT", "GAME_IRIS_CARD_ASSEMBLE_SELECT"}, {u"TAG_ASSEMBLE", "GAME_IRIS_CARD_ASSEMBLE_AFTER"},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}}},
    "GAME_IRIS_CARD_ASSEMBLE_WARNING2", "GAME_IRIS_CARD_ASSEMBLE_MSGBOX_NOSUPPORT",
    "GAME_IRIS_CARD_ASSEMBLE_CAST_MSG", "GAME_IRIS_CARD_ASSEMBLE_FAIL_%d", "GAME_IRIS_CARD_ASSEMBLE_SELECT_%d",
    "GAME_IRIS_CARD_ASSEMBLE_SUCCESS", "GAME_IRIS_CARD_ASSEMBLE_FAIL", "GAME_IRIS_CARD_ASSEMBLE_BP",
    "GAME_IRIS_CARD_ASSEMBLE_BP_EXP", nullptr, "GAME_IRIS_CARD_ASSEMBLE_OK", "GAME_IRIS_CARD_ASSEMBLE_ERR%d", -6, 8,
    "GAME_IRIS_CARD_ASSEMBLE_RESULT_OK", "GAME_IRIS_CARD_ASSEMBLE_RESULT_NG",
    "GAME_IRIS_CARD_ASSEMBLE_RESULT_FAIL_%d"};

// Each family's window opens where it last closed, for this run; centred before.
WindowPlacement& PlaceOf(MaterialFamily family) {
    // Indexed by the enum's value, so the array needs one entry for each family, and a new family
    // needs a new one.
    static std::array<WindowPlacement, 3> places{WindowPlacement::SessionOnly(true), WindowPlacement::SessionOnly(true),
                                                 WindowPlacement::SessionOnly(true)};
    return places[static_cast<size_t>(family)];
}

// The key goes in as an argument of "%s" and not as the format, so a percent sign inside a key is
// copied as it stands.
std::u16string Key(const char* key) { return LookupTextF("%s", key); }

// A text of the table with a number filled in (its '%' never reaches a printf).
std::u16string KeyNumber(const char* format, int32_t n) { return LookupTextF(format, n); }

// If the font is missing the label keeps the one it was created with. The colour and format are
// set after Create, on the finished control.
void MakeLabel(vanta::CStatic& label, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
               int32_t font, uint32_t colour, uint32_t format = 0x20) {
    label.Create(vanta::kStyleVisible, text.c_str(), r, parent, kTextId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) label.SetFont(f);
    label.textColour = colour;
    label.textFormat = format;
}

// The five images are given in the order the setters take them: three for SetImages, then the
// focus image, then the disabled one.
void MakeButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(0x30000000, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

Rect Moved(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void ErrorBox(const std::u16string& text) {
    ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

// Null while there is no own character, or when the object is not a CPlayer; each caller checks
// for that before using it.
CPlayer* OwnPlayer() { return dynamic_cast<CPlayer*>(CCharaMngForCli::GetMyPlayer()); }

// A text cut at its {placeholder} fields into coloured runs, its {NUM}
// field taking the number in the number's colour.
std::vector<CdxTexFont::TextRun> NumberRuns(const std::u16string& text, const std::u16string& number,
                                            uint32_t numberColour) {
    TextSegmentList segments;
    segments.SetColour(static_cast<int32_t>(material_colour::kText));
    segments.Parse(text);
    // A text without a {NUM} field has nothing to fill here, and callers that have no number pass
    // an empty one.
    segments.ReplacePlaceholder(u"NUM", number, static_cast<int32_t>(numberColour), 0);
    std::vector<CdxTexFont::TextRun> runs;
    for (size_t i = 0; i < segments.Count(); ++i) {
        const TextSegment& segment = segments.Segment(i);
        runs.push_back(CdxTexFont::TextRun{static_cast<uint32_t>(segment.colour), 0, segment.text});
    }
    return runs;
}

// The font takes pointers, so the list made here points into the caller's runs, which must stay
// alive and unchanged until the draw call returns.
void DrawRuns(CdxTexFont& font, const platform::Rect& box, const std::vector<CdxTexFont::TextRun>& runs) {
    std::vector<const CdxTexFont::TextRun*> shown;
    for (const CdxTexFont::TextRun& run : runs) shown.push_back(&run);
    font.DrawTextRunsRect(&box, shown, 0);
}

// Gives the plain text of a segmented caption. RedoIcons stores it so that its last loop can tell
// a filled caption from an empty one.
std::u16string Joined(const std::vector<CdxTexFont::TextRun>& runs) {
    std::u16string text;
    for (const CdxTexFont::TextRun& run : runs) text += run.text;
    return text;
}

// The windows in the shell's close orders; each keeps the player from other
// actions while it exists.
void RegisterMaterialWindows() {
    // Called on every Open, so the flag keeps each window from being registered twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    constexpr int32_t kCloseOrder = 150;
    struct Entry {
        const char* name;
        void (*close)();
        bool (*isOpen)();
        // True leaves the entry's blocksActions at its default; false replaces it with a function
        // that answers no, as for the result windows.
        bool busy;
    };
    // The table holds plain function pointers, which is why open and close exist as free functions
    // at the end of the file and why the lambdas capture nothing.
    static const Entry kEntries[] = {
        {"IrisCardExtensionWnd", CloseIrisCardExtensionWnd, IsIrisCardExtensionWndOpen, true},
        {"DemReinforceWnd", CloseDemReinforceWnd, IsDemReinforceWndOpen, true},
        {"IrisCardAssembleWnd", CloseIrisCardAssembleWnd, IsIrisCardAssembleWndOpen, true},
        {"IrisCardExtensionResultWnd", CloseIrisCardExtensionResultWnd,
         [] { return CIrisCardExtensionResultWnd::Instance().IsOpen(); }, false},
        {"DemReinforceResultWnd", CloseDemReinforceResultWnd,
         [] { return CDemReinforceResultWnd::Instance().IsOpen(); }, false},
        {"IrisCardAssembleResultWnd", CloseIrisCardAssembleResultWnd,
         [] { return CIrisCardAssembleResultWnd::Instance().IsOpen(); }, false},
    };
    for (const Entry& e : kEntries) {
        GameWindowEntry entry;
        entry.name = e.name;
        entry.close = e.close;
        entry.isOpen = e.isOpen;
        if (!e.busy) entry.blocksActions = [] { return false; };
        entry.closeOrder = kCloseOrder;
        entry.fieldCloseOrder = kCloseOrder;
        RegisterGameWindow(std::move(entry));
    }
}

}  // namespace mw

}  // namespace

// ---- list and icons ----

int32_t CMaterialListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The window is told before the base class handles the click, and only when a valid row is
    // selected, so a double click in an empty list clears nothing. The list's model index travels
    // in wParam, and OnMessage turns it into the slot to clear.
    if (message == platform::WM_LBUTTONDBLCLK && parent != nullptr && selected >= 0 && selected < GetCount()) {
        int64_t answered = 0;
        parent->OnMessage(mw::kListDoubleClick, static_cast<uint64_t>(listIndex), 0, &answered);
    }
    return CIconListBox::OnMouse(message, x, y, wParam, lParam);
}

int32_t CMaterialListBox::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The wheel scrolls even when no row is chosen.
    const int32_t kept = selected;
    // Row 0 is lent as the selection just for the base class call, which otherwise would not
    // scroll.
    if (kept < 0 && GetCount() > 0) selected = 0;
    const int32_t result = CIconListBox::OnMouseWheel(keys, delta, x, y);
    // The borrowed selection must be taken back: Update compares the selected row with the model's
    // slot, so a 0 left here against an empty slot (-1) would choose the first row as if the
    // player had clicked it. A real selection is left as the base class set it.
    if (kept < 0) selected = kept;
    return result;
}

void CMaterialListBox::DrawItem(int32_t index, int32_t x, int32_t y) {
    CIconListBox::DrawItem(index, x, y);
    // The marks live in the model, so the list asks its window for them; under any other parent,
    // and for the base and material lists, nothing more is drawn.
    auto* window = dynamic_cast<CMaterialWnd*>(parent);
    if (window == nullptr || listIndex != MaterialModel::kSupportList) return;
    const MaterialModel& model = window->Model();
    // Conflicting rows carry a red mark, the second and third supports a blue one.
    const uint32_t colour = model.Marked(index)        ? material_colour::kWarning
                            : model.Highlighted(index) ? material_colour::kSuccess
                                                       : 0;
    if (colour == 0) return;
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const Rect abs = GetAbsRect();
        // The mark stands 14 pixels in from the list's right edge, on the row's own height y. A
        // row that is both conflicting and highlighted shows the conflict, since Marked is tested
        // first for colour and for sign.
        font->DrawText(static_cast<float>(abs.right - 14), static_cast<float>(y + 2), 1.0f, colour,
                       model.Marked(index) ? u"x" : u"*", 0);
    }
    (void)x;
}

void CMaterialSlotIcon::Use() {
    // The assembly's next card has slot -1 and no choice of its own. Using it clears from slot 0,
    // the base card it follows from.
    if (auto* window = dynamic_cast<CMaterialWnd*>(parent)) window->ClearFrom(slot < 0 ? 0 : slot);
}

// ---- the window ----

CMaterialWnd::CMaterialWnd(const MaterialWindowDescription& description) : description_(description), model_(description.family) {}

CMaterialWnd::~CMaterialWnd() = default;

// Null for a list this window does not have, such as the assembly's material list, whose control
// is never created.
const CMaterialListBox* CMaterialWnd::ListOf(int32_t modelList) const {
    if (description_.listIds[static_cast<size_t>(modelList)] == 0) return nullptr;
    return &lists_[static_cast<size_t>(modelList)];
}

// Turns the layout's position and size into edges, shifted by dx and dy: x 10 with width 100 and
// dx 5 gives left 15 and right 115. Results are relative to the window, so drawing code adds the
// window's absolute corner.
Rect CMaterialWnd::Part(const char16_t* part, int32_t dx, int32_t dy) const {
    const LayoutBox b = GetLayoutBox(layout_, part);
    return Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

// The fallback is returned whenever the lookup fails, even if the call has written to the value.
int32_t CMaterialWnd::Param(const char16_t* path, int32_t fallback) const {
    int32_t value = fallback;
    if (!GetWindowParamInt(&value, layout_, path)) return fallback;
    return value;
}

// Serves both a first opening and a new server message for a window that is already there. An
// existing window is refilled in place and, if a request went out from it, gets its last choice
// back once; pending is then cleared so that a later refill starts empty.
void CMaterialWnd::Open() {
    mw::RegisterMaterialWindows();
    MaterialRequest& request = GetMaterialRequest(description_.family);
    if (IsCreated()) {
        // While a cast or a result holds it hidden, it is refilled unseen.
        if (!forcedHidden_) Activate();
        Rebuild();
        if (request.pending) Preselect(request.last);
        request.pending = false;
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // The layout is looked up here as well as in OnCreate, because the window's size is needed
    // before Create runs. The 560 by 420 size stands in when the layout gives none.
    layout_ = WindowParamDoc::FindWindowId(description_.layout);
    const LayoutBox box = GetLayoutBox(layout_, u"BASE");
    const int32_t cx = box.cx > 0 ? box.cx : 560, cy = box.cy > 0 ? box.cy : 420;
    WindowPlacement& place = mw::PlaceOf(description_.family);
    // A place that was never kept still counts as centred, so the first opening uses the centred
    // style and CenterWindow. After one close, OnClose has stored the corner and OpenRect gives it
    // back.
    const bool placed = !place.Centred();
    const Rect r = placed ? place.OpenRect(0, 0, cx, cy) : Rect{0, 0, cx, cy};
    if (!Create(mw::Key(description_.titleKey).c_str(), placed ? mw::kWindowStyle : mw::kCentredStyle, r, desktop,
                description_.ctrlId)) {
        return;
    }
    if (!placed) CenterWindow();
    // A window made anew starts without a choice, so a pending mark left by an earlier window is
    // dropped and Preselect is not called.
    request.pending = false;
    Rebuild();
}

void CMaterialWnd::Close() {
    if (IsCreated()) Destroy();
}

// Builds the controls and reads the layout's rectangles, but puts in no rows: Open calls Rebuild
// right after creation. The request must already be filled, since its fee and bpFlag decide texts
// and height here.
int32_t CMaterialWnd::OnCreate() {
    layout_ = WindowParamDoc::FindWindowId(description_.layout);
    const bool assemble = description_.family == MaterialFamily::kAssemble;
    const MaterialRequest& request = GetMaterialRequest(description_.family);
    base_ = Part(u"BASE");
    baseAddY_ = Param(u"BASE/CODE[@KEY='addy']", 0);
    forcedHidden_ = casting_ = false;
    question_ = nullptr;
    // The assembly grows once, at creation, when the experience is offered.
    extraHeight_ = assemble && request.bpFlag != 0 ? baseAddY_ : 0;
    if (extraHeight_ > 0) SetWindowPos(0, 0, 0, base_.Width(), base_.Height() + extraHeight_, vanta::kNoMove | vanta::kNoZOrder);
    const Rect list = Part(u"LIST"), bar = Part(u"SCBAR");
    // Lists stand side by side, one step apart. The step counts only the lists that exist: the
    // assembly's supports are model list 2 but sit in column 1, directly beside the base cards.
    const int32_t listStep = Param(u"LIST/CODE[@KEY='addx']", list.Width() + 24);
    int32_t column = 0;
    for (int32_t k = 0; k < 3; ++k) {
        if (description_.listIds[static_cast<size_t>(k)] == 0) continue;
        CMaterialListBox& box = lists_[static_cast<size_t>(k)];
        box.listIndex = k;
        box.Create(vanta::kStyleVisible, mw::Moved(list, listStep * column, 0), this, description_.listIds[static_cast<size_t>(k)]);
        box.SetFrameImage(mw::kListSkin);
        box.textRight = list.Width();
        box.dimmedTextColour = material_colour::kText;
        vanta::CScrollBar& sb = bars_[static_cast<size_t>(k)];
        sb.Create(vanta::kStyleVisible, mw::Moved(bar, listStep * column, 0), this, description_.barIds[static_cast<size_t>(k)]);
        sb.SetImages(mw::kScrollSkin);
        // A page of at least one row keeps the scroll bar usable if the list reports no visible
        // rows.
        sb.page = std::max(box.visibleRows, 1);
        barPos_[static_cast<size_t>(k)] = 0;
        ++column;
    }
    size_t tag = 0;
    for (const auto& [part, key] : description_.tags) {
        if (part == nullptr) break;
        mw::MakeLabel(tags_[tag++], this, Part(part), mw::Key(key), 2, material_colour::kTag);
    }
    // The prefix cannot be cut from the title key: the reinforcement's title begins with
    // GAME_DEM_REINFORCE_, but its shared texts begin with GAME_REINFORCE_.
    const std::string prefix = description_.family == MaterialFamily::kExtension   ? "GAME_IRIS_CARD_EXTENSION_"
                               : description_.family == MaterialFamily::kReinforce ? "GAME_REINFORCE_"
                                                                            : "GAME_IRIS_CARD_ASSEMBLE_";
    warningRect_ = Part(u"TAG_WARNING");
    mw::MakeLabel(warningCancel_, this, Part(u"TAG_WARNING_CANCEL"), mw::Key((prefix + "WARNING_CANCEL").c_str()), 2,
                  material_colour::kWarning, mw::kCentred);
    mw::MakeLabel(warning_, this, warningRect_, mw::Key((prefix + "WARNING").c_str()), 2, material_colour::kWarning,
                  mw::kCentred);
    // The extension is left out because its price depends on the chosen base item; RefreshInfo
    // writes it. For the other two the fee is a fixed amount, and the line is hidden when the fee
    // is 0.
    if (description_.family != MaterialFamily::kExtension) {
        if (request.fee < 1) {
            warning_.ShowWindow(0);
        } else {
            warning_.SetText(FillTextArguments(mw::Key(description_.warningKey), {TextArgument::Number(request.fee)}).c_str());
        }
    }
    const Rect icon = Part(u"SELECT_ICON"), caption = Part(u"SELECT_STR");
    const int32_t iconStep = Param(u"SELECT_ICON/CODE[@KEY='addy']", icon.Height() + 8);
    // Icons start hidden and captions empty; RedoIcons shows those whose slot holds a known item.
    // Each icon's id is iconFirst plus its index.
    for (int32_t k = 0; k < description_.iconCount; ++k) {
        CMaterialSlotIcon& slotIcon = icons_[static_cast<size_t>(k)];
        slotIcon.slot = description_.iconSlots[static_cast<size_t>(k)];
        slotIcon.Create(vanta::kStyleVisible, mw::Moved(icon, 0, iconStep * k), this, description_.iconFirst + k);
        slotIcon.SetSkin(mw::kListSkin);
        slotIcon.SetDragEnabled(0);
        slotIcon.ShowWindow(0);
        captionRects_[static_cast<size_t>(k)] = mw::Moved(caption, 0, iconStep * k);
        mw::MakeLabel(captionStatics_[static_cast<size_t>(k)], this, captionRects_[static_cast<size_t>(k)], u"", 2,
                      material_colour::kText);
        // A long item name is laid out inside the caption's box.
        captionStatics_[static_cast<size_t>(k)].mode = mw::kCaptionTextMode;
        captions_[static_cast<size_t>(k)].clear();
    }
    okRect_ = Part(u"BTN_OK");
    cancelRect_ = Part(u"BTN_CANCEL");
    // okRect_ and cancelRect_ keep the unshifted places, because PlaceForHeight adds the extra
    // height to them each time. Storing the moved ones would add it again on every rebuild.
    mw::MakeButton(ok_, this, mw::Moved(okRect_, 0, extraHeight_), mw::kOkId, {857, 859, 858, 860, 861});
    mw::MakeButton(cancel_, this, mw::Moved(cancelRect_, 0, extraHeight_), mw::kCancelId, {862, 864, 863, 865, 866});
    if (description_.bpKey != nullptr) {
        mw::MakeLabel(bpTag_, this, Part(u"TAG_BP"), mw::Key(description_.bpKey), 2, material_colour::kTag, mw::kCentred);
        mw::MakeLabel(bpExp_, this, Part(u"STC_BPEXP"), mw::Key(description_.bpExpKey), 1, material_colour::kText);
    }
    if (description_.bpWarningKey != nullptr) {
        mw::MakeLabel(bpNum_, this, Part(u"STC_BPNUM"), u"", 1, material_colour::kText);
        mw::MakeLabel(bpWarning_, this, Part(u"STC_BPWARNING"), mw::Key(description_.bpWarningKey), 1,
                      material_colour::kWarning, mw::kCentred);
    }
    mw::MakeLabel(success_, this, Part(u"STC_SUCCESS"), mw::Key(description_.successKey), 1, material_colour::kTag);
    mw::MakeLabel(fail_, this, Part(u"STC_FAIL"), mw::Key(description_.failTagKey), 1, material_colour::kTag);
    // Number 0 only fills the label until RefreshInfo puts in the text of the model's real fail
    // level.
    mw::MakeLabel(failComment_, this, Part(u"STC_FAIL_COMMENT"), mw::KeyNumber(description_.failKey, 0), 1,
                  material_colour::kText);
    param_ = Part(u"STC_PARAM");
    paramAddX_ = Param(u"STC_PARAM/CODE[@KEY='addx']", 100);
    paramAddY_ = Param(u"STC_PARAM/CODE[@KEY='addy']", 15);
    for (int32_t k = 0; k < description_.frameCount; ++k) {
        const std::u16string name = u"FRAME" + std::u16string(1, static_cast<char16_t>(u'0' + k));
        frames_[static_cast<size_t>(k)] = Part(name.c_str());
    }
    bpFrames_ = {Part(u"BPFRAME0"), Part(u"BPFRAME1")};
    line0_ = Part(u"LINE0", 0, extraHeight_);
    bpFlag_ = 0;
    // An empty, sizeless child that is handed to the question box and to the cast gauge as their
    // receiver. Their answers are handled in OnMessage under questionAnswer and gaugeId.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, description_.ctrlId);
    // The frames, the line, the captions and the status lines are drawn over the body.
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// Fits the window to the experience area, always counting from the stored layout places, so
// repeated calls do not add up. With an addy of 40, an extension window with the BP flag grows by
// 40, and a warning at 300 moves to 340 with the cancel warning 20 above it, at 320. The
// reinforcement has no such area and keeps its places.
void CMaterialWnd::PlaceForHeight() {
    const int32_t extra = description_.family == MaterialFamily::kAssemble ? (bpFlag_ != 0 ? extraHeight_ : 0)
                          : description_.family == MaterialFamily::kExtension && bpFlag_ != 0 ? baseAddY_
                                                                                        : 0;
    if (description_.family == MaterialFamily::kExtension) {
        SetWindowPos(0, 0, 0, base_.Width(), base_.Height() + extra, vanta::kNoMove | vanta::kNoZOrder);
        ok_.SetWindowPos(0, okRect_.left, okRect_.top + extra, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
        cancel_.SetWindowPos(0, cancelRect_.left, cancelRect_.top + extra, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
    }
    if (description_.family == MaterialFamily::kReinforce) return;
    warningCancel_.SetWindowPos(0, warningRect_.left, warningRect_.top + extra - 20, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
    warning_.SetWindowPos(0, warningRect_.left, warningRect_.top + extra, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
}

// Starts over from the request: the model drops every choice, then the view follows. bpFlag_ must
// be copied before PlaceForHeight, which takes the height from it.
void CMaterialWnd::Rebuild() {
    if (!IsCreated()) return;
    const MaterialRequest& request = GetMaterialRequest(description_.family);
    model_.Rebuild(request);
    bpFlag_ = request.bpFlag;
    // No bar ever stands at -1, so where the rows stay the same and SyncLists does not reset this,
    // the next Update sees a change and sets the list from its bar.
    for (int32_t k = 0; k < 3; ++k) barPos_[static_cast<size_t>(k)] = -1;
    SyncLists();
    // A rebuilt window shows every list from its first row, even when its
    // rows stayed the same.
    for (int32_t k = 0; k < 3; ++k) ScrollListToTop(k);
    PlaceForHeight();
    RedoIcons();
    RefreshInfo();
}

// The lists show the model's rows and chosen rows; the scroll bars their ranges.
void CMaterialWnd::SyncLists() {
    for (int32_t k = 0; k < 3; ++k) {
        if (description_.listIds[static_cast<size_t>(k)] == 0) continue;
        CMaterialListBox& box = lists_[static_cast<size_t>(k)];
        const std::vector<MaterialRow>& rows = model_.List(k);
        // Rows are compared by count, id and serial, and an unchanged list is not refilled, so
        // choosing a row does not throw the player's scroll position back to the top. A change in
        // a row's value alone is not noticed.
        bool same = box.EntryCount() == static_cast<int32_t>(rows.size());
        for (int32_t r = 0; same && r < box.EntryCount(); ++r) {
            const IconListEntry* e = box.GetEntry(r);
            same = e != nullptr && e->id == rows[static_cast<size_t>(r)].id &&
                   e->serial == rows[static_cast<size_t>(r)].serial;
        }
        vanta::CScrollBar& sb = bars_[static_cast<size_t>(k)];
        if (!same) {
            box.ResetContent();
            for (const MaterialRow& row : rows) {
                box.AddEntry(IconListEntry::kItem, row.id, material_colour::kText, row.serial, row.value, 1);
            }
            box.top = 0;
            sb.SetRange(0, static_cast<int32_t>(rows.size()));
            sb.SetPos(0);
            barPos_[static_cast<size_t>(k)] = 0;
            listTop_[static_cast<size_t>(k)] = 0;
        }
        // The support list can hold up to three choices but selects one row, so it shows the first
        // support; DrawItem marks the others. For the first two lists the list number is also the
        // slot number.
        const int32_t slot = k == MaterialModel::kSupportList ? MaterialModel::kSupport1 : k;
        // Writing the model's slot back, -1 included, is what keeps Update from taking an old
        // selection for a new click. It also undoes a click the model did not accept.
        box.selected = model_.Slot(slot);
    }
    ok_.EnableWindow(model_.OkEnabled() ? 1 : 0);
}

// Empties every icon first and then fills those whose slot has a row with a known item, so a
// cleared slot needs no handling of its own.
void CMaterialWnd::RedoIcons() {
    for (int32_t k = 0; k < description_.iconCount; ++k) {
        CMaterialSlotIcon& icon = icons_[static_cast<size_t>(k)];
        icon.SetItem(0, nullptr, 0);
        icon.ShowWindow(0);
        captions_[static_cast<size_t>(k)].clear();
        captionRuns_[static_cast<size_t>(k)].clear();
        const int32_t slot = description_.iconSlots[static_cast<size_t>(k)];
        // The next card's icon has no row of its own; it borrows the base row to know whether
        // there is a base at all, and then asks the model for the card that base leads to.
        const MaterialRow* row = model_.SlotRow(slot < 0 ? 0 : slot);
        int32_t itemId = row != nullptr ? row->id : 0;
        if (slot < 0 && row != nullptr) itemId = model_.BuildRequest().nextCardId;
        const ItemMasterRecord* master = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
        if (master == nullptr) continue;
        // The next card does not exist yet as an owned item, so it is shown without serial or look
        // value.
        icon.SetItem(slot < 0 ? 0 : row->serial, master, slot < 0 ? 0 : row->value);
        icon.ShowWindow(1);
        std::u16string& caption = captions_[static_cast<size_t>(k)];
        if (description_.family != MaterialFamily::kAssemble) {
            caption = FillTextArguments(mw::KeyNumber(description_.selectKey, k), {TextArgument::Text(master->name.c_str())});
        } else {
            // Base card (with the cards it takes), next card, supports.
            static constexpr int32_t kCardsUsed[4] = {10, 2, 2, 2};
            // The assembly has three caption texts for four icons: both supports, icons 2 and 3,
            // use text 2. The other windows have one text for each icon.
            const int32_t caption_kind = k == 0 ? 0 : k == 1 ? 1 : 2;
            const std::u16string format = mw::KeyNumber(description_.selectKey, caption_kind);
            // A segmented caption: the base card's count of copies stands out.
            auto& runs = captionRuns_[static_cast<size_t>(k)];
            if (k == 0) {
                const IrisCardRecord* card = CIrisCardContainer::Instance().Find(row->id);
                // The clamp keeps the index inside the table of four: a card level of 0 shows 10
                // copies, levels 1 to 3 show 2, and a level of 5 would be read as 3. A card
                // missing from the container counts as level 0.
                const int32_t rank = card != nullptr ? std::clamp(card->cardLevel, 0, 3) : 0;
                runs = mw::NumberRuns(FillTextArguments(format, {TextArgument::Text(master->name.c_str())}),
                                      FillTextArguments(u"%d", {TextArgument::Number(kCardsUsed[rank])}),
                                      material_colour::kPositive);
            } else {
                runs = mw::NumberRuns(
                    FillTextArguments(format, {TextArgument::Text(master->name.c_str()), TextArgument::Number(1)}),
                    u"", material_colour::kText);
            }
            caption = mw::Joined(runs);
            // The static text is left empty on purpose, because DrawAlt paints the coloured runs
            // in the same box; setting both would draw the caption twice.
            continue;
        }
        captionStatics_[static_cast<size_t>(k)].SetText(caption.c_str());
    }
    // The loop above leaves early for empty slots, before it reaches SetText, so the old name of a
    // cleared slot has to be removed here.
    for (int32_t k = 0; k < description_.iconCount; ++k) {
        if (captions_[static_cast<size_t>(k)].empty()) captionStatics_[static_cast<size_t>(k)].SetText(u"");
    }
}

// Brings every text that depends on the choice up to date. Status lines are kept in lines_ and,
// for the assembly, as runs, so DrawAlt does not ask the model for them on each frame.
void CMaterialWnd::RefreshInfo() {
    if (!IsCreated()) return;
    const MaterialRequest& request = GetMaterialRequest(description_.family);
    lines_ = model_.StatusLines();
    lineRuns_.clear();
    if (description_.family == MaterialFamily::kAssemble) {
        // The use and get lines: the count of cards stands in the text's {NUM} field.
        for (const MaterialStatusLine& l : lines_) lineRuns_.push_back(mw::NumberRuns(l.label, l.value, l.valueColour));
    }
    // The extension's price is the base item's equipLevel times the fee: level 3 with a fee of
    // 100000 shows 300000. The level is widened to 64 bits first, since a 32-bit product could
    // wrap. Without a base, the general warning is shown in its place.
    if (description_.family == MaterialFamily::kExtension && request.fee > 0) {
        if (model_.HasBase()) {
            const ItemRecord* item = CItemManager::Instance().FindItem(model_.SlotRow(0)->serial);
            const int32_t grade = item != nullptr && item->Master != nullptr ? item->Master->equipLevel : 0;
            warning_.SetText(FillTextArguments(mw::Key(description_.warningKey),
                                               {TextArgument::Number(static_cast<int64_t>(grade) * request.fee)})
                                 .c_str());
        } else {
            warning_.SetText(mw::Key("GAME_IRIS_CARD_EXTENSION_WARNING").c_str());
        }
    }
    failComment_.SetText(mw::KeyNumber(description_.failKey, model_.FailLevel()).c_str());
    if (description_.bpKey == nullptr) return;
    const bool bp = request.bpFlag != 0;
    bpTag_.ShowWindow(bp ? 1 : 0);
    // The extension's label is a fixed caption and can be shown at once. The assembly's holds the
    // figures themselves, so it stays hidden until they are filled in below.
    bpExp_.ShowWindow(description_.family == MaterialFamily::kExtension && bp ? 1 : 0);
    if (description_.bpWarningKey != nullptr) {
        bpNum_.ShowWindow(bp ? 1 : 0);
        // Hidden first and shown again only when the figures below prove to be outside the band,
        // so a warning for an earlier base does not stay.
        bpWarning_.ShowWindow(0);
    }
    CPlayer* player = mw::OwnPlayer();
    if (!bp || !model_.HasBase() || player == nullptr) return;
    bool outside = false;
    // The job level of a dual job is its own.
    const auto [baseExp, jobExp] =
        model_.Experience(player->GetBaseInfo().level, player->GetCurrentJobLevel(), GetActiveEntryRate(), &outside);
    if (description_.family == MaterialFamily::kExtension) {
        bpNum_.SetText(
            FillTextArguments(u"+ %d / %d", {TextArgument::Number(baseExp), TextArgument::Number(jobExp)}).c_str());
        bpNum_.textColour = outside ? material_colour::kWarning : material_colour::kText;
        bpWarning_.ShowWindow(outside ? 1 : 0);
    } else {
        bpExp_.SetText(FillTextArguments(mw::Key(description_.bpExpKey),
                                         {TextArgument::Number(baseExp), TextArgument::Number(jobExp)})
                           .c_str());
        bpExp_.ShowWindow(1);
    }
}

// The model decides what the choice means, and all lists are then synced, not just the one
// clicked, because a choice in one list can change the rows and marks of the others.
void CMaterialWnd::ChooseRow(int32_t list, int32_t row) {
    if (list == MaterialModel::kBaseList) {
        model_.ChooseBase(row);
    } else if (list == MaterialModel::kMaterialList) {
        model_.ChooseMaterial(row);
    } else {
        model_.ChooseSupport(row);
    }
    SyncLists();
    RedoIcons();
    RefreshInfo();
}

int32_t CMaterialWnd::Update() {
    const int32_t result = CCtrlDialog::Update();
    // A hidden window is not polled, so no click or scroll can change the choice while the cast
    // runs or a result is shown.
    if (!IsCreated() || !IsVisible()) return result;
    for (int32_t k = 0; k < 3; ++k) {
        if (description_.listIds[static_cast<size_t>(k)] == 0) continue;
        CMaterialListBox& box = lists_[static_cast<size_t>(k)];
        vanta::CScrollBar& sb = bars_[static_cast<size_t>(k)];
        int32_t& pos = barPos_[static_cast<size_t>(k)];
        int32_t& top = listTop_[static_cast<size_t>(k)];
        // Whichever side moved since the last call leads: the bar if its position differs from the
        // remembered one, otherwise the list, for example after the wheel. If both moved, the bar
        // wins.
        if (sb.position != pos) {
            box.SetTopIndex(sb.position);
        } else if (box.top != top) {
            sb.SetPos(box.top);
        }
        // Both values are stored after the adjustment, so the move made here is not seen as a new
        // one next time.
        pos = sb.position;
        top = box.top;
    }
    for (int32_t k = 0; k < 3; ++k) {
        if (description_.listIds[static_cast<size_t>(k)] == 0) continue;
        const CMaterialListBox& box = lists_[static_cast<size_t>(k)];
        const int32_t slot = k == MaterialModel::kSupportList ? MaterialModel::kSupport1 : k;
        // This is how a click reaches the model: the list changes its own selection and the
        // difference from the slot shows it. With support row 0 chosen first, a click on row 3
        // gives 3 against 0 and calls ChooseSupport(3). SyncLists then selects the first support's
        // row again, so the next click is seen too. A click on that first row itself makes no
        // difference and does nothing.
        if (box.selected >= 0 && box.selected < box.GetCount() && box.selected != model_.Slot(slot)) {
            ChooseRow(k, box.selected);
            // ChooseRow may have refilled the remaining lists, so their rows are compared only at
            // the next Update.
            break;
        }
    }
    return result;
}

// List and bar are moved together. After a rebuild with unchanged rows the bar leads in Update,
// and one left further down would pull the list back to its place.
void CMaterialWnd::ScrollListToTop(int32_t list) {
    if (description_.listIds[static_cast<size_t>(list)] == 0) return;
    lists_[static_cast<size_t>(list)].SetTopIndex(0);
    bars_[static_cast<size_t>(list)].SetPos(0);
}

void CMaterialWnd::ClearFrom(int32_t slot) {
    if (!IsCreated()) return;
    // Clearing the extension's base starts over from the request, which also puts the window's
    // height and all lists back. The others only empty their slots.
    if (slot <= MaterialModel::kBaseSlot && description_.family == MaterialFamily::kExtension) {
        Rebuild();
        return;
    }
    model_.ClearFrom(slot);
    SyncLists();
    // The list whose choice was cleared shows its first row again; the
    // supports' list only once no support is left.
    if (slot <= MaterialModel::kBaseSlot) ScrollListToTop(MaterialModel::kBaseList);
    if (slot == MaterialModel::kMaterialSlot) ScrollListToTop(MaterialModel::kMaterialList);
    // Clearing the third support while the first remains leaves the list where the player scrolled
    // it.
    if (slot >= MaterialModel::kSupport1 && model_.SlotRow(MaterialModel::kSupport1) == nullptr) {
        ScrollListToTop(MaterialModel::kSupportList);
    }
    RedoIcons();
    RefreshInfo();
}

void CMaterialWnd::Preselect(const MaterialLastRequest& last) {
    model_.Preselect(last);
    SyncLists();
    for (int32_t k = 0; k < 3; ++k) {
        if (description_.listIds[static_cast<size_t>(k)] == 0) continue;
        CMaterialListBox& box = lists_[static_cast<size_t>(k)];
        const int32_t row = box.selected;
        // Scrolls just far enough to make the chosen row the last visible one: row 12 with 8
        // visible rows and top 0 gives top 5, showing rows 5 to 12. Only rows below the view are
        // handled, which is enough because Open calls this after Rebuild has put each list at its
        // top.
        if (row >= 0 && box.visibleRows > 0 && row >= box.top + box.visibleRows) {
            box.SetTopIndex(row - box.visibleRows + 1);
        }
    }
    RedoIcons();
    RefreshInfo();
}

// Runs after the dialog has drawn its body, so frames, line and texts lie on top of it. Everything
// is placed from the window's absolute corner, taken anew on each draw.
void CMaterialWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        for (int32_t k = 0; k < description_.frameCount; ++k) {
            const Rect f = frames_[static_cast<size_t>(k)];
            if (f.Width() <= 0) continue;
            vanta::DrawFrameImages(this, abs.left + f.left, abs.top + f.top, abs.left + f.right, abs.top + f.bottom,
                                   *set, frameColour, false, 0);
        }
        // Follows the flag of the last rebuild, and the null bpKey keeps the reinforcement out.
        if (bpFlag_ != 0 && description_.bpKey != nullptr) {
            for (const Rect& f : bpFrames_) {
                if (f.Width() <= 0) continue;
                vanta::DrawFrameImages(this, abs.left + f.left, abs.top + f.top, abs.left + f.right,
                                       abs.top + f.bottom, *set, frameColour, false, 0);
            }
        }
    }
    vanta::ImageRecord line{};
    if (vanta::GetImage(mw::kLineSprite, &line) && line.texture != nullptr && line0_.Width() > 0) {
        // Only the extension shifts the line while drawing, because its height can change between
        // rebuilds. The assembly's shift is already part of line0_ since creation.
        const int32_t dy = description_.family == MaterialFamily::kExtension && bpFlag_ != 0 ? baseAddY_ : 0;
        vanta::DrawImageStretched(line, abs.left + line0_.left, abs.top + line0_.top + dy, abs.left + line0_.right,
                                  abs.top + line0_.bottom + dy, 0.9f, frameColour);
    }
    if (CdxTexFont* captionFont = vanta::GetTexFont(2)) {
        // Only the assembly fills these runs; in the other windows they are empty and the static
        // labels show the captions.
        for (int32_t k = 0; k < description_.iconCount; ++k) {
            const auto& runs = captionRuns_[static_cast<size_t>(k)];
            if (runs.empty()) continue;
            const Rect c = captionRects_[static_cast<size_t>(k)];
            const platform::Rect box{abs.left + c.left + 4, abs.top + c.top + 4, abs.left + c.right - 4,
                                     abs.top + c.bottom - 4};
            mw::DrawRuns(*captionFont, box, runs);
        }
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    int32_t y = abs.top + param_.top;
    if (description_.family == MaterialFamily::kAssemble) {
        for (const auto& runs : lineRuns_) {
            const platform::Rect box{abs.left + param_.left, y, abs.right, y + paramAddY_};
            mw::DrawRuns(*font, box, runs);
            y += paramAddY_;
        }
        return;
    }
    // Draws a label with its value paramAddX_ pixels to the right and moves y down one line, so
    // the order of the calls is the order on screen.
    auto drawLine = [&](const std::u16string& label, uint32_t labelColour, const std::u16string& value,
                        uint32_t valueColour) {
        font->DrawText(static_cast<float>(abs.left + param_.left), static_cast<float>(y), 1.0f, labelColour,
                       label.c_str(), 0);
        font->DrawText(static_cast<float>(abs.left + param_.left + paramAddX_), static_cast<float>(y), 1.0f,
                       valueColour, value.c_str(), 0);
        y += paramAddY_;
    };
    for (const MaterialStatusLine& l : lines_) drawLine(l.label, l.labelColour, l.value, l.valueColour);
    // The level line needs both a base and a material, as Levels gives 0 and 0 without them. It
    // follows the status lines as one more row.
    if (description_.family == MaterialFamily::kReinforce && model_.HasBase() && model_.SlotRow(1) != nullptr) {
        const auto [from, to] = model_.Levels();
        drawLine(mw::Key("GAME_REINFORCE_COUNT"), material_colour::kText,
                 FillTextArguments(mw::Key("GAME_REINFORCE_COUNT_NUM"),
                                   {TextArgument::Number(from), TextArgument::Number(to)}),
                 material_colour::kText);
    }
}

void CMaterialWnd::CloseQuestion() {
    // The box may have gone already (closed with every box): only an open one is closed.
    if (question_ != nullptr && IsMsgBoxOpen(question_)) CloseMsgBox(question_);
    question_ = nullptr;
}

// Runs for every way the window goes, so the server is told here and not in Close or OnCancel. The
// window's corner must be read while the window still exists, before the base class closes it.
void CMaterialWnd::OnClose() {
    switch (description_.family) {
        case MaterialFamily::kExtension: SendIrisCardExtensionClose(); break;
        case MaterialFamily::kReinforce: SendDemReinforceClose(); break;
        case MaterialFamily::kAssemble: SendCardAssembleClose(); break;
    }
    lines_.clear();
    CloseQuestion();
    Rect r{};
    GetWindowRect(&r);
    mw::PlaceOf(description_.family).Keep(r.left, r.top);
    // Ends a running cast together with its window, so the gauge does not finish later and ask for
    // a request from a window that is gone.
    if (casting_) CloseGaugeWnd();
    casting_ = forcedHidden_ = false;
    CCtrlDialog::OnClose();
}

void CMaterialWnd::OnOK() {
    // A second press, or Enter, must not open another question or start a second cast.
    if (Asking() || casting_) return;
    // The assembly uses copies of the base card and has no material, so a base is enough. The
    // others need a chosen material that the item table knows.
    if (description_.family == MaterialFamily::kAssemble) {
        if (!model_.HasBase()) return;
    } else {
        const MaterialRow* material = model_.SlotRow(MaterialModel::kMaterialSlot);
        if (material == nullptr || CItemContainer::Instance().Find(material->id) == nullptr) return;
    }
    // With a first support chosen the cast starts at once. Without one the player is asked first,
    // and OnMessage goes on when the answer arrives.
    if (model_.SlotRow(MaterialModel::kSupport1) != nullptr) {
        StartCast();
        return;
    }
    question_ = ShowMsgBox(nullptr, mw::Key(description_.noSupportKey).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                           description_.questionAnswer);
}

// Works in two steps: the first press clears the choice and the next, with no base left, closes
// the window. It is ignored during a cast.
void CMaterialWnd::OnCancel() {
    if (casting_) return;
    if (model_.HasBase()) {
        ClearFrom(0);
    } else {
        Destroy();
    }
}

void CMaterialWnd::StartCast() {
    CPlayer* player = mw::OwnPlayer();
    if (player == nullptr) return;
    player->PlayActionWithRide(mw::kCastAction, 1, false, false);
    if (CEffectManager* effects = CEffectManager::Global()) {
        const auto owner = static_cast<int32_t>(player->GetObjectId());
        effects->PlayEffectWithTarget(mw::kCastEffect, player->GetPosition(), owner, owner, 0, -1.0f, true, nullptr);
    }
    // The window is hidden and not destroyed, because SendRequest reads the choice from its model
    // when the gauge ends. forcedHidden_ tells Open not to bring it to the front if a new server
    // message refills it meanwhile.
    ShowWindow(0);
    forcedHidden_ = true;
    casting_ = true;
    ShowGaugeWnd(u"", mw::Key(description_.castKey).c_str(), mw::kCastSeconds, &relay_, description_.gaugeId);
}

// Called when the cast gauge has run out. casting_ ends here, but forcedHidden_ stays set: the
// window remains hidden until the answer or the closing result window calls ShowAgain.
void CMaterialWnd::SendRequest() {
    casting_ = false;
    MaterialRequest& request = GetMaterialRequest(description_.family);
    const MaterialLastRequest last = model_.BuildRequest();
    if (last.baseItemId == 0) {
        // The chosen rows vanished while the cast ran: nothing is sent.
        ShowAgain();
        return;
    }
    // The choice, fail level, status lines and levels are copied now, because the model may be
    // rebuilt before the result window reads them. pending lets the next Open of this window
    // choose the same rows again.
    request.last = last;
    request.failLevel = model_.FailLevel();
    request.statusLines = model_.StatusLines();
    const auto [from, to] = model_.Levels();
    request.levelFrom = from;
    request.levelTo = to;
    request.pending = true;
    CPlayer* player = mw::OwnPlayer();
    if (player == nullptr) return;
    // Only the low byte of each level is sent; values up to 255 pass unchanged.
    const int32_t baseLevel = player->GetBaseInfo().level & 0xFF, jobLevel = player->GetCurrentJobLevel() & 0xFF;
    const int32_t activeRate = GetActiveEntryRate();
    // The three requests differ in how they name the base: the extension and the reinforcement
    // send an item serial, the assembly a card id. The reinforcement alone sends a third support,
    // and no levels or rates.
    switch (description_.family) {
        case MaterialFamily::kExtension:
            SendIrisCardExtension(last.baseSerial, last.materialId, last.supports[0], last.supports[1], baseLevel,
                                  jobLevel, activeRate, request.bonusRate);
            break;
        case MaterialFamily::kReinforce:
            SendDemReinforce(last.baseSerial, last.materialId, last.supports[0], last.supports[1], last.supports[2]);
            break;
        case MaterialFamily::kAssemble:
            SendIrisCardAssemble(last.baseItemId, last.supports[0], last.supports[1], baseLevel, jobLevel, activeRate,
                                 request.bonusRate);
            break;
    }
}

// The flags are cleared even when the window no longer exists, so one opened later does not start
// out as hidden or casting.
void CMaterialWnd::ShowAgain() {
    forcedHidden_ = false;
    casting_ = false;
    if (!IsCreated()) return;
    ShowWindow(1);
    Activate();
}

int32_t CMaterialWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == mw::kListDoubleClick) {
        const auto list = static_cast<int32_t>(wParam);
        // List numbers and slot numbers agree for all three lists, so a double click in the
        // support list clears from the first support and leaves base and material chosen.
        ClearFrom(list == MaterialModel::kSupportList ? MaterialModel::kSupport1 : list);
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        if (lParam == kMsgBoxCtrlId) {
            // The box is answering and thus on its way out; forgetting it first keeps
            // CloseQuestion from closing it again.
            question_ = nullptr;
            if (!IsCreated()) return 1;
            // Any other id counts as a refusal: the window comes back with its choice untouched
            // and nothing is sent.
            if (id == description_.questionAnswer) {
                StartCast();
            } else {
                ShowAgain();
                CloseGaugeWnd();
            }
            return 1;
        }
        // The gauge reports with its own id and an lParam of 0, which sets it apart from the
        // message box's answer above.
        if (id == description_.gaugeId && lParam == 0) {
            SendRequest();
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Takes the server's answer: 1 is success, 0 a failed attempt, and negative codes are errors. The
// first two open the result window and leave this one hidden behind it; errors close this window,
// except for the one that allows another try.
void CMaterialWnd::OnResult(int8_t code, int16_t value) {
    MaterialRequest& request = GetMaterialRequest(description_.family);
    CMaterialResultWnd& resultWnd = GetMaterialResultWnd(description_.family);
    if (code == 1 || code == 0) {
        // Failure has no log key of its own: it uses the error text with number 0, so "..._ERR0"
        // must hold the failure line.
        const char* logKey = code == 1 ? description_.okLogKey : nullptr;
        const std::u16string text = logKey != nullptr ? mw::Key(logKey) : mw::KeyNumber(description_.errKey, 0);
        // The item of the result: the base item, or the assembly's next card on success.
        const int32_t named = request.last.baseItemId;
        if (const ItemMasterRecord* m = named > 0 ? CItemContainer::Instance().Find(named) : nullptr) {
            AddLogMessage(0, (m->name + text).c_str());
        }
        if (description_.family == MaterialFamily::kExtension) {
            Rebuild();
        } else if (description_.family == MaterialFamily::kReinforce) {
            // Choosing the same base row again makes the model offer what fits after the success,
            // without the player having to pick the item again. After a failure the base may be
            // gone, so everything is rebuilt from the request.
            if (code == 1 && IsCreated()) {
                // The base stays chosen; materials and supports are offered afresh.
                const int32_t baseRow = model_.Slot(MaterialModel::kBaseSlot);
                ChooseRow(MaterialModel::kBaseList, baseRow);
            } else {
                Rebuild();
            }
        }
        // Must come before SetResult, which does nothing on a window that is not created; creation
        // also resets the code to 0.
        resultWnd.Open();
        if (description_.family == MaterialFamily::kAssemble) {
            // The assembly works with card ids, so it has no serial or look value to pass on.
            // Success shows the card gained, failure the card that was put in.
            resultWnd.SetResult(0, code == 1 ? request.last.nextCardId : request.last.baseItemId, 0, code);
        } else {
            resultWnd.SetResult(request.last.baseSerial, request.last.baseItemId, request.last.baseValue, code);
        }
        return;
    }
    // Codes below the range get no text at all; the window is then simply closed. Code -3 logs and
    // shows text 3, since the sign is turned.
    if (code < 0 && code >= (description_.lastError != 0 ? description_.lastError : -4)) {
        const std::u16string text = mw::KeyNumber(description_.errKey, -code);
        AddLogMessage(0, text.c_str());
        if (code == description_.lastError) {
            // "..._ERR%d" becomes "..._ERR6_DLG".
            const std::string errKey = description_.errKey;
            // Cuts the two characters "%d" from the end and adds the dialog's ending, so errKey
            // has to end in "%d" for this to work.
            const std::string dialogKey = errKey.substr(0, errKey.size() - 2) + "6_DLG";
            mw::ErrorBox(mw::Key(dialogKey.c_str()));
            // The choice stays; the player may confirm again with the new rate.
            request.bonusRate = value;
            // Shown again here because no result window opens in this case, and so none would
            // bring it back on closing.
            ShowAgain();
            RefreshInfo();
            CloseGaugeWnd();
            return;
        }
        mw::ErrorBox(text);
    }
    CloseGaugeWnd();
    Close();
}

// The classes differ only in their description; the behaviour lies in CMaterialWnd and is told
// apart by the family.
CIrisCardExtensionWnd::CIrisCardExtensionWnd() : CMaterialWnd(mw::kExtensionWindow) {}
CDemReinforceWnd::CDemReinforceWnd() : CMaterialWnd(mw::kReinforceWindow) {}
CIrisCardAssembleWnd::CIrisCardAssembleWnd() : CMaterialWnd(mw::kAssembleWindow) {}

CIrisCardExtensionWnd& CIrisCardExtensionWnd::Instance() {
    // Built on the first call and kept until the program ends, so the window object outlasts the
    // opening and closing of its control.
    static CIrisCardExtensionWnd window;
    return window;
}
CDemReinforceWnd& CDemReinforceWnd::Instance() {
    static CDemReinforceWnd window;
    return window;
}
CIrisCardAssembleWnd& CIrisCardAssembleWnd::Instance() {
    static CIrisCardAssembleWnd window;
    return window;
}

// ---- result windows ----

void CMaterialResultWnd::Open() {
    // A result window still open from an earlier request is reused; SetResult then replaces what
    // it shows.
    if (IsCreated()) {
        Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    if (!Create(u"", 0x10C00000, Rect{0, 0, 300, 230}, desktop, description_.ctrlId)) return;
    CenterWindow();
}

void CMaterialResultWnd::Close() {
    if (IsCreated()) Destroy();
}

int32_t CMaterialResultWnd::OnCreate() {
    icon_.Create(vanta::kStyleVisible, Rect{132, 30, 168, 66}, this, mw::kTextId);
    icon_.SetSkin(mw::kListSkin);
    icon_.SetDragEnabled(0);
    mw::MakeLabel(name_, this, Rect{12, 70, 292, 90}, u"", 2, material_colour::kText, mw::kCentred);
    mw::MakeLabel(result_, this, Rect{12, 95, 292, 115}, u"", 2, material_colour::kText, mw::kCentred);
    mw::MakeButton(ok_, this, Rect{125, 200, 181, 217}, mw::kOkId, {857, 859, 858, 860, 861});
    ok_.SetFocus();
    // The code counts as failed until SetResult, which the caller runs right after Open, stores
    // the real one.
    code_ = 0;
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

void CMaterialResultWnd::SetResult(int32_t serial, int32_t itemId, int32_t value, int32_t code) {
    if (!IsCreated()) return;
    const ItemMasterRecord* master = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    icon_.SetItem(serial, master, value);
    code_ = code;
    const int32_t failLevel = GetMaterialRequest(description_.family).failLevel;
    // An item is shown as lost only if the attempt failed and the request's fail level was 0. With
    // fail level 1 a failure keeps the icon bright. The level is the one saved when the request
    // went out, not that of the present choice.
    const bool lost = code == 0 && failLevel == 0;
    icon_.dimmed = lost ? 1 : 0;
    icon_.EnableWindow(lost ? 0 : 1);
    // Any code other than 0 counts as success here; OnResult passes only 0 and 1.
    result_.SetText(mw::Key(code != 0 ? description_.resultOkKey : description_.resultNgKey).c_str());
    result_.textColour = code != 0 ? material_colour::kSuccess : material_colour::kWarning;
    name_.SetText(master != nullptr ? master->name.c_str() : u"");
}

void CMaterialResultWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const Rect abs = GetAbsRect();
    const MaterialRequest& request = GetMaterialRequest(description_.family);
    // A failure shows one sentence chosen by the saved fail level, and none of the gains below.
    if (code_ == 0) {
        const platform::Rect box{abs.left + 55, abs.top + 120, abs.left + 265, abs.top + 160};
        font->DrawTextRect(&box, 1.0f, material_colour::kText, mw::KeyNumber(description_.resultFailKey, request.failLevel).c_str(),
                           mw::kCentred);
        return;
    }
    // The assembly's status lines are texts with number fields for its own window, not pairs of
    // label and value, so they are not drawn here.
    if (description_.family == MaterialFamily::kAssemble || request.statusLines.empty()) return;
    int32_t y = abs.top + 120;
    auto drawLine = [&](const std::u16string& label, uint32_t labelColour, const std::u16string& value,
                        uint32_t valueColour) {
        font->DrawText(static_cast<float>(abs.left + 65), static_cast<float>(y), 1.0f, labelColour, label.c_str(), 0);
        font->DrawText(static_cast<float>(abs.left + 165), static_cast<float>(y), 1.0f, valueColour, value.c_str(), 0);
        y += 15;
    };
    // Read from the request's copies, since the material window has already rebuilt its model by
    // the time this is drawn.
    for (const MaterialStatusLine& l : request.statusLines) drawLine(l.label, l.labelColour, l.value, l.valueColour);
    if (description_.family == MaterialFamily::kReinforce) {
        drawLine(mw::Key("GAME_REINFORCE_COUNT"), material_colour::kText,
                 FillTextArguments(mw::Key("GAME_REINFORCE_COUNT_NUM"),
                                   {TextArgument::Number(request.levelFrom), TextArgument::Number(request.levelTo)}),
                 material_colour::kText);
    }
}

void CMaterialResultWnd::OnClose() {
    // Brings back the material window that has been hidden since the cast. If that window was
    // closed meanwhile, this only resets its flags.
    GetMaterialWnd(description_.family).ShowAgain();
    CCtrlDialog::OnClose();
}

CIrisCardExtensionResultWnd::CIrisCardExtensionResultWnd() : CMaterialResultWnd(mw::kExtensionWindow) {}
CDemReinforceResultWnd::CDemReinforceResultWnd() : CMaterialResultWnd(mw::kReinforceWindow) {}
CIrisCardAssembleResultWnd::CIrisCardAssembleResultWnd() : CMaterialResultWnd(mw::kAssembleWindow) {}

CIrisCardExtensionResultWnd& CIrisCardExtensionResultWnd::Instance() {
    static CIrisCardExtensionResultWnd window;
    return window;
}
CDemReinforceResultWnd& CDemReinforceResultWnd::Instance() {
    static CDemReinforceResultWnd window;
    return window;
}
CIrisCardAssembleResultWnd& CIrisCardAssembleResultWnd::Instance() {
    static CIrisCardAssembleResultWnd window;
    return window;
}

CMaterialWnd& GetMaterialWnd(MaterialFamily family) {
    switch (family) {
        case MaterialFamily::kExtension: return CIrisCardExtensionWnd::Instance();
        case MaterialFamily::kReinforce: return CDemReinforceWnd::Instance();
        // The assembly is answered after the switch, so every path returns a window and the
        // compiler sees no way out without a value.
        case MaterialFamily::kAssemble: break;
    }
    return CIrisCardAssembleWnd::Instance();
}

CMaterialResultWnd& GetMaterialResultWnd(MaterialFamily family) {
    switch (family) {
        case MaterialFamily::kExtension: return CIrisCardExtensionResultWnd::Instance();
        case MaterialFamily::kReinforce: return CDemReinforceResultWnd::Instance();
        case MaterialFamily::kAssemble: break;
    }
    return CIrisCardAssembleResultWnd::Instance();
}

// Entry point for the server's open message. The request is filled first because Open reads it; if
// it yields no base, a window still open from before is closed, as it would have nothing to offer.
void OpenMaterialRequest(MaterialFamily family, const uint32_t* serials, int32_t count, uint32_t fee, uint8_t bpFlag,
                         int16_t bonusRate) {
    MaterialRequest& request = GetMaterialRequest(family);
    if (!request.Open(family, serials, count, fee, bpFlag, bonusRate)) {
        GetMaterialWnd(family).Close();
        return;
    }
    GetMaterialWnd(family).Open();
    CMaterialResultWnd& result = GetMaterialResultWnd(family);
    // Opening the material window may have brought it to the front, so a result still on screen is
    // put back on top.
    if (result.IsOpen()) result.Activate();
}

// Plain functions around the single instances; RegisterMaterialWindows stores the close and query
// ones as pointers.
void OpenIrisCardExtensionWnd() { CIrisCardExtensionWnd::Instance().Open(); }
void CloseIrisCardExtensionWnd() { CIrisCardExtensionWnd::Instance().Close(); }
bool IsIrisCardExtensionWndOpen() { return CIrisCardExtensionWnd::Instance().IsOpen(); }
void OpenDemReinforceWnd() { CDemReinforceWnd::Instance().Open(); }
void CloseDemReinforceWnd() { CDemReinforceWnd::Instance().Close(); }
bool IsDemReinforceWndOpen() { return CDemReinforceWnd::Instance().IsOpen(); }
void OpenIrisCardAssembleWnd() { CIrisCardAssembleWnd::Instance().Open(); }
void CloseIrisCardAssembleWnd() { CIrisCardAssembleWnd::Instance().Close(); }
bool IsIrisCardAssembleWndOpen() { return CIrisCardAssembleWnd::Instance().IsOpen(); }
void OpenIrisCardExtensionResultWnd() { CIrisCardExtensionResultWnd::Instance().Open(); }
void CloseIrisCardExtensionResultWnd() { CIrisCardExtensionResultWnd::Instance().Close(); }
void OpenDemReinforceResultWnd() { CDemReinforceResultWnd::Instance().Open(); }
void CloseDemReinforceResultWnd() { CDemReinforceResultWnd::Instance().Close(); }
void OpenIrisCardAssembleResultWnd() { CIrisCardAssembleResultWnd::Instance().Open(); }
void CloseIrisCardAssembleResultWnd() { CIrisCardAssembleResultWnd::Instance().Close(); }

void CloseMaterialWindows() {
    for (MaterialFamily f : {MaterialFamily::kExtension, MaterialFamily::kReinforce, MaterialFamily::kAssemble}) {
        // Closing a result window shows its material window again, so the material window is
        // closed after it.
        GetMaterialResultWnd(f).Close();
        GetMaterialWnd(f).Close();
    }
}
