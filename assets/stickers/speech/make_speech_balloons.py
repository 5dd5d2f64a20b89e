#!/usr/bin/env python3
"""Writes the 48 speech-balloon drawings of the asset library (modern/speech_N.svg).

Run once; the output is committed beside it (--check compares the committed
files with the script's output and fails on a difference). The drawings are
deterministic: the same script always writes the same bytes. Each is a white
balloon with a dark outline and a tail, in one of six body styles, four tail
placements and two proportions (6 x 4 x 2 = 48). The interior stays clear for
the text the program lays over the drawing, and everything stays inside the
view box, whose long side is 800 units.

Only plain SVG attributes are used (no CSS, text, filters, masks or <use>):
the outline is the shapes stroked twice as wide as wanted, and the white fill
painted over it hides the inner half, so body and tail merge into one outline.
"""
import math
import os
import sys

INK = "#101216"
PAPER = "#FFFFFF"
OUTLINE = 13.0  # visible outline width in view-box units
# Body styles, tail placements and proportions (width, height) of the view boxes.
STYLES = ["oval", "rounded", "cloud", "burst", "cut", "wobble"]
TAILS = ["bottom_left", "bottom_right", "left", "right"]
SIZES = [(800, 560), (800, 440)]


def fmt(v):
    text = "%.1f" % v
    return text[:-2] if text.endswith(".0") else text


def poly(points):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + " Z"


def ellipse_point(cx, cy, rx, ry, a):
    return cx + rx * math.cos(a), cy + ry * math.sin(a)


def smooth_closed(points):
    """A closed curve through the midpoints of `points`, bent towards each point."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2)
            for i in range(n)]
    d = "M%s %s" % (fmt(mids[-1][0]), fmt(mids[-1][1]))
    for i in range(n):
        d += " Q%s %s %s %s" % (fmt(points[i][0]), fmt(points[i][1]), fmt(mids[i][0]), fmt(mids[i][1]))
    return d + " Z"


class Lcg:
    """A small fixed pseudo-random sequence, so the wobbles never change."""

    def __init__(self, seed):
        self.state = seed * 2654435761 % 4294967296 or 1

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0


def body_path(style, box, seed):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    rx, ry = (x1 - x0) / 2, (y1 - y0) / 2
    if style == "oval":
        return ("M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z"
                % (fmt(x0), fmt(cy), fmt(rx), fmt(ry), fmt(x1), fmt(cy), fmt(rx), fmt(ry), fmt(x0), fmt(cy)))
    if style == "rounded":
        r = min(rx, ry) * 0.55
        return ("M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 1 %s %s "
                "L%s %s A%s %s 0 0 1 %s %s Z"
                % (fmt(x0 + r), fmt(y0), fmt(x1 - r), fmt(y0), fmt(r), fmt(r), fmt(x1), fmt(y0 + r),
                   fmt(x1), fmt(y1 - r), fmt(r), fmt(r), fmt(x1 - r), fmt(y1),
                   fmt(x0 + r), fmt(y1), fmt(r), fmt(r), fmt(x0), fmt(y1 - r),
                   fmt(x0), fmt(y0 + r), fmt(r), fmt(r), fmt(x0 + r), fmt(y0)))
    if style == "cloud":
        # Scallops: outward arcs between points on an ellipse inside the box,
        # shrunk until the arcs' crowns stay within the box.
        n = 14
        f = 0.92
        while True:
            pts = [ellipse_point(cx, cy, rx * f, ry * f, -math.pi / 2 + 2 * math.pi * k / n) for k in range(n)]
            arcs = []
            fits = True
            for k in range(n):
                a, b = pts[k], pts[(k + 1) % n]
                chord = math.hypot(b[0] - a[0], b[1] - a[1])
                r = chord * 0.56
                sag = r - math.sqrt(r * r - chord * chord / 4)
                # The crown lies on the chord's outward normal (the points run clockwise on screen).
                mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
                nx, ny = (b[1] - a[1]) / chord, -(b[0] - a[0]) / chord
                crown = (mx + nx * sag, my + ny * sag)
                fits = fits and x0 <= crown[0] <= x1 and y0 <= crown[1] <= y1
                arcs.append((r, b))
            if fits or f < 0.5:
                break
            f -= 0.02
        d = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
        for r, b in arcs:
            d += " A%s %s 0 0 1 %s %s" % (fmt(r), fmt(r), fmt(b[0]), fmt(b[1]))
        return d + " Z"
    if style == "burst":
        # A shout: spikes around an ellipse, alternating long and short.
        n = 22
        rnd = Lcg(seed)
        pts = []
        for k in range(2 * n):
            a = -math.pi / 2 + math.pi * k / n
            f = (0.98 - 0.08 * rnd.next()) if k % 2 == 0 else 0.8
            pts.append(ellipse_point(cx, cy, rx * f, ry * f, a))
        return poly(pts)
    if style == "cut":
        c = min(rx, ry) * 0.42
        return poly([(x0 + c, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1 - c), (x1 - c, y1), (x0 + c, y1),
                     (x0, y1 - c), (x0, y0 + c)])
    # wobble: a hand-drawn oval with a gently uneven rim.
    n = 16
    rnd = Lcg(seed)
    pts = []
    for k in range(n):
        a = -math.pi / 2 + 2 * math.pi * k / n
        f = 1.02 - 0.09 * rnd.next()
        pts.append(ellipse_point(cx, cy, rx * f, ry * f, a))
    return smooth_closed(pts)


def tail_shape(placement, box, w, h, margin):
    """The tail as a curved wedge whose base lies well inside the body."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if placement == "bottom_left":
        base = [(cx - 0.34 * (x1 - x0), cy + 0.1 * (y1 - y0)), (cx - 0.12 * (x1 - x0), cy + 0.1 * (y1 - y0))]
        tip = (x0 + 0.08 * (x1 - x0), h - margin)
    elif placement == "bottom_right":
        base = [(cx + 0.12 * (x1 - x0), cy + 0.1 * (y1 - y0)), (cx + 0.34 * (x1 - x0), cy + 0.1 * (y1 - y0))]
        tip = (x1 - 0.06 * (x1 - x0), h - margin)
    elif placement == "left":
        base = [(cx - 0.2 * (x1 - x0), cy - 0.02 * (y1 - y0)), (cx - 0.2 * (x1 - x0), cy + 0.24 * (y1 - y0))]
        tip = (margin, y1 - 0.02 * (y1 - y0))
    else:
        base = [(cx + 0.2 * (x1 - x0), cy - 0.02 * (y1 - y0)), (cx + 0.2 * (x1 - x0), cy + 0.24 * (y1 - y0))]
        tip = (w - margin, y1 - 0.02 * (y1 - y0))
    (ax, ay), (bx, by) = base
    # Both sides bend the same way, so the tail sweeps rather than points straight.
    mx1, my1 = (ax + tip[0]) / 2, (ay + tip[1]) / 2
    mx2, my2 = (bx + tip[0]) / 2, (by + tip[1]) / 2
    bend = 0.16
    dx, dy = tip[0] - (ax + bx) / 2, tip[1] - (ay + by) / 2
    nx, ny = -dy * bend, dx * bend
    return ("M%s %s Q%s %s %s %s Q%s %s %s %s Z"
            % (fmt(ax), fmt(ay), fmt(mx1 + nx), fmt(my1 + ny), fmt(tip[0]), fmt(tip[1]),
               fmt(mx2 + nx), fmt(my2 + ny), fmt(bx), fmt(by)))


def body_box(placement, w, h, margin):
    room_below = 0.24 * h
    room_side = 0.13 * w
    if placement in ("bottom_left", "bottom_right"):
        return (margin, margin, w - margin, h - margin - room_below)
    if placement == "left":
        return (margin + room_side, margin, w - margin, h - margin - 0.12 * h)
    return (margin, margin, w - margin - room_side, h - margin - 0.12 * h)


def balloon(n):
    i = n - 1
    style = STYLES[i % len(STYLES)]
    placement = TAILS[(i // len(STYLES)) % len(TAILS)]
    w, h = SIZES[(i // (len(STYLES) * len(TAILS))) % len(SIZES)]
    margin = OUTLINE + 4
    box = body_box(placement, w, h, margin)
    body = body_path(style, box, n)
    tail = tail_shape(placement, box, w, h, margin)
    width = fmt(OUTLINE * 2)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>\n'
            '  <path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>\n'
            '  <path d="%s" fill="%s"/>\n'
            '  <path d="%s" fill="%s"/>\n'
            '</svg>\n') % (w, h, w, h, tail, INK, INK, width, body, INK, INK, width, tail, PAPER, body, PAPER)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "modern")
    if "--check" in sys.argv[1:]:
        # Compares the committed drawings with what the script writes now.
        stale = []
        for n in range(1, 49):
            path = os.path.join(out, "speech_%d.svg" % n)
            try:
                with open(path, encoding="ascii", newline="\n") as f:
                    same = f.read() == balloon(n)
            except OSError:
                same = False
            if not same:
                stale.append(os.path.basename(path))
        if stale:
            print("differs from the script's output: " + ", ".join(stale))
            return 1
        return 0
    os.makedirs(out, exist_ok=True)
    for n in range(1, 49):
        with open(os.path.join(out, "speech_%d.svg" % n), "w", encoding="ascii", newline="\n") as f:
            f.write(balloon(n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
