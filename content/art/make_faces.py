#!/usr/bin/env python3
"""Writes the 34 tile faces of each theme of the game's theme table (state/ThemeTable.inc).

assets/<folder><face name>.png for every row: CellMaterials/Mahjong/mjpng_*.png,
FruitB/frpng_*.png, PlantB/plmat_*.png and Aquarium/aqpng_*.png today.
Usage: make_faces.py [--size N] [--theme mahjong|fruit|plant|aquarium]
"""
import argparse
import sys

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A
import faces_mahjong
import faces_pictures as P
import themes

# How each theme of the table (state/ThemeTable.inc, by its lower-case name) is drawn: the
# Mahjong suits by faces_mahjong, the picture themes as twelve kinds of picture with a seed.
# The names and folders come from the table, in face-index order.
DRAWN = {
    "mahjong": None,
    "fruit": (P.FRUITS, 1000),
    "plant": (P.PLANTS, 2000),
    "aquarium": (P.AQUARIUM, 3000),
}
THEMES = themes.by_key()


def draw(key, n):
    theme = THEMES[key]
    if DRAWN[key] is None:
        faces = faces_mahjong.mahjong_faces(n)
        assert [name for name, _ in faces] == theme["faces"], "the Mahjong faces are drawn in the table's order"
        return faces
    kinds, seed = DRAWN[key]
    return P.theme_faces(n, kinds, theme["faces"], seed)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, default=256)
    ap.add_argument("--theme", choices=sorted(DRAWN), action="append")
    args = ap.parse_args()
    n = args.size * A.SS
    missing = sorted(set(THEMES) - set(DRAWN))
    if missing:
        print("make_faces.py: no drawing for the theme(s) %s of state/ThemeTable.inc" % ", ".join(missing),
              file=sys.stderr)
        return 1
    for theme in args.theme or list(THEMES):
        faces = draw(theme, n)
        assert len(faces) == themes.FACES, theme
        for name, img in faces:
            A.save_png(img, THEMES[theme]["folder"] + name, (args.size, args.size), palette=True)
        print("faces: %s, %d pictures" % (theme, len(faces)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
