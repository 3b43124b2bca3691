#!/usr/bin/env python3
"""Reads jalv's dump (-d) of the messages from the plug-in to its UI.

  jalvdump.py phase DUMP FROM TO
      The patch:Set messages in lines FROM+1 ... TO of DUMP (TO 0: to the
      end), as JSON {"ids": [...], "values": {id: last value}}.

jalv prints each message as '## Plugin => UI (N bytes) ##' followed by the
atom in Turtle, e.g.

    []
        a patch:Set ;
        patch:property <https://tevari.example.com/plugins/OndrelQX2718:fuzz> ;
        patch:value "0.5"^^xsd:float .
"""

import json
import re
import sys

PROPERTY = re.compile(r"patch:property\s+<[^>]*:([A-Za-z]+)>")
VALUE = re.compile(r'patch:value\s+"([^"]*)"')


def messages(lines):
    """(line index, id, value) of each patch:Set from the plug-in."""
    found = []
    i = 0
    while i < len(lines):
        if lines[i].startswith("## Plugin => UI"):
            body = []
            j = i + 1
            while j < len(lines) and not lines[j].startswith("## "):
                body.append(lines[j])
                if lines[j].rstrip().endswith(" ."):
                    break
                j += 1
            text = "\n".join(body)
            if "patch:Set" in text:
                p = PROPERTY.search(text)
                v = VALUE.search(text)
                if p:
                    found.append((i, p.group(1), float(v.group(1)) if v else None))
            i = j
        i += 1
    return found


def cmd_phase(args):
    path, start, end = args[0], int(args[1]), int(args[2])
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    if end <= 0:
        end = len(lines)
    ids = []
    values = {}
    for index, pid, value in messages(lines):
        if start <= index < end:
            if pid not in ids:
                ids.append(pid)
            values[pid] = value
    print(json.dumps({"ids": ids, "values": values}))
    return 0


def main(argv):
    if len(argv) < 2 or argv[1] != "phase":
        print(__doc__)
        return 2
    return cmd_phase(argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
