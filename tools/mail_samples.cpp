/*
 * Supplies the mail, gift and notice board windows with text rows, window layouts and painted
 * sprites. The three public functions share no changing state and can be called in any order.
 * Texts come from a fixed table of key and value pairs, and layouts from a list handed to the
 * common window writer. Sprites are chosen by id: board page numbers first, then the envelope and
 * gift marks, then the labelled buttons, tabs and headings in kMailLabels.
 */
#include "tools/mail_samples.h"

#include <array>
#include <string>
#include <string_view>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Only the BASE part of each window is given here, with its position in px and py and its size in
// cx and cy.
const std::initializer_list<SampleLayoutWindow> kMailWindows = {
    {"UI_MAIL", {{"BASE", {{"px", 100}, {"py", 154}, {"cx", 606}, {"cy", 256}}}}},
    {"UI_MAIL_SEND", {{"BASE", {{"px", 140}, {"py", 180}, {"cx", 476}, {"cy", 244}}}}},
    {"UI_MAIL_READ", {{"BASE", {{"px", 180}, {"py", 200}, {"cx", 432}, {"cy", 250}}}}},
    {"UI_BBS", {{"BASE", {{"px", 150}, {"py", 120}, {"cx", 632}, {"cy", 440}}}}},
};

// One run of consecutive sprite ids that carry the same label: firstId up to firstId + count - 1.
// The count also selects the drawing style in PaintMailSprite, where 2 means a tab and 5 or more
// means a button with a disabled state. Runs must not overlap, because the first match is painted.
struct MailSpriteLabel {
    int32_t firstId;
    int32_t count;
    std::string_view label;
};
// Buttons come in five states (normal, pressed, hover, focus, disabled),
// tabs in two (normal, selected), headings and labels in one.
constexpr std::array<MailSpriteLabel, 22> kMailLabels = {{{743, 1, "FROM"},
                                                          {744, 1, "SUBJECT"},
                                                          {745, 1, "DATE"},
                                                          {746, 1, "TO"},
                                                          {747, 1, "MESSAGE"},
                                                          {628, 1, "FROM"},
                                                          {631, 1, "TO"},
                                                          {1755, 2, "RECEIVED"},
                                                          {1757, 2, "SENT"},
                                                          {1759, 2, "GIFTS"},
                                                          {1761, 5, "WRITE"},
                                                          {1766, 5, "-"},
                                                          {1771, 5, "DELETE"},
                                                          {1776, 5, "SEND"},
                                                          {1781, 5, "REPLY"},
                                                          {1787, 4, "FORWARD"},
                                                          {2099, 10, "RECEIVE"},
                                                          {877, 5, "CLOSE"},
                                                          {932, 5, "WRITE"},
                                                          {753, 1, "ROOM"},
                                                          {754, 1, "MEMBERS"},
                                                          {755, 1, "ABOUT"}}};

// An envelope (mail) or a tied box (gift) on a dark plate.
void PaintMailMark(const UiSpriteEntry& row, const PageFill& fill, bool gift) {
    fill(row.x, row.y, row.width, row.height, 0xE0202838);
    // The mark keeps 4 pixels free at the left and right and 3 at the top and bottom, so a 24 by
    // 16 sprite leaves 16 by 10.
    const int32_t x = row.x + 4, y = row.y + 3, w = row.width - 8, h = row.height - 6;
    fill(x, y, w, h, gift ? 0xFFC04040 : 0xFFF0E8D0);
    if (gift) {
        // Two bands, 3 pixels thick, cross in the middle; with w = 16 the upright one covers x + 7
        // to x + 9.
        fill(x + w / 2 - 1, y, 3, h, 0xFFF0D040);
        fill(x, y + h / 2 - 1, w, 3, 0xFFF0D040);
        return;
    }
    // The envelope flap: two strokes start in the upper corners and meet in the middle at about
    // half the height. With w = 16 and h = 10 the last step is i = 7, dy = 4, which fills columns
    // x + 7 and x + 8.
    for (int32_t i = 0; i < w / 2; ++i) {
        const int32_t dy = i * h / w;
        fill(x + i, y + dy, 1, 2, 0xFF806040);
        fill(x + w - 1 - i, y + dy, 1, 2, 0xFF806040);
    }
}

}  // namespace

std::string MailSampleTexts() {
    // Values are put between quotes without escaping, so none of them may contain a double quote.
    // Placeholders such as %s go out unchanged.
    static constexpr const char* kRows[][2] = {
        {"GAME_MAIL_TITLE", "Mail"},
        {"GAME_MAIL_SEND_TITLE", "Write a mail"},
        {"GAME_MAIL_GIFT_TITLE", "Gift"},
        {"GAME_MAIL_SAVE_0", "Keep a copy"},
        {"GAME_MAIL_SAVE_1", "Leave unread"},
        {"GAME_MAIL_SENDNAME_ADD_ERR", "A mail goes to ten names at most."},
        {"GAME_MAIL_STR_TOO_LONG", "The subject, the text or a name is too long."},
        {"GAME_MAIL_SEND_MIN_ERR", "A name is too short."},
        {"GAME_MAIL_SEND_NAME_ERR", "Enter the names to write to."},
        {"GAME_MAIL_NOT_FOUND_FILE", "The mail had no file of its own."},
        {"GAME_MAIL_CANT_OPEN_FILE", "The mail's file could not be removed."},
        {"GAME_MAIL_SERVER_NAME_1", "Realm"},
        {"GAME_MAIL_SERVER_FILE_NAME_0", "mail_0"},
        {"GAME_MAIL_SERVER_FILE_NAME_1", "mail_1"},
        {"GAME_GIFT_SERVER_FILE_NAME_0", "gift_0"},
        {"GAME_GIFT_SERVER_FILE_NAME_1", "gift_1"},
        {"GAME_GIFT_MSG_DELETE0", "Decline this gift? Its items go back."},
        {"GAME_GIFT_MSG_DELETE1", "Delete this gift from the list?"},
        {"GAME_SMSG_MAIL_SEND", "Your mail was sent."},
        {"GAME_SMSG_MAIL_SENDERR1", "%s could not be found; the mail was not sent."},
        {"GAME_SMSG_MAIL_SENDERR2", "%s cannot receive mail now."},
        {"GAME_SMSG_MAIL_SENDERR99", "The mail to %s was not sent."},
        {"GAME_SMSG_GIFT_SYSTEM_R_RESULT1", "The gift could not be received."},
        {"GAME_NGWORD_CAUTION", "(hidden: unsuitable words)"},
        {"MISC_DAY_0", "Sun"},
        {"MISC_DAY_1", "Mon"},
        {"MISC_DAY_2", "Tue"},
        {"MISC_DAY_3", "Wed"},
        {"MISC_DAY_4", "Thu"},
        {"MISC_DAY_5", "Fri"},
        {"MISC_DAY_6", "Sat"},
        {"GAME_BBS_TITLE", "Notice board"},
        {"GAME_BBS_INPUT_WND_TITLE", "Write a notice"},
        {"GAME_BBS_GOLD", "gold"},
        {"GAME_BBS_CONTRIBUTE_SUCCEED", "Your notice was pinned to the board."},
        {"GAME_BBS_CONTRIBUTE_FAILED", "The notice could not be pinned."},
        {"GAME_BBS_SHORT_MONEY", "You cannot pay the fee."},
        {"GAME_BBS_FILE_MIN", "The notice is too short."},
        {"GAME_BBS_UPDATE_LIMITED", "You have pinned a notice already today."},
    };
    std::string text;
    // The key is made a std::string first, because two plain character pointers cannot be joined
    // with +.
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    return text;
}

void AppendMailSampleWindows(std::string& xml) { AppendSampleWindows(xml, kMailWindows); }

// Returns true once the row is painted, and false with nothing filled when the id belongs to none
// of these windows.
bool PaintMailSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id >= 1826 && row.id <= 1855) {  // board pages: disabled, normal, pressed
        // Thirty ids make ten pages of three states: id 1831 has offset 5, so it is page 2 in
        // state 2, pressed.
        const int32_t page = (row.id - 1826) / 3 + 1, state = (row.id - 1826) % 3;
        // State 0 gets the brightest body and a yellow rim, the same colours as a selected tab
        // below.
        fill(row.x, row.y, row.width, row.height, state == 0 ? 0xF0506890 : state == 2 ? 0xE0182028 : 0xE0283040);
        PaintSpriteRim(fill, row, state == 0 ? 0xFFFFE060 : 0xFF8090B0);
        PaintSpriteLabel(fill, row, std::to_string(page), 0xFFF0E0B0);
        return true;
    }
    if (row.id == 1786 || row.id == 3321 || row.id == 2109) {
        PaintMailMark(row, fill, row.id == 2109);
        return true;
    }
    for (const MailSpriteLabel& label : kMailLabels) {
        if (row.id < label.firstId || row.id >= label.firstId + label.count) continue;
        // A run of ten holds two sets of five, so the state starts again at the sixth id: 2104 -
        // 2099 = 5 gives state 0.
        const int32_t state = (row.id - label.firstId) % 5;
        // State 1 means selected in a pair but pressed in a longer run, so the count has to be
        // checked too.
        const bool selected = label.count == 2 && state == 1;
        const bool disabled = label.count >= 5 && state == 4;
        // The selected test comes first, since a selected tab also has state 1 and would otherwise
        // get the pressed colour. Focus (state 3) falls through to the normal body.
        const uint32_t body = selected ? 0xF0506890 : state == 1 ? 0xE0182028 : state == 2 ? 0xE0405070 : 0xE0283040;
        fill(row.x, row.y, row.width, row.height, disabled ? 0xE0303030 : body);
        PaintSpriteRim(fill, row, selected ? 0xFFFFE060 : 0xFF8090B0);
        PaintSpriteLabel(fill, row, label.label, disabled ? 0xFF707070 : 0xFFF0E0B0);
        return true;
    }
    return false;
}

}  // namespace tools
