"""Writes generated asset files, or checks that the committed ones are current.

Shared by the asset generators: each builds a list of (relative path, bytes)
and hands it to run(), which parses --out and --check.
"""
import argparse
import os
import sys


def run(tool, description, default_out, outputs):
    """outputs: a function returning [(relative path, bytes)]. Returns the exit status."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=default_out)
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    args = parser.parse_args()
    stale = []
    for rel, data in outputs():
        path = os.path.join(args.out, rel)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    if stale:
        print(tool + ": out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0
