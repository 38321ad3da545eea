#!/usr/bin/env python3
"""Seeds the stage list resource assets/Csv/stage.json: 100 stages, in the
compact form the stage editor writes, with a difficulty that rises over the
list. The rules are in docs/content.md; the output is the same on every run.

The shipped stage list is the source of the stages: it was seeded by this
generator and may be edited with the stage editor (--editor) since. So the
generator does not overwrite a shipped list that differs from its output
unless told to (--force), and --check does not ask the shipped list to equal
its output: it checks that the shipped list keeps the rules every stage must
keep (stages 1 to N once each, the gun kind by the stage's parity, maps,
models and spawn points that exist, every target within the 25-degree
steering limit, one target per spawn point) and that the generator is
deterministic.

    python3 tools/gen_stages.py                 # seeds assets/Csv/stage.json
    python3 tools/gen_stages.py --force         # ... even over edits
    python3 tools/gen_stages.py --count 200 --out /tmp/stage.json
    python3 tools/gen_stages.py --check         # the shipped list keeps the rules
"""
import argparse
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gen_targets  # noqa: E402  (the maps' spawn rows)

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUT = ROOT / "assets" / "Csv" / "stage.json"

SNIPER, SHOTGUN = 0, 1
NORMAL, TIME = 0, 1

MAPS = len(gen_targets.MAPS)          # map_0 .. map_4: range, rooftop, harbour, desert, forest
SPAWN_POINTS = gen_targets.SPAWN_POINTS  # 0 .. 11 on every map, nearest row first, left to right

# Target models ("obj_{num:000}") and the most one shot at each can score
# (its bull or head); breakables by what they add when crushed.
RING_BIG, RING_SMALL, FIGURE, RING_BIG_MOVING, FIGURE_MOVING, RING_SMALL_SPINNING = 0, 1, 2, 3, 4, 5
BOTTLE, BOTTLE_CRATE, JAR, BARREL, GLASS_PANE, MELON = 6, 7, 8, 9, 10, 11
BEST_SHOT = {RING_BIG: 50, RING_SMALL: 100, FIGURE: 100, RING_BIG_MOVING: 60, FIGURE_MOVING: 120,
             RING_SMALL_SPINNING: 100}
# What a goal counts on from one shot at each: the best part, except where a
# sure aim cannot count on it (the moving figure's head, the spinning ring's
# bull while it turns edge-on); those stay a bonus.
GOAL_SHOT = {**BEST_SHOT, FIGURE_MOVING: 60, RING_SMALL_SPINNING: 40}
BREAK_POINTS = {BOTTLE: 5, BOTTLE_CRATE: 15, JAR: 10, BARREL: 20, GLASS_PANE: 10, MELON: 10}
# Pieces that score nothing: a crate and a drum a bullet smashes, a steel plate
# that only takes a hole. They stand in the line of fire on later sniper stages.
CRATE, DRUM, STEEL_PLATE, BOTTLE_TRIO, BOTTLE_CAROUSEL = 12, 13, 14, 15, 16
COVER = [STEEL_PLATE, CRATE, DRUM]
BREAK_POINTS[BOTTLE_TRIO] = BREAK_POINTS[BOTTLE_CAROUSEL] = 15  # one sweep takes all three
MODELS = 17

# How far a moving target travels either side of its spawn point (gen_targets.py).
SWAY = {RING_BIG_MOVING: 1.5, FIGURE_MOVING: 2.0}
STEER_LIMIT = 25.0  # degrees either way from straight ahead
REACH = 23.5        # what a target may ask, leaving room for the part's own size


def spawn_xz(map_index):
    """The (x, z) of the twelve spawn points of a map, in their numbering."""
    points = []
    for z, half, count in gen_targets.MAPS[map_index][3]:
        for k in range(count):
            points.append((-half + k * (2 * half / (count - 1)) if count > 1 else 0.0, z))
    return points


def reachable(map_index, pos, model):
    """A target at this point can be aimed at: the farthest sideways it stands
    (a moving one at the end of its sway) is within the steering limit. Cover
    scores nothing and may stand anywhere."""
    if model in COVER:
        return True
    x, z = spawn_xz(map_index)[pos]
    return math.degrees(math.atan2(abs(x) + SWAY.get(model, 0.0), z)) <= REACH


def yaw(map_index, pos):
    x, z = spawn_xz(map_index)[pos]
    return math.degrees(math.atan2(x, z))


# Heights of the breakables' middles above the ground, at play scale.
BREAK_HEIGHT = {BARREL: 0.9}
TABLE_TOP = 1.9
CATCH = 0.55  # a sweep surely takes what lies this near its line


def sweeps(models, positions, map_index, shells):
    """The points `shells` sweeps take when each goes down the line that breaks
    the most of what is left (a sweep takes everything near its whole line,
    so pieces in a row behind one another go together)."""
    ground = gen_targets.GROUND_Y
    xz = spawn_xz(map_index)
    left = [((xz[p][0], ground + BREAK_HEIGHT.get(m, TABLE_TOP), xz[p][1]), BREAK_POINTS[m])
            for m, p in zip(models, positions)]
    total = 0
    for _ in range(shells):
        best, taken = 0, []
        for (ax, ay, az), _points in left:
            norm = math.sqrt(ax * ax + ay * ay + az * az)
            u = (ax / norm, ay / norm, az / norm)
            caught = []
            for k, ((x, y, z), _p) in enumerate(left):
                along = x * u[0] + y * u[1] + z * u[2]
                off = math.sqrt(max(x * x + y * y + z * z - along * along, 0.0))
                if off <= CATCH:
                    caught.append(k)
            value = sum(left[k][1] for k in caught)
            if value > best:
                best, taken = value, caught
        if not taken:
            break
        total += best
        left = [item for k, item in enumerate(left) if k not in taken]
    return total


def share_of(stage, count, last=0.96):
    """The goal's share of what perfect shots give: 0.70 at the first stage,
    `last` at the last, in a straight line."""
    t = (stage - 1) / max(count - 1, 1)
    return 0.70 + (last - 0.70) * t


HALF_WIDTH = 0.7  # metres either side of a target's middle that it may cover, at play scale


def sight(map_index, pos, model):
    """The sideways angles (degrees) a target at `pos` covers from the firing
    point, a moving one over its whole sway."""
    x, z = spawn_xz(map_index)[pos]
    reach = HALF_WIDTH + SWAY.get(model, 0.0)
    return math.degrees(math.atan2(x - reach, z)), math.degrees(math.atan2(x + reach, z))


def place(models, map_index, rng, taken=(), keep_clear=(), in_line=False):
    """Spawn points for `models`, each reachable, none taken twice. Nothing is
    put in a nearer row where it could hide a `keep_clear` (pos, model) target,
    and with `in_line` nothing in a farther row where such a target hides it."""
    free = [p for p in range(SPAWN_POINTS) if p not in taken]
    out = []

    def covers(p, model, c, c_model):
        rows = p // 4 < c // 4 or (in_line and p // 4 > c // 4)
        a, b = sight(map_index, p, model), sight(map_index, c, c_model)
        return rows and a[0] < b[1] and b[0] < a[1]

    for model in models:
        ok = [p for p in free if reachable(map_index, p, model) and
              not any(covers(p, model, c, c_model) for c, c_model in keep_clear)]
        if not ok:
            break
        p = rng.choice(ok)
        free.remove(p)
        out.append(p)
    return out


def sniper_stage(stage, count, map_index, rng, mode):
    # Which scoring targets a stage may use grows with the stage number.
    # The big ring forgives an unsteady hand most; the small ring, the figure's
    # head and the movers ask ever more of it, so they come one by one.
    pool = [RING_BIG]
    if stage >= 15:
        pool.append(RING_SMALL)
    if stage >= 25:
        pool.append(FIGURE)
    if stage >= 35:
        pool.append(RING_BIG_MOVING)
    if stage >= 55:
        pool += [FIGURE_MOVING, RING_SMALL_SPINNING]
    targets = min(1 + stage // 20, 5)
    bullets = 3 + stage // 34
    if mode == TIME:
        bullets = min(bullets, 4)
    chosen = [rng.choice(pool) for _ in range(targets)]
    # No target stands in the line of another (one nearer would cover it).
    positions = []
    for model in chosen:
        at = place([model], map_index, rng, taken=positions, keep_clear=list(zip(positions, chosen)), in_line=True)
        if not at:
            break
        positions += at
    chosen = chosen[:len(positions)]
    best = max(GOAL_SHOT[m] for m in chosen)
    # Rounded up, so that the share is never missed by rounding down.
    score = math.ceil(round(bullets * best * share_of(stage, count) / 10.0, 6)) * 10
    # Bonus bottles (from stage 30) and cover (from 16) on points the targets
    # left free; cover never stands in front of the target worth the most.
    best_points = [(p, m) for m, p in zip(chosen, positions) if GOAL_SHOT[m] == best]
    bottles = [BOTTLE] * (stage // 30)
    cover = [COVER[(stage // 2 + k) % len(COVER)] for k in range(0 if stage < 16 else min(1 + (stage - 16) // 20, 3))]
    more = bottles + cover
    more_at = place(more, map_index, rng, taken=positions, keep_clear=best_points)
    return chosen + more[:len(more_at)], positions + more_at, bullets, score


def shotgun_stage(stage, count, map_index, rng, mode):
    pool = [BOTTLE, JAR, MELON]
    if stage >= 10:
        pool.append(BOTTLE_CRATE)
    if stage >= 20:
        pool.append(GLASS_PANE)
    if stage >= 30:
        pool.append(BARREL)
    shells = 4 + stage // 34
    if mode == TIME:
        shells = min(shells, 5)
    # More pieces than shells: the player picks the best ones, and the choice
    # widens as the stages go on. Tables of three bottles from stage 26.
    tables = 0 if stage < 26 else min(1 + (stage - 26) // 25, 3)
    singles = min(shells + 1 + stage // 12, SPAWN_POINTS - tables)
    chosen = [rng.choice(pool) for _ in range(singles)]
    chosen += [BOTTLE_TRIO if k % 2 == 0 else BOTTLE_CAROUSEL for k in range(tables)]
    positions = place(chosen, map_index, rng)
    chosen = chosen[:len(positions)]
    score = math.ceil(round(sweeps(chosen, positions, map_index, shells) * share_of(stage, count, 1.0) / 5.0, 6)) * 5
    return chosen, positions, shells, score


# The first two stages introduce the two guns: one big ring that a single good
# hit beats, and four breakables of which any two beat the goal. The curve
# starts at stage 3 (the whole-program tests of play are written against these).
FIRST_STEPS = {
    1: {"stage": 1, "score": 50, "bullet": 3, "eGun": SNIPER, "map": 0,
        "spawn": [{"num": RING_BIG, "pos": 7, "broken": False}], "mode": NORMAL},
    2: {"stage": 2, "score": 15, "bullet": 4, "eGun": SHOTGUN, "map": 0,
        "spawn": [{"num": JAR, "pos": 10, "broken": False}, {"num": BOTTLE, "pos": 9, "broken": False},
                  {"num": BOTTLE, "pos": 7, "broken": False}, {"num": BOTTLE, "pos": 5, "broken": False}],
        "mode": NORMAL},
}


def make_stage(stage, count, rng):
    if stage in FIRST_STEPS:
        return FIRST_STEPS[stage]
    # Odd stages are sniper stages, even stages shotgun stages: the slot table
    # picks its cells by the stage's parity and offers guns of that kind.
    egun = SNIPER if stage % 2 == 1 else SHOTGUN
    map_index = ((stage - 1) // 10) % MAPS
    # Every fifth stage from the tenth on is played against the clock.
    mode = TIME if stage >= 10 and stage % 5 == 0 else NORMAL
    models, positions, bullets, score = (sniper_stage if egun == SNIPER else shotgun_stage)(
        stage, count, map_index, rng, mode)
    return {
        "stage": stage,
        "score": max(score, 10),
        "bullet": bullets,
        "eGun": egun,
        "map": map_index,
        "spawn": [{"num": m, "pos": p, "broken": False} for m, p in zip(models, positions)],
        "mode": mode,
    }


def stage_list(count, seed):
    rng = random.Random(seed)
    return {"datas": [make_stage(stage, count, rng) for stage in range(1, count + 1)]}


def problems(stages):
    """What a stage list breaks of the rules every stage must keep."""
    out = []
    datas = stages.get("datas", []) if isinstance(stages, dict) else []
    numbers = [s.get("stage") for s in datas]
    if numbers != list(range(1, len(datas) + 1)):
        out.append("stages are not numbered 1 to %d in order" % len(datas))
    for s in datas:
        name = "stage %s" % s.get("stage")
        if s.get("eGun") != (SNIPER if s.get("stage", 0) % 2 == 1 else SHOTGUN):
            out.append("%s: odd stages are sniper stages, even stages shotgun stages" % name)
        if not (isinstance(s.get("score"), int) and s["score"] > 0 and isinstance(s.get("bullet"), int)
                and s["bullet"] > 0):
            out.append("%s: goal and bullets must be positive" % name)
        m = s.get("map")
        if not (isinstance(m, int) and 0 <= m < MAPS):
            out.append("%s: no map %s" % (name, m))
            continue
        spawn = s.get("spawn", [])
        if not spawn:
            out.append("%s: no targets" % name)
        seen = set()
        for info in spawn:
            num, pos = info.get("num"), info.get("pos")
            if not (isinstance(num, int) and 0 <= num < MODELS and isinstance(pos, int) and 0 <= pos < SPAWN_POINTS):
                out.append("%s: no model %s or spawn point %s" % (name, num, pos))
                continue
            if pos in seen:
                out.append("%s: two targets on spawn point %d" % (name, pos))
            seen.add(pos)
            if not reachable(m, pos, num):
                out.append("%s: obj_%03d on spawn point %d of map %d is beyond the steering limit" % (name, num, pos, m))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=100, help="number of stages (default 100)")
    parser.add_argument("--seed", type=int, default=6, help="layout seed (default 6)")
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT)
    parser.add_argument("--force", action="store_true", help="write over a list that differs (editor edits)")
    parser.add_argument("--check", action="store_true",
                        help="check that the list at --out keeps the stage rules and that seeding is deterministic")
    args = parser.parse_args()
    text = json.dumps(stage_list(args.count, args.seed), separators=(",", ":"))
    if args.check:
        status = 0
        if json.dumps(stage_list(args.count, args.seed), separators=(",", ":")) != text:
            print("gen_stages: two runs with one seed give different lists", file=sys.stderr)
            status = 1
        for listed in (json.loads(text), None):
            try:
                stages = listed if listed is not None else json.loads(args.out.read_text())
            except (OSError, ValueError) as error:
                print(f"gen_stages: {args.out}: {error}", file=sys.stderr)
                return 1
            where = "the seeded list" if listed is not None else str(args.out)
            for problem in problems(stages):
                print(f"gen_stages: {where}: {problem}", file=sys.stderr)
                status = 1
        return status
    if args.out.exists() and args.out.read_text() != text and not args.force:
        print(f"gen_stages: {args.out} differs from the seeded list (edited with the stage editor?); "
              "left as it is: use --force to write over it, or --out for another file", file=sys.stderr)
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
