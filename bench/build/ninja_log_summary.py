#!/usr/bin/env python3
"""Summarises a finished build from its .ninja_log and ninja's graph:
compile seconds summed, the longest steps and the critical path (the chain
of dependent steps whose durations add up to the most).

    ninja_log_summary.py BUILD_DIR [--top N]
"""
import collections, re, subprocess, sys


def read_log(build):
    """Last entry per output: {output: seconds}."""
    steps = {}
    with open(f"{build}/.ninja_log") as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _mtime, out, _hash = line.rstrip("\n").split("\t")
            steps[out] = (int(end) - int(start)) / 1000.0
    return steps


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
    steps = read_log(build)
    compiles = {o: s for o, s in steps.items() if o.endswith(".o") or o.endswith(".gch")}
    print(f"steps: {len(steps)}, compile steps: {len(compiles)}")
    print(f"compile seconds summed: {sum(compiles.values()):.0f} s; all steps summed: {sum(steps.values()):.0f} s")
    print(f"longest {top} steps:")
    for out, s in sorted(steps.items(), key=lambda kv: -kv[1])[:top]:
        print(f"  {s:7.1f} s  {out}")
    length, chain = critical_path(build, steps)
    print(f"critical path: {length:.0f} s over {len(chain)} steps")
    for out in chain[-top:]:
        print(f"  {steps[out]:7.1f} s  {out}")


if __name__ == "__main__":
    main()
