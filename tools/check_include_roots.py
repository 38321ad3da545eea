#!/usr/bin/env python3
"""Checks that the compiler itself refuses includes across the layering.

Takes each module's compile command from compile_commands.json and preprocesses
a probe with it: the module's own and lower headers must resolve, a header of a
layer above (or of a module it does not link) must not.
Usage: check_include_roots.py <compile_commands.json> <src folder>
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# module folder below src/, headers it must see, headers it must not see
CASES = [
    ("platform/core", ["platform/core/Log.h"],
     ["platform/physics/PhysicsWorld.h", "framework/shell/CFunc.h", "game/data/DataManager.h"]),
    ("platform/physics", ["platform/core/Node.h", "platform/physics/Collider.h"],
     ["platform/render/Renderer.h", "platform/ui/Text.h", "framework/shell/CFunc.h"]),
    ("framework", ["platform/ui/Text.h", "framework/shell/CFunc.h"], ["game/data/DataManager.h"]),
    ("game/data", ["platform/core/Log.h", "game/data/DataManager.h"],
     ["platform/ui/Text.h", "framework/shell/CFunc.h"]),
]


def command_for(entries, src, folder):
    prefix = os.path.join(src, folder) + os.sep
    for e in entries:
        if e["file"].startswith(prefix) and e["file"].endswith(".cpp"):
            return e
    return None


def resolves(entry, header, probe_dir):
    probe = os.path.join(probe_dir, "probe.cpp")
    with open(probe, "w") as f:
        f.write('#include "%s"\n' % header)
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT"):
            skip = True
            continue
        if a in ("-MD", entry["file"]):
            continue
        out.append(a)
    r = subprocess.run(out + ["-E", "-o", os.devnull, probe], cwd=entry["directory"], capture_output=True, text=True)
    return r.returncode == 0, r.stderr


def main():
    entries = json.load(open(sys.argv[1]))
    src = os.path.realpath(sys.argv[2])
    for e in entries:
        e["file"] = os.path.realpath(os.path.join(e["directory"], e["file"]))
    bad = 0
    with tempfile.TemporaryDirectory() as probe_dir:
        for folder, seen, unseen in CASES:
            entry = command_for(entries, src, folder)
            if entry is None:
                print("include roots: no compile command for %s" % folder)
                bad += 1
                continue
            for header in seen:
                ok, err = resolves(entry, header, probe_dir)
                if not ok:
                    print("include roots: %s cannot include its own or a lower %s:\n%s" % (folder, header, err))
                    bad += 1
            for header in unseen:
                ok, _ = resolves(entry, header, probe_dir)
                if ok:
                    print("include roots: %s can include %s, a layer it must not see" % (folder, header))
                    bad += 1
    print("include roots: ok" if bad == 0 else "include roots: %d failure(s)" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
