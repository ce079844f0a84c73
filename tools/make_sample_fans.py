#!/usr/bin/env python3
"""Writes the sample fan database data/DB/*.cl2.

The fans are sample data of our own making: plausible falling pressure-flow
curves of local fans, nobody's published characteristics. Run it again only
to change them; the files are kept in the repository."""
import os

FILEID = "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}"


def real(v):
    if v == 0:
        v = 0.0
    mant, exp = f"{abs(v):.14E}".split("E")
    return (" " if v >= 0 else "-") + mant + "E" + exp[0] + exp[1:].rjust(4, "0")


def curve(q_max, h_0, points=8):
    """Pressure falling from h_0 towards zero at q_max, sampled inside."""
    out = []
    for j in range(points):
        q = q_max * (0.2 + 0.7 * j / (points - 1))
        x = q / q_max
        h = h_0 * (1 + 0.25 * x - 1.25 * x * x)
        out.append((round(q, 3), round(h, 1)))
    return out


def family(limits, angles):
    lines = [" ".join(real(v) for v in limits), str(len(angles))]
    for angle, speed, pts in angles:
        lines.append(f"{angle} {speed} {len(pts)}")
        lines.append("".join(real(h) + " " for _, h in pts))
        lines.append("".join(real(q) + " " for q, _ in pts))
    return lines


def fan(name, q_top, h_top, angles, speed):
    normal = [(a, speed, curve(q_top * (0.6 + 0.4 * k / max(1, len(angles) - 1)),
                              h_top * (0.65 + 0.35 * k / max(1, len(angles) - 1))))
              for k, a in enumerate(angles)]
    reverse = [(a, speed, curve(q_top * 0.55 * (0.8 + 0.2 * k), h_top * 0.45 * (0.8 + 0.2 * k), 6))
               for k, a in enumerate(angles[:2])]
    limits = [0, round(q_top * 1.1), 0, round(h_top * 1.15, -1), 1, 50]
    lines = [FILEID, name] + family(limits, normal) + family(limits, reverse)
    return "\r\n".join(lines) + "\r\n"


FANS = [
    ("Демо-5", 5.0, 300.0, [0, 10, 20], 2950),
    ("Демо-6", 8.0, 450.0, [-10, 0, 10, 20, 30], 2950),
    ("Демо-8", 12.0, 550.0, [0, 15, 30, 45], 2950),
    ("Демо-10", 15.0, 600.0, [-15, -5, 5, 15, 25, 35], 2950),
    ("Демо-12 двухступенчатый", 14.0, 650.0, [0, 20, 40], 1475),
]

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "DB")
    os.makedirs(folder, exist_ok=True)
    for name, q, h, angles, speed in FANS:
        with open(os.path.join(folder, name + ".cl2"), "wb") as f:
            f.write(fan(name, q, h, angles, speed).encode("cp1251"))
