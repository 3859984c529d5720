#!/usr/bin/env python3
"""Lists the member functions, slots and signals declared in the program's
and the plug-in's headers that no production code calls, connects or emits.

A name counts as used when it appears in a production source (app/ and
tracebook/ outside tests/ and testsupport/, plus plugin-api/) anywhere but
its own declarations and definitions (by name: a name that several classes
declare is used when any use of it stands anywhere): a call, a member-function pointer in
connect(), a SIGNAL()/SLOT() text, a table of names. Slots named
on_<object>_<signal> count as used when some form names <object> (Qt's
connectSlotsByName): in a .ui file, in a quoted name, through a macro that
names an object after its argument (#member), or at run time ("box_%1", or
"Zoom" + number + "_Btn", for any number). Overrides are reached through their base and are left
out; so are constructors, destructors and operators.

Uses: scripts/uncalled-members.py [--root DIR] [--all]
Prints one line per name, "path:line Class::name (kind)", and a count last.
Needs Universal Ctags (Debian: universal-ctags).
"""
import argparse
import json
import os
import re
import subprocess
import sys
from collections import Counter, defaultdict

PRODUCTION_ROOTS = ("app", "tracebook", "plugin-api")
SKIP_PARTS = ("/tests/", "/testsupport/", "/resources/")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".def", ".ui", ".inc")
KINDS = {"prototype", "function", "signal", "slot"}
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def production_files(root):
    for top in PRODUCTION_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(folder, root) + "/"
            if any(part in "/" + rel for part in SKIP_PARTS):
                continue
            for name in files:
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(rel, name)


def ctags_members(root, headers):
    cmd = ["ctags", "--output-format=json", "--language-force=C++", "--c++-kinds=+p",
           "--fields=+nKsSt", "--extras=-F", "-f", "-"] + headers
    out = subprocess.run(cmd, cwd=root, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        try:
            tag = json.loads(line)
        except json.JSONDecodeError:
            continue
        if tag.get("_type") != "tag" or tag.get("kind") not in KINDS:
            continue
        if tag.get("scopeKind") not in ("class", "struct"):
            continue
        yield tag


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--all", action="store_true", help="also list names used only once outside their class")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    files = sorted(production_files(root))
    headers = [f for f in files if f.endswith((".h", ".hpp"))]
    texts = {}
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
            texts[f] = fh.read()

    # Every identifier of production code with how often it stands there.
    counts = Counter()
    for text in texts.values():
        counts.update(IDENT.findall(text))
    # Object names a form or a widget gives (connectSlotsByName's side).
    object_names = set()
    for f, text in texts.items():
        object_names.update(re.findall(r'<widget[^>]*name="([A-Za-z0-9_]+)"', text))
        object_names.update(re.findall(r'setObjectName\(\s*(?:QStringLiteral|QLatin1String)?\(?\s*"([A-Za-z0-9_]+)"', text))
        object_names.update(re.findall(r'"([A-Za-z][A-Za-z0-9_]*_(?:[A-Za-z0-9]+))"', text))
    # Names made at run time: "spinBox_%1" with an argument, or a prefix and
    # a suffix around a number ("Zoom" + number + "_Btn"), stand for the name
    # with digits in their place.
    name_patterns = []
    for text in texts.values():
        for stem in re.findall(r'"([A-Za-z]\w*)%\d"', text):
            name_patterns.append(re.compile(re.escape(stem) + r"\d+$"))
        for head, tail in re.findall(r'"([A-Za-z]\w*)"\s*\+[^";\n]*\+\s*"(\w+)"', text):
            name_patterns.append(re.compile(re.escape(head) + r"\d+" + re.escape(tail) + "$"))
    # Macros that give an object the name of their argument (#member).
    for text in texts.values():
        for macro, params, body in re.findall(r"#define\s+(\w+)\(([^)]*)\)(.*)", text):
            names = [q.strip() for q in params.split(",")]
            for index, param in enumerate(names):
                if param and param != "..." and re.search(r"(?<!#)#" + re.escape(param) + r"\b", body):
                    for t in texts.values():
                        for call in re.findall(r"\b" + re.escape(macro) + r"\(([^()]*)", t):
                            parts = [a.strip() for a in call.split(",")]
                            if index < len(parts):
                                object_names.add(parts[index].split(".")[-1].split("->")[-1])

    # ctags names a Qt slot or signal twice (as prototype and as slot or
    # signal): one standing per place.
    declared = defaultdict(list)
    seen = set()
    for tag in ctags_members(root, headers):
        place = (tag["path"], tag.get("line"))
        if place in seen:
            continue
        seen.add(place)
        name = tag["name"]
        scope = tag.get("scope", "").split("::")[-1]
        pattern = tag.get("pattern", "")
        if name == scope or name.startswith("~") or name.startswith("operator"):
            continue
        if re.search(r"\boverride\b|\bfinal\b", pattern):
            continue
        declared[name].append(tag)

    # A name's own standings: each declaration, plus each out-of-line
    # definition "Class::name(" in the sources. A definition starts its line;
    # an indented "Class::name(" or one after "=", "(" or "return" is a
    # qualified call (a static member's) and counts as a use.
    definitions = Counter()
    definition = re.compile(
        r"^(?![ \t])(?!return\b)[^\n;=(]*?\b([A-Za-z_]\w*)\s*::\s*([A-Za-z_]\w*)\s*\(", re.M)
    for text in texts.values():
        definitions.update(definition.findall(text))
    own = Counter()
    for name, tags in declared.items():
        own[name] += len(tags)
        for scope in {t.get("scope", "").split("::")[-1] for t in tags}:
            own[name] += definitions[(scope, name)]

    rows = []
    for name, tags in sorted(declared.items()):
        uses = counts[name] - own[name]
        if uses > (1 if args.all else 0):
            continue
        m = re.match(r"on_(.+)_([A-Za-z]+)$", name)
        if m and (m.group(1) in object_names or any(p.match(m.group(1)) for p in name_patterns)):
            continue
        for tag in tags:
            rows.append("%s:%s %s::%s (%s)" % (tag["path"], tag.get("line", "?"),
                                               tag.get("scope", "?"), name, tag["kind"]))
    for row in sorted(set(rows)):
        print(row)
    print("%d declared members with no production caller" % len(set(rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
