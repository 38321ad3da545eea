#!/usr/bin/env bash
# The driver reading standard input: each command is answered with one line
# before the next is read (a program can converse with it), errors are answered
# and the run goes on, the game's own printing goes to standard error, and the
# same script and seed give the same run.
# Usage: bash driver_stdin.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/driver_stdin.XXXXXX")
game=""
cleanup() {
  if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then kill "$game"; wait "$game" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A conversation: command, then the answer it must get (a bash pattern).
conversation=(
  'screen|ok 720 1280'
  'frames 70|ok'
  'bogus|error unknown command*'
  'text Nope|error no node*'
  'active Mover|ok true'
  'active Stage/Target|ok true'
  'pos Nope|error no node*'
  'clock -86400|ok'
  'log|ok []'
  'wait 0.5|ok'
  'scene|ok HeadlessDemo'
  'tree Stage|ok {"name":"Stage",*"children":[{"name":"Mover",*'
  'record game|ok {*}'
)
coproc GAME { XDG_DATA_HOME="$work/data" exec "$bin/longshot" --headless --scene HeadlessDemo --seed 7 --script - 2>"$work/err"; }
game=$GAME_PID
# Own copies of the pipes: bash drops GAME[] as soon as the game exits.
exec {to}>&"${GAME[1]}" {from}<&"${GAME[0]}"
for c in "${conversation[@]}"; do
  command=${c%%|*} want=${c#*|}
  echo "$command" >&"$to"
  answer=""
  IFS= read -r -t 20 answer <&"$from" || { fail "'$command': no answer within 20 s"; break; }
  [[ $answer == $want ]] || fail "'$command': answered '$answer', expected '$want'"
done
echo "quit 5" >&"$to"
IFS= read -r -t 20 answer <&"$from"
[ "$answer" = "ok" ] || fail "quit: answered '$answer'"
IFS= read -r -t 5 extra <&"$from" && fail "a line after the last answer: '$extra'"
wait "$game"
rc=$?
game=""
[ $rc -eq 5 ] || fail "quit 5: exit $rc"
# The demo prints from its routine; with a script that goes to standard error.
grep -q "routine: rolled a" "$work/err" || fail "the demo's printing is not on standard error: $(head -c 300 "$work/err")"

# The same script and seed give the same run; the end of the input ends it.
for i in 1 2; do
  printf 'frames 80\n' | XDG_DATA_HOME="$work/data" "$bin/longshot" --headless --scene HeadlessDemo --seed 7 --script - \
    >"$work/run$i.out" 2>"$work/run$i.err" || fail "run $i: exit $?"
done
[ "$(cat "$work/run1.out")" = "ok" ] || fail "run 1 answered: $(cat "$work/run1.out")"
grep -q "rolled" "$work/run1.err" && cmp -s "$work/run1.err" "$work/run2.err" || fail "two runs differ:
$(diff "$work/run1.err" "$work/run2.err")"

[ $failures -eq 0 ] && echo "driver stdin: ${#conversation[@]} commands answered one line each"
exit $((failures > 0))
