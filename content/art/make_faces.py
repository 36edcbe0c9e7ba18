#!/usr/bin/env python3
"""Writes the 34 tile faces of each of the four themes.

assets/CellMaterials/Mahjong/mjpng_*.png, FruitB/frpng_*.png, PlantB/plmat_*.png and
Aquarium/aqpng_*.png, in the order of the face index (the board's material tables).
Usage: make_faces.py [--size N] [--theme mahjong|fruit|plant|aquarium]
"""
import argparse
import sys

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A
import faces_mahjong
import faces_pictures as P

# Face-index order of the material names of the three picture themes. The numbering has
# gaps (there is no frpng_06, no plmat_05 …): the names are the ones the board asks for.
FRUIT_NAMES = ["frpng_%02d" % k for k in
               (1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28,
                29, 30, 31, 32, 33, 34, 35, 36)]
PLANT_NAMES = ["plmat_%02d" % k for k in
               (1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                30, 31, 32, 33, 34, 35, 36, 37)]
AQUARIUM_NAMES = ["aqpng_%02d" % k for k in
                  (1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                   28, 29, 30, 31, 32, 33, 34, 35)]

THEMES = {
    "mahjong": ("CellMaterials/Mahjong/", None, None, 0),
    "fruit": ("CellMaterials/FruitB/", P.FRUITS, FRUIT_NAMES, 1000),
    "plant": ("CellMaterials/PlantB/", P.PLANTS, PLANT_NAMES, 2000),
    "aquarium": ("CellMaterials/Aquarium/", P.AQUARIUM, AQUARIUM_NAMES, 3000),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, default=256)
    ap.add_argument("--theme", choices=sorted(THEMES), action="append")
    args = ap.parse_args()
    n = args.size * A.SS
    for theme in args.theme or ["mahjong", "fruit", "plant", "aquarium"]:
        folder, kinds, names, seed = THEMES[theme]
        faces = faces_mahjong.mahjong_faces(n) if kinds is None else P.theme_faces(n, kinds, names, seed)
        assert len(faces) == 34, theme
        for name, img in faces:
            A.save_png(img, folder + name, (args.size, args.size), palette=True)
        print("faces: %s, %d pictures" % (theme, len(faces)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
