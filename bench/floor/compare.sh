#!/usr/bin/env bash
# Runs the circuit benchmark and the floor benchmark and prints, for every
# circuit and factor, what a second of audio costs (ms of CPU time), the
# circuit's floor and their ratio: first 512-sample stereo blocks, then
# 64-sample stereo, 512 mono and 64 mono (mono against the mono floor).
#
#   bench/floor/compare.sh [benchmark options...]
#
# The options go to both programs (default: --benchmark_repetitions=3; the
# median of the repetitions is used). BIN names the folder of the programs
# (default: build/bin of this checkout); OUT a folder to keep the JSON in.
# With REUSE=1 the JSON already in OUT is read and nothing is run.

set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${BIN:-$here/../../build/bin}"
out="${OUT:-$(mktemp -d)}"
mkdir -p "$out"

if [ $# -eq 0 ]; then
    set -- --benchmark_repetitions=3
fi

if [ "${REUSE:-0}" != 1 ]; then
    for program in ondrel-bench-circuits ondrel-bench-floor; do
        if [ ! -x "$bin/$program" ]; then
            echo "$bin/$program is missing: build the targets ondrel-bench-circuits and ondrel-bench-floor" >&2
            exit 1
        fi
    done

    echo "circuits ..." >&2
    "$bin/ondrel-bench-circuits" --benchmark_filter='^runCircuit' --benchmark_format=json \
        --benchmark_report_aggregates_only=true "$@" > "$out/circuits.json"
    echo "floors ..." >&2
    "$bin/ondrel-bench-floor" --benchmark_filter='^circuitFloor' --benchmark_format=json \
        --benchmark_report_aggregates_only=true "$@" > "$out/floor.json"
fi

python3 - "$out/circuits.json" "$out/floor.json" <<'EOF'
import json
import re
import sys


def costs(path):
    """ms of CPU time per second of audio by run name: the median of the
    repetitions, or the single run; from the "realtime" counter."""
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    result = {}
    for run in runs:
        kind = run.get("run_type", "iteration")
        if kind == "aggregate" and run.get("aggregate_name") != "median":
            continue
        name = run.get("run_name", run["name"])
        if kind == "iteration" and name in result:
            continue
        result[name] = 1000.0 / run["realtime"]
    return result


circuits = costs(sys.argv[1])
floors = costs(sys.argv[2])

pattern = re.compile(r"runCircuit<(\w+)>/factorIndex:(\d)/block:(\d+)/stereo:(\d)")
table = {}
order = []
for name, cost in circuits.items():
    m = pattern.fullmatch(name)
    if not m:
        continue
    circuit, factor, block, stereo = m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))
    floor = floors.get("circuitFloor<%s>/factorIndex:%d/stereo:%d" % (circuit, factor, stereo))
    table[(circuit, factor, block, stereo)] = (cost, floor)
    if circuit not in order:
        order.append(circuit)

for block, stereo in ((512, 1), (64, 1), (512, 0), (64, 0)):
    rows = [(c, f) for c in order for f in range(4) if (c, f, block, stereo) in table]
    if not rows:
        continue
    print()
    print("%d-sample blocks, %s (ms per second of audio)" % (block, "stereo" if stereo else "mono"))
    print("%-16s %6s %9s %9s %7s" % ("circuit", "factor", "cost", "floor", "ratio"))
    for circuit, factor in rows:
        cost, floor = table[(circuit, factor, block, stereo)]
        if floor is None:
            print("%-16s %5dx %9.3f %9s %7s" % (circuit, 1 << factor, cost, "-", "-"))
        else:
            print("%-16s %5dx %9.3f %9.3f %7.2f" % (circuit, 1 << factor, cost, floor, cost / floor))
EOF
