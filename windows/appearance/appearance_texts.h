#pragma once
// Small helpers the appearance windows share: texts of the text table with
// "%s" or "%d" fields filled (the text is never used as a format) and buttons made
// from their images.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ui/toolkit/ctrl_button.h"

// The "%s" and "%d" fields of the text filled in order with the given texts,
// at most 255 characters.
std::u16string FillTextFields(const std::u16string& format, std::initializer_list<std::u16string> values);
// A button with its images: normal, pressed, hover, focus, disabled.
void CreateImageButton(vanta::CButton& button, uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* owner,
                       int32_t id, std::initializer_list<int32_t> images);
