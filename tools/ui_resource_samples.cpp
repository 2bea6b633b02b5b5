/*
 * Builds the window parameter XML in a single string. SampleWindowParamDocument opens the
 * document, appends the windows in kWindows, lets one function per feature append its own, and
 * then closes it. AppendSampleWindows is the shared step that turns nested tables of windows,
 * parts and integer keys into elements; feature code such as AppendTransformSampleWindows calls it
 * with its own tables. The string passed along by reference is the only state, so an appender must
 * run between the opening and the closing text.
 */
#include "tools/ui_resource_samples.h"


#include "tools/item_samples.h"
#include "tools/repair_samples.h"
#include "tools/transform_samples.h"
#include "tools/card_samples.h"
#include "tools/material_samples.h"
#include "tools/improve_samples.h"
#include "tools/knight_war_samples.h"
#include "tools/unit_setting_samples.h"
#include "tools/war_samples.h"
#include "tools/guide_samples.h"
#include "tools/login_samples.h"
#include "tools/skill_samples.h"
#include "tools/title_samples.h"
#include "tools/another_book_samples.h"
#include "tools/another_world_samples.h"
#include "tools/partner_protect_samples.h"
#include "tools/partner_samples.h"
#include "tools/status_samples.h"
#include "tools/farm_samples.h"
#include "tools/fish_samples.h"
#include "tools/garden_samples.h"
#include "tools/golem_samples.h"
#include "tools/appearance_samples.h"
#include "tools/mannequin_samples.h"
#include "tools/shop_samples.h"
#include "tools/event_samples.h"
#include "tools/minigame_samples.h"
#include "tools/social_samples.h"

namespace tools {

namespace {

// A few windows the client opens early, with the keys their code reads.
const std::initializer_list<SampleLayoutWindow> kWindows = {
    {"UI_DESKTOP",
     {{"SSMODEBTN", {{"py", 2}, {"newuitype", 126}}},
      {"CHGSHOPBTN", {{"py", 4}, {"cx", 96}, {"cy", 24}, {"fromscrright", 200}}},
      {"LOTOFVYRBTN", {{"py", 4}, {"cx", 96}, {"cy", 24}, {"fromscrright", 300}}}}},
    // The system options: 460 wide, so the value frames (55 to 30 from the
    // right edge) stand clear of the scroll bar at 436-452.
    {"UI_SYSTEM",
     {{"BASE", {{"px", 240}, {"py", 120}, {"cx", 460}, {"cy", 350}}}}},
    {"UI_CHOICE",
     {{"BASE", {{"px", 300}, {"py", 200}, {"cx", 280}, {"cy", 200}, {"addy", 20}}},
      {"LIST", {{"px", 8}, {"py", 28}, {"cx", 264}, {"cy", 140}}},
      {"SCBAR", {{"px", 256}, {"py", 28}, {"cx", 16}, {"cy", 140}}}}},
    {"UI_INPUT_STRING",
     {{"BASE", {{"px", 320}, {"py", 240}, {"cx", 300}, {"cy", 120}}},
      {"OKBTN", {{"px", 60}, {"py", 84}, {"cx", 80}, {"cy", 24}}},
      {"CANCELBTN", {{"px", 160}, {"py", 84}, {"cx", 80}, {"cy", 24}}}}},
    // The heads-up windows shown from game entry on.
    {"UI_SHORTCUT",
     {{"BASE", {{"px", 230}, {"py", 5}, {"cx", 530}, {"cy", 40}}},
      {"BASE2", {{"cx", 530}, {"cy", 38}}},
      {"BTN_ARROW", {{"px", 12}, {"py", 2}, {"cx", 14}, {"cy", 10}, {"addY", 26}}},
      {"BTN_MACRO", {{"px", 28}, {"py", 12}, {"cx", 12}, {"cy", 16}}},
      {"IMG_NUMBG", {{"px", 12}, {"py", 14}, {"cx", 14}, {"cy", 12}}}}},
    {"UI_MAINWIN", {{"BASE", {{"px", 5}, {"py", 5}, {"cx", 222}, {"cy", 198}}}}},
    {"UI_MAIN_WND",
     {{"BASE", {{"cx", 222}, {"cy", 198}}},
      {"PIC_FONT", {{"px", 8}, {"py", 24}, {"cx", 20}, {"cy", 10}, {"addX", 110}, {"addY", 26}}},
      {"IMG_GAUGE_SHORT", {{"px", 4}, {"py", 50}, {"cx", 90}, {"cy", 11}, {"addX", 110}}},
      {"IMG_GAUGE_LONG", {{"px", 4}, {"py", 76}, {"cx", 207}, {"cy", 11}, {"addY", 26}}},
      {"BTN_WINCHANGE", {{"px", 180}, {"py", 4}, {"cx", 16}, {"cy", 16}}},
      {"BTN_WINCHANGE_MIN", {{"px", 458}, {"py", 3}, {"cx", 16}, {"cy", 16}}},
      {"BTN_WINLOCK", {{"px", 198}, {"py", 4}, {"cx", 16}, {"cy", 16}}}}},
    {"UI_SHORTCUTTOOL_WND",
     {{"BASE", {{"px", 60}, {"py", 610}, {"cx", 56}, {"cy", 603}}},
      {"BASE_MIN", {{"px", 30}, {"py", 30}, {"cx", 24}, {"cy", 24}}},
      {"BTN_CHANGE", {{"px", 18}, {"py", 10}, {"cx", 20}, {"cy", 20}}},
      {"BTN_CHANGE_MIN", {{"px", 2}, {"py", 2}, {"cx", 20}, {"cy", 20}}},
      {"BTN_OPPOSITE", {{"px", 40}, {"py", 10}, {"cx", 12}, {"cy", 20}}},
      {"BTN_SHORTCUT", {{"px", 6}, {"py", 42}, {"cx", 44}, {"cy", 44}, {"addY", 47}}}}},
};

}  // namespace

// A new feature's windows join the document through one more call in this list. Nothing checks for
// a window name that is appended twice; both elements would end up in the text.
std::string SampleWindowParamDocument() {
    // Opens Config and WindowParam, which stay open through all the calls below; text appended
    // after the closing line would fall outside the document.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Config>\r\n <WindowParam>\r\n";
    // The windows shared by no single feature come first, and the order of the calls is the order
    // of the windows in the document.
    AppendSampleWindows(xml, kWindows);
    AppendLoginSampleWindows(xml);
    AppendStatusSampleWindows(xml);
    AppendSkillSampleWindows(xml);
    AppendTitleSampleWindows(xml);
    AppendItemSampleWindows(xml);
    AppendRepairSampleWindows(xml);
    AppendTransformSampleWindows(xml);
    AppendSocialSampleWindows(xml);
    AppendShopSampleWindows(xml);
    AppendGolemSampleWindows(xml);
    AppendGardenSampleWindows(xml);
    AppendFarmSampleWindows(xml);
    AppendFishSampleWindows(xml);
    AppendAppearanceSampleWindows(xml);
    AppendMannequinSampleWindows(xml);
    AppendGuideSampleWindows(xml);
    AppendPartnerSampleWindows(xml);
    AppendAnotherBookSampleWindows(xml);
    AppendAnotherWorldSampleWindows(xml);
    AppendPartnerProtectSampleWindows(xml);
    AppendMinigameSampleWindows(xml);
    AppendEventSampleWindows(xml);
    AppendCardSampleWindows(xml);
    AppendMaterialSampleWindows(xml);
    AppendImproveSampleWindows(xml);
    AppendWarSampleWindows(xml);
    AppendUnitSettingSampleWindows(xml);
    AppendKnightWarSampleWindows(xml);
    // Closes the two elements in the reverse order of their opening.
    return xml + " </WindowParam>\r\n</Config>\r\n";
}

// Writes each window as an element holding one line per part, in the order of the tables. The
// argument is only a view of arrays that a caller may have built just for this call, so it must
// not be kept after the function returns.
void AppendSampleWindows(std::string& xml, std::initializer_list<SampleLayoutWindow> windows) {
    for (const SampleLayoutWindow& window : windows) {
        // Window and part names become element names exactly as given, with no escaping, so they
        // must be valid XML names: no spaces and no leading digit.
        xml += std::string("  <") + window.name + ">\r\n";
        for (const SampleLayoutPart& part : window.parts) {
            xml += std::string("   <") + part.name + ">";
            // Each pair becomes a CODE element with the key as its KEY attribute and the number as
            // its text; the LIST part of UI_CHOICE yields four, the first with key px and text 8.
            // Negative values keep their sign, as with the py of -30 in the recycle window. Key
            // spelling is kept too, so addy and addY are different keys.
            for (const auto& [key, value] : part.keys) {
                xml += std::string("<CODE KEY=\"") + key + "\">" + std::to_string(value) + "</CODE>";
            }
            // Closes the part on the same line as its keys. A part without keys would still give
            // an empty element.
            xml += std::string("</") + part.name + ">\r\n";
        }
        xml += std::string("  </") + window.name + ">\r\n";
    }
}

}  // namespace tools
