"""The player's journey, driven over the driver's standard input.

Usage: python3 journey_steps.py first|second|third STATE -- COMMAND...
Starts COMMAND (the game with `--script -`), sends one line at a time, checks
each answer and, between the stages of the journey, that nothing was logged as
an error. STATE holds the records one launch leaves for the next to find.
Exits 1 with the failing step on the first surprise.
"""
import json
import subprocess
import sys

BAD_LOG_TYPES = ("error", "assert", "exception")


class Journey:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.step = "start"

    def fail(self, problem):
        print("FAIL at %s: %s" % (self.step, problem))
        self.proc.kill()
        sys.exit(1)

    def send(self, line):
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            self.fail("the game ended before `%s`" % line)
        answer = self.proc.stdout.readline().rstrip("\n")
        if not answer:
            self.fail("no answer to `%s` (exit status %s)" % (line, self.proc.wait()))
        if not answer.startswith("ok"):
            self.fail("`%s` answered %s" % (line, answer))
        return answer[3:]

    def run(self, *lines):
        for line in lines:
            self.send(line)

    def text(self, ref):
        return json.loads(self.send("text " + ref))

    def active(self, ref):
        return self.send("active " + ref)

    def record(self, which):
        return json.loads(self.send("record " + which))

    def expect(self, what, got, want):
        if got != want:
            self.fail("%s: %r, expected %r" % (what, got, want))

    def clean_log(self):
        bad = [e for e in json.loads(self.send("log")) if e.get("type") in BAD_LOG_TYPES]
        if bad:
            self.fail("logged: %s" % json.dumps(bad))

    def quit_by_settings(self):
        """The settings' quit button, then the alert's OK: the game ends by itself."""
        self.run("tap btn_main_setting", "wait-node Popup_Main_Setting/btn_quit 3", "wait 1",
                 "tap Popup_Main_Setting/btn_quit", "wait-node AlertPopup/OKBtn 3", "wait 0.6")
        self.clean_log()
        self.proc.stdin.write("tap AlertPopup/OKBtn\n")
        self.proc.stdin.flush()
        try:
            status = self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.fail("the game did not end after the quit alert's OK")
        if status != 0:
            self.fail("the game ended with status %d" % status)


def enter_stage(j, cell):
    j.run("wait-node obj_ui_main 10", "wait-gone img_loading 10", "wait 2", "tap " + cell,
          "wait-node Popup_Stage/btn_play 5", "wait 0.6", "tap Popup_Stage/btn_play",
          "wait-gone img_loading 10", "wait 3")


def score_of(j):
    text = j.text("txt_game_stat_score")
    return int(text.split(">")[1].split("<")[0])


def sniper_shot(j, steer):
    """Raises the scope, steers with the finger held (moves, each then held for
    its seconds) and fires; the bullet camera takes over."""
    j.run("down 360 640", "wait 0.6")
    j.expect("the scope after the touch", j.active("obj_scope"), "true")
    for x, y, seconds in steer:
        j.run("move %d %d" % (x, y), "wait %s" % seconds)
    j.run("move 360 640", "up", "frames 2")
    j.expect("the bullet camera after the release", j.active("Bullet_Camera"), "true")


def shotgun_shot_at_sky(j):
    """Raises the shotgun, turns the view up into the empty sky and fires."""
    j.run("down 360 640", "wait 0.6", "move 360 1040", "wait 2", "move 360 640", "up", "wait 7")


# Onto the ring of stage 1: right of the touch, then below it.
RING = [(560, 640, 1.27), (360, 740, 0.13)]


def first_launch(j):
    j.step = "consent"
    j.run("wait-node AgreePopup 600", "tap ServicesUI/AgreeBtn", "tap PrivacyUI/AgreeBtn",
          "wait-scene 01.MainScene 600")
    j.clean_log()

    j.step = "the main scene"
    j.run("wait-node obj_ui_main 10", "wait-gone img_loading 10", "wait 1")
    j.expect("lives at the start", j.text("txt_life"), "5")
    coins_before = j.record("game")["coin"]

    j.step = "stage 1 won by aiming"
    enter_stage(j, "cell_01")
    j.expect("score at the start", j.text("txt_game_stat_score"), "<color=#FFE123>0</color>/50")
    # In a window the steering runs on real time, so the ring's part struck may
    # differ from run to run; every shot must strike it, and three win the stage.
    for shot in range(1, 4):
        before = score_of(j)
        sniper_shot(j, RING)
        j.run("wait 2")
        if score_of(j) <= before:
            j.fail("shot %d missed the ring" % shot)
        if j.active("Popup_Game_Result") == "true" or score_of(j) >= 50:
            break
        j.run("wait 3.5")
    j.run("wait-node Popup_Game_Result 10")
    j.clean_log()

    j.step = "the success popup"
    game = j.record("game")
    if game["coin"] <= coins_before:
        j.fail("coins after the win: %r (were %r)" % (game["coin"], coins_before))
    clears = [c["m_stage"] for c in game["clear_Datas"]]
    j.expect("clears after the win", clears, [1])
    j.run("wait-node Popup_Game_Map/btn_main 15")
    j.step = "the reward road"
    j.run("wait 0.6", "tap Popup_Game_Map/btn_main")
    j.clean_log()

    j.step = "stage 2 lost"
    enter_stage(j, "cell_02")
    # A shotgun stage: every shot goes into the sky and scores nothing.
    for _ in range(4):
        shotgun_shot_at_sky(j)
    j.expect("score after shooting the sky", j.text("txt_game_stat_score"), "<color=#FFE123>0</color>/15")
    j.run("wait-node Popup_Game_Chance/btn_play 5", "wait 0.6", "tap Popup_Game_Chance/btn_play",
          "wait-node Popup_Game_Fail/btn_main 5", "wait 0.6", "tap Popup_Game_Fail/btn_main",
          "wait-node obj_ui_main 10", "wait-gone img_loading 10", "wait 1")
    j.expect("lives after the loss", j.text("txt_life"), "4")
    j.expect("the refill countdown", j.active("txt_life_time"), "true")
    j.clean_log()

    j.step = "half an hour later"
    j.run("clock 1800", "wait 1.5")
    j.expect("lives after half an hour", j.text("txt_life"), "5")
    j.expect("the refill countdown", j.active("txt_life_time"), "false")
    j.clean_log()

    j.step = "the gun book"
    # Nothing besides the first guns is owned yet: the book opens, shows both
    # kinds, and closes.
    j.run("tap btn_main_gun", "wait-node Popup_Gun_Book/btn_shotgun 3", "wait 1")
    j.expect("the first sniper", j.text("Popup_Gun_Book/txt_name"), "Scout")
    j.run("tap Popup_Gun_Book/btn_shotgun")
    j.expect("the first shotgun", j.text("Popup_Gun_Book/txt_name"), "Rattler")
    j.expect("the equipped shotgun's mark", j.active("scroll_shotgun/card_0/img_check"), "true")
    j.run("tap Popup_Gun_Book/btn_back", "wait-gone Popup_Gun_Book 3")
    j.clean_log()

    j.step = "the settings"
    j.run("tap btn_main_setting", "wait-node Popup_Main_Setting/btn_music 3", "wait 1")
    j.expect("music before", j.active("Popup_Main_Setting/img_music_on"), "true")
    j.run("tap Popup_Main_Setting/btn_music")
    j.expect("music after the switch", j.active("Popup_Main_Setting/img_music_off"), "true")
    j.run("tap Popup_Main_Setting/btn_close", "wait-gone Popup_Main_Setting 3")
    j.clean_log()
    kept = {"player": j.record("player"), "game": j.record("game")}

    j.step = "quit"
    j.quit_by_settings()
    return kept


def later_launch(j, kept):
    j.step = "a later launch"
    j.run("wait-scene 01.MainScene 600", "wait-node obj_ui_main 10", "wait-gone img_loading 10", "wait 1")
    j.expect("the consent popup", j.active("AgreePopup"), "absent")
    now = {"player": j.record("player"), "game": j.record("game")}
    for which in ("player", "game"):
        for key, value in kept[which].items():
            if key in ("m_play_time", "m_session"):
                continue
            j.expect("%s %s" % (which, key), now[which].get(key), value)
    j.expect("lives shown", j.text("txt_life"), str(kept["game"]["life"]))
    j.clean_log()
    return now


def equip_second_shotgun(j):
    j.step = "equipping a gun"
    j.run("tap btn_main_gun", "wait-node Popup_Gun_Book/btn_shotgun 3", "wait 1",
          "tap Popup_Gun_Book/btn_shotgun", "tap scroll_shotgun/card_1")
    j.expect("the second shotgun", j.text("Popup_Gun_Book/txt_name"), "Thumper")
    j.run("tap scroll_shotgun/card_1/btn_select")
    j.expect("the new mark", j.active("scroll_shotgun/card_1/img_check"), "true")
    j.expect("the old mark", j.active("scroll_shotgun/card_0/img_check"), "false")
    j.run("tap Popup_Gun_Book/btn_back", "wait-gone Popup_Gun_Book 3")
    j.expect("the equipped shotgun", j.record("game")["my_shotgun"], 1)
    j.clean_log()


def main():
    if len(sys.argv) < 5 or sys.argv[3] != "--" or sys.argv[1] not in ("first", "second", "third"):
        sys.exit("usage: journey_steps.py first|second|third STATE -- COMMAND...")
    launch, state = sys.argv[1], sys.argv[2]
    j = Journey(sys.argv[4:])
    if launch == "first":
        kept = first_launch(j)
    else:
        kept = later_launch(j, json.load(open(state)))
        if launch == "second":
            equip_second_shotgun(j)
            kept = {"player": j.record("player"), "game": j.record("game")}
            j.quit_by_settings()
        else:
            j.run("quit")
            j.proc.wait(timeout=60)
    json.dump(kept, open(state, "w"))
    print("journey (%s launch): ok" % launch)


main()
