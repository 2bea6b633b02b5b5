/*
 * Builds a block of text table rows, each a key and its English text, for the labels, tooltips and
 * choice lists of a system options window. Two constant tables hold the wording: one lists option
 * rows with their tooltips, the other lists choices whose position gives their number. The public
 * function writes a few fixed rows, then walks both tables in order, and one helper gives every
 * row its form. Nothing is read from outside and no state is kept, so each call returns the same
 * text.
 */
#include "tools/system_option_samples.h"

#include <string_view>

namespace tools {

namespace {

// A row's label key, its label and, for rows with a value, its tooltip key and text.
struct SystemOptionRowText {
    // All four fields have the same type and are filled by position, so a swapped label and
    // tooltip would still compile and only show up in the output. They are views that own nothing,
    // which works here because they point at string literals that live as long as the program. A
    // row without a tooltip leaves tipKey and tip empty, and tipKey alone decides whether a
    // tooltip row is written.
    std::string_view key, label, tipKey, tip;
};

// Both keys are spelled out because their numbering differs. In the display rows the tooltip group
// is one lower than the label group: GAME_SYS_RENDER3_6 goes with GAME_SYS_TIP_D_2_6. In the
// control rows GAME_SYS_CTRL_n pairs with group 0 and GAME_SYS_CTRL2_n with group 1. The TAG rows
// are headings and have no tooltip. Array order sets only the order of the output rows; the
// numbers in the keys have gaps and jump about, so a key can't be worked out from a row's
// position.
constexpr SystemOptionRowText kSystemOptionRows[] = {
    // Display
    {"GAME_SYS_RENDER_TAG0", "Screen", "", ""},
    {"GAME_SYS_RENDER1_0", "Screen mode", "GAME_SYS_TIP_D_0_0", "Play in a window or on the full screen."},
    {"GAME_SYS_RENDER1_1", "Resolution", "GAME_SYS_TIP_D_0_1", "The size of the game's picture."},
    {"GAME_SYS_RENDER1_2", "Inactive window opacity", "GAME_SYS_TIP_D_0_2", "How solid the windows without the focus are."},
    {"GAME_SYS_RENDER1_3", "Active window opacity", "GAME_SYS_TIP_D_0_3", "How solid the window with the focus is."},
    {"GAME_SYS_RENDER1_4", "Shadows", "GAME_SYS_TIP_D_0_4", "How characters cast their shadows."},
    {"GAME_SYS_RENDER1_5", "Shadow range", "GAME_SYS_TIP_D_0_5", "How far away shadows are still drawn."},
    {"GAME_SYS_RENDER1_6", "Scenery range", "GAME_SYS_TIP_D_0_6", "How far away buildings and trees are drawn."},
    {"GAME_SYS_RENDER1_7", "Character range", "GAME_SYS_TIP_D_0_7", "How far away characters are drawn."},
    {"GAME_SYS_RENDER1_8", "Detail", "GAME_SYS_TIP_D_0_8", "The detail of the field's models."},
    {"GAME_SYS_RENDER1_9", "Minimap opacity", "GAME_SYS_TIP_D_0_9", "How solid the minimap is."},
    {"GAME_SYS_RENDER1_10", "Character outlines", "GAME_SYS_TIP_D_0_10", "A dark line around characters."},
    {"GAME_SYS_RENDER1_11", "Smoothing", "GAME_SYS_TIP_D_0_11", "Smooths the edges of the picture."},
    {"GAME_SYS_RENDER1_12", "Interface skin", "GAME_SYS_TIP_D_0_12", "The look of the windows."},
    {"GAME_SYS_RENDER3_1", "Chat log font", "GAME_SYS_TIP_D_2_1", "The size of the chat log's letters."},
    {"GAME_SYS_RENDER_TAG1", "Information", "", ""},
    {"GAME_SYS_RENDER2_0", "Speech balloons", "GAME_SYS_TIP_D_1_0", "Show what characters say over their heads."},
    {"GAME_SYS_RENDER2_1", "Balloon time", "GAME_SYS_TIP_D_1_1", "How long a speech balloon stays."},
    {"GAME_SYS_RENDER2_2", "Tooltips", "GAME_SYS_TIP_D_1_2", "Notes shown under the mouse pointer."},
    {"GAME_SYS_RENDER2_3", "Names", "GAME_SYS_TIP_D_1_3", "Which characters show their names."},
    {"GAME_SYS_RENDER2_4", "Health bars", "GAME_SYS_TIP_D_1_4", "Which characters show a health bar."},
    {"GAME_SYS_RENDER2_13", "Monster health bars", "GAME_SYS_TIP_D_1_13", "Which monsters show a health bar."},
    {"GAME_SYS_RENDER2_9", "Own HP bar", "GAME_SYS_TIP_D_1_9", "A health bar over your character."},
    {"GAME_SYS_RENDER2_10", "Own MP bar", "GAME_SYS_TIP_D_1_10", "A mana bar over your character."},
    {"GAME_SYS_RENDER2_11", "Own SP bar", "GAME_SYS_TIP_D_1_11", "A stamina bar over your character."},
    {"GAME_SYS_RENDER4_1", "Own EP bar", "GAME_SYS_TIP_D_3_1", "An energy bar over your character."},
    {"GAME_SYS_RENDER2_12", "Bar place", "GAME_SYS_TIP_D_1_12", "Where the bars stand."},
    {"GAME_SYS_RENDER2_5", "Golem shop notes", "GAME_SYS_TIP_D_1_5", "Which golem shops show their notes."},
    {"GAME_SYS_RENDER2_6", "Sign boards", "GAME_SYS_TIP_D_1_6", "Which players' sign boards are shown."},
    {"GAME_SYS_RENDER2_7", "Object sign boards", "GAME_SYS_TIP_D_1_7", "Which objects' sign boards are shown."},
    {"GAME_SYS_RENDER2_8", "Stall signs", "GAME_SYS_TIP_D_1_8", "Which stalls show their signs."},
    {"GAME_SYS_RENDER3_0", "Golems", "GAME_SYS_TIP_D_2_0", "How golems are drawn."},
    {"GAME_SYS_RENDER3_2", "Emblems", "GAME_SYS_TIP_D_2_2", "Group emblems over characters."},
    {"GAME_SYS_RENDER3_4", "Group names", "GAME_SYS_TIP_D_2_4", "Which group names are shown."},
    {"GAME_SYS_RENDER3_3", "Ring emblems", "GAME_SYS_TIP_D_2_3", "Which ring emblems are shown."},
    {"GAME_SYS_RENDER3_13", "Titles", "GAME_SYS_TIP_D_2_13", "Which characters show their titles."},
    {"GAME_SYS_RENDER_TAG3", "Partner", "", ""},
    {"GAME_SYS_RENDER4_12", "Partner balloons", "GAME_SYS_TIP_D_3_12", "Which partners speak in balloons."},
    {"GAME_SYS_RENDER4_13", "Partner talk log", "GAME_SYS_TIP_D_3_13", "Which partners' words go to the log."},
    {"GAME_SYS_RENDER4_16", "Partner trance", "GAME_SYS_TIP_D_3_16", "Which partners show their trance."},
    {"GAME_SYS_RENDER4_17", "Trance experience", "GAME_SYS_TIP_D_3_17", "The trance's experience gauge."},
    {"GAME_SYS_RENDER_TAG2", "Other", "", ""},
    {"GAME_SYS_RENDER3_6", "Frame rate limit", "GAME_SYS_TIP_D_2_6", "The most pictures drawn in a second."},
    {"GAME_SYS_RENDER3_7", "Mipmaps", "GAME_SYS_TIP_D_2_7", "Smoother textures far away."},
    {"GAME_SYS_RENDER3_8", "Software cursor", "GAME_SYS_TIP_D_2_8", "The game draws the mouse pointer itself."},
    {"GAME_SYS_RENDER3_9", "Garden ropes", "GAME_SYS_TIP_D_2_9", "The ropes around gardens."},
    {"GAME_SYS_RENDER3_10", "Screen shake", "GAME_SYS_TIP_D_2_10", "The picture shakes with heavy blows."},
    {"GAME_SYS_RENDER3_11", "Weapons at rest", "GAME_SYS_TIP_D_2_11", "Weapons shown while not fighting."},
    {"GAME_SYS_RENDER4_7", "Simple models", "GAME_SYS_TIP_D_3_7", "Plain models for crowded places."},
    {"GAME_SYS_RENDER3_12", "Try-on buttons", "GAME_SYS_TIP_D_2_12", "Try-on buttons in the shop lists."},
    {"GAME_SYS_RENDER4_0", "Screen distortion", "GAME_SYS_TIP_D_3_0", "Heat and water distort the picture."},
    {"GAME_SYS_RENDER4_2", "Event guide", "GAME_SYS_TIP_D_3_2", "The arrow that leads to events."},
    {"GAME_SYS_RENDER4_3", "NPC portraits", "GAME_SYS_TIP_D_3_3", "Portraits beside NPC talk."},
    {"GAME_SYS_RENDER4_4", "Talk window frame", "GAME_SYS_TIP_D_3_4", "The frame of the NPC talk window."},
    {"GAME_SYS_RENDER4_6", "Simple AI drawing", "GAME_SYS_TIP_D_3_6", "Plain drawing of computer players."},
    {"GAME_SYS_RENDER4_11", "Loading scene", "GAME_SYS_TIP_D_3_11", "A scene while a map loads."},
    {"GAME_SYS_RENDER4_15", "Background loading", "GAME_SYS_TIP_D_3_15", "Load characters while playing."},
    {"GAME_SYS_RENDER4_18", "Emotion preview", "GAME_SYS_TIP_D_3_18", "Preview an emotion before using it."},
    // Control
    {"GAME_SYS_CONTROL_TAG0", "Camera", "", ""},
    {"GAME_SYS_CTRL_0", "Target lock", "GAME_SYS_TIP_O_0_0", "What a click on a monster locks on."},
    {"GAME_SYS_CTRL_1", "Camera type", "GAME_SYS_TIP_O_0_1", "How the camera follows you."},
    {"GAME_SYS_CTRL_2", "Camera reset", "GAME_SYS_TIP_O_0_2", "When the camera turns back behind you."},
    {"GAME_SYS_CTRL2_4", "Face the character", "GAME_SYS_TIP_O_1_4", "The camera looks at your face."},
    {"GAME_SYS_CTRL_11", "Classic camera", "GAME_SYS_TIP_O_0_11", "The camera of earlier versions."},
    {"GAME_SYS_CTRL_14", "Macro copy", "GAME_SYS_TIP_O_0_14", "Ctrl+C copies in macros."},
    {"GAME_SYS_CTRL_15", "Macro cut", "GAME_SYS_TIP_O_0_15", "Ctrl+X cuts in macros."},
    {"GAME_SYS_CONTROL_TAG1", "Windows", "", ""},
    {"GAME_SYS_CTRL_3", "Whisper window", "GAME_SYS_TIP_O_0_3", "A window opens for each whisper."},
    {"GAME_SYS_CTRL_4", "Window snapping", "GAME_SYS_TIP_O_0_4", "Windows snap to each other's edges."},
    {"GAME_SYS_CTRL_7", "Window positions", "GAME_SYS_TIP_O_0_7", "Puts every window back in its place."},
    {"GAME_SYS_CTRL_8", "Character menu place", "GAME_SYS_TIP_O_0_8", "Where a character's menu opens."},
    {"GAME_SYS_CTRL_9", "Character menu", "GAME_SYS_TIP_O_0_9", "How a character's menu opens."},
    {"GAME_SYS_CTRL2_0", "Party member window", "GAME_SYS_TIP_O_1_0", "Show the party members' window."},
    {"GAME_SYS_CTRL2_1", "Chat room window", "GAME_SYS_TIP_O_1_1", "Open chat rooms on their own."},
    {"GAME_SYS_CTRL2_2", "Continue window", "GAME_SYS_TIP_O_1_2", "Ask before leaving a dungeon."},
    {"GAME_SYS_CONTROL_TAG2", "Mouse", "", ""},
    {"GAME_SYS_CTRL_5", "Walk on click", "GAME_SYS_TIP_O_0_5", "A click on the ground walks there."},
    {"GAME_SYS_CTRL_6", "Pointer snap", "GAME_SYS_TIP_O_0_6", "The pointer jumps to the default button."},
    {"GAME_SYS_CTRL_10", "Hybrid control", "GAME_SYS_TIP_O_0_10", "Walk with the keys and the mouse."},
    {"GAME_SYS_CTRL_12", "Drop by dragging", "GAME_SYS_TIP_O_0_12", "Drag an item out of a window to drop it."},
    {"GAME_SYS_CTRL_16", "Transform notes", "GAME_SYS_TIP_O_0_16", "Notes while transformed."},
    {"GAME_SYS_CONTROL_TAG3", "Chat", "", ""},
    {"GAME_SYS_CTRL2_3", "Job chat log", "GAME_SYS_TIP_O_1_3", "Keep a log of the job chat."},
    {"GAME_SYS_CTRL_13", "Partner chat", "GAME_SYS_TIP_O_0_13", "Talk with partners in the chat."},
    {"GAME_SYS_CTRL_17", "New chat window", "GAME_SYS_TIP_O_0_17", "Always open a new partner chat."},
    {"GAME_SYS_CTRL_18", "Chat pops up", "GAME_SYS_TIP_O_0_18", "Partner chat opens by itself."},
    // Sound
    {"GAME_SYS_SND_0", "Sound effects", "GAME_SYS_TIP_S_0_0", "Play the sound effects."},
    {"GAME_SYS_SND_2", "Effect volume", "GAME_SYS_TIP_S_0_2", "How loud the sound effects are."},
    {"GAME_SYS_SND_1", "Music", "GAME_SYS_TIP_S_0_1", "Play the music."},
    {"GAME_SYS_SND_3", "Music volume", "GAME_SYS_TIP_S_0_3", "How loud the music is."},
    {"GAME_SYS_SND_4", "Voices", "GAME_SYS_TIP_S_0_4", "Play the characters' voices."},
    {"GAME_SYS_SND_5", "Voice volume", "GAME_SYS_TIP_S_0_5", "How loud the voices are."},
    // Social posting
    {"GAME_SYS_SNS_0", "Posting", "GAME_SYS_TIP_SNS_0_0", "Post pictures of the game."},
    {"GAME_SYS_SNS_1", "Posting warning", "GAME_SYS_TIP_SNS_0_1", "Warn before a picture is posted."},
    {"GAME_SYS_SNS_2", "In posted pictures:", "GAME_SYS_TIP_SNS_0_2", "What a posted picture shows."},
    {"GAME_SYS_SNS_3", "Own character", "GAME_SYS_TIP_SNS_0_3", "Your character in the picture."},
    {"GAME_SYS_SNS_4", "Chat", "GAME_SYS_TIP_SNS_0_4", "Chat balloons in the picture."},
    {"GAME_SYS_SNS_5", "Stalls", "GAME_SYS_TIP_SNS_0_5", "Stall signs in the picture."},
    {"GAME_SYS_SNS_6", "Golem shops", "GAME_SYS_TIP_SNS_0_6", "Golem shop notes in the picture."},
    {"GAME_SYS_SNS_7", "Sign boards", "GAME_SYS_TIP_SNS_0_7", "Sign boards in the picture."},
    {"GAME_SYS_SNS_8", "Rings", "GAME_SYS_TIP_SNS_0_8", "Ring names in the picture."},
    {"GAME_SYS_SNS_9", "Windows", "GAME_SYS_TIP_SNS_0_9", "The windows in the picture."},
};

// The labels of the fixed choice lists, by list code; a row of an empty code
// has no fixed labels (built at run time, or none).
constexpr std::string_view kSystemOptionChoices[][4] = {
    {},                                       // 0: full-screen modes
    {"%dx%d %dbit", "%dx%d"},                 // 1: the label formats of the modes and of the window sizes
    {"Window", "Full screen"},                // 2
    {"None", "Simple", "Detailed"},           // 3
    {"On", "Off"},                            // 4
    {"Off", "Monsters", "All"},               // 5
    {"Behind", "Free"},                       // 6
    {"Default"},                              // 7
    {"All", "Party", "None"},                 // 8
    {"High", "Middle", "Low"},                // 9
    {"Off", "Low", "High"},                   // 10
    {"Short", "Normal", "Long"},              // 11
    {"On walking", "Never"},                  // 12
    {"All", "Party", "Own"},                  // 13
    {"Off", "On"},                            // 14
    {"Hide", "Show"},                         // 15
    {"Off", "OK button", "Every box"},        // 16
    {},                                       // 17: skins
    {"Over the head", "Under the feet"},      // 18
    {"Full", "Simple", "Shadow", "Hidden"},   // 19
    {"Normal", "Large", "Small"},             // 20
    {"All", "Own group", "None"},             // 21
    {"Own ring", "All", "None"},              // 22
    {"At the pointer", "At the character"},   // 23
    {"Right click", "Left click"},            // 24
    {},                                       // 25
    {"None", "30 a second", "60 a second"},   // 26
    {"All", "Near", "None"},                  // 27
    {"Off", "On"},                            // 28
    {"Off", "On"},                            // 29
    {"All", "Own", "None"},                   // 30
    {"All", "Targeted", "None"},              // 31
};

// Adds one row to the end of out and leaves what is already there untouched. Both views are copied
// into out during the call, so a caller may pass a temporary string as the key. Nothing looks for
// duplicates: a key passed twice gives two rows.
void AppendTextRow(std::string& out, std::string_view key, std::string_view text) {
    // The key is written bare and the text in double quotes, closed by a carriage return and line
    // feed. GAME_SYS_TITLE with "System options" gives 14 + 2 + 14 + 3 = 33 characters. Nothing is
    // escaped, so a key must hold no comma, and a text must hold no double quote or line break.
    // Apostrophes, as in "game's", go through unchanged.
    out.append(key).append(",\"").append(text).append("\"\r\n");
}

}  // namespace

// Collects the rows in three steps: fixed texts, option rows with their tooltips, then choice
// labels with keys made from their place in the table. No heading line is written, so the result
// is rows only. A new option needs just an entry in the row table, and a new choice list just an
// entry at the end of the choice table; the loops pick up both.
std::string SystemOptionSampleTexts() {
    std::string out;
    // These three texts are written by hand rather than through the row table. None of them has a
    // tooltip, not even the "Quality" label, whose key otherwise looks like those of the display
    // options.
    AppendTextRow(out, "GAME_SYS_TITLE", "System options");
    AppendTextRow(out, "GAME_SYS_RENDER0_0", "Quality");
    AppendTextRow(out, "GAME_SYS_CANT_MODIFY_RESOLVE_IN_THEATER", "The screen cannot change in the theater.");
    // Each entry gives its label row first and its tooltip row straight after. The output of this
    // loop thus starts with GAME_SYS_RENDER_TAG0, which has a label only, then GAME_SYS_RENDER1_0
    // followed by GAME_SYS_TIP_D_0_0.
    for (const SystemOptionRowText& row : kSystemOptionRows) {
        AppendTextRow(out, row.key, row.label);
        // Headings have an empty tipKey. Without this test each of them would add a row with no
        // key and an empty text, and all those rows would share the same empty key.
        if (!row.tipKey.empty()) AppendTextRow(out, row.tipKey, row.tip);
    }
    // Counts along with the loop below, which gives no index of its own. It must start at 0 and
    // move once per list to match the numbers noted beside the choice table.
    int code = 0;
    for (const auto& labels : kSystemOptionChoices) {
        // Unused places in a list are empty views, so the first empty label ends it; a gap in the
        // middle would hide the labels after it. The bound of 4 is tested first and is needed for
        // full lists such as 19, which have no empty place to stop at. List 2 writes items 0 and 1
        // and stops at 2, while list 0 writes nothing.
        for (int item = 0; item < 4 && !labels[item].empty(); ++item) {
            // The key joins the list's code and the item's place, both counted from 0: "Full
            // screen" in list 2 becomes GAME_SYS_TYPE_2_1. Labels are appended as plain data, so
            // the %d marks in list 1 reach the output as they stand.
            AppendTextRow(out, "GAME_SYS_TYPE_" + std::to_string(code) + "_" + std::to_string(item), labels[item]);
        }
        // Moves on for empty lists too. Lists 17 and 25 write no rows but still use up their
        // numbers, which keeps list 26 at 26. For the same reason, putting a list in or taking one
        // out midway would renumber the keys of all later lists.
        ++code;
    }
    // The last row, GAME_SYS_TYPE_31_2 with "None", ends in a line break like the others, so more
    // rows can be appended directly after this text.
    return out;
}

}  // namespace tools
