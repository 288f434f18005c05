"""Small mesh kit for the model generator: shapes built as triangle lists with smooth normals,
placed by a scale, a rotation and a translation, and grouped by material."""
import math


def _rot(euler):
    """Rotation matrix from Euler angles in degrees, applied X, then Y, then Z."""
    ax, ay, az = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul(rz, _mul(ry, rx))


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def _norm(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / length for c in v]


class Part:
    """Vertices (position, normal) and triangles of one material."""

    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def add(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.indices += [i + base for i in other.indices]


class Model:
    """A mesh made of parts, one per material name."""

    def __init__(self, name):
        self.name = name
        self.parts = {}

    def put(self, material, shape, at=(0, 0, 0), scale=(1, 1, 1), rotate=(0, 0, 0)):
        """Adds `shape` (a Part in its own unit space) placed by scale, rotation and translation."""
        r = _rot(rotate)
        placed = Part()
        for p, n in zip(shape.positions, shape.normals):
            q = _apply(r, [p[i] * scale[i] for i in range(3)])
            placed.positions.append([q[i] + at[i] for i in range(3)])
            placed.normals.append(_norm(_apply(r, [n[i] / scale[i] for i in range(3)])))
        placed.indices = list(shape.indices)
        _face_out(placed)
        self.parts.setdefault(material, Part()).add(placed)
        return self


def _face_out(part):
    """Winds every triangle counter-clockwise seen from the side its vertex normals point to,
    so the shapes need not care about their own winding."""
    p, n, idx = part.positions, part.normals, part.indices
    for t in range(0, len(idx), 3):
        a, b, c = idx[t], idx[t + 1], idx[t + 2]
        u = [p[b][k] - p[a][k] for k in range(3)]
        v = [p[c][k] - p[a][k] for k in range(3)]
        face = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        if sum(face[k] * (n[a][k] + n[b][k] + n[c][k]) for k in range(3)) < 0:
            idx[t + 1], idx[t + 2] = c, b


def _grid(part, rows, cols):
    stride = cols + 1
    for r in range(rows):
        for c in range(cols):
            a = r * stride + c
            b, d = a + 1, a + stride
            e = d + 1
            part.indices += [a, e, b, a, d, e]


def sphere(rings=10, sectors=16):
    """Unit-radius sphere."""
    s = Part()
    for i in range(rings + 1):
        phi = math.pi * i / rings
        for j in range(sectors + 1):
            th = 2 * math.pi * j / sectors
            n = [math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th)]
            s.positions.append(n)
            s.normals.append(n)
    _grid(s, rings, sectors)
    return s


def _ring(s, y, r, ny, nr, sectors):
    for j in range(sectors + 1):
        th = 2 * math.pi * j / sectors
        s.positions.append([r * math.cos(th), y, r * math.sin(th)])
        s.normals.append(_norm([nr * math.cos(th), ny, nr * math.sin(th)]))


def _cap(s, y, r, up, sectors):
    base = len(s.positions)
    ny = 1 if up else -1
    s.positions.append([0, y, 0])
    s.normals.append([0, ny, 0])
    for j in range(sectors + 1):
        th = 2 * math.pi * j / sectors
        s.positions.append([r * math.cos(th), y, r * math.sin(th)])
        s.normals.append([0, ny, 0])
    for j in range(sectors):
        a, b = base + 1 + j, base + 2 + j
        s.indices += [base, b, a] if up else [base, a, b]


def cylinder(sectors=20, radius=1.0, height=1.0, top_radius=None):
    """Capped cylinder (or frustum) along Y from -height/2 to +height/2."""
    top = radius if top_radius is None else top_radius
    s = Part()
    h = height / 2
    slope = (radius - top) / height
    _ring(s, -h, radius, slope, 1, sectors)
    _ring(s, h, top, slope, 1, sectors)
    stride = sectors + 1
    for c in range(sectors):
        a, b = c, c + 1
        d, e = a + stride, b + stride
        s.indices += [a, b, e, a, e, d]
    if top > 0:
        _cap(s, h, top, True, sectors)
    _cap(s, -h, radius, False, sectors)
    return s


def cone(sectors=16):
    """Cone of base radius 1 at y=-0.5 and tip at y=+0.5."""
    return cylinder(sectors, 1.0, 1.0, 0.0)


def box():
    """Unit cube centred on the origin."""
    s = Part()
    faces = [([1, 0, 0], [0, 0, -1], [0, 1, 0]), ([-1, 0, 0], [0, 0, 1], [0, 1, 0]),
             ([0, 1, 0], [1, 0, 0], [0, 0, -1]), ([0, -1, 0], [1, 0, 0], [0, 0, 1]),
             ([0, 0, 1], [1, 0, 0], [0, 1, 0]), ([0, 0, -1], [-1, 0, 0], [0, 1, 0])]
    for n, u, v in faces:
        base = len(s.positions)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            s.positions.append([0.5 * (n[i] + su * u[i] + sv * v[i]) for i in range(3)])
            s.normals.append(list(n))
        # u × v = n, so (a, b, c) runs counter-clockwise seen from outside.
        s.indices += [base, base + 2, base + 1, base, base + 3, base + 2]
    return s


def torus(major=1.0, minor=0.2, rings=24, sides=8):
    """Torus around Y."""
    s = Part()
    for i in range(rings + 1):
        th = 2 * math.pi * i / rings
        for j in range(sides + 1):
            ph = 2 * math.pi * j / sides
            n = [math.cos(ph) * math.cos(th), math.sin(ph), math.cos(ph) * math.sin(th)]
            s.positions.append([(major + minor * math.cos(ph)) * math.cos(th), minor * math.sin(ph),
                                (major + minor * math.cos(ph)) * math.sin(th)])
            s.normals.append(n)
    stride = sides + 1
    for i in range(rings):
        for j in range(sides):
            a = i * stride + j
            b, d = a + 1, a + stride
            e = d + 1
            s.indices += [a, b, e, a, e, d]
    return s


def prism(outline, y0=-0.5, y1=0.5):
    """An outline in the XZ plane (star-shaped around the origin, counter-clockwise seen from +Y
    when X is right and Z is down) extruded from y0 to y1, capped both ends."""
    s = Part()
    n = len(outline)
    for y, up in ((y1, True), (y0, False)):
        base = len(s.positions)
        s.positions.append([0, y, 0])
        s.normals.append([0, 1 if up else -1, 0])
        for x, z in outline:
            s.positions.append([x, y, z])
            s.normals.append([0, 1 if up else -1, 0])
        for k in range(n):
            a, b = base + 1 + k, base + 1 + (k + 1) % n
            s.indices += [base, b, a] if up else [base, a, b]
    for k in range(n):
        (xa, za), (xb, zb) = outline[k], outline[(k + 1) % n]
        normal = _norm([zb - za, 0, -(xb - xa)])
        normal = [-normal[0], 0, -normal[2]]
        base = len(s.positions)
        for x, z, y in ((xa, za, y0), (xb, zb, y0), (xb, zb, y1), (xa, za, y1)):
            s.positions.append([x, y, z])
            s.normals.append(normal)
        s.indices += [base, base + 2, base + 1, base, base + 3, base + 2]
    return s


def disc(sectors=16):
    """A flat disc of radius 1 in the XZ plane facing +Y."""
    s = Part()
    _cap(s, 0.0, 1.0, True, sectors)
    return s


def decal(outline):
    """A flat outline (as for prism) lying in the XZ plane facing +Y."""
    s = Part()
    s.positions.append([0, 0, 0])
    s.normals.append([0, 1, 0])
    for x, z in outline:
        s.positions.append([x, 0, z])
        s.normals.append([0, 1, 0])
    n = len(outline)
    for k in range(n):
        s.indices += [0, 1 + (k + 1) % n, 1 + k]
    return s


def tube(points, radius, sectors=10):
    """A tube along a polyline with a rounded end; `radius` may be a list, one per point."""
    radii = radius if isinstance(radius, list) else [radius] * len(points)
    s = Part()
    for i, p in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, len(points) - 1)]
        t = _norm([b[k] - a[k] for k in range(3)])
        ref = [0, 0, 1] if abs(t[2]) < 0.9 else [1, 0, 0]
        u = _norm([t[1] * ref[2] - t[2] * ref[1], t[2] * ref[0] - t[0] * ref[2], t[0] * ref[1] - t[1] * ref[0]])
        v = [t[1] * u[2] - t[2] * u[1], t[2] * u[0] - t[0] * u[2], t[0] * u[1] - t[1] * u[0]]
        for j in range(sectors + 1):
            th = 2 * math.pi * j / sectors
            n = [math.cos(th) * u[k] + math.sin(th) * v[k] for k in range(3)]
            s.positions.append([p[k] + radii[i] * n[k] for k in range(3)])
            s.normals.append(n)
    stride = sectors + 1
    for i in range(len(points) - 1):
        for j in range(sectors):
            a = i * stride + j
            b, d = a + 1, a + stride
            e = d + 1
            s.indices += [a, b, e, a, e, d]
    return s


def star(points, outer, inner, turn=0.0):
    """Outline of a star with `points` tips."""
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + math.pi * k / points
        out.append((r * math.sin(a), -r * math.cos(a)))
    return out


def polygon(sides, radius, turn=0.0):
    return [(radius * math.sin(turn + 2 * math.pi * k / sides), -radius * math.cos(turn + 2 * math.pi * k / sides))
            for k in range(sides)]


def heart(size, steps=24):
    out = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        out.append((x / 17 * size, -(y + 2) / 17 * size))
    return out


def crescent(size, steps=20):
    out = []
    for k in range(steps + 1):
        a = -0.8 * math.pi + 1.6 * math.pi * k / steps
        out.append((size * math.sin(a), -size * math.cos(a)))
    for k in range(steps, -1, -1):
        a = -0.8 * math.pi + 1.6 * math.pi * k / steps
        out.append((0.55 * size * math.sin(a) + 0.25 * size, -0.7 * size * math.cos(a)))
    return out
