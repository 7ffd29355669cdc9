#!/usr/bin/python3
"""Draws the program's pictures: button bitmaps, the toolbox strip, the About picture,
the frame icons, the cursors, the print-preview bar bitmaps and the desktop icons.

Run it (with Debian's python3-pil and python3-numpy) after changing a picture; it rewrites
the PNG files under resources/bitmaps, resources/icons, resources/cursors and
resources/desktop/icons, and the SVG icon there. The build only uses those files, so it
never needs Python.

Shapes are drawn on a canvas several times larger than the picture and averaged down,
which gives clean anti-aliased edges. Cursors are thresholded back to hard edges: a
cursor must show its hot spot exactly.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 8
# Pixels of output per unit of drawing: 1 for the pictures themselves, 2 for their "@2x"
# forms, which high-density screens show at the same size with twice the detail. Every
# shape is given in units of the 1x picture.
RATIO = 1

INK = (32, 32, 40, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 246, 255)
GREY = (150, 150, 156, 255)
LIGHT = (208, 208, 214, 255)
DARK_GREY = (96, 96, 104, 255)
BLUE = (38, 88, 196, 255)
DARK_BLUE = (20, 46, 118, 255)
LIGHT_BLUE = (132, 176, 240, 255)
YELLOW = (236, 196, 64, 255)
DARK_YELLOW = (176, 132, 28, 255)
GREEN = (40, 150, 60, 255)
RED = (206, 48, 40, 255)
BROWN = (150, 96, 48, 255)

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


class Canvas:
    """A drawing surface in the picture's own pixel units, SCALE x RATIO times finer inside."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.k = SCALE * RATIO
        self.image = Image.new("RGBA", (width * self.k, height * self.k), background)
        self.draw = ImageDraw.Draw(self.image)

    def _pt(self, points):
        return [(x * self.k, y * self.k) for x, y in points]

    def rect(self, box, fill=None, outline=INK, width=1.0):
        x0, y0, x1, y1 = box
        self.draw.rectangle(
            (x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1),
            fill=fill,
            outline=outline,
            width=int(width * self.k) if outline else 0,
        )

    def ellipse(self, box, fill=None, outline=INK, width=1.0):
        x0, y0, x1, y1 = box
        self.draw.ellipse(
            (x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1),
            fill=fill,
            outline=outline,
            width=int(width * self.k) if outline else 0,
        )

    def polygon(self, points, fill=None, outline=INK, width=1.0):
        self.draw.polygon(self._pt(points), fill=fill)
        if outline:
            pts = points + [points[0]]
            self.line(pts, outline, width)

    def line(self, points, fill=INK, width=1.0):
        w = max(1, int(width * self.k))
        self.draw.line(self._pt(points), fill=fill, width=w, joint="curve")
        r = w / 2
        for x, y in self._pt(points):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def arc(self, centre, radius, start, end, fill=INK, width=1.0):
        cx, cy = centre
        box = ((cx - radius) * self.k, (cy - radius) * self.k,
               (cx + radius) * self.k, (cy + radius) * self.k)
        self.draw.arc(box, start, end, fill=fill, width=int(width * self.k))

    def text(self, xy, text, size, fill=INK, font=FONT_BOLD, anchor="mm"):
        f = ImageFont.truetype(font, int(size * self.k))
        self.draw.text((xy[0] * self.k, xy[1] * self.k), text, font=f, fill=fill, anchor=anchor)

    def paste(self, picture, xy):
        """Lays a finished picture (at its own size) over the canvas."""
        big = picture.resize((picture.width * SCALE, picture.height * SCALE), Image.NEAREST)
        self.image.alpha_composite(big, (int(xy[0] * self.k), int(xy[1] * self.k)))

    def finish(self):
        small = self.image.convert("RGBa").resize((self.width * RATIO, self.height * RATIO), Image.BOX)
        return small.convert("RGBA")


def arrow_head(c, tip, direction, size, fill=INK):
    """A filled triangular arrow head with its point at tip, pointing along direction."""
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    bx, by = tip[0] - dx * size, tip[1] - dy * size
    px, py = -dy * size * 0.6, dx * size * 0.6
    c.polygon([tip, (bx + px, by + py), (bx - px, by - py)], fill=fill, outline=None)


def page(c, box, fold=4.0):
    x0, y0, x1, y1 = box
    c.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill=PAPER,
              outline=INK, width=1.0)
    c.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=LIGHT,
              outline=INK, width=0.8)


def text_lines(c, x0, x1, ys, colour=GREY):
    for y in ys:
        c.line([(x0, y), (x1, y)], colour, 0.9)


def magnifier(c, centre, radius, handle=5.0):
    cx, cy = centre
    d = handle / math.sqrt(2)
    r = radius + 0.4
    c.line([(cx + r * 0.7, cy + r * 0.7), (cx + r * 0.7 + d, cy + r * 0.7 + d)], DARK_GREY,
           2.6)
    c.ellipse((cx - radius, cy - radius, cx + radius, cy + radius),
              fill=(200, 228, 255, 200), outline=INK, width=1.4)
    c.arc((cx, cy), radius - 1.6, 200, 260, WHITE, 0.9)


def floppy(c, box, body=BLUE):
    x0, y0, x1, y1 = box
    w = x1 - x0
    c.polygon([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)], fill=body,
              outline=INK, width=1.0)
    c.rect((x0 + w * 0.22, y0 + 0.5, x1 - w * 0.22, y0 + w * 0.42), fill=LIGHT, outline=None)
    c.rect((x0 + w * 0.58, y0 + 1.3, x1 - w * 0.30, y0 + w * 0.36), fill=body, outline=None)
    c.rect((x0 + w * 0.18, y1 - w * 0.44, x1 - w * 0.18, y1 - 0.5), fill=PAPER, outline=None)
    text_lines(c, x0 + w * 0.26, x1 - w * 0.26, [y1 - w * 0.32, y1 - w * 0.18], GREY)


def sphere(size, centre, radius, base, light=(-0.5, -0.6, 0.62)):
    """A shaded ball as an RGBA picture of size (w, h), for the render button."""
    w, h = size
    ss = 4 * RATIO
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    x = (xs + 0.5) / ss - centre[0]
    y = (ys + 0.5) / ss - centre[1]
    r2 = (x * x + y * y) / (radius * radius)
    inside = r2 <= 1.0
    z = np.sqrt(np.clip(1.0 - r2, 0.0, 1.0))
    nx, ny, nz = x / radius, y / radius, z
    lx, ly, lz = light
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    diffuse = np.clip((nx * lx + ny * ly + nz * lz) / ln, 0.0, 1.0)
    hx, hy, hz = lx / ln, ly / ln, lz / ln + 1.0
    hn = math.sqrt(hx * hx + hy * hy + hz * hz)
    spec = np.clip((nx * hx + ny * hy + nz * hz) / hn, 0.0, 1.0) ** 40
    rgb = np.zeros((h * ss, w * ss, 4))
    for i in range(3):
        rgb[..., i] = np.clip(base[i] * (0.22 + 0.78 * diffuse) + 255 * spec, 0, 255)
    rgb[..., 3] = np.where(inside, 255, 0)
    big = Image.fromarray(rgb.astype(np.uint8), "RGBA")
    return big.convert("RGBa").resize((w * RATIO, h * RATIO), Image.BOX).convert("RGBA")


# ---- Command bar buttons (20 x 20) ----------------------------------------------------

def button_new():
    c = Canvas(20, 20)
    page(c, (4, 2, 16, 18))
    star = [(15 + (3.6 if i % 2 == 0 else 1.5) * math.cos(math.radians(90 * i / 2 - 90)),
             14 + (3.6 if i % 2 == 0 else 1.5) * math.sin(math.radians(90 * i / 2 - 90)))
            for i in range(8)]
    c.polygon(star, fill=YELLOW, outline=DARK_YELLOW, width=0.7)
    return c.finish()


def button_open():
    c = Canvas(20, 20)
    c.polygon([(2, 5), (7, 5), (8.5, 7), (16, 7), (16, 16), (2, 16)], fill=DARK_YELLOW,
              outline=INK)
    c.polygon([(4.5, 10), (19, 10), (16, 16), (2, 16)], fill=YELLOW, outline=INK)
    arrow_head(c, (16, 2.2), (0.6, -1), 2.6, GREEN)
    c.arc((12.5, 7), 3.2, 250, 330, GREEN, 1.2)
    return c.finish()


def button_save():
    c = Canvas(20, 20)
    floppy(c, (3, 3, 17, 17))
    return c.finish()


def button_save_as():
    c = Canvas(20, 20)
    floppy(c, (2, 2, 14, 14))
    c.line([(17.5, 8.5), (10.5, 15.5)], YELLOW, 2.6)
    c.line([(17.5, 8.5), (10.5, 15.5)], INK, 0.4)
    c.polygon([(9.6, 16.4), (9.9, 14.2), (11.8, 16.1)], fill=INK, outline=None)
    c.line([(18.2, 7.8), (17.0, 9.0)], RED, 2.6)
    return c.finish()


def button_cut():
    c = Canvas(20, 20)
    c.line([(7.2, 12), (13, 1.8)], DARK_GREY, 1.6)
    c.line([(12.8, 12), (7, 1.8)], DARK_GREY, 1.6)
    c.ellipse((3, 11.5, 8.6, 17.5), fill=None, outline=RED, width=1.6)
    c.ellipse((11.4, 11.5, 17, 17.5), fill=None, outline=RED, width=1.6)
    c.ellipse((9.3, 6.5, 10.7, 7.9), fill=INK, outline=None)
    return c.finish()


def button_copy():
    c = Canvas(20, 20)
    page(c, (2, 2, 12, 14), 3)
    text_lines(c, 4, 9, [6, 8.5, 11])
    page(c, (8, 6, 18, 18), 3)
    text_lines(c, 10, 15.5, [10.5, 13, 15.5])
    return c.finish()


def button_paste():
    c = Canvas(20, 20)
    c.rect((3, 3, 15, 18), fill=BROWN, outline=INK)
    c.rect((6, 1.5, 12, 5), fill=LIGHT, outline=INK, width=0.9)
    page(c, (8, 7, 18, 19), 3)
    text_lines(c, 10, 15.5, [11.5, 14, 16.5])
    return c.finish()


def button_undo():
    c = Canvas(20, 20)
    c.arc((11, 11), 5.5, 190, 90, BLUE, 2.2)
    c.line([(11, 16.5), (7.5, 16.5)], BLUE, 2.2)
    arrow_head(c, (3.2, 8.2), (-0.25, -1), 5.2, BLUE)
    return c.finish()


def button_redo():
    # Undo's arrow, mirrored: it turns the other way.
    return ImageOps.mirror(button_undo())


def button_find():
    c = Canvas(20, 20)
    magnifier(c, (8, 8), 5, 7)
    return c.finish()


def button_find_next():
    c = Canvas(20, 20)
    magnifier(c, (7, 7), 4.5, 5)
    c.line([(11, 16), (15, 16)], GREEN, 2)
    arrow_head(c, (19.2, 16), (1, 0), 4.4, GREEN)
    return c.finish()


def button_print():
    c = Canvas(20, 20)
    c.rect((5, 2, 15, 9), fill=PAPER, outline=INK, width=0.9)
    text_lines(c, 7, 13, [4.5, 6.5])
    c.polygon([(1.5, 8), (18.5, 8), (18.5, 15), (1.5, 15)], fill=LIGHT, outline=INK)
    c.rect((3, 14, 17, 18), fill=GREY, outline=INK, width=0.9)
    c.ellipse((14.5, 9.5, 16.5, 11.5), fill=GREEN, outline=None)
    c.rect((5, 12, 15, 13), fill=DARK_GREY, outline=None)
    return c.finish()


def button_print_preview():
    c = Canvas(20, 20)
    page(c, (2, 1.5, 14, 18))
    text_lines(c, 4, 11, [5, 7.5, 10, 12.5, 15])
    magnifier(c, (12.5, 11.5), 3.8, 4)
    return c.finish()


def button_help():
    c = Canvas(20, 20)
    c.polygon([(3, 3), (15, 3), (17, 5), (17, 18), (5, 18), (3, 16)], fill=DARK_BLUE,
              outline=INK)
    c.rect((3, 3, 15, 16), fill=BLUE, outline=INK)
    c.line([(5, 16.8), (16, 16.8)], PAPER, 1.0)
    c.text((9, 9.7), "?", 11, WHITE)
    return c.finish()


# ---- Tool bar buttons (20 x 20) --------------------------------------------------------

def button_render():
    c = Canvas(20, 20)
    for row in range(3):
        for col in range(10):
            if (row + col) % 2 == 0:
                x0 = 0.5 + col * 1.9 - row * 0.3
                y0 = 14 + row * 1.9
                c.rect((x0, y0, x0 + 1.9, y0 + 1.9), fill=DARK_GREY, outline=None)
    c.ellipse((5, 14, 17, 17.5), fill=(0, 0, 0, 110), outline=None)
    ball = sphere((20, 20), (10, 8.5), 6.8, (214, 52, 40))
    done = c.finish()
    done.alpha_composite(ball)
    return done


def select_arrow(c, tip, length, colour=WHITE, outline=INK, width=1.0):
    x, y = tip
    s = length / 16.0
    pts = [(0, 0), (0, 14.5), (3.6, 11.2), (6.2, 16.6), (8.4, 15.6), (5.8, 10.4), (10.6, 10.4)]
    c.polygon([(x + px * s, y + py * s) for px, py in pts], fill=colour, outline=outline,
              width=width)


def button_select():
    c = Canvas(20, 20)
    select_arrow(c, (5.5, 2), 16)
    return c.finish()


def rotate_shape(c, centre, radius, colour, width, head, cross):
    cx, cy = centre
    c.arc(centre, radius, 345, 235, colour, width)
    end = math.radians(235)
    # The head continues the circle past the arc's end, along its tangent.
    tangent = (-math.sin(end), math.cos(end))
    base = (cx + radius * math.cos(end), cy + radius * math.sin(end))
    tip = (base[0] - tangent[0] * head * 0.9, base[1] - tangent[1] * head * 0.9)
    arrow_head(c, tip, (-tangent[0], -tangent[1]), head, colour)
    c.line([(cx - cross, cy), (cx + cross, cy)], colour, width * 0.8)
    c.line([(cx, cy - cross), (cx, cy + cross)], colour, width * 0.8)


def button_rotate():
    c = Canvas(20, 20)
    rotate_shape(c, (10, 10.5), 6.5, BLUE, 2.0, 4.6, 2.2)
    return c.finish()


def four_arrows(c, centre, reach, colour, width, head):
    cx, cy = centre
    c.line([(cx - reach + head * 0.5, cy), (cx + reach - head * 0.5, cy)], colour, width)
    c.line([(cx, cy - reach + head * 0.5), (cx, cy + reach - head * 0.5)], colour, width)
    for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        arrow_head(c, (cx + d[0] * reach, cy + d[1] * reach), d, head, colour)


def button_translate():
    c = Canvas(20, 20)
    four_arrows(c, (10, 10), 8.2, GREEN, 1.8, 4.2)
    return c.finish()


def sizer_shape(c, small, big, shaft_top, shaft_bottom, cx, colour, head, fill=None):
    c.rect(small, fill=fill, outline=colour, width=1.2)
    c.rect(big, fill=fill, outline=colour, width=1.2)
    c.line([(cx, shaft_top + head * 0.5), (cx, shaft_bottom)], colour, 1.8)
    arrow_head(c, (cx, shaft_top), (0, -1), head, colour)


def button_sizer():
    c = Canvas(20, 20)
    sizer_shape(c, (7, 1, 13, 5.5), (2.5, 13, 17.5, 19), 6.2, 12.5, 10, INK, 4.4, LIGHT_BLUE)
    return c.finish()


# ---- Cursors (32 x 32, hard edges) ----------------------------------------------------

def cursor_from_mask(draw_mask):
    """Draws a cursor's shape as a mask and gives it a white body with a black rim."""
    c = Canvas(32, 32)
    draw_mask(c)
    alpha = c.finish().split()[3].point(lambda a: 255 if a >= 110 else 0)
    rim = alpha.filter(ImageFilter.MaxFilter(2 * RATIO + 1))
    out = Image.new("RGBA", (32 * RATIO, 32 * RATIO), (0, 0, 0, 0))
    out.paste((0, 0, 0, 255), (0, 0), rim)
    out.paste((255, 255, 255, 255), (0, 0), alpha)
    return out


def arrow_mask(c, tip=(1, 1)):
    x, y = tip
    pts = [(0, 0), (0, 17), (4, 13), (7, 19.5), (9.4, 18.4), (6.6, 12.2), (12, 12.2)]
    c.polygon([(x + px, y + py) for px, py in pts], fill=WHITE, outline=None)


def cursor_select():
    return cursor_from_mask(arrow_mask)


def cursor_help():
    def shape(c):
        arrow_mask(c)
        c.text((21.5, 11.5), "?", 17, WHITE, FONT_BOLD)
    return cursor_from_mask(shape)


def cursor_rotate():
    def shape(c):
        rotate_shape(c, (15.5, 15.5), 11.5, WHITE, 2.2, 6.5, 2.6)
    return cursor_from_mask(shape)


def cursor_translate():
    def shape(c):
        four_arrows(c, (15.5, 15.5), 13.5, WHITE, 2.2, 6.2)
    return cursor_from_mask(shape)


def cursor_sizer():
    def shape(c):
        c.rect((12, 1.5, 20, 8), fill=WHITE, outline=None)
        c.rect((5, 20.5, 26, 30.5), fill=None, outline=WHITE, width=2)
        c.line([(15.5, 12), (15.5, 18.5)], WHITE, 2.2)
        arrow_head(c, (15.5, 9.2), (0, -1), 5.2, WHITE)
    return cursor_from_mask(shape)


# ---- Metaballs, for the About picture and the icons ------------------------------------

def metaballs(width, height, balls, threshold, background, colour, light=(-0.4, -0.6, 0.7),
              supersample=2):
    """Ray-casts a blobby surface: balls are (x, y, z, radius) in pixels, the field of each
    falls off as (1 - d^2/R^2)^2 inside its radius."""
    supersample *= RATIO
    w, h = width * supersample, height * supersample
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    xs = (xs + 0.5) / supersample
    ys = (ys + 0.5) / supersample
    depth = max(b[3] for b in balls) * 2.5
    steps = 96
    hit = np.zeros((h, w), bool)
    zhit = np.zeros((h, w))

    def field(z):
        f = np.zeros((h, w))
        for bx, by, bz, r in balls:
            d2 = ((xs - bx) ** 2 + (ys - by) ** 2 + (z - bz) ** 2) / (r * r)
            f += np.where(d2 < 1.0, (1.0 - d2) ** 2, 0.0)
        return f

    for i in range(steps):
        z = depth - 2 * depth * i / (steps - 1)
        inside = (field(z) >= threshold) & ~hit
        zhit[inside] = z
        hit |= inside
    gx = np.zeros((h, w))
    gy = np.zeros((h, w))
    gz = np.zeros((h, w))
    for bx, by, bz, r in balls:
        dx, dy, dz = xs - bx, ys - by, zhit - bz
        d2 = (dx * dx + dy * dy + dz * dz) / (r * r)
        k = np.where(d2 < 1.0, -4.0 * (1.0 - d2) / (r * r), 0.0)
        gx += k * dx
        gy += k * dy
        gz += k * dz
    n = np.sqrt(gx * gx + gy * gy + gz * gz) + 1e-12
    nx, ny, nz = -gx / n, -gy / n, -gz / n
    lx, ly, lz = light
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln
    diffuse = np.clip(nx * lx + ny * ly + nz * lz, 0, 1)
    hx, hy, hz = lx, ly, lz + 1.0
    hn = math.sqrt(hx * hx + hy * hy + hz * hz)
    spec = np.clip((nx * hx + ny * hy + nz * hz) / hn, 0, 1) ** 30
    rim = np.clip(1.0 - nz, 0, 1) ** 3
    out = np.array(background, dtype=np.float64).copy()
    if out.ndim == 1:
        out = np.broadcast_to(out, (h, w, 4)).copy()
    for i in range(3):
        shade = colour[i] * (0.18 + 0.72 * diffuse) + 255 * 0.85 * spec + 60 * rim
        out[..., i] = np.where(hit, np.clip(shade, 0, 255), out[..., i])
    out[..., 3] = np.where(hit, 255, out[..., 3])
    big = Image.fromarray(out.astype(np.uint8), "RGBA")
    return big.convert("RGBa").resize((width * RATIO, height * RATIO), Image.BOX).convert("RGBA")


def about_picture():
    w, h = 251, 142
    n = 2 * RATIO
    ys, xs = np.mgrid[0:h * n, 0:w * n].astype(np.float64)
    t = ys / (h * n)
    bg = np.zeros((h * n, w * n, 4))
    bg[..., 0] = 8 + 14 * t
    bg[..., 1] = 12 + 30 * t
    bg[..., 2] = 36 + 70 * t
    bg[..., 3] = 255
    balls = [(70, 52, 0, 36), (112, 40, 10, 30), (146, 58, -6, 34), (186, 44, 4, 26),
             (100, 74, 14, 22), (214, 66, 0, 18)]
    pic = metaballs(w, h, balls, 0.32, bg, (60, 110, 235))
    c = Canvas(w, h)
    c.text((126.5, 111.5), "Pebble Yard", 27, (0, 0, 0, 170), FONT_SERIF_BOLD)
    c.text((125.5, 110), "Pebble Yard", 27, (250, 250, 255, 255), FONT_SERIF_BOLD)
    c.text((125.5, 132), "blobby surface modeller  v1.0a", 9.5, (170, 200, 255, 255))
    pic.alpha_composite(c.finish())
    return pic.convert("RGB")


def toolbox_strip():
    w, h = 20, 125
    c = Canvas(w, h, (0, 0, 0, 0))
    for i in range(h):
        t = i / (h - 1)
        col = (int(30 + 30 * t), int(60 + 50 * t), int(150 + 60 * t), 255)
        c.rect((0, i, w, i + 1), fill=col, outline=None)
    strip = c.finish()
    balls = [(7.5, 8.5, 0, 8), (13.5, 12, 2, 7)]
    blob = metaballs(20, 20, balls, 0.3, (0, 0, 0, 0), (250, 210, 90))
    strip.alpha_composite(blob, (0, 0))
    label = Canvas(h - 26, w)
    label.text(((h - 26) / 2, w / 2 + 0.5), "TOOLBOX", 10.5, WHITE)
    strip.alpha_composite(label.finish().rotate(90, expand=True), (0, 24 * RATIO))
    frame = ImageDraw.Draw(strip)
    frame.rectangle((0, 0, w * RATIO - 1, h * RATIO - 1), outline=(14, 28, 80, 255), width=RATIO)
    return strip


def frame_icon(size):
    s = size / 32.0
    balls = [(11 * s, 13 * s, 0, 10 * s), (21 * s, 11 * s, 2 * s, 8.5 * s),
             (18 * s, 21 * s, -2 * s, 9 * s)]
    return metaballs(size, size, balls, 0.3, (0, 0, 0, 0), (60, 110, 235), supersample=4)


def child_icon(size):
    c = Canvas(32, 32)
    c.rect((1, 3, 31, 29), fill=PAPER, outline=INK, width=1.4)
    c.rect((1.7, 3.7, 30.3, 9), fill=BLUE, outline=None)
    c.rect((24, 5, 28.5, 8), fill=LIGHT, outline=None)
    icon = c.finish()
    balls = [(12, 19, 0, 7), (19, 18, 1, 6), (16, 23, -1, 5)]
    icon.alpha_composite(metaballs(32, 32, balls, 0.3, (0, 0, 0, 0), (60, 110, 235),
                                     supersample=4))
    if size != 32:
        icon = icon.convert("RGBa").resize((size * RATIO, size * RATIO), Image.LANCZOS).convert("RGBA")
    return icon


# ---- Print preview bar -----------------------------------------------------------------

def preview_arrow(direction):
    c = Canvas(19, 17)
    tip = 15 if direction > 0 else 4
    base = 5 if direction > 0 else 14
    c.polygon([(tip, 8.5), (base, 2), (base, 15)], fill=BLUE, outline=INK)
    return c.finish()


def preview_one_page():
    c = Canvas(19, 17)
    page(c, (5, 1.5, 14, 15.5), 3)
    text_lines(c, 6.8, 11.5, [5.5, 8, 10.5, 13])
    return c.finish()


def preview_two_pages():
    c = Canvas(19, 17)
    page(c, (1, 1.5, 9, 15.5), 2.5)
    page(c, (10, 1.5, 18, 15.5), 2.5)
    text_lines(c, 2.6, 7, [5.5, 8, 10.5, 13])
    text_lines(c, 11.6, 16, [5.5, 8, 10.5, 13])
    return c.finish()


def preview_done():
    c = Canvas(39, 20)
    c.text((19.5, 10.5), "Done", 10.5, INK)
    return c.finish()


# ---- Desktop icons: the hicolor theme's PNG sizes and a scalable SVG --------------------

APP_ID = "org.pebbleyard.PebbleYard"
DESKTOP_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The frame icon's three balls, in a 32-unit square.
APP_BALLS = ((11, 13, 0, 10), (21, 11, 2, 8.5), (18, 21, -2, 9))


def desktop_icon(size):
    return frame_icon(size)


def blob_outline(balls, threshold, steps=180):
    """The silhouette of the blob that metaballs() draws from the balls, as points around
    the centroid (the blob is star-shaped about it), found by bisection along each ray."""
    cx = sum(b[0] for b in balls) / len(balls)
    cy = sum(b[1] for b in balls) / len(balls)
    reach = max(b[3] for b in balls) * 2.5
    zs = np.linspace(-reach, reach, 241)

    def field(x, y):
        total = np.zeros_like(zs)
        for bx, by, bz, r in balls:
            d2 = ((x - bx) ** 2 + (y - by) ** 2 + (zs - bz) ** 2) / (r * r)
            total += np.where(d2 < 1.0, (1.0 - d2) ** 2, 0.0)
        return total.max()

    points = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        dx, dy = math.cos(a), math.sin(a)
        inside, outside = 0.0, 32.0
        for _ in range(40):
            mid = (inside + outside) / 2
            if field(cx + dx * mid, cy + dy * mid) >= threshold:
                inside = mid
            else:
                outside = mid
        points.append((cx + dx * inside, cy + dy * inside))
    return points


def desktop_icon_svg():
    points = blob_outline(APP_BALLS, 0.3)
    path = "M " + " L ".join(f"{x:.3f},{y:.3f}" for x, y in points) + " Z"
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Drawn by resources/draw_resources.py: the outline of the frame icon's blob. -->
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <defs>
    <radialGradient id="body" cx="0.36" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#9cbcff"/>
      <stop offset="0.45" stop-color="#3c6eeb"/>
      <stop offset="1" stop-color="#142e76"/>
    </radialGradient>
    <radialGradient id="shine" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <path d="{path}" fill="url(#body)" stroke="#0e1e50" stroke-width="0.5"/>
  <ellipse cx="9.5" cy="9.5" rx="3.6" ry="2.6" fill="url(#shine)"/>
  <ellipse cx="19.6" cy="8.2" rx="2.4" ry="1.7" fill="url(#shine)"/>
</svg>
"""


def save_desktop_icons():
    folder = os.path.join(HERE, "desktop", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        path = os.path.join(folder, f"{size}.png")
        desktop_icon(size).save(path, optimize=True)
        print(path)
    path = os.path.join(folder, "scalable.svg")
    with open(path, "w", encoding="utf-8") as out:
        out.write(desktop_icon_svg())
    print(path)


# ---- Output ----------------------------------------------------------------------------

BITMAPS = {
    24331: button_new, 24332: button_open, 24333: button_save, 24334: button_save_as,
    24322: button_cut, 24323: button_copy, 24324: button_paste, 24321: button_undo,
    220: button_redo,
    24351: button_find, 24353: button_find_next, 24337: button_print,
    24340: button_print_preview, 2001: button_help,
    5: button_render, 9: button_select, 8: button_rotate, 7: button_translate, 6: button_sizer,
    14: toolbox_strip, 2195: about_picture,
    24500: lambda: preview_arrow(-1), 24501: lambda: preview_arrow(1),
    24502: preview_one_page, 24503: preview_two_pages, 24505: preview_done,
}

CURSORS = {
    24000: cursor_help, 24001: cursor_translate, 24002: cursor_rotate,
    24003: cursor_select, 24004: cursor_sizer,
}

ICONS = {
    "1200": lambda: frame_icon(32), "1200_16": lambda: frame_icon(16),
    "1002": lambda: child_icon(32), "1002_16": lambda: child_icon(16),
}


# Pictures that are not buttons: they sit on a face of their own colour.
NOT_BUTTONS = {14, 2195}

HALO = (246, 246, 248)


def with_halo(picture):
    """Rims a button picture with a pale outline one pixel wide (per unit), so that its dark
    strokes still read on a dark desktop; on a light one the rim vanishes into the face."""
    grown = picture.getchannel("A").filter(ImageFilter.MaxFilter(2 * RATIO + 1))
    rim = Image.new("RGBA", picture.size, HALO[:3] + (0,))
    rim.putalpha(grown.point(lambda v: min(255, int(v * 0.92))))
    rim.alpha_composite(picture)
    return rim


def save_all():
    global RATIO
    for ratio, suffix in ((1, ""), (2, "@2x")):
        RATIO = ratio
        for folder, table in (("bitmaps", BITMAPS), ("cursors", CURSORS)):
            os.makedirs(os.path.join(HERE, folder), exist_ok=True)
            for name, make in table.items():
                path = os.path.join(HERE, folder, f"{name}{suffix}.png")
                picture = make()
                if folder == "bitmaps" and name not in NOT_BUTTONS:
                    picture = with_halo(picture)
                picture.save(path, optimize=True)
                print(path)
    RATIO = 1
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    for name, make in ICONS.items():
        path = os.path.join(HERE, "icons", f"{name}.png")
        make().save(path, optimize=True)
        print(path)


if __name__ == "__main__":
    save_all()
    save_desktop_icons()
