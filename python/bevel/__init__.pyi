# Type stubs of the package bevel, for editors and type checkers.
import enum
import os
from typing import Any, Iterable, Iterator, Mapping, NamedTuple, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt
from typing_extensions import TypedDict, Unpack

_Point = Tuple[float, float]
_Contour = Union[Sequence[_Point], str]
_Path = Union[str, os.PathLike[str]]

# The settings of bevel.render, bevel.maps and render_many's jobs: the long
# options of bevel-render, with the same values.  As keyword arguments, a
# hyphen in a name becomes an underscore (highlight_opacity=).
Settings = TypedDict("Settings", {
    "text": str,
    "font": _Path,
    "size": float,
    "demo": str,
    "shape": Union[_Path, str, Sequence[_Contour], Sequence[_Point], Mapping[str, Any], npt.ArrayLike],
    "style": Union[int, str],
    "band": float,
    "azimuth": float,
    "tilt": float,
    "sunken": bool,
    "placement": str,
    "join": str,
    "miter-limit": float,
    "face": str,
    "highlight": str,
    "shadow": str,
    "canvas": Union[str, Tuple[int, int]],
    "tolerance": float,
    "output": _Path,
    "maps": _Path,
    "samples": int,
    "depth": float,
    "soften": float,
    "highlight-opacity": float,
    "highlight-mode": str,
    "shadow-opacity": float,
    "shadow-mode": str,
    "background": Union[str, _Path, npt.NDArray[np.uint8]],
    "zoom": int,
}, total=False)

class Options(TypedDict, total=False):
    text: str
    font: _Path
    size: float
    demo: str
    shape: Union[_Path, str, Sequence[_Contour], Sequence[_Point], Mapping[str, Any], npt.ArrayLike]
    style: Union[int, str]
    band: float
    azimuth: float
    tilt: float
    sunken: bool
    placement: str
    join: str
    miter_limit: float
    face: str
    highlight: str
    shadow: str
    canvas: Union[str, Tuple[int, int]]
    tolerance: float
    output: _Path
    maps: _Path
    samples: int
    depth: float
    soften: float
    highlight_opacity: float
    highlight_mode: str
    shadow_opacity: float
    shadow_mode: str
    background: Union[str, _Path, npt.NDArray[np.uint8]]
    zoom: int

SETTINGS: Tuple[str, ...]
STYLES: Tuple[str, ...]
LIBRARY_VERSION: int
__version__: str

class ErrorCode(enum.IntEnum):
    OK = 0
    BAD_BITMAP = 1
    NULL_POINTER = 6
    UNPAIRED_EDGE = 8
    NOT_SET_UP = 12

class Error(Exception):
    code: Union[ErrorCode, None]

class Maps(NamedTuple):
    position: npt.NDArray[np.uint16]
    intensity: npt.NDArray[np.uint8]

def render(settings: Union[Settings, Mapping[str, Any], None] = None, /,
           **options: Unpack[Options]) -> npt.NDArray[np.uint8]: ...
def maps(settings: Union[Settings, Mapping[str, Any], None] = None, /,
         **options: Unpack[Options]) -> Maps: ...
def save_png(array: npt.ArrayLike, path: _Path) -> None: ...
def render_many(jobs: Iterable[Union[Settings, Mapping[str, Any]]], processes: Union[int, None] = None,
                *, chunksize: Union[int, None] = None,
                return_exceptions: bool = False) -> Iterator[npt.NDArray[np.uint8]]: ...

class Target:
    def __init__(self, pixels: npt.NDArray[np.uint32]) -> None: ...
    def set_up(self, style: int, azimuth: float, tilt: float) -> None: ...
    def fill_triangle(self, points: Union[Sequence[int], Sequence[Tuple[int, int]], npt.NDArray[np.integer[Any]]],
                      nx: float, ny: float) -> None: ...
    def fill_quad(self, points: Union[Sequence[int], Sequence[Tuple[int, int]], npt.NDArray[np.integer[Any]]],
                  nx: float, ny: float) -> None: ...
    @property
    def error(self) -> ErrorCode: ...
    def clear_error(self) -> None: ...
    @property
    def pixels(self) -> npt.NDArray[np.uint32]: ...
