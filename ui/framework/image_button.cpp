/*
 * Creates the button first, then splits the five picture numbers, in array order, over its two
 * image setters.
 */
#include "ui/framework/image_button.h"

void CreateImageButton(vanta::CButton& button, uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent,
                       int32_t id, const std::array<int32_t, 5>& images) {
    button.Create(style, rect, parent, id);
    button.SetImages(images[0], images[1], images[2]);
    button.SetFocusAndDisabledImages(images[3], images[4]);
}
