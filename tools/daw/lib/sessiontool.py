#!/usr/bin/env python3
"""Reads what an Ardour 7.3 session file says about the Ondrel QX2718 inserts.

  sessiontool.py check SESSION.ardour EXPECT.json LABEL
      EXPECT.json maps track names to {parameter id: normalised value}. For
      each track, compares the values the plug-in itself stored (its state
      chunk: the VST3 <chunk>, the LV2 state.ttl) and, for the VST3, the
      values Ardour stored (<Port>), with the expected ones. Prints result
      lines 'check<TAB>PASS|FAIL<TAB>detail'.
  sessiontool.py io SESSION.ardour
      Prints each insert's configured inputs and outputs as INFO lines.
  sessiontool.py inject-vst3-state SESSION.ardour OUT.ardour TRACK FILE.vstpreset
      Writes OUT.ardour: SESSION.ardour with the VST3 insert on TRACK given
      FILE as its state chunk (the .vstpreset format is the one Ardour keeps
      there) and without Ardour's own parameter values, so that opening OUT
      loads the plug-in from the file alone.
  sessiontool.py factory-presets FactoryPresets.cpp
      Prints the factory preset table as JSON: [{name, values}, ...].

Standard library only.
"""

import base64
import json
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

PARAMETER_IDS = ["onBypass", "inputVol", "fuzzType", "fuzz", "tone", "level", "dryWet", "oversampling"]
CHUNK_MAGIC = b"VC2!"  # 0x21324356 little-endian, StateDocument::chunkMagic
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def ceil_index(factor, value):
    """Parameters::circuitIndexOf / oversamplingIndexOf: ceiling of the
    single-precision product."""
    value = min(1.0, max(0.0, f32(value)))
    product = f32(factor * value)
    whole = int(product)
    return whole if product == whole else whole + 1


def juce_base64_decode(text):
    """juce::MemoryBlock::fromBase64Encoding: '<size>.<chars>', six bits per
    character, least significant bits first."""
    size_text, _, chars = text.partition(".")
    size = int(size_text)
    bits = 0
    for i, c in enumerate(chars):
        bits |= JUCE_BASE64.index(c) << (6 * i)
    return (bits & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def document_from_blob(blob):
    """The plug-in's state document inside a state blob, or None."""
    at = blob.find(CHUNK_MAGIC)
    if at < 0:
        return None
    length = struct.unpack("<i", blob[at + 4:at + 8])[0]
    text = blob[at + 8:at + 8 + length].decode("utf-8")
    return ET.fromstring(text)


def values_from_document(root):
    """{id: (text, normalised value)} of the active preset's active channel."""
    props = root.find("Properties")
    if props is None:
        return None
    active = props.get("activePreset", "0")
    preset = None
    for p in props.findall("Preset"):
        if p.get("preset") == active:
            preset = p
    if preset is None:
        return None
    channel = None
    for c in preset.findall("Channel"):
        if c.get("channel") == preset.get("activeChannel", "0"):
            channel = c
    if channel is None:
        return None
    values = {}
    for v in channel.findall("Value"):
        values[v.get("property")] = (v.text or "").strip()
    return values


def plugin_value_matches(pid, text, expected):
    if pid == "onBypass":
        return text == ("true" if expected > 0 else "false")
    if pid == "fuzzType":
        return text == str(ceil_index(4.0, expected))
    if pid == "oversampling":
        return text == str(ceil_index(3.0, expected))
    try:
        # written with five decimals
        return abs(float(text) - f32(expected)) <= 5.1e-6
    except ValueError:
        return False


def lv2_state_blob(session_dir, processor):
    node = processor.find("lv2")
    if node is None:
        return None
    state_dir = node.get("state-dir")
    path = os.path.join(session_dir, "plugins", processor.get("id"), state_dir or "", "state.ttl")
    if not state_dir or not os.path.exists(path):
        return None
    ttl = open(path, encoding="utf-8").read()
    m = re.search(r':StateString>\s+"([0-9]+\.[^"]*)"', ttl)
    if not m:
        return None
    return juce_base64_decode(m.group(1))


def inserts(session_path):
    tree = ET.parse(session_path)
    for route in tree.getroot().iter("Route"):
        for proc in route.iter("Processor"):
            if proc.get("name") == "Ondrel QX2718" and proc.get("type") in ("vst3", "lv2"):
                yield route.get("name"), proc


def emit(check, ok, detail):
    status = ok if isinstance(ok, str) else ("PASS" if ok else "FAIL")
    print("%s\t%s\t%s" % (check, status, detail.replace("\t", " ").replace("\n", " ")))


def cmd_check(args):
    session_path, expect_path, label = args[0], args[1], args[2]
    session_dir = os.path.dirname(os.path.abspath(session_path))
    expect = json.load(open(expect_path))
    found = {}
    for track, proc in inserts(session_path):
        found[track] = proc
    for track in sorted(expect):
        check = "%s: %s" % (label, track)
        proc = found.get(track)
        if proc is None:
            emit(check, False, "no Ondrel QX2718 insert on the track in %s" % os.path.basename(session_path))
            continue
        expected = expect[track]
        problems = []
        if proc.get("type") == "vst3":
            node = proc.find("vst3")
            chunk = node.find("chunk") if node is not None else None
            blob = base64.b64decode(chunk.text) if chunk is not None and chunk.text else None
            # Ardour's own copy: <Port id=index value=...>, named by the Controllables
            names = {c.get("parameter"): c.get("name") for c in proc.findall("Controllable")}
            for port in (node.findall("Port") if node is not None else []):
                pid = names.get(port.get("id"))
                if pid in expected and abs(float(port.get("value")) - expected[pid]) > 1e-6:
                    problems.append("Ardour stored %s=%s" % (pid, port.get("value")))
        else:
            blob = lv2_state_blob(session_dir, proc)
        doc = document_from_blob(blob) if blob else None
        values = values_from_document(doc) if doc is not None else None
        if values is None:
            emit(check, False, "no plug-in state document found in the %s state" % proc.get("type"))
            continue
        for pid in PARAMETER_IDS:
            if pid not in expected:
                continue
            text = values.get(pid)
            if text is None or not plugin_value_matches(pid, text, expected[pid]):
                problems.append("plug-in state %s=%s (expected %.6g)" % (pid, text, expected[pid]))
        emit(check, not problems, "; ".join(problems) if problems else
             "%s state and host agree on all %d values" % (proc.get("type"), len(expected)))
    return 0


def cmd_io(args):
    for track, proc in inserts(args[0]):
        def count(tag):
            node = proc.find(tag)
            ch = node.find("Channels") if node is not None else None
            return ch.get("count") if ch is not None else "?"
        emit("configuration: %s" % track, "INFO",
             "%s insert configured %s in / %s out" % (proc.get("type"), count("ConfiguredInput"), count("ConfiguredOutput")))
    return 0


def cmd_inject_vst3_state(args):
    session_path, out_path, track, preset_path = args[:4]
    tree = ET.parse(session_path)
    done = False
    for route in tree.getroot().iter("Route"):
        if route.get("name") != track:
            continue
        for proc in route.iter("Processor"):
            node = proc.find("vst3") if proc.get("type") == "vst3" else None
            if node is None:
                continue
            for port in node.findall("Port"):
                node.remove(port)
            chunk = node.find("chunk")
            if chunk is None:
                chunk = ET.SubElement(node, "chunk")
            chunk.text = base64.b64encode(open(preset_path, "rb").read()).decode("ascii")
            done = True
    if not done:
        print("no VST3 insert on %s" % track, file=sys.stderr)
        return 1
    tree.write(out_path, encoding="UTF-8", xml_declaration=True)
    return 0


def cmd_factory_presets(args):
    text = open(args[0], encoding="utf-8").read()
    presets = []
    row = re.compile(r'\{\s*"([^"]+)"\s*,\s*(\d+)\s*,\s*([0-9.]+)f\s*,\s*([0-9.]+)f\s*,\s*([0-9.]+)f\s*,'
                     r'\s*([0-9.]+)f\s*,\s*([0-9.]+)f\s*,\s*(\d+)\s*\}')
    for m in row.finditer(text):
        name = m.group(1)
        circuit, inp, fuzz, tone, level, mix, os_index = m.groups()[1:]
        presets.append({"name": name, "values": {
            "onBypass": 1.0, "inputVol": f32(float(inp)), "fuzzType": f32(int(circuit) * 0.25),
            "fuzz": f32(float(fuzz)), "tone": f32(float(tone)), "level": f32(float(level)),
            "dryWet": f32(float(mix)), "oversampling": f32(int(os_index) / 3.0)}})
    print(json.dumps(presets))
    return 0


def main(argv):
    commands = {"check": cmd_check, "io": cmd_io, "factory-presets": cmd_factory_presets,
                "inject-vst3-state": cmd_inject_vst3_state}
    if len(argv) < 3 or argv[1] not in commands:
        print(__doc__)
        return 2
    return commands[argv[1]](argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
