#!/usr/bin/env bash
# The job chat log's and the screenshot time stamp's gallery on the X display
# of the caller (the test runs it under Xvfb): into the game on the local
# realm, then each through its real opener, kept in <gallery dir>:
#   job-chat-log.png     the chat line's job chat button: the job chat log
#                        with the line then typed, said back by the realm on
#                        the first channel
#   post-time-stamp.png  Shift+Print Screen: the saved shot's bottom right
#                        corner with the stamp (its plate and the time)
#   post-picture.png     the posting window that the shot opens (through its
#                        two notices), the shot in its picture box
# Usage: job_log_stamp_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
# The realm's party invitation is answered "back" first, as a player would.
vyr_refuse_quest_invitation 2 1 200

# --- The job chat log: the job chat mode button of the chat line (the
# seventh, 18 + 20 x 6 px into the line at (8, 740)) opens it above the line
# at the right (330 x 150 at (446, 506)); a line typed then goes out on the
# job chat and comes back from the realm into the log in the first
# channel's yellow.
vyr_pointer_to 155 750
vyr_click
start=$(wc -l < "$log")
xdotool type --delay 80 "Any fighters about"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game <- 1060 ' 600 || fail "the job chat line did not reach the realm"
vyr_said_after "$start" 'game -> 1061 ' 600 || fail "the realm did not say the job chat line back"
# The window itself: its body is the log's translucent well over the field,
# so it is known by its caption (the white title and close box in the top
# strip), its channel filter buttons along the bottom (six: the realm's
# world holds a knight war) and the line in the yellow.
vyr_shoot job-chat-log 446 506 330 150 "#FFFF00"
awk -v caption="$(vyr_share "$out/job-chat-log-screen.png" 446 506 330 16 '#F0F0F0')" \
    -v filters="$(vyr_share "$out/job-chat-log-screen.png" 455 637 285 17 '#506890')" \
    'BEGIN { exit !(caption > 0.015 && filters > 0.3) }' ||
    fail "job-chat-log: the job chat log's caption or filter buttons are not there (see $gallery/job-chat-log.png)"

# --- The time stamp: Shift+Print Screen takes the posting shot; the stamp is
# drawn into that frame only (the screenshot holds it; the screen before and
# after does not). The saved shot's corner must show the stamp's plate with
# its gold rule and the time in white over the plate.
# Shift is held a moment before the key, as a player's hand does: the client
# reads Shift from the frame's key states, and a Print Screen in the frame
# that first sees Shift takes a plain shot.
xdotool keydown shift sleep 1 key Print sleep 1 keyup shift
picture=""
shot_saved() {
    picture=$(find "$VYR_OUT/data" -path '*scrshot*' -name '*.jpg' 2> /dev/null | head -1)
    [ -n "$picture" ]
}
vyr_wait_pause=0.1 vyr_wait_until 60 "the saved shot" shot_saved || true
[ -n "$picture" ] || fail "Shift+Print Screen saved no shot"
sleep 0.5
convert "$picture" -gravity SouthEast -crop 200x48+0+0 +repage "$gallery/post-time-stamp.png"
# (The shot is a JPEG: its colours are matched more loosely.)
awk -v rule="$(vyr_colour_share "$gallery/post-time-stamp.png" 30 10 150 3 '#D0A040' 15%)" \
    -v text="$(vyr_colour_share "$gallery/post-time-stamp.png" 30 18 140 16 '#FFFFFF' 15%)" \
    'BEGIN { exit !(rule > 0.5 && text > 0.05) }' ||
    fail "the saved shot shows no time stamp in its corner (see $gallery/post-time-stamp.png)"
# The shot opens the posting flow (its notices are in the social gallery):
# the information notice (300 x 184, centred, parchment) with its OK, then the
# warning notice in its place, known by its Cancel button's blue beside the
# OK (its light label is drawn over the blue), with its OK, then the posting window (274 x 392, centred) with the shot in its
# picture box and the web warning box over it.
vyr_wait_colour 362 292 300 184 "#DBD6BD" 0.5 "$out/post-info.png" || fail "the shot opened no posting notice"
vyr_pointer_to 512 460
vyr_click
warning_shown() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/post-warning.png"
    awk -v notice="$(vyr_share "$out/post-warning.png" 362 292 300 184 '#DBD6BD')" \
        -v cancel="$(vyr_share "$out/post-warning.png" 545 454 30 12 '#3C4C78')" \
        'BEGIN { exit !(notice > 0.5 && cancel > 0.4) }'
}
warning=0
vyr_wait_until 60 "the warning notice" warning_shown && warning=1
[ "$warning" = 1 ] || fail "the warning notice did not follow (see $out/post-warning.png)"
vyr_pointer_to 472 460
vyr_click
# The window is known by its picture frame's light rim (at (399, 400)); the
# box inside it (192 x 104 at (403, 404), its part below the web warning)
# shows the shot, not the frame's empty dark field. The stamp stands in the
# shot's bottom right corner there too.
post_picture_shown() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/post-picture-screen.png"
    awk -v rim="$(vyr_share "$out/post-picture-screen.png" 399 420 3 80 '#B0A080')" \
        -v empty="$(vyr_share "$out/post-picture-screen.png" 403 418 192 88 '#202428')" \
        'BEGIN { exit !(rim > 0.9 && empty < 0.3) }'
}
shown=0
vyr_wait_until 60 "the shot in the posting window" post_picture_shown && shown=1
convert "$out/post-picture-screen.png" -crop 274x392+375+188 +repage "$gallery/post-picture.png"
[ "$shown" = 1 ] || fail "the posting window does not show the shot in its picture box (see $gallery/post-picture.png)"
echo "job chat log and time stamp gallery test passed; pictures in $gallery"
