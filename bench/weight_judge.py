#!/usr/bin/python3
"""The independent judge of bench/weight.sh: skimage's SSIM on luma.

  weight_judge.py page PICTURE GRID_PAGE
      the SSIM of the page's slices put back together (every area's slice file, coloured
      boxes' too, placed by the CSS grid of GRID_PAGE) against the picture under them
  weight_judge.py samelook PICTURE SSIM WORKDIR
      the size and quality of the smallest cjpeg file of the whole picture whose SSIM is
      at least SSIM: bisection over qualities 1..100
  weight_judge.py areas PICTURE GRID_PAGE WORKDIR
      the sum of the sizes of every area through cwebp -q 80 on its own
Luma is BT.601 (0.299 R + 0.587 G + 0.114 B); SSIM is structural_similarity as Wang et
al. weight its windows: Gaussian, sigma 1.5, population variances, data_range 255. Files
are decoded by Pillow (libjpeg-turbo, libwebp, libpng; a 16-bit PNG keeps its high
bytes), as a browser decodes them.
"""
import glob
import os
import re
import subprocess
import sys

import numpy as np
from PIL import Image
from skimage.metrics import structural_similarity


def luma(image):
    rgb = np.asarray(image.convert("RGB"), dtype=np.float64)
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def ssim(a, b):
    return structural_similarity(luma(a), luma(b), data_range=255, gaussian_weights=True,
                                 sigma=1.5, use_sample_covariance=False)


def areas(grid_page):
    """(left, top, width, height, file) of every area of a grid-layout page."""
    text = open(grid_page, encoding="utf-8").read()
    folder = os.path.dirname(grid_page)

    def tracks(name):
        values = re.search(name + r":([^;]*);", text).group(1)
        edges = [0]
        for value in values.split():
            edges.append(edges[-1] + int(value[:-2]))
        return edges

    columns, rows = tracks("grid-template-columns"), tracks("grid-template-rows")
    out = []
    for tag in re.findall(r"<(?:img|div) [^>]*grid-area:[^>]*>", text):
        r0, c0, r1, c1 = map(int, re.search(r"grid-area:(\d+)/(\d+)/(\d+)/(\d+)", tag).groups())
        src = re.search(r'src="([^"]*)"', tag)
        if src:
            name = os.path.join(folder, src.group(1))
        else:  # a coloured box: its slice is written all the same, by its default name
            name = glob.glob(os.path.join(folder, f"{c1 - 1}-{r0}.*"))[0]
        out.append((columns[c0 - 1], rows[r0 - 1], columns[c1 - 1] - columns[c0 - 1],
                    rows[r1 - 1] - rows[r0 - 1], name))
    return out


def slice_image(name):
    """A slice's pixels; AVIF, which this PIL does not read, through avifdec."""
    if not name.endswith(".avif"):
        return Image.open(name).convert("RGB")
    decoded = name + ".judge.png"
    subprocess.run(["avifdec", name, decoded], check=True, stdout=subprocess.DEVNULL)
    image = Image.open(decoded).convert("RGB")
    os.remove(decoded)
    return image


def page(picture, grid_page):
    original = Image.open(picture).convert("RGB")
    placed = areas(grid_page)
    width = max(a[0] + a[2] for a in placed)
    height = max(a[1] + a[3] for a in placed)
    canvas = Image.new("RGB", (width, height))
    for left, top, _, _, name in placed:
        canvas.paste(slice_image(name), (left, top))
    print(f"{ssim(original.crop((0, 0, width, height)), canvas):.4f}")


def samelook(picture, target, work):
    original = Image.open(picture).convert("RGB")
    ppm = os.path.join(work, "whole.ppm")
    original.save(ppm)
    found = {}

    def trial(quality):
        out = os.path.join(work, f"whole-{quality}.jpg")
        with open(out, "wb") as f:
            subprocess.run(["cjpeg", "-quality", str(quality), ppm], stdout=f, check=True)
        found[quality] = (os.path.getsize(out), ssim(original, Image.open(out)))
        return found[quality][1] >= target

    low, high = 1, 101  # below low fails; high keeps the look (101: none known)
    while low < high:
        middle = (low + high) // 2
        if trial(middle):
            high = middle
        else:
            low = middle + 1
    if high == 101:
        print("0 101 0")
    else:
        print(f"{found[high][0]} {high} {found[high][1]:.4f}")


def areas_webp(picture, grid_page, work):
    original = Image.open(picture).convert("RGB")
    total = 0
    for i, (left, top, width, height, _) in enumerate(areas(grid_page)):
        png = os.path.join(work, f"area-{i}.png")
        original.crop((left, top, left + width, top + height)).save(png)
        out = os.path.join(work, f"area-{i}.webp")
        subprocess.run(["cwebp", "-quiet", "-q", "80", png, "-o", out], check=True)
        total += os.path.getsize(out)
    print(total)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "page":
        page(sys.argv[2], sys.argv[3])
    elif command == "samelook":
        samelook(sys.argv[2], float(sys.argv[3]), sys.argv[4])
    elif command == "areas":
        areas_webp(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit("unknown command " + command)
