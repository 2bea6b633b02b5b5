#pragma once
// What the two visitor lists (the ancient arch's and the story field's) make
// and draw alike: the list of the party's names, its row tooltips, the OK
// and Cancel buttons and the bevel under the list. Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_list.h"

// The list at the rectangle: names in font slot 2 on black (light names on
// a see-through body could not be read), disabled (its rows are read, not
// chosen); each of the first rows gets a tooltip key of its own, the row
// height from the layout's LISTBOX "addy" code (16 when missing).
void CreateVisitorList(vanta::CListBox& list, vanta::CCtrlBase* owner, const vanta::Rect& r, int32_t listId,
                       WindowParamId layout, int32_t tipRows, int32_t firstTipKey);
// OK and Cancel with their normal, pressed, hover, focus and disabled pictures.
void CreateVisitorButtons(vanta::CButton& ok, const vanta::Rect& okRect, int32_t okId, vanta::CButton& cancel,
                          const vanta::Rect& cancelRect, int32_t cancelId, vanta::CCtrlBase* owner);
// The light bevel 2 pixels around the list, filled with the window's body
// colour (drawn before the window's parts).
void DrawVisitorListBevel(const vanta::CCtrlBase& owner, const vanta::CListBox& list, uint32_t fill);
// The text of a row, empty past the end.
std::u16string VisitorRowText(const vanta::CListBox& list, int32_t row);
