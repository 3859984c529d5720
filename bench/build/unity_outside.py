#!/usr/bin/env python3
"""Which sources of a unity build must stay out of its batches
(cmake/UnityBuild.cmake says why), found from ctags' view of each source:

  - a file-local name (anonymous namespace, static) that another source of
    the same library defines too;
  - a file-local function named as a global free function of a header, or
    as a namespaced one that another source of the library brings in with
    a using-declaration or directive;
  - a `using namespace`, or a macro defined and not undefined again.

    unity_outside.py SOURCES_LIST UNITY_CMAKE   lists what is missing from
                                                UNITY_CMAKE's list; exit 1 if any
    unity_outside.py SOURCES_LIST --list        every source to leave out, why

SOURCES_LIST is the file the build writes (unity-sources.txt in the build
folder): one line per library, its name, a tab, and its sources separated
by ";". A check, not a proof: it errs on the side of leaving a source out.
"""
import collections, glob, json, os, re, subprocess, sys


def tags(files):
    out = subprocess.run(["ctags", "-f", "-", "--output-format=json", "--fields=+{file}+K+s+z",
                          "--c++-kinds=+p-l", "--language-force=C++"] + files,
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag":
            yield tag


def header_functions(root):
    """Free functions of the project's headers (tests' own headers aside):
    {name: {(header, enclosing namespace or "")}}."""
    headers = [h for folder in ("app", "ktcam", "netsdk", "tracebook")
               for h in glob.glob(f"{root}/{folder}/**/*.h", recursive=True)
               if "/tests/" not in h and "/testsupport/" not in h]
    found = collections.defaultdict(set)
    for tag in tags(headers):
        if tag.get("kind") in ("function", "prototype") and tag.get("scopeKind", "namespace") == "namespace":
            found[tag["name"]].add((os.path.relpath(tag["path"], root), tag.get("scope", "")))
    return found


def outside(files, root, in_headers):
    """{source: [reasons]} for the sources of one library."""
    texts = {f: open(f, errors="replace").read() for f in files}
    why = collections.defaultdict(list)
    owners = collections.defaultdict(set)
    namespaced = []
    for tag in tags(files):
        f, name, kind = tag["path"], tag["name"], tag.get("kind")
        scope, scope_kind = tag.get("scope", ""), tag.get("scopeKind", "")
        if name.startswith("__anon") or kind in ("namespace", "prototype", "member", "parameter", "local"):
            continue
        if kind == "enumerator" and not scope.startswith("__anon"):
            continue
        if kind == "macro":
            if not re.search(r"#\s*undef\s+" + re.escape(name) + r"\b", texts[f]):
                why[f].append(f"macro {name} left defined")
            continue
        in_anonymous = scope.startswith("__anon") and "::" not in scope and scope_kind == "namespace"
        file_static = tag.get("file") is not None and not scope
        if not (in_anonymous or file_static):
            continue
        owners[name].add(f)
        if kind == "function":
            for header, namespace in in_headers.get(name, ()):
                if not namespace:
                    why[f].append(f"local {name}() beside the global one of {header}")
                else:
                    namespaced.append((f, name, namespace, header))
    for f, name, namespace, header in namespaced:
        brought = re.compile(r"using\s+(namespace\s+)?" + re.escape(namespace) + r"(::" + re.escape(name) + r")?\s*;")
        for other in files:
            if other != f and brought.search(texts[other]):
                why[f].append(f"local {name}() beside {namespace}::{name} ({header}), brought in by "
                              f"{os.path.relpath(other, root)}")
                break
    for f in files:
        for m in re.finditer(r"^\s*using\s+namespace\s+([\w:]+)\s*;", texts[f], re.M):
            why[f].append(f"using namespace {m.group(1)}")
    for name, defined_in in owners.items():
        if len(defined_in) > 1:
            for f in sorted(defined_in)[1:]:
                why[f].append(f"file-local {name} also in " + ", ".join(
                    os.path.relpath(o, root) for o in sorted(defined_in) if o != f))
    return why


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    libraries = {}
    with open(sys.argv[1]) as listing:
        for line in listing:
            name, _tab, sources = line.rstrip("\n").partition("\t")
            libraries[name] = sorted({s for s in sources.split(";") if s.endswith((".cpp", ".cc", ".cxx"))})
    in_headers = header_functions(root)
    needed = {}
    for name, files in libraries.items():
        for f, reasons in outside(files, root, in_headers).items():
            needed[os.path.relpath(f, root)] = reasons
    if sys.argv[2] == "--list":
        for f, reasons in sorted(needed.items()):
            print(f"{f}: {'; '.join(reasons)}")
        return 0
    listed = set(re.findall(r"[\w./-]+\.(?:cpp|cc|cxx)\b", open(sys.argv[2]).read()))
    missing = {f: r for f, r in needed.items() if f not in listed}
    for f, reasons in sorted(missing.items()):
        print(f"{f} must stay out of the unity batches ({'; '.join(reasons)}): add it to {sys.argv[2]}")
    print(f"{len(needed)} sources to leave out, {len(missing)} of them not listed")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
