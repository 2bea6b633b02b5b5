#!/usr/bin/env bash
# The display tests' shared checks without a display: the login edit's
# check (client_on_realm.sh) and the colour share on made pictures, and the
# trace summary (trace_summary.sh) on a made trace of two runs.
# Usage: display_helpers_test.sh <scratch dir>
set -euo pipefail
here=$(dirname "$0")/..
. "$here/client_on_realm.sh"
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
failures=0
check() {  # $1 what, then the command that must succeed
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}
not() { ! "$@"; }

# The login screen: a light rim over a dark well at (452, 588).
convert -size 1024x768 xc:'#202020' -fill '#D0D0D0' -draw 'rectangle 452,588 631,588' \
    -fill black -draw 'rectangle 452,594 631,605' "$dir/login.png"
convert -size 1024x768 xc:'#202020' "$dir/opening.png"
convert -size 1024x768 xc:'#202020' -fill '#D0D0D0' -draw 'rectangle 452,588 631,605' "$dir/light_well.png"
# The rim one row lower than the edit's place: not the edit.
convert -size 1024x768 xc:'#202020' -fill '#D0D0D0' -draw 'rectangle 452,589 631,589' \
    -fill black -draw 'rectangle 452,594 631,605' "$dir/rim_below.png"
check "the drawn login edit is seen" vyr_login_edit_shown "$dir/login.png"
check "a screen without the edit is not" not vyr_login_edit_shown "$dir/opening.png"
check "a light well is not the edit" not vyr_login_edit_shown "$dir/light_well.png"
check "a rim a row off is not the edit" not vyr_login_edit_shown "$dir/rim_below.png"
check "a missing picture is not the edit" not vyr_login_edit_shown "$dir/none.png"

# A quarter of the box in the parchment's colour.
convert -size 200x100 xc:black -fill '#E0DCC0' -draw 'rectangle 0,0 49,99' "$dir/share.png"
share=$(vyr_colour_share "$dir/share.png" 0 0 200 100 '#E0DCC0' 2%)
check "a quarter of the box is in the colour ($share)" awk -v s="$share" 'BEGIN { exit !(s > 0.24 && s < 0.26) }'
share=$(vyr_colour_share "$dir/share.png" 50 0 150 100 '#E0DCC0' 2%)
check "none of the box beside it is ($share)" awk -v s="$share" 'BEGIN { exit !(s < 0.001) }'

# An NPC's question: its entries' brown text in the middle (also when the
# question is translucent, a darker brown), and no talk page at the right.
convert -size 1024x768 xc:'#205020' -fill '#86411F' -draw 'rectangle 360,330 500,340' \
    -draw 'rectangle 360,346 480,356' "$dir/question.png"
convert -size 1024x768 xc:'#205020' -fill '#7E3D1D' -draw 'rectangle 360,330 500,340' \
    -draw 'rectangle 360,346 480,356' "$dir/question_translucent.png"
convert "$dir/question.png" -fill '#E0DCC0' -draw 'rectangle 700,300 979,479' "$dir/question_and_page.png"
check "the question is seen" vyr_npc_question_in "$dir/question.png"
check "a translucent question is seen" vyr_npc_question_in "$dir/question_translucent.png"
check "no question while a page shows" not vyr_npc_question_in "$dir/question_and_page.png"
check "no question on the field" not vyr_npc_question_in "$dir/opening.png"

# Two runs' traces: each step lasts until the next starts; the time between
# the two files counts nowhere.
cat > "$dir/one.trace" <<'TRACE'
+ 100.000000 main gallery.sh:10 sleep 1.5
+ 101.500000 vyr_pointer_to client_on_realm.sh:170 xdotool mousemove_relative -- 4 2
++ 102.200000 vyr_pointer_to client_on_realm.sh:171 import -window 1 shot.png
+ 103.200000 main gallery.sh:12 echo done
TRACE
cat > "$dir/two.trace" <<'TRACE'
+ 500.000000 main gallery.sh:10 sleep 1.5
+ 501.500000 main gallery.sh:11 echo done
TRACE
summary=$("$here/trace_summary.sh" "$dir/one.trace" "$dir/two.trace")
echo "$summary"
step() { awk -v k="$1" '$0 ~ /^seconds  function/ { exit } { s = $1; $1 = ""; if (substr($0, 2) == k) print s }' <<< "$summary"; }
check "the sleeps of both runs" test "$(step "sleep 1.5")" = "3.0"
check "xdotool with its verb" test "$(step "xdotool mousemove_relative")" = "0.7"
check "the screenshot" test "$(step "import")" = "1.0"
check "all that was traced, without the gap between the runs" \
    test "$(awk '/traced in all/ { print $1 }' <<< "$summary")" = "4.7"
check "the pointer's function" grep -qE '^ +1\.7  vyr_pointer_to$' <<< "$summary"

[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "display helpers test passed"
