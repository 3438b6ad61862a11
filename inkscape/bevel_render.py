#!/usr/bin/env python3
"""Extensions > Render > Bevel...: the selected objects' bevel, rendered by
bevel-render (or the Python module bevel) and placed exactly over them as
an embedded PNG image.

The dialog (bevel.inx) is made from bevel-render's setting table; this
script reads its parameters from it, passes every setting to bevel-render
as the option of the same name, and handles the rest itself: the
resolution, where the picture goes and which program renders it.
"""
import base64
import math
import os
import struct
import sys
import tempfile

from lxml import etree

import inkex

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bevel_outline  # noqa: E402
import bevel_program  # noqa: E402

INX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bevel.inx")
INX_NS = {"inx": "http://www.inkscape.org/namespace/inkscape/extension"}
# The dialog's own parameters; every other one is a setting of bevel-render.
OWN = {"tab", "resolution", "dpi", "result", "program"}
# Settings in pixels: given in the document's px (1/96 inch), so that the
# band looks the same at any resolution, and scaled to the picture's.
IN_PIXELS = {"band", "soften"}
CSS_PX_PER_INCH = 96.0
SNAP = 1e-3  # of a pixel


def _default(param):
    """The dialog's default as Inkscape gives it: an option group's first
    option, any other parameter's text."""
    if param.get("type") == "optiongroup":
        first = param.find("inx:option", INX_NS)
        return None if first is None else first.get("value")
    return (param.text or "").strip()


def dialog_parameters(inx=INX):
    """(name, type, default) of every parameter in the dialog."""
    tree = etree.parse(inx)
    return [(p.get("name"), p.get("type"), _default(p))
            for p in tree.iterfind(".//inx:param", INX_NS)]


ARGUMENT_TYPES = {"int": int, "float": float, "bool": inkex.Boolean, "color": inkex.Color}


def css_colour(colour):
    """inkex's colour as bevel-render reads it: #rrggbbaa."""
    rgba = inkex.Color(colour).to_rgba()
    alpha = max(0, min(255, round(rgba.alpha * 255)))
    return "#{:02x}{:02x}{:02x}{:02x}".format(rgba.red, rgba.green, rgba.blue, alpha)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise bevel_program.ProgramError("the render wrote no PNG file")
    return struct.unpack(">II", head[16:24])


def set_transform(element, transform):
    """At full precision: inkex's own text form (element.set) keeps 6 digits."""
    if transform == inkex.Transform():
        element.attrib.pop("transform", None)
    else:
        element.attrib["transform"] = bevel_outline.matrix_text(transform)


class Bevel(inkex.EffectExtension):
    """The effect: outline, picture, placement."""

    def add_arguments(self, pars):
        # Inkscape gives every parameter; a command line without some, such
        # as a test's, gets the dialog's defaults.
        for name, kind, default in dialog_parameters():
            convert = ARGUMENT_TYPES.get(kind, str)
            pars.add_argument("--" + name, dest=name.replace("-", "_"), type=convert,
                              default=None if default is None else convert(default))

    def setting(self, name):
        return getattr(self.options, name.replace("-", "_"))

    def pixel_scale(self):
        """Picture pixels per document px."""
        if self.options.resolution == "dpi":
            return self.options.dpi / CSS_PX_PER_INCH
        return 1.0

    def render_settings(self, scale):
        """The dialog's settings of the picture, by bevel-render's names."""
        settings = {}
        for name, kind, _ in dialog_parameters():
            value = self.setting(name)
            if name in OWN or value is None:
                continue
            if kind == "color":
                value = css_colour(value)
            elif name in IN_PIXELS:
                value = float(value) * scale
            settings[name] = bool(value) if kind == "bool" else value
        return settings

    def reach_outside(self, scale):
        """How far, in picture pixels, the band may reach beyond the
        outline's bounding box: nothing inside it; outside, the band's width,
        up to the miter limit's length at a sharp corner, and a pixel."""
        if self.setting("placement") == "inner":
            return 0.0
        band = float(self.setting("band")) * scale
        corner = float(self.setting("miter-limit")) if self.setting("join") == "miter" else 1.0
        return band * max(1.0, corner) + 1.0

    def effect(self):
        elements = bevel_outline.selected_roots(self.svg.selection)
        if not elements:
            raise inkex.AbortExtension("Select the objects to bevel first.")
        try:
            picture = self.render(elements)
        except (bevel_outline.OutlineError, bevel_program.ProgramError) as e:
            raise inkex.AbortExtension(str(e)) from None
        self.place(elements, picture)

    def render(self, elements):
        """The picture: (PNG bytes, its box in the root's user units)."""
        renderer = bevel_program.find_renderer(self.options.program)
        scale = self.pixel_scale()
        # Picture pixels per user unit of the root: its viewBox's scale.
        per_unit = self.svg.scale * scale
        with tempfile.TemporaryDirectory(prefix="bevel-inkscape-") as workdir:
            parts, unread = bevel_outline.collect(elements, self.document, workdir)
            left, top, right, bottom = bevel_outline.bounds(parts, per_unit)
            # The box on the pixel grid; an overhang below SNAP (an arc's
            # bounds found through curves) would paint nothing.
            reach = self.reach_outside(scale) - SNAP
            x0, y0 = math.floor(left - reach), math.floor(top - reach)
            width = max(1, math.ceil(right + reach) - x0)
            height = max(1, math.ceil(bottom + reach) - y0)
            to_pixels = inkex.Transform(translate=(-x0, -y0)) @ inkex.Transform(scale=per_unit)
            outline = os.path.join(workdir, "outline.svg")
            with open(outline, "w", encoding="utf-8") as f:
                f.write(bevel_outline.outline_svg(parts, to_pixels, width, height))
            output = os.path.join(workdir, "bevel.png")
            warnings = renderer.render(outline, self.render_settings(scale), output)
            if png_size(output) != (width, height):
                raise bevel_program.ProgramError(
                    "the picture is {} x {}, not {} x {}".format(*png_size(output), width, height))
            with open(output, "rb") as f:
                png = f.read()
        for tag, count in sorted(unread.items()):
            warnings.append(f"not bevelled: <{tag}> ({count})")
        for warning in warnings:
            inkex.errormsg(warning)
        box = (x0 / per_unit, y0 / per_unit, width / per_unit, height / per_unit)
        return png, box

    def place(self, elements, picture):
        png, (x, y, width, height) = picture
        top = elements[-1]
        parent = top.getparent()
        image = inkex.Image()
        image.set("x", repr(x))
        image.set("y", repr(y))
        image.set("width", repr(width))
        image.set("height", repr(height))
        image.set("preserveAspectRatio", "none")
        image.set("xlink:href", "data:image/png;base64," + base64.b64encode(png).decode("ascii"))
        image.label = "Bevel"
        if self.options.result == "replace":
            parent.insert(parent.index(top) + 1, image)
            for element in elements:
                element.getparent().remove(element)
        else:
            group = inkex.Group()
            group.label = "Bevel"
            parent.insert(parent.index(top) + 1, group)
            to_group = -bevel_outline.composed(parent)
            for element in elements:
                if element.getparent() is not parent:
                    set_transform(element, to_group @ bevel_outline.composed(element))
                group.append(element)
            group.append(image)
        # The box is in the root's user units; undo the parent's transforms.
        set_transform(image, -bevel_outline.composed(image.getparent()))


if __name__ == "__main__":
    Bevel().run()
