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
for picture in login opening light_well rim_below; do
    check "ImageMagick sees the $picture as the probe does" \
        test "$(VYR_SCREEN_PROBE="" vyr_login_edit_shown "$dir/$picture.png" && echo edit)" = \
        "$(vyr_login_edit_shown "$dir/$picture.png" && echo edit)"
done

# A quarter of the box in the parchment's colour.
convert -size 200x100 xc:black -fill '#E0DCC0' -draw 'rectangle 0,0 49,99' "$dir/share.png"
share=$(vyr_colour_share "$dir/share.png" 0 0 200 100 '#E0DCC0' 2%)
check "a quarter of the box is in the colour ($share)" awk -v s="$share" 'BEGIN { exit !(s > 0.24 && s < 0.26) }'
share=$(vyr_colour_share "$dir/share.png" 50 0 150 100 '#E0DCC0' 2%)
check "none of the box beside it is ($share)" awk -v s="$share" 'BEGIN { exit !(s < 0.001) }'

# The screen probe measures a colour's share as ImageMagick does: columns
# two pixels wide at every red step from the colour (a fuzz's edge falls
# among them), and greys stepping all three channels at once, above a row of
# white and one of a near white (which count by their grey level).
probe=${VYR_SCREEN_PROBE:?names the screen probe (set by the CMake of the tests)}
steps=()
for r in $(seq 0 31); do
    steps+=(-fill "$(printf '#%02X411F' $((0x86 + r)))" -draw "rectangle $((2 * r)),0 $((2 * r + 1)),4")
    steps+=(-fill "$(printf '#%02X%02X%02X' $((0x86 + r)) $((0x41 + r)) $((0x1F + r)))" -draw "rectangle $((2 * r)),5 $((2 * r + 1)),9")
done
convert -size 64x12 xc:white -fill '#FAF5F0' -draw 'rectangle 0,11 63,11' "${steps[@]}" "$dir/steps.png"
for fuzz in 2% 4% 6%; do
    magick_share=$(VYR_SCREEN_PROBE="" vyr_colour_share "$dir/steps.png" 2 0 60 12 '#86411F' "$fuzz")
    probe_share=$(vyr_colour_share "$dir/steps.png" 2 0 60 12 '#86411F' "$fuzz")
    check "the probe's share at $fuzz is ImageMagick's ($probe_share, $magick_share)" \
        awk -v a="$probe_share" -v b="$magick_share" 'BEGIN { exit !(a - b < 1e-4 && b - a < 1e-4 && a > 0) }'
done
# At 6 %: 26 red steps and 15 grey steps of ten pixels each and 60 white
# pixels, and 60 near white ones at their grey, of 720.
check "the white rows count ($probe_share)" \
    awk -v s="$probe_share" 'BEGIN { grey = (0.212656 * 250 + 0.715158 * 245 + 0.072186 * 240) / 255
        e = (410 + 60 + 60 * grey) / 720; exit !(s - e < 1e-5 && e - s < 1e-5) }'
check "the probe's grey is ImageMagick's" awk -v a="$(vyr_grey "$dir/steps.png" 3 2 50 10)" \
    -v b="$(VYR_SCREEN_PROBE="" vyr_grey "$dir/steps.png" 3 2 50 10)" 'BEGIN { exit !(a - b < 1e-4 && b - a < 1e-4 && a > 0) }'
# A box cut to the picture; one outside it is refused, as are bad arguments.
"$probe" crop "$dir/steps.png" 50 5 40 40 "$dir/corner.png"
check "a crop is cut to the picture" test "$(identify -format '%wx%h' "$dir/corner.png")" = "14x7"
check "the cut's share counts only the picture" \
    test "$("$probe" share "$dir/steps.png" 0 -5 64 10 '#86411F' 0%)" = "0.03125"
check "a crop outside the picture is refused" not "$probe" crop "$dir/steps.png" 64 0 5 5 "$dir/none.png"
check "a box beyond any screen is refused" not "$probe" share "$dir/steps.png" 0 0 9223372036854775807 5 '#000000'
check "a colour that is no #rrggbb is refused" not "$probe" share "$dir/steps.png" 0 0 5 5 red 6%
echo "no picture" > "$dir/text.png"
check "a picture that is no PNG is refused" not "$probe" share "$dir/text.png" 0 0 5 5 '#000000'
check "a missing picture is refused" not "$probe" share "$dir/none.png" 0 0 5 5 '#000000'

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

# A test that gives up says where. A script that fails two functions deep
# names both calls; one that would run into its time limit is reported by the
# watchdog at the step it stands in (with the command it waits on) and ended
# before the limit; a process that ignores TERM is named and killed.
cat > "$dir/gives_up.sh" <<SCRIPT
#!/usr/bin/env bash
set -euo pipefail
. "$(cd "$here" && pwd)/client_on_realm.sh"
inner() { fail "the window never came"; }
outer() { inner; }
[ "\$1" = fail ] && outer
command sleep 30
SCRIPT
chmod +x "$dir/gives_up.sh"
said=$("$dir/gives_up.sh" fail 2>&1) && status=0 || status=$?
check "a failure ends the test" test "$status" = 1
check "a failure names its calls" grep -q "gave up in gives_up.sh:4 inner < gives_up.sh:5 outer < gives_up.sh:6 main" <<< "$said"
start=$SECONDS
said=$(VYR_TEST_TIME_LIMIT=8 "$dir/gives_up.sh" wait 2>&1) && status=0 || status=$?
check "the watchdog ends the test before its limit ($((SECONDS - start)) s)" test $((SECONDS - start)) -lt 8 -a "$status" != 0
check "the watchdog names the step" grep -q "TIME LIMIT (8 s) near: the test is at gives_up.sh:7: command sleep 30" <<< "$said"
check "the watchdog names what runs" grep -q "running: *sleep 30" <<< "$said"
check "the steps are marked as they start" grep -qE "^step [0-9]+ s: gives_up.sh:6: " <<< "$said"
bash -c 'trap "" TERM; : > "$0"; while :; do command sleep 0.1; done' "$dir/deaf" &
stubborn=$!
until [ -e "$dir/deaf" ]; do sleep 0.1; done
start=$SECONDS
said=$(vyr_end_process "$stubborn" stand-in 1 2>&1)
check "a process deaf to TERM is named and killed" grep -q "the stand-in ($stubborn) did not end within 1 s of TERM" <<< "$said"
# Killed is gone, even while this shell has not yet reaped it (a zombie
# still answers kill -0).
gone() { ! kill -0 "$1" 2> /dev/null || grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2> /dev/null; }
gone_soon() { local look; for look in $(seq 30); do gone "$1" && return 0; sleep 0.1; done; gone "$1"; }
check "and is gone within seconds" gone_soon "$stubborn"
check "and the stop took seconds" test $((SECONDS - start)) -lt 5
kill -KILL "$stubborn" 2> /dev/null || true

# A wait looks until its condition holds; one that gives up says what it
# waited for and where, and the caller goes on; a quiet one says nothing; a
# look may end the test itself.
cat > "$dir/waits_out.sh" <<SCRIPT
#!/usr/bin/env bash
set -euo pipefail
. "$(cd "$here" && pwd)/client_on_realm.sh"
looks=0
third_look() { looks=\$((looks + 1)); [ "\$looks" -ge 3 ]; }
window() { vyr_wait_pause=0 vyr_wait_until 0.2 "the window" false; }
case \$1 in
holds) vyr_wait_pause=0 vyr_wait_until 5 "the third look" third_look && echo "looks \$looks" ;;
gives_up) window || echo "went on" ;;
quiet) vyr_wait_quiet=1 window || echo "went on" ;;
ends) vyr_wait_until 5 "the client" fail "the client ended"; echo "went on" ;;
esac
SCRIPT
chmod +x "$dir/waits_out.sh"
said=$("$dir/waits_out.sh" holds 2>&1)
check "a wait ends at the look that holds" grep -qx "looks 3" <<< "$said"
check "and says nothing of giving up" not grep -q WAITED <<< "$said"
said=$("$dir/waits_out.sh" gives_up 2>&1)
check "a wait that gives up names what and where" \
    grep -q "WAITED 0.2 s for the window: gave up in waits_out.sh:6 window < waits_out.sh:9 main" <<< "$said"
check "and its caller goes on" grep -qx "went on" <<< "$said"
said=$("$dir/waits_out.sh" quiet 2>&1)
check "a quiet wait gives up without a word" test "$(grep -c -e WAITED -e "went on" <<< "$said")" = 1
said=$("$dir/waits_out.sh" ends 2>&1) && status=0 || status=$?
check "a look that fails the test ends it" test "$status" = 1
check "with the look's message" grep -q "FAIL: the client ended" <<< "$said"
check "and the wait goes no further" not grep -q "went on" <<< "$said"
for case in "1.5 1500000" "0.05 50000" "60 60000000" "2.0000009 2000000" ".3 300000"; do
    read -r seconds us <<< "$case"
    vyr_us=""
    vyr_seconds_us "$seconds"
    check "$seconds s is $us us ($vyr_us)" test "$vyr_us" = "$us"
done
for bad in "" "." "1,5" "-1" "1.2.3" "ten"; do
    check "\"$bad\" is no number of seconds" not vyr_seconds_us "$bad"
done

# The realm's log is followed anew for a realm started in another folder: its
# lines count as news at the first look.
mkdir -p "$dir/realm-one" "$dir/realm-two"
echo "account server: login received" > "$dir/realm-one/realm.log"
echo "account server: login received" > "$dir/realm-two/realm.log"
VYR_OUT=$dir/realm-one
vyr_realm_log_grew || true
check "the first log, once read, has not grown" not vyr_realm_log_grew
VYR_OUT=$dir/realm-two
check "the second realm's log is news" vyr_realm_log_grew

[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "display helpers test passed"
