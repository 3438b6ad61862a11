"""A plain, slow model of the library's rules, written independently of the
C++ sources, for comparing whole targets byte by byte.

Everything is evaluated as the rules state it: 32-bit wrapping integer
differences, IEEE double arithmetic (Python floats), float32 light constants,
ties-to-even rounding and saturating float-to-integer conversion.
"""
import math
import struct

PI = 3.141592653589793
SQRT2 = 1.4142135623730951
DEG = 0.017453292519943295
PLANE_SCALE = 11585.237502960395

BAND_STYLES = (3, 8, 9, 10, 11, 13)
PROFILE_STYLES = (1, 2, 4, 5, 6, 7, 12, 14)


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= (1 << 31) else v


def s64(v):
    v &= (1 << 64) - 1
    return v - (1 << 64) if v >= (1 << 63) else v


def f32(x):
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def round_sat(x, bits):
    lo, hi = -(1 << (bits - 1)), (1 << (bits - 1)) - 1
    if x != x:
        return 0
    if x == math.inf:
        return hi
    if x == -math.inf:
        return lo
    r = round(x)  # ties to even, exact
    return max(lo, min(hi, r))


def sin(x):
    return math.sin(x) if math.isfinite(x) else math.nan


def cos(x):
    return math.cos(x) if math.isfinite(x) else math.nan


def half_up(v):
    return (v >> 16) + ((v >> 15) & 1)


# ---------------------------------------------------------------- tables

def _curve():
    t = []
    for i in range(16512):
        if i <= 16382:
            t.append(int(math.floor((256 / PI) * math.acos(1 - i / 8191.5))))
        else:
            t.append(255)
    return t


CURVE = _curve()


def _h(style, q):
    if style == 1:
        return (q - 512) / 512
    if style == 2:
        return (q - 512) / (512 * SQRT2)
    if style == 4:
        return (1024 - q) / 1024
    if style == 5:
        return (1024 - q) / (1024 * SQRT2)
    if style == 6:
        return q / 1024
    if style == 7:
        return q / (1024 * SQRT2)
    if style == 12:
        if q < 409.6:
            return (q - 204.8) / (204.8 * SQRT2)
        if q < 614.4:
            return (512 - q) / (102.4 * SQRT2)
        return (q - 819.2) / (204.8 * SQRT2)
    if q < 256:
        return (q - 128) / (128 * SQRT2)
    if q < 384:
        return (320 - q) / (64 * SQRT2)
    if q < 640:
        return (q - 512) / (128 * SQRT2)
    if q < 768:
        return (704 - q) / (64 * SQRT2)
    return (q - 896) / (128 * SQRT2)


def _profile(style):
    out = []
    for i in range(1024):
        z = math.sqrt(1 - _h(style, i) ** 2)
        if style == 1:
            out.append(math.floor(2 ** 25 * z))
        elif style == 12:
            out.append(math.floor(2 ** 26 * z + 0.5))
        else:
            out.append(math.floor(2 ** 26 * z))
    return out


def _s12(i):
    if i <= 409:
        v = (5 * i - 1024) / SQRT2
    elif i <= 614:
        v = (2560 - 5 * i) * SQRT2
    else:
        v = (5 * i - 4096) / SQRT2
    return math.trunc(v + 0.5)


def _s14(i):
    if i <= 255:
        v = 4 * SQRT2 * (i - 128)
    elif i <= 383:
        v = 8 * SQRT2 * (320 - i)
    elif i <= 639:
        v = 4 * SQRT2 * (i - 512)
    elif i <= 767:
        v = 8 * SQRT2 * (704 - i)
    else:
        v = 4 * SQRT2 * (i - 896)
    return math.trunc(v)


PROFILE = {s: _profile(s) for s in PROFILE_STYLES}
S12 = [_s12(i) for i in range(1024)]
S14 = [_s14(i) for i in range(1024)]
SIGMA = {1: 65536, 2: 65536 * SQRT2, 4: 65536, 5: 32768 * SQRT2, 6: 65536,
         7: 32768 * SQRT2, 12: 65536, 14: 65536}


def lookup(index):
    if index < 0:
        index = 0
    if index > 16511:
        index = 16511
    return CURVE[index]


LAYOUTS = {
    3: [('r', 341), ('m', 342), ('f', 341)],
    8: [('r', 512), ('f', 512)],
    9: [('r', 341), ('f', 683)],
    10: [('r', 683), ('f', 341)],
    11: [('r', 256), ('f', 256), ('r', 256), ('f', 256)],
    13: [('r', 170), ('f', 171), ('r', 171), ('f', 171), ('r', 171), ('f', 170)],
}


def same(v):
    return v


class Model:
    """wrap32=True follows the rules to the letter, with 32-bit wrap-around in
    the coordinate differences and edge arithmetic and finished edges marked
    by x = 0x7FFFFFFF.  wrap32=False evaluates the same rules in 64-bit
    integers with finished edges marked apart, as the library does."""

    def __init__(self, wrap32=False):
        self.w = s32 if wrap32 else same
        self.wrap32 = wrap32
        self.pixels = None  # (bytearray, width, height) of the bound target
        self.error = 0
        self.style = 0
        self.Lx = self.Ly = self.Lz = 0.0
        self.Kx = self.Ky = self.c = 0.0
        self.T = [0] * 1024

    # -------------------------------------------------------------- set-up
    def set_target(self, header, buf, style, a, e):
        """header: 40 bytes or None; buf: bytearray or None; a, e: float32 values."""
        if buf is None:
            return self.fail(6)
        if header is None:
            return self.fail(6)
        width, height = struct.unpack_from('<II', header, 4)
        planes, bits = struct.unpack_from('<HH', header, 12)
        if planes != 1 or bits != 32 or width > 16384 or height > 65536:
            return self.fail(1)
        self.pixels = (buf, width, height)
        style &= 0xFFFFFFFF
        self.style = style if style <= 14 else 0
        if self.style in PROFILE_STYLES:
            er = e * DEG
            self.c = f32(cos(er))
            ar = a * DEG
            sig = SIGMA[self.style]
            self.Ky = f32(((-sin(ar)) * sin(er)) * sig)
            self.Kx = f32(((-cos(ar)) * sin(er)) * sig)
            P = PROFILE[self.style]
            self.T = [round_sat(P[i] * self.c, 32) for i in range(1024)]
        else:
            ar = a * DEG
            er = e * DEG
            self.Lz = f32(cos(er) * PLANE_SCALE)
            self.Ly = f32(((-sin(ar)) * sin(er)) * PLANE_SCALE)
            self.Lx = f32(((-cos(ar)) * sin(er)) * PLANE_SCALE)
        return 0

    def fail(self, code):
        self.error = code
        return -1

    # -------------------------------------------------------------- fills
    def fill(self, pts, nx, ny):
        if self.pixels is None:
            return self.fail(12)
        if pts is None:
            return self.fail(6)
        n = len(pts) // 2
        P = [(pts[2 * i], pts[2 * i + 1]) for i in range(n)]
        W = self.w
        if n == 3:
            u = (W(P[1][0] - P[2][0]), W(P[1][1] - P[2][1]))
            if u == (0, 0):
                return 0
            w = (W(P[1][0] - P[0][0]), W(P[1][1] - P[0][1]))
        else:
            u = (W(P[1][0] - P[0][0]), W(P[1][1] - P[0][1]))
            if u == (0, 0):
                return 0
            w = (W(P[2][0] - P[0][0]), W(P[2][1] - P[0][1]))
        if w == (0, 0):
            return 0
        det = float(u[0]) * float(w[1]) - float(u[1]) * float(w[0])
        if det == 0:
            return 0
        s = (1024.0 / det) * 4294967296.0
        gx = -s * u[1]
        gy = s * u[0]
        stepX = round_sat(gx * 65536, 64)
        stepY = round_sat(gy * 65536, 64)

        buf, width, height = self.pixels
        edges = []
        box = [0x7FFFFFFF, 0x7FFFFFFF, -0x80000000, -0x80000000]
        for i in range(n):
            A, B = P[i], P[(i + 1) % n]
            if A == B:
                continue
            if A[1] < 0 and B[1] < 0:
                continue
            if A[1] >= height * 65536 and B[1] >= height * 65536:
                continue
            T, D = (B, A) if A[1] > B[1] else (A, B)
            for p in (T, D):
                box[0] = min(box[0], p[0])
                box[1] = min(box[1], p[1])
                box[2] = max(box[2], p[0])
                box[3] = max(box[3], p[1])
            dx = W(D[0] - T[0])
            dy = (D[1] - T[1]) & 0xFFFFFFFF
            if dy == 0:
                slope = dx
            else:
                q = (abs(dx) * 65536) // dy
                if q >= 1 << 31:
                    slope = dx
                else:
                    slope = q if dx >= 0 else -q
            x = W(T[0] - W((((T[1] & 0xFFFF) - 32768) * slope) >> 16))
            ys = T[1] >> 16
            if (T[1] >> 15) & 1:
                ys += 1
                x = W(x + slope)
            ye = (D[1] >> 16) + ((D[1] >> 15) & 1) - 1
            if ye < 0 or ys > ye:
                continue
            edges.append([x, slope, ys, ye, False])
        if not edges:
            return 0
        shade = self.facet_light(nx, ny)
        xMin, yMin, xMax, yMax = [half_up(v) for v in box]
        xMin = max(xMin, 0)
        yMin = max(yMin, 0)
        xMax = min(xMax, width)
        yMax = min(yMax, height)
        if xMin >= xMax or yMin >= yMax:
            return 0
        pending = sorted(edges, key=lambda e: -e[2])
        active = []
        cx = W(xMin * 65536 + 32768)
        cy = W(yMin * 65536 + 32768)
        rowPos = round_sat(gx * W(cx - P[0][0]) + gy * W(cy - P[0][1]), 64)
        FIN = 0x7FFFFFFF

        def finish(e):
            if self.wrap32:
                e[0] = FIN
            e[4] = True

        for y in range(yMin, yMax):
            for e in active:
                if y > e[3]:
                    finish(e)
                else:
                    e[0] = W(e[0] + e[1])
            while pending and pending[-1][2] <= y:
                e = pending.pop()
                active.append(e)
                if y > e[3]:
                    finish(e)
                elif y > e[2]:
                    e[0] = W(e[0] + W((y - e[2]) * e[1]))
            active.sort(key=lambda e: e[0])
            if self.wrap32:  # a live edge at 0x7FFFFFFF looks finished
                active = [e for e in active if e[0] != FIN]
            else:
                active = [e for e in active if not e[4]]
            i = 0
            while i < len(active):
                xs = half_up(active[i][0])
                if xs >= width:
                    break
                xs = max(xs, 0)
                if i + 1 >= len(active):
                    return self.fail(8)
                xe = half_up(active[i + 1][0])
                last = xe >= width
                if last:
                    xe = width
                if xs < xe:
                    pos = s64(rowPos + round_sat(float((xs - xMin) * 65536) * gx, 64))
                    base = (y * width) * 4
                    for col in range(xs, xe):
                        p = pos >> 32
                        off = base + col * 4
                        word = buf[off] | (buf[off + 1] << 8)
                        if p < 0:
                            cls, q = 'outer', 0
                        elif p >= 1024:
                            cls, q = 'inner', 1023
                        else:
                            cls, q = 'inside', p
                        if word >= q:
                            buf[off] = q & 0xFF
                            buf[off + 1] = q >> 8
                            buf[off + 3] = shade(cls, q)
                        pos = s64(pos + stepX)
                if last:
                    break
                i += 2
            rowPos = s64(rowPos + stepY)
        return 0

    def facet_light(self, nx, ny):
        st = self.style
        if st == 0:
            v = lookup(max(0, round_sat((nx * self.Lx + ny * self.Ly) + self.Lz, 32)))
            return lambda cls, q: v
        if st in BAND_STYLES:
            d = nx * self.Lx + ny * self.Ly
            fwd = lookup(round_sat(d + self.Lz, 32))
            rev = lookup(round_sat(self.Lz - d, 32))
            table = []
            for band, length in LAYOUTS[st]:
                table += [{'r': rev, 'f': fwd, 'm': 128}[band]] * length
            return lambda cls, q: table[q]
        K = round_sat(nx * self.Kx + ny * self.Ky, 32)
        T = self.T
        sh = 11 if st == 1 else 12

        def A(q):
            if st in (1, 2):
                return q - 512
            if st in (4, 5):
                return 1024 - q
            if st in (6, 7):
                return q
            return (S12 if st == 12 else S14)[q]

        def idx(a, t):
            return s32(s32(a * K) + t) >> sh

        def shade(cls, q):
            if cls == 'inside':
                return lookup(idx(A(q), T[q]))
            if cls == 'outer':
                if st == 1:
                    return lookup(s32(-(K >> 2)))
                if st == 4:
                    return lookup(K >> 2)
                if st in (12, 14):
                    return lookup(idx(A(0), T[0]))
                a0 = {2: -512, 5: 1024, 6: 0, 7: 0}[st]
                return lookup(idx(a0, T[0]))
            if st in (1, 6):
                return lookup(K >> 2)
            if st in (12, 14):
                return lookup(idx(A(1023), T[1023]))
            a1 = {2: 512, 4: 0, 5: 0, 7: 1024}[st]
            return lookup(idx(a1, T[1023]))
        return shade
