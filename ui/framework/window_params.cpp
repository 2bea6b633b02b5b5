/*
 * Supplies window geometry from two sources: the layout document in the archive, and the places
 * saved in the settings. LoadWindowParamCsv parses the document into a TinyXML tree and a flat
 * list of part boxes; GetLayoutBox and GetLayoutRect read the list, while GetWindowParamInt walks
 * the tree by path, so both answer nothing useful until the load has run. WindowPlacement holds
 * one window's position and size, reads them from the settings, and clamps them to the desktop in
 * OpenRect. Each placement also enters itself in a shared list, through which WriteOpenPlaces
 * saves the windows that are still open.
 */
#include "ui/framework/window_params.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/archive/data_archive.h"
#include "core/fs/settings_store.h"
#include "core/text/xml_nesting.h"
#include "platform/os/message_box.h"
#include "platform/os/unicode.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

// The content is XML in spite of the extension: Parse hands it to TinyXML.
constexpr const char kDocumentName[] = "window_param.csv";
constexpr ArchiveId kWindowParamArchive = 1;
constexpr size_t kMaxNameChars = 255;

// Window parameter names in id order.
constexpr std::array<std::u16string_view, kWindowParamCount> kWindowNames = {
    u"UI_SHOP_BUY", u"UI_SHOP_SELL", u"UI_SYSTEM", u"UI_STATUS", u"UI_STATUS_DUAL", u"UI_ELEMENT",
    u"UI_SYNTHESIS", u"UI_TRADE", u"UI_WAREHOUSE", u"UI_WAREHOUSE_SEND", u"UI_WHISPER", u"UI_THEATER",
    u"UI_STALL_SET", u"UI_STALL_SELL", u"UI_SHORTCUT", u"UI_PET_REPAIR", u"UI_REPAIR", u"UI_REINFORCE",
    u"UI_REINFORCE_LIST", u"UI_DEMREINFORCE", u"UI_RECRUIT_COMMENT_SET", u"UI_RECRUIT_COMMENT",
    u"UI_MINIGAMEREC_COMMENT_SET", u"UI_MINIGAMEREC_COMMENT", u"UI_MINIGAMEREC_RULECHECK",
    u"UI_MINIGAME_VYRIN", u"UI_RECIPE", u"UI_RECIPE_LIST", u"UI_QUEST", u"UI_QUEST_LIST", u"UI_MAIL",
    u"UI_MAIL_SEND", u"UI_MAIL_READ", u"UI_GIFT_BOX", u"UI_JOBSWITCH", u"UI_ITEMINFO", u"UI_GOLEM_WAREHOUSE",
    u"UI_GOLEM_SELL_SET", u"UI_GOLEM_SELL", u"UI_GOLEM_BUY_SET", u"UI_GOLEM_BUY", u"UI_GOLEM_LIST",
    u"UI_FRIEND_LIST", u"UI_HARTTRANS_LIST", u"UI_HARTTRANS_STATUS", u"UI_FLOATING_GARDEN", u"UI_CHOICE",
    u"UI_NPC_TALK", u"UI_INPUT_STRING", u"UI_BBS", u"UI_CHANGE_BEW", u"UI_FURNITURESET", u"UI_MOVEITEMNUM",
    u"UI_TEST1", u"UI_TEST2", u"UI_MOTIONTRY", u"UI_TEST3", u"UI_TEST4", u"UI_HAIRTRYON", u"UI_MINIMAP",
    u"UI_EQUIP", u"UI_ITEM", u"UI_SKILL", u"UI_LOG", u"UI_LINECHAT", u"UI_MAINWIN", u"UI_CHARGESHOPOPENBTN",
    u"UI_BROWSERBTN", u"UI_DESKTOP", u"UI_LOGINDLG", u"UI_UPITEMSTATEWND", u"UI_CHARAINFOWND",
    u"UI_CHATROOMWND", u"UI_MINIGAMECHATROOMWND", u"UI_STARTUPSELECTDLG", u"UI_GUESTIDCREATEWND",
    u"UI_LOGINDLG_FOR_GUESTID", u"UI_LOGINDLG_FOR_KESTRIL", u"UI_USEMSG_WND", u"UI_OFDEWARRESULT_WND",
    u"UI_RECOVERRESULT_WND", u"UI_VIRTUALKEYWND", u"UI_REINFORCE_PFITEMWND", u"UI_MILLIONAIRE",
    u"UI_CARDHOLDER", u"UI_CARDHOLDER_RESULT", u"UI_CARDINFO", u"UI_IRISREPLACE", u"UI_CUSTOMIZE",
    u"UI_CUSTOMIZE_LIST", u"UI_CUSTOMIZE_PFSSITEMWND", u"UI_ASSEMBLE", u"UI_ASSEMBLE_LIST", u"UI_HBSYSTEM",
    u"UI_DEMIC_WND", u"UI_DEMIC_TEST_WND", u"UI_DEMCUSTOM", u"UI_DEMEQUIP", u"UI_DEMCHIPSHOP",
    u"UI_CHIPWAREHOUSE", u"UI_CHIPWHOUSE_WARNING", u"UI_MAINMENUWIN", u"UI_MAPINFORMATIONWND",
    u"UI_TRANSCATALOGWND", u"UI_TRANSSTATUSWND", u"UI_EVENTNAVIGATION", u"UI_NAVIGATION", u"UI_ITEMTRANSWND",
    u"UI_FACECHANGEVIEWWND", u"UI_TRANSMIGRATIONVIEWWND", u"UI_TRANSMIGRATIONADDWND", u"UI_EVERDAYLOGINWND",
    u"UI_REFORTIFY_WND", u"UI_REFORTIFY_LIST", u"UI_AA_INFOWND", u"UI_AA_CAPTUREWND", u"UI_AA_VISITORWND",
    u"UI_FUSIONRELEASE_WND", u"UI_FUSIONRELEASE_LIST_WND", u"UI_ITEMDELIVERY_WND", u"UI_CASTLE_LIST_WND",
    u"UI_FC_VIEWTRIGGAR_WND", u"UI_FC_VIEWOPE_WND", u"UI_FCASTLEINFO_WND", u"UI_JOBCHATLOG",
    u"UI_GETEXPANSION_WND", u"UI_SETEXPANSION_WND", u"UI_MAIN_WND", u"UI_MAPICON_WND", u"UI_ATTRIBUTE_WND",
    u"UI_SHORTCUTTOOL_WND", u"UI_SOWSEED_WND", u"UI_CROPINFO_WND", u"UI_CROPLIST_WND", u"UI_HARVESTBOX_WND",
    u"UI_FARMGUIDEBOOK_WND", u"UI_FISHGUIDEBOOK_WND", u"UI_FISHRANKING_WND", u"UI_BAITEQUIP_WND",
    u"UI_MOBSEARCH_WND", u"UI_SERACHLIST_WND", u"UI_AICUSTOMSETTING_WND", u"UI_SIMPLEAISETTING_WND",
    u"UI_ACTCUBEINFO_WND", u"UI_RECYCLE_WND", u"UI_RECYCLEDELIVERY_WND", u"UI_IRISMULTISYS_WND",
    u"UI_CHARAEQUIPINFO_WND", u"UI_MONSTERGUIDE_WND", u"UI_MONSTERGUIDESEARCH_WND", u"UI_MISSION",
    u"UI_MISSION_LIST", u"UI_MILITARYGAGE_WND", u"UI_WORLDGAGE_WND", u"UI_WORLDBATTLERESULT_WND",
    u"UI_CARDSELECT_WND", u"UI_ITEMEXCHG_WND", u"UI_LOGINBONUSCOUNT_WND", u"UI_SNSPOST_WND",
    u"UI_AUTORUN_WND", u"UI_DUALJOB_WND", u"UI_ABYSS_TEAM_LIST_WND", u"UI_ABYSS_TEAM_SET_WND",
    u"UI_ABYSS_TEAM_DETAIL_WND", u"UI_ABYSS_RANKING_WND", u"UI_ABYSS_MISSION_WND", u"UI_SPECOPEN_WND",
    u"UI_SPECOPEN_CONFIRM", u"UI_FURNITURELIST_WND", u"UI_PARTNERDETAIL_WND", u"UI_PARTNERTALK_WND",
    u"UI_WARORDER_WND", u"UI_WARORDER_MINIWND", u"UI_RECAPTUREGAUGE_WND", u"UI_RECAPTUREGAUGE_MINIWND",
    u"UI_CAPTURERECEPTION_WND", u"UI_LOOKCHANGE_WND", u"UI_LOOKCHGEXTEND_WND", u"UI_LOOKCHGHAIREXTEND_WND",
    u"UI_PARTNERPROTECT_LIST_WND", u"UI_PARTNERPROTECT_SEARCH_WND", u"UI_PARTNERPROTECT_ROOMSET_WND",
    u"UI_PARTNERPROTECT_ROOMEDIT_WND", u"UI_PARTNERPROTECT_MEMBER_WND", u"UI_PARTNERPROTECT_MENU_WND",
    u"UI_PARTNERPROTECT_RESULT_WND", u"UI_POINTSHOP", u"UI_IRISGACHA_WND", u"UI_IRISGACHA_RESULT_WND",
    u"UI_ANOTHERTALEWIND_WND", u"UI_ANOTHERDISTRIBUTE_WND", u"UI_ANOTHERCAPTURE_WND", u"UI_ANOTHERTALK_WND",
    u"UI_ANOTHERTALK_SET_WND", u"UI_DAILYDUNGEON_WND", u"UI_DAILYDUNGEONADMISSION_WND", u"UI_FASHIONTRY_WND",
    u"UI_MANNEQUIN_WND", u"UI_MANNEQUINMNG_WND", u"UI_MANNEQUINEX_WND", u"UI_STATUSICON_WND",
    u"UI_STORYFIELD_WND", u"UI_STORYFIELDVISITOR_WND", u"UI_STORYFIELD_INFOWND", u"UI_STORYFIELD_UNITWND",
    u"UI_STORYFIELD_ROOMLIST_WND", u"UI_STORYFIELD_ROOMEDIT_WND", u"UI_STORYFIELD_ROOMSEARCH_WND",
    u"UI_STORYFIELD_ROOM_WND", u"UI_UNITSETTING_WND", u"UI_PARTNERCATALOG_WND", u"UI_ITEMSELECT_WND",
    u"UI_ITEMSELECT_CONFIRM_WND", u"UI_ANOTHERORDERLIST_WND", u"UI_BINGO_WND", u"UI_CHARATITLE_WND",
    u"UI_CHARATITLESEARCH_WND", u"UI_CHARATITLESORT_WND", u"UI_CHARATITLENOTIFY_WND", u"UI_CHARAINFO_WND_EX",
    u"UI_FREESHOP_WND",
};

// An element name as wide text, cut to 255 characters; false when it is not
// valid UTF-8.
bool ToWideName(const char* utf8, std::u16string* out) {
    // Replacing bad bytes lets the conversion finish, and its count of them then decides. A null
    // name is converted as an empty one and accepted.
    const platform::Utf16Conversion converted = platform::Utf8ToUtf16(utf8 ? utf8 : "", platform::InvalidInput::Replace);
    if (converted.invalid != 0) return false;
    *out = converted.text.substr(0, kMaxNameChars);
    return true;
}

// Decimal text read like atoi (leading blanks, optional sign, leading
// digits), held within 32 bits; 0 for no text.
int32_t TextToInt(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    // One more than the largest int32, so that -2147483648 can still be reached. Holding the value
    // here after each digit also keeps the 64-bit product from overflowing on long input:
    // "3000000000" stops at 2147483648 and is returned as 2147483647.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min(value * 10 + (*text - '0'), kLimit);
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// The first child element of that name; null for a null parent.
const TiXmlElement* Child(const TiXmlNode* parent, const std::string& name) {
    return parent ? parent->FirstChildElement(name.c_str()) : nullptr;
}

// The "[@name='value'" filter over the element and its following siblings.
const TiXmlElement* ApplyFilter(const TiXmlElement* first, std::string_view filter) {
    // The filter arrives without its "@" and may keep the closing bracket. For "KEY='px']" the
    // equals sign is at 3 and the quotes at 4 and 7, giving attribute "KEY" and value "px";
    // whatever follows the second quote is ignored.
    const size_t equals = filter.find('=');
    const size_t open = filter.find('\'');
    const size_t close = open == std::string_view::npos ? open : filter.find('\'', open + 1);
    // Without an equals sign or a pair of quotes there is nothing to compare, and the first
    // element is returned unfiltered.
    if (equals == std::string_view::npos || close == std::string_view::npos) return first;
    const std::string attribute(filter.substr(0, equals));
    const std::string_view wanted = filter.substr(open + 1, close - open - 1);
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        const char* value = e->Attribute(attribute.c_str());
        if (value && wanted == value) return e;
    }
    return nullptr;
}

// One part element's box; false when it holds none of the four keys.
bool ReadPartBox(const TiXmlElement* part, LayoutBox* box) {
    // Keys that are missing leave their members at the box's initial values, and a repeated key
    // overwrites the earlier one. A known key counts as found even when its text is empty, which
    // reads as 0.
    bool found = false;
    for (const TiXmlElement* value = part->FirstChildElement(); value; value = value->NextSiblingElement()) {
        const char* key = value->Attribute("KEY");
        if (!key) continue;
        int32_t* member = nullptr;
        if (std::strcmp(key, "px") == 0) member = &box->px;
        else if (std::strcmp(key, "py") == 0) member = &box->py;
        else if (std::strcmp(key, "cx") == 0) member = &box->cx;
        else if (std::strcmp(key, "cy") == 0) member = &box->cy;
        if (!member) continue;
        *member = TextToInt(value->GetText());
        found = true;
    }
    return found;
}

}  // namespace

WindowParamDoc::WindowParamDoc() = default;
WindowParamDoc::~WindowParamDoc() = default;

WindowParamDoc& WindowParamDoc::Instance() {
    static WindowParamDoc doc;
    return doc;
}

void WindowParamDoc::Clear() {
    doc_.reset();
    windows_.clear();
}

// The old document goes first, so a failed parse does not leave earlier boxes behind. False
// reports an XML error but does not mean empty: the boxes are built from whatever elements the
// parser produced before it stopped.
bool WindowParamDoc::Parse(const uint8_t* bytes, size_t size) {
    Clear();
    const std::string text = XmlParserText({reinterpret_cast<const char*>(bytes), size});
    doc_ = std::make_unique<TiXmlDocument>();
    doc_->Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    BuildPartBoxes();
    return !doc_->Error();
}

// An id is the position in kWindowNames, so u"UI_SYSTEM" is 2, and reordering the table would
// change what existing ids mean. The match is exact, including case; null and unknown names give
// -1.
WindowParamId WindowParamDoc::FindWindowId(const char16_t* name) {
    if (!name) return -1;
    const std::u16string_view wanted(name);
    for (size_t i = 0; i < kWindowNames.size(); ++i) {
        if (kWindowNames[i] == wanted) return static_cast<WindowParamId>(i);
    }
    return -1;
}

std::u16string_view WindowParamDoc::WindowName(WindowParamId id) {
    return id >= 0 && id < kWindowParamCount ? kWindowNames[static_cast<size_t>(id)] : std::u16string_view{};
}

void WindowParamDoc::BuildPartBoxes() {
    windows_.clear();
    // Child passes a null parent through, so a missing "Config" ends in the same null as a missing
    // "WindowParam".
    const TiXmlElement* params = Child(Child(doc_.get(), "Config"), "WindowParam");
    if (!params) return;
    for (const TiXmlElement* w = params->FirstChildElement(); w; w = w->NextSiblingElement()) {
        Window window;
        if (!ToWideName(w->Value(), &window.name)) continue;
        // A window whose name is not in the table is still stored, with id -1.
        window.id = FindWindowId(window.name.c_str());
        for (const TiXmlElement* p = w->FirstChildElement(); p; p = p->NextSiblingElement()) {
            Part part;
            if (!ToWideName(p->Value(), &part.name)) continue;
            // A part without any box key stays out of the list, so FindBox does not know it,
            // though FindElement can still reach it in the tree.
            if (ReadPartBox(p, &part.box)) window.parts.push_back(std::move(part));
        }
        windows_.push_back(std::move(window));
    }
}

const TiXmlElement* WindowParamDoc::FindElement(const char16_t* path) const {
    if (!path || !*path || !doc_) return nullptr;
    const std::string utf8 = platform::Utf16ToUtf8(path).text;
    // A view into utf8, shortened from the front as steps are taken, so the string has to live as
    // long as the walk.
    std::string_view rest = utf8;
    const TiXmlNode* current = doc_.get();
    // For "A/B[@KEY='px']" the loop steps into A and leaves "B[@KEY='px']"; the bracket branch
    // then steps to the first B and leaves the filter. Slashes are split off before brackets are
    // looked at, so a filter value cannot contain one.
    for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        current = Child(current, std::string(rest.substr(0, slash)));
        if (!current) return nullptr;
        rest.remove_prefix(slash + 1);
    }
    const size_t bracket = rest.find('[');
    if (bracket != std::string_view::npos) {
        current = Child(current, std::string(rest.substr(0, bracket)));
        if (!current) return nullptr;
        rest.remove_prefix(bracket + 1);
    }
    const size_t at = rest.find('@');
    if (at == std::string_view::npos) return Child(current, std::string(rest));
    // With a filter, the last step has already been taken above.
    return ApplyFilter(current->ToElement(), rest.substr(at + 1));
}

// The pointer leads into windows_ and is good until the next Parse or Clear.
const LayoutBox* WindowParamDoc::FindBox(WindowParamId id, std::u16string_view part) const {
    for (const Window& window : windows_) {
        if (window.id != id) continue;
        for (const Part& p : window.parts) {
            if (p.name == part) return &p.box;
        }
        // The search ends at the first window with the id; a repeated window element later in the
        // document is not consulted for the missing part.
        return nullptr;
    }
    return nullptr;
}

void LoadWindowParamCsv() {
    WindowParamDoc& doc = WindowParamDoc::Instance();
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kWindowParamArchive, kDocumentName, &size);
    if (!block) {
        // Boxes of an earlier load are dropped as well, so later lookups find nothing rather than
        // old values.
        doc.Clear();
        platform::MessageBox(u"Not Found : window_param.csv", u"File Open Error", platform::MB_OK);
        return;
    }
    // A malformed document is reported on stderr without a message box, and the part that was read
    // stays in use.
    if (!doc.Parse(block.get(), size)) std::fprintf(stderr, "%s: malformed XML document\n", kDocumentName);
}

// Returns a copy, which unlike FindBox's pointer survives a reload. A null or unknown part gives a
// default box, so the caller cannot tell a missing part from one holding those same values.
LayoutBox GetLayoutBox(WindowParamId id, const char16_t* part) {
    if (!part) return {};
    const LayoutBox* box = WindowParamDoc::Instance().FindBox(id, part);
    return box ? *box : LayoutBox{};
}

namespace {
// Sums wrap like the 32-bit arithmetic of the document's values (a saved
// place from the settings file can be anything).
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 plus 1 becomes
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

// Turns position and size into edges: px 10 with cx 200 gives left 10 and right 210.
void GetLayoutRect(platform::Rect* out, WindowParamId id, const char16_t* part) {
    const LayoutBox box = GetLayoutBox(id, part);
    *out = platform::Rect{box.px, box.py, WrappingAdd(box.px, box.cx), WrappingAdd(box.py, box.cy)};
}

// The path is relative to the window's element: id 2 with u"a/b" looks up
// "Config/WindowParam/UI_SYSTEM/a/b". The value is 0 after a failure, and also after a success
// when the element has no number, so the return value has to be checked.
bool GetWindowParamInt(int32_t* value, WindowParamId id, const char16_t* path) {
    *value = 0;
    if (!path) return false;
    const std::u16string_view window = WindowParamDoc::WindowName(id);
    if (window.empty()) return false;
    std::u16string full = u"Config/WindowParam/";
    full.append(window).append(u"/").append(path);
    const TiXmlElement* element = WindowParamDoc::Instance().FindElement(full.c_str());
    if (!element) return false;
    *value = TextToInt(element->GetText());
    return true;
}

platform::Point ClampPlaceToArea(int32_t x, int32_t y, int32_t width, int32_t height, const platform::Rect& area) {
    // Works in 64 bits so that start plus size cannot overflow. In an area from 0 to 800, a size
    // of 200 moves a start of 700 to 600 and a start of -50 to 0. An empty area leaves the start
    // alone.
    const auto clampAxis = [](int64_t start, int64_t size, int64_t low, int64_t high) {
        if (high <= low) return start;
        // Tested before the far edge: with a size of 1000 in 0 to 800, high - size would put the
        // start at -200, whereas this keeps the near edge in view.
        if (size >= high - low || start < low) return low;
        if (start + size > high) return high - size;
        return start;
    };
    return platform::Point{static_cast<int32_t>(clampAxis(x, std::max(width, 0), area.left, area.right)),
                           static_cast<int32_t>(clampAxis(y, std::max(height, 0), area.top, area.bottom))};
}

namespace {
// Holds raw pointers without owning them. The constructors add and the destructor removes, which
// keeps the entries pointing at living placements.
std::vector<WindowPlacement*>& LivePlacements() {
    static std::vector<WindowPlacement*> placements;
    return placements;
}

bool IsOnDesktop(const vanta::CCtrlBase* window) {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || window == nullptr) return false;
    // Compared by address first: a tracked window that has gone is never read.
    for (const vanta::CCtrlBase* child = desktop->firstChild; child != nullptr; child = child->nextSibling) {
        // A direct child of the desktop is what counts; a window nested deeper is treated as not
        // open.
        if (child == window) return child->IsCreated();
    }
    return false;
}
}  // namespace

// Keeps in initial_ which starting value was chosen, -1 or kUnread, because Forget restores it and
// OpenRect tests it. It is copied from x, so x has to be declared before it in the class.
WindowPlacement::WindowPlacement(std::string section, bool centredByDefault)
    : x(centredByDefault ? -1 : kUnread),
      y(centredByDefault ? -1 : kUnread),
      section_(std::move(section)),
      initial_(x) {
    LivePlacements().push_back(this);
}

// Written out because the copy must list its own address; a defaulted one would copy the members
// but be passed over by WriteOpenPlaces. The copy tracks the same window and carries the same
// writer as the original.
WindowPlacement::WindowPlacement(const WindowPlacement& other)
    : x(other.x),
      y(other.y),
      width(other.width),
      height(other.height),
      section_(other.section_),
      initial_(other.initial_),
      keepsSize_(other.keepsSize_),
      rightAnchored_(other.rightAnchored_),
      window_(other.window_),
      writeOpen_(other.writeOpen_) {
    LivePlacements().push_back(this);
}

WindowPlacement::~WindowPlacement() { std::erase(LivePlacements(), this); }

// Does nothing once a place is held, so a position moved during the session is not overwritten by
// the settings. An empty section means the place is not saved at all, and the defaults are taken.
void WindowPlacement::Read(int32_t defaultX, int32_t defaultY) {
    if (!Unread()) return;
    x = section_.empty() ? defaultX : ReadSettingInt(section_.c_str(), "px", defaultX);
    y = section_.empty() ? defaultY : ReadSettingInt(section_.c_str(), "py", defaultY);
}

void WindowPlacement::Write(int32_t left, int32_t top) const {
    if (section_.empty()) return;
    WriteSettingInt(section_.c_str(), "px", left);
    WriteSettingInt(section_.c_str(), "py", top);
}

void WindowPlacement::ReadSize(int32_t defaultWidth, int32_t defaultHeight) {
    // Set ahead of the early return, so that WriteOpenPlaces saves the size even when it was
    // already known.
    keepsSize_ = true;
    if (!SizeUnread()) return;
    width = section_.empty() ? defaultWidth : ReadSettingInt(section_.c_str(), "cx", defaultWidth);
    height = section_.empty() ? defaultHeight : ReadSettingInt(section_.c_str(), "cy", defaultHeight);
}

void WindowPlacement::RememberSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    WriteSize();
}

// Changes memory alone, unlike RememberSize; the size reaches the settings with a later WriteSize
// or WriteOpenPlaces.
void WindowPlacement::KeepSize(int32_t newWidth, int32_t newHeight) {
    keepsSize_ = true;
    width = newWidth;
    height = newHeight;
}

void WindowPlacement::WriteSize() const {
    if (section_.empty()) return;
    WriteSettingInt(section_.c_str(), "cx", width);
    WriteSettingInt(section_.c_str(), "cy", height);
}

// For a placement that starts centred, -1 replaces the box's position as the default for both
// axes; the size comes from the box either way.
platform::Rect WindowPlacement::OpenRect(const LayoutBox& base) {
    const bool centred = initial_ == -1;
    return OpenRect(centred ? -1 : base.px, centred ? -1 : base.py, base.cx, base.cy);
}

platform::Rect WindowPlacement::OpenRect(int32_t defaultX, int32_t defaultY, int32_t windowWidth,
                                         int32_t windowHeight) {
    // Reading and clamping both change x and y, so they have to come before the rectangle is made.
    // With a right anchor x is the right edge: x 800 and width 200 give a rectangle from 600 to
    // 800.
    Read(defaultX, defaultY);
    ClampToDesktop(windowWidth, windowHeight);
    const int32_t left = rightAnchored_ ? WrappingAdd(x, -windowWidth) : x;
    return platform::Rect{left, y, WrappingAdd(left, windowWidth), WrappingAdd(y, windowHeight)};
}

void WindowPlacement::ClampToDesktop(int32_t windowWidth, int32_t windowHeight) {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    // Centred and unread places hold markers rather than coordinates, and clamping would turn them
    // into real positions.
    if (desktop == nullptr || Centred() || Unread()) return;
    const int32_t left = rightAnchored_ ? WrappingAdd(x, -windowWidth) : x;
    const platform::Point place = ClampPlaceToArea(left, y, windowWidth, windowHeight, desktop->rect);
    // Clamping works on the left edge, so a right anchor is converted there and back: on a desktop
    // from 0 to 800, a right edge of 900 with width 200 has left 700, which becomes 600, and x
    // ends at 800. The settings are not written here.
    x = rightAnchored_ ? place.x + windowWidth : place.x;
    y = place.y;
}

// For a right-anchored placement the first argument must be the right edge, because OpenRect
// subtracts the width from x.
void WindowPlacement::Remember(int32_t left, int32_t top) {
    x = left;
    y = top;
    Write(x, y);
}

// Resets memory alone; the values in the settings stay as they are.
void WindowPlacement::Forget() {
    x = y = initial_;
    width = height = kUnread;
}

// The window is not owned, and its pointer may outlive it until WriteOpenPlaces checks it. A null
// window drops the writer too.
void WindowPlacement::Track(const vanta::CCtrlBase* window, std::function<void()> writeOpen) {
    window_ = window;
    writeOpen_ = window != nullptr ? std::move(writeOpen) : nullptr;
}

void WindowPlacement::WriteOpenPlaces() {
    // Over a copy: a window's writer may make or drop places of its own.
    const std::vector<WindowPlacement*> places = LivePlacements();
    for (WindowPlacement* place : places) {
        // A writer called earlier in this loop may have destroyed this placement, so it must be
        // found in the live list before it is touched.
        if (std::find(LivePlacements().begin(), LivePlacements().end(), place) == LivePlacements().end()) continue;
        if (!IsOnDesktop(place->window_)) {
            // The window has closed: nothing is saved, and dropping the pointer keeps later passes
            // from comparing against an old address.
            place->Track(nullptr);
            continue;
        }
        if (place->writeOpen_) {
            // A writer takes over the whole save, so neither position nor size is written for it
            // below.
            place->writeOpen_();
            continue;
        }
        const vanta::CCtrlBase& window = *place->window_;
        // Saves the edge that OpenRect will read back: a right-anchored window from 600 to 800
        // stores 800.
        place->Remember(place->rightAnchored_ ? window.rect.right : window.rect.left, window.rect.top);
        if (place->keepsSize_) place->RememberSize(window.Width(), window.Height());
    }
}
