#!/usr/bin/env python3
"""Draws Quellix's source art (art/png/*.png) from the shapes below.

Standard library only. Each picture is a list of layers; a layer is a signed
distance shape (negative inside) and a paint. Every pixel is supersampled and
the edge of each sample is smoothed by its distance, so the edges come out
antialiased. The PNGs are straight (not premultiplied) RGBA.

    python3 art/draw.py [OUTDIR]      (default: art/png)

The build does not run this; it converts the committed PNGs.
"""
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- shapes

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        u = (x - cx) * ca + (y - cy) * sa
        v = -(x - cx) * sa + (y - cy) * ca
        k0 = math.hypot(u / rx, v / ry)
        k1 = math.hypot(u / (rx * rx), v / (ry * ry))
        if k1 == 0.0:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1
    return d


def rbox(x0, y0, x1, y1, r):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def d(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / ll
        t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def polyline(pts, r):
    return union(*[segment(*pts[i], *pts[i + 1], r) for i in range(len(pts) - 1)])


def polygon(pts):
    pts = [p for i, p in enumerate(pts) if p != pts[i - 1]]
    n = len(pts)

    def d(x, y):
        best = float('inf')
        s = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = (wx * ex + wy * ey) / (ex * ex + ey * ey)
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < best:
                best = dd
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(best)
    return d


def star(cx, cy, ro, ri, n, rot=-90.0):
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180.0 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def scallop(cx, cy, r, amp, n):
    """A disc whose edge waves n times (a rosette's pleated edge)."""
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        return (math.hypot(x - cx, y - cy) - (r + amp * math.cos(n * a))) * 0.9
    return d


def union(*ss):
    return lambda x, y: min(s(x, y) for s in ss)


def inter(*ss):
    return lambda x, y: max(s(x, y) for s in ss)


def grow(s, r):
    return lambda x, y: s(x, y) - r


def ring_of(s, w):
    return lambda x, y: abs(s(x, y)) - w / 2


def bezier(p0, p1, p2, steps=12):
    out = []
    for i in range(steps + 1):
        t = i / steps
        out.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))
    return out

# ---------------------------------------------------------------- paints

def rgb(h, a=1.0):
    h = h.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def solid(h, a=1.0):
    c = rgb(h, a)
    return lambda x, y: c


def _ramp(stops, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    for i in range(len(stops) - 1):
        t0, c0 = stops[i]
        t1, c1 = stops[i + 1]
        if t <= t1:
            f = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            return tuple(c0[k] + (c1[k] - c0[k]) * f for k in range(4))
    return stops[-1][1]


def _stops(stops):
    return [(t, rgb(*c) if isinstance(c, tuple) else rgb(c)) for t, c in stops]


def linear(x0, y0, x1, y1, stops):
    st = _stops(stops)
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    return lambda x, y: _ramp(st, ((x - x0) * dx + (y - y0) * dy) / ll)


def radial(cx, cy, r, stops, ry=None):
    st = _stops(stops)
    ry = ry or r
    return lambda x, y: _ramp(st, math.hypot((x - cx) / r, (y - cy) / ry))

# ---------------------------------------------------------------- render

def render(layers, size, units, ss=5):
    """layers: [(shape, paint)] bottom first, in a units x units design space."""
    scale = size / units
    h = 1.0 / (scale * ss)          # sample spacing in design units
    out = bytearray()
    for py in range(size):
        out.append(0)               # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                y = (py + (sy + 0.5) / ss) / scale
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / scale
                    r = g = b = a = 0.0     # premultiplied
                    for shape, paint in layers:
                        d = shape(x, y)
                        cov = 0.5 - d / h
                        if cov <= 0.0:
                            continue
                        if cov > 1.0:
                            cov = 1.0
                        cr, cg, cb, ca = paint(x, y)
                        f = cov * ca
                        r = cr * f + r * (1 - f)
                        g = cg * f + g * (1 - f)
                        b = cb * f + b * (1 - f)
                        a = f + a * (1 - f)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a < 0.5 / 255:
                out += b'\0\0\0\0'
                continue
            out += bytes(min(255, int(acc[k] / n / a * 255 + 0.5)) for k in range(3))
            out.append(min(255, int(a * 255 + 0.5)))
    return size, bytes(out)


def write_png(path, img):
    size, raw = img

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)

# ---------------------------------------------------------------- helpers

def outlined(shape, paint, line, w):
    """The shape with a dark rim of width w drawn under its fill."""
    return [(grow(shape, w), solid(line)), (shape, paint)]


def clip(shape, to):
    return inter(shape, to)

# ---------------------------------------------------------------- pictures
# Status pictures and balls are designed in a 32-unit square.

BALLS = {
    'red': ('#ff9a8c', '#e5190c', '#6a0400'),
    'blue': ('#9cc4ff', '#1f62e6', '#08206e'),
    'green': ('#a6f294', '#25ad2b', '#0a4a0d'),
}


def ball(colour, cx=16.0, cy=16.0, R=14.6):
    light, main, dark = BALLS[colour]
    body = circle(cx, cy, R)
    return [
        (body, radial(cx - 0.28 * R, cy - 0.32 * R, 1.45 * R, [(0, light), (0.42, main), (1, dark)])),
        # a soft glow of reflected light at the bottom
        (body, radial(cx, cy + 0.62 * R, 0.62 * R, [(0, (light, 0.6)), (1, (light, 0.0))], ry=0.34 * R)),
        # the window highlight at the top
        (clip(ellipse(cx, cy - 0.5 * R, 0.64 * R, 0.4 * R), body),
         linear(0, cy - 0.9 * R, 0, cy - 0.1 * R, [(0, ('#ffffff', 0.92)), (1, ('#ffffff', 0.08))])),
        (ring_of(body, 0.05 * R), solid(dark, 0.55)),
    ]


def beetle(cx, cy, s):
    """A yellow beetle, head up, about 22*s units long."""
    line = '#3b2a00'
    leg = '#2e2410'
    L = []

    def P(x, y):
        return (cx + x * s, cy + y * s)

    # six legs and two feelers, under the body
    for side in (-1, 1):
        for pts in ([(3.5, -2.5), (7.0, -5.0), (7.8, -8.0)],
                    [(4.5, 1.5), (8.5, 1.0), (10.0, 3.5)],
                    [(4.0, 5.0), (7.5, 8.5), (8.0, 11.5)]):
            L.append((polyline([P(side * x, y) for x, y in pts], 0.75 * s), solid(leg)))
        L.append((polyline([P(side * 1.2, -8.5), P(side * 3.0, -11.0), P(side * 5.2, -11.8)], 0.5 * s),
                  solid(leg)))
    head = ellipse(*P(0, -8.2), 2.9 * s, 2.4 * s)
    thorax = ellipse(*P(0, -5.0), 4.6 * s, 2.8 * s)
    wings = ellipse(*P(0, 3.2), 6.9 * s, 8.4 * s)
    L += outlined(head, radial(*P(-0.8, -9.0), 3.2 * s, [(0, '#6b5a3a'), (1, '#2a2010')]), line, 0.7 * s)
    L += outlined(thorax, radial(*P(-1.2, -6.0), 5.5 * s, [(0, '#fff2a0'), (1, '#d8a400')]), line, 0.7 * s)
    L += outlined(wings, radial(*P(-2.2, 0.0), 10.5 * s, [(0, '#fff6b0'), (0.45, '#ffd21a'), (1, '#c88e00')]),
                  line, 0.75 * s)
    # the split between the wing cases, and the spots
    L.append((clip(segment(*P(0, -4.6), *P(0, 11.6), 0.42 * s), wings), solid(line)))
    for x, y, r in ((-3.4, -0.4, 1.25), (3.4, -0.4, 1.25), (-3.9, 5.2, 1.1), (3.9, 5.2, 1.1),
                    (-1.9, 9.0, 0.85), (1.9, 9.0, 0.85)):
        L.append((circle(*P(x, y), r * s), solid('#2a1e00')))
    L.append((clip(ellipse(*P(-2.6, -0.8), 1.6 * s, 3.6 * s, 20), wings), solid('#ffffff', 0.45)))
    return L


def rosette():
    cx, cy = 16.0, 12.2
    red_line = '#6e0508'
    L = []
    # two ribbon tails with a swallowtail cut, behind the rosette
    for side, shade in ((-1, ('#d21c24', '#8c0a10')), (1, ('#e4262e', '#9a0e14'))):
        sx, sy, ex, ey, w = cx + side * 2.6, cy + 3.0, cx + side * 7.6, 30.4, 5.6
        dx, dy = ex - sx, ey - sy
        ln = math.hypot(dx, dy)
        dx, dy = dx / ln, dy / ln
        nx, ny = -dy * w / 2, dx * w / 2
        tail = polygon([(sx + nx, sy + ny), (ex + nx, ey + ny), (ex - dx * 2.4, ey - dy * 2.4),
                        (ex - nx, ey - ny), (sx - nx, sy - ny)])
        L += outlined(tail, linear(sx, sy, ex, ey, [(0, shade[1]), (0.35, shade[0]), (1, shade[0])]),
                      red_line, 0.7)
        # a fold line along the tail
        L.append((clip(segment(sx, sy, ex - dx * 3.0, ey - dy * 3.0, 0.35), tail), solid('#ff7a70', 0.55)))
    edge = scallop(cx, cy, 10.0, 0.9, 14)

    def pleats(x, y):
        a = math.atan2(y - cy, x - cx)
        k = 0.5 + 0.5 * math.cos(14 * a)
        base = _ramp(_stops([(0, '#ff6a5a'), (1, '#c4101a')]), math.hypot(x - cx + 3, y - cy + 3) / 14)
        return tuple(base[i] * (0.82 + 0.18 * k) for i in range(3)) + (1.0,)
    L += outlined(edge, pleats, red_line, 0.7)
    inner = circle(cx, cy, 6.6)
    L.append((ring_of(inner, 1.1), solid('#8a0810')))
    L.append((inner, radial(cx - 2.2, cy - 2.4, 9.0, [(0, '#ff7060'), (0.6, '#e01c20'), (1, '#a80c14')])))
    # the yellow spark
    spark = star(cx, cy, 6.2, 1.9, 4, rot=-90)
    L += outlined(spark, radial(cx - 0.8, cy - 0.8, 5.6, [(0, '#ffffe0'), (0.45, '#ffe838'), (1, '#ffb400')]),
                  '#8a4a00', 0.6)
    L.append((star(cx + 4.4, cy - 4.4, 2.2, 0.6, 4, rot=-90), solid('#fff6b0')))
    return L


def crosshair_over_beetle():
    L = beetle(16.0, 16.6, 0.78)
    green, dark = '#18b418', '#064a06'
    ring = ring_of(circle(16, 16, 10.6), 2.0)
    ticks = union(segment(16, 1.8, 16, 9.0, 1.0), segment(16, 23.0, 16, 30.2, 1.0),
                  segment(1.8, 16, 9.0, 16, 1.0), segment(23.0, 16, 30.2, 16, 1.0))
    sight = union(ring, ticks)
    L.append((grow(sight, 0.75), solid(dark)))
    L.append((sight, linear(4, 4, 28, 28, [(0, '#5ee65e'), (0.5, green), (1, '#0a8a0a')])))
    return L


def tick_box_beetle():
    L = beetle(12.2, 12.8, 0.86)
    box = rbox(15.6, 15.6, 30.4, 30.4, 2.4)
    L.append((grow(box, 0.9), solid('#46546a')))
    L.append((box, linear(16, 16, 30, 30, [(0, '#ffffff'), (1, '#dde4ee')])))
    tick = polyline([(18.6, 22.6), (22.0, 26.4), (28.4, 17.6)], 1.45)
    L.append((grow(tick, 0.7), solid('#0a2a7a')))
    L.append((tick, linear(18, 18, 28, 28, [(0, '#5aa0ff'), (1, '#0f4fd8')])))
    return L

# Button pictures: a 16-unit square.

def magnifier16():
    L = []
    handle = segment(10.4, 10.4, 13.4, 13.4, 1.35)
    L += outlined(handle, linear(10, 10, 14, 14, [(0, '#8a5a2a'), (1, '#4a2a0c')]), '#2a1806', 0.6)
    glass = circle(6.6, 6.6, 4.4)
    L.append((glass, radial(5.0, 5.0, 6.0, [(0, '#ffffff'), (0.5, '#d6ecff'), (1, '#8ec2ee')])))
    rim = ring_of(glass, 1.5)
    L.append((grow(rim, 0.45), solid('#1e2a3a')))
    L.append((rim, linear(2, 2, 11, 11, [(0, '#a8b8cc'), (1, '#44566e')])))
    L.append((clip(ring_of(circle(6.6, 6.6, 2.6), 0.8), inter(circle(6.6, 6.6, 4.0), lambda x, y: x + y - 12.0)),
              solid('#ffffff', 0.9)))
    return L


def play16():
    tri = grow(polygon([(4.6, 3.4), (12.6, 8.0), (4.6, 12.6)]), 0.9)
    L = [(grow(tri, 0.75), solid('#0a480a'))]
    L.append((tri, linear(4, 3, 10, 13, [(0, '#8cf070'), (0.5, '#32b82c'), (1, '#137a13')])))
    L.append((clip(ellipse(7.0, 5.8, 3.2, 1.7, 30), tri), solid('#ffffff', 0.45)))
    return L

# The program icon: a shield with a magnifier (32-unit square, rendered at
# several sizes; the small sizes use thicker lines and fewer details).

def shield_outline():
    """A heater shield: a gently arched top, straight sides, a pointed foot."""
    side, top, corner, shoulder, foot = 5.2, 3.6, 5.0, 14.5, 29.6
    left = bezier((16.0, foot), (side + 0.4, 24.5), (side, shoulder))
    arch = bezier((side, corner), (16.0, top - 1.4), (32 - side, corner))
    pts = left + arch + [(32 - x, y) for x, y in reversed(left)]
    return grow(polygon(pts), 0.8)          # rounds the corners


def icon(size):
    small = size <= 24
    L = []
    outer = shield_outline()
    L.append((grow(outer, 1.0 if small else 0.6), solid('#0b2250')))
    if small:       # a silver rim would melt into the lens at this size
        inner = outer
    else:
        L.append((outer, linear(0, 3, 0, 30, [(0, '#f6f9fc'), (1, '#8e9eb4')])))
        inner = grow(outer, -1.5)
    L.append((inner, linear(6, 4, 24, 30, [(0, '#56aaf6'), (0.55, '#1f64d0'), (1, '#0c2f82')])))
    # the left half a little lighter, as on a heraldic shield
    L.append((clip(lambda x, y: x - 16.0, inner), solid('#ffffff', 0.12)))
    if small:
        cx, cy, r, ring, hw = 14.4, 13.4, 6.0, 2.6, 2.2
    else:
        cx, cy, r, ring, hw = 14.8, 13.8, 6.0, 2.0, 1.8
    k = 0.7071
    handle = segment(cx + r * k, cy + r * k, 24.2, 23.2, hw)
    L += outlined(handle, linear(19, 19, 25, 25, [(0, '#3a4250'), (1, '#141820')]), '#06080c', 0.6)
    glass = circle(cx, cy, r)
    L.append((glass, radial(cx - 2.0, cy - 2.0, 9.0, [(0, '#ffffff'), (0.55, '#d8eeff'), (1, '#8cc0ec')])))
    if size >= 32:
        L += beetle(cx, cy + 0.3, 0.34 if size < 48 else 0.36)
    rim = ring_of(glass, ring)
    L.append((grow(rim, 0.5), solid('#10182a')))
    L.append((rim, linear(cx - r, cy - r, cx + r, cy + r, [(0, '#ffffff'), (0.5, '#c4ccd8'), (1, '#6a7688')])))
    return L


PICTURES = [
    ('status0', 32, 32, rosette),
    ('status1', 32, 32, crosshair_over_beetle),
    ('status2', 32, 32, tick_box_beetle),
    ('status3', 32, 32, lambda: ball('red')),
    ('status4', 32, 32, lambda: ball('blue')),
    ('status5', 32, 32, lambda: ball('green')),
    ('legend_red', 16, 32, lambda: ball('red')),
    ('legend_blue', 16, 32, lambda: ball('blue')),
    ('legend_green', 16, 32, lambda: ball('green')),
    ('btn_refresh', 16, 16, magnifier16),
    ('btn_run', 16, 16, play16),
] + [('icon%d' % s, s, 32, (lambda s=s: icon(s))) for s in (64, 48, 32, 24, 16)]


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'png')
    only = set(sys.argv[2:])
    os.makedirs(outdir, exist_ok=True)
    for name, size, units, scene in PICTURES:
        if only and name not in only:
            continue
        write_png(os.path.join(outdir, name + '.png'), render(scene(), size, units))
        print(name)


if __name__ == '__main__':
    main()
