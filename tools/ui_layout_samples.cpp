/*
 * Holds a small set of linked interface documents as text constants and writes them below a given
 * root. The documents refer to each other by name: the lists name a file and the entries in it,
 * the layout's controls name pieces from the parts document, and the animations share the layout's
 * coordinates. SampleUiLayoutDocuments pairs each text with its file name, and
 * WriteUiLayoutSamples writes whatever that function returns, so a new document needs adding only
 * there. Renaming an entry means changing each document that mentions it.
 */
#include "tools/ui_layout_samples.h"

#include "platform/os/file_system.h"
#include "tools/sample_data.h"

namespace tools {

namespace {

// Two image files; a nine-slice panel frame and the pieces of a button and a logo.
const char kParts[] =
    "{header (version int16[2] 1 0)}\n"
    "{image_list\n"
    " {image (name string[1] \"ui_common\")}\n"
    " {image (name string[1] \"ui_frame\")}\n"
    "}\n"
    "{parts_list\n"
    " {parts (name string[1] \"panel\") (image int32[1] 1) (rect int16[4] 0 0 64 64)"
    " (border int16[4] 8 8 8 8) (tiling int8[2] 1 1)}\n"
    " {parts (name string[1] \"button_normal\") (image int32[1] 0) (rect int16[4] 0 0 80 24)}\n"
    " {parts (name string[1] \"button_press\") (image int32[1] 0) (rect int16[4] 0 24 80 24)}\n"
    " {parts (name string[1] \"button_hover\") (image int32[1] 0) (rect int16[4] 0 48 80 24)}\n"
    " {parts (name string[1] \"logo\") (image int32[1] 0) (rect int16[4] 80 0 128 48)}\n"
    "}\n";

// The path must be the sample folder plus the file name used in SampleUiLayoutDocuments, and the
// item name must equal the name of the layout in kLayout.
const char kLayoutList[] =
    "{header (name string[1] \"layout_list\") (version int16[2] 1 0)}\n"
    "{file_list\n"
    " {file (name string[1] \"data/ui/layout.vra\")}\n"
    "}\n"
    "{item_list\n"
    " {item (name string[1] \"title_panel\") (index int32[1] 0)}\n"
    "}\n";

// A panel window with its frame, a logo, a title and a button.
const char kLayout[] =
    "{header (name string[1] \"layout_data\") (version int16[2] 1 0)}\n"
    "{layout (name string[1] \"title_panel\") (type string[1] \"WINDOW\") (rect int32[4] 100 80 240 160)\n"
    " {ctrl (name string[1] \"frame\") (type string[1] \"IMAGE\") (parts string[1] \"panel\")"
    " (rect int32[4] 0 0 240 160)}\n"
    " {ctrl (name string[1] \"logo\") (type string[1] \"IMAGE\") (parts string[1] \"logo\")"
    " (rect int32[4] 56 16 128 48)}\n"
    " {ctrl (name string[1] \"title\") (type string[1] \"LABEL\") (text string[1] \"Tarrowmere\")"
    " (text_color int32[1] -1) (rect int32[4] 20 72 200 20)}\n"
    " {ctrl (name string[1] \"ok\") (type string[1] \"BUTTON\") (normal string[1] \"button_normal\")"
    " (press string[1] \"button_press\") (hover string[1] \"button_hover\") (rect int32[4] 80 120 80 24)}\n"
    "}\n";

// Both items carry index 0 because file_list has a single entry and both animations live in that
// file. Their names must match those in kAnimations.
const char kAnimationList[] =
    "{header (name string[1] \"animation_list\") (version int16[2] 1 0)}\n"
    "{file_list\n"
    " {file (name string[1] \"data/ui/animation.vra\")}\n"
    "}\n"
    "{item_list\n"
    " {item (name string[1] \"title_panel_open\") (index int32[1] 0)}\n"
    " {item (name string[1] \"title_logo_pulse\") (index int32[1] 0)}\n"
    "}\n";

// The panel slides down 40 pixels and fades in over half a second (easing
// out); the logo pulses in size and towards gold, for ever.
const char kAnimations[] =
    "{header (name string[1] \"animation_data\") (version int16[2] 1 0)}\n"
    "{animation (name string[1] \"title_panel_open\")\n"
    " {keyframe (time float[1] 0) (type int8[1] 3) (pos int32[2] 100 40) (opacity float[1] 0)}\n"
    " {keyframe (time float[1] 0.5) (pos int32[2] 100 80) (opacity float[1] 1)}\n"
    "}\n"
    "{animation (name string[1] \"title_logo_pulse\") (loop int8[1] 1)\n"
    " {keyframe (time float[1] 0) (type int8[1] 4) (scale float[2] 1 1) (color int32[1] -1)}\n"
    " {keyframe (time float[1] 0.6) (type int8[1] 4) (scale float[2] 1.25 1.25) (color int32[1] -8192)}\n"
    " {keyframe (time float[1] 1.2) (scale float[2] 1 1) (color int32[1] -1)}\n"
    "}\n";

}  // namespace

// The names are bare file names; WriteUiLayoutSamples puts the folder in front. Those of the
// layout and the animations also appear, with the folder, inside the two list documents.
std::vector<std::pair<std::string, std::string>> SampleUiLayoutDocuments() {
    return {{"parts.vra", kParts},
            {"layout_list.vra", kLayoutList},
            {"layout.vra", kLayout},
            {"animation_list.vra", kAnimationList},
            {"animation.vra", kAnimations}};
}

// Returns false at the first failure and leaves the documents already written in place. The error
// pointer may be null, and on success its string is left untouched.
bool WriteUiLayoutSamples(const std::string& root, std::string* error) {
    const std::string folder = root + "/" + kUiLayoutSampleFolder;
    // The folder has to exist before the first file is written into it.
    if (!MakeDirectories(folder)) {
        if (error) *error = "cannot create " + folder;
        return false;
    }
    for (const auto& [name, text] : SampleUiLayoutDocuments()) {
        const std::string path = folder + "/" + name;
        // Each file is replaced as a unit, but the set is not: if the third write fails, the first
        // two are already new.
        if (!platform::WriteFileAtomically(path, text)) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace tools
