#!/usr/bin/env python3
"""Writes the scheme pictures of the documents and the parameter grid as SVG
files into src/reports/schemes:

  connection_1.svg … connection_8.svg   the fan connection schemes;
  undercut_1a.svg … undercut_2v.svg     the district schemes of undercut
                                        drives (codes 1а … 2в).

Run it again after changing a drawing here; the files are data of the
program (Qt resources).
"""

from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "src" / "reports" / "schemes"

W, H = 420, 230
FONT = 'font-family="Liberation Sans, DejaVu Sans, sans-serif"'
# Qt SVG draws SVG Tiny: no markers, patterns or clipping. Arrowheads and
# hatching are therefore drawn as plain shapes.
BLUE, RED = "#1f4e9c", "#b8332b"


def arrowhead(x0, y0, x1, y1, colour, size=11):
    """A filled head at (x1, y1) pointing away from (x0, y0)."""
    import math
    a = math.atan2(y1 - y0, x1 - x0)
    left = (x1 - size * math.cos(a - 0.45), y1 - size * math.sin(a - 0.45))
    right = (x1 - size * math.cos(a + 0.45), y1 - size * math.sin(a + 0.45))
    return (f'<path d="M{x1:.1f},{y1:.1f} L{left[0]:.1f},{left[1]:.1f} '
            f'L{right[0]:.1f},{right[1]:.1f} z" fill="{colour}"/>')


def hatched(x, y, w, h, step=9):
    """A rectangle hatched at 45°, the lines cut to its edges."""
    lines = []
    for k in range(step, int(w + h), step):
        # The line x + (y - top) = x + k, from the top or the left edge to the
        # bottom or the right edge.
        x0, y0 = (x + k, y) if k <= w else (x + w, y + k - w)
        x1, y1 = (x, y + k) if k <= h else (x + k - h, y + h)
        lines.append(f"M{x0},{y0} L{x1},{y1}")
    return (f'<path d="{" ".join(lines)}" stroke="#9a9a9a" stroke-width="1.5"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="#666"/>')


def boxed_label(x, y, t, size=12):
    """A label on a white ground, readable over hatching."""
    width = 0.56 * size * len(t) + 8
    return (f'<rect x="{x - width / 2:.1f}" y="{y - size}" width="{width:.1f}" height="{size + 6}" '
            f'fill="white"/>' + label(x, y, t, size))


STYLE = ""


def svg(body, caption):
    lines = caption.split("\n")
    text = "".join(
        f'<text x="{W / 2}" y="{H - 30 + 16 * i}" text-anchor="middle" font-size="13" {FONT}>{t}</text>'
        for i, t in enumerate(lines))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}">'
            f'{STYLE}<rect width="{W}" height="{H}" fill="white"/>{body}{text}</svg>\n')


def label(x, y, t, size=12, anchor="middle", colour="#222"):
    return (f'<text x="{x}" y="{y}" text-anchor="{anchor}" font-size="{size}" fill="{colour}" '
            f'{FONT}>{t}</text>')


# --- The connection schemes: a dead end from its mouth (left) to the face
# (right), the fans in the fresh airway at the left, the ducts to the face.

def working(top=40, bottom=150):
    return (f'<path d="M20,{top} H390 V{bottom} H20" fill="none" stroke="#333" stroke-width="3"/>'
            f'<path d="M20,{top} V18 M20,{bottom} V172" stroke="#333" stroke-width="3"/>'
            + label(395, top - 8, "забой", 11, "end")
            + label(34, 184, "свежая струя", 11, "start"))


def fan(x, y):
    return (f'<circle cx="{x}" cy="{y}" r="13" fill="#e8eef8" stroke="#1f4e9c" stroke-width="2.5"/>'
            f'<path d="M{x - 6},{y - 7} L{x + 8},{y} L{x - 6},{y + 7} z" fill="#1f4e9c"/>')


def duct(points, end_arrow=True):
    d = "M" + " L".join(f"{x},{y}" for x, y in points)
    path = f'<path d="{d}" fill="none" stroke="{BLUE}" stroke-width="5"/>'
    if not end_arrow:
        return path
    (x0, y0), (x1, y1) = points[-2], points[-1]
    return path + arrowhead(x0, y0, x1 + 9, y1, BLUE, 14)


def connection(code):
    body = working()
    one, two = 95, 75  # the ducts' heights in the working
    if code in (1, 2, 3, 4):
        ducts = [[(120, one), (360, one)]]
    else:
        ducts = [[(120, two), (360, two)], [(120, 115), (360, 115)]]
    parts = []
    if code == 1:
        parts += [fan(70, one), duct([(83, one), (365, one)])]
    elif code == 2:  # two fans side by side into one duct
        parts += [fan(55, 70), fan(55, 120), duct([(68, 70), (95, 70), (110, one)], False),
                  duct([(68, 120), (95, 120), (110, one)], False), duct([(110, one), (365, one)])]
    elif code == 3:  # one fan after the other on one duct
        parts += [fan(45, one), fan(85, one), duct([(58, one), (72, one)], False),
                  duct([(98, one), (365, one)])]
    elif code == 4:  # two pairs in series, the pairs side by side
        parts += [fan(40, 70), fan(75, 70), fan(40, 120), fan(75, 120),
                  duct([(53, 70), (62, 70)], False), duct([(53, 120), (62, 120)], False),
                  duct([(88, 70), (100, 70), (115, one)], False),
                  duct([(88, 120), (100, 120), (115, one)], False), duct([(115, one), (365, one)])]
    elif code == 5:  # one fan feeding two ducts
        parts += [fan(60, one), duct([(73, one), (100, one)], False),
                  duct([(100, one), (120, two), (365, two)]), duct([(100, one), (120, 115), (365, 115)])]
    elif code == 6:  # two fans, each on its own duct
        parts += [fan(70, two), fan(70, 115), duct([(83, two), (365, two)]),
                  duct([(83, 115), (365, 115)])]
    elif code == 7:  # two fans in series feeding two ducts
        parts += [fan(40, one), fan(78, one), duct([(53, one), (65, one)], False),
                  duct([(91, one), (105, one)], False),
                  duct([(105, one), (125, two), (365, two)]), duct([(105, one), (125, 115), (365, 115)])]
    elif code == 8:  # two pairs in series, each pair on its own duct
        parts += [fan(45, two), fan(85, two), fan(45, 115), fan(85, 115),
                  duct([(58, two), (72, two)], False), duct([(58, 115), (72, 115)], False),
                  duct([(98, two), (365, two)]), duct([(98, 115), (365, 115)])]
    captions = {
        1: "Схема 1: один ВМП, один трубопровод",
        2: "Схема 2: два ВМП, включенных параллельно,\nна один трубопровод",
        3: "Схема 3: два ВМП, включенных последовательно,\nна один трубопровод",
        4: "Схема 4: две пары последовательных ВМП,\nвключенные параллельно, на один трубопровод",
        5: "Схема 5: один ВМП на два трубопровода",
        6: "Схема 6: два ВМП, каждый на свой трубопровод",
        7: "Схема 7: два последовательных ВМП\nна два трубопровода",
        8: "Схема 8: две пары последовательных ВМП,\nкаждая на свой трубопровод",
    }
    return svg(body + "".join(parts), captions[code])


# --- The undercut district schemes. One layer (1…): a plan, the drive along
# the worked-out space of the neighbouring panel. Second layer (2…): a
# section, the drive under the worked-out upper layer.

def gas_arrow(x0, y0, x1, y1):
    return (f'<path d="M{x0},{y0} L{x1},{y1}" stroke="{RED}" stroke-width="2.5"/>'
            + arrowhead(x0, y0, x1, y1, RED, 10))


def plan(code):
    goaf = hatched(30, 18, 340, 62) + boxed_label(200, 40, "выработанное пространство", 12)
    drive = ('<path d="M30,90 H380 V130 H30" fill="none" stroke="#333" stroke-width="3"/>'
             + label(205, 148, "выработка, проводимая вприсечку", 11)
             + fan(45, 110) + duct([(58, 110), (350, 110)]))
    parts = [goaf, drive]
    if code == "1а":
        parts.append('<line x1="30" y1="85" x2="370" y2="85" stroke="#000" stroke-width="6"/>')
        caption = "Схема 1а: выработанное пространство изолировано;\nметановыделение из него не учитывается"
    elif code == "1б":
        parts += [gas_arrow(x, 52, x, 98) for x in (110, 200, 290)]
        parts.append(boxed_label(330, 74, "h₁, h₂, h₃", 11))
        caption = "Схема 1б: притечки из выработанного пространства\nпо всей длине; учитываются перепады Δh и ΔP"
    elif code == "1в":
        parts += [gas_arrow(x, 52, x, 98) for x in (300, 345)]
        parts.append(boxed_label(110, 74, "h₁, h₂, h₃", 11))
        caption = "Схема 1в: притечки из выработанного пространства\nу забоя; учитываются перепады Δh и ΔP"
    else:  # 1г
        parts += [gas_arrow(x, 52, x, 98) for x in (150, 250)]
        parts.append(boxed_label(330, 74, "ΔP", 12))
        caption = "Схема 1г: учитывается только перепад давления ΔP\n(перепад депрессии Δh не учитывается)"
    return svg("".join(parts), caption)


def section(code):
    upper = hatched(30, 18, 360, 58) + boxed_label(210, 38, "выработанный первый слой", 12)
    lower = ('<rect x="30" y="82" width="360" height="68" fill="#f3efe2" stroke="#666"/>'
             + '<rect x="150" y="96" width="110" height="44" fill="white" stroke="#333" stroke-width="3"/>'
             + label(210, 166, "выработка во втором слое (сечение)", 11)
             + fan(205, 118))
    parts = [upper, lower]
    if code == "2а":
        parts.append('<line x1="150" y1="84" x2="260" y2="84" stroke="#000" stroke-width="6"/>')
        caption = "Схема 2а: выработанное пространство изолировано;\nметановыделение из него не учитывается"
    elif code == "2б":
        parts += [gas_arrow(x, 52, x, 94) for x in (175, 205, 235)]
        caption = "Схема 2б: притечки из выработанного слоя сверху;\nучитываются перепады Δh и ΔP"
    else:  # 2в
        parts += [gas_arrow(x, 52, x, 94) for x in (185, 225)]
        parts += [gas_arrow(95, 60, 148, 110), gas_arrow(325, 60, 262, 110)]
        caption = "Схема 2в: притечки из выработанного слоя сверху и\nс боков; учитываются перепады Δh и ΔP"
    return svg("".join(parts), caption)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for code in range(1, 9):
        (OUT / f"connection_{code}.svg").write_text(connection(code), encoding="utf-8")
    latin = {"а": "a", "б": "b", "в": "v", "г": "g"}
    for code in ["1а", "1б", "1в", "1г", "2а", "2б", "2в"]:
        drawing = plan(code) if code.startswith("1") else section(code)
        name = code[0] + latin[code[1]]
        (OUT / f"undercut_{name}.svg").write_text(drawing, encoding="utf-8")


if __name__ == "__main__":
    main()
