/*
 * Builds the right-click menus as lists of text and command in one shared state and passes them to
 * the installed show routine. RightClickMenu picks a builder by the target's kind flags,
 * ShowSubMenu fills a second-level menu from its fixed table, and ShowPlacedFurnitureMenu offers
 * only the edit entries. They clear the old entries first and finish in Show, which reports false
 * for an empty menu. Game facts come through MenuQueries, so the answers must be installed before
 * a menu can open.
 */
#include "game/right_menus.h"

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "game/right_menu_texts.h"
#include "ui/framework/menu_texts.h"

namespace {

// The pet and golem masks hold two bits each, and either bit is enough for a match.
constexpr uint32_t kOwn = 0x1, kOther = 0x2, kMonster = 0x4, kNpc = 0x8, kPet = 0x30, kPartnerPet = 0x40000,
                   kGolem = 0xC0, kFurniture = 0x100, kCombatNpc = 1u << 21;

const MenuQueries& Q() { return GetMenuQueries(); }

// Calling an empty std::function throws, so an unset question yields a value-initialised answer
// instead: false, 0 or an array of false. Where 0 has a meaning of its own, the caller must choose
// another default.
template <class F, class... A>
auto Ask(const F& f, A&&... args) -> decltype(f(std::forward<A>(args)...)) {
    if (f) return f(std::forward<A>(args)...);
    return decltype(f(std::forward<A>(args)...))();
}

// The key is passed as an argument and not as the format, so a percent sign in it would not be
// interpreted.
std::u16string Text(const char* key) { return LookupTextF("%s", key); }

// Appends to the shared state it refers to, so entries keep the order of the calls and the caller
// must clear old ones first.
class Builder {
public:
    explicit Builder(RightMenuState& s) : s_(s) {}
    void Add(const char* key, int32_t command) { s_.items.push_back(RightMenuItem{Text(key), 82, command}); }
    void AddText(std::u16string text, int32_t command) { s_.items.push_back(RightMenuItem{std::move(text), 82, command}); }

private:
    RightMenuState& s_;
};

bool Show(int32_t target, int32_t kind) {
    RightMenuState& s = GetRightMenuState();
    // Target and kind are stored even when the menu turns out empty, so after a false result they
    // already belong to the new request.
    s.targetId = target;
    s.menuKind = kind;
    if (s.items.empty()) return false;
    if (Q().show) Q().show(s);
    return true;
}

void OwnMenu(Builder& b) {
    const int32_t form = Ask(Q().ownFormState);
    // Race 3 gets the form change in place of the possession lock menu, whatever its possession
    // flag says.
    if (form == 3) {
        b.Add("GAME_RMENU_FORMCHANGE", 171);
    } else if (!Ask(Q().ownPossessionFlag)) {
        b.Add("GAME_RMENU_POSSESS_LOCK_MENU", 102);
    }
    // Command 122 leads to the three ride places and 113 to the four possession places, so the
    // choice must follow the form the links were made in.
    if (Ask(Q().ownHasLinks)) b.Add("GAME_RMENU_POSSESS_REMOVE", form == 3 && Ask(Q().ownFormFlag) == 1 ? 122 : 113);
    const bool locked = Ask(Q().ownPossessionLock);
    if (locked) b.Add("GAME_RMENU_POSSESS_UNLOCK_MENU", 105);
    const int32_t party = Ask(Q().partyRole);
    if (party == 2) {
        b.Add("GAME_RMENU_PARTY_LLEAVE", 160);
        b.Add("GAME_RMENU_PARTY_CHGNAME", 161);
    } else if (party == 1) {
        b.Add("GAME_RMENU_PARTY_LEAVE", 159);
    }
    if (Ask(Q().ownHasBond)) b.Add("GAME_RMENU_LEAVE_BOND", 179);
    // The lock also hides the sit and sign board entries, so it is asked once and reused.
    if (!Ask(Q().ownSitting) && !locked) b.Add("GAME_SIT", 158);
    b.Add("GAME_RMENU_OPTION", 130);
    if (!locked) {
        if (Ask(Q().ownSignBoardShown)) {
            b.Add("GAME_RMENU_SIGNBOARD_CLOSE", 163);
        } else {
            b.Add("GAME_RMENU_SIGNBOARD", 162);
        }
    }
    const int32_t job = Ask(Q().ownJobId);
    if (job == 111 || job == 113 || job == 115 || job == 117) b.Add("GAME_RMENU_SETSTALL", 164);
    b.Add("GAME_RMENU_EMOTION", 174);
    b.Add("GAME_RMENU_RECRUIT_SETUP", 166);
    b.Add("GAME_RMENU_RECRUIT_COMMENT", 167);
    if (Ask(Q().ownOutOfBody)) b.Add("GAME_RMENU_RETURN_TO_REALBODY", 168);
    if (Ask(Q().ownInChatRoom)) b.Add("GAME_RMENU_CHATROOM_LEAVE", 169);
    b.Add("GAME_RMENU_STAMPNOTE", 173);
    // An unset question also answers 0, so this entry shows by default, whereas autorun stays
    // hidden until the world map question is installed.
    if (Ask(Q().recycleValue) == 0) b.Add("GAME_RMENU_RECYCLE", 175);
    b.Add("GAME_RMENU_MONSTERGUIDE", 189);
    b.Add("GAME_RMENU_MILITARYGAGE", 190);
    if (Ask(Q().mapKind) != 8 && Ask(Q().worldMapHasPosition)) b.Add("GAME_RMENU_AUTORUN", 191);
    // These two depend on the kind of the equipped item, not on a pet character being found in the
    // field.
    if (Ask(Q().petPlaceKind) == 88) {
        b.Add("GAME_RMENU_DISPDATA", 100);
        b.Add("GAME_RMENU_MYPARTNER_STATUS", 182);
    }
}

void OtherPlayerMenu(Builder& b, int32_t id) {
    const int32_t code = Ask(Q().formCode, id), flag = Ask(Q().formFlag, id);
    // While the own player possesses this target, the menu is just the information entry and one
    // way out: the ride places for race 3 in form 1, otherwise the unlock menu.
    if (Ask(Q().linkedToOwnByPossession, id)) {
        b.Add("GAME_RMENU_DISPDATA", 100);
        b.Add(code == 3 && flag == 1 ? "GAME_RMENU_POSSESS_UNLOCK" : "GAME_RMENU_POSSESS_UNLOCK_MENU",
              code == 3 && flag == 1 ? 122 : 105);
        return;
    }
    if (Ask(Q().canAccessNpc) && Ask(Q().stallOpen, id)) b.Add("GAME_RMENU_STALL", 165);
    b.Add("GAME_RMENU_DISPDATA", 100);
    const bool blocked = Ask(Q().nameBlocked, id);
    // Possessing the target's equipment needs an unblocked name, an own player who is not
    // possessing and is not of race 3, and a target not in form 1. Form 1 gets command 118, the
    // ride places, under the same text instead.
    if (flag != 1 && !blocked && !Ask(Q().ownPossessionFlag) && Ask(Q().ownFormState) != 3 && !(code == 3 && flag == 1)) {
        b.Add("GAME_RMENU_POSSESS_LOCK_OTHER", 108);
    }
    if (flag == 1) b.Add("GAME_RMENU_POSSESS_LOCK_OTHER", 118);
    b.Add("GAME_RMENU_TRADE", 101);
    b.Add("GAME_RMENU_FRIEND", 126);
    if (Ask(Q().canInviteParty, id)) b.Add("GAME_RMENU_INVITE_PARTY", 127);
    if (Ask(Q().canInviteRing, id)) b.Add("GAME_RMENU_INVITE_RING", 128);
    if (Ask(Q().bondInvite, id) == 1) {
        b.Add("GAME_RMENU_INVITE_BOND", 178);
    } else {
        // One identical entry is added per bond entry that names the target: a count of 2 gives
        // two, and 0 gives none.
        for (int32_t i = Ask(Q().bondLeaves, id); i > 0; --i) b.Add("GAME_RMENU_LEAVE_BOND", 179);
    }
    b.Add("GAME_RMENU_COPY_NAME", 129);
    b.Add("GAME_RMENU_GREET", 170);
    if (!blocked && Ask(Q().blockListHasRoom)) b.Add("GAME_RMENU_BLOCKLIST", 172);
    b.Add("GAME_RMENU_EQUIPDATA", 186);
}

// Shared by the live furniture menu and the menu of pieces not yet live. The two modes use
// different command numbers under the same texts, and castle removal is asked only once placement
// is allowed.
void EditEntries(Builder& b, int32_t id) {
    if (Ask(Q().gardenSetting)) {
        b.Add("GAME_RMENU_FURNITURE_REPLACE", 147);
        b.Add("GAME_RMENU_FURNITURE_REMOVE", 145);
    }
    if (Ask(Q().castleSetting) && Ask(Q().castlePlacementAllowed, id)) {
        b.Add("GAME_RMENU_FURNITURE_REPLACE", 177);
        if (Ask(Q().castleRemovalAllowed, id)) b.Add("GAME_RMENU_FURNITURE_REMOVE", 176);
    }
}

void FurnitureMenu(Builder& b, int32_t id) {
    if (!Ask(Q().furnitureLive, id)) return;
    // Ask is avoided here because its default of 0 would mean a free seat; an unset question must
    // give -1.
    const int32_t seat = Q().seatState ? Q().seatState(id) : -1;
    // Sitting down and getting off share command 157, so only the text differs. States 2 and -1
    // add nothing.
    if (seat == 1) b.Add("GAME_RMENU_FURNITURE_GETOFF", 157);
    if (seat == 0) b.Add("GAME_RMENU_FURNITURE_RIDE", 157);
    const bool setting = Ask(Q().castleSetting), role = Ask(Q().ringRole17);
    switch (Ask(Q().furnitureAccess, id)) {
        case 1: b.Add("GAME_RMENU_NPC_ACCESS", 146); break;
        case 2: b.Add("GAME_RMENU_RIDEPET_ACCESS", 146); break;
        case 3: {
            if (setting && role) b.Add("GAME_RMENU_FURNITURE_SET_BOOTH", 150);
            // Bits 4 and 8 are independent. Flags of 12 give buy, sell and the NPC entry, and the
            // stock entry too when setting mode and ring role both hold.
            const uint32_t flags = Ask(Q().expansionFlags, id);
            if (flags & 4) {
                b.Add("GAME_RMENU_FURNITURE_BOOTH_SHOP_BUY", 153);
                b.Add("GAME_RMENU_FURNITURE_BOOTH_SHOP_SELL", 154);
                if (setting && role) b.Add("GAME_RMENU_FURNITURE_BOOTH_SHOP_STOCK", 152);
            }
            if (flags & 8) b.Add("GAME_RMENU_FURNITURE_BOOTH_SHOP_NPC", 151);
            break;
        }
        case 4:
            b.Add("GAME_RMENU_FURNITURE_ATTRACTION_INFO", 155);
            if (setting && role && Ask(Q().attractionUnitState, id) == 2) {
                b.Add("GAME_RMENU_FURNITURE_ATTRACTION_FISHING", 156);
            }
            break;
        case 5: break;
        default: b.Add("GAME_RMENU_FURNITURE_ACCESS", 146); break;
    }
    EditEntries(b, id);
    // The entry offers the opposite of the current state. Furniture that is always passable has
    // nothing to switch and gets neither.
    if (!Ask(Q().alwaysPassable, id)) {
        if (Ask(Q().passThrough, id)) {
            b.Add("GAME_RMENU_FURNITURE_THROUGH_OFF", 148);
        } else {
            b.Add("GAME_RMENU_FURNITURE_THROUGH_ON", 149);
        }
    }
}

}  // namespace

RightMenuState& GetRightMenuState() {
    // Created on first use and shared by all menus, so opening a menu replaces the previous
    // entries, and references to it stay valid.
    static RightMenuState state;
    return state;
}

// Only the entries go; the target id and menu kind stay until the next Show.
void ClearRightMenu() { GetRightMenuState().items.clear(); }

MenuQueries& GetMenuQueries() {
    static MenuQueries queries;
    return queries;
}

bool RightClickMenu(int32_t id) {
    ClearRightMenu();
    if (!Ask(Q().ownExists) || !Ask(Q().targetExists, id)) return false;
    // Out of body, the player can still open their own menu, which holds the return entry 168, but
    // no other character's menu.
    const bool suppress = Ask(Q().ownOutOfBody);
    const uint32_t kinds = Ask(Q().kindFlags, id);
    Builder b(GetRightMenuState());
    // Flags may be combined, so the order of these tests decides: the first match builds the menu
    // and later kinds are ignored.
    if (kinds & kOwn) {
        OwnMenu(b);
    } else if (suppress) {
        return false;
    } else if (kinds & kOther) {
        OtherPlayerMenu(b, id);
    } else if (kinds & kMonster) {
        if (!Ask(Q().dataFlag29, id)) {
            b.Add("GAME_RMENU_DISPDATA", 100);
            b.Add("GAME_RMENU_MONSTERGUIDE", 189);
        }
    } else if (kinds & kNpc) {
        b.Add("GAME_RMENU_NPC_ACCESS", 143);
    } else if ((kinds & kPet) || ((kinds & kPartnerPet) && !Ask(Q().ownPartnerPet, id))) {
        b.Add("GAME_RMENU_DISPDATA", 100);
    } else if (kinds & kPartnerPet) {
        b.Add("GAME_RMENU_DISPDATA", 100);
        b.Add("GAME_RMENU_MYPARTNER_STATUS", 182);
        b.Add("GAME_RMENU_MYPARTNER_SIMPLE", 183);
        b.Add("GAME_RMENU_MYPARTNER_CUSTOM", 184);
        if (Ask(Q().partnerHasCustomTalk, id)) b.Add("GAME_RMENU_MYPARTNER_TALK", 185);
    } else if (kinds & kGolem) {
        const int32_t golem = Ask(Q().golemKind, id);
        if (golem == 0) b.Add("GAME_RMENU_GOLEM_ACCESS", 144);
        if (golem == 1) b.Add("GAME_RMENU_GOLEM_HOCK_ACCESS", 144);
    } else if (kinds & kFurniture) {
        FurnitureMenu(b, id);
    } else if (kinds & kCombatNpc) {
        // The removal entry borrows the furniture text but has its own command 196. With data flag
        // 29 set, the menu stays empty and does not open.
        if (!Ask(Q().dataFlag29, id)) {
            b.Add("GAME_RMENU_DISPDATA", 100);
            if (Ask(Q().combatNpcRemovable, id)) b.Add("GAME_RMENU_FURNITURE_REMOVE", 196);
        }
    }
    return Show(id, 0);
}

bool ShowPlacedFurnitureMenu(int32_t furnitureId) {
    ClearRightMenu();
    Builder b(GetRightMenuState());
    // Outside both setting modes no entry is added, so the result is false.
    EditEntries(b, furnitureId);
    return Show(furnitureId, 0);
}

bool ShowSubMenu(int32_t id, int32_t type) {
    ClearRightMenu();
    const MenuTexts* table = GetSubMenuTable(type);
    // An unknown type leaves before Show: the old entries are gone, but the target id and menu
    // kind are unchanged.
    if (!table) return false;
    Builder b(GetRightMenuState());
    auto add = [&](int32_t entry) { b.AddText(table->Text(entry), table->Command(entry)); };
    switch (type) {
        case 0:
        case 1:
            add(0);
            add(1);
            break;
        case 2: {
            const std::array<bool, 4> filled = Q().targetPlacesFilled ? Q().targetPlacesFilled(id) : std::array<bool, 4>{};
            for (int32_t i = 0; i < 4; ++i) {
                if (filled[static_cast<size_t>(i)]) add(i);
            }
            // Only this type explains an empty menu, with a log line; the others just return
            // false.
            if (GetRightMenuState().items.empty()) {
                AddLogMessage(-1, LookupTextF("%s", "GAME_RMENU_POSSESS_ERR_NOEQUIP").c_str());
            }
            break;
        }
        case 3: {
            const std::array<bool, 4> linked = Ask(Q().ownPossessionPlacesLinked);
            for (int32_t i = 0; i < 4; ++i) {
                if (linked[static_cast<size_t>(i)]) add(i);
            }
            break;
        }
        case 4:
            // All three ride places are offered without asking which are taken; the only condition
            // is a target of race 3 in form 1.
            if (Ask(Q().formCode, id) == 3 && Ask(Q().formFlag, id) == 1) {
                for (int32_t i = 0; i < 3; ++i) add(i);
            }
            break;
        case 5: {
            const std::array<bool, 3> linked = Ask(Q().ownRidePlacesLinked);
            for (int32_t i = 0; i < 3; ++i) {
                if (linked[static_cast<size_t>(i)]) add(i);
            }
            break;
        }
        // Only type 6 arrives here, since types outside 0 to 6 have no table and returned earlier.
        default: {
            // Ten option toggles: entry 2i when the option's bit is set, else 2i + 1.
            const uint32_t options = Ask(Q().playerOptionFlags);
            for (int32_t i = 0; i < 10; ++i) {
                // The options use bits 0 to 5 and 8 to 13, skipping 6 and 7. For i = 6 bit 8 is
                // tested: set gives entry 12 (command 180), clear gives entry 13 (command 181).
                const int32_t bit = i < 6 ? i : i + 2;
                add((options >> bit & 1u) ? 2 * i : 2 * i + 1);
            }
            break;
        }
    }
    return Show(id, 1);
}
