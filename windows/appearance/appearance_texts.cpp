/*
 * Fills text fields by plain copying and builds buttons from a list of image ids.
 */
#include "windows/appearance/appearance_texts.h"

std::u16string FillTextFields(const std::u16string& format, std::initializer_list<std::u16string> values) {
    std::u16string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // Once the values run out, later fields stay as written: "%s of %d" with the single value
        // "A" gives "A of %d". Inserted text is not scanned again for fields.
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'd') && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out.substr(0, 255);
}

void CreateImageButton(vanta::CButton& button, uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* owner,
                       int32_t id, std::initializer_list<int32_t> images) {
    button.Create(style, rect, owner, id);
    const int32_t* i = images.begin();
    if (images.size() >= 3) button.SetImages(i[0], i[1], i[2]);
    if (images.size() >= 5) button.SetFocusAndDisabledImages(i[3], i[4]);
}
