#!/usr/bin/env bash
# Makes the image view's fixtures with ImageMagick: one picture per format, each of its
# own size (all larger than a child frame's smallest), so that a frame fitted to the
# wrong picture shows. Run by hand when the set changes, and commit what it makes.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
pattern() { # width height
    $IM -size "$1x$2" gradient:navy-gold \
        -fill crimson -draw "circle $(($1 / 3)),$(($2 / 2)) $(($1 / 3)),$(($2 / 5))" \
        -fill white -draw "rectangle $(($1 * 3 / 5)),$(($2 / 4)) $(($1 * 4 / 5)),$(($2 * 3 / 4))" \
        -colors 16 "$3"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pattern 320 200 "$tmp/bmp.png"
pattern 300 180 "$tmp/gif.png"
pattern 280 210 "$tmp/pcx.png"
pattern 330 190 "$tmp/tga.png"
pattern 310 170 "$tmp/tif.png"
$IM "$tmp/bmp.png" -type Palette BMP3:picture.bmp
$IM "$tmp/gif.png" picture.gif
$IM "$tmp/pcx.png" -type Palette picture.pcx
$IM "$tmp/tga.png" -type TrueColor -compress RLE picture.tga
$IM "$tmp/tif.png" -type Palette -compress RLE picture.tif

# A hostile BMP: 118 bytes that declare 32000 x 32000 pixels at 4 bits (a 16-colour table
# and no pixel data), which would take a 1 GB display copy.
/usr/bin/python3 - <<'PY'
import struct
table = b"".join(struct.pack("<BBBB", i * 16, 255 - i * 16, i * 8, 0) for i in range(16))
info = struct.pack("<IiiHHIIiiII", 40, 32000, 32000, 1, 4, 0, 0, 2835, 2835, 16, 0)
head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(table), 0, 0, 14 + len(info) + len(table))
open("hostile_4bit_32000.bmp", "wb").write(head + info + table)
PY
