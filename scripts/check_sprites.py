#!/usr/bin/env python3
"""Checks the SVG sprites against what the engine's rasteriser draws and against README.md's list.

Usage: check_sprites.py <data/Sprites folder>. Exit status 1 and one line per fault.
Test/ belongs to the engine's own tests and is left out.
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

NS = "{http://www.w3.org/2000/svg}"
# The rasteriser ignores text, filters, masks, clip paths, patterns and images, so only these are drawn.
ELEMENTS = {"svg", "g", "defs", "rect", "circle", "ellipse", "line", "polyline", "polygon", "path",
            "linearGradient", "radialGradient", "stop"}
ATTRIBUTES = {"id", "width", "height", "viewBox", "version", "x", "y", "rx", "ry", "cx", "cy", "r", "fx", "fy",
              "x1", "y1", "x2", "y2", "points", "d", "transform", "fill", "fill-opacity", "fill-rule", "stroke",
              "stroke-width", "stroke-opacity", "stroke-linecap", "stroke-linejoin", "stroke-dasharray",
              "stroke-miterlimit", "opacity", "offset", "stop-color", "stop-opacity", "gradientUnits",
              "gradientTransform", "spreadMethod"}
# The rasteriser scales a box-relative gradient point only when it is written as a percentage; "1" stays one unit.
GRADIENTS = {"linearGradient", "radialGradient"}
GRADIENT_POINTS = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}
NUMBER = r"\s*(-?[0-9.]+)\s*"


def check_svg(text, name):
    """Faults of one picture, as messages naming it."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"{name}: not well-formed XML ({error})"]
    faults = []
    if root.tag != NS + "svg":
        return [f"{name}: the root element is not an SVG <svg>"]
    ids = {e.get("id") for e in root.iter() if e.get("id")}
    for element in root.iter():
        tag = element.tag.replace(NS, "")
        if tag not in ELEMENTS:
            faults.append(f"{name}: element <{tag}> is not drawn by the rasteriser")
        for attribute, value in element.attrib.items():
            if attribute not in ATTRIBUTES:
                faults.append(f"{name}: attribute '{attribute}' on <{tag}> is not allowed")
            if (tag in GRADIENTS and attribute in GRADIENT_POINTS and element.get("gradientUnits") != "userSpaceOnUse"
                    and not value.strip().endswith("%")):
                faults.append(f"{name}: <{tag}> {attribute}=\"{value}\" must be a percentage of the shape's box")
            for ref in re.findall(r"url\(#([^)]*)\)", value):
                if ref not in ids:
                    faults.append(f"{name}: '{attribute}' refers to #{ref}, which is not defined")
    box = re.fullmatch(NUMBER + NUMBER + NUMBER + NUMBER, root.get("viewBox", ""))
    if not box:
        faults.append(f"{name}: no viewBox")
    else:
        w, h = float(box.group(3)), float(box.group(4))
        if w <= 0 or h <= 0:
            faults.append(f"{name}: empty viewBox")
        for attribute, expected in (("width", w), ("height", h)):
            got = re.fullmatch(NUMBER + "(px)?", root.get(attribute, ""))
            if not got or float(got.group(1)) != expected:
                faults.append(f"{name}: {attribute} does not match the viewBox ({root.get(attribute)} vs {expected:g})")
        first = next((e for e in root if e.tag != NS + "defs"), None)
        covers = (first is not None and first.tag == NS + "rect" and not name.startswith("Background/")
                  and float(first.get("width", "0")) >= w and float(first.get("height", "0")) >= h)
        if covers:
            faults.append(f"{name}: opaque background; only Background/ pictures may fill the canvas")
    return faults


def listed_names(readme):
    return set(re.findall(r"^\| `([^`]+)` \|", readme, re.MULTILINE))


def check_folder(folder):
    readme = folder / "README.md"
    if not readme.is_file():
        return [f"{readme}: missing (it lists every sprite)"]
    listed = listed_names(readme.read_text(encoding="utf-8"))
    faults, found = [], set()
    for path in sorted(folder.rglob("*.svg")):
        name = path.relative_to(folder).with_suffix("").as_posix()
        if name.startswith("Test/"):
            continue
        found.add(name)
        faults += check_svg(path.read_text(encoding="utf-8"), name)
        if name not in listed:
            faults.append(f"{name}: the file is not listed in README.md")
    faults += [f"{name}: listed in README.md but has no file" for name in sorted(listed - found)]
    return faults


# Each picture must be refused for the reason given; a clean one must pass. Run before the folder so a
# check that stopped refusing anything cannot pass the sprites.
def self_check():
    good = ('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">'
            '<defs><linearGradient id="a" x2="100%"><stop offset="0" stop-color="#fff"/></linearGradient>'
            '<radialGradient id="u" gradientUnits="userSpaceOnUse" r="4"><stop offset="1" stop-color="#000"/>'
            '</radialGradient></defs>{}</svg>')
    cases = [
        ('<circle cx="5" cy="5" r="4" fill="url(#a)"/>', None),
        ('<text x="1" y="5">1</text>', "element <text>"),
        ('<g filter="url(#a)"><circle r="1"/></g>', "attribute 'filter'"),
        ('<circle r="1" style="fill:red"/>', "attribute 'style'"),
        ('<mask id="m"/>', "element <mask>"),
        ('<circle r="1" fill="url(#missing)"/>', "#missing"),
        ('<radialGradient id="b" r="0.5"/>', 'r="0.5" must be a percentage'),
        ('<rect x="0" y="0" width="10" height="10" fill="#000"/>', "opaque background"),
    ]
    bad = []
    for body, reason in cases:
        faults = check_svg(good.format(body), "Sample/One")
        if (reason is None) != (not faults) or (reason and not any(reason in f for f in faults)):
            bad.append(f"self-check: {body!r} gave {faults or 'no fault'}, expected {reason or 'none'}")
    for svg_open, reason in [('width="10" height="10"', "no viewBox"),
                             ('width="12" height="10" viewBox="0 0 10 10"', "width does not match")]:
        faults = check_svg(f'<svg xmlns="http://www.w3.org/2000/svg" {svg_open}><circle r="1"/></svg>', "Sample/Two")
        if not any(reason in f for f in faults):
            bad.append(f"self-check: <svg {svg_open}> gave {faults or 'no fault'}, expected {reason}")
    if listed_names("| `Tree/A` | x | y |\n| Name | Shows |\n") != {"Tree/A"}:
        bad.append("self-check: README rows are not read")
    return bad


def main():
    if len(sys.argv) != 2:
        print("usage: check_sprites.py <data/Sprites folder>", file=sys.stderr)
        return 2
    faults = self_check() + check_folder(Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    if not faults:
        print("sprites: all pictures and the list agree")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
