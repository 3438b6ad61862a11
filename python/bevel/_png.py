"""PNG files from numpy arrays, with nothing but zlib."""

import os
import struct
import tempfile
import zlib

import numpy as np

# (channels, dtype) -> PNG colour type.
_COLOUR_TYPES = {(1, np.uint8): 0, (1, np.uint16): 0, (3, np.uint8): 2, (4, np.uint8): 6}


def _chunk(kind: bytes, data: bytes) -> bytes:
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(array) -> bytes:
    """The PNG file of an array: (h, w, 4) uint8 RGBA, (h, w, 3) uint8 RGB,
    or (h, w) uint8 or uint16 grey."""
    a = np.asarray(array)
    channels = 1 if a.ndim == 2 else (a.shape[2] if a.ndim == 3 else 0)
    colour_type = _COLOUR_TYPES.get((channels, a.dtype.type))
    if colour_type is None:
        raise ValueError(
            "save_png takes (h, w, 4) or (h, w, 3) uint8 arrays and (h, w) uint8 or "
            f"uint16 arrays, not shape {a.shape} of {a.dtype}")
    height, width = a.shape[:2]
    if not (1 <= height < 2**31 and 1 <= width < 2**31):
        raise ValueError(f"a PNG needs 1 to 2**31 - 1 rows and columns, not {a.shape[:2]}")
    # PNG samples are big-endian; every row starts with filter type 0.
    samples = np.ascontiguousarray(a, dtype=a.dtype.newbyteorder(">")).reshape(height, -1)
    rows = np.zeros((height, 1 + samples.shape[1] * a.dtype.itemsize), dtype=np.uint8)
    rows[:, 1:] = samples.view(np.uint8)
    header = struct.pack(">IIBBBBB", width, height, 8 * a.dtype.itemsize, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(rows.tobytes(), 6)) + _chunk(b"IEND", b""))


def save_png(array, path) -> None:
    """Writes an array as a PNG file: (h, w, 4) uint8 RGBA as bevel.render
    returns it, (h, w, 3) uint8 RGB, or (h, w) uint8 or uint16 grey (the maps
    of bevel.maps).  A file is written as ``bevel-render -o`` writes it: under
    a temporary name beside it and renamed, so it is whole or not there at
    all (a symlink keeps pointing at the new file); a FIFO or a device is
    written through, a directory refused."""
    data = png_bytes(array)
    path = os.fspath(path)
    if isinstance(path, bytes):
        path = os.fsdecode(path)
    from . import _bevel
    if hasattr(_bevel, "_write_file"):
        _bevel._write_file(path, data)
        return
    _replace(path, data)


def _replace(path, data):
    """Where the module was built without the host's file writer."""
    directory = os.path.dirname(os.path.abspath(path))
    fd, temp = tempfile.mkstemp(prefix=os.path.basename(path) + ".tmp-", dir=directory)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temp, 0o666 & ~mask)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise
