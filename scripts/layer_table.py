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

# Member functions defined by a part above their class's part, by name, and
# why they stay members there (scripts/check-links fails on any other, and on
# a name listed here that no longer is one). The work a higher part does on a
# class is a free function of that part; these are what cannot be: a virtual
# the lower part calls through its base, or a member that works on the
# class's own state.
_READERS = ("a CKT_Member_Line virtual the core calls through the base; the analysis part reads the force "
            "and rebar files")
_BUILDING_RECORD = "a record virtual that reading and saving call through the base"
_BUILDING_STATE = ("the building's model file read and taken over: it works on the building's own lists and "
                   "owned parts, which the class keeps to itself")
_TYPED_CONTROLLER = ("the building's typed controller: the cast needs the drawing part's classes, the core "
                     "holds the controller as a CKT_Structure")
MEMBERS_ABOVE = {
    **{f"{cls}::{member}": _READERS for cls, members in {
        "CKT_Beam": ("Read_Etabs6_Forces", "Read_QUBEX_Forces", "Read_Etabs8_Forces"),
        "CKT_Column": ("Read_Etabs6_Forces", "Read_QUBEX_Forces", "Read_Etabs8_Forces"),
        "CKT_Beam_RC_Union": ("Read_Etabs6_Forces", "Read_QUBEX_Forces", "Read_Etabs8_Forces", "can_read_rebars",
                              "read_rebars_ETABS6", "read_rebars_QUBEX", "read_rebars_ETABS7", "read_rebars_ETABS8",
                              "read_rebars_ETABS9", "read_rebars_ETABS2013"),
        "CKT_Beam_RC": ("read_rebars_ETABS6", "read_rebars_QUBEX", "read_rebars_ETABS7", "read_rebars_ETABS8",
                        "read_rebars_ETABS9", "read_rebars_ETABS2013"),
        "CKT_Column_RC": ("read_rebars_ETABS6", "read_rebars_QUBEX", "read_rebars_ETABS8", "read_rebars_ETABS9",
                          "read_rebars_ETABS2013"),
    }.items() for member in members},
    "CKT_Building::Serialize": _BUILDING_RECORD,
    "CKT_Building::write_talm": _BUILDING_RECORD,
    "CKT_Building::read_talm": _BUILDING_RECORD,
    "CKT_Building::load_file": _BUILDING_STATE,
    "CKT_Building::read_binary_file": _BUILDING_STATE,
    "CKT_Building::read_text_file": _BUILDING_STATE,
    "CKT_Building::clear_model": _BUILDING_STATE,
    "CKT_Building::take_over_model": _BUILDING_STATE,
    "CKT_Model::get_DrawCtl_Beam": _TYPED_CONTROLLER,
    "CKT_Model::get_DrawCtl_Column": _TYPED_CONTROLLER,
}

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
