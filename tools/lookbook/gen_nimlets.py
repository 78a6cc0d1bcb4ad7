"""Generates the nimlet body, the shared wing and every kind's texture and accessories
under assets/prefabs/Nimlet/. Run: python3 tools/lookbook/gen_nimlets.py

Every kind texture is an atlas: the top 7/8 is the body's skin (its centre column faces
front), the bottom row holds eight colour swatches. Accessories are single meshes whose
UVs point at those swatches, so whichever renderer the game puts the kind texture on,
the colours stay right."""
import math
from meshgen import *

S = 0.05  # the rig's bone units in metres
# Bone positions in rig units (bones carry no rotation).
BONES = {
    "hips": (0, 4, 0), "spine": (0, 6, 0), "neck": (0, 9, 0), "head": (0, 10.72415, -0.3955768),
    "shoulder.L": (-3, 8, 0), "upper_arm.L": (-6, 8, 0), "forearm.L": (-8, 7, 0.5), "hand.L": (-9.3, 7, 1),
    "shoulder.R": (3, 8, 0), "upper_arm.R": (6, 8, 0), "forearm.R": (8, 7, 0.5), "hand.R": (9.3, 7, 1),
    "thigh.L": (-4, 3, 0.5), "shin.L": (-4, 1.5, 1), "foot.L": (-4, 0.4, 2),
    "thigh.R": (4, 3, 0.5), "shin.R": (4, 1.5, 1), "foot.R": (4, 0.4, 2),
}
TREE = {"hips": ["spine", "thigh.L", "thigh.R"], "spine": ["neck", "shoulder.L", "shoulder.R"], "neck": ["head"],
        "shoulder.L": ["upper_arm.L"], "upper_arm.L": ["forearm.L"], "forearm.L": ["hand.L"],
        "shoulder.R": ["upper_arm.R"], "upper_arm.R": ["forearm.R"], "forearm.R": ["hand.R"],
        "thigh.L": ["shin.L"], "shin.L": ["foot.L"], "thigh.R": ["shin.R"], "shin.R": ["foot.R"]}
PARENT = {c: p for p, cs in TREE.items() for c in cs}
# Where the game hangs each accessory: bone, local position, local rotation.
ATTACH = {
    "head": ("head", (0, -10.72415, 0.3955768), (0.3682024, 0, 0)),
    "body": ("hips", (0, -0.7080064, 3.859731), (294.9143, 0, 0)),
    "wing": ("spine", (0, -4, 0.25), (0, 0, 0)),
    "hand": ("forearm.R", (9.88678, -3.713137, -1.084838), (2.370847, 6.358281, 102.4701)),
    "shared": ("spine", (0, 0, 0), (0, 0, 0)),
}

C = (0.0, 0.44, 0.0)    # body centre
R = (0.5, 0.44, 0.475)  # body radii
SW = {"B": 0, "W": 1, "A": 2, "C": 3, "D": 4, "w": 5, "k": 6, "p": 7}
WHITE, DARK, PINK = "#FFFFFF", "#3B2F2F", "#FF9FB2"


def swatch(ch):
    return ((SW[ch] + 0.5) / 8, 0.9375)


def surf(az, el, out=0.0):
    """A point on the body at azimuth az (0 front, +90 the nimlet's right, +x) and
    elevation el (degrees), pushed out along the normal; returns (point, normal)."""
    a, e = math.radians(az), math.radians(el)
    d = [math.cos(e) * math.sin(a), math.sin(e), math.cos(e) * math.cos(a)]
    n = norm([d[0] / R[0], d[1] / R[1], d[2] / R[2]])
    p = [C[0] + R[0] * d[0], C[1] + R[1] * d[1], C[2] + R[2] * d[2]]
    return [p[i] + n[i] * out for i in range(3)], n


def frame(kind):
    bone, p, r = ATTACH[kind]
    b = BONES[bone]
    t = [S * (b[i] + p[i]) for i in range(3)]
    return transpose(euler(r)), t


def local_mesh(mb, kind):
    inv, t = frame(kind)
    return mb.transformed(inv, t, 1 / S).json()


SPH, SPH_S, CYL, CONE, BOX = unit_sphere(14, 8), unit_sphere(8, 5), unit_cylinder(12), unit_cone(12), unit_box()


def torus(minor):
    return unit_torus(minor, 20, 6)


class Parts(MeshBuilder):
    """Accessory geometry in body space (metres), coloured by swatch letter."""

    def ball(self, ch, pos, size, rot=None, small=False):
        size = size if isinstance(size, (list, tuple)) else (size, size, size)
        self.add(SPH_S if small else SPH, swatch(ch), pos, size, rot)

    def cyl(self, ch, pos, radius, height, rot=None, rz=None):
        self.add(CYL, swatch(ch), pos, (radius, height, rz if rz else radius), rot)

    def cone(self, ch, pos, radius, height, rot=None):
        self.add(CONE, swatch(ch), pos, (radius, height, radius), rot)

    def box(self, ch, pos, size, rot=None):
        self.add(BOX, swatch(ch), pos, size, rot)

    def ring(self, ch, pos, radius, minor, rot=None, squash=1.0):
        self.add(torus(minor / radius), swatch(ch), pos, (radius, radius * squash, radius), rot)

    def on(self, ch, shape, az, el, size, out=0.0, twist=0.0, lift=0.5):
        """A shape standing on the body surface, its y axis along the normal."""
        p, n = surf(az, el, out)
        m = align_y(n, twist)
        size = size if isinstance(size, (list, tuple)) else (size, size, size)
        off = mat_vec(m, [0, size[1] * lift, 0]) if shape in ("cone", "cyl") else [0, 0, 0]
        pos = [p[i] + off[i] for i in range(3)]
        prim = {"ball": SPH, "cone": CONE, "cyl": CYL, "box": BOX}[shape]
        self.add(prim, swatch(ch), pos, size, m)
        return p, n


# ---------------------------------------------------------------- body and face
def ellipsoid_body():
    mb = MeshBuilder()
    mb.add(unit_sphere(36, 20), None, C, R, uvfn=lambda p, uv: (uv[0] + 0.5, uv[1] * 0.875))
    # Feet and arm nubs in the body colour (swatch 0).
    for sx in (-1, 1):
        mb.add(SPH, swatch("B"), (0.2 * sx, 0.06, 0.26), (0.13, 0.07, 0.15))
        mb.add(SPH, swatch("B"), (0.46 * sx, 0.3, 0.1), (0.09, 0.12, 0.09), euler((0, 0, -25 * sx)))
    return mb


EYE_Y, EYE_AZ = 14, 21


def face_mesh():
    mb = Parts()
    for sx in (-1, 1):
        p, n = surf(EYE_AZ * sx, EYE_Y, 0.0)
        m = align_y([0, 0, 1], 0)
        mb.ball("k", p, (0.058, 0.075, 0.035))
        mb.ball("w", [p[0] + 0.018 * -sx, p[1] + 0.026, p[2] + 0.028], 0.019, small=True)
        mb.ball("w", [p[0] + 0.015 * sx, p[1] - 0.02, p[2] + 0.03], 0.009, small=True)
        q, _ = surf(36 * sx, 1, -0.004)
        mb.ball("p", q, (0.06, 0.035, 0.03), align_y(surf(36 * sx, 1)[1]) and None)
    p, _ = surf(0, 4, 0.0)
    # A small smiling mouth: half a ring.
    # A small open mouth with a tongue.
    mb.ball("k", (p[0], p[1] + 0.01, p[2] + 0.002), (0.03, 0.018, 0.015), small=True)
    mb.ball("p", (p[0], p[1] + 0.005, p[2] + 0.008), (0.016, 0.008, 0.01), small=True)
    return mb


def face_texture():
    return {"size": [64, 64], "mipmaps": False, "layers": [
        {"type": "solid", "color": "#FFFFFF"},
        {"type": "pattern", "rows": ["........", "........", "........", "........", "........", "........",
                                     "........", "BWABDwkp"],
         "palette": {"B": "#FFF4E0", "W": "#FFD6E8", "A": "#000", "D": "#000", "w": WHITE, "k": "#2B2222", "p": "#FF9FB2"}}]}


def bone_nodes(name, face):
    kids = [bone_nodes(c, face) for c in TREE.get(name, [])]
    b, parent = BONES[name], BONES.get(PARENT.get(name, ""), (0, 0, 0))
    local = [b[i] - parent[i] for i in range(3)] if name in PARENT else list(b)
    if name == "head":
        kids.append(node("Face", [renderer(face, texture="Texture/nimlet/face")]))
    return node(name, children=kids or None, position=local)


def write_body():
    inv = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    face = face_mesh().transformed(inv, [S * v for v in BONES["head"]], 1 / S).json()
    body = {
        "name": "Nimlet", "tag": "Nimlet",
        "children": [
            node("BODY", [renderer(ellipsoid_body().json(), texture="Prefab/Nimlet/Baby/tex", blend="alpha")]),
            node("metarig", children=[bone_nodes("hips", face)], scale=S),
        ]}
    write_json("prefabs/Nimlet/Body.json", body)
    write_json("textures/nimlet/face.json", face_texture())


def write_shared_wing():
    mb = Parts()
    for sx in (-1, 1):
        p, n = surf(180 - 28 * sx, 2, 0.0)
        mb.ball("W", [p[0] + 0.09 * sx, p[1] + 0.06, p[2] - 0.04], (0.15, 0.09, 0.025),
                euler((0, 35 * sx, 25 * sx)))
        mb.ball("W", [p[0] + 0.06 * sx, p[1] - 0.05, p[2] - 0.03], (0.1, 0.06, 0.022),
                euler((0, 35 * sx, -15 * sx)))
    write_json("prefabs/Nimlet/wing.json",
               node("wing", [renderer(local_mesh(mb, "shared"), texture="Prefab/Nimlet/Baby/tex")]))


# ---------------------------------------------------------------- helpers for kinds
def ears_round(p, ch, inner, size=0.11, az=40, el=52):
    for sx in (-1, 1):
        q, n = p.on(ch, "ball", az * sx, el, (size, size, size * 0.55), -0.01)
        if inner:
            p.add(SPH_S, swatch(inner), [q[i] + n[i] * 0.02 + (0.0 if i != 2 else 0.035) for i in range(3)],
                  (size * 0.6, size * 0.6, size * 0.2), align_y(n))


def ears_pointy(p, ch, inner=None, h=0.2, r=0.085, az=38, el=55, tilt=0):
    for sx in (-1, 1):
        q, n = surf(az * sx, el, -0.03)
        n = norm([n[0] + tilt * sx, n[1], n[2]])
        m = align_y(n)
        p.add(CONE, swatch(ch), [q[i] + n[i] * h * 0.5 for i in range(3)], (r, h, r * 0.55), m)
        if inner:
            p.add(CONE, swatch(inner), [q[i] + n[i] * h * 0.45 + (0.02 if i == 2 else 0) for i in range(3)],
                  (r * 0.55, h * 0.7, r * 0.2), m)


def antennae(p, ch, tip, length=0.2, az=18, el=62, spread=0.35, tipsize=0.035):
    for sx in (-1, 1):
        q, n = surf(az * sx, el, -0.01)
        d = norm([n[0] + spread * sx, n[1] + 0.6, n[2]])
        p.add(CYL, swatch(ch), [q[i] + d[i] * length * 0.5 for i in range(3)], (0.012, length, 0.012), align_y(d))
        p.ball(tip, [q[i] + d[i] * length for i in range(3)], tipsize, small=True)


def snout(p, ch, w=0.13, h=0.09, depth=0.07, nostril="k", el=2):
    q, n = surf(0, el, 0.0)
    p.ball(ch, [q[0], q[1], q[2] + 0.01], (w, h, depth))
    if nostril:
        for sx in (-1, 1):
            p.ball(nostril, [q[0] + w * 0.38 * sx, q[1] + 0.005, q[2] + depth * 0.95], (0.018, 0.026, 0.012), small=True)


def tail_ball(p, ch, size=0.09, el=-20):
    p.on(ch, "ball", 180, el, size, -0.02)


def leaf(p, ch, pos, length, angle_y, tilt=35, width=0.55):
    m = mat_mul(rot_y(angle_y), mat_mul(rot_z(-tilt), rot_x(0)))
    d = mat_vec(m, [1, 0, 0])
    p.ball(ch, [pos[i] + d[i] * length * 0.5 for i in range(3)], (length * 0.5, 0.012, length * width * 0.5), m)


TOP = [0, C[1] + R[1], 0]


def top(dy=0.0):
    return [TOP[0], TOP[1] + dy, TOP[2]]


def blade_wings(p, ch, count=2, length=0.45, width=0.12, y=0.55, lift=12, spread=(20, -20), back=-0.38):
    for sx in (-1, 1):
        for k, ang in enumerate(spread[:count]):
            m = mat_mul(rot_y(-15 * sx), rot_z((lift + ang) * sx))
            d = mat_vec(m, [sx, 0, 0])
            base = [0.16 * sx, y - 0.05 * k, back]
            p.ball(ch, [base[i] + d[i] * length * 0.5 for i in range(3)], (length * 0.5, width * 0.5, 0.012), m)


def lobe_wings(p, ch, big=0.27, small=0.19, y=0.5, back=-0.4, dots=None):
    for sx in (-1, 1):
        for (sz, ang, dy) in ((big, 35, 0.08), (small, -30, -0.1)):
            m = mat_mul(rot_y(-20 * sx), rot_z(ang * sx))
            d = mat_vec(m, [sx, 0, 0])
            c = [0.1 * sx + d[0] * sz, y + dy + d[1] * sz, back + d[2] * sz]
            p.ball(ch, c, (sz, sz * 0.8, 0.015), m)
            if dots:
                p.ball(dots, [c[0] + d[0] * sz * 0.35, c[1] + d[1] * sz * 0.35, c[2] - 0.017], (sz * 0.3, sz * 0.26, 0.008), m, small=True)


def feather_wings(p, ch, tip, size=1.0, y=0.5, back=-0.38):
    for sx in (-1, 1):
        for k in range(4):
            ang = 40 - k * 18
            L = (0.36 - k * 0.05) * size
            m = mat_mul(rot_y(-25 * sx), rot_z(ang * sx))
            d = mat_vec(m, [sx, 0, 0])
            base = [0.14 * sx, y - k * 0.03, back - k * 0.01]
            p.ball(ch if k < 3 else tip, [base[i] + d[i] * L * 0.55 for i in range(3)], (L * 0.55, 0.07 * size, 0.03), m)


def bat_wings(p, ch, bone):
    for sx in (-1, 1):
        for k in range(3):
            m = mat_mul(rot_y(-20 * sx), rot_z((35 - k * 28) * sx))
            d = mat_vec(m, [sx, 0, 0])
            base = [0.18 * sx, 0.55, -0.36]
            p.ball(ch, [base[i] + d[i] * 0.2 for i in range(3)], (0.21, 0.09, 0.014), m)
        m = mat_mul(rot_y(-20 * sx), rot_z(35 * sx))
        d = mat_vec(m, [sx, 0, 0])
        p.add(CYL, swatch(bone), [0.18 * sx + d[0] * 0.2, 0.55 + d[1] * 0.2 + 0.05, -0.37 + d[2] * 0.2],
              (0.015, 0.42, 0.015), mat_mul(m, rot_z(90)))


def crown(p, ch, gem, y=0.86, r=0.2):
    p.cyl(ch, (0, y + 0.04, 0), r, 0.08)
    for k in range(5):
        a = math.radians(k * 72)
        p.cone(ch, (r * 0.92 * math.sin(a), y + 0.13, r * 0.92 * math.cos(a)), 0.05, 0.11)
        p.ball(gem, (r * 0.95 * math.sin(a + 0.6), y + 0.04, r * 0.95 * math.cos(a + 0.6)), 0.025, small=True)
    p.ball(gem, (0, y + 0.05, r + 0.01), 0.035)


def hair_cap(p, ch, knot=True, fringe=True):
    p.ball(ch, (0, 0.62, -0.04), (0.47, 0.3, 0.44))
    if fringe:
        for sx in (-1, 0, 1):
            p.on(ch, "ball", 14 * sx, 44, (0.09, 0.06, 0.05), -0.01)
    if knot:
        p.ball(ch, (0, 0.95, -0.05), 0.08)
        p.cyl("W", (0, 0.9, -0.05), 0.05, 0.04)


# ---------------------------------------------------------------- kinds
# name: (palette B W A C D, skin layers, head, body, own wing, hand)
def stripes(color, width, period, direction="horizontal", offset=0, softness=2, opacity=1.0):
    return {"type": "stripes", "color": color, "width": width, "period": period, "direction": direction,
            "offset": offset, "softness": softness, "opacity": opacity}


def dots(color, radius, spacing, stagger=True, softness=1.5, opacity=1.0):
    return {"type": "dots", "color": color, "radius": radius, "spacing": spacing, "stagger": stagger,
            "softness": softness, "opacity": opacity}


def noise(color, opacity=0.2, scale=8, seed=1, contrast=1.5):
    return {"type": "noise", "color": color, "scale": scale, "octaves": 3, "seed": seed, "contrast": contrast,
            "opacity": opacity}


def belly(color, radius=62, opacity=1.0):
    # One dot centred on the image: the front of the body, a little below the eyes.
    return {"type": "dots", "color": color, "radius": radius, "spacing": 256, "softness": 10, "opacity": opacity}


def shade(opacity=0.18):
    return {"type": "gradient", "from": "#FFFFFF00", "to": "#00000000", "direction": "vertical"} if False else \
        {"type": "stripes", "color": "#000000", "width": 60, "period": 256, "offset": 194, "softness": 40, "opacity": opacity}


KINDS = {}


def kind(name, pal, skin=(), shared=True):
    def deco(fn):
        KINDS[name] = (pal, list(skin), fn, shared)
        return fn
    return deco


@kind("Baby", ["#FFF4E0", "#FFD6E8", "#7CC47F", "#FF9EC4", "#FFFFFF"], [noise("#FFD6E8", 0.15, 4)])
def _(head, body, wing, hand):
    head.cyl("A", top(0.03), 0.018, 0.1)
    leaf(head, "A", top(0.05), 0.11, 30, 25)
    head.ball("C", top(0.13), (0.06, 0.08, 0.06))
    head.cone("C", top(0.2), 0.045, 0.07)


@kind("Nugget", ["#F4C27A", "#FFF1D6", "#D9913F", "#FFE2A8", "#FFFFFF"], [noise("#C98A3C", 0.3, 16, 4), belly("#FFE2A8", 50, 0.7)])
def _(head, body, wing, hand):
    head.ring("A", top(0.05), 0.05, 0.016, euler((70, 0, 0)))
    head.ball("A", top(0.0), 0.04)


@kind("Puff", ["#FFF7FB", "#CDE7FF", "#E3F1FF", "#FFFFFF", "#FFFFFF"], [dots("#CDE7FF", 14, 64, True, 14, 0.45)])
def _(head, body, wing, hand):
    for k, (az, el, s) in enumerate([(0, 70, 0.13), (50, 60, 0.1), (-55, 58, 0.1), (150, 60, 0.11), (-150, 62, 0.1)]):
        head.on("A" if k % 2 else "C", "ball", az, el, s, -0.04)
    body.ball("A", (0, 0.2, -0.45), 0.12)


@kind("Acorn", ["#C08552", "#F3E3C3", "#6F4E37", "#8B6244", "#FFFFFF"], [stripes("#E0A978", 40, 256, offset=150, softness=30, opacity=0.6)])
def _(head, body, wing, hand):
    head.ball("A", (0, 0.7, 0), (0.53, 0.24, 0.5))
    for k in range(12):
        a = math.radians(k * 30)
        head.ball("C", (0.5 * math.sin(a), 0.68, 0.47 * math.cos(a)), (0.07, 0.05, 0.07), small=True)
    head.cyl("A", (0.02, 0.95, 0), 0.03, 0.12, euler((0, 0, -15)))


# A clear leaf green with a pale belly and a big two-leaf sprout, so the first
# evolution from the cream baby shows at a glance.
@kind("Sprout", ["#9BD77F", "#E9F5DB", "#3FA34D", "#2D6A4F", "#FFFFFF"], [belly("#E9F5DB", 60), stripes("#7CC46A", 80, 256, offset=200, softness=40, opacity=0.5)])
def _(head, body, wing, hand):
    head.cyl("C", top(0.06), 0.028, 0.18)
    leaf(head, "A", top(0.15), 0.32, 0, 30)
    leaf(head, "A", top(0.15), 0.32, 180, 30)


@kind("Dragon", ["#7BC96F", "#F9E27D", "#FFF3C4", "#4E9F3D", "#FFFFFF"], [belly("#FFF3C4", 70), noise("#4E9F3D", 0.25, 8, 5)], shared=False)
def _(head, body, wing, hand):
    for sx in (-1, 1):
        q, n = surf(30 * sx, 58, -0.02)
        head.add(CONE, swatch("W"), [q[i] + n[i] * 0.07 for i in range(3)], (0.05, 0.15, 0.05), align_y(norm([n[0] + 0.2 * sx, n[1], n[2] - 0.3])))
    for k, el in enumerate((62, 38, 12)):
        body.on("W", "cone", 180, el, (0.05, 0.1, 0.03), -0.02)
    body.add(CONE, swatch("B"), (0, 0.14, -0.58), (0.1, 0.3, 0.07), euler((-110, 0, 0)))
    body.add(CONE, swatch("W"), (0, 0.1, -0.73), (0.05, 0.08, 0.02), euler((-110, 0, 0)))
    bat_wings(wing, "W", "C")


@kind("Unicorn", ["#FFFFFF", "#F6B6E0", "#FFE066", "#B8E0FF", "#FFFFFF"], [noise("#F6B6E0", 0.12, 4)])
def _(head, body, wing, hand):
    q, n = surf(0, 52, -0.02)
    d = norm([0, 1, 0.45])
    head.add(CONE, swatch("A"), [q[i] + d[i] * 0.12 for i in range(3)], (0.06, 0.25, 0.06), align_y(d))
    for k in range(3):
        head.ring("A", [q[i] + d[i] * (0.05 + 0.06 * k) for i in range(3)], 0.05 - 0.012 * k, 0.01, align_y(d))
    ears_pointy(head, "B", "W", 0.14, 0.07, 48, 44)
    for k, el in enumerate((70, 50, 30, 10)):
        head.on("W" if k % 2 == 0 else "C", "ball", 180, el, 0.09, -0.03)
    body.ball("W", (0, 0.3, -0.5), (0.08, 0.16, 0.08), euler((30, 0, 0)))


@kind("Pudding", ["#FFE08A", "#FFF6D5", "#A0522D", "#FFFFFF", "#E63946"], [stripes("#E8B94A", 14, 256, offset=215, softness=6, opacity=0.6)])
def _(head, body, wing, hand):
    head.ball("A", (0, 0.74, 0), (0.43, 0.16, 0.41))
    for k in range(8):
        a = math.radians(k * 45 + 20)
        head.ball("A", (0.4 * math.sin(a), 0.66, 0.38 * math.cos(a)), (0.05, 0.08, 0.05), small=True)
    head.ball("C", top(0.04), (0.12, 0.07, 0.12))
    head.ball("D", top(0.13), 0.05)
    head.cyl("A", top(0.2), 0.006, 0.06, euler((0, 0, 20)))


@kind("Donut", ["#E8A96B", "#F7A1C4", "#F7A1C4", "#7AD3F7", "#FFF3B0"], [noise("#B9773F", 0.2, 8, 2), dots("#7AD3F7", 2.5, 24, True, 1), dots("#FFF3B0", 2.5, 24, False, 1)])
def _(head, body, wing, hand):
    head.ring("A", (0, 0.82, 0), 0.17, 0.075, None, 0.8)
    for k in range(10):
        a = math.radians(k * 36)
        head.box("C" if k % 2 else "D", (0.17 * math.sin(a), 0.9, 0.17 * math.cos(a)), (0.05, 0.012, 0.015), rot_y(k * 50))


@kind("Hamster", ["#F2C48D", "#FFF5E6", "#FFB5A7", "#FFFFFF", "#D9A066"], [belly("#FFF5E6", 72)])
def _(head, body, wing, hand):
    ears_round(head, "B", "A", 0.1, 42, 50)
    for sx in (-1, 1):
        head.on("C", "ball", 36 * sx, -2, (0.13, 0.1, 0.08), -0.03)
    head.on("A", "ball", 0, 4, (0.025, 0.018, 0.02), 0.0)
    for sx in (-1, 1):
        head.on("k", "ball", 9 * sx, -5, (0.01, 0.035, 0.01), 0.0)


@kind("Piggy", ["#F7B7C3", "#FFE4EA", "#F28CA0", "#FFFFFF", "#FFFFFF"], [noise("#F28CA0", 0.12, 4, 7)])
def _(head, body, wing, hand):
    for sx in (-1, 1):
        q, n = surf(38 * sx, 52, -0.02)
        head.add(CONE, swatch("A"), [q[0], q[1] + 0.06, q[2] + 0.03], (0.09, 0.14, 0.04), euler((35, 0, -30 * sx)))
    snout(head, "A", 0.11, 0.08, 0.05, "k", -3)
    body.ring("A", (0, 0.3, -0.5), 0.045, 0.014, euler((90, 0, 0)))
    body.ring("A", (0.02, 0.34, -0.52), 0.03, 0.012, euler((90, 30, 0)))


@kind("Hippo", ["#B9A7D6", "#E6DDF5", "#D8CCEC", "#8E7AB5", "#FFFFFF"], [stripes("#8E7AB5", 50, 256, offset=200, softness=40, opacity=0.3)])
def _(head, body, wing, hand):
    ears_round(head, "B", "C", 0.07, 36, 56)
    snout(head, "A", 0.2, 0.12, 0.09, "k", -6)
    for sx in (-1, 1):
        head.ball("w", (0.06 * sx, 0.36, 0.53), (0.02, 0.03, 0.015), small=True)


@kind("Panda", ["#FFFFFF", "#333333", "#333333", "#F0F0F0", "#FFFFFF"], [stripes("#333333", 38, 256, offset=185, softness=4)])
def _(head, body, wing, hand):
    ears_round(head, "A", None, 0.11, 40, 52)
    for sx in (-1, 1):
        p, n = surf(EYE_AZ * sx, EYE_Y - 2, -0.025)
        head.ball("A", p, (0.085, 0.11, 0.05), euler((0, 0, 25 * sx)))
    head.on("A", "ball", 0, 5, (0.04, 0.028, 0.03), -0.005)
    tail_ball(body, "A", 0.07)


@kind("Slime", ["#8FD3F4", "#D6F1FC", "#BDE8FA", "#5DB7E6", "#FFFFFF"], [{"type": "gradient", "from": "#D6F1FCff", "to": "#5DB7E600", "direction": "vertical", "opacity": 0.5}, dots("#FFFFFF", 10, 128, False, 6, 0.4)])
def _(head, body, wing, hand):
    head.ball("B", top(0.0), (0.14, 0.1, 0.14))
    head.cone("B", top(0.14), 0.09, 0.18)
    head.ball("w", (-0.22, 0.72, 0.3), (0.06, 0.04, 0.03), euler((0, 0, 30)))
    body.ball("C", (0.38, 0.06, 0.2), (0.09, 0.05, 0.09))
    body.ball("C", (-0.42, 0.05, -0.1), (0.07, 0.04, 0.07))


@kind("Mole", ["#8B6B4E", "#D9C3A5", "#FF8FA3", "#D9C3A5", "#FFFFFF"], [noise("#5E4530", 0.35, 16, 11), belly("#A88563", 60, 0.6)])
def _(head, body, wing, hand):
    head.on("A", "ball", 0, 2, (0.075, 0.06, 0.06), 0.0)
    for sx in (-1, 1):
        for k in range(3):
            body.cone("C", (0.5 * sx, 0.25, 0.14 + 0.04 * (k - 1)), 0.018, 0.07, euler((90, 0, 0)))


@kind("Butterfly", ["#FFF3B0", "#9AD0F5", "#3B2F2F", "#FFC8DD", "#FFFFFF"], [stripes("#F6D86B", 14, 42, softness=4, opacity=0.6)], shared=False)
def _(head, body, wing, hand):
    antennae(head, "A", "C", 0.22)
    lobe_wings(wing, "W", dots="D")


@kind("Pegasus", ["#F5F5FF", "#C7D8FF", "#B8C0FF", "#FFE066", "#FFFFFF"], [noise("#C7D8FF", 0.15, 4, 3)], shared=False)
def _(head, body, wing, hand):
    ears_pointy(head, "B", "A", 0.14, 0.07, 44, 46)
    for k, el in enumerate((72, 55, 38, 20, 2)):
        head.on("A", "ball", 180 if k else 170, el, (0.1, 0.09, 0.07), -0.03)
    head.on("A", "ball", 10, 66, (0.1, 0.08, 0.09), -0.03)
    body.ball("A", (0, 0.28, -0.5), (0.07, 0.18, 0.07), euler((30, 0, 0)))
    feather_wings(wing, "W", "A", 1.1)


@kind("Bee", ["#FFD23F", "#FFFFFF", "#3A2E1F", "#FFE98A", "#FFFFFF"], [stripes("#3A2E1F", 22, 56, offset=112, softness=3)], shared=False)
def _(head, body, wing, hand):
    antennae(head, "A", "A", 0.18, 20, 62, 0.3, 0.03)
    body.cone("A", (0, 0.32, -0.52), 0.035, 0.09, euler((-90, 0, 0)))
    lobe_wings(wing, "W", 0.16, 0.11, 0.62, -0.38)


@kind("Ladybug", ["#E63946", "#1D1D1D", "#1D1D1D", "#FFFFFF", "#FFFFFF"], [dots("#1D1D1D", 13, 64, True, 1.5), stripes("#1D1D1D", 6, 256, "vertical", -3, 1)])
def _(head, body, wing, hand):
    head.ball("A", (0, 0.74, 0.12), (0.34, 0.17, 0.3))
    antennae(head, "A", "A", 0.17, 20, 60, 0.4, 0.03)


@kind("Cicada", ["#6B8E4E", "#D8F3DC", "#2F3E1F", "#A3B18A", "#FFFFFF"], [stripes("#4A6B35", 10, 36, softness=4, opacity=0.6)], shared=False)
def _(head, body, wing, hand):
    for sx in (-1, 1):
        head.on("A", "ball", 48 * sx, 40, 0.075, -0.02)
        head.on("w", "ball", 52 * sx, 44, 0.02, 0.04)
    for sx in (-1, 1):
        m = mat_mul(rot_y(-12 * sx), rot_z(-65 * sx))
        d = mat_vec(m, [sx, 0, 0])
        base = [0.12 * sx, 0.75, -0.35]
        wing.ball("W", [base[i] + d[i] * 0.28 for i in range(3)], (0.3, 0.12, 0.012), m)
        wing.ball("D", [base[i] + d[i] * 0.28 for i in range(3)], (0.27, 0.008, 0.016), m, small=True)
        wing.ball("D", [base[i] + d[i] * 0.05 for i in range(3)], (0.06, 0.04, 0.02), m, small=True)


@kind("Beetle", ["#5C3B28", "#A47551", "#3B2416", "#8B5E3C", "#FFFFFF"], [stripes("#3B2416", 5, 256, "vertical", -2.5, 1), dots("#FFFFFF", 8, 128, False, 8, 0.18)])
def _(head, body, wing, hand):
    q, n = surf(0, 50, -0.03)
    d = norm([0, 1, 0.35])
    head.add(CYL, swatch("A"), [q[i] + d[i] * 0.15 for i in range(3)], (0.035, 0.3, 0.035), align_y(d))
    tip = [q[i] + d[i] * 0.3 for i in range(3)]
    for sx in (-1, 1):
        e = norm([0.6 * sx, 0.8, 0.3])
        head.add(CONE, swatch("A"), [tip[i] + e[i] * 0.05 for i in range(3)], (0.03, 0.12, 0.03), align_y(e))
    head.ball("A", tip, 0.04)


@kind("Dragonfly", ["#4FB3BF", "#E0F7FA", "#1B4965", "#2A8A96", "#FFFFFF"], [stripes("#2A8A96", 8, 32, softness=3, opacity=0.7)], shared=False)
def _(head, body, wing, hand):
    for sx in (-1, 1):
        head.on("A", "ball", 34 * sx, 46, (0.12, 0.12, 0.11), -0.05)
        head.on("w", "ball", 30 * sx, 54, 0.025, 0.04)
    for k in range(4):
        body.ball("C" if k % 2 else "B", (0, 0.2 - 0.02 * k, -0.5 - 0.09 * k), (0.05, 0.05, 0.06), small=True)
    blade_wings(wing, "W", 2, 0.5, 0.12, 0.62, 8, (15, -15))


@kind("Caterpillar", ["#9ACD32", "#F0FFD0", "#FFD166", "#6B8E23", "#3B2F2F"], [dots("#FFD166", 8, 48, True, 1.5), stripes("#6B8E23", 6, 48, softness=3, opacity=0.4)])
def _(head, body, wing, hand):
    antennae(head, "D", "A", 0.14, 18, 60, 0.3, 0.035)
    for k, s in enumerate((0.3, 0.24, 0.18)):
        z = -0.5 - 0.22 * k
        body.ball("B", (0, s * 0.9, z), s)
        body.ball("A", (0.15 * s / 0.3, s * 1.5, z), 0.03 * s / 0.3, small=True)
        body.ball("A", (-0.15 * s / 0.3, s * 1.5, z), 0.03 * s / 0.3, small=True)


@kind("Bagworm", ["#A68A64", "#D4C4A8", "#7F5539", "#5E3C24", "#6A994E"], [noise("#7F5539", 0.3, 12, 9)])
def _(head, body, wing, hand):
    body.cyl("A", (0, 0.2, 0), 0.53, 0.32)
    for k in range(16):
        a = math.radians(k * 22.5)
        body.cyl("C" if k % 2 else "A", (0.54 * math.sin(a), 0.23, 0.54 * math.cos(a)), 0.022, 0.4, euler((8 * math.cos(a * 3), 0, 10 * math.sin(a * 2))))
    for k in range(5):
        a = math.radians(k * 72 + 10)
        leaf(body, "D", (0.5 * math.sin(a), 0.36, 0.5 * math.cos(a)), 0.14, -math.degrees(a) + 90, -20)
    head.on("C", "cyl", 10, 80, (0.012, 0.16, 0.012), -0.01)
    leaf(head, "D", top(0.12), 0.12, 40, 20)


@kind("Pillbug", ["#6D6875", "#B5838D", "#4A4453", "#8E8799", "#FFFFFF"], [stripes("#4A4453", 6, 30, softness=2)])
def _(head, body, wing, hand):
    for k in range(5):
        ang = 20 + k * 32
        m = rot_x(-(ang - 80))
        body.add(unit_torus(0.18, 28, 6), swatch("C" if k % 2 else "A"), (0, 0.44, 0), (0.5, 0.5, 0.5), mat_mul(m, rot_z(90)))
    antennae(head, "A", "A", 0.14, 22, 40, 0.6, 0.02)


@kind("Deer", ["#C68B59", "#F3E1C7", "#FFF8E7", "#7F5539", "#FFFFFF"], [dots("#FFF8E7", 7, 44, True, 1.5), belly("#F3E1C7", 55)])
def _(head, body, wing, hand):
    ears_pointy(head, "B", "A", 0.12, 0.07, 62, 38, 0.6)
    for sx in (-1, 1):
        q, n = surf(22 * sx, 58, -0.02)
        d = norm([0.3 * sx, 1, -0.1])
        head.add(CYL, swatch("C"), [q[i] + d[i] * 0.12 for i in range(3)], (0.022, 0.24, 0.022), align_y(d))
        t = [q[i] + d[i] * 0.16 for i in range(3)]
        e = norm([0.9 * sx, 0.7, 0.1])
        head.add(CYL, swatch("C"), [t[i] + e[i] * 0.05 for i in range(3)], (0.018, 0.1, 0.018), align_y(e))
        head.ball("C", [q[i] + d[i] * 0.24 for i in range(3)], 0.024, small=True)
    head.on("k", "ball", 0, 3, (0.035, 0.025, 0.025), 0.0)
    tail_ball(body, "A", 0.07, -5)


@kind("Bear", ["#8D5A3B", "#E9C46A", "#F1D3B3", "#6B4226", "#FFFFFF"], [noise("#6B4226", 0.25, 8, 13), belly("#B07A55", 58, 0.7)])
def _(head, body, wing, hand):
    ears_round(head, "B", "A", 0.11, 40, 52)
    snout(head, "A", 0.12, 0.085, 0.06, None, -4)
    head.on("k", "ball", 0, 2, (0.04, 0.028, 0.03), 0.035)
    tail_ball(body, "B", 0.07)


@kind("Squirrel", ["#D2691E", "#FFE4C4", "#A0522D", "#FFF1E0", "#FFFFFF"], [belly("#FFE4C4", 56)])
def _(head, body, wing, hand):
    ears_pointy(head, "B", "W", 0.13, 0.07, 36, 54)
    for sx in (-1, 1):
        q, n = surf(36 * sx, 54, 0.11)
        head.cone("A", q, 0.025, 0.07)
    for k, (y, z, s) in enumerate([(0.2, -0.55, 0.16), (0.45, -0.72, 0.2), (0.75, -0.7, 0.19), (0.9, -0.52, 0.13)]):
        body.ball("A" if k != 3 else "W", (0, y, z), (s * 0.85, s, s))


@kind("Owl", ["#A47148", "#E6CCB2", "#FFD166", "#E6CCB2", "#F4A261"], [dots("#E6CCB2", 6, 26, True, 2, 0.6), belly("#E6CCB2", 60, 0.5)])
def _(head, body, wing, hand):
    for sx in (-1, 1):
        p, n = surf(EYE_AZ * sx, EYE_Y, -0.03)
        head.ball("A", p, (0.1, 0.1, 0.05))
        head.ball("C", [p[0], p[1], p[2] - 0.01], (0.14, 0.14, 0.05))
        q, n = surf(40 * sx, 50, -0.02)
        head.add(CONE, swatch("B"), [q[0] + 0.02 * sx, q[1] + 0.07, q[2]], (0.06, 0.15, 0.04), euler((0, 0, -25 * sx)))
    head.on("D", "cone", 0, 2, (0.03, 0.07, 0.03), -0.02, lift=0.2)


@kind("Tanuki", ["#8B6F47", "#D9B98C", "#4A3B2A", "#F3E3C3", "#52B788"], [belly("#F3E3C3", 60)])
def _(head, body, wing, hand):
    ears_round(head, "A", None, 0.09, 42, 50)
    for sx in (-1, 1):
        p, n = surf((EYE_AZ + 3) * sx, EYE_Y - 3, -0.028)
        head.ball("A", p, (0.1, 0.085, 0.05), euler((0, 0, -20 * sx)))
    snout(head, "C", 0.1, 0.07, 0.05, None, -4)
    head.on("A", "ball", 0, 1, (0.03, 0.022, 0.02), 0.04)
    leaf(head, "D", top(0.02), 0.2, 90, 10, 0.45)
    for k in range(4):
        body.ball("A" if k % 2 else "B", (0, 0.16 + 0.03 * k, -0.5 - 0.08 * k), (0.1, 0.1, 0.06))


@kind("Boar", ["#9C6644", "#E6B8A2", "#F2D0A9", "#7A4E33", "#FFFFFF"], [stripes("#F2D0A9", 10, 32, "vertical", 0, 2, 0.8), noise("#5E3A24", 0.25, 16, 2)])
def _(head, body, wing, hand):
    ears_pointy(head, "C", None, 0.1, 0.07, 42, 50)
    snout(head, "W", 0.1, 0.08, 0.08, "k", -4)
    for sx in (-1, 1):
        head.add(CONE, swatch("w"), (0.09 * sx, 0.34, 0.5), (0.018, 0.06, 0.018), euler((-20, 0, -20 * sx)))
    for el in (70, 55, 40):
        head.on("C", "cone", 180, el, (0.03, 0.07, 0.02), -0.01)


@kind("Rabbit", ["#FFFFFF", "#FFC8DD", "#FFAFCC", "#F7F7F7", "#FFFFFF"], [noise("#FFC8DD", 0.1, 4, 21)])
def _(head, body, wing, hand):
    for sx in (-1, 1):
        q, n = surf(20 * sx, 62, -0.03)
        m = euler((-8, 0, -10 * sx))
        head.ball("B", [q[0] + 0.02 * sx, q[1] + 0.2, q[2]], (0.075, 0.24, 0.05), m)
        head.ball("A", [q[0] + 0.02 * sx, q[1] + 0.2, q[2] + 0.035], (0.045, 0.18, 0.02), m)
    head.on("A", "ball", 0, 4, (0.025, 0.02, 0.02), 0.0)
    tail_ball(body, "C", 0.1, -10)


@kind("Mushroom", ["#F4E9D8", "#FFFFFF", "#D62828", "#FFFFFF", "#C9B99B"], [stripes("#C9B99B", 4, 20, "vertical", 0, 2, 0.25)])
def _(head, body, wing, hand):
    head.ball("A", (0, 0.72, 0), (0.62, 0.34, 0.6))
    for (az, el, s) in [(0, 30, 0.07), (60, 20, 0.06), (-60, 20, 0.06), (120, 30, 0.07), (-120, 30, 0.07), (180, 20, 0.06), (30, 62, 0.07), (-150, 62, 0.07), (90, 55, 0.05), (-90, 55, 0.05), (0, 88, 0.06)]:
        a, e = math.radians(az), math.radians(el)
        d = [math.cos(e) * math.sin(a), math.sin(e), math.cos(e) * math.cos(a)]
        p = [0.62 * d[0], 0.72 + 0.34 * d[1], 0.6 * d[2]]
        head.ball("C", p, (s, s * 0.5, s), align_y(norm([d[0] / 0.62, d[1] / 0.34, d[2] / 0.6])))
    head.ball("D", (0, 0.68, 0), (0.58, 0.12, 0.56))


@kind("Bat", ["#5E548E", "#9F86C0", "#E0B1CB", "#3E3663", "#FFFFFF"], [belly("#7A6FA8", 58, 0.8)], shared=False)
def _(head, body, wing, hand):
    ears_pointy(head, "B", "A", 0.2, 0.09, 40, 48, 0.3)
    for sx in (-1, 1):
        head.add(CONE, swatch("w"), (0.03 * sx, 0.425, 0.47), (0.012, 0.03, 0.012), euler((180, 0, 0)))
    bat_wings(wing, "W", "C")


@kind("Hedgehog", ["#C9A27E", "#F1E3D3", "#7F5539", "#5E3C24", "#FFFFFF"], [belly("#F1E3D3", 66)])
def _(head, body, wing, hand):
    for el in (75, 58, 40, 22, 4, -14):
        step = 24 if el > 50 else 20
        for az in range(100, 261, step):
            az2 = az + (step // 2 if (el // 10) % 2 else 0)
            if az2 > 262:
                continue
            body.on("A" if (az2 // step) % 2 else "C", "cone", az2, el, (0.045, 0.15, 0.045), -0.03)
    for az in (-60, -30, 0, 30, 60):
        head.on("A", "cone", az + 180 if False else az, 68 if az else 74, (0.04, 0.12, 0.04), -0.03)
    head.on("k", "ball", 0, 3, (0.035, 0.028, 0.03), 0.01)
    ears_round(head, "B", None, 0.06, 50, 40)


@kind("Swan", ["#FFFFFF", "#F1FAEE", "#FFB703", "#222222", "#EAF4FF"], [dots("#EAF4FF", 9, 36, True, 3, 0.7)])
def _(head, body, wing, hand):
    q, n = surf(0, 2, -0.01)
    head.ball("C", (0, q[1] + 0.01, q[2]), (0.045, 0.04, 0.03))
    head.add(CONE, swatch("A"), (0, q[1] - 0.005, q[2] + 0.05), (0.045, 0.11, 0.03), euler((90, 0, 0)))
    for k, el in enumerate((78, 70, 62)):
        head.on("D", "ball", 180, el, (0.05, 0.12 - 0.02 * k, 0.05), -0.01)
    for k in range(3):
        body.ball("D", ((k - 1) * 0.07, 0.3, -0.48), (0.05, 0.1, 0.05), euler((40, 0, (k - 1) * 25)))


@kind("Sunflower", ["#FFD60A", "#FFF3B0", "#FFB703", "#8B5E34", "#52B788"], [stripes("#F5B700", 40, 256, offset=200, softness=30, opacity=0.4)])
def _(head, body, wing, hand):
    fc = surf(0, 6, 0.0)[0]
    head.ball("C", (fc[0], fc[1], fc[2] - 0.055), (0.3, 0.27, 0.06))
    for k in range(14):
        a = math.radians(k * 360 / 14)
        d = [math.sin(a), math.cos(a), 0]
        m = rot_z(-math.degrees(a))
        head.ball("A", (fc[0] + d[0] * 0.43, fc[1] + d[1] * 0.4, fc[2] - 0.22 - 0.04 * abs(d[1])), (0.07, 0.14, 0.03), m)
    for sx in (-1, 1):
        leaf(body, "D", (0.4 * sx, 0.15, 0), 0.25, 0 if sx > 0 else 180, -15)
    head.cyl("D", top(0.03), 0.025, 0.1)


@kind("Strawberry", ["#E63946", "#FFD6DA", "#52B788", "#FFE066", "#2D6A4F"], [dots("#FFE066", 3, 22, True, 1), {"type": "dots", "color": "#FFFFFF", "radius": 1, "spacing": 22, "stagger": True, "opacity": 0.8}])
def _(head, body, wing, hand):
    for k in range(6):
        leaf(head, "A", top(-0.01), 0.24, k * 60, 18, 0.45)
    head.cyl("D", top(0.06), 0.025, 0.12, euler((0, 0, 12)))


@kind("Blossom", ["#FFC8DD", "#FFAFCC", "#FFE5EC", "#FFD166", "#FF8FAB"], [dots("#FFE5EC", 9, 48, True, 3, 0.8), dots("#FF8FAB", 3, 48, True, 1, 0.6)])
def _(head, body, wing, hand):
    c = top(0.02)
    for k in range(5):
        a = math.radians(k * 72)
        d = [math.sin(a), 0, math.cos(a)]
        head.ball("A", (c[0] + d[0] * 0.12, c[1] + 0.02, c[2] + d[2] * 0.12), (0.1, 0.03, 0.07), mat_mul(rot_y(math.degrees(a) + 90), rot_z(10)))
    head.ball("C", (c[0], c[1] + 0.04, c[2]), 0.05)
    for sx in (-1, 1):
        head.on("D", "ball", 48 * sx, 40, (0.08, 0.05, 0.03), -0.01)


@kind("Potato", ["#D4A373", "#FAEDCD", "#6F4E37", "#B5835A", "#8FBF6A"], [noise("#9C6B3F", 0.35, 12, 17), dots("#6F4E37", 3, 64, True, 1.5, 0.8)])
def _(head, body, wing, hand):
    for (az, el, s) in [(70, 30, 0.16), (-100, 10, 0.18), (160, 40, 0.15), (-30, 60, 0.14)]:
        body.on("B", "ball", az, el, s, -0.1)
    head.on("D", "cyl", -20, 70, (0.015, 0.09, 0.015), -0.01)
    leaf(head, "D", surf(-20, 70, 0.08)[0], 0.08, 30, 20)


@kind("Peanut", ["#E9C46A", "#F4E3B5", "#C9A66B", "#A8864A", "#FFFFFF"], [{"type": "grid", "color": "#C9A66B", "cell": 16, "line": 2, "opacity": 0.7}, dots("#A8864A", 2, 16, False, 1, 0.7)])
def _(head, body, wing, hand):
    head.ball("A", (0, 0.84, -0.05), (0.26, 0.18, 0.24))
    head.ball("A", (0, 0.98, -0.05), (0.2, 0.14, 0.19))
    for k in range(6):
        head.ring("C", (0, 0.84 + k * 0.028, -0.05), 0.24 - abs(k - 2) * 0.02, 0.006)


@kind("Pumpkin", ["#F4A261", "#FFE8CC", "#2A9D8F", "#D97B32", "#1F7A6E"], [stripes("#D97B32", 12, 32, "vertical", 0, 6, 0.8)])
def _(head, body, wing, hand):
    for k in range(8):
        a = math.radians(k * 45)
        body.ball("D", (0.44 * math.sin(a), 0.42, 0.4 * math.cos(a)), (0.12, 0.4, 0.12), small=False) if False else None
    head.cyl("A", top(0.05), 0.04, 0.13, euler((0, 0, 10)))
    head.ring("D", (0.1, 0.93, 0.02), 0.05, 0.01, euler((70, 0, 20)))
    leaf(head, "A", top(0.03), 0.22, -30, 15)


@kind("Radish", ["#FFFFFF", "#E9F5DB", "#90BE6D", "#577590", "#FFD6E0"], [stripes("#90BE6D", 40, 256, offset=-10, softness=25, opacity=0.6), stripes("#FFD6E0", 30, 256, offset=200, softness=20, opacity=0.5)])
def _(head, body, wing, hand):
    for k in range(5):
        a = k * 72 + 18
        leaf(head, "A", top(0.0), 0.3, a, 55, 0.4)
    head.cyl("A", top(0.03), 0.03, 0.1)


@kind("Turtle", ["#6A994E", "#A7C957", "#A7C957", "#386641", "#FFFFFF"], [noise("#386641", 0.2, 8, 5), belly("#C5DE8E", 55, 0.7)], shared=False)
def _(head, body, wing, hand):
    body.ball("A", (0, 0.42, -0.18), (0.56, 0.48, 0.46))
    body.ring("C", (0, 0.28, -0.1), 0.55, 0.05, euler((-18, 0, 0)), 1.0)
    for (az, el) in [(180, 70), (180, 30), (140, 45), (-140, 45), (110, 20), (-110, 20), (180, -5), (150, 10), (-150, 10)]:
        a, e = math.radians(az), math.radians(el)
        d = [math.cos(e) * math.sin(a), math.sin(e), math.cos(e) * math.cos(a)]
        p = [0.56 * d[0], 0.42 + 0.48 * d[1], -0.18 + 0.46 * d[2]]
        body.ball("C", p, (0.12, 0.025, 0.12), align_y(norm([d[0] / 0.56, d[1] / 0.48, d[2] / 0.46])))
    body.cone("B", (0, 0.16, -0.7), 0.05, 0.12, euler((-100, 0, 0)))


@kind("Snail", ["#E9D8A6", "#F3E9C6", "#CA6702", "#9B2226", "#3B2F2F"], [noise("#C9B37E", 0.2, 8, 3)], shared=False)
def _(head, body, wing, hand):
    # A spiral shell standing on the back: balls winding inwards.
    n = 26
    for k in range(n):
        t = k / (n - 1)
        a = t * 2.6 * math.pi
        r = 0.34 * (1 - t * 0.85)
        s = 0.2 * (1 - t * 0.75)
        body.ball("A" if (k // 2) % 2 == 0 else "C", (0, 0.56 + r * math.sin(a), -0.42 - r * math.cos(a) * 0.0 - 0.0 + r * math.cos(a)), (0.2, s, s))
    body.ball("A", (0, 0.56, -0.42), (0.22, 0.2, 0.2))
    for sx in (-1, 1):
        q, nn = surf(20 * sx, 62, -0.02)
        d = norm([0.3 * sx, 1, 0.25])
        head.add(CYL, swatch("B"), [q[i] + d[i] * 0.1 for i in range(3)], (0.02, 0.2, 0.02), align_y(d))
        head.ball("D", [q[i] + d[i] * 0.2 for i in range(3)], 0.035, small=True)


@kind("King", ["#F4A261", "#FFFFFF", "#9D0208", "#FFD700", "#1D4ED8"], [belly("#FFFFFF", 22, 0.0)], shared=False)
def _(head, body, wing, hand):
    crown(head, "C", "A", 0.8, 0.2)
    body.ball("A", (0, 0.38, -0.1), (0.56, 0.4, 0.5))
    body.ring("W", (0, 0.66, 0.0), 0.38, 0.07, euler((-8, 0, 0)))
    for k in range(6):
        a = math.radians(150 + k * 12)
        body.ball("k", (0.5 * math.sin(a) * 1.05, 0.65, 0.46 * math.cos(a)), 0.02, small=True)
    body.box("C", (0, 0.55, 0.46), (0.08, 0.08, 0.02), euler((-20, 0, 45)))
    hand.cyl("C", (0.55, 0.4, 0.12), 0.018, 0.45, euler((10, 0, -5)))
    hand.ball("D", (0.57, 0.64, 0.14), 0.05)
    hand.ring("C", (0.57, 0.6, 0.14), 0.04, 0.012)


@kind("Ghost", ["#E0E1DDA8", "#C9D6DF", "#C9D6DF", "#FFFFFF", "#8CA0B3"], [dots("#FFFFFFB0", 30, 128, False, 30, 0.5)])
def _(head, body, wing, hand):
    head.ball("B", top(0.01), 0.08)
    head.cone("B", (0.05, 0.98, 0), 0.05, 0.12, euler((0, 0, -40)))
    for k in range(3):
        body.ball("A", (0.05 * (k - 1), 0.2 - 0.04 * k, -0.5 - 0.1 * k), 0.1 - 0.025 * k)


@kind("Angel", ["#FFFFFF", "#FFF3B0", "#FFD700", "#FFF9DB", "#FFFFFF"], [noise("#FFF3B0", 0.18, 4, 8)], shared=False)
def _(head, body, wing, hand):
    head.ring("A", top(0.16), 0.16, 0.025, euler((-10, 0, 0)))
    feather_wings(wing, "W", "C", 1.0)


@kind("Fairy", ["#CDB4DB", "#A2D2FF", "#FFFFFF", "#FFAFCC", "#FFD700"], [dots("#FFFFFF", 2.5, 28, True, 1, 0.8), noise("#A2D2FF", 0.2, 4, 6)], shared=False)
def _(head, body, wing, hand):
    for k in range(5):
        a = math.radians(-70 + k * 35)
        head.ball("C" if k % 2 else "A", (0.36 * math.sin(a), 0.83 - 0.05 * abs(k - 2), 0.33 * math.cos(a)), 0.045)
    antennae(head, "B", "D", 0.16, 16, 64, 0.25, 0.03)
    for sx in (-1, 1):
        for (sz, ang, dy) in ((0.24, 40, 0.12), (0.17, -25, -0.05)):
            m = mat_mul(rot_y(-20 * sx), rot_z(ang * sx))
            d = mat_vec(m, [sx, 0, 0])
            wing.ball("W", [0.1 * sx + d[0] * sz, 0.5 + dy + d[1] * sz, -0.4 + d[2] * sz], (sz, sz * 0.5, 0.012), m)
    hand.cyl("A", (0.55, 0.4, 0.15), 0.012, 0.3, euler((20, 0, -10)))
    star_at(hand, "D", (0.58, 0.57, 0.21), 0.07)


def star_at(p, ch, c, r):
    for k in range(5):
        a = math.radians(k * 72)
        p.add(CONE, swatch(ch), (c[0] + math.sin(a) * r * 0.5, c[1] + math.cos(a) * r * 0.5, c[2]), (r * 0.35, r, r * 0.2), rot_z(-math.degrees(a)))
    p.ball(ch, c, (r * 0.4, r * 0.4, r * 0.25), small=True)


@kind("Urashima", ["#FFE8D6", "#FFFFFF", "#219EBC", "#FB8500", "#3B2F2F"], [stripes("#219EBC", 110, 256, offset=115, softness=2), stripes("#FFD166", 12, 256, offset=128, softness=1), stripes("#126782", 4, 256, "diagonal", 0, 1, 0.0)])
def _(head, body, wing, hand):
    hair_cap(head, "D", True, True)
    body.ring("W", (0, 0.56, 0.0), 0.42, 0.035, euler((-25, 0, 0)))
    hand.box("C", (0.58, 0.3, 0.2), (0.2, 0.18, 0.2))
    hand.box("k", (0.58, 0.4, 0.2), (0.22, 0.03, 0.22))
    hand.box("A", (0.58, 0.3, 0.2), (0.21, 0.03, 0.21))
    hand.ball("A", (0.58, 0.43, 0.2), 0.03, small=True)


@kind("Kintaro", ["#FFD6A5", "#FFFFFF", "#D00000", "#8D99AE", "#3B2F2F"], [noise("#F2B880", 0.15, 4, 2)])
def _(head, body, wing, hand):
    hair_cap(head, "D", True, True)
    pb = surf(0, -20, 0.012)[0]
    body.box("A", (pb[0], pb[1], pb[2]), (0.4, 0.4, 0.03), mat_mul(rot_x(-20), rot_z(45)))
    body.cyl("W", (pb[0], pb[1] + 0.01, pb[2] + 0.025), 0.08, 0.012, rot_x(70))
    hand.cyl("k", (0.56, 0.45, 0.15), 0.025, 0.6, euler((0, 0, -8)))
    hand.box("C", (0.5, 0.7, 0.15), (0.16, 0.14, 0.03), euler((0, 0, -8)))
    hand.cyl("C", (0.43, 0.7, 0.15), 0.07, 0.03, euler((90, 0, 0)))


@kind("Peach", ["#FFB4A2", "#FFE5D9", "#52B788", "#FF8C7A", "#8B5E34"], [{"type": "gradient", "from": "#FF8C7AFF", "to": "#FFE5D900", "direction": "vertical", "opacity": 0.6}, stripes("#F2876F", 6, 256, "vertical", 125, 5, 0.6)])
def _(head, body, wing, hand):
    head.cone("B", top(0.0), 0.1, 0.1)
    head.cyl("D", top(0.06), 0.022, 0.1, euler((0, 0, 15)))
    leaf(head, "A", top(0.08), 0.2, 0, 10)
    leaf(head, "A", top(0.08), 0.17, 140, 10)


@kind("Momotaro", ["#FFE5D9", "#FFFFFF", "#E63946", "#F4A261", "#3B2F2F"], [stripes("#F4A261", 110, 256, offset=115, softness=2), {"type": "checker", "color": "#F4A26100", "color2": "#FFFFFF55", "cell": 16}, stripes("#E63946", 10, 256, offset=120, softness=1)], shared=False)
def _(head, body, wing, hand):
    hair_cap(head, "D", True, True)
    head.ring("W", (0, 0.7, 0), 0.445, 0.035, euler((-12, 0, 0)))
    head.ball("A", (0, 0.76, 0.44), (0.06, 0.06, 0.03))
    for sx in (-1, 1):
        head.ball("W", (0.05 * sx, 0.7, -0.5), (0.04, 0.14, 0.02), euler((20, 0, 30 * sx)))
    hand.cyl("k", (0.57, 0.55, 0.13), 0.014, 0.8)
    hand.box("W", (0.57, 0.8, 0.3), (0.02, 0.26, 0.32))
    hand.box("A", (0.573, 0.8, 0.3), (0.024, 0.1, 0.1))
    hand.ball("C", (0.57, 0.96, 0.13), 0.03, small=True)


# ---------------------------------------------------------------- writing
def texture(pal, skin, night=False):
    pal = list(pal)
    if night:
        pal[1] = "#6C5CE7"
    palette = dict(zip("BWACDwkp", pal + [WHITE, DARK, PINK]))
    layers = [{"type": "solid", "color": pal[0]}] + skin + [shade()]
    if night:
        layers += [{"type": "solid", "color": "#2A2266", "opacity": 0.25, "blend": "multiply"},
                   dots("#B8B0FF", 3, 40, True, 2, 0.9)]
    layers.append({"type": "pattern", "rows": ["........"] * 7 + ["BWACDwkp"], "palette": palette})
    return {"size": [256, 256], "mipmaps": False, "layers": layers}


def write_parts(name, tex, parts, blend):
    """Writes a character's head, body, wing and hand; an empty part's file is removed.
    A part's first child carries the kind texture; extra children (a part's `extras`, as
    (name, Parts, material fields)) keep their own material."""
    for k, mb in parts.items():
        path = f"prefabs/Nimlet/{name}/{k}.json"
        if not mb.pos:
            if os.path.exists(os.path.join(ASSETS, path)):
                os.remove(os.path.join(ASSETS, path))
            continue
        first = "Wing" if k == "wing" else "Model"
        children = [node(first, [renderer(local_mesh(mb, k), texture=tex, blend=blend)])]
        for child, p, material in getattr(mb, "extras", []):
            children.append(node(child, [renderer(local_mesh(p, k), texture=tex, **material)]))
        write_json(path, node(k, children=children))


def write_kinds(names):
    written = []
    for name in names:
        pal, skin, fn, shared = KINDS[name]
        tex = f"Prefab/Nimlet/{name}/tex"
        write_json(f"prefabs/Nimlet/{name}/tex.json", texture(pal, skin))
        if name == "Butterfly":
            write_json(f"prefabs/Nimlet/{name}/tex_night.json", texture(pal, skin, night=True))
        parts = {k: Parts() for k in ("head", "body", "wing", "hand")}
        fn(parts["head"], parts["body"], parts["wing"], parts["hand"])
        write_parts(name, tex, parts, "alpha" if name == "Ghost" else "opaque")
        written.append(name)
        if shared and parts["wing"].pos:
            raise SystemExit(f"{name} has its own wing but is marked for the shared one")
    return written


if __name__ == "__main__":
    import csv
    rows = list(csv.DictReader(open(os.path.join(ASSETS, "data", "NimletData.csv"), encoding="utf-8")))
    names = [r["nameEn"] for r in rows if r["nameEn"]]
    missing = [n for n in names if n not in KINDS]
    if missing:
        raise SystemExit("no looks for " + ", ".join(missing))
    write_body()
    write_shared_wing()
    print(len(write_kinds(names)), "kinds")
