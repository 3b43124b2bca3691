#!/usr/bin/env bash
# Installs the user manual where the editor's "User Manual" item opens it:
#   <documents folder>/Tevari/User Manuals/OndrelQX2718 Manual.pdf
# and prints the installed path.
#
# The documents folder is found by the plug-in's own rule on Linux (JUCE's
# userDocumentsDirectory): the first XDG_DOCUMENTS_DIR line of
# ~/.config/user-dirs.dirs that names an existing folder ("$HOME" replaced by
# the home folder, surrounding quotes removed), otherwise ~/Documents.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: tools/install-manual.sh \"PATH/TO/OndrelQX2718 Manual.pdf\"" >&2
    exit 2
fi

documents_folder() {
    local settings="$HOME/.config/user-dirs.dirs" line folder

    if [ -r "$settings" ]; then
        while IFS= read -r line || [ -n "$line" ]; do
            line="${line#"${line%%[![:space:]]*}"}"
            [[ "$line" == XDG_DOCUMENTS_DIR* ]] || continue
            line="${line//\$HOME/$HOME}"
            folder="${line#*=}"
            folder="${folder#"${folder%%[![:space:]]*}"}"
            folder="${folder%"${folder##*[![:space:]]}"}"
            folder="${folder#[\"\']}"
            folder="${folder%[\"\']}"

            if [ -d "$folder" ]; then
                echo "$folder"
                return
            fi
        done < "$settings"
    fi

    echo "$HOME/Documents"
}

target="$(documents_folder)/Tevari/User Manuals"
mkdir -p "$target"
cp "$1" "$target/OndrelQX2718 Manual.pdf"
echo "$target/OndrelQX2718 Manual.pdf"
