/*
 * Shows error texts in a message box, either the caller's own text or one looked up in the text
 * table by error code.
 */
#include "app/error_box.h"

#include <string>

#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "platform/os/message_box.h"

void ShowErrorBox(const char16_t* text) {
    platform::MessageBox(text ? text : u"", kCaption, platform::MB_TOPMOST | platform::MB_ICONERROR);
}

void ShowDirect3DError(int32_t code, const char16_t* text) {
    if (text) {
        ShowErrorBox(text);
        return;
    }
    std::u16string message;
    if (code == kE_FAIL) {
        message = LookupTextF("APP_ERR_PROBLEM");
    } else if (code == kErrNoDeviceInit || code == kErrNoDirect3DDevice || code == kErrNoWindowedDevice) {
        const char* detail = code == kErrNoDeviceInit       ? "DX_ERR_CANT_INIT"
                             : code == kErrNoDirect3DDevice ? "DX_ERR_CANT_FIND_D3D"
                                                            : "DX_ERR_RUN_16_OR_32_DM";
        // The three device codes share message 2 and differ in the detail below it; other codes go
        // into the key as signed decimals, so 5 looks up DX_ERRMSG_5.
        message = LookupTextF("DX_ERRMSG_%d", 2) + u"\n\n" + LookupTextF("%s", detail);
    } else {
        message = LookupTextF("DX_ERRMSG_%d", code);
    }
    ShowErrorBox(message.c_str());
}
