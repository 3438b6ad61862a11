"""Writes the package's type stubs: the template with a line for every
setting the built module takes (bevel._bevel.SETTINGS, the host's table),
typed where the type is known here and Any where a setting is newer.

    make_stub.py TEMPLATE OUTPUT      (with the built package on PYTHONPATH)
"""
import sys

_PATH = "_Path"
_SHAPE = "Union[_Path, str, Sequence[_Contour], Sequence[_Point], Mapping[str, Any], npt.ArrayLike]"
TYPES = {
    "text": "str", "font": _PATH, "size": "float", "demo": "str", "shape": _SHAPE,
    "style": "Union[int, str]", "band": "float", "azimuth": "float", "tilt": "float",
    "sunken": "bool", "placement": "str", "join": "str", "miter-limit": "float",
    "face": "str", "highlight": "str", "shadow": "str",
    "canvas": "Union[str, Tuple[int, int]]", "tolerance": "float", "output": _PATH,
    "maps": _PATH, "samples": "int", "depth": "float", "soften": "float",
    "highlight-opacity": "float", "highlight-mode": "str", "shadow-opacity": "float",
    "shadow-mode": "str", "background": "Union[str, _Path, npt.NDArray[np.uint8]]",
    "zoom": "int", "line-height": "float", "align": "str", "width": "int", "height": "int",
    "scale": "float", "margin": "float", "compression": "str",
}


def main(template, output):
    from bevel._bevel import SETTINGS
    settings = "".join(f'    "{name}": {TYPES.get(name, "Any")},\n' for name in SETTINGS)
    options = "".join(f'    {name.replace("-", "_")}: {TYPES.get(name, "Any")}\n'
                      for name in SETTINGS)
    with open(template) as f:
        text = f.read()
    with open(output, "w") as f:
        f.write(text.replace("@SETTINGS@\n", settings).replace("@OPTIONS@\n", options))


if __name__ == "__main__":
    main(*sys.argv[1:])
