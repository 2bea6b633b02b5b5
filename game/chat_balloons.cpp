/*
 * Keeps the list of live balloons and panels and feeds the chat log. ShowChatBalloon decides
 * whether a line may show, fills the speaker's record with text, size, colour and expiry, and logs
 * the line as a separate step. UpdateChatBalloons then drops expired records, moves the others
 * with their characters' heads and sorts by depth. Clock, font, desktop and character reads go
 * through the hooks, which DefaultBalloonHooks binds to the running game.
 */
#include "game/chat_balloons.h"

#include <algorithm>
#include <cstdlib>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/util/option_accessors.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/player.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint8_t kOwnPartnerPetKind = 23;
constexpr int32_t kMinWidth = 18;
constexpr int32_t kMargin = 16;
constexpr uint32_t kCharacterMs = 3000;
constexpr uint32_t kAnnouncementMs = 10000;
constexpr uint32_t kNoticeMs = 4500;
constexpr int32_t kAnnouncementChannel = -8;
constexpr uint32_t kPetKinds = 0x30 | 0x40000;

std::u16string g_lastLine;
int32_t g_lines = 0;

// Records are held by pointer, so a record keeps its address while the list grows or is sorted;
// the address is good until an update or a clear erases the record.
std::vector<std::unique_ptr<ChatBalloon>>& List() {
    static std::vector<std::unique_ptr<ChatBalloon>> list;
    return list;
}

const BalloonHooks& InstalledBalloonHooks() { return GetBalloonHooks(); }

bool IsPanel(int32_t id) { return id == kBalloonAnnouncement || id == kBalloonLargeAnnouncement || id == kBalloonNotice; }

std::u16string Replaced(std::u16string text, const std::u16string& with) {
    // The search resumes behind the inserted text, so the loop ends even if the replacement itself
    // contains "$R".
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + with.size())) {
        text.replace(at, 2, with);
    }
    return text;
}

// The log takes the text as one line, without breaks of either form: "a$Rb\nc" becomes "abc".
std::u16string LogText(const std::u16string& text) {
    std::u16string out = Replaced(text, u"");
    std::erase(out, u'\n');
    return out;
}

// Finds the speaker's record or appends a new one. The two announcement ids share a record, so an
// announcement of one size replaces one of the other. A new record starts with speakerId 0, which
// equals kBalloonAnnouncement, so the caller must set the id before the next lookup.
ChatBalloon* RecordFor(int32_t id) {
    for (auto& r : List()) {
        if (r->speakerId == id) return r.get();
        if ((id == kBalloonAnnouncement || id == kBalloonLargeAnnouncement) &&
            (r->speakerId == kBalloonAnnouncement || r->speakerId == kBalloonLargeAnnouncement)) {
            return r.get();
        }
    }
    auto record = std::make_unique<ChatBalloon>();
    // Frame variants are drawn once per record; a speaker who talks again before expiry keeps the
    // same ones.
    for (int32_t& v : record->frameVariants) v = InstalledBalloonHooks().frameVariant ? InstalledBalloonHooks().frameVariant() : std::rand() % 3;
    List().push_back(std::move(record));
    return List().back().get();
}

// Whether the speaker's line shows as a balloon; the party line's speaker
// becomes the member's character.
bool BalloonAllowed(int32_t& id, const char16_t* name, uint32_t& colour) {
    const SettingsBlock& settings = GetClientSettings().block;
    // The setting hides balloons over characters only; panels show whatever its value.
    if (!IsPanel(id) && settings.Balloon == 1) return false;
    if (name && id == kBalloonPartyLine) {
        const int32_t member = InstalledBalloonHooks().partyMemberObjectId ? InstalledBalloonHooks().partyMemberObjectId(name) : 0;
        // A party line without a live member gets no balloon, but the caller still logs it.
        if (member <= 0) return false;
        id = member;
        colour = kBalloonColourParty;
    }
    // Other negative ids are log channels without a body to hang a balloon on. A party line that
    // came without a name also ends here, as its id is still negative.
    if (id < 0 && !IsPanel(id)) return false;
    // Value 1 hides the balloons of all speakers with a kind bit in kPetKinds, 2 hides them except
    // for the own partner, and other values hide none.
    const int32_t blow = settings.OptionValues[36];
    if ((blow == 1 || blow == 2) && id > 0 && InstalledBalloonHooks().kindFlags && (InstalledBalloonHooks().kindFlags(id) & kPetKinds)) {
        return blow == 2 && InstalledBalloonHooks().isOwnPartner && InstalledBalloonHooks().isOwnPartner(id);
    }
    return true;
}

}  // namespace

BalloonHooks DefaultBalloonHooks() {
    BalloonHooks h;
    h.tick = [] { return platform::TimeGetTime(); };
    h.extent = [](const std::u16string& text, int32_t slot, int32_t wrap) {
        // Without a font the extent is 0 by 0, and ShowChatBalloon then raises the width to
        // kMinWidth.
        CdxTexFont* font = vanta::GetTexFont(slot);
        if (!font) return std::pair<int32_t, int32_t>{0, 0};
        const platform::Size size = font->GetWrappedExtent(text.c_str(), wrap);
        return std::pair<int32_t, int32_t>{size.cx, size.cy};
    };
    h.desktopRight = [] {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        return desktop ? desktop->GetAbsRect().right : 0;
    };
    h.charaExists = [](int32_t id) {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        return m && m->FindChara(id) != nullptr;
    };
    h.kindFlags = [](int32_t id) { return GetObjectKindFlags(id); };
    h.overheadPoint = [](int32_t id) {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        const CCharacter* chara = m ? m->FindChara(id) : nullptr;
        if (!chara) return std::array<float, 3>{0, 0, 0};
        const Vector3 p = CCharaMngForCli::OverheadScreenPos(*chara, 0.0f);
        return std::array<float, 3>{p.x, p.y, p.z};
    };
    // The first party member of that name whose character is a live player.
    h.partyMemberObjectId = [](const std::u16string& name) {
        const CCharaMngForCli* m = CCharaMngForCli::Get();
        if (!m) return 0;
        for (const MemberEntry& e : CPartyMng::GetInstance().Entries()) {
            if (e.name != name) continue;
            if (const CPlayer* player = m->FindPlayerByCharaId(e.charaId)) return player->GetObjectIdSigned();
        }
        return 0;
    };
    h.isOwnPartner = [](int32_t petId) {
        const CCharaMngForCli* m = CCharaMngForCli::Get();
        const auto* pet = m ? dynamic_cast<const CPet*>(m->FindPet(petId)) : nullptr;
        return pet && m->GetMyPlayer() && pet->GetOwnerId() == m->GetMyPlayerId() && pet->GetPetKind() == kOwnPartnerPetKind;
    };
    return h;
}

BalloonHooks& GetBalloonHooks() {
    static BalloonHooks hooks = DefaultBalloonHooks();
    return hooks;
}

int32_t ShowChatBalloon(int32_t speakerId, const std::u16string& text, int32_t log, const char16_t* name,
                        uint32_t duration) {
    // Empty lines leave before the last line and the count are touched.
    if (text.empty() || text[0] == u'\0') return 0;
    g_lastLine = text;
    ++g_lines;
    int32_t id = speakerId;
    uint32_t colour = kBalloonColourCharacter;
    // Taken from the id as passed in, so a party line is logged under its own channel even after
    // BalloonAllowed has turned id into the member's object id.
    int32_t channel = speakerId;
    if (BalloonAllowed(id, name, colour)) {
        ChatBalloon& r = *RecordFor(id);
        r.speakerId = id;
        // The break is put in before the cut, so "$R" costs one character of the 127, not two.
        r.text = Replaced(text, u"\n").substr(0, ChatBalloon::kTextChars);
        r.dead = 0;
        const bool large = id == kBalloonLargeAnnouncement;
        const auto [w, h] = InstalledBalloonHooks().extent ? InstalledBalloonHooks().extent(r.text, large ? 3 : 2, large ? 432 : 252)
                                           : std::pair<int32_t, int32_t>{0, 0};
        r.width = std::max(w, kMinWidth);
        r.height = h;
        const uint32_t now = InstalledBalloonHooks().tick ? InstalledBalloonHooks().tick() : 0;
        // Longer lines stay longer. With 100 ms per character, 20 characters last 2000 + 3000 =
        // 5000 ms over a character, 6500 ms as a notice and 12000 ms as an announcement.
        const uint32_t perChar = static_cast<uint32_t>(GetBalloonCharTime());
        const auto spoken = static_cast<uint32_t>(r.text.size()) * perChar;
        // An allowed id is either positive, a character, or one of the three panel ids, so the
        // else branch handles panels only.
        if (id > 0) {
            r.colour = colour;
            r.expiry = now + spoken + kCharacterMs;
        } else {
            r.colour = kBalloonColourAnnouncement;
            r.depth = 1.0f;
            r.expiry = now + spoken + (id == kBalloonNotice ? kNoticeMs : kAnnouncementMs);
            const int32_t right = InstalledBalloonHooks().desktopRight ? InstalledBalloonHooks().desktopRight() : 0;
            // Centred on the desktop: with right 1024 and a text of 100 by 12, left is 512 - 50 =
            // 462 and the frame runs from 446 to 578 across and from 4 to 48 down. It is set once
            // here, since the update leaves panels where they are.
            const int32_t left = right / 2 - r.width / 2;
            r.frame = {left - kMargin, 20 - kMargin, left + r.width + kMargin, 20 + r.height + kMargin};
            channel = kAnnouncementChannel;
        }
        // A given duration replaces the computed time entirely, reading time included.
        if (duration != 0) r.expiry = now + duration;
    }
    // Outside the balloon test, so lines whose balloon is switched off or refused still reach the
    // log.
    if (log) {
        const std::u16string line = LogText(text);
        if (name) {
            AppendChatLogLine(channel, name, line.c_str());
        } else {
            AddLogMessage(channel, line.c_str());
        }
    }
    return 0;
}

void UpdateChatBalloons() {
    const uint32_t now = InstalledBalloonHooks().tick ? InstalledBalloonHooks().tick() : 0;
    for (auto& r : List()) {
        // A record whose expiry equals the current tick lives for one more update. Dead records
        // are only marked here and erased after the loop, which keeps the iteration valid.
        if (r->expiry < now) {
            r->dead = 1;
            continue;
        }
        if (IsPanel(r->speakerId)) continue;
        // A missing hook counts as a character that is gone.
        if (!InstalledBalloonHooks().charaExists || !InstalledBalloonHooks().charaExists(r->speakerId)) {
            r->dead = 1;
            continue;
        }
        const std::array<float, 3> p = InstalledBalloonHooks().overheadPoint ? InstalledBalloonHooks().overheadPoint(r->speakerId)
                                                              : std::array<float, 3>{0, 0, 0};
        r->screenX = p[0];
        r->screenY = p[1];
        r->depth = p[2];
        // The text box sits kMargin above the head point. For a head at (400, 300) and a text of
        // 100 by 20, left is 350 and top is 264, and the frame becomes 334, 248, 466, 316. The
        // bottom takes the margin twice, so it ends 16 pixels below the head point.
        const int32_t left = static_cast<int32_t>(p[0]) - r->width / 2;
        const int32_t top = static_cast<int32_t>(p[1]) - r->height - kMargin;
        r->frame = {left - kMargin, top - kMargin, left + r->width + kMargin, top + r->height + kMargin + kMargin};
    }
    std::erase_if(List(), [](const std::unique_ptr<ChatBalloon>& r) { return r->dead != 0; });
    if (List().size() >= 2) {
        // Larger depth comes first. The stable sort keeps equal depths in their present order, so
        // such balloons don't swap places between updates.
        std::stable_sort(List().begin(), List().end(),
                         [](const auto& a, const auto& b) { return a->depth > b->depth; });
    }
}

// The line count is not reset here; it runs on across clears.
void ClearChatBalloons() {
    List().clear();
    g_lastLine.clear();
    ClearChatLogLines();
    ClearJobChatLogLines();
}

const std::vector<std::unique_ptr<ChatBalloon>>& ChatBalloonList() { return List(); }

const std::u16string& GetLastChatBalloonText() { return g_lastLine; }
int32_t GetChatBalloonCount() { return g_lines; }
