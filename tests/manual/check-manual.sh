#!/usr/bin/env bash
# Checks the typeset user manual through its text, as poppler's pdftotext
# reads it: every page carries text beyond its running header and page
# number, and every section the manual must have is there, numbered, in
# order.
#
#   tests/manual/check-manual.sh "OndrelQX2718 Manual.pdf"
set -euo pipefail

pdf="$1"
minimum_words_per_page=20 # a page with only its running header and number holds 5

sections=(
    "Overview"
    "Formats and Installation"
    "Controls"
    "The Five Circuits"
    "A/B Channels and the Twelve Programs"
    "Presets"
    "Tested Hosts"
    "Troubleshooting"
)

for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "check-manual: $tool is missing (poppler-utils)" >&2; exit 1; }
done

[ -s "$pdf" ] || { echo "check-manual: no manual at $pdf" >&2; exit 1; }

pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
[ "${pages:-0}" -ge 1 ] || { echo "check-manual: $pdf has no pages" >&2; exit 1; }

failures=0

for ((page = 1; page <= pages; ++page)); do
    words="$(pdftotext -f "$page" -l "$page" "$pdf" - | wc -w)"

    if [ "$words" -lt "$minimum_words_per_page" ]; then
        echo "check-manual: page $page of $pages holds $words words" >&2
        failures=$((failures + 1))
    fi
done

# Headings stand on lines of their own as "N. Title".
text="$(pdftotext "$pdf" -)"
number=1

for section in "${sections[@]}"; do
    if ! grep -qxF "$number. $section" <<<"$text"; then
        echo "check-manual: no heading \"$number. $section\"" >&2
        failures=$((failures + 1))
    fi
    number=$((number + 1))
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi

echo "check-manual: $pages pages with text, ${#sections[@]} section headings found"
