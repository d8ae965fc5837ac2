"""The layers, the structure library's parts and the plug-ins: one table for
the checks that hold the code to them (scripts/check-layers over includes,
scripts/check-links over the built objects).

The layers, lowest first: platform; ushear; structure; commands and plugins;
app and tools. Code may use its own layer or a lower one. Inside structure/
the parts are ordered the same way (PARTS). The plug-ins (PLUGINS) share a
layer and none uses another. Tests, benchmarks and the fuzz targets may use
anything and are not placed.
"""
import os
import re

# Folder prefix -> (layer, part). The longest matching prefix wins.
LAYERS = {
    "platform": (0, 0),
    "ushear": (1, 0),
    "structure": (2, 0),
    "commands": (3, 0),
    "plugins": (3, 0),
    "app": (4, 0),
    "tools": (4, 0),
}
# The parts of the structure library, lowest first.
PARTS = [
    ["structure/model", "structure/members", "structure/beams", "structure/frames"],
    ["structure/files"],
    ["structure/analysis", "structure/import"],
    ["structure/design"],
    ["structure/drawing"],
    ["structure/checks"],
    # KTDLL_Material, a library of its own on the model: nothing below uses it.
    ["structure/material"],
]
# The plug-ins: each folder matching a pattern ("*" one folder name) is one
# plug-in module. A folder whose objects are linked into another plug-in
# belongs to that plug-in (PLUGIN_OF).
PLUGINS = ["commands/*", "plugins/drawing_export", "plugins/shop_drawing", "plugins/material", "plugins/small/*"]
PLUGIN_OF = {
    # talm's inspection commands, linked into the import plug-in.
    "commands/inspect": "commands/import",
}
# The layers that use no Qt: everything below the programs.
NO_QT = ["platform", "ushear", "structure", "commands", "plugins"]
# Where Qt is used below the programs on purpose: folder -> why. Empty: the
# desktop program (app/) holds every Qt include and call.
QT_ALLOWED = {}

UNCHECKED = ("tests", "bench", "build", "out", "examples", "docs", "scripts", ".git")
SOURCE = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'\s*#\s*include\s*[<"]([^">]+)[">]')
# A Qt header: <QString>, <QtCore/QObject>, <QtWidgets>.
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*(/.*)?|Q[A-Z][A-Za-z0-9]*(\.h)?)$")


def _under(rel, folder):
    return rel == folder or rel.startswith(folder + "/")


def place(rel):
    """(layer, part) of a file at rel (relative to the root), or None when it
    is not checked."""
    prefixes = [p for p in LAYERS if _under(rel, p)]
    if not prefixes:
        return None
    layer = LAYERS[max(prefixes, key=len)]
    for rank, folders in enumerate(PARTS):
        for folder in folders:
            if _under(rel, folder):
                return (layer[0], rank)
    return layer


def part_name(where):
    """A readable name of a (layer, part) place."""
    names = {0: "platform", 1: "ushear", 2: "structure", 3: "commands", 4: "programs"}
    if where[0] == 2:
        return "structure/" + ("core", "files", "analysis", "design", "drawing", "checks", "material")[where[1]]
    return names[where[0]]


def plugin(rel):
    """The plug-in folder a file at rel belongs to, or None."""
    for folder, owner in PLUGIN_OF.items():
        if _under(rel, folder):
            return owner
    parts = rel.split("/")
    for pattern in PLUGINS:
        words = pattern.split("/")
        if len(parts) > len(words) and all(w == "*" or w == p for w, p in zip(words, parts)):
            return "/".join(parts[: len(words)])
    return None


def qt_checked(rel):
    """True when the file at rel must use no Qt."""
    return any(_under(rel, f) for f in NO_QT) and not any(_under(rel, f) for f in QT_ALLOWED)


def sources(root):
    """Every checked source file under root, relative to it, sorted."""
    found = []
    for folder, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(folder, root)
        if rel_dir != "." and rel_dir.split("/", 1)[0].startswith(UNCHECKED):
            dirs[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE):
                found.append(os.path.normpath(os.path.join(rel_dir, name)))
    return sorted(found)
