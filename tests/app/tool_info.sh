#!/usr/bin/env bash
# longshot-tool info decode/encode: the documented bytes, a round trip, and the
# exit rules (0 success, 1 bad input, 2 wrong usage).
# Usage: bash tool_info.sh <folder of the executables> <source folder> <build folder>
set -u
tool="$1/longshot-tool"
work=$(mktemp -d "${3:-/tmp}/tool-info.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_status() { # expected status, description, command...
  local want=$1 what=$2; shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want ($(head -c 300 "$work/err"))"
  if [ "$want" -eq 1 ] && { [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qE '^[^ ]+: .+$' "$work/err"; }; then
    fail "$what: wanted one line \"FILE: problem\" on stderr, got: $(cat "$work/err")"
  fi
}

# The framework user record with UserType 0: the 23 bytes of the file format.
printf 'lZKlMS4wLjCAgIGoVXNlclR5cGUAgIA=' >"$work/CommonUserInfo.bytes"
expect_status 0 "decode the documented user record" "$tool" info decode "$work/CommonUserInfo.bytes" --record CommonUserInfo
expected='{
  "version": "1.0.0",
  "extra": {},
  "bool": {},
  "int": {
    "UserType": 0
  },
  "float": {},
  "string": {}
}'
[ "$(cat "$work/out")" = "$expected" ] || fail "decoded JSON differs: $(cat "$work/out")"

# Encoding that JSON gives the same bytes back.
cp "$work/out" "$work/user.json"
expect_status 0 "encode the user record" "$tool" info encode --record CommonUserInfo "$work/user.json" "$work/again.bytes"
[ "$(cat "$work/again.bytes")" = "lZKlMS4wLjCAgIGoVXNlclR5cGUAgIA=" ] || fail "re-encoded bytes differ: $(cat "$work/again.bytes")"

# A game user record with items and a float; maps keep the order given; floats stay float32.
cat >"$work/game-user.json" <<'JSON'
{"version": "1.0.0", "extra": {"b": "2", "a": "1"}, "bool": {"z": true, "y": false},
 "int": {"NumChanges": 3, "FreeRewardTimes": -1}, "float": {"Volume": 1, "Half": 0.1},
 "string": {"Name": "ตกลง"}, "items": {"0": 300, "-1": 2}}
JSON
expect_status 0 "encode a game user record" "$tool" info encode --record UserInfo "$work/game-user.json" "$work/UserInfo.bytes"
expect_status 0 "decode it" "$tool" info decode "$work/UserInfo.bytes" --record UserInfo
tr -d ' \n' <"$work/out" >"$work/compact"
[ "$(cat "$work/compact")" = '{"version":"1.0.0","extra":{"b":"2","a":"1"},"bool":{"z":true,"y":false},"int":{"NumChanges":3,"FreeRewardTimes":-1},"float":{"Volume":1.0,"Half":0.1},"string":{"Name":"ตกลง"},"items":{"0":300,"-1":2}}' ] \
  || fail "game user record round trip: $(cat "$work/compact")"
bytes=$(base64 -d "$work/UserInfo.bytes" | od -An -tx1 | tr -d ' \n')
case "$bytes" in dc0048*) ;; *) fail "user record is not a 72-element array: ${bytes:0:12}" ;; esac
case "$bytes" in *ca3f800000*) ;; *) fail "float 1 is not written as float32" ;; esac

# Bad input: exit 1 with one message.
printf 'not base64!' >"$work/broken.bytes"
expect_status 1 "broken Base64" "$tool" info decode "$work/broken.bytes" --record AppInfo
grep -q "is not Base64" "$work/err" || fail "broken Base64 message: $(cat "$work/err")"
printf 'lZKlMS4w' >"$work/short.bytes"
expect_status 1 "truncated record" "$tool" info decode "$work/short.bytes" --record CommonAppInfo
printf 'kwCQ' >"$work/union.bytes"  # [0, []]: not a record
expect_status 1 "wrong kind of value" "$tool" info decode "$work/union.bytes" --record GameInfo
expect_status 1 "missing file" "$tool" info decode "$work/none.bytes" --record GameInfo
printf '{"items": {"0": 1}}' >"$work/items.json"
expect_status 1 "items outside the user record" "$tool" info encode --record GameInfo "$work/items.json" "$work/x.bytes"
printf '{"int": {"big": 3000000000}}' >"$work/big.json"
expect_status 1 "int out of range" "$tool" info encode --record AppInfo "$work/big.json" "$work/x.bytes"
grep -q '"int.big" should be a 32-bit integer' "$work/err" || fail "range message: $(cat "$work/err")"
printf '{"int": ' >"$work/bad.json"
expect_status 1 "invalid JSON" "$tool" info encode --record AppInfo "$work/bad.json" "$work/x.bytes"
[ ! -e "$work/x.bytes" ] || fail "a failed encode wrote a file"

# Wrong usage: exit 2.
expect_status 2 "no record name" "$tool" info decode "$work/CommonUserInfo.bytes"
expect_status 2 "unknown record" "$tool" info decode "$work/CommonUserInfo.bytes" --record Player
expect_status 2 "unknown command" "$tool" info dump "$work/CommonUserInfo.bytes" --record AppInfo
expect_status 2 "missing output file" "$tool" info encode --record AppInfo "$work/user.json"

if [ "$failures" -ne 0 ]; then echo "tool_info: $failures failure(s)"; exit 1; fi
echo "tool_info: ok"
