#!/usr/bin/env python3
"""Writes the stage list resource assets/Csv/stage.json: 100 stages, in the
compact form the stage editor writes. The layout rules and the scoring
assumptions are in docs/content.md; the output is the same on every run.

    python3 tools/gen_stages.py                 # writes assets/Csv/stage.json
    python3 tools/gen_stages.py --count 200 --out /tmp/stage.json
    python3 tools/gen_stages.py --check         # fails when the file differs
"""
import argparse
import json
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUT = ROOT / "assets" / "Csv" / "stage.json"

SNIPER, SHOTGUN = 0, 1
NORMAL, TIME = 0, 1

MAPS = 5             # map_0 .. map_4 (tools/gen_targets.py): range, rooftop, harbour, desert, forest
SPAWN_POINTS = 12    # spawn points 0 .. 11 on every map, nearest row first, left to right

# Target models ("obj_{num:000}") and the points a sniper stage can expect from
# one good shot at each; breakables are scored by what they add when crushed.
RING_BIG, RING_SMALL, FIGURE, RING_BIG_MOVING, FIGURE_MOVING, RING_SMALL_SPINNING = 0, 1, 2, 3, 4, 5
BOTTLE, BOTTLE_CRATE, JAR, BARREL, GLASS_PANE, MELON = 6, 7, 8, 9, 10, 11
SHOT_POINTS = {RING_BIG: 30, RING_SMALL: 50, FIGURE: 60, RING_BIG_MOVING: 40, FIGURE_MOVING: 70,
               RING_SMALL_SPINNING: 60}
BREAK_POINTS = {BOTTLE: 5, BOTTLE_CRATE: 15, JAR: 10, BARREL: 20, GLASS_PANE: 10, MELON: 10}
# Pieces that score nothing: a crate and a drum a bullet smashes, a steel plate
# that only takes a hole. They stand in the line of fire on later sniper stages.
CRATE, DRUM, STEEL_PLATE, BOTTLE_TRIO, BOTTLE_CAROUSEL = 12, 13, 14, 15, 16
COVER = [STEEL_PLATE, CRATE, DRUM]
BREAK_POINTS[BOTTLE_TRIO] = BREAK_POINTS[BOTTLE_CAROUSEL] = 15


def sniper_stage(stage, rng):
    # Which scoring targets a stage may use grows with the stage number.
    pool = [RING_BIG]
    if stage >= 5:
        pool.append(RING_SMALL)
    if stage >= 9:
        pool.append(FIGURE)
    if stage >= 21:
        pool.append(RING_BIG_MOVING)
    if stage >= 41:
        pool += [FIGURE_MOVING, RING_SMALL_SPINNING]
    targets = min(1 + stage // 15, 4)
    bullets = 3 + min(stage // 25, 3)
    chosen = [rng.choice(pool) for _ in range(targets)]
    # A few bottles on the later maps add points to a well-aimed shot.
    bottles = [BOTTLE] * (stage // 30)
    expected = sum(SHOT_POINTS[t] for t in chosen) / len(chosen)
    # The goal asks for an ever larger share of the expected points of every bullet.
    share = 0.6 + 0.3 * (stage - 1) / 99
    score = int(round(bullets * expected * share / 10.0)) * 10
    return chosen + bottles, bullets, max(score, 30)


def shotgun_stage(stage, rng):
    pool = [BOTTLE, JAR, MELON]
    if stage >= 10:
        pool.append(BOTTLE_CRATE)
    if stage >= 20:
        pool.append(GLASS_PANE)
    if stage >= 30:
        pool.append(BARREL)
    count = min(4 + stage // 8, SPAWN_POINTS)
    chosen = [rng.choice(pool) for _ in range(count)]
    total = sum(BREAK_POINTS[t] for t in chosen)
    bullets = 4 + min(stage // 20, 4)
    share = 0.5 + 0.35 * (stage - 1) / 99
    score = int(round(total * share / 5.0)) * 5
    return chosen, bullets, max(score, 10)


def extras(stage, egun, score, bullets):
    """What later stages add on points the main layout left free: cover on
    sniper stages (one piece from stage 16, one more every 20 stages), tables
    of three bottles on shotgun stages (from stage 26, one more every 25; every
    second one on a turntable) with their points added to the goal at the
    stage's share."""
    if egun == SNIPER:
        count = 0 if stage < 16 else min(1 + (stage - 16) // 20, 3)
        return [COVER[(stage // 2 + k) % len(COVER)] for k in range(count)], score
    count = 0 if stage < 26 else min(1 + (stage - 26) // 25, 3)
    share = 0.5 + 0.35 * (stage - 1) / 99
    tables = [BOTTLE_TRIO if k % 2 == 0 else BOTTLE_CAROUSEL for k in range(count)]
    return tables, score + int(round(count * BREAK_POINTS[BOTTLE_TRIO] * share / 5.0)) * 5


def make_stage(stage, rng):
    # Odd stages are sniper stages, even stages shotgun stages: the slot table
    # picks its cells by the stage's parity and offers guns of that kind.
    egun = SNIPER if stage % 2 == 1 else SHOTGUN
    models, bullets, score = (sniper_stage if egun == SNIPER else shotgun_stage)(stage, rng)
    positions = rng.sample(range(SPAWN_POINTS), len(models))
    # The extras draw from a generator of their own, so the main layouts stay
    # as they were before the extras existed.
    more, score = extras(stage, egun, score, bullets)
    free = [p for p in range(SPAWN_POINTS) if p not in positions]
    more = more[:len(free)]
    models, positions = models + more, positions + random.Random(stage * 7919).sample(free, len(more))
    # Every fifth stage from the tenth on is played against the clock.
    mode = TIME if stage >= 10 and stage % 5 == 0 else NORMAL
    return {
        "stage": stage,
        "score": score,
        "bullet": bullets,
        "eGun": egun,
        "map": ((stage - 1) // 10) % MAPS,
        "spawn": [{"num": m, "pos": p, "broken": False} for m, p in zip(models, positions)],
        "mode": mode,
    }


def stage_list(count, seed):
    rng = random.Random(seed)
    return {"datas": [make_stage(stage, rng) for stage in range(1, count + 1)]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=100, help="number of stages (default 100)")
    parser.add_argument("--seed", type=int, default=6, help="layout seed (default 6)")
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    text = json.dumps(stage_list(args.count, args.seed), separators=(",", ":"))
    if args.check:
        if not args.out.exists() or args.out.read_text() != text:
            print(f"gen_stages: {args.out} is out of date", file=sys.stderr)
            return 1
        return 0
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
