# The game's one map table, as `zorvika --list-maps` prints it, for the tools
# that play or picture maps: they hold no copy of their own.
import collections
import re
import subprocess

Map = collections.namedtuple("Map", "number name scene opens listed")
LINE = re.compile(r"^(\d+) (\w+) scene (\d+), a win opens (?:(\d+) \w+|nothing), (in|not in) the map list$")


def maps(binary):
    """Every map, in map order."""
    out = subprocess.run([binary, "--list-maps"], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        m = LINE.match(line)
        if not m:
            raise ValueError("%s --list-maps: unexpected line %r" % (binary, line))
        rows.append(Map(int(m[1]), m[2], int(m[3]), int(m[4] or 0), m[5] == "in"))
    return rows


def chain(rows):
    """The unlock chain from map 1, following what each win opens."""
    by_number = {m.number: m for m in rows}
    out, at = [], by_number.get(1)
    while at and at.number not in out:
        out.append(at.number)
        at = by_number.get(at.opens)
    return out
