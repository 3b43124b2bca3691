#!/usr/bin/env bash
# Every C++ file tracked by git must be formatted as .clang-format says,
# with the pinned clang-format 14.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$here"

formatter="$(command -v clang-format-14 || true)"
if [ -z "$formatter" ]; then
    echo "clang-format-14 is missing (tools/ondrel.sh installs it)" >&2
    exit 1
fi

git ls-files -z '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run --Werror --style=file
echo "format: every tracked C++ file follows .clang-format"
