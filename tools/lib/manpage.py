#!/usr/bin/env python3
"""Writes the game's manual page (roff, section 6) from its own --help,
--help-script and --list-maps, so the page says what the binary says.
Usage: manpage.py BINARY OUT
"""
import datetime
import os
import re
import subprocess
import sys

CHANGELOG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CHANGELOG.md")


def run(binary, *args):
    return subprocess.run([binary, *args], capture_output=True, text=True, check=True).stdout


def roff(text):
    """Plain text as roff: backslashes and a leading dot or quote escaped."""
    out = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line)
    return "\n".join(out)


def release_date(version):
    """The date CHANGELOG.md gives the version, so the page is the same bytes every build."""
    with open(CHANGELOG) as f:
        m = re.search(r"^## %s \((\d{4}-\d{2}-\d{2})\)" % re.escape(version), f.read(), re.MULTILINE)
    return m.group(1) if m else datetime.date.today().isoformat()


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    binary, out = sys.argv[1], sys.argv[2]
    version = run(binary, "--version").split()[-1]
    help_text = run(binary, "--help")
    options = help_text.split("\n\n", 1)[1] if "\n\n" in help_text else help_text
    page = [
        '.TH ZORVIKA 6 "%s" "zorvika %s" "Games"' % (release_date(version), version),
        ".SH NAME",
        "zorvika \\- 3D arcade game: slide over the coloured balls before they reach you",
        ".SH SYNOPSIS",
        ".B zorvika",
        "[\\fIoptions\\fR]",
        ".br",
        ".B zorvika prefs",
        "\\fIFILE\\fR",
        ".SH DESCRIPTION",
        "Coloured balls roll in from five spawn points; slide a finger (in the window, the mouse"
        " with its button held) over them to burst them for coins before any reaches your end of"
        " the map. The difficulty rises in ten steps, and a game that lasts 185 seconds wins the"
        " map and opens the next. Escape is the back key. The ads and the games service of this"
        " build are stand\\-ins: they show test pictures and send nothing.",
        ".PP",
        "Without options the game opens a window on the menu.",
        ".B \\-\\-headless",
        "runs the same game with no window and no sound, on a virtual clock, driven by a script;"
        " events are written as JSON lines.",
        ".B zorvika prefs",
        "prints a preference store as JSON.",
        ".SH OPTIONS",
        ".nf",
        roff(options),
        ".fi",
        ".SH MAPS",
        ".nf",
        roff(run(binary, "--list-maps")),
        ".fi",
        ".SH SCRIPTS",
        ".nf",
        roff(run(binary, "--help-script")),
        ".fi",
        ".SH FILES",
        ".TP",
        ".I ~/.local/share/zorvika/",
        "the preference store (the save) and the games file beside it, unless \\fB\\-\\-store\\fR names another",
        ".TP",
        ".I /usr/share/zorvika/content/",
        "scenes, sounds, pictures and the services' settings",
        ".SH EXIT STATUS",
        "0 after a normal end, 1 when something failed at run time, 2 for a bad command line or script.",
        ".SH EXAMPLE",
        ".nf",
        "zorvika \\-\\-map 1 \\-\\-headless \\-\\-autoplay \\-\\-report \\-\\-events /dev/null",
        ".fi",
        "The built\\-in player plays Biohazard to its end and one line reports the game.",
    ]
    with open(out, "w") as f:
        f.write("\n".join(page) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
