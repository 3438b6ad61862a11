"""The selection's outline for bevel-render: every path, shape and text of
the selected objects as path data with the transform to the root's user
units, and the SVG document bevel-render reads it from.

Text is turned into paths by Inkscape itself (its --export-text-to-path on
a copy of the document), so that the bevel follows the glyphs Inkscape
draws.  Strokes are not part of the outline: the fill's area is.
"""
import collections
import os
import shutil
import subprocess
from xml.sax.saxutils import quoteattr

import inkex
from lxml import etree

SHAPES = (inkex.PathElement, inkex.Rectangle, inkex.Circle, inkex.Ellipse, inkex.Polygon,
          inkex.Polyline)
TEXTS = (inkex.TextElement, inkex.FlowRoot)
CONTAINERS = (inkex.Group, inkex.Anchor)  # layers are groups
# Inkscape's own export on a copy of the document; a huge document may take
# a while, a hung one is stopped.
CONVERT_TIMEOUT_SECONDS = 300


class OutlineError(Exception):
    """The selection gives no outline; the text is for the message box."""


# One filled path: its data as written, the transform from its own user
# units to the root's, and its fill rule.
Part = collections.namedtuple("Part", "d transform fill_rule")


def selected_roots(selection):
    """The selected elements in rendering order, leaving out any inside
    another selected one, so that nothing is counted twice."""
    chosen = list(selection.rendering_order())
    ids = {id(e) for e in chosen}
    return [e for e in chosen if not any(id(a) in ids for a in e.ancestors())]


# inkex's element.get("transform") and .get("style"), element.transform,
# .style and what uses them (composed_transform, specified_style) write the
# attribute back in inkex's own text, which keeps 6 digits of a transform:
# the attributes are read as lxml holds them here, so that the objects are
# left as they were and the outline follows them at full precision.

def raw(element, name):
    return etree.ElementBase.get(element, name)


def composed(element):
    """The transform from the element's user units to the root's."""
    t = inkex.Transform()
    while element is not None and not isinstance(element, inkex.SvgDocumentElement):
        t = inkex.Transform(raw(element, "transform")) @ t
        element = element.getparent()
    return t


def _own(element, name):
    """A property the element sets itself, in its style or as an attribute."""
    style = inkex.Style(raw(element, "style") or "")
    return style.get(name) if name in style else raw(element, name)


def _inherited(element, name):
    while element is not None and not isinstance(element, inkex.SvgDocumentElement):
        value = _own(element, name)
        if value not in (None, "inherit"):
            return value.strip()
        element = element.getparent()
    return None


def _hidden(element):
    return (_own(element, "display") or "").strip() == "none" or _inherited(
        element, "visibility") in ("hidden", "collapse")


def _number(x):
    """Full precision; whole numbers without a point, as arc flags must be."""
    x = float(x)
    return str(int(x)) if x.is_integer() and abs(x) < 1e15 else repr(x)


def _path_data(element):
    """The element's outline as path data, at full precision: a path's own
    `d`, or the shape's path (inkex's text form rounds to 6 digits)."""
    if isinstance(element, inkex.PathElement):
        return raw(element, "d") or ""
    return " ".join(seg.letter + " " + " ".join(_number(a) for a in seg.args)
                    for seg in element.path)


def _fill_rule(element):
    return "evenodd" if _inherited(element, "fill-rule") == "evenodd" else "nonzero"


def _walk(element, parts, texts, unread):
    if _hidden(element):
        return
    if isinstance(element, SHAPES):
        d = _path_data(element)
        if d.strip():
            parts.append(Part(d, composed(element), _fill_rule(element)))
    elif isinstance(element, TEXTS):
        texts.append(element)
    elif isinstance(element, CONTAINERS):
        for child in element:
            if isinstance(child, inkex.BaseElement):
                _walk(child, parts, texts, unread)
    elif isinstance(element, inkex.ShapeElement):
        unread[element.TAG] += 1


def _text_as_paths(document, texts, workdir):
    """The paths Inkscape makes of each text element, by its id, from a copy
    of the document with its text turned into paths."""
    ids = [text.get_id() for text in texts]  # one made where a text has none
    source = os.path.join(workdir, "document.svg")
    converted = os.path.join(workdir, "text-as-paths.svg")
    with open(source, "wb") as f:
        document.write(f)
    program = os.environ.get("INKSCAPE_COMMAND") or shutil.which("inkscape")
    if not program:
        raise OutlineError("Inkscape was not found on PATH to turn the selected text into paths")
    try:
        done = subprocess.run([program, "--export-text-to-path", "--export-plain-svg",
                               f"--export-filename={converted}", source],
                              capture_output=True, text=True, errors="replace",
                              timeout=CONVERT_TIMEOUT_SECONDS, check=False)
    except (subprocess.SubprocessError, OSError) as e:
        raise OutlineError(f"Inkscape could not turn the selected text into paths: {e}") from None
    if done.returncode != 0 or not os.path.exists(converted):
        last = [line for line in done.stderr.splitlines() if line.strip()][-1:]
        raise OutlineError("Inkscape could not turn the selected text into paths"
                           + (": " + last[0].strip()[:300] if last else ""))
    with open(converted, "rb") as f:
        root = inkex.load_svg(f).getroot()
    parts = []
    for text_id in ids:
        glyphs = root.getElementById(text_id)
        if glyphs is None:
            continue
        for element in [glyphs, *glyphs.descendants()]:
            if isinstance(element, inkex.PathElement) and not _hidden(element):
                parts.append(Part(raw(element, "d") or "", composed(element),
                                  _fill_rule(element)))
    return parts


def collect(elements, document, workdir):
    """The outline's parts of the elements and their descendants, and a
    count of the elements left out by tag ({"image": 1})."""
    parts, texts, unread = [], [], collections.Counter()
    for element in elements:
        _walk(element, parts, texts, unread)
    if texts:
        parts += _text_as_paths(document, texts, workdir)
    parts = [p for p in parts if p.d.strip()]
    if not parts:
        raise OutlineError("Nothing to bevel: select paths, shapes, text or groups of them.")
    return parts, unread


def bounds(parts, scale):
    """The parts' bounding box in pixels of `scale` per user unit:
    (left, top, right, bottom)."""
    box = None
    for p in parts:
        b = inkex.Path(p.d).transform(inkex.Transform(scale=scale) @ p.transform).bounding_box()
        if b is not None:
            box = b if box is None else box + b
    if box is None:
        raise OutlineError("Nothing to bevel: the selection's outline has no points.")
    return box.left, box.top, box.right, box.bottom


def matrix_text(t):
    return "matrix(" + " ".join(_number(v) for v in (t.a, t.b, t.c, t.d, t.e, t.f)) + ")"


def outline_svg(parts, to_pixels, width, height):
    """The document bevel-render reads: a canvas of width x height pixels,
    each part carried there by `to_pixels` after its own transform."""
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">']
    for p in parts:
        lines.append(f"  <path d={quoteattr(p.d)} transform=\"{matrix_text(to_pixels @ p.transform)}\""
                     f" fill-rule=\"{p.fill_rule}\"/>")
    lines.append("</svg>")
    return "\n".join(lines) + "\n"
