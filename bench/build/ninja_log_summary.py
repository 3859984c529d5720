#!/usr/bin/env python3
"""Summarises a finished build from its .ninja_log and ninja's graph:
compile seconds summed, the longest steps and the critical path (the chain
of dependent steps whose durations add up to the most). A unity build's
batch (CMake's Unity/unity_N_cxx.cxx) is one compile step of its kind; the
summary says how many sources the batches hold.

    ninja_log_summary.py BUILD_DIR [--top N]
"""
import collections, re, subprocess, sys


def read_log(build):
    """Last entry per output: {output: (seconds, command)}. A command with
    several outputs has one line per output, all with its start, end and
    hash: (start, end, hash) names the command, so that it is summed once."""
    steps = {}
    with open(f"{build}/.ninja_log") as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _mtime, out, cmd_hash = line.rstrip("\n").split("\t")
            steps[out] = ((int(end) - int(start)) / 1000.0, (start, end, cmd_hash))
    return steps


def summed(steps):
    """Seconds of the commands behind `steps`, each command once."""
    return sum({command: seconds for seconds, command in steps.values()}.values())


def kind_of(out):
    """Which kind of step made `out`: compiles of tests' and of the program's
    own sources, compiles of moc output, precompiled headers, moc/uic runs,
    links of test executables, links of the rest, and the rest."""
    name = out.rsplit("/", 1)[-1]
    if out.endswith(".gch"):
        return "precompiled headers"
    if out.endswith(".o"):
        if "_autogen/" in out or name.startswith("mocs_compilation") or name.startswith("qrc_"):
            return "compile: moc and resource output"
        if "_test_" in out or "/tests/" in out or "test_pch" in out:
            return "compile: tests"
        return "compile: program"
    if "_autogen" in out:
        return "moc and uic runs"
    if out.startswith("tests/") and "." not in name:
        return "link: test executables"
    if re.search(r"\.(so|a)(\.[0-9.]+)?$", name) or (out.startswith("bin/") and "." not in name):
        return "link: program, libraries, tools"
    return "other (icons, documents, copies)"


def by_kind(logged):
    """Commands and seconds per kind of step, each command once."""
    commands = {}
    for out, (seconds, command) in logged.items():
        commands.setdefault(command, (seconds, kind_of(out)))
    kinds = collections.defaultdict(lambda: [0, 0.0])
    for seconds, kind in commands.values():
        kinds[kind][0] += 1
        kinds[kind][1] += seconds
    return kinds


def critical_path(build, steps):
    """Longest chain of steps through ninja's graph, weighted by duration."""
    dot = subprocess.run(["ninja", "-C", build, "-t", "graph", "all"], capture_output=True,
                         text=True, check=True).stdout
    label, into, edge_out = {}, collections.defaultdict(list), collections.defaultdict(list)
    for line in dot.splitlines():
        m = re.match(r'"(0x[0-9a-f]+)" \[label="([^"]*)"', line)
        if m:
            label[m.group(1)] = m.group(2)
            continue
        m = re.match(r'"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"', line)
        if m:
            into[m.group(2)].append(m.group(1))
    # A file node's inputs are the edges (rules) pointing at it, whose inputs
    # are files again; steps are named by their output files.
    memo = {}

    def longest(node, depth=0):
        if node in memo:
            return memo[node]
        best, chain = 0.0, []
        for src in into.get(node, []):
            length, sub = longest(src, depth + 1)
            if length > best:
                best, chain = length, sub
        own = steps.get(label.get(node, ""), 0.0)
        memo[node] = (best + own, chain + ([label[node]] if own > 0 else []))
        return memo[node]

    sys.setrecursionlimit(100000)
    best = max((longest(n) for n in label), key=lambda r: r[0], default=(0.0, []))
    return best


def main():
    build = sys.argv[1]
    top = int(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else 10
    logged = read_log(build)
    compiles = {o: v for o, v in logged.items() if o.endswith(".o") or o.endswith(".gch")}
    commands = {c for _s, c in logged.values()}
    print(f"steps: {len(commands)} ({len(logged)} outputs), compile steps: {len(compiles)}")
    print(f"compile seconds summed: {summed(compiles):.0f} s; all steps summed: {summed(logged):.0f} s")
    batches = [o for o in compiles if "/Unity/unity_" in o]
    if batches:
        held = 0
        for out in batches:
            source = f"{build}/{out[:-len('.o')]}"
            try:
                with open(source) as batch:
                    held += sum(1 for line in batch if line.startswith("#include"))
            except OSError:
                pass
        print(f"unity batches: {len(batches)} compile steps holding {held} sources")
    print("steps by kind (commands, seconds summed):")
    for kind, (count, seconds) in sorted(by_kind(logged).items(), key=lambda kv: -kv[1][1]):
        print(f"  {seconds:8.0f} s  {count:5d}  {kind}")
    print(f"longest {top} steps:")
    longest = {}
    for out, (s, c) in logged.items():
        longest.setdefault(c, (s, out))
    for s, out in sorted(longest.values(), key=lambda v: -v[0])[:top]:
        print(f"  {s:7.1f} s  {out}")
    steps = {o: s for o, (s, _c) in logged.items()}
    length, chain = critical_path(build, steps)
    print(f"critical path: {length:.0f} s over {len(chain)} steps")
    for out in chain[-top:]:
        print(f"  {steps[out]:7.1f} s  {out}")


if __name__ == "__main__":
    main()
