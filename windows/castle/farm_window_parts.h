#pragma once
// What the farm and fishing windows share: their layout parts and steps,
// statics and text buttons made from them, sprites drawn stretched, the
// confirmation box a window keeps open, and the farm's log lines.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"

// A window's layout in the window parameter document.
struct FarmLayout {
    int32_t id = 0;
    LayoutBox Box(const char16_t* part) const { return GetLayoutBox(id, part); }
    // The part's "CODE[@KEY='<key>']" value, 0 when absent.
    int32_t Step(const char16_t* part, const char* key) const;
};

// A static at the box moved by (-4, -4) and (dx, dy): font slot, alignment,
// colour and text.
void FarmStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const LayoutBox& box, int32_t dx, int32_t dy,
                int32_t font, uint32_t align, uint32_t colour, int32_t id, const std::u16string& text);
// A text button (font slot 1, white text) with the frame pictures from the sprite.
void FarmTextButton(CTextButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                    const std::u16string& text, int32_t frames);
// The sprite stretched into a screen rectangle; nothing for a missing sprite.
void FarmDrawSprite(int32_t sprite, const vanta::Rect& to);
// Whether the box is still one of the open boxes.
bool FarmBoxIsOpen(const CBaseMsgBox* box);
// Closes the box when it is still open.
void FarmCloseBox(CBaseMsgBox* box);
// A plain line of the log window with the text of a key.
void FarmLogKey(const char* key);
