#!/usr/bin/env python3
"""Runs the content generators in order: shapes, paths, levels.

    generate.py           write data/tables/*.inc, content/shapes/list.txt, assets/paths/
    generate.py --check   write nothing; fail when anything on disk differs from what the
                          generators would write (make test runs this)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(script, *args):
    return subprocess.call([sys.executable, os.path.join(HERE, script), *args])


def main():
    check = "--check" in sys.argv[1:]
    if check:
        rc = run("gen_shapes.py", "--check")
        rc |= run("gen_paths.py", "--check")
        rc |= run("gen_levels.py", "--check")
        sys.exit(1 if rc else 0)
    for script in ("gen_shapes.py", "gen_paths.py", "gen_levels.py"):
        if run(script):
            sys.exit(1)


if __name__ == "__main__":
    main()
