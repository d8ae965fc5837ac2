#!/usr/bin/python3
"""The layer checks (scripts/check-layers over includes, scripts/check-links
over built objects) on a small tree written and compiled here, whose calls
up, across the plug-ins and into Qt, and members defined above their class's
part, are known by construction.

    layer_checks_test.py SCRIPTS
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPTS = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


# Every file of the tree: a lower part calling up, a base whose virtual a
# higher part defines (the documented way), a plug-in calling another, the
# inspection commands the import plug-in links in, Qt below the programs,
# and calls that go the right way.
BAD = {
    # platform calls what only the structure defines: a call up.
    "platform/low/low.cpp": '#include "model.h"\nint low() { return structure_thing(); }\n',
    "structure/model/model.h": "struct Base {\n  virtual ~Base();\n  virtual int read();\n  int own();\n};\n"
                               "int structure_thing();\nint drawn();\n",
    "structure/model/model.cpp": '#include "model.h"\nBase::~Base() {}\nint Base::own() { return 1; }\n'
                                 "int structure_thing() { return 2; }\n",
    # Base::read is defined by the analysis part: the vtable of model.cpp
    # names it, counted apart.
    "structure/analysis/read.cpp": '#include "model.h"\nint Base::read() { return 3; }\n',
    # The design part calls what only the drawing part defines: a call up.
    "structure/design/run.cpp": '#include "model.h"\nint run() { return drawn(); }\n',
    "structure/drawing/draw.cpp": '#include "model.h"\nint drawn() { Base b; return b.own() + structure_thing(); }\n',
    # One plug-in calls and includes another: across.
    "commands/one/one.h": "int one();\n",
    "commands/one/one.cpp": '#include "one.h"\nint one() { return 1; }\n',
    "commands/two/two.cpp": '#include "one.h"\nint two() { return one(); }\n',
    # The import plug-in links the inspection commands in: allowed.
    "commands/inspect/inspect.h": "int inspect();\n",
    "commands/inspect/inspect.cpp": '#include "inspect.h"\nint inspect() { return 4; }\n',
    "commands/import/import.cpp": '#include "inspect.h"\nint import_() { return inspect(); }\n',
    # Qt below the programs: a header and a symbol.
    "platform/ui/ui.cpp": "#include <QString>\n",
    "platform/ui/qt_call.cpp": "class QString { public: QString(const char*); };\n"
                               'void show() { QString s("x"); }\n',
    # The programs may call anything.
    "app/app.cpp": '#include "model.h"\nint main() { return drawn(); }\n',
}
GOOD_ONLY = ["structure/model/model.h", "structure/model/model.cpp", "structure/analysis/read.cpp",
             "structure/drawing/draw.cpp", "commands/inspect/inspect.h", "commands/inspect/inspect.cpp",
             "commands/import/import.cpp", "commands/one/one.h", "commands/one/one.cpp", "app/app.cpp"]


def make_tree(root, files):
    """Writes files under root, compiles each source into root/build and
    writes the build's compile_commands.json."""
    folders = sorted({os.path.dirname(os.path.join(root, f)) for f in files})
    entries = []
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    build = os.path.join(root, "build")
    for rel in files:
        if not rel.endswith(".cpp") or rel == "platform/ui/ui.cpp":
            continue
        obj = os.path.join("objects", rel + ".o")
        os.makedirs(os.path.dirname(os.path.join(build, obj)), exist_ok=True)
        command = ["c++", "-std=c++20", "-c", os.path.join(root, rel), "-o", obj]
        command[3:3] = [a for folder in folders for a in ("-I", folder)]
        subprocess.run(command, cwd=build, check=True)
        entries.append({"directory": build, "command": " ".join(command), "file": os.path.join(root, rel)})
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f)
    return build


def run(script, *args, scripts=SCRIPTS):
    done = subprocess.run([sys.executable, os.path.join(scripts, script), *args], capture_output=True, text=True)
    return done.returncode, done.stdout


def scripts_listing(folder, members):
    """A copy of the checks in folder whose table lists members (name ->
    reason) as defined above their class's part on purpose."""
    for name in ("check-links", "layer_table.py"):
        shutil.copy(os.path.join(SCRIPTS, name), folder)
    with open(os.path.join(folder, "layer_table.py"), "a", encoding="utf-8") as f:
        f.write(f"\nMEMBERS_ABOVE = {members!r}\n")
    return folder


with tempfile.TemporaryDirectory() as root:
    build = make_tree(root, BAD)
    code, out = run("check-links", root, build)
    print(out)
    check(code == 1, "check-links fails on the calls up")
    check("call up: platform -> structure/core: structure_thing()  (platform/low/low.cpp)" in out,
          "platform calling the structure")
    check("call up: structure/design -> structure/drawing: drawn()  (structure/design/run.cpp)" in out,
          "the design part calling the drawing part")
    check("calls up the layers: 2" in out, "two calls up, the program's call and the drawing's call down not")
    check("vtable or typeinfo up: structure/core -> structure/analysis: Base::read()  (structure/model/model.cpp)"
          in out, "the virtual the analysis part defines, counted apart")
    check("vtable and typeinfo references up (the documented way, not failed): 1" in out, "one vtable slot up")
    check("call into another plug-in: commands/two -> commands/one: one()  (commands/two/two.cpp)" in out,
          "one plug-in calling another")
    check("calls into another plug-in: 1" in out, "the inspection commands count as the import plug-in's")
    check("Qt below the programs: QString::QString(char const*)  (platform/ui/qt_call.cpp)" in out,
          "a Qt symbol below the programs")
    check("member defined above its class: structure/core -> structure/analysis: Base::read  "
          "(structure/analysis/read.cpp)" in out, "the analysis part defining a member of a core class")
    check("members defined above their class's part: 1 (listed with their reason: 0)" in out,
          "the core's own member and the drawing's free function pass")

    code, out = run("check-layers", root)
    print(out)
    check(code == 1, "check-layers fails")
    check("commands/two/two.cpp:1: includes commands/one/one.h, of another plug-in" in out,
          "an include of another plug-in")
    check("platform/low/low.cpp:1: includes structure/model/model.h, a higher layer" in out, "an include up")
    check("includes of a higher layer: 1" in out, "the drawing's and the program's includes down pass")
    check("includes of another plug-in: 1" in out, "the import plug-in's include of the inspection commands allowed")
    check("platform/ui/ui.cpp:1: includes the Qt header QString below the programs" in out, "a Qt header")

with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as listed:
    build = make_tree(root, {f: BAD[f] for f in GOOD_ONLY})
    code, out = run("check-links", root, build)
    print(out)
    check(code == 1 and "members defined above their class's part: 1 (listed with their reason: 0)" in out,
          "the virtual the analysis part defines is a member above its class's part until it is listed")
    code, out = run("check-links", root, build, scripts=scripts_listing(listed, {"Base::read": "called via Base"}))
    print(out)
    check(code == 0, "check-links passes a tree that only calls down (a vtable slot up apart, its member listed)")
    check("vtable and typeinfo references up (the documented way, not failed): 1" in out, "the slot still counted")
    check("members defined above their class's part: 0 (listed with their reason: 1)" in out, "the listed member")
    code, out = run("check-links", root, build,
                    scripts=scripts_listing(listed, {"Base::read": "called via Base", "Base::own": "stale"}))
    check(code == 1 and "listed in MEMBERS_ABOVE but defined where its class is (or not at all): Base::own" in out,
          "a listed member defined in its class's part is no exception")
    code, out = run("check-layers", root)
    check(code == 0, "check-layers passes the same tree")

with tempfile.TemporaryDirectory() as root:
    os.makedirs(os.path.join(root, "build"))
    with open(os.path.join(root, "build", "compile_commands.json"), "w", encoding="utf-8") as f:
        f.write("[]")
    code, out = run("check-links", root, os.path.join(root, "build"))
    check(code == 1 and "nothing checked" in out, "a build without the structure's objects is no pass")

print("failures:", len(failures))
sys.exit(1 if failures else 0)
