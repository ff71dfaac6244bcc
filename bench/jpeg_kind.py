#!/usr/bin/env python3
"""Prints what kind of JPEG each file is, one line each: the frame (baseline or other),
the sampling factors of its components, and whether its Huffman and quantization tables
are the same bytes as the first file's. Benchmarks use it to check that peers write the
same kind of JPEG as we do.
    jpeg_kind.py OURS.jpg PEER.jpg..."""
import sys


def segments(path):
    data = open(path, "rb").read()
    at = 2
    found = []
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        length = int.from_bytes(data[at + 2:at + 4], "big")
        found.append((marker, data[at + 4:at + 2 + length]))
        if marker == 0xDA:  # the entropy-coded data follows
            break
        at += 2 + length
    return found


def kind(path):
    frame, sampling, huffman, quant = "none", "", [], []
    for marker, body in segments(path):
        if marker in (0xC0, 0xC1, 0xC2):
            frame = {0xC0: "baseline", 0xC1: "extended", 0xC2: "progressive"}[marker]
            count = body[5]
            sampling = " ".join(f"{body[7 + 3 * i] >> 4}x{body[7 + 3 * i] & 15}" for i in range(count))
        elif marker == 0xC4:  # one segment may hold several tables
            at = 0
            while at < len(body):
                size = 17 + sum(body[at + 1:at + 17])
                huffman.append(body[at:at + size])
                at += size
        elif marker == 0xDB:
            at = 0
            while at < len(body):
                size = 1 + (128 if body[at] >> 4 else 64)
                quant.append(body[at:at + size])
                at += size
    return frame, sampling, b"".join(sorted(huffman)), b"".join(sorted(quant))


ours = kind(sys.argv[1])
for path in sys.argv[1:]:
    frame, sampling, huffman, quant = kind(path)
    print(f"{path}: {frame}, sampling {sampling}, Huffman tables "
          f"{'the same' if huffman == ours[2] else 'different'}, quantization tables "
          f"{'the same' if quant == ours[3] else 'different'}")
