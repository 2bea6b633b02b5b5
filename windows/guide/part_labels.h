#pragma once
// The statics a guide window keeps for its layout's text parts, each with
// the text it was last given. Main thread only.
#include <span>
#include <string>

#include "ui/toolkit/ctrl_button.h"

struct PartLabel {
    const char16_t* part;
    vanta::CStatic control;
    std::u16string text;
};

// The label of the part, nullptr when there is none.
PartLabel* FindPartLabel(std::span<PartLabel> labels, const char16_t* part);
// The text of the part's label; empty when there is none or, with shownOnly,
// while its static is hidden.
const std::u16string& PartLabelText(std::span<const PartLabel> labels, const char16_t* part, bool shownOnly);
// Gives the part's labels the text (kept and shown by their statics).
void SetPartLabelText(std::span<PartLabel> labels, const char16_t* part, const std::u16string& text);
