"""Shape sources to shape-table rows.

A shape source (content/shapes/NN-name.txt) describes one stack of tiles as a union of
blocks, each drawn as text the way you would sketch the object:

    name: Sea turtle
    top base=1:         heights seen from above, one digit per cell
    ....2222.....
    ...
    side:               the silhouette seen from the side, top line highest
    ..1221.......
    -top base=3:        a block whose header starts with '-' carves cells away

Grid: 13 columns (left to right in a drawing), 13 rows (top to bottom of a top view) and
up to 9 layers (bottom up). Block kinds:

    top [base=B]        rows x columns; digit d puts tiles on layers B .. B+d-1
    hang [top=T]        rows x columns; digit d puts tiles on layers T-d+1 .. T
    side [row=R] [base=B]
                        layers x columns, top line highest, bottom line on layer B;
                        digit h fills the 2h-1 rows centred on row R (default 6)
    front [col=C] [base=B]
                        layers x rows, like side but seen from the front; digit h fills
                        the 2h-1 columns centred on column C (default 6)
    revolve [base=B]    one token per layer from B upwards: "r" a disc of radius r,
                        "r/i" a ring (cells farther than i from the axis), "." nothing
    layers              explicit layers: a line "L<n>" starts layer n, then lines
                        "<row> <cells>" with '#' for a tile; rows not listed are empty

Header lines: "name: ...", "size: COLSxROWSxLAYERS" (default 13x13 and the layers in use),
"open-top: yes" (the top layer is written without its closing '/', so readers that count
layers by '/' leave it out of the count). Lines starting with '#' are comments.
"""
import os
import re

COLS = 13
ROWS = 13
MAX_LAYERS = 9


class ShapeError(Exception):
    pass


def _disc(r, inner=None):
    cells = set()
    c0 = COLS // 2
    r0 = ROWS // 2
    for row in range(ROWS):
        for col in range(COLS):
            d2 = (row - r0) ** 2 + (col - c0) ** 2
            if d2 <= r * (r + 1) and (inner is None or d2 > inner * (inner + 1)):
                cells.add((row, col))
    return cells


def _digit(ch, where):
    if ch == '.' or ch == ' ':
        return 0
    if ch.isdigit():
        return int(ch)
    raise ShapeError(f"{where}: '{ch}' is not a digit or '.'")


class Shape:
    def __init__(self, number, name, cells, cols=COLS, rows=ROWS, layers=None, open_top=False, source=""):
        self.number = number
        self.name = name
        self.cells = set(cells)  # (layer, row, col)
        self.cols = cols
        self.rows = rows
        self.layers = layers if layers is not None else (max(l for l, _, _ in cells) + 1 if cells else 1)
        self.open_top = open_top
        self.source = source

    @property
    def count(self):
        return len(self.cells)

    def row_string(self):
        out = []
        for layer in range(self.layers):
            rows = []
            for row in range(self.rows):
                rows.append("".join('#' if (layer, row, col) in self.cells else '.' for col in range(self.cols)))
            last = layer == self.layers - 1
            out.append("-".join(rows) + ("-" if (last and self.open_top) else "/"))
        return "".join(out) + "z"

    # Local tile positions as the board lays them out (rows along x, layers up, columns
    # mirrored along z), relative to the group's inner root.
    def local_positions(self):
        offx = (22 + 1 - self.cols) // 2
        offz = (16 + 1 - self.rows) // 2
        for layer, row, col in sorted(self.cells):
            yield (offx + row - 11.0, float(layer), offz + self.cols - 1 - col - 8.0)


def parse_source(text, path, number):
    name = None
    size = None
    open_top = False
    cells = set()
    blocks = []
    cur = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip()
        where = f"{path}:{lineno}"
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        m = re.match(r"^(name|size|open-top):\s*(.*)$", line)
        if m:
            cur = None
            key, val = m.group(1), m.group(2).strip()
            if key == "name":
                name = val
            elif key == "size":
                sm = re.match(r"^(\d+)x(\d+)x(\d+)$", val)
                if not sm:
                    raise ShapeError(f"{where}: size wants COLSxROWSxLAYERS")
                size = tuple(int(g) for g in sm.groups())
            else:
                open_top = val == "yes"
            continue
        m = re.match(r"^(-?)(top|hang|side|front|revolve|layers)((?:\s+\w+=\d+)*)\s*:\s*(.*)$", line)
        if m:
            opts = dict((k, int(v)) for k, v in re.findall(r"(\w+)=(\d+)", m.group(3)))
            cur = {"kind": m.group(2), "sub": m.group(1) == '-', "opts": opts, "lines": [], "where": where}
            if m.group(4).strip():
                cur["lines"].append((m.group(4).strip(), where))
            blocks.append(cur)
            continue
        if cur is None:
            raise ShapeError(f"{where}: a drawing line outside any block")
        cur["lines"].append((line, where))
    if name is None:
        raise ShapeError(f"{path}: no name")
    cols, rows = (size[0], size[1]) if size else (COLS, ROWS)
    for b in blocks:
        got = _block_cells(b, cols, rows)
        if b["sub"]:
            cells -= got
        else:
            cells |= got
    layers = size[2] if size else (max(l for l, _, _ in cells) + 1 if cells else 1)
    for (l, r, c) in cells:
        if not (0 <= l < layers and 0 <= r < rows and 0 <= c < cols):
            raise ShapeError(f"{path}: cell layer {l} row {r} col {c} outside {cols}x{rows}x{layers}")
    return Shape(number, name, cells, cols, rows, layers, open_top, text)


def _block_cells(b, cols, rows):
    kind, opts, lines = b["kind"], b["opts"], b["lines"]
    out = set()
    if kind in ("top", "hang"):
        if len(lines) != rows:
            raise ShapeError(f"{b['where']}: a {kind} view needs {rows} lines, has {len(lines)}")
        for r, (line, where) in enumerate(lines):
            line = line.strip()
            if len(line) != cols:
                raise ShapeError(f"{where}: {len(line)} cells, want {cols}")
            for c, ch in enumerate(line):
                d = _digit(ch, where)
                for k in range(d):
                    layer = opts.get("base", 0) + k if kind == "top" else opts.get("top", 0) - k
                    out.add((layer, r, c))
    elif kind in ("side", "front"):
        base = opts.get("base", 0)
        n = len(lines)
        width = cols if kind == "side" else rows
        centre = opts.get("row", rows // 2) if kind == "side" else opts.get("col", cols // 2)
        for i, (line, where) in enumerate(lines):
            line = line.strip()
            if len(line) != width:
                raise ShapeError(f"{where}: {len(line)} cells, want {width}")
            layer = base + (n - 1 - i)
            for p, ch in enumerate(line):
                h = _digit(ch, where)
                for t in range(centre - h + 1, centre + h):
                    out.add((layer, t, p) if kind == "side" else (layer, p, t))
    elif kind == "revolve":
        tokens = " ".join(l for l, _ in lines).split()
        base = opts.get("base", 0)
        for k, tok in enumerate(tokens):
            if tok == '.':
                continue
            if '/' in tok:
                o, i = tok.split('/')
                ring = _disc(int(o), int(i))
            else:
                ring = _disc(int(tok))
            for (r, c) in ring:
                out.add((base + k, r, c))
    elif kind == "layers":
        layer = None
        for line, where in lines:
            s = line.strip()
            if s.startswith('L'):
                layer = int(s[1:])
                continue
            if layer is None:
                raise ShapeError(f"{where}: a row before the first 'L<n>'")
            r, cells = s.split()
            if len(cells) != cols:
                raise ShapeError(f"{where}: {len(cells)} cells, want {cols}")
            for c, ch in enumerate(cells):
                if ch == '#':
                    out.add((layer, int(r), c))
    return out


def load_all(folder):
    shapes = {}
    for fn in sorted(os.listdir(folder)):
        m = re.match(r"^(\d\d)-[\w-]+\.txt$", fn)
        if not m:
            continue
        n = int(m.group(1))
        path = os.path.join(folder, fn)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if n in shapes:
            raise ShapeError(f"{path}: shape {n} defined twice")
        shapes[n] = parse_source(text, path, n)
    return shapes


# The free-tile rule within one layer: free when an X neighbour and a Z neighbour are open.
# In drawing terms the X neighbours are the cells above and below in the same column of a
# top view, the Z neighbours those left and right in the same row.
def free_cells(cells):
    free = set()
    for (l, r, c) in cells:
        held_z = (l, r, c - 1) in cells and (l, r, c + 1) in cells
        held_x = (l, r - 1, c) in cells and (l, r + 1, c) in cells
        if not held_x and not held_z:
            free.add((l, r, c))
    return free


def clears_without_faces(cells):
    left = set(cells)
    while left:
        f = free_cells(left)
        if not f:
            return False
        left -= f
    return True


def bounding_radius(shape):
    best = 0.0
    for (x, y, z) in shape.local_positions():
        best = max(best, (x * x + y * y + z * z) ** 0.5)
    return best + 0.87  # half diagonal of a tile


def preview(shape):
    """Top view (heights) and side view (thickness) for eyeballing a design."""
    lines = [f"{shape.number:02d} {shape.name}: {shape.count} tiles, {shape.layers} layers"]
    top = []
    for r in range(shape.rows):
        row = ""
        for c in range(shape.cols):
            h = sum(1 for l in range(shape.layers) if (l, r, c) in shape.cells)
            row += str(h) if h else '.'
        top.append(row)
    side = []
    for l in reversed(range(shape.layers)):
        row = ""
        for c in range(shape.cols):
            t = sum(1 for r in range(shape.rows) if (l, r, c) in shape.cells)
            row += (str(t) if t < 10 else chr(ord('a') + t - 10)) if t else '.'
        side.append(row)
    front = []
    for l in reversed(range(shape.layers)):
        row = ""
        for r in range(shape.rows):
            t = sum(1 for c in range(shape.cols) if (l, r, c) in shape.cells)
            row += (str(t) if t < 10 else chr(ord('a') + t - 10)) if t else '.'
        front.append(row)
    h = max(len(top), len(side))
    top += [" " * 13] * (h - len(top))
    side += [" " * 13] * (h - len(side))
    front += [" " * 13] * (h - len(front))
    lines.append("  top (layers)   side (rows)    front (cols)")
    for a, b, c in zip(top, side, front):
        lines.append(f"  {a:13s}    {b:13s}    {c}")
    return "\n".join(lines)
