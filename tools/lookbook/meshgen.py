"""Small mesh and prefab helpers for the asset generators: primitives merged into one
mesh with atlas UVs, transforms, and JSON writing."""
import json
import math
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write_json(rel, data):
    path = os.path.normpath(os.path.join(ASSETS, rel))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, separators=(",", ":") if _compact(data) else (", ", ": "), indent=None if _compact(data) else 1)
        f.write("\n")
    return path


def _compact(data):
    return len(json.dumps(data)) > 20000


# ---- 3x3 matrices as nested lists ----
def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def rot_x(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def euler(e):
    """The engine's Euler order: rotation = Y * X * Z."""
    return mat_mul(rot_y(e[1]), mat_mul(rot_x(e[0]), rot_z(e[2])))


def norm(v):
    l = math.sqrt(sum(x * x for x in v)) or 1.0
    return [x / l for x in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def align_y(n, twist=0.0):
    """A rotation taking +y to direction n."""
    n = norm(n)
    ref = [0, 0, 1] if abs(n[2]) < 0.9 else [1, 0, 0]
    x = norm(cross(n, ref))
    z = cross(x, n)
    m = [[x[0], n[0], z[0]], [x[1], n[1], z[1]], [x[2], n[2], z[2]]]
    return mat_mul(m, rot_y(twist))


# ---- unit primitives: lists of (position, normal) rings turned into triangles ----
def _grid(rows, cols, fn):
    verts, idx = [], []
    for r in range(rows + 1):
        for c in range(cols + 1):
            verts.append(tuple(fn(r / rows, c / cols)) + ((c / cols, r / rows),))
    w = cols + 1
    for r in range(rows):
        for c in range(cols):
            a, b = r * w + c, r * w + c + 1
            d, e = a + w, b + w
            idx += [a, d, b, b, d, e]
    return verts, idx


def unit_sphere(seg=20, rings=12):
    def f(v, u):
        phi, th = v * math.pi, u * 2 * math.pi
        n = [math.sin(phi) * math.sin(th), math.cos(phi), math.sin(phi) * math.cos(th)]
        return (n, n)
    return _grid(rings, seg, f)


def unit_cylinder(seg=20, cap=True):
    """Radius 1, height 1 centred on the origin along y."""
    verts, idx = _grid(1, seg, lambda v, u: ([math.sin(u * 2 * math.pi), 0.5 - v, math.cos(u * 2 * math.pi)],
                                             [math.sin(u * 2 * math.pi), 0, math.cos(u * 2 * math.pi)]))
    if cap:
        for y, ny in ((0.5, 1), (-0.5, -1)):
            base = len(verts)
            verts.append(([0, y, 0], [0, ny, 0]))
            for s in range(seg + 1):
                t = s / seg * 2 * math.pi
                verts.append(([math.sin(t), y, math.cos(t)], [0, ny, 0]))
            for s in range(seg):
                a, b = base + 1 + s, base + 2 + s
                idx += [base, a, b] if ny > 0 else [base, b, a]
    return verts, idx


def unit_cone(seg=20):
    """Radius 1 at y = -0.5, tip at y = 0.5."""
    k = 1 / math.sqrt(2)
    def f(v, u):
        t = u * 2 * math.pi
        r = v
        return ([math.sin(t) * r, 0.5 - v, math.cos(t) * r], [math.sin(t) * k, k, math.cos(t) * k])
    verts, idx = _grid(1, seg, f)
    base = len(verts)
    verts.append(([0, -0.5, 0], [0, -1, 0]))
    for s in range(seg + 1):
        t = s / seg * 2 * math.pi
        verts.append(([math.sin(t), -0.5, math.cos(t)], [0, -1, 0]))
    for s in range(seg):
        idx += [base, base + 2 + s, base + 1 + s]
    return verts, idx


def unit_torus(minor=0.25, seg=24, rings=10):
    """Major radius 1 in the xz plane."""
    def f(v, u):
        a, b = u * 2 * math.pi, v * 2 * math.pi
        c = [math.sin(a), 0, math.cos(a)]
        n = [c[0] * math.cos(b), math.sin(b), c[2] * math.cos(b)]
        return ([c[0] + n[0] * minor, n[1] * minor, c[2] + n[2] * minor], n)
    return _grid(rings, seg, f)


def unit_box():
    verts, idx = [], []
    for axis in range(3):
        for sgn in (1, -1):
            n = [0, 0, 0]
            n[axis] = sgn
            a, b = (axis + 1) % 3, (axis + 2) % 3
            base = len(verts)
            for i, j in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0, 0, 0]
                p[axis] = 0.5 * sgn
                p[a] = 0.5 * i
                p[b] = 0.5 * j
                verts.append((p, n))
            idx += [base, base + 1, base + 2, base, base + 2, base + 3] if sgn > 0 else [base, base + 2, base + 1, base, base + 3, base + 2]
    return verts, idx


class MeshBuilder:
    """Merges transformed primitives into one mesh; each part's UV is one atlas point."""

    def __init__(self):
        self.pos, self.nor, self.uv, self.idx = [], [], [], []

    def add(self, prim, uv, pos=(0, 0, 0), size=(1, 1, 1), rot=None, uvfn=None):
        verts, idx = prim
        m = rot if rot is not None else [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        base = len(self.pos)
        flip = size[0] * size[1] * size[2] < 0
        for vert in verts:
            p, n = vert[0], vert[1]
            param = vert[2] if len(vert) > 2 else (0, 0)
            q = mat_vec(m, [p[0] * size[0], p[1] * size[1], p[2] * size[2]])
            nn = norm(mat_vec(m, [n[0] / size[0], n[1] / size[1], n[2] / size[2]]))
            self.pos.append([q[0] + pos[0], q[1] + pos[1], q[2] + pos[2]])
            self.nor.append(nn)
            self.uv.append(list(uvfn(p, param)) if uvfn else list(uv))
        for k in range(0, len(idx), 3):
            t = idx[k:k + 3]
            self.idx += [base + t[0], base + t[2], base + t[1]] if flip else [base + i for i in t]

    def transformed(self, inv_rot, inv_pos, inv_scale):
        """A copy moved into a local frame: p' = inv_scale * inv_rot * (p - inv_pos)."""
        out = MeshBuilder()
        for p, n, uv in zip(self.pos, self.nor, self.uv):
            d = [p[0] - inv_pos[0], p[1] - inv_pos[1], p[2] - inv_pos[2]]
            q = mat_vec(inv_rot, d)
            out.pos.append([x * inv_scale for x in q])
            out.nor.append(mat_vec(inv_rot, n))
            out.uv.append(uv)
        out.idx = list(self.idx)
        return out

    def json(self):
        r = lambda v, k=3: (lambda x: int(x) if x == int(x) else x)(round(v, k))
        return {"positions": [r(x) for p in self.pos for x in p],
                "normals": [r(x, 2) for n in self.nor for x in n],
                "uvs": [r(x) for u in self.uv for x in u],
                "indices": self.idx}


# ---- prefab nodes ----
def node(name, components=None, children=None, position=None, rotation=None, scale=None, **extra):
    n = {"name": name}
    if position is not None:
        n["position"] = [round(x, 4) for x in position]
    if rotation is not None:
        n["rotation"] = [round(x, 3) for x in rotation]
    if scale is not None:
        n["scale"] = scale if isinstance(scale, (int, float)) else [round(x, 4) for x in scale]
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def renderer(mesh, color=None, texture=None, **mat):
    m = {}
    if color is not None:
        m["color"] = color
    if texture is not None:
        m["texture"] = texture
    m.update(mat)
    return {"type": "MeshRenderer", "mesh": mesh, "material": m}
