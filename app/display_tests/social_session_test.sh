#!/usr/bin/env bash
# The realm's scripted social session on the X display of the caller (the
# test runs it under Xvfb): into the game as game_entry_test.sh does, then
# the field player's chat line and the whisper must reach the client's chat
# log file. The screenshot, kept as <out dir>/social.png, is taken while the
# party invitation's box and the quest notice are up.
# Usage: social_session_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir>
set -euo pipefail
out=$4
. "$(dirname "$0")/client_on_realm.sh"
vyr_client_on_realm "$@"
window=$CLIENT_WINDOW
vyr_enter_game
# The chat log files are UTF-16; their ASCII lines read with the zero bytes
# taken out.
logged() { find "$out/data" -path '*chat*' -type f -exec cat {} + 2> /dev/null | tr -d '\000' | grep -qF "$1"; }
whisper_logged() {
    kill -0 "$CLIENT_PID" || fail "the client ended in the game"
    logged "Psst, meet me by the well."
}
vyr_wait_pause=1 vyr_wait_until 90 "the whisper in the chat log" whisper_logged || true
# The invitation follows the whisper by a second and the quest notice by
# two and a half; the box stays half a minute, the notice some seconds.
sleep 3
vyr_screenshot "$window" "$out/social.png"
for line in "[Brandt] [Well met! Fine weather for a hunt.]" "[Brandt] [Psst, meet me by the well.]"; do
    logged "$line" || fail "not in the chat log: $line"
done
echo "social session test passed; screenshot: $out/social.png"
