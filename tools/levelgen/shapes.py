"""Small builders shared by the bikes, the levels and the screens."""


def vis(name, mesh, pos, scale, color, rot=None, tex=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [dict({"type": "MeshRenderer", "mesh": mesh, "color": color}, **({"mainTexture": tex} if tex else {}))]}
    if rot: o["rotation"] = rot
    return o
