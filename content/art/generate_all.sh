#!/bin/sh
# Regenerates every picture and sound under assets/ (except assets/paths/).
# The output is reproducible: the same sources write the same files.
set -e
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")"
# Debian's python3-pil and python3-numpy live with the system interpreter; a python3 from
# pyenv or a virtualenv earlier on PATH may not see them.
PY=python3
for cand in /usr/bin/python3 python3; do
  if "$cand" -c "import PIL, numpy" 2>/dev/null; then PY=$cand; break; fi
done
# Start clean, so that pictures no longer made do not linger. assets/paths/ belongs to the
# path generator and is left alone.
for d in Ads Backdrops CellMaterials Effects Level Markers Menu MyParticles PlayUi Sounds UI; do
  rm -rf "../../assets/$d"
done
"$PY" make_faces.py "$@"
"$PY" make_materials.py
"$PY" make_ui.py
"$PY" make_shape_icons.py
"$PY" make_sounds.py
