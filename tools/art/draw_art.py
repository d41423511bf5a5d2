#!/usr/bin/env python3
"""Writes the SVG sources of the game's sprites into assets/art/ (one file per sprite).

The build bakes each SVG to a PNG of the same size with rsvg-convert. Run this after changing a
drawing here, then commit the SVGs: the build needs only them, not this script.
"""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")

# Palette shared by every drawing.
INK = "#1f2540"          # outlines and dark text
IVORY = "#f7f3e8"
IVORY_SHADE = "#d9d2bf"
GOLD_LIGHT = "#ffe88a"
GOLD = "#ffc21f"
GOLD_DARK = "#e08a0c"
GOLD_EDGE = "#a35d08"
RED_LIGHT = "#ff7b8a"
RED = "#e8344c"
RED_DARK = "#9e1b2f"
BLUE = "#3a78c8"
BLUE_DARK = "#24497f"
GREEN = "#3f9b4f"
GREEN_LIGHT = "#7ccc5e"
GREEN_DARK = "#23663a"
WOOD_DARK = "#4a230f"
WOOD = "#7a3f1c"
WOOD_LIGHT = "#a8662f"
SLATE_LIGHT = "#aab3c6"
SLATE = "#75809a"
SLATE_DARK = "#4a5268"
STEEL = "#c9d0dc"

BALL_COLOURS = {1: "#f6c511", 2: "#1f4fbf", 3: "#d42a1e", 4: "#5b2a86", 5: "#f0701a", 6: "#12804a",
                7: "#7a1c1c", 8: "#151518"}
FONT = "font-family=\"DejaVu Sans\" font-weight=\"bold\""


def ball_colour(n):
    if n == 8:
        return BALL_COLOURS[8]
    if n <= 0 or n > 15:
        return IVORY
    return BALL_COLOURS[n - 8 if n > 8 else n]


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def gear_path(cx, cy, inner, outer, teeth):
    d = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = i * step
        for k, (f, r) in enumerate([(0.0, inner), (0.16, outer), (0.5, outer), (0.66, inner)]):
            a = a0 + step * f
            d.append(("M" if i == 0 and k == 0 else "L") + f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "".join(d) + "Z"


def soft(name, colour, opacity, power_stops):
    stops = "".join(f'<stop offset="{o}" stop-color="{colour}" stop-opacity="{a * opacity:.3f}"/>' for o, a in power_stops)
    return f'<radialGradient id="{name}" cx="50%" cy="50%" r="50%">{stops}</radialGradient>'


def falloff(power):
    return [(f"{t:.2f}", (1 - t) ** power) for t in [i / 10 for i in range(11)]]


# ---------------------------------------------------------------- plain shapes (tinted by the game)

def shapes():
    write("white_pixel", svg(4, 4, '<rect width="4" height="4" fill="#fff"/>'))
    write("square", svg(32, 32, '<rect width="32" height="32" fill="#fff"/>'))
    write("circle", svg(128, 128, '<circle cx="64" cy="64" r="63" fill="#fff"/>'))
    write("ring", svg(128, 128, '<circle cx="64" cy="64" r="57" fill="none" stroke="#fff" stroke-width="12"/>'))
    write("dot", svg(16, 16, '<circle cx="8" cy="8" r="7.5" fill="#fff"/>'))
    write("panel", svg(96, 96, '<rect width="96" height="96" rx="28" fill="#fff"/>'))
    write("panel_outline", svg(96, 96, '<rect x="3" y="3" width="90" height="90" rx="26" fill="none" stroke="#fff" stroke-width="6"/>'))
    write("pill", svg(128, 64, '<rect width="128" height="64" rx="32" fill="#fff"/>'))
    write("gradient", svg(8, 128, '<rect width="8" height="128" fill="url(#g)"/>',
                          '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff"/>'
                          '<stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>'))
    write("shadow", svg(64, 64, '<circle cx="32" cy="32" r="32" fill="url(#s)"/>', soft("s", "#000", 0.55, falloff(1.6))))
    write("particle", svg(32, 32, '<circle cx="16" cy="16" r="16" fill="url(#s)"/>', soft("s", "#fff", 1, falloff(1.5))))
    write("glow", svg(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#s)"/>', soft("s", "#fff", 1, falloff(2.2))))
    write("aim_line", svg(32, 8, '<line x1="4" y1="4" x2="12" y2="4" stroke="#fff" stroke-width="7" stroke-linecap="round"/>'))
    # Button face: light on top, a darker lip below (the tint colours it), a gloss band.
    write("button", svg(96, 96,
                        '<rect width="96" height="96" rx="28" fill="#9a9a9a"/>'
                        '<rect width="96" height="89" rx="28" fill="url(#face)"/>'
                        '<rect x="6" y="5" width="84" height="36" rx="18" fill="url(#gloss)"/>'
                        '<rect x="1.5" y="1.5" width="93" height="86" rx="26.5" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="3"/>',
                        '<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
                        '<stop offset="1" stop-color="#d6d6d6"/></linearGradient>'
                        '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0.7"/>'
                        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>'))
    # The same face held down: pushed onto its lip, shaded from the top, the gloss dimmed.
    write("button_pressed", svg(96, 96,
                                '<rect width="96" height="96" rx="28" fill="#9a9a9a"/>'
                                '<rect y="5" width="96" height="91" rx="28" fill="url(#face)"/>'
                                '<rect x="6" y="13" width="84" height="30" rx="15" fill="url(#gloss)"/>'
                                '<rect x="1.5" y="6.5" width="93" height="88" rx="26.5" fill="none" stroke="#000" stroke-opacity="0.18" stroke-width="3"/>',
                                '<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c4c4c4"/>'
                                '<stop offset="0.35" stop-color="#e2e2e2"/><stop offset="1" stop-color="#ececec"/></linearGradient>'
                                '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0.35"/>'
                                '<stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>'))


# ---------------------------------------------------------------- white glyphs (tinted), with a soft dark rim

def glyph(name, shape, w=128, h=128):
    """`shape` is SVG of filled/stroked elements in white; a dark rim is drawn beneath it."""
    rim = (f'<g opacity="0.45" transform="translate(0,2)"><g stroke="{INK}" stroke-width="8" stroke-linejoin="round" '
           f'stroke-linecap="round" filter="url(#b)">{shape}</g></g>')
    defs = '<filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.2"/></filter>'
    write(name, svg(w, h, rim + shape, defs))


def glyphs():
    glyph("settings", f'<path d="{gear_path(64, 64, 44, 58, 8)}" fill="#fff" stroke="#fff" stroke-width="3" stroke-linejoin="round"/>'
          '<circle cx="64" cy="64" r="18" fill="none" stroke="#fff" stroke-width="0"/>'
          .replace('fill="#fff" stroke="#fff"', 'fill="#fff" fill-rule="evenodd" stroke="#fff"')
          .replace(f'd="{gear_path(64, 64, 44, 58, 8)}"',
                   f'd="{gear_path(64, 64, 44, 58, 8)} M82,64 A18,18 0 1,0 46,64 A18,18 0 1,0 82,64 Z"'))
    glyph("pause", '<rect x="34" y="26" width="22" height="76" rx="7" fill="#fff"/><rect x="72" y="26" width="22" height="76" rx="7" fill="#fff"/>')
    glyph("play", '<path d="M44,28 L44,100 L102,64 Z" fill="#fff" stroke="#fff" stroke-width="10" stroke-linejoin="round"/>')
    glyph("arrow", '<path d="M16,54 L70,54 L70,28 L112,64 L70,100 L70,74 L16,74 Z" fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>')
    glyph("cross", '<path d="M32,32 L96,96 M96,32 L32,96" stroke="#fff" stroke-width="22" stroke-linecap="round" fill="none"/>')
    glyph("plus", '<path d="M64,22 L64,106 M22,64 L106,64" stroke="#fff" stroke-width="24" stroke-linecap="round" fill="none"/>')
    glyph("undo", '<path d="M44,46 A32,32 0 1,1 40,92" stroke="#fff" stroke-width="16" stroke-linecap="round" fill="none"/>'
          '<path d="M16,50 L58,26 L58,70 Z" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>')
    glyph("hand", '<path d="M54,70 L54,22 A10,10 0 0,1 74,22 L74,58 L80,56 A9,9 0 0,1 92,62 L94,60 A9,9 0 0,1 106,68 '
          'L106,92 C106,110 94,120 76,120 L64,120 C52,120 44,112 38,102 L22,78 A9,9 0 0,1 36,68 Z" '
          'fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>')
    glyph("music", '<circle cx="40" cy="98" r="16" fill="#fff"/><circle cx="94" cy="86" r="16" fill="#fff"/>'
          '<path d="M54,98 L54,32 L108,20 L108,86" stroke="#fff" stroke-width="9" fill="none" stroke-linejoin="round"/>'
          '<path d="M54,32 L108,20" stroke="#fff" stroke-width="16"/>')
    glyph("sound", '<path d="M14,48 L40,48 L70,20 L70,108 L40,80 L14,80 Z" fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>'
          '<path d="M82,44 A26,26 0 0,1 82,84 M94,26 A48,48 0 0,1 94,102" stroke="#fff" stroke-width="9" fill="none" stroke-linecap="round"/>')
    glyph("vibration", '<rect x="42" y="14" width="44" height="100" rx="10" fill="none" stroke="#fff" stroke-width="10"/>'
          '<path d="M22,40 L22,88 M106,40 L106,88 M8,52 L8,76 M120,52 L120,76" stroke="#fff" stroke-width="9" stroke-linecap="round"/>')
    # An empty star socket: white outline (tinted) over a faint shade.
    write("star_outline", svg(128, 128,
                              f'<polygon points="{star_points(64, 68, 54, 23)}" fill="#000" fill-opacity="0.18" '
                              'stroke="#fff" stroke-width="8" stroke-linejoin="round"/>'))


# ---------------------------------------------------------------- coloured icons

HIGHLIGHT = '<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#fff" opacity="0.55" transform="rotate(-30 {x} {y})"/>'


def icons():
    write("coin", svg(128, 128,
                      f'<circle cx="64" cy="66" r="61" fill="{GOLD_EDGE}"/>'
                      f'<circle cx="64" cy="62" r="58" fill="url(#face)" stroke="{GOLD_DARK}" stroke-width="2"/>'
                      f'<circle cx="64" cy="62" r="45" fill="none" stroke="{GOLD_DARK}" stroke-width="5"/>'
                      f'<polygon points="{star_points(64, 64, 28, 12)}" fill="{GOLD_DARK}" stroke="{GOLD_DARK}" stroke-width="3" stroke-linejoin="round"/>'
                      f'<polygon points="{star_points(64, 62, 26, 11)}" fill="{GOLD_LIGHT}"/>'
                      + HIGHLIGHT.format(x=42, y=36, rx=18, ry=9),
                      f'<radialGradient id="face" cx="40%" cy="35%" r="70%"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
                      f'<stop offset="0.55" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD_DARK}"/></radialGradient>'))
    heart = "M64,116 C40,98 10,78 10,48 C10,28 24,14 42,14 C52,14 60,20 64,28 C68,20 76,14 86,14 C104,14 118,28 118,48 C118,78 88,98 64,116 Z"
    write("heart", svg(128, 128,
                       f'<path d="{heart}" fill="url(#h)" stroke="{RED_DARK}" stroke-width="5" stroke-linejoin="round"/>'
                       + HIGHLIGHT.format(x=38, y=38, rx=14, ry=8),
                       f'<radialGradient id="h" cx="40%" cy="35%" r="75%"><stop offset="0" stop-color="{RED_LIGHT}"/>'
                       f'<stop offset="0.6" stop-color="{RED}"/><stop offset="1" stop-color="{RED_DARK}"/></radialGradient>'))
    write("star", svg(128, 128,
                      f'<polygon points="{star_points(64, 70, 56, 24)}" fill="url(#s)" stroke="{GOLD_EDGE}" stroke-width="5" stroke-linejoin="round"/>'
                      f'<polygon points="{star_points(60, 62, 22, 9)}" fill="#fff" opacity="0.35"/>',
                      f'<radialGradient id="s" cx="45%" cy="40%" r="65%"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
                      f'<stop offset="0.6" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD_DARK}"/></radialGradient>'))
    write("lock", svg(128, 128, lock_shape(64, 64, 1.0), lock_defs()))
    write("lightning", svg(128, 128,
                           f'<path d="M76,6 L26,72 L58,72 L44,122 L102,50 L70,50 L88,6 Z" fill="url(#l)" stroke="{GOLD_EDGE}" '
                           'stroke-width="5" stroke-linejoin="round"/>',
                           f'<linearGradient id="l" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
                           f'<stop offset="1" stop-color="{GOLD_DARK}"/></linearGradient>'))
    write("mail", svg(128, 128,
                      f'<rect x="10" y="28" width="108" height="76" rx="12" fill="{BLUE_DARK}" transform="translate(0,4)"/>'
                      f'<rect x="10" y="28" width="108" height="76" rx="12" fill="url(#p)" stroke="{BLUE_DARK}" stroke-width="4"/>'
                      f'<path d="M16,36 L64,72 L112,36" fill="none" stroke="{BLUE}" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>'
                      f'<path d="M16,98 L50,64 M112,98 L78,64" fill="none" stroke="{BLUE}" stroke-opacity="0.45" stroke-width="5" stroke-linecap="round"/>',
                      '<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
                      '<stop offset="1" stop-color="#dfe6f2"/></linearGradient>'))


def rewards():
    coin = (f'<ellipse cx="0" cy="6" rx="34" ry="13" fill="{GOLD_EDGE}"/>'
            f'<rect x="-34" y="0" width="68" height="6" fill="{GOLD_EDGE}"/>'
            f'<ellipse cx="0" cy="0" rx="34" ry="13" fill="url(#cf)" stroke="{GOLD_DARK}" stroke-width="2"/>'
            f'<ellipse cx="0" cy="0" rx="22" ry="8" fill="none" stroke="{GOLD_DARK}" stroke-width="3"/>')
    stack = "".join(f'<g transform="translate({x},{y})">{coin}</g>'
                    for x, y in ((40, 90), (40, 80), (40, 70), (40, 60), (88, 90), (88, 80), (88, 70), (64, 98), (64, 88)))
    write("coin_stack", svg(128, 128, '<ellipse cx="64" cy="118" rx="58" ry="8" fill="#000" opacity="0.2"/>' + stack,
                            f'<linearGradient id="cf" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
                            f'<stop offset="1" stop-color="{GOLD}"/></linearGradient>'))
    write("gift_box", svg(128, 128,
                          '<ellipse cx="64" cy="118" rx="50" ry="7" fill="#000" opacity="0.2"/>'
                          f'<rect x="20" y="58" width="88" height="58" rx="6" fill="url(#box)" stroke="{BLUE_DARK}" stroke-width="4"/>'
                          f'<rect x="14" y="44" width="100" height="20" rx="6" fill="{BLUE}" stroke="{BLUE_DARK}" stroke-width="4"/>'
                          f'<rect x="56" y="44" width="16" height="72" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="3"/>'
                          f'<path d="M64,44 C48,20 26,26 34,40 C38,46 52,46 64,44 C76,46 90,46 94,40 C102,26 80,20 64,44 Z" '
                          f'fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4" stroke-linejoin="round"/>'
                          '<rect x="24" y="48" width="30" height="5" rx="2.5" fill="#fff" opacity="0.4"/>',
                          '<linearGradient id="box" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6ea8f5"/>'
                          f'<stop offset="1" stop-color="{BLUE}"/></linearGradient>'))


def lock_defs(prefix="lk"):
    return (f'<linearGradient id="{prefix}b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
            f'<stop offset="0.5" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD_DARK}"/></linearGradient>')


def lock_shape(cx, cy, s, prefix="lk"):
    return (f'<g transform="translate({cx},{cy}) scale({s}) translate(-64,-64)">'
            f'<path d="M38,62 L38,44 A26,26 0 0,1 90,44 L90,62" fill="none" stroke="{SLATE_DARK}" stroke-width="16"/>'
            f'<path d="M38,62 L38,44 A26,26 0 0,1 90,44 L90,62" fill="none" stroke="{STEEL}" stroke-width="9"/>'
            f'<rect x="22" y="56" width="84" height="62" rx="13" fill="url(#{prefix}b)" stroke="{GOLD_EDGE}" stroke-width="5"/>'
            f'<circle cx="64" cy="82" r="9" fill="{WOOD_DARK}"/><rect x="60" y="84" width="8" height="20" rx="3" fill="{WOOD_DARK}"/>'
            '<rect x="30" y="62" width="68" height="10" rx="5" fill="#fff" opacity="0.35"/></g>')


def badge(name, top, bottom, inner, extra_defs=""):
    """A round booster badge: coloured disc with a rim, a gloss and a picture on it."""
    write(name, svg(128, 128,
                    f'<circle cx="64" cy="67" r="60" fill="#000" opacity="0.25"/>'
                    f'<circle cx="64" cy="64" r="60" fill="url(#d)" stroke="#fff" stroke-width="6"/>'
                    f'<ellipse cx="64" cy="36" rx="40" ry="20" fill="#fff" opacity="0.18"/>' + inner,
                    f'<radialGradient id="d" cx="40%" cy="30%" r="80%"><stop offset="0" stop-color="{top}"/>'
                    f'<stop offset="1" stop-color="{bottom}"/></radialGradient>' + extra_defs))


def boosters():
    badge("booster_lightning", "#a77cf0", "#4d2a9a",
          f'<path d="M72,20 L36,70 L60,70 L50,108 L92,54 L68,54 L82,20 Z" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4" stroke-linejoin="round"/>')
    badge("booster_aim", "#4fd1c5", "#14777a",
          '<circle cx="36" cy="92" r="13" fill="#f7f3e8" stroke="#1f2540" stroke-width="3"/>'
          '<path d="M46,82 L70,58" stroke="#fff" stroke-width="6" stroke-dasharray="6 7" stroke-linecap="round"/>'
          '<path d="M64,40 L96,32 L88,64 Z" fill="#fff" stroke="#fff" stroke-width="5" stroke-linejoin="round"/>'
          '<path d="M76,52 L92,36" stroke="#fff" stroke-width="8" stroke-linecap="round"/>')
    badge("booster_undo", "#6ea8f5", "#1f4f9e",
          '<path d="M50,50 A26,26 0 1,1 46,88" stroke="#fff" stroke-width="12" stroke-linecap="round" fill="none"/>'
          '<path d="M28,52 L60,34 L60,68 Z" fill="#fff" stroke="#fff" stroke-width="5" stroke-linejoin="round"/>')
    badge("booster_hand", "#7fd36a", "#2a7d34",
          '<circle cx="64" cy="78" r="24" fill="url(#cb)" stroke="#1f2540" stroke-width="3"/>'
          '<circle cx="64" cy="78" r="4" fill="#d42a1e"/>'
          '<g transform="translate(38,14) scale(0.42)"><path d="M54,70 L54,22 A10,10 0 0,1 74,22 L74,58 L80,56 A9,9 0 0,1 92,62 '
          'L94,60 A9,9 0 0,1 106,68 L106,92 C106,110 94,120 76,120 L64,120 C52,120 44,112 38,102 L22,78 A9,9 0 0,1 36,68 Z" '
          'fill="#fff" stroke="#1f2540" stroke-width="7" stroke-linejoin="round"/></g>',
          f'<radialGradient id="cb" cx="38%" cy="32%" r="70%"><stop offset="0" stop-color="#fff"/>'
          f'<stop offset="1" stop-color="{IVORY_SHADE}"/></radialGradient>')


# ---------------------------------------------------------------- table

def table():
    write("pocket", svg(128, 128,
                        '<circle cx="64" cy="64" r="63" fill="url(#rim)"/>'
                        '<circle cx="64" cy="64" r="63" fill="none" stroke="#000" stroke-opacity="0.45" stroke-width="2"/>'
                        '<circle cx="64" cy="64" r="53" fill="url(#hole)"/>'
                        '<path d="M13,64 A51,51 0 0,1 115,64 A51,40 0 0,0 13,64 Z" fill="#000" opacity="0.6"/>'
                        '<path d="M20,78 A46,46 0 0,0 108,78" fill="none" stroke="#8a6a52" stroke-opacity="0.6" stroke-width="3" stroke-linecap="round"/>'
                        '<path d="M30,28 A50,50 0 0,1 98,28" fill="none" stroke="#fff" stroke-opacity="0.18" stroke-width="3" stroke-linecap="round"/>',
                        '<radialGradient id="rim" cx="50%" cy="40%" r="55%"><stop offset="0.75" stop-color="#5a3b24"/>'
                        '<stop offset="1" stop-color="#24160c"/></radialGradient>'
                        '<radialGradient id="hole" cx="50%" cy="60%" r="55%"><stop offset="0" stop-color="#000"/>'
                        '<stop offset="0.65" stop-color="#050507"/><stop offset="1" stop-color="#3a2e26"/></radialGradient>'))
    # Cue: dark butt, a gold ring, a maple shaft, white ferrule and blue tip; round shading across.
    shaft = "M0,1 L512,7 L512,17 L0,23 Z"
    inlays = "".join(f'<path d="M{x},12 L{x + 12},7.6 L{x + 24},12 L{x + 12},16.4 Z" fill="#e9d8b0" opacity="0.8"/>'
                     for x in (30, 90))
    write("cue", svg(512, 24,
                     '<clipPath id="c"><path d="' + shaft + '"/></clipPath>'
                     '<g clip-path="url(#c)">'
                     '<rect x="0" y="0" width="512" height="24" fill="url(#maple)"/>'
                     '<rect x="0" y="0" width="170" height="24" fill="url(#butt)"/>' + inlays +
                     f'<rect x="170" y="0" width="10" height="24" fill="{GOLD}"/>'
                     '<rect x="492" y="0" width="10" height="24" fill="#f4f4f0"/>'
                     '<rect x="502" y="0" width="10" height="24" fill="#3a6fd0"/>'
                     '<rect x="0" y="0" width="512" height="24" fill="url(#round)"/></g>',
                     '<linearGradient id="maple" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#cfa466"/>'
                     '<stop offset="1" stop-color="#f0dcb4"/></linearGradient>'
                     '<linearGradient id="butt" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#2a1208"/>'
                     '<stop offset="1" stop-color="#5c2e12"/></linearGradient>'
                     '<linearGradient id="round" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.25"/>'
                     '<stop offset="0.3" stop-color="#fff" stop-opacity="0.35"/><stop offset="0.55" stop-color="#fff" stop-opacity="0"/>'
                     '<stop offset="1" stop-color="#000" stop-opacity="0.4"/></linearGradient>'))
    write("table_cloth", svg(64, 64,
                             '<rect width="64" height="64" fill="#0f7545"/>'
                             '<rect width="64" height="64" filter="url(#n)" opacity="0.06"/>',
                             '<filter id="n"><feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="3" stitchTiles="stitch"/>'
                             '<feColorMatrix type="saturate" values="0"/></filter>'))
    wood()


def wood():
    """The rail: a frame drawn squeezed into a square; the table stretches it to its border (5.3 x 9.1 units)."""
    S = 512
    bw, bh = 5.3, 9.1
    sx, sy = S / bw, S / bh            # pixels per unit across and along
    rail = 0.55                        # drawn rail width in units (the cloth covers the inner band)
    rx, ry = rail * sx, rail * sy
    cr = 0.22                          # corner radius in units
    lines = []
    # Grain: wavy lines along each rail, darker and lighter streaks.
    import random
    rnd = random.Random(7)

    def streak(horizontal, offset, span, amp, colour, opacity, width):
        pts = []
        n = 24
        phase = rnd.uniform(0, 6.28)
        freq = rnd.uniform(1.5, 3.5)
        for i in range(n + 1):
            t = i / n
            w = amp * math.sin(phase + t * freq * math.pi) + amp * 0.4 * math.sin(phase * 2 + t * 11)
            if horizontal:
                pts.append(f"{t * S:.1f},{offset + w:.2f}")
            else:
                pts.append(f"{offset + w:.2f},{t * S:.1f}")
        return (f'<polyline points="{" ".join(pts)}" fill="none" stroke="{colour}" stroke-opacity="{opacity:.2f}" '
                f'stroke-width="{width:.2f}"/>')

    for side in ("top", "bottom", "left", "right"):
        horizontal = side in ("top", "bottom")
        across = ry if horizontal else rx
        start = 0 if side in ("top", "left") else (S - across)
        g = []
        for k in range(int(across * 1.6)):
            off = start + rnd.uniform(0, across)
            colour = rnd.choice([WOOD_DARK, WOOD_DARK, WOOD_LIGHT, "#c98a4a"])
            g.append(streak(horizontal, off, S, rnd.uniform(0.3, 1.6) * (across / 40), colour,
                            rnd.uniform(0.15, 0.45), rnd.uniform(0.4, 1.4) * (across / 60)))
        if side == "top":
            clip = f"M0,0 L{S},0 L{S - rx},{ry} L{rx},{ry} Z"
        elif side == "bottom":
            clip = f"M0,{S} L{S},{S} L{S - rx},{S - ry} L{rx},{S - ry} Z"
        elif side == "left":
            clip = f"M0,0 L{rx},{ry} L{rx},{S - ry} L0,{S} Z"
        else:
            clip = f"M{S},0 L{S - rx},{ry} L{S - rx},{S - ry} L{S},{S} Z"
        lines.append(f'<clipPath id="c{side}"><path d="{clip}"/></clipPath><g clip-path="url(#c{side})">{"".join(g)}</g>')
    # Sights: small pearl diamonds on the visible band of the rails.
    vis = 0.15  # centre of the visible rail, units from the outside
    dots = []
    for i in (1, 2, 3):
        x = i * S / 4
        for y in (vis * sy, S - vis * sy):
            dots.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{0.045 * sx:.2f}" ry="{0.045 * sy:.2f}"/>')
    for i in range(1, 8):
        y = i * S / 8
        for x in (vis * sx, S - vis * sx):
            dots.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{0.045 * sx:.2f}" ry="{0.045 * sy:.2f}"/>')
    frame = (f'M{cr * sx:.1f},0 L{S - cr * sx:.1f},0 Q{S},0 {S},{cr * sy:.1f} L{S},{S - cr * sy:.1f} Q{S},{S} {S - cr * sx:.1f},{S} '
             f'L{cr * sx:.1f},{S} Q0,{S} 0,{S - cr * sy:.1f} L0,{cr * sy:.1f} Q0,0 {cr * sx:.1f},0 Z '
             f'M{rx:.1f},{ry:.1f} L{rx:.1f},{S - ry:.1f} L{S - rx:.1f},{S - ry:.1f} L{S - rx:.1f},{ry:.1f} Z')
    body = (f'<clipPath id="frame"><path d="{frame}" fill-rule="evenodd"/></clipPath>'
            f'<g clip-path="url(#frame)"><rect width="{S}" height="{S}" fill="{WOOD}"/>' + "".join(lines) +
            # bevel: light at the outer edge, shade towards the cloth
            f'<path d="{frame}" fill="none" stroke="#fff" stroke-opacity="0.25" stroke-width="3"/>'
            f'<rect x="{rx - 0.12 * sx:.1f}" y="{ry - 0.12 * sy:.1f}" width="{S - 2 * rx + 0.24 * sx:.1f}" '
            f'height="{S - 2 * ry + 0.24 * sy:.1f}" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="{0.08 * sx:.1f}"/>'
            f'<g fill="#f4ecd8" stroke="{WOOD_DARK}" stroke-width="0.8">{"".join(dots)}</g></g>')
    write("wood", svg(S, S, body))


# ---------------------------------------------------------------- balls

def ball_map(n):
    """Equirectangular map (256 x 128): u around the vertical axis, the front face at the centre."""
    W, H = 256, 128
    px_per_rad = H / math.pi
    body = ball_colour(n)
    parts = []
    if n == 0:
        parts.append(f'<rect width="{W}" height="{H}" fill="{IVORY}"/>')
        for u in (0.5, 0.0, 1.0, 0.25, 0.75):
            parts.append(f'<circle cx="{u * W}" cy="{H / 2}" r="{0.09 * px_per_rad:.2f}" fill="#d42a1e"/>')
        return svg(W, H, "".join(parts))
    if n >= 9:
        half = 0.62 * px_per_rad
        parts.append(f'<rect width="{W}" height="{H}" fill="{IVORY}"/>')
        parts.append(f'<rect x="0" y="{H / 2 - half:.2f}" width="{W}" height="{2 * half:.2f}" fill="{body}"/>')
    else:
        parts.append(f'<rect width="{W}" height="{H}" fill="{body}"/>')
    disc = 0.40 * px_per_rad
    size = disc * 1.25
    for u in (0.5, 0.0, 1.0):
        parts.append(f'<ellipse cx="{u * W}" cy="{H / 2}" rx="{disc:.2f}" ry="{disc:.2f}" fill="{IVORY}" '
                     f'stroke="#000" stroke-opacity="0.15" stroke-width="1"/>')
        parts.append(f'<text x="{u * W}" y="{H / 2 + size * 0.36:.2f}" font-size="{size:.1f}" {FONT} '
                     f'text-anchor="middle" fill="{INK}">{n}</text>')
    return svg(W, H, "".join(parts))


def ball_icon(n):
    """A shaded ball seen from the front (192 x 192): colour, stripe, number disc, highlight."""
    S = 192
    k = S / 96
    c, r = S / 2, S / 2 - 2 * k
    body = ball_colour(n)
    parts = [f'<clipPath id="b"><circle cx="{c}" cy="{c}" r="{r}"/></clipPath><g clip-path="url(#b)">']
    if n >= 9:
        parts.append(f'<rect width="{S}" height="{S}" fill="{IVORY}"/>')
        parts.append(f'<rect x="0" y="{c - r * 0.52:.1f}" width="{S}" height="{r * 1.04:.1f}" fill="{body}"/>')
    else:
        parts.append(f'<rect width="{S}" height="{S}" fill="{IVORY if n == 0 else body}"/>')
    if n > 0:
        parts.append(f'<circle cx="{c}" cy="{c}" r="{r * 0.46:.1f}" fill="{IVORY}"/>')
        size = r * (0.58 if n < 10 else 0.5)
        parts.append(f'<text x="{c}" y="{c + size * 0.36:.1f}" font-size="{size:.1f}" {FONT} text-anchor="middle" '
                     f'fill="{INK}">{n}</text>')
    else:
        parts.append(f'<circle cx="{c + 6 * k}" cy="{c + 4 * k}" r="{3.5 * k}" fill="#d42a1e"/>')
    parts.append(f'<rect width="{S}" height="{S}" fill="url(#shade)"/></g>')
    parts.append(f'<ellipse cx="{c - r * 0.36:.1f}" cy="{c - r * 0.42:.1f}" rx="{r * 0.26:.1f}" ry="{r * 0.16:.1f}" '
                 f'fill="#fff" opacity="0.75" transform="rotate(-35 {c - r * 0.36:.1f} {c - r * 0.42:.1f})" filter="url(#blur)"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="{1.5 * k}"/>')
    defs = ('<radialGradient id="shade" cx="38%" cy="32%" r="75%"><stop offset="0" stop-color="#fff" stop-opacity="0.18"/>'
            '<stop offset="0.45" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/>'
            '</radialGradient><filter id="blur" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="3"/></filter>')
    return svg(S, S, "".join(parts), defs)


def balls():
    for n in range(16):
        write(f"ball{n}", ball_map(n))
        write(f"ball_icon{n}", ball_icon(n))


# ---------------------------------------------------------------- map

def pin(name, top, mid, edge, extra="", defs=""):
    S = 160
    write(name, svg(S, S,
                    f'<ellipse cx="80" cy="142" rx="56" ry="14" fill="#000" opacity="0.22"/>'
                    f'<circle cx="80" cy="84" r="68" fill="{edge}"/>'
                    f'<circle cx="80" cy="78" r="68" fill="url(#f)" stroke="#fff" stroke-width="7"/>'
                    f'<circle cx="80" cy="78" r="56" fill="none" stroke="#000" stroke-opacity="0.12" stroke-width="4"/>'
                    f'<ellipse cx="80" cy="44" rx="44" ry="20" fill="#fff" opacity="0.25"/>' + extra,
                    f'<radialGradient id="f" cx="45%" cy="30%" r="75%"><stop offset="0" stop-color="{top}"/>'
                    f'<stop offset="0.6" stop-color="{mid}"/><stop offset="1" stop-color="{edge}"/></radialGradient>' + defs))


def map_art():
    pin("pin_open", GOLD_LIGHT, "#ffa928", "#d0680e")
    pin("pin_locked", SLATE_LIGHT, SLATE, SLATE_DARK,
        '<circle cx="128" cy="122" r="27" fill="#fff"/><circle cx="128" cy="122" r="23" fill="' + SLATE_DARK + '"/>'
        + lock_shape(128, 121, 0.32), lock_defs())
    write("pin_halo", svg(256, 256,
                          '<circle cx="128" cy="128" r="112" fill="none" stroke="url(#h)" stroke-width="22"/>'
                          '<circle cx="128" cy="128" r="112" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="18 14" '
                          'stroke-linecap="round"/>',
                          '<radialGradient id="h" cx="50%" cy="50%" r="50%"><stop offset="0.78" stop-color="#fff" stop-opacity="0"/>'
                          '<stop offset="0.875" stop-color="#fff" stop-opacity="0.9"/><stop offset="0.97" stop-color="#fff" stop-opacity="0"/>'
                          '</radialGradient>'))
    write("path_dot", svg(48, 48,
                          '<ellipse cx="24" cy="30" rx="20" ry="14" fill="#6b5a34" opacity="0.35"/>'
                          '<ellipse cx="24" cy="24" rx="20" ry="15" fill="url(#s)" stroke="#c9b27a" stroke-width="2"/>'
                          '<ellipse cx="19" cy="19" rx="8" ry="4" fill="#fff" opacity="0.5"/>',
                          '<radialGradient id="s" cx="40%" cy="35%" r="70%"><stop offset="0" stop-color="#fffbea"/>'
                          '<stop offset="1" stop-color="#e8d7a6"/></radialGradient>'))
    write("tree", svg(160, 160,
                      '<ellipse cx="80" cy="146" rx="46" ry="10" fill="#000" opacity="0.2"/>'
                      f'<path d="M72,150 L74,100 L86,100 L88,150 Z" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="3"/>'
                      f'<circle cx="52" cy="88" r="32" fill="{GREEN_DARK}"/><circle cx="108" cy="88" r="32" fill="{GREEN_DARK}"/>'
                      f'<circle cx="80" cy="60" r="44" fill="url(#g)"/><circle cx="50" cy="84" r="28" fill="url(#g)"/>'
                      f'<circle cx="110" cy="84" r="28" fill="url(#g)"/>'
                      '<ellipse cx="66" cy="38" rx="18" ry="9" fill="#fff" opacity="0.25"/>'
                      '<circle cx="58" cy="66" r="5" fill="#e8344c"/><circle cx="100" cy="56" r="5" fill="#e8344c"/>'
                      '<circle cx="92" cy="92" r="5" fill="#e8344c"/>',
                      f'<radialGradient id="g" cx="40%" cy="30%" r="75%"><stop offset="0" stop-color="{GREEN_LIGHT}"/>'
                      f'<stop offset="1" stop-color="{GREEN}"/></radialGradient>'))
    write("pine", svg(160, 160,
                      '<ellipse cx="80" cy="148" rx="36" ry="8" fill="#000" opacity="0.2"/>'
                      f'<rect x="72" y="124" width="16" height="24" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="3"/>'
                      f'<path d="M80,10 L120,70 L100,70 L134,118 L26,118 L60,70 L40,70 Z" fill="url(#g)" stroke="{GREEN_DARK}" '
                      'stroke-width="4" stroke-linejoin="round"/>'
                      '<path d="M80,18 L66,40" stroke="#fff" stroke-opacity="0.3" stroke-width="5" stroke-linecap="round"/>',
                      f'<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{GREEN_LIGHT}"/>'
                      f'<stop offset="1" stop-color="{GREEN_DARK}"/></linearGradient>'))
    write("bush", svg(160, 160,
                      '<ellipse cx="80" cy="136" rx="62" ry="10" fill="#000" opacity="0.2"/>'
                      f'<circle cx="46" cy="106" r="30" fill="url(#g)"/><circle cx="114" cy="106" r="30" fill="url(#g)"/>'
                      f'<circle cx="80" cy="92" r="38" fill="url(#g)"/>'
                      f'<path d="M18,116 Q80,146 142,116 L142,130 L18,130 Z" fill="{GREEN_DARK}" opacity="0.5"/>'
                      + "".join(f'<g transform="translate({x},{y})"><circle r="7" fill="#fff"/><circle r="3" fill="{GOLD}"/></g>'
                                for x, y in ((52, 92), (84, 70), (110, 100), (76, 112))),
                      f'<radialGradient id="g" cx="40%" cy="30%" r="75%"><stop offset="0" stop-color="{GREEN_LIGHT}"/>'
                      f'<stop offset="1" stop-color="{GREEN}"/></radialGradient>'))
    write("cloud", svg(256, 144,
                       '<g fill="url(#c)"><circle cx="70" cy="86" r="40"/><circle cx="118" cy="62" r="50"/>'
                       '<circle cx="176" cy="80" r="42"/><rect x="40" y="80" width="180" height="44" rx="22"/></g>'
                       '<path d="M44,112 Q130,132 214,112" fill="none" stroke="#b9c9dc" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>',
                       '<linearGradient id="c" gradientUnits="userSpaceOnUse" x1="0" y1="12" x2="0" y2="124"><stop offset="0.45" stop-color="#fff"/>'
                       '<stop offset="1" stop-color="#dde7f2"/></linearGradient>'))
    write("avatar", svg(128, 128,
                        '<circle cx="64" cy="68" r="58" fill="#000" opacity="0.25"/>'
                        f'<circle cx="64" cy="64" r="58" fill="url(#a)" stroke="#fff" stroke-width="7"/>',
                        f'<radialGradient id="a" cx="40%" cy="30%" r="80%"><stop offset="0" stop-color="#6ea8f5"/>'
                        f'<stop offset="1" stop-color="{BLUE_DARK}"/></radialGradient>'))


def mascot():
    """The win popup's character: a cheering cue ball with arms up."""
    S = 256
    body = (
        '<ellipse cx="128" cy="236" rx="70" ry="12" fill="#000" opacity="0.18"/>'
        # arms raised
        f'<path d="M70,130 Q40,100 34,58" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
        f'<path d="M186,130 Q216,100 222,58" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
        f'<circle cx="34" cy="52" r="14" fill="#fff" stroke="{INK}" stroke-width="5"/>'
        f'<circle cx="222" cy="52" r="14" fill="#fff" stroke="{INK}" stroke-width="5"/>'
        # feet
        f'<ellipse cx="96" cy="226" rx="24" ry="11" fill="{RED}" stroke="{INK}" stroke-width="5"/>'
        f'<ellipse cx="160" cy="226" rx="24" ry="11" fill="{RED}" stroke="{INK}" stroke-width="5"/>'
        # body
        f'<circle cx="128" cy="140" r="80" fill="url(#b)" stroke="{INK}" stroke-width="6"/>'
        '<ellipse cx="96" cy="94" rx="26" ry="14" fill="#fff" opacity="0.8" transform="rotate(-30 96 94)"/>'
        # face
        f'<ellipse cx="104" cy="130" rx="11" ry="15" fill="{INK}"/><ellipse cx="152" cy="130" rx="11" ry="15" fill="{INK}"/>'
        '<circle cx="108" cy="124" r="4" fill="#fff"/><circle cx="156" cy="124" r="4" fill="#fff"/>'
        f'<path d="M100,162 Q128,192 156,162 Z" fill="{RED_DARK}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        f'<path d="M112,174 Q128,184 144,174" fill="none" stroke="{RED_LIGHT}" stroke-width="6" stroke-linecap="round"/>'
        f'<ellipse cx="84" cy="158" rx="12" ry="7" fill="{RED_LIGHT}" opacity="0.6"/>'
        f'<ellipse cx="172" cy="158" rx="12" ry="7" fill="{RED_LIGHT}" opacity="0.6"/>'
        # a blue chalk-dot on the top
        '<circle cx="170" cy="82" r="7" fill="#3a6fd0" opacity="0.85"/>'
    )
    write("mascot", svg(S, S, body,
                        f'<radialGradient id="b" cx="40%" cy="30%" r="75%"><stop offset="0" stop-color="#ffffff"/>'
                        f'<stop offset="0.6" stop-color="{IVORY}"/><stop offset="1" stop-color="{IVORY_SHADE}"/></radialGradient>'))


def blocks():
    """Block-ball badges: the lock with the hits still needed on a red disc (block1..block3)."""
    for n in (1, 2, 3):
        write(f"block{n}", svg(128, 128,
                               lock_shape(56, 62, 0.86, prefix=f"bk{n}")
                               + f'<circle cx="94" cy="94" r="30" fill="{RED_DARK}"/>'
                               f'<circle cx="94" cy="92" r="28" fill="{RED}" stroke="#fff" stroke-width="5"/>'
                               f'<text x="94" y="{92 + 36 * 0.36:.1f}" font-size="36" {FONT} text-anchor="middle" '
                               f'fill="#fff">{n}</text>',
                               lock_defs(prefix=f"bk{n}")))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    shapes()
    glyphs()
    icons()
    boosters()
    rewards()
    table()
    balls()
    map_art()
    mascot()
    blocks()
