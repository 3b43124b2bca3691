#!/usr/bin/env bash
# The Standalone app on a desktop at scale 2: a virtual X display with a
# window manager (JUCE 7.0.5 reads the desktop scale only when one publishes
# _NET_WORKAREA and RandR reports the output) and XSETTINGS saying
# Gdk/WindowScalingFactor 2. The app's window must hold the editor at
# 650 x 1000 pixels, and that part of a screenshot must be the editor as
# ondrel-snapshot draws it from the 2x art (docs/images/editor@2x.png).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ONDREL_BUILD_DIR:-$here/build}"
app="$build/OndrelQX2718_artefacts/Release/Standalone/Ondrel QX2718"
expected="$here/docs/images/editor@2x.png"
window_title="Ondrel QX2718"
editor_width=650
editor_height=1000
fuzz="5%"           # per channel, for font rendering
allowed_pixels=325  # 0.05 % of the editor, as ondrel-snapshot --compare allows

if [ ! -x "$app" ]; then
    echo "standalone-hidpi: no Standalone app at $app" >&2
    exit 1
fi

for tool in xvfb-run xwininfo openbox xsettingsd import compare convert; do
    command -v "$tool" >/dev/null || { echo "standalone-hidpi: $tool is missing" >&2; exit 1; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home"
printf 'Gdk/WindowScalingFactor 2\n' >"$scratch/xsettingsd.conf"

# Inside the virtual display: window manager, settings daemon, app; prints
# the app window's geometry (x y width height) and takes a screenshot.
cat >"$scratch/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
scratch="$1"; app="$2"; title="$3"
openbox >/dev/null 2>&1 &
wm=$!
xsettingsd -c "$scratch/xsettingsd.conf" >/dev/null 2>&1 &
settings=$!
sleep 2
HOME="$scratch/home" "$app" >/dev/null 2>&1 &
pid=$!

line=""
for _ in $(seq 300); do
    line="$(xwininfo -root -tree 2>/dev/null | grep "\"$title\": (" | head -1)" && [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

sleep 3 # the window's final size and first paint
if [ -n "$line" ]; then
    line="$(xwininfo -root -tree 2>/dev/null | grep "\"$title\": (" | head -1)"
    import -window root "$scratch/screen.png"
fi
kill -INT "$pid" 2>/dev/null
sleep 1
kill -KILL "$pid" 2>/dev/null
kill "$settings" "$wm" 2>/dev/null
wait 2>/dev/null
# "  0x600006 "title": ("..." "...")  654x1116+0+0  +474+92" -> "474 92 654 1116"
sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\3 \4 \1 \2/' <<<"$line"
INNER
chmod +x "$scratch/run.sh"

read -r x y width height < <(xvfb-run -a -s "-screen 0 1600x1300x24" "$scratch/run.sh" "$scratch" "$app" "$window_title") || true

if [ -z "${height:-}" ] || [ ! -f "$scratch/screen.png" ]; then
    echo "standalone-hidpi: no window titled \"$window_title\" appeared" >&2
    exit 1
fi

# The window is the editor with the app's bar above it and an even border.
border=$(( (width - editor_width) / 2 ))
bar=$(( height - editor_height - 2 * border ))

if [ "$border" -lt 0 ] || [ "$bar" -lt 0 ] || [ $(( width - editor_width )) -gt 16 ]; then
    echo "standalone-hidpi: the window is ${width} x ${height}; at scale 2 it holds a ${editor_width} x ${editor_height} editor" >&2
    exit 1
fi

convert "$scratch/screen.png" -crop "${editor_width}x${editor_height}+$((x + border))+$((y + height - border - editor_height))" +repage "$scratch/editor.png"
differing="$(compare -metric AE -fuzz "$fuzz" "$scratch/editor.png" "$expected" null: 2>&1 || true)"

if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$allowed_pixels" ]; then
    echo "standalone-hidpi: the editor on screen differs from $expected in $differing pixels" >&2
    exit 1
fi

echo "standalone-hidpi: window ${width} x ${height} at scale 2 holds the ${editor_width} x ${editor_height} editor; $differing pixels differ from editor@2x.png"
