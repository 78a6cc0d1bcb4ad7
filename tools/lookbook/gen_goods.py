"""Generates the shop goods (furniture prefabs, wallpaper and floor textures) and the
food prefabs. Run: python3 tools/lookbook/gen_goods.py"""
from meshgen import *

SHOP = "prefabs/Interior/gameobject/shop/"
PAPER = "prefabs/Interior/image/shop/"
WOOD = "Texture/goods/wood"
CARD = "Texture/cardboard_wall"


def P(name, prim, pos, color, rot=None, tex=None, tiling=None, emission=None, scale=None, **mesh):
    mesh_spec = dict(mesh)
    mesh_spec["primitive"] = prim
    mat = {"color": color}
    if tex:
        mat["texture"] = tex
    if tiling:
        mat["tiling"] = tiling
    if emission:
        mat["emission"] = emission
    return node(name, [{"type": "MeshRenderer", "mesh": mesh_spec, "material": mat}], position=pos, rotation=rot, scale=scale)


def box(n, pos, size, color, **k):
    return P(n, "box", pos, color, size=list(size), **k)


def rbox(n, pos, size, color, radius=0.05, **k):
    return P(n, "roundedBox", pos, color, size=list(size), radius=radius, segments=3, **k)


def cyl(n, pos, r, h, color, **k):
    return P(n, "cylinder", pos, color, radius=r, height=h, **k)


def sph(n, pos, r, color, **k):
    return P(n, "sphere", pos, color, radius=r, segments=20, rings=12, **k)


def cone(n, pos, r, h, color, **k):
    return P(n, "cone", pos, color, radius=r, height=h, **k)


def tor(n, pos, r, minor, color, **k):
    return P(n, "torus", pos, color, radius=r, minorRadius=minor, **k)


def legs4(w, d, h, r, color, inset=0.08, **k):
    out = []
    for i, (sx, sz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1))):
        out.append(cyl(f"Leg{i}", (sx * (w / 2 - inset), h / 2, sz * (d / 2 - inset)), r, h, color, **k))
    return out


def furniture(cat, name, sx, sz, sy, parts, grid=True, pick=False, mass=None):
    comps = [{"type": "InteriorInfo", "ScaleX": sx, "ScaleZ": sz, "ScaleY": sy, "isGrid": grid, "isPick": pick},
             {"type": "BoxCollider", "size": [sx * 0.95, sy, sz * 0.95], "center": [0, sy / 2, 0], "friction": 0.8},
             {"type": "Rigidbody", "mass": mass if mass else (0.5 if pick else 5.0),
              **({} if pick else {"constraints": "FreezeRotation"})}]
    write_json(f"{SHOP}{cat}/{name}.json", node(name, comps, parts, tag="Interior"))


# ---------------------------------------------------------------- tables
def tables():
    T = "table"
    furniture(T, "table_cardboard", 2, 1, 0.7, [rbox("Top", (0, 0.55, 0), (1.9, 0.3, 0.95), "#E8C393", 0.02, tex=CARD),
                                                 rbox("Box", (0, 0.22, 0), (1.7, 0.44, 0.8), "#D9AE78", 0.02, tex=CARD)])
    furniture(T, "table_chabudai", 2, 2, 0.5, [cyl("Top", (0, 0.45, 0), 0.9, 0.07, "#A0522D", tex=WOOD)] + legs4(1.1, 1.1, 0.42, 0.05, "#6F3B1C"))
    furniture(T, "table_mushroom", 1, 1, 0.8, [cyl("Stem", (0, 0.32, 0), 0.16, 0.64, "#F4E9D8"),
                                                sph("Cap", (0, 0.68, 0), 0.48, "#D62828", scale=[1, 0.4, 1], tex="Texture/goods/mushroom_dots")])
    furniture(T, "table_stump", 1, 1, 0.6, [cyl("Stump", (0, 0.28, 0), 0.42, 0.56, "#8B5E3C", tex=WOOD, tiling=[3, 1]),
                                             cyl("Rings", (0, 0.565, 0), 0.4, 0.02, "#E6C79C", tex="Texture/goods/tree_rings")])
    furniture(T, "table_picnic", 2, 1, 0.75, [box("Top", (0, 0.7, 0), (1.9, 0.06, 0.9), "#FFFFFF", tex="Texture/goods/gingham"),
                                              box("LegA", (0.75, 0.35, 0), (0.06, 0.7, 0.7), "#C68B59", tex=WOOD),
                                              box("LegB", (-0.75, 0.35, 0), (0.06, 0.7, 0.7), "#C68B59", tex=WOOD)])
    furniture(T, "table_kotatsu", 2, 2, 0.6, [box("Top", (0, 0.56, 0), (1.7, 0.06, 1.7), "#A0522D", tex=WOOD),
                                              rbox("Quilt", (0, 0.27, 0), (1.9, 0.5, 1.9), "#E07A5F", 0.12, tex="Texture/goods/quilt")])
    furniture(T, "table_cafe", 1, 1, 0.9, [cyl("Top", (0, 0.86, 0), 0.45, 0.04, "#FFFFFF"), cyl("Post", (0, 0.43, 0), 0.04, 0.84, "#3D3D3D"),
                                            cyl("Foot", (0, 0.02, 0), 0.25, 0.04, "#3D3D3D"), cyl("Vase", (0.15, 0.95, 0), 0.04, 0.14, "#8ECAE6"),
                                            sph("Flower", (0.15, 1.05, 0), 0.06, "#FFAFCC")])
    furniture(T, "table_desk", 2, 1, 0.8, [box("Top", (0, 0.76, 0), (1.8, 0.06, 0.85), "#C68B59", tex=WOOD),
                                           box("Drawers", (0.6, 0.37, 0), (0.55, 0.72, 0.8), "#B5794A", tex=WOOD),
                                           box("Knob1", (0.6, 0.55, 0.41), (0.12, 0.04, 0.03), "#FFD166"),
                                           box("Knob2", (0.6, 0.25, 0.41), (0.12, 0.04, 0.03), "#FFD166")] + legs4(1.8, 0.85, 0.74, 0.04, "#8B5E3C")[1::2])
    furniture(T, "table_glass", 2, 1, 0.5, [box("Glass", (0, 0.46, 0), (1.8, 0.04, 0.9), "#BDE0FE", emission="#1A2A33"),
                                            box("Frame", (0, 0.2, 0), (1.5, 0.04, 0.7), "#C0C0C0")] + legs4(1.7, 0.8, 0.44, 0.03, "#C0C0C0"))
    furniture(T, "table_cake", 2, 2, 0.8, [cyl("Layer1", (0, 0.2, 0), 0.85, 0.4, "#FFF1E6"), cyl("Cream1", (0, 0.41, 0), 0.87, 0.06, "#FFC8DD"),
                                           cyl("Layer2", (0, 0.6, 0), 0.65, 0.34, "#FFF1E6"), cyl("Cream2", (0, 0.78, 0), 0.67, 0.05, "#FFFFFF")] +
              [sph(f"Berry{i}", (0.5 * math.sin(i * 1.257), 0.86, 0.5 * math.cos(i * 1.257)), 0.08, "#E63946") for i in range(5)])
    furniture(T, "table_dining", 3, 2, 0.8, [box("Top", (0, 0.76, 0), (2.8, 0.07, 1.6), "#8B5E3C", tex=WOOD),
                                             box("Cloth", (0, 0.8, 0), (0.7, 0.01, 1.62), "#FFFFFF", tex="Texture/goods/gingham")] + legs4(2.8, 1.6, 0.74, 0.06, "#6F3B1C"))
    furniture(T, "table_marble", 2, 1, 0.8, [box("Top", (0, 0.77, 0), (1.9, 0.07, 0.95), "#FFFFFF", tex="Texture/goods/marble"),
                                             cyl("Column", (0, 0.37, 0), 0.15, 0.74, "#F1F1F1", tex="Texture/goods/marble"),
                                             box("Base", (0, 0.03, 0), (0.7, 0.06, 0.5), "#E9E9E9", tex="Texture/goods/marble")])
    furniture(T, "table_royal", 2, 1, 0.85, [box("Top", (0, 0.8, 0), (1.9, 0.07, 0.95), "#7B2D26", tex=WOOD),
                                             box("Cloth", (0, 0.72, 0), (1.95, 0.15, 1.0), "#9D0208"),
                                             box("Trim", (0, 0.64, 0), (1.96, 0.03, 1.01), "#FFD700")] + legs4(1.8, 0.85, 0.7, 0.06, "#FFD700"))


# ---------------------------------------------------------------- chairs
def chair_frame(seat_color, back_color, leg_color, tex=None, h=0.45):
    return [box("Seat", (0, h, 0), (0.7, 0.07, 0.7), seat_color, tex=tex),
            box("Back", (0, h + 0.35, -0.32), (0.7, 0.6, 0.06), back_color, tex=tex)] + legs4(0.7, 0.7, h, 0.035, leg_color)


def chairs():
    C = "chair"
    furniture(C, "chair_cardboard", 1, 1, 1.0, [rbox("Seat", (0, 0.22, 0), (0.75, 0.44, 0.75), "#E0B47E", 0.02, tex=CARD),
                                                 rbox("Back", (0, 0.65, -0.33), (0.75, 0.5, 0.1), "#D9AE78", 0.02, tex=CARD)])
    furniture(C, "chair_stool", 1, 1, 0.5, [cyl("Seat", (0, 0.47, 0), 0.3, 0.07, "#E76F51")] + legs4(0.5, 0.5, 0.44, 0.03, "#C68B59", tex=WOOD))
    furniture(C, "chair_zabuton", 1, 1, 0.15, [rbox("Cushion", (0, 0.06, 0), (0.8, 0.12, 0.8), "#6A4C93", 0.05, tex="Texture/goods/quilt"),
                                                sph("Tassel", (0, 0.13, 0), 0.04, "#FFD166")], pick=True)
    furniture(C, "chair_mushroom", 1, 1, 0.5, [cyl("Stem", (0, 0.2, 0), 0.12, 0.4, "#F4E9D8"),
                                                sph("Cap", (0, 0.42, 0), 0.33, "#F4A261", scale=[1, 0.4, 1], tex="Texture/goods/mushroom_dots")])
    furniture(C, "chair_beanbag", 1, 1, 0.6, [sph("Bag", (0, 0.28, 0), 0.42, "#2A9D8F", scale=[1, 0.7, 1]),
                                              sph("Dent", (0, 0.45, -0.1), 0.3, "#238A7E", scale=[1, 0.5, 0.8])], pick=True)
    furniture(C, "chair_cafe", 1, 1, 0.9, chair_frame("#FFFFFF", "#264653", "#264653"))
    furniture(C, "chair_rocking", 1, 1, 1.0, chair_frame("#C68B59", "#B5794A", "#8B5E3C", WOOD) +
              [tor("RockerL", (0.3, 0.1, 0), 0.45, 0.025, "#8B5E3C", rot=(0, 0, 90), scale=[1, 1, 0.6]),
               tor("RockerR", (-0.3, 0.1, 0), 0.45, 0.025, "#8B5E3C", rot=(0, 0, 90), scale=[1, 1, 0.6])])
    furniture(C, "chair_bench", 2, 1, 0.8, [box("Seat", (0, 0.42, 0), (1.8, 0.07, 0.6), "#6A994E", tex=WOOD),
                                            box("Back1", (0, 0.7, -0.27), (1.8, 0.12, 0.04), "#6A994E", tex=WOOD),
                                            box("Back2", (0, 0.55, -0.27), (1.8, 0.12, 0.04), "#6A994E", tex=WOOD)] + legs4(1.7, 0.6, 0.4, 0.035, "#333333"))
    furniture(C, "chair_sofa", 2, 1, 0.8, [rbox("Seat", (0, 0.25, 0.05), (1.8, 0.4, 0.8), "#E5989B", 0.1),
                                           rbox("Back", (0, 0.55, -0.32), (1.8, 0.6, 0.25), "#E5989B", 0.1),
                                           rbox("ArmL", (0.85, 0.45, 0.05), (0.22, 0.45, 0.85), "#D98286", 0.1),
                                           rbox("ArmR", (-0.85, 0.45, 0.05), (0.22, 0.45, 0.85), "#D98286", 0.1)])
    furniture(C, "chair_swing", 1, 1, 1.6, [box("Seat", (0, 0.4, 0), (0.7, 0.06, 0.45), "#C68B59", tex=WOOD),
                                            cyl("RopeL", (0.32, 0.98, 0), 0.015, 1.1, "#F3E1C7"), cyl("RopeR", (-0.32, 0.98, 0), 0.015, 1.1, "#F3E1C7"),
                                            box("Beam", (0, 1.55, 0), (0.9, 0.08, 0.08), "#8B5E3C", tex=WOOD),
                                            box("PostL", (0.42, 0.78, 0), (0.07, 1.56, 0.07), "#8B5E3C"), box("PostR", (-0.42, 0.78, 0), (0.07, 1.56, 0.07), "#8B5E3C")])
    furniture(C, "chair_egg", 1, 1, 1.2, [sph("Shell", (0, 0.62, -0.05), 0.48, "#FFFFFF", scale=[1, 1.2, 1]),
                                          sph("Inside", (0, 0.6, 0.12), 0.4, "#F4A261", scale=[0.9, 1.05, 0.6]),
                                          cyl("Foot", (0, 0.05, 0), 0.3, 0.1, "#BBBBBB")])
    furniture(C, "chair_cloud", 1, 1, 0.6, [sph(f"Puff{i}", (x, y, z), r, "#F8F9FF") for i, (x, y, z, r) in
                                            enumerate([(0, 0.25, 0, 0.3), (0.22, 0.22, 0.1, 0.22), (-0.22, 0.22, 0.1, 0.22), (0, 0.45, -0.22, 0.25), (0.2, 0.4, -0.2, 0.18), (-0.2, 0.4, -0.2, 0.18)])])
    furniture(C, "chair_throne", 1, 1, 1.5, [rbox("Seat", (0, 0.45, 0), (0.8, 0.2, 0.75), "#9D0208", 0.05),
                                             rbox("Back", (0, 0.95, -0.32), (0.8, 1.0, 0.12), "#9D0208", 0.05),
                                             box("Frame", (0, 0.2, 0), (0.85, 0.3, 0.8), "#FFD700"),
                                             cone("Spike1", (0.3, 1.55, -0.32), 0.06, 0.18, "#FFD700"), cone("Spike2", (-0.3, 1.55, -0.32), 0.06, 0.18, "#FFD700"),
                                             sph("Jewel", (0, 1.5, -0.3), 0.08, "#1D4ED8")])


# ---------------------------------------------------------------- beds
def bed_base(w, d, frame, sheet, pillow, blanket, h=0.35):
    return [box("Frame", (0, h / 2, 0), (w, h, d), frame, tex=WOOD),
            rbox("Mattress", (0, h + 0.08, 0), (w * 0.95, 0.16, d * 0.95), sheet, 0.06),
            rbox("Pillow", (0, h + 0.2, -d * 0.35), (w * 0.55, 0.12, d * 0.18), pillow, 0.05),
            rbox("Blanket", (0, h + 0.17, d * 0.12), (w * 0.97, 0.06, d * 0.62), blanket, 0.03, tex="Texture/goods/quilt")]


def beds():
    B = "bed"
    furniture(B, "bed_cardboard", 2, 2, 0.5, [rbox("Box", (0, 0.15, 0), (1.9, 0.3, 1.9), "#D9AE78", 0.02, tex=CARD),
                                              rbox("Towel", (0, 0.32, 0.2), (1.6, 0.04, 1.2), "#A8DADC", 0.02),
                                              rbox("Pillow", (0, 0.36, -0.6), (0.9, 0.1, 0.4), "#FFFFFF", 0.04)])
    furniture(B, "bed_futon", 2, 3, 0.3, [rbox("Futon", (0, 0.06, 0), (1.6, 0.12, 2.6), "#FFFFFF", 0.05),
                                          rbox("Cover", (0, 0.15, 0.25), (1.65, 0.1, 1.9), "#457B9D", 0.05, tex="Texture/goods/quilt"),
                                          rbox("Pillow", (0, 0.16, -1.0), (0.7, 0.12, 0.35), "#F1FAEE", 0.05)])
    furniture(B, "bed_basket", 2, 2, 0.6, [cyl("Basket", (0, 0.2, 0), 0.9, 0.4, "#C9A66B", tex="Texture/goods/weave"),
                                           tor("Rim", (0, 0.4, 0), 0.9, 0.07, "#A47551"),
                                           cyl("Cushion", (0, 0.35, 0), 0.82, 0.12, "#FFC8DD", tex="Texture/goods/gingham")])
    furniture(B, "bed_leaf", 3, 2, 0.4, [sph("Leaf", (0, 0.12, 0), 1.0, "#52B788", scale=[1.4, 0.1, 0.9], tex="Texture/goods/leaf"),
                                         sph("Dew", (0.5, 0.25, 0.3), 0.1, "#BDE0FE"), cyl("Stalk", (-1.45, 0.12, 0), 0.04, 0.4, "#2D6A4F", rot=(0, 0, 90))])
    furniture(B, "bed_hammock", 3, 1, 1.4, [box("PostL", (1.4, 0.7, 0), (0.1, 1.4, 0.1), "#8B5E3C", tex=WOOD), box("PostR", (-1.4, 0.7, 0), (0.1, 1.4, 0.1), "#8B5E3C", tex=WOOD),
                                            sph("Net", (0, 0.75, 0), 1.2, "#F4A261", scale=[1.1, 0.2, 0.4], tex="Texture/goods/hammock"),
                                            cyl("RopeL", (1.3, 1.0, 0), 0.015, 0.4, "#F3E1C7", rot=(0, 0, 60)), cyl("RopeR", (-1.3, 1.0, 0), 0.015, 0.4, "#F3E1C7", rot=(0, 0, -60))])
    bunk = bed_base(1.6, 2.6, "#C68B59", "#FFFFFF", "#FFFFFF", "#E63946")
    top_ = [dict(n, name=n["name"] + "Top", position=[n["position"][0], n["position"][1] + 1.1, n["position"][2]]) for n in bed_base(1.6, 2.6, "#C68B59", "#FFFFFF", "#FFFFFF", "#1D4ED8")]
    furniture(B, "bed_bunk", 2, 3, 2.0, bunk + top_ + [box(f"Post{i}", (sx * 0.8, 1.0, sz * 1.3), (0.1, 2.0, 0.1), "#8B5E3C", tex=WOOD) for i, (sx, sz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1)))] +
              [box(f"Rung{i}", (0.82, 0.4 + 0.3 * i, 1.1), (0.04, 0.04, 0.4), "#8B5E3C") for i in range(4)])
    furniture(B, "bed_shell", 2, 2, 1.2, [sph("Bottom", (0, 0.2, 0), 0.95, "#FFD6E0", scale=[1, 0.25, 1], tex="Texture/goods/shell"),
                                          sph("Lid", (0, 0.6, -0.65), 0.95, "#FFD6E0", scale=[1, 0.2, 1], rot=(-70, 0, 0), tex="Texture/goods/shell"),
                                          sph("Pearl", (0, 0.45, 0.1), 0.22, "#FFFFFF", emission="#222222")])
    furniture(B, "bed_strawberry", 2, 2, 1.0, [sph("Berry", (0, 0.35, 0), 0.95, "#E63946", scale=[1, 0.38, 1], tex="Texture/goods/strawberry"),
                                               rbox("Sheet", (0, 0.62, 0.1), (1.2, 0.08, 1.2), "#FFFFFF", 0.04)] +
              [sph(f"Leaf{i}", (0.7 * math.sin(i * 1.05), 0.72, 0.7 * math.cos(i * 1.05) - 0.0), 0.25, "#52B788", scale=[1, 0.15, 0.5], rot=(0, math.degrees(i * 1.05) + 90, 0)) for i in range(6) if i in (2, 3, 4)])
    furniture(B, "bed_cloud", 2, 2, 0.7, [sph(f"Puff{i}", (x, y, z), r, "#F8F9FF") for i, (x, y, z, r) in
                                          enumerate([(0, 0.3, 0, 0.6), (0.6, 0.25, 0.3, 0.4), (-0.6, 0.25, 0.3, 0.4), (0.6, 0.25, -0.4, 0.4), (-0.6, 0.25, -0.4, 0.4), (0, 0.45, -0.6, 0.35)])] +
              [sph("Star", (0.7, 0.6, 0.5), 0.08, "#FFE066", emission="#554400")])
    furniture(B, "bed_canopy", 2, 3, 2.2, bed_base(1.8, 2.6, "#FFFFFF", "#FFF0F5", "#FFFFFF", "#FFAFCC") +
              [cyl(f"Post{i}", (sx * 0.9, 1.1, sz * 1.3), 0.04, 2.2, "#FFFFFF") for i, (sx, sz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1)))] +
              [box("Roof", (0, 2.2, 0), (1.9, 0.05, 2.7), "#FFC8DD"), box("Curtain", (0, 1.75, -1.33), (1.85, 0.9, 0.02), "#FFE5EC")])
    furniture(B, "bed_moon", 3, 2, 1.3, [tor("Moon", (0, 0.75, 0), 0.8, 0.3, "#FFE066", rot=(90, 0, 0), scale=[1, 1, 1], emission="#332a00"),
                                         rbox("Cushion", (0, 0.15, 0), (1.2, 0.3, 0.7), "#3A0CA3", 0.1), sph("Star", (0.9, 1.4, 0), 0.1, "#FFFFFF", emission="#444444")])
    furniture(B, "bed_royal", 3, 3, 1.6, bed_base(2.4, 2.6, "#7B2D26", "#FFFFFF", "#FFD700", "#9D0208") +
              [box("Head", (0, 0.9, -1.3), (2.4, 1.2, 0.12), "#7B2D26", tex=WOOD), box("HeadTrim", (0, 1.5, -1.3), (2.5, 0.08, 0.16), "#FFD700"),
               sph("Orb", (0, 1.6, -1.3), 0.12, "#FFD700")])


# ---------------------------------------------------------------- other
def book(name, cover, picture):
    return [rbox("Cover", (0, 0.04, 0), (0.5, 0.08, 0.66), cover, 0.015),
            box("Pages", (0.01, 0.04, 0), (0.47, 0.065, 0.62), "#FFFDF5"),
            box("Picture", (0, 0.081, 0.04), (0.36, 0.005, 0.36), "#FFFFFF", tex=picture)]


def ranger(color, visor="#222222"):
    return [rbox("Legs", (0, 0.12, 0), (0.18, 0.24, 0.1), color, 0.03),
            rbox("Torso", (0, 0.34, 0), (0.22, 0.22, 0.12), color, 0.04),
            box("Belt", (0, 0.24, 0), (0.225, 0.03, 0.125), "#FFFFFF"),
            box("Chest", (0, 0.38, 0.062), (0.12, 0.06, 0.01), "#FFFFFF"),
            sph("Helmet", (0, 0.53, 0), 0.11, color),
            box("Visor", (0, 0.54, 0.085), (0.14, 0.05, 0.05), visor),
            cyl("ArmL", (0.14, 0.34, 0), 0.03, 0.2, color), cyl("ArmR", (-0.14, 0.34, 0), 0.03, 0.2, color),
            cyl("Stand", (0, 0.005, 0), 0.15, 0.01, "#333333")]


def others():
    O = "other"
    furniture(O, "other_plant", 1, 1, 1.2, [cyl("Pot", (0, 0.2, 0), 0.25, 0.4, "#E07A5F"), cyl("Soil", (0, 0.39, 0), 0.23, 0.02, "#5E3C24")] +
              [sph(f"Leaf{i}", (0.2 * math.sin(i * 1.26), 0.65 + 0.1 * (i % 2), 0.2 * math.cos(i * 1.26)), 0.22, "#52B788", scale=[0.5, 1, 0.2], rot=(0, math.degrees(i * 1.26), 20)) for i in range(5)])
    furniture(O, "other_lamp", 1, 1, 1.6, [cyl("Base", (0, 0.03, 0), 0.22, 0.06, "#4A3A33"), cyl("Post", (0, 0.7, 0), 0.025, 1.3, "#4A3A33"),
                                           cone("Shade", (0, 1.45, 0), 0.34, 0.34, "#F7E6C2", emission="#7A5526"),
                                           sph("Bulb", (0, 1.33, 0), 0.07, "#FFF4D0", emission="#FFE1A0"),
                                           node("LampLight", [{"type": "Light", "lightType": "point", "color": "#FFC68A", "intensity": 1.2, "range": 4}], position=[0, 1.3, 0])])
    furniture(O, "other_picturebook_urashima", 1, 1, 0.1, book("urashima", "#219EBC", "Texture/goods/book_sea"), pick=True)
    furniture(O, "other_globe", 1, 1, 0.9, [cyl("Foot", (0, 0.03, 0), 0.2, 0.06, "#8B5E3C"), cyl("Post", (0, 0.3, 0), 0.03, 0.5, "#C0A060"),
                                            sph("Globe", (0, 0.6, 0), 0.28, "#FFFFFF", rot=(0, 0, 23), tex="Texture/goods/globe"),
                                            tor("Ring", (0, 0.6, 0), 0.31, 0.015, "#C0A060", rot=(90, 0, 23))], pick=True)
    furniture(O, "other_picturebook_kinta", 1, 1, 0.1, book("kinta", "#D00000", "Texture/goods/book_mountain"), pick=True)
    shelf = [box("Case", (0, 0.9, 0), (1.8, 1.8, 0.05), "#A0522D", tex=WOOD, rot=None)]
    shelf[0]["position"] = [0, 0.9, -0.4]
    shelf += [box(f"Shelf{i}", (0, 0.05 + 0.58 * i, -0.18), (1.8, 0.05, 0.45), "#B5794A", tex=WOOD) for i in range(4)]
    shelf += [box("SideL", (0.88, 0.9, -0.18), (0.05, 1.8, 0.45), "#A0522D", tex=WOOD), box("SideR", (-0.88, 0.9, -0.18), (0.05, 1.8, 0.45), "#A0522D", tex=WOOD)]
    cols = ["#E63946", "#457B9D", "#FFD166", "#2A9D8F", "#F4A261", "#6A4C93"]
    for s in range(3):
        for b in range(7):
            h = 0.32 + 0.08 * ((b * 7 + s * 3) % 3)
            shelf.append(box(f"Book{s}{b}", (-0.7 + b * 0.2, 0.08 + 0.58 * s + h / 2, -0.15), (0.12, h, 0.32), cols[(b + s * 2) % 6]))
    furniture(O, "other_bookshelf", 2, 1, 1.8, shelf)
    furniture(O, "other_snowman", 1, 1, 1.2, [sph("Bottom", (0, 0.3, 0), 0.32, "#FFFFFF"), sph("Top", (0, 0.75, 0), 0.22, "#FFFFFF"),
                                              cone("Nose", (0, 0.75, 0.25), 0.04, 0.14, "#F77F00", rot=(90, 0, 0)),
                                              sph("EyeL", (0.08, 0.82, 0.19), 0.025, "#222222"), sph("EyeR", (-0.08, 0.82, 0.19), 0.025, "#222222"),
                                              cyl("Hat", (0, 1.02, 0), 0.13, 0.2, "#222222"), cyl("Brim", (0, 0.93, 0), 0.2, 0.03, "#222222"),
                                              tor("Scarf", (0, 0.56, 0), 0.19, 0.05, "#E63946")])
    furniture(O, "other_picturebook_momo", 1, 1, 0.1, book("momo", "#FFB4A2", "Texture/goods/book_peach"), pick=True)
    furniture(O, "other_clock", 1, 1, 1.9, [box("Case", (0, 0.9, 0), (0.55, 1.8, 0.35), "#8B5E3C", tex=WOOD),
                                            cyl("Face", (0, 1.45, 0.18), 0.2, 0.02, "#FFFFFF", rot=(90, 0, 0), tex="Texture/goods/clock_face"),
                                            box("Window", (0, 0.75, 0.18), (0.3, 0.6, 0.01), "#3D2B1F"),
                                            cyl("Pendulum", (0, 0.65, 0.19), 0.07, 0.02, "#FFD700", rot=(90, 0, 0))])
    furniture(O, "other_aquarium", 2, 1, 1.3, [box("Stand", (0, 0.3, 0), (1.6, 0.6, 0.7), "#264653", tex=WOOD),
                                               box("Water", (0, 0.92, 0), (1.5, 0.62, 0.6), "#8ECAE6", emission="#102A40"),
                                               box("Lid", (0, 1.25, 0), (1.55, 0.05, 0.65), "#333333"),
                                               sph("Fish1", (0.3, 0.95, 0.31), 0.07, "#F77F00", scale=[1.5, 1, 0.5]),
                                               sph("Fish2", (-0.35, 0.85, 0.31), 0.06, "#FFD166", scale=[1.5, 1, 0.5]),
                                               cone("Weed", (-0.55, 0.8, 0.1), 0.07, 0.35, "#52B788")])
    furniture(O, "other_tv", 2, 1, 1.2, [box("Stand", (0, 0.25, 0), (1.6, 0.5, 0.6), "#8B5E3C", tex=WOOD),
                                         rbox("Body", (0, 0.85, -0.05), (1.3, 0.75, 0.18), "#333333", 0.04),
                                         box("Screen", (0, 0.86, 0.045), (1.15, 0.62, 0.01), "#5FA8D3", emission="#203040", tex="Texture/goods/tv_screen")])
    furniture(O, "other_tree", 2, 2, 2.4, [cyl("Trunk", (0, 0.6, 0), 0.15, 1.2, "#8B5E3C", tex=WOOD), sph("Crown", (0, 1.6, 0), 0.75, "#52B788"),
                                           sph("Crown2", (0.4, 1.3, 0.2), 0.45, "#40916C"), sph("Crown3", (-0.4, 1.35, -0.1), 0.5, "#40916C")] +
              [sph(f"Apple{i}", (0.6 * math.sin(i * 2.1), 1.3 + 0.3 * (i % 3), 0.6 * math.cos(i * 2.1) + 0.05), 0.08, "#E63946") for i in range(5)])
    furniture(O, "other_telescope", 1, 1, 1.4, [cyl(f"Leg{i}", (0.2 * math.sin(i * 2.09), 0.4, 0.2 * math.cos(i * 2.09)), 0.025, 0.85, "#8B5E3C", rot=(20 * math.cos(i * 2.09), 0, -20 * math.sin(i * 2.09))) for i in range(3)] +
              [cyl("Tube", (0, 1.0, 0.1), 0.09, 0.9, "#1D3557", rot=(-60, 0, 0)), cyl("Lens", (0, 1.22, 0.49), 0.11, 0.08, "#FFD700", rot=(-60, 0, 0))])
    furniture(O, "other_fountain", 2, 2, 1.3, [cyl("Pool", (0, 0.15, 0), 0.9, 0.3, "#D9D9D9", tex="Texture/goods/marble"),
                                               cyl("Water", (0, 0.28, 0), 0.82, 0.04, "#8ECAE6", emission="#102A40"),
                                               cyl("Column", (0, 0.6, 0), 0.12, 0.7, "#E9E9E9"), cyl("Bowl", (0, 0.95, 0), 0.35, 0.1, "#D9D9D9"),
                                               sph("Spout", (0, 1.1, 0), 0.12, "#BDE0FE", emission="#203040"),
                                               node("Spray", [{"type": "ParticleSystem", "shape": "cone", "shapeAngle": 20, "shapeRadius": 0.05, "rateOverTime": 20,
                                                              "startLifetime": [0.6, 0.9], "startSpeed": [1.0, 1.4], "startSize": [0.04, 0.07], "startColor": "#DDF3FF",
                                                              "gravityModifier": 0.5, "maxParticles": 60, "randomSeed": 3}], position=[0, 1.15, 0], rotation=[-90, 0, 0])])
    furniture(O, "other_piano", 2, 1, 1.3, [box("Body", (0, 0.7, -0.1), (1.6, 1.2, 0.5), "#1D1D1D"),
                                            box("Keys", (0, 0.72, 0.25), (1.5, 0.05, 0.25), "#FFFFFF", tex="Texture/goods/piano_keys"),
                                            box("KeyBed", (0, 0.6, 0.25), (1.55, 0.18, 0.28), "#1D1D1D"),
                                            box("Stool", (0, 0.25, 0.7), (0.6, 0.5, 0.35), "#3D2B1F")])
    furniture(O, "other_rocket", 1, 1, 2.2, [cyl("Body", (0, 1.0, 0), 0.3, 1.4, "#F1FAEE"), cone("Nose", (0, 1.95, 0), 0.3, 0.5, "#E63946"),
                                             cyl("Window", (0, 1.25, 0.29), 0.11, 0.04, "#8ECAE6", rot=(90, 0, 0), emission="#203040"),
                                             tor("WindowRim", (0, 1.25, 0.3), 0.11, 0.02, "#ADB5BD", rot=(90, 0, 0))] +
              [box(f"Fin{i}", (0.3 * math.sin(i * 2.09), 0.3, 0.3 * math.cos(i * 2.09)), (0.05, 0.5, 0.3), "#E63946", rot=(0, math.degrees(i * 2.09), 0)) for i in range(3)] +
              [cone("Flame", (0, 0.15, 0), 0.15, 0.3, "#FFB703", rot=(180, 0, 0), emission="#AA5500")])
    for c, col in [("red", "#E63946"), ("blue", "#1D4ED8"), ("yellow", "#FFD60A"), ("green", "#2A9D8F"), ("pink", "#FF8FAB"),
                   ("black", "#2B2B2B"), ("silver", "#C0C7CF"), ("gold", "#E0B000")]:
        furniture(O, f"other_doll_ranger_{c}", 1, 1, 0.65, ranger(col, "#111111" if c != "black" else "#6C757D"), pick=True)


# ---------------------------------------------------------------- textures
def tex(path, layers, size=256):
    write_json(path, {"size": [size, size], "layers": layers})


def goods_textures():
    T = "textures/goods/"
    tex(T + "wood.json", [{"type": "solid", "color": "#D9A86C"},
                          {"type": "noise", "scale": 4, "octaves": 3, "seed": 5, "stretch": [1, 8], "contrast": 2, "color": "#8B5E34", "opacity": 0.35},
                          {"type": "stripes", "color": "#B07A45", "width": 3, "period": 32, "direction": "vertical", "softness": 2, "opacity": 0.4}])
    tex(T + "mushroom_dots.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#FFFFFF", "radius": 0, "spacing": 64}] +
        [{"type": "solid", "color": "#FFFFFF", "opacity": 0}, {"type": "dots", "color": "#FFFFFF00", "radius": 1, "spacing": 64}] +
        [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#000000", "radius": 0, "spacing": 64, "opacity": 0}] +
        [{"type": "dots", "color": "#FFFFFF", "radius": 14, "spacing": 64, "stagger": True}, {"type": "solid", "color": "#FFFFFF", "blend": "multiply", "opacity": 0}], 256)
    tex(T + "tree_rings.json", [{"type": "solid", "color": "#E6C79C"}, {"type": "gradient", "from": "#E6C79C00", "to": "#8B5E34", "direction": "radial", "radius": 0.5, "opacity": 0.5}] +
        [{"type": "dots", "color": "#B07A45", "radius": r, "spacing": 256, "softness": 1.5, "opacity": 0.0} for r in (1,)] +
        [{"type": "pattern", "rows": ["................", "......####......", "....##....##....", "...#..####..#...", "..#..#....#..#..", "..#.#..##..#.#..", ".#..#.#..#.#..#.", ".#.#..#..#..#.#.", ".#.#..#..#..#.#.", ".#..#.#..#.#..#.", "..#.#..##..#.#..", "..#..#....#..#..", "...#..####..#...", "....##....##....", "......####......", "................"], "palette": {"#": "#A0703F"}}])
    tex(T + "gingham.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#E63946", "width": 16, "period": 32, "direction": "horizontal", "softness": 0.5, "opacity": 0.5},
                             {"type": "stripes", "color": "#E63946", "width": 16, "period": 32, "direction": "vertical", "softness": 0.5, "opacity": 0.5}])
    tex(T + "quilt.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#FFE5EC", "radius": 10, "spacing": 32, "stagger": True, "opacity": 0.8},
                           {"type": "grid", "color": "#00000022", "cell": 64, "line": 2}])
    tex(T + "marble.json", [{"type": "solid", "color": "#F7F7F7"}, {"type": "noise", "scale": 4, "octaves": 5, "seed": 9, "contrast": 3, "color": "#9AA5B1", "opacity": 0.35},
                            {"type": "noise", "scale": 8, "octaves": 3, "seed": 2, "stretch": [3, 1], "contrast": 4, "color": "#6C7A89", "opacity": 0.2}])
    tex(T + "weave.json", [{"type": "solid", "color": "#D9B779"}, {"type": "checker", "color": "#C9A66B", "color2": "#E6CB92", "cell": 16},
                           {"type": "grid", "color": "#8B6B3E", "cell": 16, "line": 1, "opacity": 0.6}])
    tex(T + "leaf.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#B7E4C7", "width": 4, "period": 256, "direction": "vertical", "offset": 126, "softness": 1},
                          {"type": "stripes", "color": "#95D5B2", "width": 3, "period": 32, "direction": "diagonal", "softness": 1, "opacity": 0.6}])
    tex(T + "hammock.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#2A9D8F", "width": 20, "period": 48, "direction": "vertical", "softness": 1}])
    tex(T + "shell.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#FF8FAB", "width": 8, "period": 32, "direction": "vertical", "softness": 5, "opacity": 0.6}])
    tex(T + "strawberry.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#FFE066", "radius": 3, "spacing": 24, "stagger": True}])
    tex(T + "globe.json", [{"type": "solid", "color": "#4EA8DE"}, {"type": "noise", "scale": 4, "octaves": 3, "seed": 12, "contrast": 6, "color": "#6A994E", "opacity": 1}])
    tex(T + "clock_face.json", [{"type": "solid", "color": "#FFFDF5"},
                                {"type": "pattern", "rows": ["................", ".......##.......", "...#...##...#...", "................", ".......#........", ".......#........", ".#.....#.......#", ".##....###....##", ".#.............#", "................", "................", "...#........#...", "................", ".......##.......", "................", "................"], "palette": {"#": "#3D2B1F"}}])
    tex(T + "tv_screen.json", [{"type": "gradient", "from": "#8ECAE6", "to": "#FFFFFF", "direction": "vertical"},
                               {"type": "pattern", "rows": ["................", "................", "..........##....", ".........####...", "..........##....", "................", "................", "................", "................", "...##...........", "..####....##....", ".######..####...", "################", "################", "################", "################"], "palette": {"#": "#52B788"}}])
    tex(T + "piano_keys.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#333333", "width": 2, "period": 16, "direction": "vertical", "softness": 0.5},
                                {"type": "pattern", "rows": ["#.##.###.##.###.", "#.##.###.##.###.", "................", "................"], "palette": {"#": "#111111"}}])
    book_pics = {
        "book_sea": (["#8ECAE6", "#219EBC"], ["................", "................", "....Y...........", "...YYY..........", "....Y...........", "................", "..........SSS...", ".........SGGGS..", "........SGGGGGS.", "WWWWWWWWWWWWWWWW", "BBBBBBBBBBBBBBBB", "BBWBBBBBBWBBBBBB", "BBBBBBBBBBBBBBBB", "BBBBBBWBBBBBBBWB", "BBBBBBBBBBBBBBBB", "BBBBBBBBBBBBBBBB"], {"Y": "#FFD166", "S": "#386641", "G": "#A7C957", "W": "#FFFFFF", "B": "#126782"}),
        "book_mountain": (["#BDE0FE", "#FFFFFF"], ["................", ".......W........", "......WMW.......", ".....MMMMM......", "....MMMMMMM.....", "...MMMMMMMMM....", "..MMMMMMMMMMM...", ".MMMMMMMMMMMMM..", "GGGGGGGGGGGGGGGG", "GGGTTGGGGGGGTTGG", "GGTTTTGGGGGTTTTG", "GGGHHGGGGGGGHHGG", "GGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGG"], {"W": "#FFFFFF", "M": "#6C757D", "G": "#95D5B2", "T": "#2D6A4F", "H": "#8B5E3C"}),
        "book_peach": (["#FFF1E6", "#FFE5D9"], ["................", "................", "........L.......", ".......LL.......", "......PPPP......", ".....PPPPPP.....", "....PPPPPPPP....", "....PPPPPPPP....", "....PPPPPPPP....", ".....PPPPPP.....", "......PPPP......", "................", "WWWWWWWWWWWWWWWW", "BBBBBBBBBBBBBBBB", "WBBBBWBBBBBWBBBB", "BBBBBBBBBBBBBBBB"], {"L": "#52B788", "P": "#FF8C7A", "W": "#FFFFFF", "B": "#8ECAE6"}),
    }
    for name, (grad, rows, pal) in book_pics.items():
        tex(T + name + ".json", [{"type": "gradient", "from": grad[0], "to": grad[1], "direction": "vertical"}, {"type": "pattern", "rows": rows, "palette": pal}], 128)


def papers():
    W, F = PAPER + "wall/", PAPER + "floor/"
    walls = {
        "wall_white": [{"type": "solid", "color": "#F7F3EC"}, {"type": "noise", "scale": 16, "octaves": 2, "seed": 4, "color": "#D8CFC0", "opacity": 0.25}],
        "wall_stripe_pink": [{"type": "solid", "color": "#FFE5EC"}, {"type": "stripes", "color": "#FFAFCC", "width": 24, "period": 64, "direction": "vertical", "softness": 1}],
        "wall_dot_blue": [{"type": "solid", "color": "#EAF4FF"}, {"type": "dots", "color": "#8ECAE6", "radius": 10, "spacing": 64, "stagger": True}],
        "wall_wood": [{"type": "solid", "color": "#C68B59"}, {"type": "noise", "scale": 4, "octaves": 3, "seed": 3, "stretch": [1, 8], "contrast": 2, "color": "#7F5539", "opacity": 0.35},
                      {"type": "stripes", "color": "#7F5539", "width": 3, "period": 64, "direction": "vertical", "softness": 1}],
        "wall_check_green": [{"type": "checker", "color": "#D8F3DC", "color2": "#B7E4C7", "cell": 32}],
        "wall_brick": [{"type": "solid", "color": "#C1666B"}, {"type": "noise", "scale": 16, "octaves": 2, "seed": 7, "color": "#8D3B3F", "opacity": 0.3},
                       {"type": "pattern", "tile": [64, 32], "cell": 4, "rows": ["################", "...............#", "...............#", "...............#", "################", ".......#........", ".......#........", ".......#........"], "palette": {"#": "#E9D8C8"}}],
        "wall_japanese": [{"type": "solid", "color": "#F3E9D2"}, {"type": "noise", "scale": 32, "octaves": 2, "seed": 5, "stretch": [4, 1], "color": "#C9B99B", "opacity": 0.3},
                          {"type": "grid", "color": "#8B5E3C", "cell": 128, "line": 6}],
        "wall_sky": [{"type": "gradient", "from": "#8ECAE6", "to": "#DFF3FF", "direction": "vertical"}, {"type": "dots", "color": "#FFFFFF", "radius": 18, "spacing": 128, "stagger": True, "softness": 8}],
        "wall_candy": [{"type": "solid", "color": "#FFF0F5"}, {"type": "stripes", "color": "#FF8FAB", "width": 14, "period": 48, "direction": "diagonal", "softness": 1},
                       {"type": "stripes", "color": "#A2D2FF", "width": 6, "period": 48, "direction": "diagonal", "offset": 24, "softness": 1}],
        "wall_star": [{"type": "solid", "color": "#22223B"},
                      {"type": "pattern", "cell": 4, "rows": ["................", "......#.........", ".....###........", "...#######......", ".....###........", "....#...#.......", "................", "...........#....", "................", "................", "..#.............", "................", "..........#.....", ".........###....", "..........#.....", "................"], "palette": {"#": "#FFE066"}}],
        "wall_sea": [{"type": "gradient", "from": "#48CAE4", "to": "#023E8A", "direction": "vertical"}, {"type": "dots", "color": "#FFFFFF", "radius": 4, "spacing": 48, "stagger": True, "opacity": 0.5},
                     {"type": "stripes", "color": "#90E0EF", "width": 4, "period": 64, "direction": "diagonal", "softness": 3, "opacity": 0.3}],
        "wall_castle": [{"type": "solid", "color": "#ADB5BD"}, {"type": "noise", "scale": 8, "octaves": 3, "seed": 11, "color": "#6C757D", "opacity": 0.35},
                        {"type": "pattern", "tile": [64, 64], "cell": 4, "rows": ["################", "#.......#.......", "#.......#.......", "#.......#.......", "#.......#.......", "#.......#.......", "#.......#.......", "#.......#.......", "################", "....#.......#...", "....#.......#...", "....#.......#...", "....#.......#...", "....#.......#...", "....#.......#...", "....#.......#..."], "palette": {"#": "#5A6169"}}],
    }
    floors = {
        "floor_wood": [{"type": "solid", "color": "#C98E55"}, {"type": "noise", "scale": 4, "octaves": 3, "seed": 2, "stretch": [8, 1], "contrast": 2, "color": "#7F5539", "opacity": 0.3},
                       {"type": "stripes", "color": "#6F4E37", "width": 2, "period": 42.667, "direction": "horizontal", "softness": 1, "opacity": 0.7}],
        "floor_tatami": [{"type": "solid", "color": "#C9C17A"}, {"type": "stripes", "color": "#A8A05E", "width": 2, "period": 6, "direction": "horizontal", "softness": 1, "opacity": 0.6},
                         {"type": "grid", "color": "#3E5C3A", "cell": 128, "line": 6}],
        "floor_tile_white": [{"type": "solid", "color": "#F8F9FA"}, {"type": "grid", "color": "#CED4DA", "cell": 64, "line": 3}],
        "floor_carpet_red": [{"type": "solid", "color": "#B5172B"}, {"type": "noise", "scale": 64, "octaves": 1, "seed": 6, "color": "#7A0E1C", "opacity": 0.4},
                             {"type": "stripes", "color": "#FFD166", "width": 6, "period": 256, "direction": "horizontal", "offset": 20, "softness": 1}],
        "floor_check": [{"type": "checker", "color": "#FFFFFF", "color2": "#333333", "cell": 64}],
        "floor_grass": [{"type": "solid", "color": "#74C365"}, {"type": "noise", "scale": 32, "octaves": 3, "seed": 8, "contrast": 2, "color": "#3E8E41", "opacity": 0.5},
                        {"type": "dots", "color": "#FFFFFF", "radius": 2, "spacing": 64, "stagger": True, "opacity": 0.8}],
        "floor_sand": [{"type": "solid", "color": "#F2D7A6"}, {"type": "noise", "scale": 64, "octaves": 2, "seed": 3, "contrast": 2, "color": "#C9A66B", "opacity": 0.5}],
        "floor_ice": [{"type": "solid", "color": "#D6F1FC"}, {"type": "noise", "scale": 4, "octaves": 4, "seed": 14, "contrast": 3, "color": "#FFFFFF", "opacity": 0.6},
                      {"type": "stripes", "color": "#A9D6E5", "width": 2, "period": 96, "direction": "diagonal", "softness": 1, "opacity": 0.6}],
        "floor_cookie": [{"type": "solid", "color": "#D9A066"}, {"type": "grid", "color": "#B5793F", "cell": 64, "line": 4}, {"type": "dots", "color": "#8B5E34", "radius": 3, "spacing": 16, "opacity": 0.5}],
        "floor_cloud": [{"type": "solid", "color": "#BDE0FE"}, {"type": "dots", "color": "#FFFFFF", "radius": 28, "spacing": 64, "stagger": True, "softness": 10}],
        "floor_marble": [{"type": "solid", "color": "#F7F7F7"}, {"type": "noise", "scale": 4, "octaves": 5, "seed": 9, "contrast": 3, "color": "#9AA5B1", "opacity": 0.35},
                         {"type": "grid", "color": "#C9CED6", "cell": 128, "line": 2}],
        "floor_gold": [{"type": "solid", "color": "#E0B000"}, {"type": "checker", "color": "#FFD60A", "color2": "#C99700", "cell": 64, "opacity": 0.6},
                       {"type": "noise", "scale": 8, "octaves": 2, "seed": 1, "color": "#FFF3B0", "opacity": 0.3}],
    }
    for n, l in walls.items():
        tex(W + n + ".json", l)
    for n, l in floors.items():
        tex(F + n + ".json", l)


# ---------------------------------------------------------------- foods
def food(name, parts, collider, mass=0.05):
    comps = [collider, {"type": "Rigidbody", "mass": mass, "angularDrag": 0.3}]
    write_json(f"prefabs/Food/{name}.json", node(name, comps, parts, tag="Food"))


def foods():
    food("frenchfries", [box("Box", (0, 0.09, 0), (0.16, 0.18, 0.1), "#E63946"),
                         box("Band", (0, 0.12, 0.051), (0.06, 0.06, 0.002), "#FFD166")] +
         [box(f"Fry{i}", (-0.06 + 0.02 * i, 0.2 + 0.02 * ((i * 3) % 4), 0.01 * ((i * 5) % 3 - 1)), (0.022, 0.16, 0.022), "#FFD166", rot=(0, 0, (i - 3) * 4)) for i in range(7)],
         {"type": "BoxCollider", "size": [0.16, 0.28, 0.1], "center": [0, 0.14, 0]})
    food("cracker", [cyl("Cracker", (0, 0.02, 0), 0.12, 0.04, "#C68B59", tex="Texture/goods/cracker"),
                     cyl("Nori", (0.06, 0.0401, 0), 0.05, 0.001, "#1B4332")],
         {"type": "BoxCollider", "size": [0.22, 0.04, 0.22], "center": [0, 0.02, 0]})
    food("popcorn", [cyl("Tub", (0, 0.1, 0), 0.09, 0.2, "#FFFFFF", tex="Texture/goods/popcorn_tub")] +
         [sph(f"Pop{i}", (0.05 * math.sin(i * 2.4), 0.21 + 0.02 * (i % 3), 0.05 * math.cos(i * 2.4)), 0.035, "#FFF3C4") for i in range(9)],
         {"type": "CapsuleCollider", "radius": 0.09, "height": 0.26, "center": [0, 0.13, 0]})
    food("hotdog", [P("Bun", "capsule", (0, 0.04, 0), "#E9A55B", rot=(0, 0, 90), radius=0.05, height=0.3, scale=[1, 1, 1.2]),
                    P("Sausage", "capsule", (0, 0.075, 0), "#B5452F", rot=(0, 0, 90), radius=0.032, height=0.32),
                    P("Mustard", "capsule", (0, 0.105, 0), "#FFD60A", rot=(0, 0, 90), radius=0.01, height=0.24)],
         {"type": "CapsuleCollider", "radius": 0.06, "height": 0.32, "direction": "x", "center": [0, 0.06, 0]})
    food("hamburger", [sph("BunTop", (0, 0.085, 0), 0.11, "#E9A55B", scale=[1, 0.45, 1]),
                       cyl("Lettuce", (0, 0.075, 0), 0.115, 0.012, "#70C15A"), cyl("Patty", (0, 0.06, 0), 0.11, 0.025, "#6B3E26"),
                       cyl("Cheese", (0, 0.075, 0), 0.108, 0.006, "#FFC300", rot=(0, 45, 0)),
                       cyl("BunBottom", (0, 0.025, 0), 0.105, 0.05, "#E9A55B")] +
         [sph(f"Seed{i}", (0.06 * math.sin(i * 2.1), 0.125, 0.06 * math.cos(i * 2.1)), 0.008, "#FFF3C4") for i in range(3)],
         {"type": "BoxCollider", "size": [0.21, 0.13, 0.21], "center": [0, 0.065, 0]})
    food("shiitake", [sph("Cap", (0, 0.04, 0), 0.1, "#7F4F24", scale=[1, 0.35, 1], tex="Texture/goods/shiitake"),
                      cyl("Gills", (0, 0.03, 0), 0.095, 0.01, "#E9D8A6"), cyl("Stem", (0, 0.012, 0), 0.03, 0.024, "#F4E9D8")],
         {"type": "BoxCollider", "size": [0.19, 0.07, 0.19], "center": [0, 0.035, 0]})
    food("carrot", [cone("Root", (0, 0.03, 0), 0.04, 0.26, "#F77F00", rot=(0, 0, 90)),
                    cone("Leaf1", (0.15, 0.04, 0), 0.02, 0.1, "#52B788", rot=(0, 0, -70)),
                    cone("Leaf2", (0.15, 0.03, 0.02), 0.02, 0.09, "#52B788", rot=(30, 0, -100))],
         {"type": "CapsuleCollider", "radius": 0.035, "height": 0.28, "direction": "x", "center": [0, 0.03, 0]})
    food("corn", [P("Cob", "capsule", (0, 0.045, 0), "#FFD60A", rot=(0, 0, 90), radius=0.045, height=0.26, tex="Texture/goods/corn", tiling=[6, 1]),
                  sph("HuskL", (0.07, 0.045, 0.035), 0.08, "#95D5B2", scale=[1, 0.3, 0.35]), sph("HuskR", (0.07, 0.045, -0.035), 0.08, "#74C69D", scale=[1, 0.3, 0.35])],
         {"type": "CapsuleCollider", "radius": 0.045, "height": 0.26, "direction": "x", "center": [0, 0.045, 0]})
    food("tomato", [sph("Fruit", (0, 0.05, 0), 0.1, "#E63946", scale=[1, 0.55, 1]),
                    cyl("Stem", (0, 0.11, 0), 0.008, 0.03, "#2D6A4F")] +
         [sph(f"Sepal{i}", (0.025 * math.sin(i * 1.257), 0.104, 0.025 * math.cos(i * 1.257)), 0.022, "#40916C", scale=[0.4, 0.15, 1], rot=(0, math.degrees(i * 1.257), 0)) for i in range(5)],
         {"type": "BoxCollider", "size": [0.19, 0.11, 0.19], "center": [0, 0.055, 0]})
    # An orange pumpkin with a carved face, as on its card.
    food("pumpkin", [sph("Body", (0, 0.075, 0), 0.14, "#F28C28", scale=[1, 0.62, 1], tex="Texture/goods/kabocha"),
                     cyl("Stem", (0, 0.165, 0), 0.016, 0.045, "#5A7D2A"),
                     sph("Leaf", (0.03, 0.16, 0.02), 0.03, "#74A838", scale=[1, 0.25, 0.6], rot=(0, 30, 0)),
                     sph("EyeL", (-0.05, 0.125, -0.124), 0.024, "#1E1206", scale=[1, 0.8, 0.35]),
                     sph("EyeR", (0.05, 0.125, -0.124), 0.024, "#1E1206", scale=[1, 0.8, 0.35]),
                     box("Mouth", (0, 0.085, -0.13), (0.1, 0.02, 0.012), "#1E1206"),
                     box("ToothL", (-0.022, 0.092, -0.133), (0.016, 0.01, 0.012), "#F28C28"),
                     box("ToothR", (0.022, 0.078, -0.133), (0.016, 0.01, 0.012), "#F28C28")],
         {"type": "BoxCollider", "size": [0.27, 0.15, 0.27], "center": [0, 0.075, 0]})
    food("jelly", [cone("Jelly", (0, 0.07, 0), 0.1, 0.14, "#E63946", emission="#300000", scale=[1, 1, 1]),
                   cyl("Top", (0, 0.135, 0), 0.06, 0.01, "#F28482"), sph("Cream", (0, 0.15, 0), 0.03, "#FFFFFF"), sph("Cherry", (0, 0.18, 0), 0.018, "#9D0208"),
                   cyl("Plate", (0, 0.004, 0), 0.13, 0.008, "#FFFFFF")],
         {"type": "CapsuleCollider", "radius": 0.08, "height": 0.18, "center": [0, 0.09, 0]})
    candy = food_candy()
    food("candy", candy, {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": "x", "center": [0, 0.05, 0]})
    food("macaron", [cyl("ShellTop", (0, 0.065, 0), 0.08, 0.035, "#FFAFCC"), sph("DomeTop", (0, 0.082, 0), 0.08, "#FFAFCC", scale=[1, 0.18, 1]),
                     cyl("Filling", (0, 0.045, 0), 0.072, 0.02, "#FFF1F5"), cyl("ShellBottom", (0, 0.02, 0), 0.08, 0.04, "#FFAFCC"),
                     tor("Foot", (0, 0.04, 0), 0.078, 0.008, "#F7A1C4")],
         {"type": "BoxCollider", "size": [0.16, 0.09, 0.16], "center": [0, 0.045, 0]})
    food("cookie", [cyl("Cookie", (0, 0.015, 0), 0.1, 0.03, "#D9A066", tex="Texture/goods/cookie")],
         {"type": "BoxCollider", "size": [0.19, 0.03, 0.19], "center": [0, 0.015, 0]})
    food("shortcake", [box("Sponge", (0, 0.05, 0), (0.16, 0.1, 0.16), "#FFE8A3", tex="Texture/goods/cake_side"),
                       box("Cream", (0, 0.105, 0), (0.162, 0.02, 0.162), "#FFFFFF"),
                       sph("Whip", (0, 0.125, 0), 0.03, "#FFFFFF", scale=[1, 0.7, 1]), sph("Berry", (0, 0.155, 0), 0.028, "#E63946", scale=[1, 1.2, 1]),
                       cone("BerryLeaf", (0, 0.182, 0), 0.015, 0.01, "#52B788")],
         {"type": "BoxCollider", "size": [0.16, 0.17, 0.16], "center": [0, 0.085, 0]})
    T = "textures/goods/"
    tex(T + "cracker.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "noise", "scale": 16, "octaves": 2, "seed": 3, "color": "#8B5E34", "opacity": 0.4},
                             {"type": "dots", "color": "#6F4E37", "radius": 2, "spacing": 32, "opacity": 0.6}], 128)
    tex(T + "popcorn_tub.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#E63946", "width": 16, "period": 32, "direction": "vertical", "softness": 0.5}], 128)
    tex(T + "shiitake.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "noise", "scale": 8, "octaves": 3, "seed": 4, "contrast": 2, "color": "#3E2410", "opacity": 0.4},
                              {"type": "dots", "color": "#F4E9D8", "radius": 3, "spacing": 32, "stagger": True, "opacity": 0.7}], 128)
    tex(T + "corn.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#E0A800", "radius": 5, "spacing": 16, "softness": 2.5, "opacity": 0.0},
                          {"type": "grid", "color": "#E0A800", "cell": 16, "line": 2}], 64)
    # The pumpkin's ribs: darker bands on the body's colour.
    tex(T + "kabocha.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#B8860B", "width": 6, "period": 32, "direction": "vertical", "softness": 4, "opacity": 0.8}], 128)
    tex(T + "cookie.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "dots", "color": "#5E3C24", "radius": 5, "spacing": 40, "stagger": True},
                            {"type": "noise", "scale": 8, "octaves": 2, "seed": 6, "color": "#B5793F", "opacity": 0.3}], 128)
    tex(T + "cake_side.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#FFFFFF", "width": 10, "period": 128, "offset": 58, "softness": 1},
                               {"type": "dots", "color": "#E63946", "radius": 6, "spacing": 32, "opacity": 0.0},
                               {"type": "stripes", "color": "#FF8FAB", "width": 5, "period": 128, "offset": 64, "softness": 1}], 128)


def food_candy():
    return [node("child", children=[
        sph("Sweet", (0, 0.05, 0), 0.055, "#FF5D8F", scale=[1.15, 1, 1], tex="Texture/goods/candy_swirl"),
        cone("WrapL", (0.1, 0.05, 0), 0.05, 0.08, "#FFD6E0", rot=(0, 0, 90)),
        cone("WrapR", (-0.1, 0.05, 0), 0.05, 0.08, "#FFD6E0", rot=(0, 0, -90))])]


if __name__ == "__main__":
    goods_textures()
    tex("textures/goods/candy_swirl.json", [{"type": "solid", "color": "#FFFFFF"}, {"type": "stripes", "color": "#FFFFFF", "width": 10, "period": 32, "direction": "diagonal", "softness": 2, "opacity": 0.9}], 128)
    tables(), chairs(), beds(), others(), papers(), foods()
    print("goods written")
