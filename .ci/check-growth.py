#!/usr/bin/env python3
"""Fails where ten times a benchmark's input costs more than about fifteen times.

Reads Google Benchmark's JSON (--benchmark_format=json) from the files named, or runs the
benchmark programs named with --run (each with the arguments after --), and pairs the runs of one
benchmark whose arguments are equal but one, which is ten times larger ("BM_Load/0/1000" with
"BM_Load/0/10000"; named arguments as "rows:1000" alike). Each pair compares its real and CPU time
per iteration, every counter that is a time ("print_s", "layout_ms", "seconds"...) and every
counter of peak memory ("peak_MB", "process_peak_rss_MB"...). Counters per item ("us_per_item",
"time_per_page_us") are already divided by the input and are left out. A time below --floor-ms at
the larger size is too short to tell a cost from noise and is not judged, nor a peak under a
megabyte at the smaller size.

Exit status 1 names each case and measure that grew more than --limit times; 0 when none did.
"""
import argparse
import json
import re
import subprocess
import sys
import tempfile

ATTRIBUTES = {"iterations", "repeats", "threads", "min_time", "min_warmup_time", "real_time",
              "manual_time", "process_time"}
TIME_SUFFIXES = {"_s": 1.0, "_ms": 1e-3, "_us": 1e-6, "_ns": 1e-9}
TIME_NAMES = {"s": 1.0, "seconds": 1.0, "ms": 1e-3}
UNIT_SECONDS = {"s": 1.0, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}
ARGUMENT = re.compile(r"^(?:([A-Za-z_][A-Za-z0-9_]*):)?(-?\d+)$")


def split_name(name):
    """(family, arguments): arguments as (label, value) pairs; None for a name of other parts."""
    parts = name.split("/")
    arguments = []
    for part in parts[1:]:
        key = part.split(":", 1)[0]
        if key in ATTRIBUTES:
            continue
        match = ARGUMENT.match(part)
        if not match:
            return parts[0], None  # a text argument ("BM_File/xlsx"): no size to compare
        arguments.append((match.group(1) or "", int(match.group(2))))
    return parts[0], tuple(arguments)


def measures(run):
    """The costs of one run, name -> value in seconds (times) or in the counter's unit (memory)."""
    unit = UNIT_SECONDS.get(run.get("time_unit", "ns"), 1e-9)
    result = {"real_time": ("time", run["real_time"] * unit),
              "cpu_time": ("time", run["cpu_time"] * unit)}
    for key, value in run.items():
        if not isinstance(value, (int, float)) or key in result:
            continue
        lower = key.lower()
        if "per" in lower.split("_") or "over" in lower.split("_") or "share" in lower:
            continue
        if "peak" in lower:
            scale = 1e-6 if lower.endswith(("_bytes", "_b")) else 1e-3 if lower.endswith("_kb") else 1.0
            result[key] = ("memory", float(value) * scale)  # in MB
            continue
        scale = TIME_NAMES.get(lower)
        for suffix, factor in TIME_SUFFIXES.items():
            if scale is None and lower.endswith(suffix):
                scale = factor
        if scale is not None:
            result[key] = ("time", float(value) * scale)
    return result


def pairs(runs):
    """(small, large) runs of one benchmark whose arguments differ only in one, ten times larger."""
    by_family = {}
    for run in runs:
        family, arguments = split_name(run.get("run_name", run["name"]))
        if arguments:
            by_family.setdefault(family, []).append((arguments, run))
    unpaired = []
    found = []
    for family, members in by_family.items():
        paired = False
        for small_args, small in members:
            for large_args, large in members:
                if len(small_args) != len(large_args):
                    continue
                differing = [i for i, (a, b) in enumerate(zip(small_args, large_args)) if a != b]
                if len(differing) != 1:
                    continue
                a, b = small_args[differing[0]], large_args[differing[0]]
                if a[0] == b[0] and a[1] > 0 and b[1] == 10 * a[1]:
                    found.append((small, large))
                    paired = True
        if not paired and len(members) > 1:
            unpaired.append(family)
    return found, unpaired


def best(first, others):
    """The measures of a run, each the least of that run and its runs again (a busy machine adds)."""
    result = measures(first)
    for other in others:
        for key, (kind, value) in measures(other).items():
            if key in result:
                result[key] = (kind, min(result[key][1], value))
    return result


def judge(runs, limit, floor_seconds, again=None):
    """again(names) runs the named cases once more and answers their runs, or None."""
    failures = []
    checked = 0
    found, unpaired = pairs(runs)
    for small, large in found:
        checked += 1
        grown = grown_measures(measures(small), measures(large), limit, floor_seconds)
        # A case whose first run grew too fast runs twice more: one slow run is not a cost.
        names = [small.get("run_name", small["name"]), large.get("run_name", large["name"])]
        repeats = {name: [] for name in names}
        for _ in range(2 if grown and again else 0):
            for run in again(names):
                repeats.setdefault(run.get("run_name", run["name"]), []).append(run)
            grown = grown_measures(best(small, repeats[names[0]]), best(large, repeats[names[1]]), limit,
                                   floor_seconds)
            if not grown:
                break
        for key, ratio, small_value, large_value in grown:
            failures.append(f"{names[1]}: {key} grew {ratio:.1f} times over {names[0]} "
                            f"({small_value:.4g} -> {large_value:.4g})")
    return checked, failures, unpaired


def grown_measures(small_measures, large_measures, limit, floor_seconds):
    result = []
    for key, (kind, large_value) in sorted(large_measures.items()):
        if key not in small_measures:
            continue
        small_value = small_measures[key][1]
        # A peak under a megabyte is the heap sampler's grain more than the input's.
        if (kind == "time" and large_value < floor_seconds) or (kind == "memory" and small_value < 1.0):
            continue
        if small_value <= 0:
            continue
        ratio = large_value / small_value
        if ratio > limit:
            result.append((key, ratio, small_value, large_value))
    return result


def run_benchmark(program, arguments):
    # The runs go to a file of their own: some programs also print their figures on stdout.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        completed = subprocess.run([program, f"--benchmark_out={out.name}", "--benchmark_out_format=json",
                                    *arguments], stdout=subprocess.DEVNULL, check=False)
        if completed.returncode != 0:
            print(f"{program} ended with status {completed.returncode}", file=sys.stderr)
        try:
            with open(out.name, encoding="utf-8", errors="replace") as runs:
                return json.load(runs).get("benchmarks", []), completed.returncode == 0
        except json.JSONDecodeError:
            print(f"{program} wrote no JSON", file=sys.stderr)
            return [], False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("inputs", nargs="+", help="JSON files of benchmark runs (or programs with --run)")
    parser.add_argument("--run", action="store_true", help="the inputs are benchmark programs to run")
    parser.add_argument("--limit", type=float, default=15.0, help="growth allowed for ten times the input")
    parser.add_argument("--floor-ms", type=float, default=100.0, help="larger-size times below this are not judged")
    # After "--": the arguments of each program run (--benchmark_filter=...).
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    extra = arguments[split + 1:]
    all_failures = []
    ok = True
    total = 0
    for source in options.inputs:
        if options.run:
            print(f"== {source}", flush=True)
            runs, ran = run_benchmark(source, extra)
            ok = ok and ran
        else:
            with open(source, encoding="utf-8") as stream:
                runs = json.load(stream).get("benchmarks", [])
        runs = [r for r in runs if r.get("run_type", "iteration") == "iteration" and "error_occurred" not in r]
        again = None
        if options.run:
            def again(names, program=source):
                pattern = "^(" + "|".join(re.escape(name) for name in names) + ")$"
                return run_benchmark(program, [*extra, f"--benchmark_filter={pattern}"])[0]
        checked, failures, unpaired = judge(runs, options.limit, options.floor_ms / 1000.0, again)
        total += checked
        print(f"{source}: {checked} pairs ten times apart, {len(failures)} grew too fast", flush=True)
        for family in unpaired:
            print(f"  (no sizes ten times apart: {family})")
        for failure in failures:
            print(f"  GREW: {failure}", flush=True)
        all_failures.extend(failures)
    print(f"check-growth: {total} pairs, {len(all_failures)} measures grew more than {options.limit:g} times "
          f"for ten times the input")
    if not ok:
        print("check-growth: a benchmark program failed", file=sys.stderr)
    return 1 if all_failures or not ok else 0


if __name__ == "__main__":
    sys.exit(main())
