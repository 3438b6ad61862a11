"""Writes the package's type stubs: the template with a line for every
setting the built module takes, typed by its kind of value, both from the
host's setting table (bevel._bevel._SETTING_TABLE).

    make_stub.py TEMPLATE OUTPUT      (with the built package on PYTHONPATH)
"""
import json
import sys

_PATH = "_Path"
KIND_TYPES = {
    "text": "str", "path": _PATH, "number": "float", "whole": "int", "angle": "float",
    "flag": "bool", "colour": "str", "style": "Union[int, str]", "contour": "str",
    "canvas": "Union[str, Tuple[int, int]]",
    "shape": "Union[_Path, str, Sequence[_Contour], Sequence[_Point], Mapping[str, Any], "
             "npt.ArrayLike]",
    "background": "Union[str, _Path, npt.NDArray[np.uint8]]",
}


def type_of(row):
    if row["kind"] == "choice":
        return "Literal[" + ", ".join(f'"{c}"' for c in row["choices"]) + "]"
    return KIND_TYPES.get(row["kind"], "Any")


def main(template, output):
    from bevel._bevel import _SETTING_TABLE
    rows = json.loads(_SETTING_TABLE)
    settings = "".join(f'    "{row["key"]}": {type_of(row)},\n' for row in rows)
    options = "".join(f'    {row["key"].replace("-", "_")}: {type_of(row)}\n' for row in rows)
    with open(template) as f:
        text = f.read()
    with open(output, "w") as f:
        f.write(text.replace("@SETTINGS@\n", settings).replace("@OPTIONS@\n", options))


if __name__ == "__main__":
    main(*sys.argv[1:])
