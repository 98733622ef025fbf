#!/usr/bin/env python3
"""Writes data/game/g_ludo/ludo_board.json: our Ludo board on a 680 x 680 square.

A ring of 52 cells on a circle, clockwise from the top, whose colours cycle P1, P2, P3, P4 along
the walk (so jumps of 4 and 12 land on the own colour); each seat's START 13 cells after the
previous one, its BRANCH 48 steps after it with the runway going straight in towards the centre,
one SAFE_ZONE and one SHORTCUT per colour, the pending cell between the ring and the home corner.
"""
import json
import math
import sys

SIZE = 680
C = SIZE / 2
R = 292
SEATS = [1, 2, 4, 8]
SAFE_AT = 8       # steps after the own START
SHORTCUT_AT = 24  # its jump ends 36 steps after START, before the BRANCH at 48


def polar(radius, degrees):
    a = math.radians(degrees)
    return [round(C + radius * math.cos(a), 1), round(C + radius * math.sin(a), 1)]


def ring_angle(i):
    return -90 + i * 360 / 52


ring = []
for i in range(52):
    kind = "NORMAL"
    for s in range(4):
        rel = (i - 13 * s) % 52
        if rel == 0:
            kind = "START"
        elif rel == 48:
            kind = "BRANCH"
        elif rel == SAFE_AT:
            kind = "SAFE_ZONE"
        elif rel == SHORTCUT_AT:
            kind = "SHORTCUT"
    ring.append({"kind": kind, "color": SEATS[i % 4], "position": polar(R, ring_angle(i)),
                 "rotation": round(ring_angle(i) + 90, 2)})

# Each seat's colour cycle must hold its own START and BRANCH.
for s in range(4):
    assert ring[13 * s]["color"] == SEATS[s]
    assert ring[(13 * s + 48) % 52]["color"] == SEATS[s]

corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)]  # P1 top-left, then clockwise
idle, pending, runways = [], [], []
for s in range(4):
    cx, cy = corners[s]
    base = [C + cx * 262, C + cy * 262]
    cells = []
    for k, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        cells.append({"kind": "IDLE", "color": SEATS[s],
                      "position": [base[0] + dx * 24, base[1] + dy * 24], "rotation": 0})
    idle.append(cells)
    start_angle = ring_angle(13 * s)
    pending.append({"kind": "PENDING", "color": SEATS[s], "position": polar(R + 40, start_angle - 24),
                    "rotation": round(start_angle + 90, 2)})
    branch_angle = ring_angle((13 * s + 48) % 52)
    way = []
    for k in range(6):
        way.append({"kind": "END" if k == 5 else "RUNWAY", "color": SEATS[s],
                    "position": polar(R - 42 - k * 38, branch_angle),
                    "rotation": round(branch_angle + 90, 2), "interval": 8 if k == 5 else 10})
    runways.append(way)

layout = {"type": "LudoBoardLayout", "size": [SIZE, SIZE], "ring": ring, "idle": idle,
          "pending": pending, "runways": runways}
out = sys.argv[1] if len(sys.argv) > 1 else "data/game/g_ludo/ludo_board.json"
def cells(items, indent):
    return "[\n" + ",\n".join(indent + json.dumps(c) for c in items) + "\n" + indent[:-2] + "]"


with open(out, "w") as f:
    f.write('{\n  "type": "LudoBoardLayout",\n  "size": [%d, %d],\n' % (SIZE, SIZE))
    f.write('  "ring": ' + cells(ring, "    ") + ",\n")
    f.write('  "idle": [\n' + ",\n".join("    " + cells(c, "      ") for c in idle) + "\n  ],\n")
    f.write('  "pending": ' + cells(pending, "    ") + ",\n")
    f.write('  "runways": [\n' + ",\n".join("    " + cells(c, "      ") for c in runways) + "\n  ]\n}\n")
