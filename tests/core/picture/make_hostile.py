#!/usr/bin/env python3
"""Writes small hostile pictures into hostile/: each one makes a reader do far more work
than its picture needs, or reach a state it must refuse. The core tests read every file
here (some with the picture limits lowered) and check that it ends with a picture or a
message. The files are kept in the repository; run this again after changing it.

    make_hostile.py [OUTPUT_FOLDER]
"""
import pathlib
import struct
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE / "hostile"


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


# Paint Shop Pro, file format 6.


def psp_block(block_id, body):
    return b"~BK\0" + u16(block_id) + u32(len(body)) + body


def psp_channel(channel_type, compressed, uncompressed, chunk=16, data=b""):
    """A channel block; chunk says where its data starts, counted from the block's body."""
    body = u32(chunk) + u32(compressed) + u32(uncompressed) + u16(0) + u16(channel_type)
    return psp_block(5, body + data)


def psp_layer(rect, channels, trailing=b""):
    left, top, right, bottom = rect
    name = b"warstwa"
    info = bytearray(115)
    info[0] = 1  # raster
    for at in (1, 17):
        info[at : at + 16] = i32(left) + i32(top) + i32(right) + i32(bottom)
    info[33] = 255  # opacity
    info[35] = 1  # visible
    body = u32(4 + 2 + len(name) + 115 + 5) + u16(len(name)) + name + bytes(info) + bytes(5)
    body += u32(8) + u16(1) + u16(len(channels))
    return psp_block(4, body + b"".join(channels) + trailing)


def psp_file(width, height, layers):
    attributes = bytearray(38)
    attributes[0:8] = i32(width) + i32(height)
    attributes[17:19] = u16(2)  # deflate
    attributes[19:21] = u16(24)
    attributes[36:38] = u16(1)
    head = b"Paint Shop Pro Image File\n\x1a".ljust(32, b"\0") + u16(6) + u16(0)
    return (
        head
        + psp_block(0, u32(46) + bytes(attributes) + u32(1))
        + psp_block(3, b"".join(layers))
    )


def psp_shared_stream():
    """A 1 x 1 picture whose three channels all point past their own blocks at one
    stream at the end of the layer."""
    stream = zlib.compress(bytes([200]), 9)
    channel_bytes = 10 + 16  # block header and channel header, no data of their own
    # A chunk counts from the block's body: past the channel header, over the blocks
    # behind it, to the stream.
    channels = [
        psp_channel(c + 1, len(stream), 1, chunk=16 + (2 - c) * channel_bytes)
        for c in range(3)
    ]
    return psp_file(1, 1, [psp_layer((0, 0, 1, 1), channels, trailing=stream)])


def psp_large_layer():
    """A 1 x 1 picture under a 16384 x 16384 layer whose streams hold only the first row:
    the pixel inside the picture is all there is to decode."""
    width = 16384
    channels = []
    for c, value in enumerate((10, 20, 30)):
        stream = zlib.compress(bytes([value]) * width, 9)
        channels.append(psp_channel(c + 1, len(stream), width * width, data=stream))
    return psp_file(1, 1, [psp_layer((0, 0, width, width), channels)])


def psp_over_budget():
    """A 1 x 1 picture under a 1024 x 128 layer that ends at the picture's first row:
    every row above must be inflated to reach it, more than the picture can need."""
    width, height = 1024, 128
    channels = []
    for c in range(3):
        stream = zlib.compress(bytes(width * height), 9)
        channels.append(psp_channel(c + 1, len(stream), width * height, data=stream))
    return psp_file(1, 1, [psp_layer((0, 1 - height, width, 1), channels)])


# Enhanced metafiles.


def emf_header(width, height):
    return (
        u32(1) + u32(88) + i32(0) + i32(0) + i32(width - 1) + i32(height - 1)
        + i32(0) + i32(0) + i32(1270) + i32(846) + u32(0x464D4520) + u32(0x10000)
        + u32(0) * 6 + i32(1024) + i32(768) + i32(320) + i32(240)
    )


def emf_stretch(x, y, width, height):
    """A stretched 1 x 1 red bitmap onto (x, y, width, height)."""
    info = u32(40) + i32(1) + i32(1) + u16(1) + u16(24) + u32(0) * 6
    bits = bytes([0, 0, 255, 0])
    fields = [81, 0, 0, 0, 0, 0, x, y, 0, 0, 1, 1, 80, len(info), 80 + len(info), len(bits),
              0, 0x00CC0020, width, height]
    record = b"".join(i32(v) if isinstance(v, int) and v < 0 else u32(v) for v in fields)
    record += info + bits
    return record[:4] + u32(len(record)) + record[8:]


def emf_end():
    return u32(14) + u32(20) + u32(0) + u32(16) + u32(20)


def emf_file(width, height, records):
    return emf_header(width, height) + b"".join(records) + emf_end()


def emf_over_budget():
    """64 x 64 with three records each stretching one pixel over all of it."""
    return emf_file(64, 64, [emf_stretch(0, 0, 64, 64)] * 3)


def emf_beside():
    """16 x 16 with one bitmap left of the picture and one right of it: a white picture."""
    return emf_file(16, 16, [emf_stretch(-100, 0, 50, 16), emf_stretch(40, 0, 50, 16)])


def emf_infinite_transform():
    """Nine transforms that each multiply the scale by 1e38, then a bitmap."""
    grow = u32(36) + u32(36) + f32(1e38) + f32(0) + f32(0) + f32(1e38) + f32(0) + f32(0) + u32(2)
    return emf_file(16, 16, [grow] * 9 + [emf_stretch(0, 0, 16, 16)])


# Progressive JPEG.


def jpeg_many_scans():
    """The progressive fixture with its shortest scan repeated at the end until the file
    has 310 scans."""
    data = (HERE / "fixtures" / "colour-progressive.jpg").read_bytes()
    scans = []
    at = 2
    while at < len(data):
        assert data[at] == 0xFF
        marker = data[at + 1]
        if marker == 0xD9:
            break
        length = struct.unpack(">H", data[at + 2 : at + 4])[0]
        end = at + 2 + length
        if marker == 0xDA:  # entropy-coded data runs to the next marker that is no restart
            while not (data[end] == 0xFF and data[end + 1] not in (0x00, *range(0xD0, 0xD8))):
                end += 1
            scans.append((at, end))
        at = end
    shortest = min(scans, key=lambda s: s[1] - s[0])
    end = scans[-1][1]
    return data[:end] + data[shortest[0] : shortest[1]] * (310 - len(scans)) + data[end:]


FILES = {
    "psp-shared-stream.psp": psp_shared_stream,
    "psp-large-layer.psp": psp_large_layer,
    "psp-over-budget.psp": psp_over_budget,
    "emf-over-budget.emf": emf_over_budget,
    "emf-beside.emf": emf_beside,
    "emf-infinite-transform.emf": emf_infinite_transform,
    "jpeg-many-scans.jpg": jpeg_many_scans,
}

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in FILES.items():
        (OUT / name).write_bytes(make())
        print(f"{name}: {(OUT / name).stat().st_size} bytes")
