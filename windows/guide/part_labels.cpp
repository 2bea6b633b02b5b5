/*
 * Finds a window's labels by part name and reads or sets their text, comparing names by content
 * and not by pointer. Reading takes the first match, even if hidden, while SetPartLabelText
 * updates every match.
 */
#include "windows/guide/part_labels.h"

#include <string_view>

PartLabel* FindPartLabel(std::span<PartLabel> labels, const char16_t* part) {
    for (PartLabel& label : labels) {
        if (std::u16string_view(label.part) == part) return &label;
    }
    return nullptr;
}

const std::u16string& PartLabelText(std::span<const PartLabel> labels, const char16_t* part, bool shownOnly) {
    // Static because a reference is returned; a local string would be gone before the caller reads
    // it.
    static const std::u16string kNone;
    for (const PartLabel& label : labels) {
        if (std::u16string_view(label.part) != part) continue;
        return !shownOnly || label.control.IsVisible() ? label.text : kNone;
    }
    return kNone;
}

void SetPartLabelText(std::span<PartLabel> labels, const char16_t* part, const std::u16string& text) {
    for (PartLabel& label : labels) {
        if (std::u16string_view(label.part) != part) continue;
        label.text = text;
        label.control.SetText(text.c_str());
    }
}
