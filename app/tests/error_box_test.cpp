/*
 * Checks which text, title and style ShowDirect3DError hands to the message box, using a small
 * text table and a backend that records the call in place of a real box.
 */
#include "app/error_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "platform/os/message_box.h"

namespace {

class LastBox : public platform::MessageBoxBackend {
public:
    // Keeps only the latest call and answers at once, so nothing waits for a user.
    int Show(std::u16string_view text, std::u16string_view title, uint32_t style) override {
        this->text = text;
        this->title = title;
        this->style = style;
        return platform::IDOK;
    }
    std::u16string text, title;
    uint32_t style = 0;
};

TEST(ShowDirect3DError, TextByCodeOrAsGiven) {
    const char csv[] =
        "APP_ERR_PROBLEM,\"Problem\"\r\nDX_ERRMSG_2,\"Init failed\"\r\nDX_ERR_CANT_INIT,\"No init\"\r\n"
        "DX_ERR_CANT_FIND_D3D,\"No D3D\"\r\nDX_ERR_RUN_16_OR_32_DM,\"Use 16 or 32 bits\"\r\n"
        "DX_ERRMSG_-2005530520,\"Device lost\"\r\n";
    // The size leaves out the terminating null, which is not part of the table.
    GetTextTable().Load(csv, sizeof csv - 1);
    LastBox box;
    // The backend is a local object, so it must be unset before the test returns.
    platform::SetMessageBoxBackend(&box);
    const struct {
        int32_t code;
        const char16_t* given;
        std::u16string expected;
    } cases[] = {
        {kE_FAIL, u"Given text", u"Given text"},
        {kE_FAIL, nullptr, u"Problem"},
        {kErrNoDeviceInit, nullptr, u"Init failed\n\nNo init"},
        {kErrNoDirect3DDevice, nullptr, u"Init failed\n\nNo D3D"},
        {kErrNoWindowedDevice, nullptr, u"Init failed\n\nUse 16 or 32 bits"},
        {static_cast<int32_t>(0x88760868u), nullptr, u"Device lost"},  // signed decimal key
        {-7, nullptr, u""},                                            // no text for the code
    };
    for (const auto& c : cases) {
        ShowDirect3DError(c.code, c.given);
        // For -7 the empty text replaces the previous case's text, so a box is shown even when no
        // text exists.
        EXPECT_EQ(box.text, c.expected) << c.code;
        EXPECT_EQ(box.title, kCaption);
        EXPECT_EQ(box.style, platform::MB_TOPMOST | platform::MB_ICONERROR);
    }
    platform::SetMessageBoxBackend(nullptr);
    GetTextTable().Clear();
}

}  // namespace
