/*
 * Supplies sample data for a window that posts a short text and a picture: its layout, its texts,
 * its sprites and one stamp picture. Layout and texts are appended or returned as text, built from
 * constant tables. Sprites are painted one page entry at a time through the caller's fill
 * callback, chosen by sprite id alone. The stamp is drawn into a pixel buffer, encoded and added
 * to a single archive. The entry points share only constants, so they can be called in any order.
 */
#include "tools/post_samples.h"

#include <array>
#include <string_view>

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The posting window (large layout, not authorised): the body, the account
// row, the code row (45 px, left out once authorised), the picture area
// (left out in the small layout) and the post row; and the two notices.
const std::initializer_list<SampleLayoutWindow> kPostWindows = {
    {"UI_SNSPOST_WND",
     {{"BASE", {{"px", 300}, {"py", 150}, {"cx", 274}, {"cy", 392}, {"cy_s", 274}}},
      {"STC_LEN", {{"px", 200}, {"py", 20}, {"cx", 48}, {"cy", 12}}},
      {"STC_EDIT", {{"px", 28}, {"py", 37}, {"cx", 204}, {"cy", 92}}},
      {"STC_NAME_TAG", {{"px", 24}, {"py", 138}, {"cx", 64}, {"cy", 14}}},
      {"STC_NAME", {{"px", 90}, {"py", 138}, {"cx", 100}, {"cy", 14}}},
      {"BTN_AUTH", {{"px", 194}, {"py", 137}, {"cx", 56}, {"cy", 16}}},
      {"LINE0", {{"px", 0}, {"py", 158}, {"cx", 274}, {"cy", 2}}},
      {"STC_PIN", {{"px", 24}, {"py", 164}, {"cx", 226}, {"cy", 14}}},
      {"STC_EDIT_PIN", {{"px", 28}, {"py", 186}, {"cx", 116}, {"cy", 12}}},
      {"BTN_PIN", {{"px", 160}, {"py", 183}, {"cx", 56}, {"cy", 18}}},
      {"LINE1", {{"px", 0}, {"py", 207}, {"cx", 274}, {"cy", 2}}},
      {"BTN_SIZE", {{"px", 252}, {"py", 212}, {"cx", 10}, {"cy", 10}}},
      {"PICT_FRAME", {{"px", 24}, {"py", 212}, {"cx", 200}, {"cy", 112}}},
      {"PICT", {{"px", 28}, {"py", 216}, {"cx", 192}, {"cy", 104}}},
      {"BTN_PICT", {{"px", 228}, {"py", 306}, {"cx", 56}, {"cy", 18}}},
      {"LINE2", {{"px", 0}, {"py", 328}, {"cx", 274}, {"cy", 2}}},
      {"BTN_POST", {{"px", 70}, {"py", 334}, {"cx", 56}, {"cy", 18}}},
      {"BTN_CANCEL", {{"px", 148}, {"py", 335}, {"cx", 56}, {"cy", 16}}},
      {"STC_INFO", {{"px", 24}, {"py", 356}, {"cx", 226}, {"cy", 30}}},
      {"INFO_WND", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 184}}},
      {"INFO_STC_TITLE", {{"px", 16}, {"py", 24}, {"cx", 268}, {"cy", 16}}},
      {"INFO_STC_TEXT", {{"px", 16}, {"py", 46}, {"cx", 268}, {"cy", 80}}},
      {"INFO_BTN_CHK", {{"px", 16}, {"py", 134}, {"cx", 16}, {"cy", 16}}},
      {"INFO_STC_NEXT", {{"px", 38}, {"py", 136}, {"cx", 220}, {"cy", 14}}},
      {"INFO_BTN_OK", {{"px", 122}, {"py", 160}, {"cx", 56}, {"cy", 16}}},
      {"WARNING_WND", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 184}}},
      {"WARNING_STC_TITLE", {{"px", 16}, {"py", 24}, {"cx", 268}, {"cy", 16}}},
      {"WARNING_STC_TEXT", {{"px", 16}, {"py", 46}, {"cx", 268}, {"cy", 80}}},
      {"WARNING_BTN_CHK", {{"px", 16}, {"py", 134}, {"cx", 16}, {"cy", 16}}},
      {"WARNING_STC_NEXT", {{"px", 38}, {"py", 136}, {"cx", 220}, {"cy", 14}}},
      {"WARNING_BTN_OK", {{"px", 82}, {"py", 160}, {"cx", 56}, {"cy", 16}}},
      {"WARNING_BTN_CANCEL", {{"px", 162}, {"py", 160}, {"cx", 56}, {"cy", 16}}}}},
};

// One run of consecutive sprite ids that share a caption. An id's offset from firstId is its
// button state, so the ids within a run must follow the state order.
struct PostSpriteLabel {
    int32_t firstId;
    // Also decides which state is drawn as disabled: offset 4 in a run of five, offset 3 in a run
    // of four, none in other lengths. Changing a count therefore changes colours as well as the
    // range.
    int32_t count;
    std::string_view label;
};
// Buttons in their states (normal, pressed, hover, focus, disabled).
constexpr std::array<PostSpriteLabel, 6> kPostLabels = {{{3144, 3, "AUTH"},
                                                         {3147, 4, "PICTURE"},
                                                         {3151, 5, "POST"},
                                                         {3156, 5, "CODE"},
                                                         {3161, 5, "I AGREE"},
                                                         {3166, 1, ""}}};

// A speech bubble on a blue plate.
void PaintPostIcon(const UiSpriteEntry& row, const PageFill& fill) {
    // The plate goes down first because the rim, bubble and text lines are laid over it.
    fill(row.x, row.y, row.width, row.height, 0xF0306090);
    PaintSpriteRim(fill, row, 0xFFC0D8F0);
    // The bubble ends 9 px above the sprite's bottom edge (7 + height - 16), exactly where the
    // tail below starts. At a height of 32 it fills rows 7 to 22 and the tail rows 23 to 26. The
    // sprite must be more than 16 px high for the bubble to have any height.
    fill(row.x + 6, row.y + 7, row.width - 12, row.height - 16, 0xFFF8F8F0);
    fill(row.x + 10, row.y + row.height - 9, 5, 4, 0xFFF8F8F0);
    // The lines start 10, 14 and 18 px down and are 2 px thick, so the last one stays inside the
    // bubble only if the sprite is at least 29 px high.
    for (int32_t line = 0; line < 3; ++line) fill(row.x + 9, row.y + 10 + 4 * line, row.width - 18, 2, 0xFF306090);
}

constexpr ArchiveId kStampArchive = 6;
constexpr uint16_t kStampWidth = 180;
constexpr uint16_t kStampHeight = 40;

// Returns the pixels row by row, 180 * 40 = 7200 values with alpha in the top byte. The background
// is partly transparent (alpha 0xB0), the bar opaque.
std::vector<uint32_t> StampPicture() {
    std::vector<uint32_t> argb(size_t{kStampWidth} * kStampHeight, 0xB0182030);
    for (uint16_t y = 2; y < 5; ++y) {
        // Both ends are inset by 6 px: the bar covers columns 6 to 173 of rows 2 to 4. Its first
        // pixel is at index 2 * 180 + 6 = 366.
        for (uint16_t x = 6; x < kStampWidth - 6; ++x) argb[size_t{y} * kStampWidth + x] = 0xFFD0A040;
    }
    return argb;
}

}  // namespace

// Does nothing for other archive ids, so a caller can offer it each archive in turn.
void AddPostSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kStampArchive) return;
    // Kept in a named variable because the span passed below only borrows these bytes.
    const std::vector<uint8_t> stamp = EncodeArgbAtlas(kStampWidth, kStampHeight, StampPicture());
    writer.Add("ss_COPY.tga", std::span<const uint8_t>(stamp));
}

// Builds one line per row as key,"text" with a CRLF end. The quotes let a text contain commas.
// Nothing is escaped, so a text must hold no double quote and a key no comma.
std::string PostSampleTexts() {
    static constexpr const char* kRows[][2] = {
        {"GAME_SNS_POSTWND_TITLE", "Share a post"},
        {"GAME_SNS_POSTWND_PIN", "Type the code the service's page shows:"},
        {"GAME_SNS_POSTWND_INFO", "Your post goes out with the tag below and the picture shown."},
        {"GAME_SNS_POSTWND_NAME", "Account:"},
        {"GAME_SNS_POSTWND_HINT", "What is happening in Tarrowmere?"},
        {"GAME_SNS_POSTWND_NO_AUTH", "Authorise the client with your account first."},
        {"GAME_SNS_POSTWND_HASHTAG", " #Tarrowmere"},
        {"GAME_SNS_POSTWND_WEB_WARNING",
         "Your web browser will open the service's page. Log in there and type the code it shows here."},
        {"GAME_SNS_POSTWND_WEB_WARNING2", "Authorise again with another account?"},
        {"GAME_SNS_POSTWND_TIME", "%04d/%02d/%02d %02d:%02d:%02d"},
        {"GAME_SNS_POSTWND_LOG0", "Authorise the client before posting."},
        {"GAME_SNS_POSTWND_LOG2", "Type the code first."},
        {"GAME_SNS_POSTWND_LOG3", "The code was not accepted."},
        {"GAME_SNS_POSTWND_LOG4", "The client is authorised."},
        {"GAME_SNS_POSTWND_LOG5", "The post failed."},
        {"GAME_SNS_POSTWND_LOG6", "Your post went out."},
        {"GAME_SNS_POSTWND_LOG7", "There is nothing to post."},
        {"GAME_SNS_POSTWND_LOG9", "The screenshot changed on disk; it was taken off the post."},
        {"GAME_SNS_POSTWND_LOG10", "The service could not be reached."},
        {"GAME_SNS_POSTINFO_TITLE", "Sharing posts"},
        {"GAME_SNS_POSTINFO_TEXT",
         "You can post a short text and your last screenshot to your account on the social service."},
        {"GAME_SNS_POSTINFO_NEXT", "Show this again next time"},
        {"GAME_SNS_POSTWARNING_TITLE", "Before you post"},
        {"GAME_SNS_POSTWARNING_TEXT",
         "Posts are public. Show no names, chat or anything of others that they would not share."},
        {"GAME_SNS_POSTWARNING_NEXT", "Show this again next time"},
    };
    std::string text;
    // The first operand has to be a std::string, since two C strings cannot be joined with +.
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    return text;
}

void AppendPostSampleWindows(std::string& xml) { AppendSampleWindows(xml, kPostWindows); }

// Paints ids 3144 to 3167 and returns true; for any other id it paints nothing and returns false.
bool PaintPostSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id == 3167) {
        PaintPostIcon(row, fill);
        return true;
    }
    // Has to come before the loop: the table's last run also covers 3166 and would paint it as a
    // button.
    if (row.id == 3166) {  // the picture frame: a light rim around a dark field
        fill(row.x, row.y, row.width, row.height, 0xFF202428);
        PaintSpriteRim(fill, row, 0xFFB0A080);
        return true;
    }
    for (const PostSpriteLabel& label : kPostLabels) {
        // The upper bound is exclusive: the run from 3147 with four ids ends at 3150, and 3151
        // belongs to the next. The runs do not overlap, so at most one matches.
        if (row.id < label.firstId || row.id >= label.firstId + label.count) continue;
        const int32_t state = row.id - label.firstId;
        // For example, 3150 is offset 3 in a run of four and 3155 offset 4 in a run of five, so
        // both are disabled. 3154 is offset 3 in a run of five, the focus state, and keeps the
        // normal body colour.
        const bool disabled = label.count == 5 ? state == 4 : (label.count == 4 && state == 3);
        // The authorise button: 3144 authorised (green), 3146 not yet (amber).
        uint32_t body = state == 1 ? 0xE0182028 : state == 2 ? 0xE0405070 : 0xE0283040;
        // In this run the offsets choose other colours than in the rest; only the pressed one,
        // 3145, keeps the shared dark body.
        if (label.firstId == 3144) body = state == 0 ? 0xE0306830 : state == 2 ? 0xE0806020 : 0xE0182028;
        // The disabled grey takes precedence over whatever body colour was chosen above.
        fill(row.x, row.y, row.width, row.height, disabled ? 0xE0303030 : body);
        PaintSpriteRim(fill, row, 0xFF8090B0);
        PaintSpriteLabel(fill, row, label.label, disabled ? 0xFF707070 : 0xFFF0E0B0);
        return true;
    }
    return false;
}

}  // namespace tools
