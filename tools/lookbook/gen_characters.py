"""Generates the looks of the two kinds of character that wear the nimlet body without
being nimlet kinds: the god (an old white-bearded nimlet with a halo, little wings and a
wand) and the five rangers (a suit and a visored helmet in their colour, a white scarf,
gloves and boots). Writes assets/prefabs/Nimlet/God/ and .../MofuRanger<Colour>/.
Run: python3 tools/lookbook/gen_characters.py

The files follow the kinds' layout (tex, head, body, wing, hand), so the nimlet factory
dresses a body as "God" or as a ranger exactly as it dresses a kind. A part may carry
extra children after its "Model": those keep their own material (a glowing halo, a
tinted visor); the factory only puts the kind texture on the first one."""
import math
from gen_nimlets import *  # noqa: F401,F403  (shapes, swatches, body frame, texture)


class Piece(Parts):
    """An accessory with extra children of their own material."""

    def __init__(self):
        super().__init__()
        self.extras = []  # (name, Parts, material fields)

    def child(self, name, **material):
        p = Parts()
        self.extras.append((name, p, material))
        return p


def write_character(name, pal, skin, fn):
    tex = f"Prefab/Nimlet/{name}/tex"
    write_json(f"prefabs/Nimlet/{name}/tex.json", texture(pal, skin))
    parts = {k: Piece() for k in ("head", "body", "wing", "hand")}
    fn(parts["head"], parts["body"], parts["wing"], parts["hand"])
    write_parts(name, tex, parts, "opaque")


# ---------------------------------------------------------------- the god
GOD_PAL = ["#FFE7D1", "#FFFFFF", "#FFCB3D", "#9A6A3C", "#B9A3EE"]
GOD_SKIN = [
    # A lavender robe from just under the mouth down, gold at the collar and the hem.
    stripes("#B9A3EE", 108, 256, offset=118, softness=2),
    stripes("#FFCB3D", 6, 256, offset=116, softness=1.5),
    stripes("#FFCB3D", 7, 256, offset=206, softness=1.5),
    # Faint golden stars on the robe (the skin part above is covered by the next layer).
    dots("#FFE69A", 2.2, 26, True, 1, 0.75),
    stripes("#FFE7D1", 117, 256, offset=0, softness=1),
    stripes("#FFCB3D", 6, 256, offset=116, softness=1.5),
    noise("#E9D5C0", 0.12, 4, 9),
]


def god(head, body, wing, hand):
    # Bushy white eyebrows, drooping outwards: the kind old face.
    for sx in (-1, 1):
        p, n = surf(23 * sx, 28, -0.006)
        head.ball("W", p, (0.075, 0.032, 0.04), euler((0, 18 * sx, -16 * sx)))
        q, _ = surf(31 * sx, 25, -0.004)
        head.ball("W", q, (0.04, 0.024, 0.03), euler((0, 20 * sx, -30 * sx)), small=True)
    # White tufts of hair round the sides and back of the bald crown.
    for (az, el, s) in [(62, 30, 0.1), (76, 16, 0.095), (-62, 30, 0.1), (-76, 16, 0.095), (112, 26, 0.09),
                        (-112, 26, 0.09), (145, 22, 0.08), (-145, 22, 0.08)]:
        head.on("W", "ball", az, el, s, -0.05)
    # A shine on the bald top.
    head.on("w", "ball", -18, 62, (0.05, 0.012, 0.03), 0.0)
    # Moustache over the mouth, curling up at the ends.
    for sx in (-1, 1):
        p, _ = surf(9 * sx, 4, 0.0)
        head.ball("W", [p[0], p[1] + 0.005, p[2] + 0.015], (0.075, 0.04, 0.04), euler((0, 20 * sx, 18 * sx)))
        q, _ = surf(19 * sx, 7, 0.0)
        head.ball("W", [q[0], q[1] + 0.01, q[2] + 0.01], (0.035, 0.028, 0.028), small=True)
    # The long beard: puffs from the cheeks down over the robe to a soft point.
    for (az, el, s, out) in [(0, -6, 0.15, -0.06), (22, -4, 0.12, -0.05), (-22, -4, 0.12, -0.05),
                             (36, 2, 0.08, -0.035), (-36, 2, 0.08, -0.035), (0, -20, 0.16, -0.05),
                             (16, -19, 0.13, -0.05), (-16, -19, 0.13, -0.05), (0, -34, 0.13, -0.03),
                             (10, -42, 0.09, -0.01), (-8, -50, 0.06, 0.005)]:
        head.on("W", "ball", az, el, (s, s * 0.9, s * 0.8), out)
    # The halo floats above, glowing on its own.
    halo = head.child("Halo", emission="#C89A1C")
    halo.ring("A", top(0.17), 0.17, 0.024, euler((-8, 0, 0)))
    # A golden cord round the robe with a tassel on the side.
    body.ring("A", (0, 0.27, 0.0), 0.46, 0.016)
    body.ball("A", (0.3, 0.22, 0.34), 0.03, small=True)
    body.cone("A", (0.31, 0.16, 0.35), 0.03, 0.08, euler((180, 0, 0)))
    # Small white wings.
    feather_wings(wing, "W", "A", 0.8, 0.52, -0.44)
    # The wand: a wooden rod with a golden star.
    hand.cyl("C", (0.56, 0.42, 0.14), 0.017, 0.5, euler((12, 0, -6)))
    hand.ball("C", (0.54, 0.18, 0.11), 0.03, small=True)
    hand.ring("A", (0.566, 0.6, 0.16), 0.026, 0.009, euler((12, 0, -6)))
    star_at(hand, "A", (0.575, 0.72, 0.18), 0.1)


# ---------------------------------------------------------------- the rangers
# Suit colour and a deeper shade of it for the boots' cuffs and the helmet's ridge.
RANGERS = {
    "MofuRangerRed": ("#E8423F", "#A91F24"),
    "MofuRangerBlue": ("#3D7BEA", "#1F4DA8"),
    "MofuRangerYellow": ("#FFC93C", "#D99A00"),
    "MofuRangerGreen": ("#2FB56C", "#17804A"),
    "MofuRangerPink": ("#FF7DB8", "#D6478A"),
}


def ranger_pal(suit, deep):
    # B suit, W white, A visor, C deep shade, D gold
    return [suit, "#FFFFFF", "#1B2350", deep, "#FFD23F"]


def ranger_skin(suit, deep):
    return [
        # A deep band at the feet.
        stripes(deep, 22, 256, offset=196, softness=2),
        # The belt line.
        stripes("#FFFFFF", 9, 256, offset=150, softness=1.2),
        noise(deep, 0.12, 6, 5),
    ]


def ranger(head, body, wing, hand):
    # Helmet shell over the crown and back, in the suit colour.
    head.ball("B", (0, 0.6, -0.05), (0.525, 0.34, 0.5))
    # A white crest from brow to nape, and a big golden star on the forehead.
    head.ball("W", (0, 0.9, -0.07), (0.045, 0.075, 0.4))
    star_at(head, "D", (0, 0.76, 0.41), 0.11)
    # Silver ear discs with an antenna stub on the right one.
    for sx in (-1, 1):
        p, n = surf(88 * sx, 22, 0.005)
        head.add(CYL, swatch("W"), p, (0.085, 0.045, 0.085), align_y(n))
        head.add(CYL, swatch("C"), [p[i] + n[i] * 0.025 for i in range(3)], (0.05, 0.02, 0.05), align_y(n))
    p, n = surf(88, 22, 0.03)
    head.cyl("W", (p[0] + 0.02, p[1] + 0.1, p[2]), 0.01, 0.16)
    head.ball("D", (p[0] + 0.02, p[1] + 0.19, p[2]), 0.022, small=True)
    # The visor: a dark, see-through shield over the eyes, with a white rim below.
    visor = head.child("Visor", color="#FFFFFF8C", blend="alpha")
    visor.ball("A", (0, 0.555, 0.1), (0.43, 0.13, 0.425))
    # A white scarf round the neck (the knot and tails fly at the back, see the wing).
    body.ring("W", (0, 0.35, 0.0), 0.49, 0.035, None, 1.0)
    # Scarf knot and two tails flying out behind.
    wing.ball("W", (0.06, 0.36, -0.47), (0.07, 0.06, 0.05))
    for sx, ang, length in ((1, 35, 0.17), (-1, 55, 0.15)):
        m = mat_mul(rot_y(-25 * sx), rot_x(ang))
        d = mat_vec(m, [0, 0, -1])
        base = [0.06 + 0.03 * sx, 0.34, -0.5]
        wing.ball("W", [base[i] + d[i] * length for i in range(3)], (0.055, 0.016, length), m)
    # Belt with a golden buckle.
    body.ring("W", (0, 0.2, 0.0), 0.445, 0.022)
    body.box("D", (0, 0.2, 0.455), (0.1, 0.075, 0.03))
    body.box("C", (0, 0.2, 0.468), (0.05, 0.035, 0.012))
    # White gloves over the arm nubs and white boots with deep cuffs.
    for sx in (-1, 1):
        body.ball("W", (0.47 * sx, 0.28, 0.11), (0.1, 0.1, 0.1), euler((0, 0, -25 * sx)))
        body.ball("W", (0.2 * sx, 0.065, 0.27), (0.145, 0.08, 0.165))
        body.ring("C", (0.2 * sx, 0.11, 0.25), 0.1, 0.02, None, 1.0)


def write_cloud():
    """The god's little cloud, under his feet (body space, its own soft white)."""
    mb = Parts()
    for (pos, size) in [((0, -0.05, 0.0), (0.42, 0.09, 0.34)), ((0, 0.0, 0.02), (0.34, 0.13, 0.28)),
                        ((0.3, 0.01, 0.06), (0.17, 0.13, 0.16)), ((-0.3, 0.02, 0.04), (0.18, 0.14, 0.16)),
                        ((0.5, -0.03, 0.0), (0.12, 0.09, 0.11)), ((-0.52, -0.03, 0.02), (0.11, 0.08, 0.1)),
                        ((0.14, 0.05, 0.24), (0.15, 0.11, 0.12)), ((-0.16, 0.05, 0.22), (0.14, 0.1, 0.12)),
                        ((0.1, 0.05, -0.22), (0.16, 0.12, 0.13)), ((-0.18, 0.04, -0.2), (0.15, 0.11, 0.12))]:
        mb.ball("W", pos, size)
    write_json("prefabs/Nimlet/God/cloud.json",
               node("cloud", [renderer(mb.json(), color="#FFFFFF", emission="#3C4150")]))


def write_all():
    write_character("God", GOD_PAL, GOD_SKIN, god)
    write_cloud()
    for name, (suit, deep) in RANGERS.items():
        write_character(name, ranger_pal(suit, deep), ranger_skin(suit, deep), ranger)
    return ["God"] + list(RANGERS)


if __name__ == "__main__":
    print(", ".join(write_all()))
