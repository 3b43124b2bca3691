# Shared helpers of the DAW checks (sourced by ardour-check.sh and jalv-check.sh).

daw_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Results: one line per check in $work/results.tsv: check<TAB>PASS|FAIL|INFO<TAB>detail
record() {
    printf '%s\t%s\t%s\n' "$1" "$2" "${3//$'\t'/ }" >>"$work/results.tsv"
}

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

# Sets $build from the command line (one build folder) and checks that the
# tools after the check's name are on PATH; exits 2 otherwise.
take_build_and_require() {
    local check="$1" argc="$2" folder="$3"
    shift 3
    if [ "$argc" -ne 1 ] || [ ! -d "$folder" ]; then
        echo "usage: $check <build-dir>" >&2
        exit 2
    fi
    build="$(cd "$folder" && pwd)"
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$check: $tool is missing" >&2; exit 2; }
    done
}

# Copies the artefacts of BUILD into $work/artefacts, so that a rebuild of
# BUILD during the run changes nothing here.
copy_artefacts() {
    local build="$1"
    local release="$build/OndrelQX2718_artefacts/Release"
    mkdir -p "$work/artefacts"
    [ -d "$release/VST3/Ondrel QX2718.vst3" ] || { echo "no VST3 bundle under $release" >&2; return 1; }
    [ -d "$release/LV2/Ondrel QX2718.lv2" ] || { echo "no LV2 bundle under $release" >&2; return 1; }
    [ -x "$build/bin/ondrel-render" ] || { echo "no $build/bin/ondrel-render" >&2; return 1; }
    cp -r "$release/VST3/Ondrel QX2718.vst3" "$release/LV2/Ondrel QX2718.lv2" "$work/artefacts/"
    cp "$build/bin/ondrel-render" "$work/artefacts/"
    # Factory presets as .vstpreset files, when the build makes them
    if [ -d "$release/VST3/presets" ]; then
        cp -r "$release/VST3/presets" "$work/artefacts/vst3-presets"
    fi
    # Ardour trusts a plug-in cache only when it is newer than the module, at
    # one-second resolution: date the copies back so a scan right after the
    # copy is not taken for stale.
    find "$work/artefacts" -exec touch -d '-5 minutes' {} +
}

# Prints the summary table of $work/results.tsv; returns 1 when a check failed.
summary() {
    local title="$1"
    local pass fail info
    pass=$(awk -F'\t' '$2 == "PASS"' "$work/results.tsv" | wc -l)
    fail=$(awk -F'\t' '$2 == "FAIL"' "$work/results.tsv" | wc -l)
    info=$(awk -F'\t' '$2 == "INFO"' "$work/results.tsv" | wc -l)
    echo
    echo "== $title"
    awk -F'\t' '{ d = $3; if (length (d) > 150) d = substr (d, 1, 147) "..."; printf "%-4s  %-58s %s\n", $2, $1, d }' "$work/results.tsv"
    echo
    echo "$info notes (INFO)"
    echo "$title: $pass passed, $fail failed"
    [ "$fail" -eq 0 ]
}
