"""Writes models as one glTF 2.0 file with its buffer embedded (a base64 data URI): one mesh
per model, one triangle primitive per material. A material's `extras.tint` (0 to 1) says how much
the colour of the object drawing the mesh tints it; 0 keeps the material's own colour."""
import base64
import json
import struct


def write(path, models, materials):
    """`models`: list of geometry.Model; `materials`: {name: ([r, g, b, a], tint)}."""
    blob = bytearray()
    views, accessors, meshes = [], [], []
    names = sorted({m for model in models for m in model.parts})
    index_of = {name: i for i, name in enumerate(names)}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for model in models:
        primitives = []
        for material in sorted(model.parts):
            part = model.parts[material]
            pos = b"".join(struct.pack("<3f", *p) for p in part.positions)
            nor = b"".join(struct.pack("<3f", *n) for n in part.normals)
            idx = b"".join(struct.pack("<I", i) for i in part.indices)
            lo = [min(p[k] for p in part.positions) for k in range(3)]
            hi = [max(p[k] for p in part.positions) for k in range(3)]
            accessors.append({"bufferView": view(pos, 34962), "componentType": 5126,
                              "count": len(part.positions), "type": "VEC3",
                              "min": [round(v, 6) for v in lo], "max": [round(v, 6) for v in hi]})
            accessors.append({"bufferView": view(nor, 34962), "componentType": 5126,
                              "count": len(part.normals), "type": "VEC3"})
            accessors.append({"bufferView": view(idx, 34963), "componentType": 5125,
                              "count": len(part.indices), "type": "SCALAR"})
            n = len(accessors)
            primitives.append({"attributes": {"POSITION": n - 3, "NORMAL": n - 2}, "indices": n - 1,
                               "material": index_of[material], "mode": 4})
        meshes.append({"name": model.name, "primitives": primitives})

    doc = {
        "asset": {"version": "2.0", "generator": "catbox scripts/models/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(models)))}],
        "nodes": [{"name": m.name, "mesh": i} for i, m in enumerate(models)],
        "meshes": meshes,
        "materials": [{"name": name,
                       "pbrMetallicRoughness": {"baseColorFactor": materials[name][0],
                                                "metallicFactor": 0.0, "roughnessFactor": 0.8},
                       "extras": {"tint": materials[name][1]}} for name in names],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
    }
    with open(path, "w") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")
