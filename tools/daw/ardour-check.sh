#!/usr/bin/env bash
# Checks the built VST3 and LV2 in a real host: Debian's Ardour 7.3, headless
# (ardour7-lua, backend "None (Dummy)").
#
#   tools/daw/ardour-check.sh <build-dir>
#
# In a temporary HOME and session it
#   - installs and scans both formats (the VST3 through ardour-vst3-scanner),
#   - inserts each format on a mono track with strict I/O, a mono track
#     without it and a stereo track, sets the parameters through the host
#     (VST3: LuaAPI.set_processor_param; LV2: the lv2:Parameter property
#     controls, which Ardour sends as patch:Set),
#   - plays a plucked test signal through each track (bounce_range, the
#     host's real-time processing path) and compares every bounce with
#     bin/ondrel-render on the same input and settings: equal within 1e-6
#     after the first 8192 samples (the restart fade lasts 2 x 2048 samples
#     at 48 kHz); silence is a failure,
#   - checks that the values the host shows equal the plug-in's own, on
#     insert, after changes and after saving and reopening in a fresh process
#     (the plug-in's own values are read from its state chunk in the session),
#     and bounces again after the reopen,
#   - writes automation on fuzzType and oversampling and exports twice, each
#     export in its own process (Ardour's export runs the plug-ins
#     free-wheeling): the two exports must be identical, and the automation
#     must be heard,
#   - lists both formats' presets through Ardour's presets API and loads the
#     first factory preset by name.
#
# Every step runs in its own ardour7-lua process; a crash of that process
# (signal) is retried up to three times, and each retry is logged. Prints a
# summary table and exits non-zero on any failure. KEEP=1 keeps the work
# folder (it is kept anyway when a check fails).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib/common.sh"

take_build_and_require "ardour-check" $# "${1:-}" ardour7-lua python3 sox
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || { echo "ardour-check: $scanner is missing (package ardour)" >&2; exit 2; }

started=$(date +%s)
work="$(mktemp -d "${TMPDIR:-/tmp}/ondrel-ardour.XXXXXX")"
mkdir -p "$work/home" "$work/logs" "$work/steps" "$work/refs" "$work/export"
: >"$work/results.tsv"
log "work folder $work"

copy_artefacts "$build" || exit 2
render="$work/artefacts/ondrel-render"
wavtool=(python3 "$here/lib/wavtool.py")
sessiontool=(python3 "$here/lib/sessiontool.py")

# The factory preset table of the sources this build came from.
source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)"
[ -f "$source_dir/source/shell/FactoryPresets.cpp" ] || source_dir="$(cd "$here/../.." && pwd)"
cp "$source_dir/source/shell/FactoryPresets.cpp" "$work/artefacts/" 2>/dev/null

export HOME="$work/home"
export LV2_PATH="$HOME/.lv2"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.config/ardour7/export"
cp -rp "$work/artefacts/Ondrel QX2718.vst3" "$HOME/.vst3/"
cp -rp "$work/artefacts/Ondrel QX2718.lv2" "$HOME/.lv2/"
# Where VST3 hosts look for presets on Linux (Ardour's first preset folder)
[ -d "$work/artefacts/vst3-presets" ] && cp -rp "$work/artefacts/vst3-presets" "$HOME/.vst3/presets"
record "artefacts" INFO "$(cd "$work/artefacts" && md5sum "Ondrel QX2718.vst3/Contents/x86_64-linux/Ondrel QX2718.so" "Ondrel QX2718.lv2/libOndrel QX2718.so" | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), substr ($1, 1, 12), $2 }'), from $build ($(date -r "$build/OndrelQX2718_artefacts/Release/LV2/Ondrel QX2718.lv2/libOndrel QX2718.so" '+%F %T'))"

# A float WAV export preset (the format file ships with Ardour).
export_preset=5e0c4a2e-7d1f-4c55-9a40-0d2c7a1b3f61
cat >"$HOME/.config/ardour7/export/ondrel-check.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$export_preset" name="Ondrel check float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF

#------------------------------------------------------------------------------
# What is tested with which values
#------------------------------------------------------------------------------
rate=48000
frames=144000              # 3 s of input
skip=8192                  # past the restart fade (2 x 2048 samples at 48 kHz)
ids=(onBypass inputVol fuzzType fuzz tone level dryWet oversampling)
defaults="onBypass=1 inputVol=0.5 fuzzType=0 fuzz=0.5 tone=0.5 level=0.5 dryWet=1 oversampling=0"
# First values (set on insert) and second values (changed after the first
# reopen). The LV2 is never prepared again after instantiation, so the host
# changes its inputVol and dryWet while it runs: the plug-in ramps them over
# 2048 samples by adding a float step, and only for steps that are exact in
# float (these values) does the ramp end on the value ondrel-render starts
# with. The VST3 is prepared again for each bounce, so any value does.
declare -A settings settings2
settings[vst3]="onBypass=1 inputVol=0.55 fuzzType=0.5 fuzz=0.7 tone=0.4 level=0.6 dryWet=0.9 oversampling=0.33333334"
settings[lv2]="onBypass=1 inputVol=0.625 fuzzType=1 fuzz=0.8 tone=0.3 level=0.45 dryWet=0.875 oversampling=0.6666667"
settings2[vst3]="onBypass=1 inputVol=0.35 fuzzType=0.25 fuzz=0.9 tone=0.65 level=0.5 dryWet=0.6 oversampling=1"
settings2[lv2]="onBypass=1 inputVol=0.375 fuzzType=0.75 fuzz=0.35 tone=0.7 level=0.55 dryWet=0.75 oversampling=0"
# Automation (sample, value): circuit Big -> Sustainer -> Vintage -> Zepp,
# oversampling 1x -> 8x -> 2x; after the last point the settings are final.
automation_fuzzType="{ {0, 0}, {24000, 0.25}, {57600, 0.75}, {96000, 1} }"
automation_oversampling="{ {0, 0}, {38400, 1}, {76800, 0.33333334} }"
final_after_automation="onBypass=1 inputVol=0.5 fuzzType=1 fuzz=0.5 tone=0.5 level=0.5 dryWet=1 oversampling=0.33333334"
tail_from=120000           # half a second after the last automation point

lua_table() {   # "a=1 b=2" -> { a = 1, b = 2 }
    local out="{" kv
    for kv in $1; do out+=" ${kv%%=*} = ${kv#*=},"; done
    echo "$out }"
}
json_object() { # "a=1 b=2" -> {"a": 1, "b": 2}
    local out="" kv
    for kv in $1; do out+="${out:+, }\"${kv%%=*}\": ${kv#*=}"; done
    echo "{$out}"
}

# Factory presets as the sources list them: the first one is loaded by name.
presets_json="$work/factory-presets.json"
"${sessiontool[@]}" factory-presets "$work/artefacts/FactoryPresets.cpp" >"$presets_json" 2>/dev/null || echo '[]' >"$presets_json"
preset_name="$(python3 -c 'import json,sys; p=json.load(open(sys.argv[1])); print(p[0]["name"] if p else "")' "$presets_json")"
preset_values="$(python3 -c 'import json,sys; p=json.load(open(sys.argv[1]))
print(" ".join("%s=%.9g" % kv for kv in p[0]["values"].items()) if p else "")' "$presets_json")"
vst3_preset_uri=""
factory_names="$(python3 -c 'import json,sys; print("\n".join(p["name"] for p in json.load(open(sys.argv[1]))))' "$presets_json")"

session="$work/session"
plan="$work/plan.lua"
cat >"$plan" <<EOF
return {
  session_dir = "$session", session_name = "check", rate = $rate, frames = $frames,
  vst3_name = "Ondrel QX2718", lv2_uri = "https://tevari.example.com/plugins/OndrelQX2718",
  parameter_ids = { $(printf '"%s", ' "${ids[@]}") },
  defaults = $(lua_table "$defaults"),
  settings = { vst3 = $(lua_table "${settings[vst3]}"), lv2 = $(lua_table "${settings[lv2]}") },
  settings2 = { vst3 = $(lua_table "${settings2[vst3]}"), lv2 = $(lua_table "${settings2[lv2]}") },
  layouts = { { name = "mono-strict", inputs = 1, strict = true },
              { name = "mono-loose", inputs = 1, strict = false },
              { name = "stereo", inputs = 2, strict = true } },
  automation = { fuzzType = $automation_fuzzType, oversampling = $automation_oversampling },
  preset_name = $( [ -n "$preset_name" ] && echo "\"$preset_name\"" || echo nil ),
  preset_values = $(lua_table "$preset_values"),
  export_dir = "$work/export", export_preset = "$export_preset",
  settle_us = 1500000,
}
EOF

#------------------------------------------------------------------------------
# Running Ardour
#------------------------------------------------------------------------------
step_timeout=240
crash_count=0
retry_count=0

# run_step NAME [EXTRA]: one ardour-steps.lua step in a fresh ardour7-lua.
# A crash (the process ends on a signal) before the step finished its work is
# retried up to three times from a copy of the session as it was before the
# step; a crash after it finished is logged and its results are kept.
# Sets step_results to the results file of the attempt that counts. A step
# that does not end within $step_timeout seconds fails, unless $known_hang
# names a known host bug: then the hang is a note and run_step returns 3.
known_hang=""
run_step() {
    local step="$1" extra="${2:-}"
    local tag="$step${extra:+-${extra//:/-}}"
    local attempt=0 rc t0
    rm -rf "$work/session.before"
    [ -d "$session" ] && cp -a "$session" "$work/session.before"
    while :; do
        attempt=$((attempt + 1))
        step_results="$work/steps/$tag.$attempt.tsv"
        local steplog="$work/logs/$tag.$attempt.log"
        t0=$(date +%s)
        timeout -k 10 "$step_timeout" nice -n 10 ardour7-lua "$here/lib/ardour-steps.lua" \
            "$step" "$plan" "$step_results" "$extra" >"$steplog" 2>&1
        rc=$?
        log "step $tag (attempt $attempt): exit $rc after $(( $(date +%s) - t0 )) s"
        if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
            awk -F'\t' -v OFS='\t' '$1 == "R" { print $2, $3, $4 }' "$step_results" >>"$work/results.tsv" 2>/dev/null
            if [ -n "$known_hang" ]; then
                record "ardour step $tag: hang" INFO "no end after ${step_timeout} s: $known_hang"
                return 3
            fi
            record "ardour step $tag" FAIL "no end after ${step_timeout} s (hang), log $steplog"
            return 1
        fi
        if [ "$rc" -ge 128 ]; then
            # Even a crash at shutdown, after the step's work, is retried: the
            # heap may have been corrupted while the files were written.
            crash_count=$((crash_count + 1))
            local why when=before
            why="$(grep -a -E 'corrupted|invalid pointer|double free|free\(\)|Segmentation|Aborted|terminate called' "$steplog" | head -1)"
            grep -q '^DONE' "$step_results" 2>/dev/null && when=after
            if [ "$attempt" -le 3 ]; then
                retry_count=$((retry_count + 1))
                log "step $tag: ardour7-lua crashed $when its work was done (signal $((rc - 128))${why:+, $why}); retry $attempt of 3"
                record "ardour step $tag: retry $attempt" INFO "ardour7-lua ended on signal $((rc - 128)) $when the step's work was done ${why:+($why)}; log $steplog"
                rm -rf "$session" "$work/export/${extra//:/-}.wav"
                [ -d "$work/session.before" ] && cp -a "$work/session.before" "$session"
                continue
            fi
            if [ $when = after ]; then
                record "ardour step $tag: crash at shutdown" INFO "signal $((rc - 128)) after the work of $attempt attempts ${why:+($why)}; the last attempt's results are kept"
                break
            fi
            record "ardour step $tag" FAIL "ardour7-lua crashed $attempt times (last: signal $((rc - 128))), log $steplog"
            return 1
        fi
        break
    done
    # The step's own checks
    awk -F'\t' -v OFS='\t' '$1 == "R" { print $2, $3, $4 }' "$step_results" >>"$work/results.tsv" 2>/dev/null
    if ! grep -q '^DONE' "$step_results" 2>/dev/null; then
        grep -q 'FAIL' "$step_results" 2>/dev/null ||
            record "ardour step $tag" FAIL "ended (exit $rc) before finishing its work, log $steplog"
        return 1
    fi
    return 0
}

#------------------------------------------------------------------------------
# References and comparisons
#------------------------------------------------------------------------------
"${wavtool[@]}" pluck "$work/in-mono.wav" --channels 1 --seconds 3 --rate $rate
"${wavtool[@]}" pluck "$work/in-stereo.wav" --channels 2 --seconds 3 --rate $rate

# reference LAYOUT "a=1 b=2": renders the input through ondrel-render once per
# layout and settings; prints the file.
reference() {
    local layout="$1" values="$2" key file args=() kv
    key="$(echo "$layout $values" | md5sum | cut -c1-12)"
    file="$work/refs/$layout-$key.wav"
    if [ ! -f "$file" ]; then
        for kv in $values; do args+=(--set "$kv"); done
        "$render" --in "$work/in-$layout.wav" --out "$file" "${args[@]}" --rate $rate --block 8192 >/dev/null 2>>"$work/logs/render.log" ||
            { echo "ondrel-render failed for $layout $values" >&2; return 1; }
    fi
    echo "$file"
}

# compare_bounces PHASE "track=values ..." TOL: every BOUNCE line of PHASE in
# $step_results against its reference.
compare_bounces() {
    local phase="$1" tol="${3:-1e-6}" line track paths values layout ref out rc
    declare -A want=()
    local entry
    while IFS= read -r entry; do [ -n "$entry" ] && want["${entry%%|*}"]="${entry#*|}"; done <<<"$2"
    for track in "${!want[@]}"; do
        line="$(awk -F'\t' -v p="$phase" -v t="$track" '$1 == "BOUNCE" && $2 == p && $3 == t' "$step_results")"
        if [ -z "$line" ]; then
            record "sound $phase: $track" FAIL "no bounce"
            continue
        fi
        mapfile -t paths < <(echo "$line" | cut -f4- | tr '\t' '\n')
        case "$track" in *mono*) layout=mono ;; *) layout=stereo ;; esac
        ref="$(reference "$layout" "${want[$track]}")" || { record "sound $phase: $track" FAIL "no reference render"; continue; }
        out="$("${wavtool[@]}" compare "$ref" "${paths[@]}" --skip $skip --tol "$tol" 2>&1)"
        rc=$?
        if [ $rc -eq 0 ]; then
            record "sound $phase: $track" PASS "$out"
        else
            record "sound $phase: $track" FAIL "$out"
        fi
    done
}

tracks_with() {   # tracks_with SETTINGS-ARRAY-NAME: "track|values" lines for the six test tracks
    local -n values="$1"
    local fmt layout
    for fmt in vst3 lv2; do
        for layout in mono-strict mono-loose stereo; do
            echo "$fmt-$layout|${values[$fmt]}"
        done
    done
}

expect_json() {   # expect_json SETTINGS-ARRAY-NAME: the six test tracks' values as JSON
    local -n values="$1"
    local fmt layout out=""
    for fmt in vst3 lv2; do
        for layout in mono-strict mono-loose stereo; do
            out+="${out:+, }\"$fmt-$layout\": $(json_object "${values[$fmt]}")"
        done
    done
    echo "{$out}"
}

#------------------------------------------------------------------------------
# The run
#------------------------------------------------------------------------------
log "scanning the VST3 with $scanner"
scan_ok=no
for attempt in 1 2 3 4; do
    if LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f -q "$HOME/.vst3/Ondrel QX2718.vst3" >"$work/logs/vst3-scan.log" 2>&1; then scan_ok=yes; break; fi
    rc=$?
    [ $rc -ge 128 ] || break
    log "ardour-vst3-scanner crashed (signal $((rc - 128))); retry $attempt of 3"
    record "vst3 scan: retry $attempt" INFO "scanner ended on signal $((rc - 128))"
done
if [ $scan_ok = yes ]; then
    record "scan: ardour-vst3-scanner" PASS "$(ls "$HOME/.cache/ardour7/vst/"*.v3i 2>/dev/null | head -1)"
else
    record "scan: ardour-vst3-scanner" FAIL "see $work/logs/vst3-scan.log"
fi

# 1. Session, tracks, values, automation
if run_step create; then
    # The test signal goes into the sources Ardour made for it.
    while IFS=$'\t' read -r kind layout p0 p1; do
        [ "$kind" = SOURCE ] || continue
        if [ "$layout" = mono ]; then
            sox "$work/in-mono.wav" -e floating-point -b 32 "$p0"
        else
            sox "$work/in-stereo.wav" -e floating-point -b 32 "$p0" remix 1
            sox "$work/in-stereo.wav" -e floating-point -b 32 "$p1" remix 2
        fi
    done <"$step_results"
    rm -f "$session"/peaks/*
    expect_json settings >"$work/expect-settings.json"
    "${sessiontool[@]}" check "$session/check.ardour" "$work/expect-settings.json" "plug-in state after setting" >>"$work/results.tsv"
    "${sessiontool[@]}" io "$session/check.ardour" >>"$work/results.tsv"

    # 2. Reopen, bounce, change values, bounce, save
    if run_step play; then
        compare_bounces opened "$(tracks_with settings)"
        compare_bounces changed "$(tracks_with settings2)"
        expect_json settings2 >"$work/expect-settings2.json"
        "${sessiontool[@]}" check "$session/check.ardour" "$work/expect-settings2.json" "plug-in state after changing" >>"$work/results.tsv"

        # 3. Reopen again in a fresh process: values and sound
        if run_step reopen; then
            compare_bounces reopened "$(tracks_with settings2)"
            "${sessiontool[@]}" check "$session/reopened.ardour" "$work/expect-settings2.json" "plug-in state after reopening" >>"$work/results.tsv"
        fi
    fi

    # 4. Presets: list both formats', load the first factory preset by name
    if run_step presets; then
        for fmt in vst3 lv2; do
            labels="$(awk -F'\t' -v f="$fmt" '$1 == "PRESET" && $2 == f { print $4 }' "$step_results")"
            count=$(printf '%s' "$labels" | grep -c . || true)
            listing="$(printf '%s\n' "$labels" | sort | uniq -c | awk '{ n = $1; $1 = ""; printf "%s%s x%d", (NR > 1 ? ", " : ""), substr ($0, 2), n }')"
            missing="$(comm -23 <(printf '%s\n' "$factory_names" | sort -u) <(printf '%s\n' "$labels" | sort -u) | grep . | paste -sd ';' -)"
            if [ -z "$factory_names" ]; then
                record "presets listed: $fmt" FAIL "could not read the factory presets from FactoryPresets.cpp; host lists $count: $listing"
            elif [ -n "$missing" ]; then
                record "presets listed: $fmt" FAIL "host lists $count preset(s): $listing; factory presets not visible: ${missing//;/, }"
            else
                record "presets listed: $fmt" PASS "$count preset(s): $listing"
            fi
        done
        vst3_preset_uri="$(awk -F'\t' -v n="$preset_name" '$1 == "PRESET" && $2 == "vst3" && $4 == n { print $5; exit }' "$step_results")"
    fi
    if [ -n "$preset_name" ]; then
        for fmt in lv2 vst3; do
            saved_timeout=$step_timeout
            if [ $fmt = vst3 ] && [[ "$vst3_preset_uri" == VST3-S:* ]]; then
                step_timeout=45
                known_hang="Ardour 7.3 deadlocks in VST3Plugin::load_preset on a .vstpreset of a JUCE VST3 (it holds the plug-in's process lock while JUCE's setComponentState calls restartComponent, which takes the lock again; fixed upstream after 7.3). The preset file is checked below as session state instead."
            fi
            run_step preset $fmt
            rc=$?
            step_timeout=$saved_timeout known_hang=""
            [ $rc -eq 0 ] || continue
            grep -q "^load preset by name: $fmt"$'\t'PASS "$work/results.tsv" || continue
            # The LV2 takes the preset while it runs, so the knobs the circuit
            # keeps running with ramp to their new values, and those ramps end
            # up to ~1e-5 off the values ondrel-render starts with: a looser
            # bound for it, which still tells a wrong circuit or setting (those
            # differ by 1e-2 and more). The VST3 is prepared again for the bounce.
            tol=1e-6; [ $fmt = lv2 ] && tol=1e-4
            compare_bounces preset "preset-$fmt|$preset_values" $tol
            echo "{\"preset-$fmt\": $(json_object "$preset_values")}" >"$work/expect-preset-$fmt.json"
            "${sessiontool[@]}" check "$session/preset-$fmt.ardour" "$work/expect-preset-$fmt.json" "plug-in state after loading the preset" >>"$work/results.tsv"
        done
        # The factory .vstpreset as the VST3's state in a session snapshot:
        # what the file holds, loaded by Ardour's VST3 state code.
        preset_file="$HOME/.vst3/presets/Tevari/Ondrel QX2718/$preset_name.vstpreset"
        if [ -f "$preset_file" ]; then
            if "${sessiontool[@]}" inject-vst3-state "$session/check.ardour" "$session/vstpreset.ardour" preset-vst3 "$preset_file" &&
                run_step snapshot vstpreset; then
                compare_bounces preset-file "preset-vst3|$preset_values"
            fi
        fi
    fi

    # 5. Automation: two exports per format, each in its own process
    for fmt in vst3 lv2; do
        files=()
        for run in a b; do
            if run_step export "$fmt:$run"; then
                f="$work/export/$fmt-$run.wav"
                [ -f "$f" ] && files+=("$f") || record "export $fmt-$run" FAIL "no file $f"
            fi
        done
        [ ${#files[@]} -eq 2 ] || continue
        out="$("${wavtool[@]}" compare "${files[0]}" "${files[1]}" --skip 0 --tol 1e-10 2>&1)"; rc=$?
        if [ $rc -eq 0 ]; then
            record "automation: two exports identical: $fmt" PASS "$out"
        else
            record "automation: two exports identical: $fmt" FAIL "$out"
        fi
        ref_initial="$(reference stereo "$defaults")"
        ref_final="$(reference stereo "$final_after_automation")"
        out="$("${wavtool[@]}" compare "$ref_initial" "${files[0]}" --skip $tail_from --min-diff 1e-3 2>&1)"; rc=$?
        if [ $rc -eq 0 ]; then
            record "automation: heard in the export: $fmt" PASS "the tail differs from the unautomated render: $out"
        else
            record "automation: heard in the export: $fmt" FAIL "the tail after the last point still sounds like the first settings (Big Fuzz, 1x): $out"
        fi
        out="$("${wavtool[@]}" compare "$ref_final" "${files[0]}" --skip $tail_from --tol 1 2>&1)"
        record "automation: tail against the final settings: $fmt" INFO "$out"
    done
fi

elapsed=$(( $(date +%s) - started ))
record "run" INFO "$elapsed s, $crash_count crash(es) of ardour7-lua, $retry_count retried"
if summary "ardour-check"; then
    status=0
else
    status=1
fi
if [ "$status" -ne 0 ] || [ "${KEEP:-0}" = 1 ]; then
    echo "work folder kept: $work"
else
    rm -rf "$work"
fi
exit $status
