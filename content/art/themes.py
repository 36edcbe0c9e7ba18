"""The tile themes as the game has them: the rows of state/ThemeTable.inc.

Each row gives the theme's name, its menu button, the folder of its face materials, the
button's colour, the face shown on the button, its place in the preview and the 34 face
names in face-index order. The art and packing scripts read it here, so a new theme is a
row in that file and its pictures.
"""
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "state", "ThemeTable.inc")
FACES = 34
_TOKEN = re.compile(r'"((?:[^"\\]|\\.)*)"|(-?\d+(?:\.\d*)?)f?')


def _rows(text):
    """The top-level brace groups of the file, comments left out."""
    text = re.sub(r"//[^\n]*", "", text)
    rows, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch == "{":
            if depth == 0:
                start = i
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                rows.append(text[start:i + 1])
    return rows


def read(path=TABLE):
    """The themes in code order, each a dict: name, button, folder, colour, icon, preview, faces."""
    themes = []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for n, row in enumerate(_rows(text)):
        tokens = [m.group(1) if m.group(1) is not None else float(m.group(2)) for m in _TOKEN.finditer(row)]
        name, button, folder = tokens[0:3]
        colour, icon, preview, faces = tokens[3:6], int(tokens[6]), int(tokens[7]), tokens[8:]
        if len(faces) != FACES or not all(isinstance(x, str) for x in faces + [name, button, folder]):
            raise ValueError("%s: theme row %d does not read as a name, a button, a folder, a colour, "
                             "an icon, a preview place and %d face names" % (path, n, FACES))
        themes.append({"name": name, "button": button, "folder": folder, "colour": colour, "icon": icon,
                       "preview": preview, "faces": faces})
    return themes


def by_key():
    """The themes by the lower-case name the art scripts take on the command line."""
    return {t["name"].lower(): t for t in read()}
