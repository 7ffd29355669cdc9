#!/usr/bin/env bash
# Makes the picture fixtures in tests/data/image with programs other than ours
# (ImageMagick, Pillow, libtiff's tools), and beside each file NAME.EXT a NAME.ppm holding
# the pixels that Pillow decodes from it. The tests compare our readers with those.
# Run it by hand when the fixture set changes, and commit what it makes.
set -euo pipefail
cd "$(dirname "$0")/image"
IM=/usr/bin/convert
PY=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Source pictures: 13 x 7 (odd, so every depth has row padding) and a 3-row strip.
$IM -seed 3 -size 13x7 plasma: "$tmp/src.png"
$IM -seed 5 -size 11x3 plasma: "$tmp/src3.png"
$IM -size 13x7 gradient:black-white "$tmp/grey.png"
$IM "$tmp/src.png" -depth 8 -monochrome "$tmp/mono.pbm"

# BMP
$IM "$tmp/src.png" -monochrome BMP3:bmp_1bit.bmp
$IM "$tmp/src.png" -colors 16 BMP3:bmp_4bit.bmp
$IM "$tmp/src.png" -colors 200 -compress none BMP3:bmp_8bit.bmp
$IM "$tmp/src.png" BMP3:bmp_24bit.bmp
$IM "$tmp/src.png" -colors 200 -compress RLE BMP3:bmp_rle8.bmp
$IM "$tmp/src.png" -colors 16 bmp_v5_4bit.bmp
$IM "$tmp/src.png" bmp_v5_24bit.bmp
$IM "$tmp/src.png" -define bmp:subtype=RGB565 bmp_v5_565.bmp
$IM "$tmp/src.png" -alpha set -channel A -evaluate set 50% +channel bmp_v5_32bit.bmp
ppmtobmp -bpp 24 <($IM "$tmp/src.png" ppm:-) > bmp_netpbm_24bit.bmp 2>/dev/null

# GIF
$IM "$tmp/src.png" -colors 16 gif87:gif_87a.gif
$IM "$tmp/src.png" -colors 200 gif_89a.gif
$IM "$tmp/src.png" -colors 200 -interlace GIF gif_interlaced.gif
$IM "$tmp/src3.png" -colors 30 -interlace GIF gif_interlaced_3rows.gif
$IM "$tmp/src.png" -monochrome gif_2colors.gif
$IM "$tmp/src.png" -colors 4 gif_4colors.gif
$IM "$tmp/src.png" -colors 8 gif_8colors.gif
$IM "$tmp/src.png" -colors 32 gif_32colors.gif
$IM "$tmp/src.png" -colors 100 gif_128colors.gif

# PCX
$IM "$tmp/src.png" -colors 200 -type palette pcx_8bit.pcx
$IM "$tmp/src.png" -type truecolor pcx_24bit.pcx

# TGA: ImageMagick writes bottom-left origin; Pillow writes top-left when asked.
$IM "$tmp/src.png" -type truecolor tga_bottom_left.tga
$IM "$tmp/src.png" -type truecolor -compress RLE tga_rle.tga

# TIFF
$IM "$tmp/grey.png" -type grayscale -depth 8 -compress none "$tmp/grey.tif"
tiffcp -L -c none "$tmp/grey.tif" tif_grey_le.tif
tiffcp -B -c none "$tmp/grey.tif" tif_grey_be.tif
tiffcp -L -c packbits -r 2 "$tmp/grey.tif" tif_grey_packbits_strips.tif
tiffcp -B -c packbits -r 3 "$tmp/grey.tif" tif_grey_packbits_be.tif
$IM "$tmp/src.png" -type truecolor -depth 8 -compress none "$tmp/rgb.tif"
tiffcp -L -c none -r 2 "$tmp/rgb.tif" tif_rgb_strips.tif
tiffcp -B -c none -p separate "$tmp/rgb.tif" tif_rgb_planar.tif
tiffcp -L -c packbits "$tmp/rgb.tif" tif_rgb_packbits.tif
$IM "$tmp/src.png" -colors 200 -type palette -compress none tif_palette8.tif
$IM "$tmp/src.png" -colors 16 -type palette -depth 4 -compress none tif_palette4.tif
$IM "$tmp/mono.pbm" -compress none tif_bilevel.tif
$IM "$tmp/mono.pbm" -compress none -define quantum:polarity=min-is-white tif_bilevel_miniswhite.tif
tiffcp -c lzw "$tmp/grey.tif" tif_lzw_refused.tif

# Made by Pillow, and every reference decode.
$PY - "$tmp" <<'PY'
import glob, os, sys
from PIL import Image
tmp = sys.argv[1]
src = Image.open(os.path.join(tmp, "src.png")).convert("RGB")
src.save("bmp_pillow_24bit.bmp")
src.quantize(200).save("bmp_pillow_8bit.bmp")
src.convert("1").save("bmp_pillow_1bit.bmp")
src.save("tga_top_left.tga", orientation=1)
src.save("tga_pillow_bottom_left.tga", orientation=-1)
src.convert("L").save("tga_grey.tga")
src.save("tga_pillow_rle_top_left.tga", compression="tga_rle", orientation=1)
# Colour-mapped Targa (types 1 and 9), and a hand-made 16-bit map that starts at entry 2
# and ends before the highest indices, so that Pillow's reading of indices outside the map
# is the reference.
src.quantize(200).save("tga_pillow_mapped.tga")
src.resize((52, 28), Image.Resampling.NEAREST).quantize(100).save(
    "tga_pillow_mapped_rle_top_left.tga", compression="tga_rle", orientation=1)
import struct
hdr = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 2, 40, 16, 0, 0, 16, 4, 8, 0)
entries = b"".join(struct.pack("<H", (i * 797) & 0xFFFF) for i in range(40))
pix = bytes((x * 17 + y * 5) & 255 for y in range(4) for x in range(16))
open("tga_mapped16_first2.tga", "wb").write(hdr + entries + pix)
src.quantize(200).save("pcx_pillow_8bit.pcx")
src.save("pcx_pillow_24bit.pcx")
src.convert("1").save("pcx_pillow_1bit.pcx")
src.quantize(64).save("gif_pillow.gif")
# An animation whose frames carry their own (local) colour tables.
a = src.quantize(16)
b = src.transpose(Image.Transpose.FLIP_LEFT_RIGHT).quantize(16)
a.save(os.path.join(tmp, "anim.gif"), save_all=True, append_images=[b], duration=100)
# Dropping the first frame (and its control extension) leaves an image with a local table
# and no global one; the bytes are still Pillow's.
d = open(os.path.join(tmp, "anim.gif"), "rb").read()
flags = d[10]
at = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
def block_end(i):
    if d[i] == 0x21:
        i += 2
    else:
        f = d[i + 9]
        i += 10 + (3 << ((f & 7) + 1) if f & 0x80 else 0) + 1
    while d[i]:
        i += d[i] + 1
    return i + 1
blocks, i = [], at
while d[i] != 0x3B:
    j = block_end(i); blocks.append((i, j)); i = j
images = [k for k, (s0, _) in enumerate(blocks) if d[s0] == 0x2C]
first = images[0]
keep = [b for k, b in enumerate(blocks) if k > first or (d[b[0]] == 0x21 and d[b[0] + 1] != 0xF9 and k < first)]
body = b"".join(d[s0:e0] for s0, e0 in keep)
screen = bytearray(d[6:13]); screen[4] &= 0x7F
open("gif_local_table.gif", "wb").write(d[:6] + bytes(screen) + body + b";")
for path in sorted(glob.glob("*.*")):
    if path.endswith(".ppm") or "refused" in path:
        continue
    with Image.open(path) as im:
        im.seek(0)
        im.convert("RGB").save(os.path.splitext(path)[0] + ".ppm")
PY
ls -l
