/*
 * Builds the list of selectable looks from the server's choices, reports the results of look
 * changes and puts new look values on the own character. The list and the window are singletons
 * shared by the handlers. The current look is read back from the character through
 * OwnLookOfPlayer, so the character has to be updated before the list is. A successful face, hair
 * or hair colour change asks for the look data again through a replaceable sender.
 */
#include "protocol/look_change.h"

#include <algorithm>
#include <optional>

#include "services/log/log_lines.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "core/text/text_table.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "chara/own_player.h"
#include "platform/os/clock.h"
#include "windows/appearance/look_change_extend.h"
#include "windows/appearance/look_change_list.h"
#include "windows/appearance/look_change_window.h"

namespace {

// The shared answer of the face, hair and hair colour changes.
int32_t OnExtendResult(uint8_t result, const char* successKey) {
    // The top bit is the sign of the byte: 0xFE is logged with the key ending in ERR-2. Values 1
    // to 127 show nothing and only end the pending state.
    if ((result & 0x80) != 0) {
        LogSystemLine(LookupTextF("GAME_LOOKCHGEXTENDMSG_ERR%d", static_cast<int8_t>(result)));
    } else if (result == 0) {
        LogSystemLine(LookupTextF("%s", successKey));
        // The data are requested whether or not the window is open; only the clean-up below
        // depends on it.
        LookDataRequestSender()();
        if (IsLookChangeWndOpen()) {
            CLookChangeWnd::Instance().ForgetMsgBoxes();
            CloseLookChgExtendWnd();
            CloseLookChgHairExtendWnd();
        }
    }
    // Reached on every path, so a refused change does not leave the list waiting.
    LookChangeList::Instance().extendPending = false;
    return 0;
}

}  // namespace

std::function<int32_t()>& LookDataRequestSender() {
    // Created on first use and returned by reference, so a caller can put another function in its
    // place. It must not be left empty: OnExtendResult calls it unchecked, and an empty
    // std::function throws.
    static std::function<int32_t()> sender = [] { return SendLookDataRequest(); };
    return sender;
}

namespace {

// The own character's look as the list's first entries take it.
std::optional<OwnLookCodes> OwnLookOfPlayer() {
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without an own character there is no look, and the callers skip the step that needs one.
    if (own == nullptr) return std::nullopt;
    const MyPlayerLook& look = own->Look();
    // The order is face, hair style, second hair style, hair colour, as OnLookValues assigns these
    // four fields.
    return OwnLookCodes{look.d, look.e, look.g, static_cast<int8_t>(look.f)};
}

}  // namespace

int32_t OnLookChoices(const RecordView<LookChoicesMsg>& msg) {
    using namespace look_change;
    LookChangeList& list = LookChangeList::Instance();
    // One time for all entries, so their limits count from the same moment.
    const uint32_t now = platform::TimeGetTime();
    // The reset has to come before the current look is added, or it would remove it again.
    list.Reset();
    if (const std::optional<OwnLookCodes> own = OwnLookOfPlayer()) list.AddCurrentLook(*own, now);
    const auto faces = msg.Get<Codes>(0);
    // The first argument is the group: 0 faces, 1 hair, 2 hair colours. Faces and colours have no
    // variant and no time limit, hence the two -1.
    for (int32_t i = 0; i < faces.count; ++i) list.AddEntry(0, static_cast<int16_t>(faces[i]), -1, -1, now);
    // The three hair arrays side by side: a place exists while any of them
    // has an entry there; a missing style is an empty place, a missing
    // variant the plain one, a missing time unlimited.
    const auto styles = msg.Get<Codes>(1);
    const auto variants = msg.Get<Codes>(2);
    const auto seconds = msg.Get<Prices>();
    const int32_t hairs = std::max({styles.count, variants.count, seconds.count});
    // With 3 styles, 2 variants and 1 time, the place at index 2 gets its style, variant -1 and
    // limit -1.
    for (int32_t i = 0; i < hairs; ++i) {
        const int16_t style = i < styles.count ? static_cast<int16_t>(styles[i]) : int16_t{-1};
        const int16_t variant = i < variants.count ? static_cast<int16_t>(variants[i]) : int16_t{-1};
        // The cast to int32_t comes before the widening, so 0xFFFFFFFF stays -1, the value for
        // unlimited, and does not become a huge number of seconds.
        const int64_t limit = i < seconds.count ? static_cast<int32_t>(seconds[i]) : -1;
        list.AddEntry(1, style, variant, limit, now);
    }
    const wire::ByteSpan colours = msg.Get<Fourth>();
    for (int32_t i = 0; i < colours.count; ++i) {
        list.AddEntry(2, static_cast<int8_t>(colours.data[i]), -1, -1, now);
    }
    OpenLookChangeWnd();
    return 0;
}

int32_t OnLookChangeResult(const RecordView<LookChangeResultMsg>& msg) {
    using namespace look_change;
    const uint8_t result = msg.Get<Result>();
    // Success closes the window; an error leaves it open and only logs a line. Values 1 to 127 are
    // ignored.
    if (result == 0) {
        CloseLookChangeWnd();
        LogSystemLine(LookupTextF("GAME_LOOKCHANGEWND_ERR0"));
    } else if ((result & 0x80) != 0) {
        LogSystemLine(LookupTextF("GAME_LOOKCHANGEWND_ERR%d", static_cast<int8_t>(result)));
    }
    return 0;
}

int32_t OnLookChgFaceExtendResult(const RecordView<FaceChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_FACE_ERR0");
}

int32_t OnLookChgHairExtendResult(const RecordView<HairChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_HAIR_ERR0");
}

int32_t OnLookChgHairColorExtendResult(const RecordView<HairColorChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_HAIRCOLOR_ERR0");
}

int32_t OnLookValues(const RecordView<LookValuesMsg>& msg) {
    // Without an own player the values are dropped and not kept for later.
    if (!OwnPlayerExists()) return 0;
    OwnPlayerValues& v = GetOwnPlayerValues();
    v.look1 = msg.Get<0>();
    v.look2 = msg.Get<1>();
    v.look3 = msg.Get<2>();
    v.look4 = msg.Get<3>();
    v.look5 = msg.Get<4>();
    // The own character wears the new look.
    if (CMyPlayerChara* own = OwnPlayerChara()) {
        // The numbering and the letters do not run in parallel: values 1, 2, 3 and 5 go to e, f, g
        // and d. Value 4 stays in the player values only.
        MyPlayerLook& look = own->Look();
        look.e = static_cast<int16_t>(v.look1);
        look.f = v.look2;
        look.g = static_cast<int16_t>(v.look3);
        look.d = static_cast<int16_t>(v.look5);
        CharaBaseInfo& info = own->GetBaseInfo();
        info.hairStyle = look.e;
        info.hairColour = static_cast<int8_t>(look.f);
        info.secondHairStyle = look.g;
        info.face = look.d;
        // Both calls come after the look and the base info are written, so that they work with the
        // new codes.
        own->RebuildParts();
        own->ReloadModel(0xFFFFFFFFu);
    }
    if (!IsLookChangeWndOpen()) return 0;
    CLookChangeWnd& window = CLookChangeWnd::Instance();
    window.ForgetMsgBoxes();
    // Reads the look just written to the character, so the list's current entry matches it before
    // the window is refreshed below.
    if (const std::optional<OwnLookCodes> own = OwnLookOfPlayer()) LookChangeList::Instance().SetCurrentLook(*own);
    window.ResetUnchangedLooks();
    window.RefreshPreview();
    window.RefreshList();
    CloseLookChgExtendWnd();
    CloseLookChgHairExtendWnd();
    return 0;
}
