#!/usr/bin/env bash
# The web-page window with its page inside the game (the embedded view) on
# the X display of the caller (the test runs it under Xvfb): into the game on
# the local realm with its news page (--news-page 1), which the realm serves
# over HTTP on 127.0.0.1 and asks the client to show a few seconds after the
# scripted map change. The page view is a window of its own over the game's,
# so the shot is taken of the screen. It fails when the page's headline bar
# (its gold colour) is not shown within the game window's area.
# Usage: web_page_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
export VYR_REALM_OPTIONS="--news-page 1 --trace 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game

realm_sent 1543 || fail "the realm did not ask for the news page"
# The share of the game window's pixels in the page's headline gold.
gold() {
    convert "$out/screen.png" -fuzz 6% -fill black +opaque '#b8862b' -fill white -opaque '#b8862b' \
        -colorspace Gray -format '%[fx:mean]' info:
}
news_page_shown() {
    kill -0 "$CLIENT_PID" || fail "the client ended"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$out/root.png"
    convert "$out/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/screen.png"
    awk -v g="$(gold)" 'BEGIN { exit !(g > 0.004) }'
}
shown=0
vyr_wait_pause=1 vyr_wait_until 80 "the news page over the game" news_page_shown && shown=1
[ "$shown" -eq 1 ] || fail "the news page is not shown over the game"
cp "$out/screen.png" "$out/web-page.png"
echo "web page shown"
