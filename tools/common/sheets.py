"""Sprite-sheet packer: a set of named frames becomes one PNG and one XML property list.

Sheet format (what the engine's sprite-frame cache reads)
---------------------------------------------------------
The plist is an XML property list whose root dictionary holds:

"frames": a dictionary keyed by frame name (e.g. "Ninja_1_R_00.png", "Rest/weaponMale_3_R_00.png").
    Every value is a dictionary with these keys (all geometry in whole pixels, as text):

    "frame"            "{{x,y},{w,h}}"  x, y: top-left corner of the frame's pixels in the sheet (y down,
                                        as in the PNG). w, h: size of the TRIMMED frame as displayed, i.e.
                                        unrotated.
    "rotated"          <true/> or <false/>. When true the pixels are stored turned 90 degrees clockwise,
                                        so they occupy h columns by w rows in the sheet, starting at (x, y).
                                        To get the upright picture back, crop (x, y, x + h, y + w) and turn it
                                        90 degrees counter-clockwise.
    "offset"           "{ox,oy}"        centre of the trimmed rectangle minus centre of the original
                                        (untrimmed) picture, in pixels, x right and y UP. Halves (".5") occur
                                        when the trimmed and the original sizes differ by an odd amount.
    "sourceColorRect"  "{{l,t},{w,h}}"  where the trimmed rectangle lies inside the original picture:
                                        l, t from its top-left corner (y down); w, h as in "frame".
    "sourceSize"       "{W,H}"          size of the original picture. A sprite made from the frame has this
                                        content size, so anchors and positions behave as if nothing had
                                        been trimmed.

    Hence ox = l + w/2 - W/2 and oy = H/2 - (t + h/2).

"metadata": a dictionary with "format" = 2 (integer), "textureFileName" and "realTextureFileName" (the PNG's
    file name, next to the plist) and "size" = "{width,height}" of the PNG.

A fully transparent frame is kept as one transparent pixel at the centre of its original size.
Frames are separated by PADDING transparent pixels, so bilinear sampling never bleeds between them.
"""

import os
import plistlib

from PIL import Image

PADDING = 2
MAX_SIZE = 4096


class SheetError(Exception):
    def __init__(self, file, reason):
        super().__init__(f"{file}: {reason}")
        self.file = file
        self.reason = reason


def _trim(img):
    """Returns (trimmed image, left, top) of the non-transparent part of img."""
    box = img.getchannel("A").getbbox()
    if box is None:
        w, h = img.size
        l, t = w // 2, h // 2
        return Image.new("RGBA", (1, 1), (0, 0, 0, 0)), l, t
    return img.crop(box), box[0], box[1]


class _MaxRects:
    """MaxRects bin with the best-short-side-fit rule; free rectangles are (x, y, w, h)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.free = [(0, 0, w, h)]

    def find(self, w, h, allow_rotate):
        best = None
        for fx, fy, fw, fh in self.free:
            for rw, rh, rot in ((w, h, False), (h, w, True)) if allow_rotate and w != h else ((w, h, False),):
                if rw <= fw and rh <= fh:
                    short = min(fw - rw, fh - rh)
                    long_ = max(fw - rw, fh - rh)
                    key = (short, long_, fy, fx, rot)
                    if best is None or key < best[0]:
                        best = (key, fx, fy, rw, rh, rot)
        return best

    def place(self, x, y, w, h):
        new_free = []
        for fx, fy, fw, fh in self.free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                new_free.append((fx, fy, fw, fh))
                continue
            if x > fx:
                new_free.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                new_free.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                new_free.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                new_free.append((fx, y + h, fw, fy + fh - y - h))
        # Drop free rectangles contained in others.
        pruned = []
        for i, a in enumerate(new_free):
            contained = False
            for j, b in enumerate(new_free):
                if i != j and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] and \
                        a[1] + a[3] <= b[1] + b[3] and (a != b or j < i):
                    contained = True
                    break
            if not contained:
                pruned.append(a)
        self.free = pruned


def _pack(sizes, width, height, allow_rotate):
    """Places padded sizes [(w, h)] in width x height; returns [(x, y, rotated)] or None."""
    order = sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -sizes[i][0] * sizes[i][1], i))
    bin_ = _MaxRects(width, height)
    placed = [None] * len(sizes)
    for i in order:
        w, h = sizes[i]
        found = bin_.find(w, h, allow_rotate)
        if found is None:
            return None
        _, x, y, rw, rh, rot = found
        bin_.place(x, y, rw, rh)
        placed[i] = (x, y, rot)
    return placed


def pack(frames, allow_rotate=True):
    """frames: list of (name, RGBA image). Returns (sheet image, frames dictionary for the plist)."""
    seen = set()
    items = []
    for name, img in frames:
        if name in seen:
            raise SheetError(name, "frame name used twice in one sheet")
        seen.add(name)
        img = img.convert("RGBA")
        trimmed, l, t = _trim(img)
        items.append((name, img.size, trimmed, l, t))
    if not items:
        raise SheetError("sheet", "no frames")
    sizes = [(it[2].size[0] + PADDING, it[2].size[1] + PADDING) for it in items]
    area = sum(w * h for w, h in sizes)
    best = None
    for width in (128, 256, 512, 1024, 2048, 4096):
        if width < max(min(s) if allow_rotate else s[0] for s in sizes):
            continue
        # Grow the height until everything fits; keep the smallest total area over all widths.
        height = max(PADDING, ((area // width) + 1))
        while height <= MAX_SIZE:
            placed = _pack(sizes, width, height, allow_rotate)
            if placed is not None:
                used_h = max(y + (sizes[i][0] if rot else sizes[i][1]) for i, (x, y, rot) in enumerate(placed))
                used_w = max(x + (sizes[i][1] if rot else sizes[i][0]) for i, (x, y, rot) in enumerate(placed))
                key = (max(used_w, used_h), used_w * used_h, used_w)
                if best is None or key < best[0]:
                    best = (key, used_w, used_h, placed)
                break
            height = int(height * 1.08) + 8
    if best is None:
        raise SheetError("sheet", f"frames do not fit in {MAX_SIZE}x{MAX_SIZE}")
    _, sw, sh, placed = best
    sheet = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
    meta = {}
    for (name, (W, H), trimmed, l, t), (x, y, rot) in zip(items, placed):
        w, h = trimmed.size
        stored = trimmed.transpose(Image.Transpose.ROTATE_270) if rot else trimmed
        sheet.paste(stored, (x, y))
        ox = l + w / 2.0 - W / 2.0
        oy = H / 2.0 - (t + h / 2.0)
        meta[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{%s,%s}" % (_num(ox), _num(oy)),
            "rotated": bool(rot),
            "sourceColorRect": "{{%d,%d},{%d,%d}}" % (l, t, w, h),
            "sourceSize": "{%d,%d}" % (W, H),
        }
    return sheet, meta


def _num(v):
    return ("%d" % v) if float(v).is_integer() else ("%.1f" % v)


def write_sheet(out_dir, sheet_name, frames, allow_rotate=True):
    """Packs frames into out_dir/<sheet_name>.png and out_dir/<sheet_name>.plist."""
    try:
        sheet, meta = pack(frames, allow_rotate)
    except SheetError as e:
        raise SheetError(sheet_name + ".plist", e.reason if e.file == "sheet" else f"{e.file}: {e.reason}")
    os.makedirs(out_dir, exist_ok=True)
    png_name = sheet_name + ".png"
    sheet.save(os.path.join(out_dir, png_name), optimize=False, compress_level=6)
    doc = {
        "frames": meta,
        "metadata": {
            "format": 2,
            "textureFileName": png_name,
            "realTextureFileName": png_name,
            "size": "{%d,%d}" % sheet.size,
        },
    }
    with open(os.path.join(out_dir, sheet_name + ".plist"), "wb") as f:
        plistlib.dump(doc, f, fmt=plistlib.FMT_XML, sort_keys=True)
    return sheet.size


def read_frame(sheet_dir, sheet_name, frame_name):
    """Rebuilds the original (untrimmed) picture of one frame from a written sheet; used by checks."""
    with open(os.path.join(sheet_dir, sheet_name + ".plist"), "rb") as f:
        doc = plistlib.load(f)
    fr = doc["frames"].get(frame_name)
    if fr is None:
        raise SheetError(sheet_name + ".plist", f"no frame '{frame_name}'")
    nums = lambda s: [float(v) for v in s.replace("{", "").replace("}", "").split(",")]
    x, y, w, h = [int(v) for v in nums(fr["frame"])]
    l, t, _, _ = [int(v) for v in nums(fr["sourceColorRect"])]
    W, H = [int(v) for v in nums(fr["sourceSize"])]
    sheet = Image.open(os.path.join(sheet_dir, doc["metadata"]["textureFileName"])).convert("RGBA")
    if fr["rotated"]:
        pix = sheet.crop((x, y, x + h, y + w)).transpose(Image.Transpose.ROTATE_90)
    else:
        pix = sheet.crop((x, y, x + w, y + h))
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out.paste(pix, (l, t))
    return out
