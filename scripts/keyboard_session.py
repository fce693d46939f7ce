"""A session at the program by keyboard alone, reading only what a screen
reader is told: the accessibility tree over AT-SPI (names, roles, states,
texts) and its focus events. Run by scripts/keyboard-session.sh inside Xvfb
and a D-Bus session; needs Debian's python3-pyatspi (so /usr/bin/python3).

It opens a data file, programs channel 5 (frequency, tones, name), turns
the roger tone off in Optional Features, saves, points the program at a
virtual radio, reads it and saves again; after the program has quit, the
two saved files are checked byte for byte.
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

STEP_TIMEOUT = 15.0  # seconds any one wait may take


class SessionFailed(Exception):
    pass


class Session:
    def __init__(self, bin_dir, work):
        self.bin = bin_dir
        self.work = work
        self.step_name = "start"
        self.focus = None
        self.program = None
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    # ---- what the tree says -------------------------------------------------

    def _on_focus(self, event):
        if event.detail1:
            self.focus = event.source

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def step(self, name):
        self.step_name = name
        print(f"step: {name}", flush=True)

    def wait(self, what, predicate, timeout=STEP_TIMEOUT):
        """Waits until predicate() gives a true value (errors count as not
        yet: an object may go away while it is read) and returns it."""
        end = time.monotonic() + timeout
        while True:
            self.pump()
            try:
                value = predicate()
            except Exception:  # a stale object, a reply that did not come
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise SessionFailed(
                    f"step '{self.step_name}': waited {timeout:.0f} s for {what}; "
                    f"the focus is on {describe(self.focus)}, "
                    f"the active window is {describe(self.active_window())}; windows: "
                    + ", ".join(describe(w) for w in self.windows())
                    + f"; the window manager's active window is '{x_active_window_name()}'"
                )
            if self.program and self.program.poll() is not None:
                raise SessionFailed(
                    f"step '{self.step_name}': the program ended (exit code "
                    f"{self.program.returncode}) while waiting for {what}"
                )
            time.sleep(0.02)

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "ZR740 UV" and app.childCount > 0:
                # States are read as they are now, not as the last event
                # left them.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w]

    def active_window(self):
        for w in self.windows():
            try:
                if w.getState().contains(pyatspi.STATE_ACTIVE):
                    return w
            except Exception:
                pass
        return None

    def window_named(self, predicate):
        for w in self.windows():
            if predicate(w.name or ""):
                return w
        return None

    def focused(self, role=None, name=None):
        """The focused object, when it has the given role and name."""
        f = self.focus
        if f is None or not f.getState().contains(pyatspi.STATE_FOCUSED):
            return None
        if role is not None and f.getRoleName() != role:
            return None
        if name is not None and label_of(f) != name:
            return None
        return f

    # ---- keys ----------------------------------------------------------------

    def key(self, name, *modifiers):
        """Presses one key (an X key name), with modifiers held ("ctrl")."""
        xdotool("key", "+".join([*modifiers, name]))

    def type(self, text):
        xdotool("type", "--delay", "4", text)

    def menu(self, menu_key, item_key):
        """Opens a menu of the menu bar by its access key and picks an item
        by its own."""
        self.key(menu_key, "alt")
        self.wait(f"the menu of Alt+{menu_key} to open", lambda: self.focused(role="menu item"))
        self.key(item_key)

    def tab_to(self, role, name, limit=60):
        """Tabs from control to control until the one named `name` has the
        focus; fails when it comes round no more."""
        seen = []
        for _ in range(limit):
            if self.focused(role=role, name=name):
                return self.focus
            here = f"{self.focus.getRoleName()} '{label_of(self.focus)}'"
            if here in seen:
                break
            seen.append(here)
            before = self.focus
            self.key("Tab")
            self.wait("the focus to move on Tab", lambda: self.focus is not before)
        raise SessionFailed(f"step '{self.step_name}': Tab never reached the {role} '{name}' "
                            f"(it went to: {', '.join(seen)})")

    # ---- the grid ------------------------------------------------------------

    def channel_table(self):
        def find(node, depth=0):
            if node is None or depth > 8:
                return None
            if node.getRoleName() == "table" and node.name == "Channels":
                return node
            if node.getRoleName() in ("table", "tree", "list", "menu bar", "tool bar"):
                return None
            for i in range(node.childCount):
                found = find(node.getChildAtIndex(i), depth + 1)
                if found:
                    return found
            return None

        for w in self.windows():
            found = find(w)
            if found:
                return found
        return None

    def columns(self, table):
        t = table.queryTable()
        return {t.getColumnDescription(c): c for c in range(t.nColumns)}

    def cell(self, table, row, column):
        return table.queryTable().getAccessibleAt(row, column)

    def focused_cell(self, table, row, column):
        """The grid's focused cell, when it is (row, column)."""
        f = self.focus
        if f is None or f.getRoleName() != "table cell":
            return None
        if self.cell_position(table, f) != (row, column):
            return None
        return f

    def cell_position(self, table, cell):
        t = table.queryTable()
        index = cell.getIndexInParent()
        return t.getRowAtIndex(index), t.getColumnAtIndex(index)

    # ---- processes -----------------------------------------------------------

    def run_cli(self, *args):
        done = subprocess.run(
            [os.path.join(self.bin, "zr740uv-cli"), *args], capture_output=True, text=True
        )
        if done.returncode != 0:
            raise SessionFailed(f"zr740uv-cli {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout


def xdotool(*args):
    """Keys go to the window with the keyboard focus, as a keyboard's do."""
    subprocess.run(["xdotool", *args], check=True, timeout=STEP_TIMEOUT)


def x_active_window_name():
    return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                          text=True).stdout.strip()


def window_manager_runs():
    return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                          text=True).stdout.find("window id") >= 0


def label_of(node):
    """What a reader says a control is: its name, or for a list, which this
    platform names by its value, the label it is labelled by."""
    if node.getRoleName() != "combo box":
        return node.name
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                return relation.getTarget(0).name
    except Exception:
        pass
    return node.name


def describe(node):
    if node is None:
        return "nothing"
    try:
        return f"the {node.getRoleName()} '{node.name}'"
    except Exception:
        return "an object that went away"


def text_of(node):
    return node.queryText().getText(0, -1)


def texts_under(node, depth=0):
    """Every name and text shown under a node (a message box's words)."""
    if node is None or depth > 6:
        return []
    out = [node.name or ""]
    try:
        out.append(text_of(node))
    except NotImplementedError:
        pass
    except Exception:
        pass
    for i in range(node.childCount):
        out += texts_under(node.getChildAtIndex(i), depth + 1)
    return out


def main():
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="zr-keyboard-") as work:
        s = Session(bin_dir, work)
        try:
            run(s, work)
        except SessionFailed as failure:
            print(f"keyboard session FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            if s.program and s.program.poll() is None:
                s.program.kill()
            for process in (getattr(s, "radio", None), getattr(s, "window_manager", None)):
                if process and process.poll() is None:
                    process.kill()
    print(f"keyboard session passed in {time.monotonic() - started:.1f} s")
    return 0


def run(s, work):
    path = lambda name: os.path.join(work, name)

    # What the program opens and what the radio holds, made by the
    # command-line tool before anything runs.
    with open(path("start.yaml"), "w") as f:
        f.write("format: zr740-radio-text\nversion: 1\nchannels:\n  1: {rx: 146.52, name: START}\n")
    s.run_cli("import-yaml", "-q", path("start.yaml"), path("start.dat"))
    # The radio's channel reference byte (0xC6C) names its channel 1, which
    # is programmed, so saving what was read keeps every byte.
    with open(path("radio.yaml"), "w") as f:
        f.write("format: zr740-radio-text\nversion: 1\nchannels:\n  1: {rx: 145.5, name: HOME}\n"
                "  7: {rx: 433.5, name: RADIO}\n")
    s.run_cli("import-yaml", "-q", path("radio.yaml"), path("radio.dat"))

    s.step("start the virtual radio")
    s.radio = subprocess.Popen(
        [os.path.join(s.bin, "zr740uv-radio"), "--image", path("radio.dat"), "--baud", "0"],
        stdout=subprocess.PIPE,
        text=True,
    )
    port = s.radio.stdout.readline().strip()
    if not port:
        raise SessionFailed("the virtual radio gave no terminal")

    s.step("start a window manager")
    # A desktop's window manager gives a new window the keyboard focus and
    # gives it back to the window below when a dialog closes.
    s.window_manager = subprocess.Popen(
        ["openbox", "--sm-disable"], env=dict(os.environ, HOME=work),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    s.wait("the window manager", window_manager_runs)

    s.step("start the program")
    env = dict(os.environ)
    env.update(
        QT_QPA_PLATFORM="xcb",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        XDG_CONFIG_HOME=path("config"),
        HOME=work,
    )
    s.program = subprocess.Popen([os.path.join(s.bin, "zr740uv")], env=env)
    main_window = s.wait("the main window in the tree", lambda: s.window_named(
        lambda n: n.endswith("ZR740 UV - [Channel Information]")))
    s.wait("the window manager to give the window the focus",
           lambda: x_active_window_name() == main_window.name)
    s.wait("the main window to be active", lambda: s.active_window() == main_window)
    s.wait("the focus in the channel grid", lambda: s.focused(role="table", name="Channels")
           or s.focused(role="table cell"))

    s.step("open the data file (File > Open)")
    s.menu("f", "o")
    s.wait("the Open dialog", lambda: (s.active_window().name or "") == "Open")
    s.wait("the file name field to have the focus", lambda: s.focused(role="text"))
    s.type(path("start.dat"))
    s.wait("the typed name", lambda: text_of(s.focus) == path("start.dat"))
    s.key("Return")
    s.wait("the file in the window title", lambda: s.active_window() is not None
           and s.active_window().name.startswith("start.dat - ZR740 UV"))
    table = s.wait("the channel table", s.channel_table)
    cols = s.columns(table)
    s.wait("channel 1 of the file in the grid", lambda: s.cell(table, 0, cols["RX Freq"]).name
           == "146.52000")

    s.step("program channel 5")
    s.wait("the grid's focus on CH 1, RX Freq", lambda: s.focused_cell(table, 0, cols["RX Freq"]))
    for row in range(1, 5):
        s.key("Down")
        s.wait(f"the focus on CH {row + 1}", lambda: s.focused_cell(table, row, cols["RX Freq"]))
    cell = s.focus
    if "CH 5" not in cell.description or "free channel" not in cell.description:
        raise SessionFailed(f"CH 5 reads as '{cell.description}'")
    s.type("145.5")
    s.wait("the frequency editor", lambda: s.focused(role="text", name="RX Freq")
           and text_of(s.focus) == "145.5")
    s.key("Return")
    s.wait("the new frequency in CH 5", lambda: s.cell(table, 4, cols["RX Freq"]).name
           == "145.50000")
    s.wait("the focus on TX Freq", lambda: s.focused_cell(table, 4, cols["TX Freq"]))
    s.key("Right")
    s.wait("the focus on Decode", lambda: s.focused_cell(table, 4, cols["Decode"]))
    for column in ("Decode", "Encode"):
        s.key("Return")
        s.wait(f"the {column} tone list", lambda: s.focused(role="combo box", name=column))
        s.type("88.5")
        s.key("Return")
        s.wait(f"88.5 in {column}", lambda: s.cell(table, 4, cols[column]).name == "88.5")
    s.wait("the focus past Encode", lambda: s.focused_cell(table, 4, cols["TX Power"]))
    while not s.focused_cell(table, 4, cols["Name"]):
        at = s.cell_position(table, s.focus)[1]
        if at > cols["Name"]:
            raise SessionFailed("the cursor went past the Name column")
        s.key("Right")
        s.wait("the focus to move right", lambda: s.focus.getRoleName() == "table cell"
               and s.cell_position(table, s.focus)[1] > at)
    s.type("repeat")
    s.wait("the name editor", lambda: s.focused(role="text", name="Name")
           and text_of(s.focus) == "REPEAT")
    s.key("Return")
    s.wait("REPEAT in Name", lambda: s.cell(table, 4, cols["Name"]).name == "REPEAT")

    s.step("turn the roger tone off (Edit > Optional Features)")
    s.menu("e", "o")
    dialog = s.wait("the Optional Features dialog",
                    lambda: s.active_window() if s.active_window().name == "Optional Features"
                    else None)
    roger = s.tab_to("check box", "Roger Tone")
    if not roger.getState().contains(pyatspi.STATE_CHECKED):
        raise SessionFailed("Roger Tone was not on in the file")
    s.key("space")
    s.wait("Roger Tone unchecked", lambda: not roger.getState().contains(pyatspi.STATE_CHECKED))
    s.key("o", "alt")
    s.wait("the dialog to close", lambda: s.active_window() == main_window)

    s.step("save (File > Save)")
    save_as(s, path("programmed.dat"))

    s.step("choose the radio's port (Program > Communication Port)")
    s.menu("p", "p")
    s.wait("the port dialog", lambda: s.active_window().name == "Communication Port")
    s.tab_to("combo box", "Other device (path):")
    s.type(port)
    s.wait("the typed port", lambda: port in [s.focus.name] + texts_under(s.focus))
    s.key("o", "alt")
    s.wait("the dialog to close", lambda: s.active_window() == main_window)

    s.step("read the radio (Program > Read from Radio)")
    s.menu("p", "r")
    question = s.wait("the question", lambda: s.active_window() if any(
        "Read data from radio" in t for t in texts_under(s.active_window())) else None)
    s.wait("OK to have the focus", lambda: s.focused(role="push button", name="OK"))
    s.key("Return")
    s.wait("the read to complete", lambda: any(
        "Reading completed!" in t for t in texts_under(s.active_window())), timeout=30)
    s.wait("OK to have the focus", lambda: s.focused(role="push button", name="OK"))
    s.key("Return")
    s.wait("the main window back", lambda: s.active_window() == main_window)
    s.wait("the radio's channel 7 in the grid", lambda: s.cell(table, 6, cols["RX Freq"]).name
           == "433.50000")
    s.wait("the focus back in the grid", lambda: s.focus.getRoleName() == "table cell")

    s.step("save what was read")
    save_as(s, path("read.dat"))

    s.step("quit (File > Exit)")
    s.menu("f", "x")
    try:
        s.program.wait(STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise SessionFailed("the program did not quit")
    s.radio.terminate()
    s.radio.wait(STEP_TIMEOUT)

    s.step("check the saved files")
    check_files(s, path)


def save_as(s, name):
    main_window = s.active_window()
    s.menu("f", "s")
    s.wait("the Save dialog", lambda: s.active_window().name == "Save")
    s.wait("the file name field to have the focus", lambda: s.focused(role="text"))
    s.key("a", "ctrl")
    s.type(name)
    s.wait("the typed name", lambda: text_of(s.focus) == name)
    s.key("Return")
    base = os.path.basename(name)
    s.wait(f"{base} in the window title", lambda: s.active_window() == main_window
           and main_window.name.startswith(base + " - ZR740 UV"))


def raw(s, path_of, name):
    out = path_of(name + ".img")
    s.run_cli("decode", path_of(name + ".dat"), "-o", out)
    with open(out, "rb") as f:
        return f.read()


# What programming channel 5 and the roger tone changes in the file, and
# nothing else: the record of channel 5 (145.50000 MHz both ways, 88.5 Hz
# both tones, high power, wide, scan add), its name, its bits in the in-use
# and scan maps, and the roger tone bit of the option byte.
EXPECTED_CHANGES = {
    0x040: 0x14, 0x041: 0x55, 0x042: 0x00, 0x043: 0x00,  # RX 145.50000
    0x044: 0x14, 0x045: 0x55, 0x046: 0x00, 0x047: 0x00,  # TX 145.50000
    0x048: 0x08, 0x049: 0x85, 0x04A: 0x08, 0x04B: 0x85,  # decode, encode 88.5
    0x04C: 0x18, 0x04D: 0x00,  # power, bandwidth and the other flags
    0x820: 0x52, 0x821: 0x45, 0x822: 0x50, 0x823: 0x45, 0x824: 0x41, 0x825: 0x54,  # REPEAT
    0xC20: 0x11, 0xC30: 0x11,  # channel 5 in use, in the scan list
    0xC60: 0xC0,  # roger tone off (bit 3)
}


def check_files(s, path_of):
    start = raw(s, path_of, "start")
    programmed = raw(s, path_of, "programmed")
    changed = {a: programmed[a] for a in range(len(start)) if start[a] != programmed[a]}
    if changed != EXPECTED_CHANGES or len(programmed) != 4096:
        show = lambda d: ", ".join(f"{a:03X}={v:02X}" for a, v in sorted(d.items()))
        raise SessionFailed(f"the saved file changed {show(changed)}; expected {show(EXPECTED_CHANGES)}")
    radio = raw(s, path_of, "radio")
    read = raw(s, path_of, "read")
    if read != radio:
        bad = [f"{a:03X}" for a in range(4096) if read[a] != radio[a]]
        raise SessionFailed(f"the file saved after the read differs from the radio at {bad[:16]}")


if __name__ == "__main__":
    sys.exit(main())
