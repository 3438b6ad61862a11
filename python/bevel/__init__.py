"""Lit bevels of shapes and text, as numpy arrays.

    import bevel
    picture = bevel.render(text="Bevel", size=96, style="arc", azimuth=135)
    # picture: numpy array (height, width, 4), uint8, RGBA

The settings are those of ``bevel-render``'s long options, with the same
values: a source (``text=`` with ``font=``, ``size=``, ``line_height=`` and
``align=``; ``shape=`` as SVG path data, SVG text, a list of contours of
(x, y) points or path data, a shape document, or an SVG or JSON shape file's
name; or ``demo=``), ``style=`` by number or name
(see STYLES), ``band=``, ``azimuth=``, ``tilt=``, ``sunken=``,
``placement=``, ``join=``, the colours ``face=``, ``highlight=``,
``shadow=`` (CSS colours: "red", "#rrggbb", "rgb(...)"), ``canvas=``
((w, h) or "WxH"), ``width=``, ``height=``, ``scale=``, ``margin=``,
``tolerance=``, and
the picture's controls (``samples=``, ``depth=``, ``gloss=``, ``soften=``,
``fill_opacity=``, ``highlight_opacity=`` and the like, ``background=`` as a colour, a PNG file
or an RGBA array).  SETTINGS lists them all, with a hyphen where a keyword
argument has an underscore; dictionaries may use either.  ``output=`` and
``maps=`` also write the picture and the maps as files.  The settings come
as keyword arguments, as one dictionary (a line of a ``bevel-render
--batch`` file), or both.

A wrong setting raises ValueError, any other failure bevel.Error, each with
the host's message.
"""

import os
from collections.abc import Mapping
from typing import NamedTuple

import numpy as np

from . import _bevel
from ._bevel import LIBRARY_VERSION, SETTINGS, STYLES, Error, ErrorCode, Target, _render
from ._batch import render_many
from ._png import save_png

__all__ = ["render", "maps", "save_png", "render_many", "Maps", "Target", "Error", "ErrorCode",
           "SETTINGS", "STYLES", "LIBRARY_VERSION"]
__version__ = "1.0.0"


class Maps(NamedTuple):
    """The library's two planes of a render."""

    position: np.ndarray
    """(h, w) uint16: 0 at the band's outer line to 1023 at its inner line;
    65535 inside the shape where no facet reached, 0 outside the shape."""
    intensity: np.ndarray
    """(h, w) uint8: the light intensity, 0 to 255."""


# "highlight_opacity" for "highlight-opacity", since keyword arguments
# cannot hold a hyphen; dictionaries may use either.
_HYPHENATED = {name.replace("-", "_"): name for name in SETTINGS if "-" in name}


def _settings(settings, options):
    if settings is not None and not isinstance(settings, Mapping):
        raise ValueError("the settings must be a dictionary of setting names to values")
    merged = {}
    for source in (settings or {}, options):
        for key, value in source.items():
            merged[_HYPHENATED.get(key, key)] = value
    return merged


def _background_picture(settings):
    """Takes a background picture out of the settings: an array as it is, a
    PNG file read with Pillow where the module reads no PNG files itself (it
    reads them as bevel-render does where it can)."""
    background = settings.get("background")
    if isinstance(background, np.ndarray):
        return settings.pop("background")
    if _bevel._READS_PNG:
        return None
    if isinstance(background, (str, os.PathLike)) and os.fspath(background).lower().endswith(".png"):
        try:
            from PIL import Image
        except ImportError:
            raise Error("reading a background PNG needs Pillow (python3-pil); "
                        "or give the picture as an (h, w, 4) uint8 array") from None
        path = os.fspath(settings.pop("background"))
        try:
            with Image.open(path) as image:
                return np.asarray(image.convert("RGBA"))
        except OSError as e:
            raise Error(f"cannot read background picture '{path}': {e}") from None
    return None


def _write_files(picture, position, intensity, output, maps_dir):
    if output is not None:
        save_png(picture, output)
    if maps_dir is not None:
        os.makedirs(maps_dir, exist_ok=True)
        save_png(position, os.path.join(maps_dir, "position.png"))
        save_png(intensity, os.path.join(maps_dir, "intensity.png"))


def _run(settings, options, with_maps):
    settings = _settings(settings, options)
    background = _background_picture(settings)
    picture, position, intensity, output, maps_dir = _render(settings, with_maps, background)
    _write_files(picture, position, intensity, output, maps_dir)
    return picture, position, intensity


def render(settings=None, /, **options) -> np.ndarray:
    """Renders a picture: a numpy array of shape (height, width, 4), dtype
    uint8, RGBA not premultiplied, transparent outside the shape, exactly the
    pixels ``bevel-render`` writes for the same settings.
    ``PIL.Image.fromarray(picture)`` takes it as it is.

    The settings come as keyword arguments, a dictionary, or both (the
    keywords win); None counts as not given.  Raises ValueError for a wrong
    setting and bevel.Error when the render fails (a font or file that cannot
    be read, a shape out of range).  The GIL is released while it renders.
    """
    return _run(settings, options, False)[0]


def maps(settings=None, /, **options) -> Maps:
    """Renders as render() does and returns the library's planes instead of
    the picture: Maps(position, intensity), the arrays ``bevel-render --maps``
    writes as position.png and intensity.png."""
    _, position, intensity = _run(settings, options, True)
    return Maps(position, intensity)
