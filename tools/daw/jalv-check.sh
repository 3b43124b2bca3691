#!/usr/bin/env bash
# Checks that the LV2 tells its host every parameter value (a patch:Set for
# each of the eight lv2:Parameter properties) after instantiation, after a
# program change and after loading a preset that is a whole state, in jalv:
#
#   tools/daw/jalv-check.sh <build-dir>
#
# Runs its own JACK server (jackd -d dummy -r 48000 -p 256, named through
# JACK_DEFAULT_SERVER) and jalv.gtk3 with its generic UI (-g) under Xvfb, with
# -d, jalv's dump of the messages between plug-in and UI. (The console jalv of
# Debian 12, 1.6.6, forwards the plug-in's messages to a UI, and so dumps them,
# only while a plug-in UI with a show interface runs, which JUCE's has not.)
# Presets are chosen from jalv's Presets menu with xdotool: the first choices
# that give the defaults are program presets (the twelve programs start at the
# defaults), the first that gives other values is a factory preset (a whole
# state). Prints which of the eight parameters were seen in each phase.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib/common.sh"

take_build_and_require "jalv-check" $# "${1:-}" jackd jack_wait jalv.gtk3 xvfb-run xdotool python3

started=$(date +%s)
work="$(mktemp -d "${TMPDIR:-/tmp}/ondrel-jalv.XXXXXX")"
: >"$work/results.tsv"
bundle="$build/OndrelQX2718_artefacts/Release/LV2/Ondrel QX2718.lv2"
[ -d "$bundle" ] || { echo "jalv-check: no LV2 bundle $bundle" >&2; exit 2; }
mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"
uri="https://tevari.example.com/plugins/OndrelQX2718"
ids=(onBypass inputVol fuzzType fuzz tone level dryWet oversampling)
presets=$(grep -c "a pset:Preset" "$work/lv2/Ondrel QX2718.lv2/"*.ttl | awk -F: '{ n += $2 } END { print n }')

export JACK_DEFAULT_SERVER="ondrel-jalv-$$"
jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!
cleanup() {
    kill "$jack_pid" 2>/dev/null
    wait "$jack_pid" 2>/dev/null
}
trap cleanup EXIT
if ! jack_wait -w -t 10 >/dev/null 2>&1; then
    record "jackd -d dummy" FAIL "the JACK server did not start: $(tail -2 "$work/jackd.log" | tr '\n' ' ')"
    summary "jalv-check"
    exit 1
fi

# Inside Xvfb: start jalv, then choose presets from its menu one after the
# other. Writes "label<TAB>first line<TAB>last line" for each phase.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
work="$1" uri="$2" presets="$3" lib="$4"
dump="$work/jalv.out"
phases="$work/phases.tsv"
: >"$phases"
stdbuf -oL jalv.gtk3 -g -d "$uri" >"$dump" 2>"$work/jalv.err" &
jalv=$!
win=""
for _ in $(seq 100); do
    win="$(xdotool search --onlyvisible --name "Ondrel QX2718" 2>/dev/null | head -1)"
    [ -n "$win" ] && break
    kill -0 "$jalv" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$win" ]; then
    echo "no jalv window" >"$work/inside.err"
    kill "$jalv" 2>/dev/null
    exit 1
fi
sleep 2
lines() { wc -l <"$dump"; }
kind_of() {   # defaults | other | none: the values of the phase's patch:Set messages
    python3 "$lib/jalvdump.py" phase "$dump" "$1" "$2" | python3 -c '
import json, sys
d = json.load(sys.stdin)["values"]
defaults = {"onBypass": 1, "inputVol": 0.5, "fuzzType": 0, "fuzz": 0.5, "tone": 0.5, "level": 0.5, "dryWet": 1, "oversampling": 0}
if not d:
    print("none")
elif all(k in d and abs(d[k] - v) < 1e-6 for k, v in defaults.items()):
    print("defaults")
else:
    print("other")'
}
start=0
now=$(lines)
printf 'instantiation\t%s\t%s\t%s\n' 0 "$now" "$(kind_of 0 "$now")" >>"$phases"
have_program=no have_state=no nothing=0
# Menu: Save Preset..., Delete Current Preset..., (separator), the presets
for ((item = 1; item <= presets; item++)); do
    start=$(lines)
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key F10; sleep 0.3; xdotool key Right; sleep 0.3
    for ((k = 0; k < item + 2; k++)); do xdotool key Down; sleep 0.05; done
    xdotool key Return
    sleep 1.5
    now=$(lines)
    kind=$(kind_of "$start" "$now")
    printf 'menu item %d\t%s\t%s\t%s\n' "$item" "$start" "$now" "$kind" >>"$phases"
    case "$kind" in
        defaults) have_program=yes ;;
        other) have_state=yes ;;
        none) nothing=$((nothing + 1)) ;;
    esac
    [ $have_program = yes ] && [ $have_state = yes ] && break
    # A plug-in that says nothing says nothing to any choice: three are enough.
    [ $nothing -ge 3 ] && break
done
kill -INT "$jalv"
wait "$jalv"
INSIDE

log "jalv.gtk3 under Xvfb, JACK server $JACK_DEFAULT_SERVER, up to $presets menu items"
timeout -k 10 180 xvfb-run -a bash "$work/inside.sh" "$work" "$uri" "$presets" "$here/lib" >"$work/inside.log" 2>&1
rc=$?
if [ ! -s "$work/phases.tsv" ]; then
    record "jalv runs the LV2" FAIL "exit $rc: $(cat "$work/inside.err" "$work/jalv.err" 2>/dev/null | tail -3 | tr '\n' ' ')"
else
    record "jalv runs the LV2" PASS "$(grep -m1 '^Plugin:' "$work/jalv.out" | tr -s ' ')"
fi

# seen PHASE-LABEL FROM TO: which of the eight arrived
seen() {
    local label="$1" from="$2" to="$3" got missing=()
    got="$(python3 "$here/lib/jalvdump.py" phase "$work/jalv.out" "$from" "$to")"
    local id
    for id in "${ids[@]}"; do
        python3 -c 'import json,sys; sys.exit(0 if sys.argv[2] in json.loads(sys.argv[1])["ids"] else 1)' "$got" "$id" || missing+=("$id")
    done
    local values
    values="$(python3 -c 'import json,sys; v=json.loads(sys.argv[1])["values"]; print(" ".join("%s=%.6g" % kv for kv in v.items()))' "$got")"
    if [ ${#missing[@]} -eq 0 ]; then
        record "patch:Set after $label" PASS "all 8 seen: $values"
    else
        record "patch:Set after $label" FAIL "$(( 8 - ${#missing[@]} )) of 8 seen${values:+ ($values)}; missing: ${missing[*]}"
    fi
}

if [ -s "$work/phases.tsv" ]; then
    IFS=$'\t' read -r _ from to _ < <(head -1 "$work/phases.tsv")
    seen "instantiation" "$from" "$to"
    program="$(awk -F'\t' '$4 == "defaults" && NR > 1 { print; exit }' "$work/phases.tsv")"
    state="$(awk -F'\t' '$4 == "other" && NR > 1 { print; exit }' "$work/phases.tsv")"
    if [ -n "$program" ]; then
        IFS=$'\t' read -r label from to _ <<<"$program"
        seen "a program change ($label of jalv's Presets menu)" "$from" "$to"
    fi
    if [ -n "$state" ]; then
        IFS=$'\t' read -r label from to _ <<<"$state"
        seen "loading a state preset ($label of jalv's Presets menu)" "$from" "$to"
    fi
    choices=$(( $(wc -l <"$work/phases.tsv") - 1 ))
    what="$(tail -n +2 "$work/phases.tsv" | awk -F'\t' '{ printf "%s%s: %s", (NR > 1 ? "; " : ""), $1, ($4 == "none" ? "no patch:Set" : $4 == "defaults" ? "the defaults" : "other values") }')"
    if [ -z "$program" ]; then
        record "patch:Set after a program change" FAIL "none of $choices choice(s) from jalv's Presets menu reported the defaults of a program preset: $what"
    fi
    if [ -z "$state" ]; then
        record "patch:Set after loading a state preset" FAIL "none of $choices choice(s) from jalv's Presets menu reported other values than the defaults (a factory preset): $what"
    fi
fi

record "run" INFO "$(( $(date +%s) - started )) s"
if summary "jalv-check"; then status=0; else status=1; fi
if [ "$status" -ne 0 ] || [ "${KEEP:-0}" = 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
exit $status
