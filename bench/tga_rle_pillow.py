#!/usr/bin/python3
"""Times Pillow's decode of a picture file, for comparison with bench/tga_rle_bench.cpp
(Targa) and bench/tif_bench.cpp (TIFF). Pillow comes from Debian's python3-pil.

Usage: tga_rle_pillow.py FILE [REPEATS]. Prints the best and the median time of opening and
fully decoding FILE, in milliseconds, and megapixels per second at the median.
"""
import statistics
import sys
import time

from PIL import Image


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        with Image.open(path) as im:
            im.load()
            size = im.size
        times.append(time.perf_counter() - start)
    median = statistics.median(times)
    pixels = size[0] * size[1]
    print(f"Pillow {Image.__version__}: {size[0]}x{size[1]} best {min(times) * 1e3:.2f} ms, "
          f"median {median * 1e3:.2f} ms, {pixels / median / 1e6:.0f} MP/s")


if __name__ == "__main__":
    main()
