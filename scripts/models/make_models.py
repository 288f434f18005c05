#!/usr/bin/env python3
"""Makes the window's models: assets/models/*.gltf. Run from anywhere:

    python3 scripts/models/make_models.py

Every model lives in the unit space of the scene object that draws it: the object's scale turns
the unit bounds into its size, so a model meant for a stretched object is authored in world units
and divided by that object's scale here. Cats and fever animals face +X (towards the camera)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
import gltf_writer  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")

# Coarse enough that a thousand coins and ten boxes of cats stay cheap under software GL.
SPHERE = g.sphere(7, 10)
SMALL_SPHERE = g.sphere(4, 6)
BOX = g.box()

# name: (colour, tint). Tinted materials are white-ish and take the drawing object's colour.
MATERIALS = {
    "Fur": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "FurLight": ([1.0, 1.0, 1.0, 1.0], 0.35),
    "FurDark": ([0.72, 0.72, 0.72, 1.0], 1.0),
    "Eye": ([0.08, 0.07, 0.09, 1.0], 0.0),
    "EyeShine": ([1.0, 1.0, 1.0, 1.0], 0.0),
    "Nose": ([0.95, 0.5, 0.6, 1.0], 0.0),
    "Mouth": ([0.25, 0.12, 0.12, 1.0], 0.0),
    "Pad": ([0.98, 0.62, 0.7, 1.0], 0.0),
    "Stripe": ([0.12, 0.08, 0.06, 1.0], 0.0),
    "Belly": ([0.98, 0.95, 0.9, 1.0], 0.0),
    "Mane": ([0.55, 0.3, 0.12, 1.0], 0.0),
    "CoinRim": ([1.0, 0.92, 0.55, 1.0], 0.45),
    "CoinFace": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "CoinEmblem": ([1.0, 0.97, 0.75, 1.0], 0.15),
    "Wood": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "WoodGap": ([0.62, 0.6, 0.58, 1.0], 1.0),
    "SignMark": ([0.35, 0.2, 0.1, 1.0], 0.0),
    "Tray": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "TrayRim": ([0.8, 0.8, 0.8, 1.0], 1.0),
    "Bark": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "Leaf": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "LeafLight": ([1.25, 1.2, 1.0, 1.0], 1.0),
    "Grass": ([1.0, 1.0, 1.0, 1.0], 1.0),
    "GrassDark": ([0.37, 0.64, 0.3, 1.0], 0.0),
    "Meadow": ([0.42, 0.7, 0.33, 1.0], 0.0),
    "Hill": ([0.36, 0.62, 0.32, 1.0], 0.0),
    "Path": ([0.86, 0.76, 0.55, 1.0], 0.0),
    "Water": ([0.35, 0.65, 0.9, 1.0], 0.0),
    "Petal": ([0.98, 0.45, 0.55, 1.0], 0.0),
    "PetalYellow": ([1.0, 0.86, 0.3, 1.0], 0.0),
    "PetalWhite": ([0.97, 0.97, 0.95, 1.0], 0.0),
    "Fence": ([0.93, 0.88, 0.78, 1.0], 0.0),
    "BenchWood": ([0.62, 0.4, 0.22, 1.0], 0.0),
    "Stone": ([0.7, 0.7, 0.72, 1.0], 0.0),
    "TreeBark": ([0.45, 0.3, 0.18, 1.0], 0.0),
    "TreeLeaf": ([0.27, 0.58, 0.3, 1.0], 0.0),
    "Skin": ([1.0, 0.86, 0.72, 1.0], 0.0),
    "Sleeve": ([0.3, 0.55, 0.95, 1.0], 0.0),
    "Outline": ([0.25, 0.2, 0.2, 1.0], 0.0),
    "Snore": ([0.88, 0.94, 1.0, 1.0], 0.0),
}


def in_unit(world_scale):
    """Maps world-unit placements into the unit space of an object of `world_scale`."""
    def place(model, material, shape, at, scale, rotate=(0, 0, 0)):
        model.put(material, shape, [at[i] / world_scale[i] for i in range(3)],
                  [scale[i] / world_scale[i] for i in range(3)], rotate)
    return place


# Cats ---------------------------------------------------------------------------------------------

def cat_face(m, asleep):
    m.put("Fur", SPHERE, scale=(0.52, 0.5, 0.55))
    m.put("FurLight", SPHERE, at=(0.36, -0.17, 0.0), scale=(0.2, 0.2, 0.36))
    for side in (-1, 1):
        if asleep:
            arc = [(0.5, 0.05 - 0.05 * math.sin(math.pi * t / 6), side * (0.1 + 0.028 * t)) for t in range(7)]
            m.put("Eye", g.tube(arc, 0.035, 6))
        else:
            m.put("Eye", SPHERE, at=(0.4, 0.05, side * 0.2), scale=(0.12, 0.16, 0.12))
            m.put("EyeShine", SMALL_SPHERE, at=(0.5, 0.11, side * 0.17), scale=(0.04, 0.045, 0.04))
        whisker = [(0.5, -0.14, side * 0.28), (0.55, -0.12 + 0.0, side * 0.52), (0.56, -0.08, side * 0.7)]
        m.put("Mouth", g.tube(whisker, 0.012, 4))
    m.put("Nose", SPHERE, at=(0.55, -0.07, 0.0), scale=(0.06, 0.05, 0.08))
    mouth = [(0.56, -0.12, -0.14), (0.58, -0.2, -0.07), (0.58, -0.14, 0.0), (0.58, -0.2, 0.07), (0.56, -0.12, 0.14)]
    m.put("Mouth", g.tube(mouth, 0.022, 5))
    if asleep:
        m.put("EyeShine", SMALL_SPHERE, at=(0.5, -0.22, 0.22), scale=(0.07, 0.08, 0.07))
        for size, (y, z) in ((0.28, (0.85, -0.45)), (0.2, (1.25, -0.72))):
            snore(m, (0.2, y, z), size)
    return m


def snore(m, at, size):
    """A "Z" standing in the YZ plane, seen from +X."""
    x, y, z = at
    bar = 0.18 * size
    m.put("Snore", BOX, at=(x, y + size / 2, z), scale=(bar, bar, size))
    m.put("Snore", BOX, at=(x, y - size / 2, z), scale=(bar, bar, size))
    m.put("Snore", BOX, at=(x, y, z), scale=(bar, bar, size * 1.3), rotate=(45, 0, 0))


def cat_models():
    head = cat_face(g.Model("cat_head"), False)
    sleepy = cat_face(g.Model("cat_head_asleep"), True)
    ear = g.Model("cat_ear")
    ear.put("Fur", g.cone(8), scale=(0.5, 1.0, 0.5))
    ear.put("Pad", g.cone(6), at=(0.14, -0.08, 0.0), scale=(0.3, 0.78, 0.32))
    body = g.Model("cat_body")
    body.put("Fur", SPHERE, at=(0, 0.02, 0), scale=(0.48, 0.52, 0.5))
    body.put("Fur", SPHERE, at=(-0.02, -0.2, 0), scale=(0.52, 0.32, 0.52))
    body.put("FurLight", SPHERE, at=(0.22, -0.02, 0), scale=(0.3, 0.4, 0.34))
    for side in (-1, 1):
        body.put("FurLight", SPHERE, at=(0.34, -0.44, side * 0.2), scale=(0.22, 0.1, 0.15))
        body.put("Fur", SPHERE, at=(-0.05, -0.38, side * 0.36), scale=(0.3, 0.16, 0.18))
    tail = [(-0.4, -0.35, 0.05), (-0.66, -0.25, 0.12), (-0.8, 0.05, 0.2), (-0.78, 0.4, 0.25), (-0.62, 0.62, 0.22),
            (-0.5, 0.66, 0.18)]
    body.put("Fur", g.tube(tail, [0.12, 0.12, 0.11, 0.11, 0.1, 0.1], 6))
    body.put("FurDark", SPHERE, at=(-0.5, 0.66, 0.18), scale=(0.1, 0.1, 0.1))
    paw = g.Model("cat_hand")
    paw.put("Fur", SPHERE, scale=(0.55, 0.5, 0.5))
    paw.put("Pad", SPHERE, at=(0.0, -0.42, 0.0), scale=(0.22, 0.1, 0.24))
    for z in (-0.2, 0.0, 0.2):
        paw.put("Pad", SMALL_SPHERE, at=(0.3, -0.36, z), scale=(0.09, 0.07, 0.08))
    return [head, sleepy, ear, body, paw]


# Fever animals ------------------------------------------------------------------------------------

def big_cat_models(name, mane):
    body = g.Model(name + "_body")
    body.put("Fur", SPHERE, scale=(0.5, 0.5, 0.5))
    body.put("Belly", SPHERE, at=(0.22, -0.05, 0), scale=(0.3, 0.38, 0.33))
    if not mane:
        for x in (-0.3, -0.1, 0.1):
            body.put("Stripe", SPHERE, at=(x, 0.05, 0), scale=(0.045, 0.44, 0.505))
    tail = [(-0.42, -0.2, 0), (-0.7, 0.0, 0.1), (-0.75, 0.35, 0.15), (-0.62, 0.55, 0.15)]
    body.put("Fur", g.tube(tail, 0.08, 8))
    body.put("Mane" if mane else "Stripe", SPHERE, at=(-0.62, 0.57, 0.15), scale=(0.1, 0.1, 0.1))
    head = g.Model(name + "_head")
    if mane:
        for k in range(14):
            a = 2 * math.pi * k / 14
            head.put("Mane", SPHERE, at=(-0.08, 0.5 * math.sin(a), 0.5 * math.cos(a)), scale=(0.22, 0.2, 0.2))
    head.put("Fur", SPHERE, scale=(0.5, 0.5, 0.5))
    head.put("Belly", SPHERE, at=(0.36, -0.16, 0), scale=(0.2, 0.18, 0.3))
    for side in (-1, 1):
        head.put("Fur", SPHERE, at=(-0.05, 0.42, side * 0.3), scale=(0.12, 0.13, 0.13))
        head.put("Eye", SPHERE, at=(0.4, 0.08, side * 0.18), scale=(0.1, 0.12, 0.1))
        head.put("EyeShine", SMALL_SPHERE, at=(0.48, 0.12, side * 0.16), scale=(0.035, 0.04, 0.035))
        if not mane:
            head.put("Stripe", SPHERE, at=(0.05, 0.3, side * 0.36), scale=(0.3, 0.04, 0.12), rotate=(side * 30, 0, 0))
    if not mane:
        head.put("Stripe", SPHERE, at=(0.3, 0.38, 0), scale=(0.16, 0.05, 0.05))
    head.put("Nose", SPHERE, at=(0.52, -0.08, 0.0), scale=(0.06, 0.05, 0.08))
    return [body, head]


# Coins --------------------------------------------------------------------------------------------

def emblem_shapes(level):
    """The raised marks on a coin look's faces: a list of (outline, centre, size)."""
    dot = g.polygon(8, 1.0)
    looks = [
        [(dot, (0, 0), 0.13)],
        [(g.star(5, 1.0, 0.42), (0, 0), 0.26)],
        [(g.heart(1.0), (0, 0), 0.24)],
        [(dot, (0, 0.06), 0.12)] + [(dot, (x, z), 0.06) for x, z in ((-0.13, -0.08), (-0.05, -0.15), (0.05, -0.15),
                                                                     (0.13, -0.08))],
        [(g.polygon(4, 1.0), (0, 0), 0.26)],
        [([(-0.3, -1), (0.3, -1), (0.3, -0.3), (1, -0.3), (1, 0.3), (0.3, 0.3), (0.3, 1), (-0.3, 1), (-0.3, 0.3),
           (-1, 0.3), (-1, -0.3), (-0.3, -0.3)], (0, 0), 0.22)],
        [(g.polygon(3, 1.0), (0, 0.03), 0.26)],
        [(g.star(6, 1.0, 0.55), (0, 0), 0.26)],
        [(g.polygon(6, 1.0), (0, 0), 0.22)],
        [(g.star(4, 1.0, 0.3), (0, 0), 0.28)],
        [(dot, (x, 0), 0.09) for x in (-0.13, 0.13)],
        [(g.star(8, 1.0, 0.6), (0, 0), 0.26)],
        [(dot, (0.14 * math.sin(a), -0.14 * math.cos(a)), 0.07) for a in (0, 2.09, 4.19)],
        [([(-1, 0.6), (-1, -0.5), (-0.5, 0), (0, -0.8), (0.5, 0), (1, -0.5), (1, 0.6)], (0, 0.02), 0.24)],
        [(g.star(5, 1.0, 0.42), (0, 0), 0.16)] + [(g.star(5, 1.0, 0.42), (0.2 * math.sin(a), -0.2 * math.cos(a)), 0.07)
                                                 for a in (0.63, 1.88, 3.14, 4.4, 5.65)],
    ]
    return looks[level]


def coin_models():
    out = []
    for level in range(15):
        m = g.Model("coin_%d" % level)
        m.put("CoinRim", g.cylinder(10, 0.5, 1.0))
        for y, flip in ((0.52, 1), (-0.52, -1)):
            m.put("CoinFace", g.disc(10), at=(0, y, 0), scale=(0.38, flip, 0.38))
            for outline, (cx, cz), size in emblem_shapes(level):
                m.put("CoinEmblem", g.decal(outline), at=(cx, y * 1.04, cz * flip), scale=(size, flip, size))
        out.append(m)
    return out


# The box and the collector ------------------------------------------------------------------------

def box_models():
    panel = g.Model("wood_panel")
    panel.put("WoodGap", BOX, scale=(0.97, 0.97, 0.97))
    for y in (-0.335, 0.0, 0.335):
        panel.put("Wood", BOX, at=(0, y, 0), scale=(1.0, 0.3, 1.0))
    sign = g.Model("box_sign")
    sign.put("Wood", BOX)
    paw = [(g.polygon(16, 1.0), (0, -0.05), 0.22)] + [(g.polygon(12, 1.0), (dz, dy), 0.1) for dz, dy in
                                                       ((-0.26, 0.2), (-0.09, 0.33), (0.09, 0.33), (0.26, 0.2))]
    for outline, (z, y), size in paw:
        sign.put("SignMark", g.prism(outline, 0.0, 1.0), at=(0.5, y, z), scale=(size * 0.4, 0.5, size), rotate=(0, 0, -90))
    tray = g.Model("collector_tray")
    tray.put("Tray", BOX)
    for at, size in (((0, 2.0, 0.47), (1.0, 4.0, 0.06)), ((0, 2.0, -0.47), (1.0, 4.0, 0.06)),
                     ((0.47, 2.0, 0), (0.06, 4.0, 1.0)), ((-0.47, 2.0, 0), (0.06, 4.0, 1.0))):
        tray.put("TrayRim", BOX, at=at, scale=size)
    return [panel, sign, tray]


# The park, the field and their trees ---------------------------------------------------------------

def tree_models():
    trunk = g.Model("tree_trunk")
    trunk.put("Bark", g.cylinder(10, 0.5, 1.0, 0.32))
    for k in range(4):
        a = math.pi / 2 * k + 0.4
        trunk.put("Bark", SMALL_SPHERE, at=(0.45 * math.cos(a), -0.45, 0.45 * math.sin(a)), scale=(0.3, 0.12, 0.3))
    crown = g.Model("tree_crown")
    for at, r, mat in (((0, -0.05, 0), 0.45, "Leaf"), ((0.22, 0.12, 0.1), 0.3, "LeafLight"),
                       ((-0.2, 0.15, -0.12), 0.3, "Leaf"), ((0.05, 0.3, -0.05), 0.26, "LeafLight"),
                       ((-0.08, 0.05, 0.25), 0.28, "Leaf")):
        crown.put(mat, SPHERE, at=at, scale=(r, r, r))
    return [trunk, crown]


def flower(place, m, x, z, petal):
    place(m, "GrassDark", g.cylinder(5, 1.0, 1.0), (x, 0.02, z), (0.004, 0.04, 0.004))
    for k in range(5):
        a = 2 * math.pi * k / 5
        place(m, petal, SMALL_SPHERE, (x + 0.012 * math.cos(a), 0.045, z + 0.012 * math.sin(a)), (0.01, 0.006, 0.01))
    place(m, "PetalYellow", SMALL_SPHERE, (x, 0.048, z), (0.007, 0.006, 0.007))


def scenery_tree(place, m, x, z, size):
    place(m, "TreeBark", g.cylinder(8, 1.0, 1.0, 0.7), (x, 0.12 * size, z), (0.035 * size, 0.24 * size, 0.035 * size))
    for dx, dy, dz, r in ((0, 0.34, 0, 0.16), (0.08, 0.42, 0.04, 0.11), (-0.07, 0.44, -0.05, 0.1)):
        place(m, "TreeLeaf", SPHERE, (x + dx * size, dy * size, z + dz * size), (r * size, r * size, r * size))


def bush(place, m, x, z, s):
    for dx, dz, r in ((0, 0, 0.07), (0.06, 0.02, 0.05), (-0.05, -0.02, 0.055)):
        place(m, "TreeLeaf", SPHERE, (x + dx * s, 0.03 * s, z + dz * s), (r * s, r * 0.8 * s, r * s))


def fence(place, m, x0, z0, x1, z1, posts):
    for k in range(posts + 1):
        t = k / posts
        place(m, "Fence", BOX, (x0 + (x1 - x0) * t, 0.05, z0 + (z1 - z0) * t), (0.02, 0.1, 0.02))
    length = math.hypot(x1 - x0, z1 - z0)
    along_x = abs(x1 - x0) > abs(z1 - z0)
    for y in (0.04, 0.08):
        size = (length, 0.015, 0.008) if along_x else (0.008, 0.015, length)
        place(m, "Fence", BOX, ((x0 + x1) / 2, y, (z0 + z1) / 2), size)


def surroundings(place, m, reach, hills):
    """A meadow out to the horizon with hills (world offsets from the ground's centre) where the
    camera looks, so no void shows beyond the play area."""
    place(m, "Meadow", g.cylinder(40, 1.0, 1.0), (0, -0.06, 0), (reach, 0.02, reach))
    for k, (x, z) in enumerate(hills):
        place(m, "Hill", SPHERE, (x, -0.2, z), (2.2, 0.9 + 0.3 * (k % 3), 2.2))


def park_ground():
    scale = (1.7, 0.1, 1.7)
    place = in_unit(scale)
    m = g.Model("park_ground")
    place(m, "Grass", BOX, (0, 0, 0), scale)
    place(m, "Path", g.torus(1.0, 0.1, 40, 6), (0, 0.05, 0), (0.62, 0.01, 0.62))
    place(m, "Water", g.cylinder(24, 1.0, 1.0), (0.55, 0.05, -0.62), (0.2, 0.01, 0.12))
    place(m, "Stone", SPHERE, (0.36, 0.05, -0.6), (0.04, 0.02, 0.03))
    # A bench at the back edge.
    place(m, "BenchWood", BOX, (-0.05, 0.06, -0.76), (0.22, 0.015, 0.06))
    place(m, "BenchWood", BOX, (-0.05, 0.1, -0.79), (0.22, 0.05, 0.012))
    for x in (-0.14, 0.04):
        place(m, "BenchWood", BOX, (x, 0.03, -0.76), (0.015, 0.06, 0.05))
    for k, (x, z) in enumerate(((-0.75, -0.1), (-0.72, 0.25), (0.74, 0.15), (0.7, -0.25), (-0.2, 0.77),
                                (0.25, 0.75), (-0.4, -0.72), (0.15, -0.78), (-0.78, 0.62), (0.78, 0.4))):
        flower(place, m, x, z, ("Petal", "PetalWhite", "PetalYellow")[k % 3])
    for x, z in ((-0.8, -0.4), (0.8, 0.75), (-0.35, 0.8), (0.8, -0.8)):
        bush(place, m, x, z, 1.0)
    fence(place, m, -0.84, -0.84, 0.84, -0.84, 12)
    fence(place, m, -0.84, -0.84, -0.84, 0.84, 12)
    fence(place, m, 0.84, -0.84, 0.84, 0.84, 12)
    # The park camera looks along -Z from +Z; the field lies 6 to the -X side, out of view.
    surroundings(place, m, 5.0, [(-4.0, -6.5), (-0.5, -7.5), (3.5, -6.8), (6.5, -4.0), (7.0, 0.5)])
    for x, z, s in ((-1.3, -1.2, 1.4), (-0.2, -1.4, 1.2), (1.2, -1.3, 1.5), (1.5, 0.2, 1.3), (-1.5, 0.3, 1.2)):
        scenery_tree(place, m, x, z, s)
    return m


def field_ground():
    # The field's ground object sits at (-0.75, -0.13, -0.67) with this scale; the boxes stand in
    # x -1.5 .. 0 and z -1.17 .. -0.17 of the world, that is within 0.8 of its centre.
    scale = (3.0, 0.1, 3.0)
    place = in_unit(scale)
    m = g.Model("field_ground")
    place(m, "Meadow", BOX, (0, 0, 0), scale)
    for i in range(-5, 6):
        for j in range(-5, 6):
            if (i + j) % 2 == 0:
                place(m, "GrassDark", BOX, (i * 0.26, 0.051, j * 0.26), (0.26, 0.002, 0.26))
    place(m, "Path", BOX, (1.05, 0.052, 0), (0.14, 0.004, 2.9))
    for z in (-1.35, -0.9, 0.9, 1.35):
        scenery_tree(place, m, 1.35, z, 1.1)
    for x in (-1.3, -0.7, -0.1, 0.5):
        scenery_tree(place, m, x, -1.35, 1.2)
        scenery_tree(place, m, x + 0.3, 1.35, 1.0)
    for k, (x, z) in enumerate(((0.95, -0.6), (0.9, 0.35), (0.85, 1.1), (-1.2, 1.0), (0.3, -1.1), (-0.5, 1.1),
                                (0.8, -1.2), (-1.35, -0.8), (0.6, 1.15))):
        flower(place, m, x, z, ("Petal", "PetalWhite", "PetalYellow")[k % 3])
    for x, z in ((1.25, -0.35), (1.2, 0.6), (-1.4, 0.2), (-1.0, -1.2)):
        bush(place, m, x, z, 1.3)
    fence(place, m, 1.45, -1.45, 1.45, 1.45, 16)
    # The field camera looks along -X from +X; the park lies 6.75 to the +X side, behind it.
    surroundings(place, m, 5.0, [(-6.5, -4.5), (-7.5, -0.5), (-6.8, 3.5), (-3.5, -6.5), (-3.0, 6.0)])
    return m


# The park hint's pointing hand --------------------------------------------------------------------

def pointing_hand():
    m = g.Model("pointing_hand")
    m.put("Sleeve", g.cylinder(14, 0.2, 0.3), at=(0, -0.55, 0))
    m.put("Skin", SPHERE, at=(0, -0.15, 0), scale=(0.26, 0.3, 0.16))
    m.put("Skin", g.tube([(0.02, -0.05, 0), (0.02, 0.25, 0), (0.02, 0.42, 0)], 0.075, 10))
    m.put("Skin", SPHERE, at=(0.02, 0.42, 0), scale=(0.075, 0.075, 0.075))
    for x in (-0.12, -0.02, 0.08):
        m.put("Skin", SPHERE, at=(x - 0.04, -0.02, 0.08), scale=(0.07, 0.08, 0.08))
    m.put("Skin", g.tube([(-0.2, -0.22, 0.0), (-0.28, -0.08, 0.04)], 0.07, 8))
    return m


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "cat.gltf": cat_models(),
        "fever_animals.gltf": big_cat_models("tiger", False) + big_cat_models("lion", True),
        "coins.gltf": coin_models(),
        "box.gltf": box_models(),
        "park.gltf": tree_models() + [park_ground(), field_ground()],
        "hint.gltf": [pointing_hand()],
    }
    for name, models in files.items():
        gltf_writer.write(os.path.join(OUT, name), models, MATERIALS)
        print("wrote assets/models/" + name)


if __name__ == "__main__":
    main()
