#!/usr/bin/env python3
"""Writes the six balance tables under assets/Csv/ (gun, stage_gift, star_gift,
ads, clear_roul, start_roul). The numbers and the reasoning behind them are in
docs/content.md; change them here and run the script again:

    python3 tools/gen_tables.py            # writes assets/Csv/*.csv
    python3 tools/gen_tables.py --check    # fails when the files differ from what it would write
"""
import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "Csv"

# Gift_Type and EGun numbers.
SNIPER_GIFT, SHOTGUN_GIFT, COIN, KEY = 1, 2, 3, 4
SNIPER, SHOTGUN = 0, 1
B, A, S, SS = 0, 1, 2, 3

# Pieces a gun needs by rank: the same count in the gun book, on the reward
# cards and in the ad reward popup.
PIECES = {B: 20, A: 30, S: 40, SS: 60}

# (num, tier, name, reload seconds, bullet speed m/s, zoom)
SNIPERS = [
    (0, B, "Scout", 1.6, 300, 0.30),
    (1, B, "Ranger", 1.5, 340, 0.35),
    (2, A, "Marksman", 1.3, 420, 0.40),
    (3, A, "Falcon", 1.2, 460, 0.45),
    (4, S, "Nightjar", 1.0, 560, 0.50),
    (5, S, "Longbow", 0.9, 620, 0.55),
    (6, SS, "Farsight", 0.7, 800, 0.65),
]
# (num, tier, name, shells per load, speed m/s, spread range)
SHOTGUNS = [
    (0, B, "Rattler", 2, 120, 0.20),
    (1, B, "Thumper", 3, 130, 0.25),
    (2, A, "Boar", 4, 150, 0.30),
    (3, A, "Breaker", 4, 160, 0.35),
    (4, S, "Storm", 5, 180, 0.40),
    (5, S, "Tempest", 6, 190, 0.45),
    (6, SS, "Thunderclap", 8, 220, 0.55),
]


def real(x):
    """A real cell: always with a decimal point, so it reads as a real number."""
    text = repr(float(x))
    return text if ("." in text or "e" in text) else text + ".0"


def gun_rows():
    rows = []
    for num, tier, name, reload, speed, zoom in SNIPERS:
        # The starting guns are unlocked from the first start; the piece count is only shown.
        rows.append([num, SNIPER, tier, name, PIECES[tier], real(reload), speed, real(zoom), 1])
    for num, tier, name, shells, speed, zoom in SHOTGUNS:
        rows.append([num, SHOTGUN, tier, name, PIECES[tier], shells, speed, real(zoom), 0])
    return ["num", "type", "tier", "name", "piece", "reload", "speed", "zoom", "scope"], rows


def locked_guns_by_rank():
    """(kind gift type, num) of every gun that starts locked, cheapest first, kinds alternating."""
    guns = []
    for num in range(1, 7):
        guns.append((SNIPER_GIFT, num))
        guns.append((SHOTGUN_GIFT, num))
    return guns


def stage_gift_rows():
    # One point per first win; ten points per road block. A block gives three
    # keys (one roulette), three gun-piece points and four coin points. Eleven
    # blocks: the hundredth win opens a road block numbered 100 to 109, so the
    # road still has rows there.
    rows = []
    pattern = ["coin", "key", "sniper", "coin", "key", "shotgun", "coin", "key", "coin", "gun"]
    for block in range(11):
        # Guns on offer move up one step every two blocks (1 and 2 first, 6 last).
        low = min(1 + block // 2, 6)
        high = min(low + 1, 6)
        for i, kind in enumerate(pattern):
            num = block * 10 + i
            if kind == "coin":
                rows.append([num, COIN, 100 + 25 * block + 25 * (i // 3), 0])
            elif kind == "key":
                rows.append([num, KEY, 1, 0])
            elif kind == "sniper":
                rows.append([num, SNIPER_GIFT, 5, low])
            elif kind == "shotgun":
                rows.append([num, SHOTGUN_GIFT, 5, low])
            else:
                rows.append([num, SNIPER_GIFT if block % 2 == 0 else SHOTGUN_GIFT, 8, high])
    return ["num", "type", "val", "gun_num"], rows


def star_gift_rows():
    # Thirty gifts, ten sets of three. The thresholds grow a little faster than
    # linearly up to 285 of the 300 stars of 100 stages, so the last set asks
    # for nearly every stage on three stars.
    rows = []
    for i in range(30):
        clear = round(3 + 282 * (i / 29) ** 1.25)
        kind = SNIPER_GIFT if i % 2 == 0 else SHOTGUN_GIFT
        gun = min(1 + i // 5, 6)
        pieces = 5 + 5 * (i // 10)
        rows.append([i, clear, kind, pieces, gun])
    return ["num", "clear", "type", "val", "gun_num"], rows


def ads_rows():
    # One offer per gun that starts locked, cheapest first. Each ad gives one
    # piece and some coins; the gun unlocks at its usual piece count.
    cooldown = {B: 180, A: 300, S: 600, SS: 900}
    coins = {B: 50, A: 80, S: 120, SS: 200}
    tiers = {(SNIPER_GIFT, g[0]): g[1] for g in SNIPERS}
    tiers.update({(SHOTGUN_GIFT, g[0]): g[1] for g in SHOTGUNS})
    rows = []
    for kind, num in locked_guns_by_rank():
        tier = tiers[(kind, num)]
        rows.append([kind, num, cooldown[tier], coins[tier], PIECES[tier]])
    return ["type", "gun_num", "time", "coin", "clear"], rows


def clear_roul_rows():
    # Eight cells per band of ten stages: four coin cells and two gun-piece
    # cells of each kind. Coins and guns grow with the band.
    rows = []
    for band in range(10):
        scale = 1 + band // 2
        gun = min(1 + band // 2, 6)
        top = min(gun + 1, 6)
        cells = [
            (COIN, 0, 100 * scale),
            (SNIPER_GIFT, gun, 3),
            (COIN, 0, 200 * scale),
            (SHOTGUN_GIFT, gun, 3),
            (COIN, 0, 300 * scale),
            (SNIPER_GIFT, top, 5),
            (COIN, 0, 500 * scale),
            (SHOTGUN_GIFT, top, 5),
        ]
        for kind, g, val in cells:
            rows.append([band, kind, g, val])
    return ["num", "type", "gun_num", "val"], rows


def start_roul_rows():
    # Four cells per stage parity. Odd stages are sniper stages and even stages
    # shotgun stages (tools/gen_stages.py), so a gun prize is a one-play trial
    # of a high-rank gun of the stage's own kind; coin prizes multiply the
    # stage's coins.
    rows = []
    for parity, kind in ((0, SHOTGUN_GIFT), (1, SNIPER_GIFT)):
        for cell_kind, g, val in ((COIN, 0, 2), (kind, 4, 1), (COIN, 0, 3), (kind, 6, 1)):
            rows.append([parity, cell_kind, g, val])
    return ["num", "type", "gun_num", "val"], rows


TABLES = {
    "gun": gun_rows,
    "stage_gift": stage_gift_rows,
    "star_gift": star_gift_rows,
    "ads": ads_rows,
    "clear_roul": clear_roul_rows,
    "start_roul": start_roul_rows,
}


def render(header, rows):
    lines = [",".join(header)] + [",".join(str(c) for c in row) for row in rows]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, make in TABLES.items():
        text = render(*make())
        path = OUT / (name + ".csv")
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.write_text(text)
    if stale:
        print("gen_tables: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
