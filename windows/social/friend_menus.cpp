/*
 * Pairs each right-click menu's text key with its command ids in one table and keeps the menus
 * built from it in a single shared set, which is filled once and then read by enum value.
 */
#include "windows/social/friend_menus.h"

#include "ui/framework/menu_texts.h"

namespace {

// In the order of FriendMenu.
const MenuDesc kMenus[] = {
    {"GAME_PARTY_LEADER_MEM_MENU_%d", {1102, 1101, 1108}},
    {"GAME_PARTY_LEADER_MENU_%d", {1105, 1106}},
    {"GAME_PARTY_MENU_MEMBER_%d", {1102, 1108}},
    {"GAME_PARTY_MENU_LEADER_%d", {1102, 1108}},
    {"GAME_PARTY_MENU_%d", {1100}},
    {"GAME_FRIEND_MENU_%d", {1102, 1103, 1101}},
    {"GAME_FRIEND_MENU2_%d", {1102, 1104, 1101}},
    {"GAME_FRIEND_STATE_%d", {1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099}},
    {"GAME_RING_MASTER_MENU_%d", {982, 1101, 1102, 1103}},
    {"GAME_RING_MASTER_MENU2_%d", {982, 1101, 1102, 1104}},
    {"GAME_RING_MENU_%d", {1106}},
    {"GAME_BLOCKLIST_LEADER_MENU_%d", {8410}},
    {"GAME_BOND_RELEASE_MENU_%d", {8415}},
    {"GAME_BOND_ALLRELEASE_MENU_%d", {8416}},
    {"GAME_RMENU_ABYSSTEAM_LEAVE", {8430}},
    {"GAME_RMENU_ABYSSTEAM_BREAK", {8431}},
    {"GAME_PARTNERPROTECT_LIST_MENU_%d", {8440}},
    {"GAME_PARTNERPROTECT_LIST_MENU_M_%d", {8441, 8440}},
    {"GAME_PARTNERPROTECT_LIST_MENU_OTHER_%d", {8442}},
};
constexpr size_t kMenuCount = static_cast<size_t>(FriendMenu::Count);
// Catches a row added to only one of the table and the enum, but not two rows swapped:
// FriendMenu::OwnState is 7 and must stay the eighth row.
static_assert(sizeof(kMenus) / sizeof(kMenus[0]) == kMenuCount);

MenuTextSet& Menus() {
    static MenuTextSet menus(kMenus);
    return menus;
}

}  // namespace

// Works on the same set GetFriendMenu reads, so references handed out refer to it.
void InitFriendMenuTexts() { Menus().Fill(); }

const MenuTexts& GetFriendMenu(FriendMenu menu) { return Menus()[static_cast<size_t>(menu)]; }
