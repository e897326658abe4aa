#!/usr/bin/python3
"""Drags files onto a point of the X screen as a user drags them from a Linux file manager.

    x_drag_source.py OUTCOME_URI X Y URI...

A small GTK window offers the files (file:// URIs) as a text/uri-list drag; the X pointer, moved by
xdotool with its button held, carries them from that window to (X, Y) and lets go there. Wine turns
the XDND drop into WM_DROPFILES for a window that accepts dropped files. The outcome ("dropped",
"refused (...)" or "nothing happened") is written to the file OUTCOME_URI names at the end, for a
caller that cannot wait for this process. Any outcome but "dropped" is followed by the steps the
drag had done, each with its time in seconds from the start, so that a drop that failed tells
whether the drag or the target was late. The exit code is 0 when the target accepted the drop, 1
when it refused it or nothing happened in time, 2 on wrong arguments.
"""
import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

SOURCE_SIZE = 64
# Pointer steps between the source and the target: XDND sends positions only while the pointer
# moves, and the target takes part in the drag only once it has seen one.
STEPS = 12
GIVE_UP_SECONDS = 20


def xdotool(*arguments):
    subprocess.run(["/usr/bin/xdotool", *map(str, arguments)], check=True)


class DragSource:
    def __init__(self, target, uris):
        self.target = target
        self.uris = uris
        self.outcome = None
        self.started = time.monotonic()
        self.steps_done = []
        screen = Gdk.Screen.get_default()
        # Far from where the programs under test open their windows (the upper left).
        self.origin = (screen.get_width() - SOURCE_SIZE - 8, screen.get_height() - SOURCE_SIZE - 8)

        self.window = Gtk.Window(title="x-drag-source")
        self.window.set_decorated(False)
        self.window.set_default_size(SOURCE_SIZE, SOURCE_SIZE)
        self.window.move(*self.origin)
        area = Gtk.EventBox()
        area.set_size_request(SOURCE_SIZE, SOURCE_SIZE)
        area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
        area.drag_source_add_uri_targets()
        area.connect("drag-data-get", self.on_data_get)
        area.connect("drag-end", self.on_end)
        area.connect("drag-failed", self.on_failed)
        self.window.add(area)
        self.window.connect("map-event", self.on_mapped)
        self.window.show_all()

    def on_data_get(self, _widget, _context, data, _info, _time):
        data.set_uris(self.uris)

    def on_failed(self, _widget, _context, result):
        self.outcome = f"refused ({result.value_nick})"
        return True

    def on_end(self, _widget, _context):
        if self.outcome is None:
            self.outcome = "dropped"
        GLib.timeout_add(50, Gtk.main_quit)

    def step_done(self, what):
        self.steps_done.append(f"{what} {time.monotonic() - self.started:.1f}s")

    def on_mapped(self, *_):
        self.step_done("shown")
        threading.Thread(target=self.drag, daemon=True).start()
        return False

    def drag(self):
        # The window must be on the screen where it was placed before the pointer presses on it.
        time.sleep(0.2)
        start = (self.origin[0] + SOURCE_SIZE // 2, self.origin[1] + SOURCE_SIZE // 2)
        xdotool("mousemove", *start)
        xdotool("mousedown", 1)
        self.step_done("pressed")
        for step in range(1, STEPS + 1):
            x = start[0] + (self.target[0] - start[0]) * step // STEPS
            y = start[1] + (self.target[1] - start[1]) * step // STEPS
            xdotool("mousemove", x, y)
            time.sleep(0.05)
        # A few moves over the target itself, so that it has answered a position before the drop.
        for offset in (1, 0, 1, 0):
            xdotool("mousemove", self.target[0] + offset, self.target[1])
            time.sleep(0.1)
        self.step_done("over the target")
        xdotool("mouseup", 1)
        self.step_done("released")


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    outcome_file = GLib.filename_from_uri(sys.argv[1])[0]
    source = DragSource((int(sys.argv[2]), int(sys.argv[3])), sys.argv[4:])
    GLib.timeout_add_seconds(GIVE_UP_SECONDS, Gtk.main_quit)
    Gtk.main()
    outcome = source.outcome or "nothing happened"
    if outcome != "dropped":
        outcome += " [" + ", ".join(source.steps_done) + "]"
    with open(outcome_file + ".part", "w") as out:
        out.write(outcome)
    # Whole or not at all: the caller reads it as soon as it exists.
    os.replace(outcome_file + ".part", outcome_file)
    return 0 if source.outcome == "dropped" else 1


if __name__ == "__main__":
    sys.exit(main())
