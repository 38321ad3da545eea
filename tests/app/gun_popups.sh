#!/usr/bin/env bash
# The guns and settings popups through the driver on the main scene: the main
# settings' music switch, the gun book's tabs and an equip of an owned shotgun (1)
# saved in the progress record, the ad reward popup's first page, and quit.
# Usage: bash gun_popups.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/gun_popups.XXXXXX")
trap 'rm -rf "$work"' EXIT
run() {
  SDL_AUDIODRIVER=dummy timeout 120 "$bin/longshot" --headless --country US \
    --data-dir "$work/data" --script "$1" 2>"$work/err.txt"
}

# A first run writes the records; the second starts with an owned shotgun 1.
printf 'wait-scene 01.MainScene 60\nframes 2\nquit\n' >"$work/first.txt"
run "$work/first.txt" >/dev/null || { echo "FAIL: first run"; cat "$work/err.txt"; exit 1; }
"$bin/longshot-tool" save decode "$work/data/Game.dat" | python3 -c '
import json, sys
g = json.load(sys.stdin)
g["gun_Datas"].append({"eGun": 1, "m_num": 1, "piese": 20, "islock": False})
json.dump(g, open(sys.argv[1], "w"))' "$work/game.json"
"$bin/longshot-tool" save encode game "$work/game.json" "$work/data/Game.dat" || exit 1

cat >"$work/guns.txt" <<'SCRIPT'
wait-scene 01.MainScene 60
wait-node btn_main_setting
wait 3
tap btn_main_setting
wait-node Popup_Main_Setting/btn_music 2
wait 1
active Popup_Main_Setting/img_music_on
tap Popup_Main_Setting/btn_music
active Popup_Main_Setting/img_music_off
active Popup_Main_Setting/btn_quit
tap Popup_Main_Setting/btn_close
wait-gone Popup_Main_Setting 2
tap btn_main_gun
wait-node Popup_Gun_Book/btn_shotgun 2
wait 1
text Popup_Gun_Book/txt_name
tap Popup_Gun_Book/btn_shotgun
text Popup_Gun_Book/txt_name
tap scroll_shotgun/card_1
text Popup_Gun_Book/txt_name
tap scroll_shotgun/card_1/btn_select
active scroll_shotgun/card_1/img_check
active scroll_shotgun/card_0/img_check
tap Popup_Gun_Book/btn_back
wait-gone Popup_Gun_Book 2
tap btn_main_gun_ads
wait-node Popup_Main_Ads/obj_ads 2
wait 1
text Popup_Main_Ads/txt_puzzle
active Popup_Main_Ads/obj_lock
quit
SCRIPT
expected='ok
ok
ok
ok
ok
ok
ok true
ok
ok true
ok true
ok
ok
ok
ok
ok
ok "Scout"
ok
ok "Rattler"
ok
ok "Thumper"
ok
ok true
ok false
ok
ok
ok
ok
ok
ok "0/20"
ok false
ok'
out=$(run "$work/guns.txt")
status=$?
failures=0
if [ $status -ne 0 ]; then echo "FAIL: exit status $status"; cat "$work/err.txt"; failures=1; fi
if [ "$out" != "$expected" ]; then
  echo "FAIL: answers differ"; diff <(echo "$expected") <(echo "$out"); failures=1
fi
shotgun=$("$bin/longshot-tool" save decode "$work/data/Game.dat" | python3 -c 'import json,sys; print(json.load(sys.stdin)["my_shotgun"])')
if [ "$shotgun" != "1" ]; then echo "FAIL: equipped shotgun $shotgun"; failures=1; fi

# Quit on the desktop: the question first, and OK ends the run (the tap and what follows are never answered).
cat >"$work/quit.txt" <<'SCRIPT'
wait-scene 01.MainScene 60
wait 3
tap btn_main_setting
wait 1
tap Popup_Main_Setting/btn_quit
wait 1
text AlertPopup/OKBtn
tap AlertPopup/OKBtn
wait 5
text txt_main_stage
SCRIPT
out=$(run "$work/quit.txt")
status=$?
if [ $status -ne 0 ] || [ "$(echo "$out" | tail -1)" != "ok \"OK\"" ] || [ "$(echo "$out" | wc -l)" -ne 7 ]; then
  echo "FAIL: quit (status $status)"; echo "$out"; failures=1
fi
[ $failures -eq 0 ] && echo "gun popups: ok"
exit $failures
