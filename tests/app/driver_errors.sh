#!/usr/bin/env bash
# A driver script stops at its first failing command: exit status 3 and
# "script:LINE: problem" on standard error, one case per failing command.
# Usage: bash driver_errors.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/driver_errors.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# command | what standard error says (after "script:4: ")
cases=(
  'tap Nope|no node '"'"'Nope'"'"
  'tap "Main Camera"|'"'"'Main Camera'"'"' is off screen'
  'tap Ok#0|'"'"'Ok#0'"'"': '"'"'#'"'"' must be followed by a whole number >= 1'
  'tap|usage: tap REF'
  'wait-node Nope 0.3|timed out after 0.3 s waiting for '"'"'Nope'"'"' to be active'
  'wait-gone btn_spin 0.2|timed out after 0.2 s waiting for '"'"'btn_spin'"'"' to be gone'
  'wait-scene Elsewhere 0.2|timed out after 0.2 s waiting for the scene '"'"'Elsewhere'"'"' to be active'
  'wait-text btn_spin Go 0.2|timed out after 0.2 s waiting for '"'"'btn_spin'"'"' to show "Go"'
  'wait-node btn_spin soon|usage: wait-node REF [S]'
  'text "Main Camera"|'"'"'Main Camera'"'"' has no text'
  'text Nope|no node '"'"'Nope'"'"
  'pos Nope|no node '"'"'Nope'"'"
  'tree Nope|no node '"'"'Nope'"'"
  'frames -1|usage: frames N'
  'frames 2000000000|usage: frames N'
  'wait -1|usage: wait S'
  'wait nan|usage: wait S'
  'down 1|usage: down X Y'
  'drag 1 2 3 4|usage: drag X1 Y1 X2 Y2 S'
  'clock soon|usage: clock S'
  'screenshot '"$work"'/shot.png|no screenshots in a headless run'
  'record nobody|usage: record player|game'
  'quit 300|usage: quit [CODE]'
  'text "open|unterminated quote'
  'fly away|unknown command '"'"'fly'"'"
)
for c in "${cases[@]}"; do
  command=${c%%|*} want=${c#*|}
  # Line 4 fails: comments and blank lines count as lines.
  printf '# case\nframes 1\n\n%s\nquit 0\n' "$command" >"$work/script.txt"
  XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --scene Demo --script "$work/script.txt" \
    >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 3 ] || { fail "'$command': exit $rc, expected 3"; continue; }
  grep -qF "script:4: $want" "$work/err" || fail "'$command': standard error was: $(cat "$work/err")"
  last=$(tail -n 1 "$work/out")
  [[ $last == "error "*"$want"* ]] || fail "'$command': last answer was: $last"
done

# A script that cannot be read ends the run before it starts.
XDG_DATA_HOME="$work/data" "$bin/longshot" --headless --script "$work/missing.txt" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] && grep -q "cannot read the script" "$work/err" || fail "missing script: exit $rc, $(cat "$work/err")"

[ $failures -eq 0 ] && echo "driver errors: ${#cases[@]} failing commands end the run with status 3 at their line"
exit $((failures > 0))
