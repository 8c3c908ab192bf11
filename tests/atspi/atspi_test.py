#!/usr/bin/python3
"""The controls as a screen reader meets them: each program runs on an X
server with a session bus and the desktop's accessibility bus, and this test
reads it through AT-SPI (pyatspi), the way Orca does: the roles, names and
states of the controls' parts, then real input (xdotool) and the focus and
selection events that reach the listener.

  atspi_test.py --bar B --calendar C --timeview T --treeview V [--embed E]
                [unittest options]

Every wait polls the accessibility tree or the event queue with a bounded
timeout; the session (X server, window manager, buses) is stopped at the end
whatever happened."""

import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402

PROGRAMS = {}
SESSION = session.Session()
pyatspi = None
GLib = None
TIMEOUT = 30  # seconds for any one thing to appear


def setUpModule():
    global pyatspi, GLib
    try:
        SESSION.start()
    except BaseException:
        SESSION.stop()
        raise
    # Only now: the library finds the accessibility bus through the session
    # bus it reads from the environment when it first connects.
    import pyatspi as _pyatspi
    from gi.repository import GLib as _GLib
    pyatspi, GLib = _pyatspi, _GLib


def tearDownModule():
    SESSION.stop()


def pump():
    """Lets the listener's messages in for a moment."""
    ctx = GLib.MainContext.default()
    deadline = time.monotonic() + 0.05
    while time.monotonic() < deadline:
        if not ctx.iteration(False):
            time.sleep(0.005)


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj):
    out = []
    for i in range(obj.childCount):
        c = obj.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


def find(root, pred, depth=12):
    """The first object under root (depth first) that pred accepts."""
    if pred(root):
        return root
    if depth == 0:
        return None
    for c in children(root):
        hit = find(c, pred, depth - 1)
        if hit is not None:
            return hit
    return None


def centre(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], env=SESSION.env, check=True, capture_output=True)


def click(obj):
    x, y = centre(obj)
    xdotool("mousemove", "--sync", str(x), str(y), "click", "1")


def key(*keys):
    xdotool("key", "--clearmodifiers", "--delay", "40", *keys)


class Events:
    """The focus and state events the accessibility bus delivers, as
    (kind, role, name, value) tuples."""

    KINDS = ("object:state-changed:focused", "object:state-changed:selected", "object:state-changed:checked")

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.KINDS)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, *self.KINDS)

    def on_event(self, event):
        try:
            src = event.source
            self.seen.append((event.type.minor if hasattr(event.type, "minor") else str(event.type),
                              src.getRoleName(), src.name, event.detail1))
        except Exception as e:  # an object gone by the time we ask
            self.seen.append(("gone", "", str(e), 0))

    def clear(self):
        pump()
        self.seen = []

    def wait(self, kind, name, value=1, role=None):
        """Waits for one event of kind ("focused", "selected", ...) on the
        part named name."""
        def hit():
            for e in self.seen:
                if e[0] == kind and e[2] == name and e[3] == value and (role is None or e[1] == role):
                    return e
            return None
        try:
            return session.wait_until(hit, TIMEOUT, f"{kind}={value} on {name!r}", poll=pump)
        except session.Timeout as t:
            raise AssertionError(f"{t}; the listener heard: {self.seen}") from None


class Program:
    """A program under test, its accessible application, its top window."""

    def __init__(self, path, test_hook=True):
        if not path or not os.access(path, os.X_OK):
            raise AssertionError(f"not built: {path}")
        env = dict(SESSION.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL="en_GB.UTF-8", LANG="en_GB.UTF-8", LANGUAGE="en_GB")
        self.hook = test_hook
        self.proc = subprocess.Popen([path] + (["--test-hook"] if test_hook else []), env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     preexec_fn=session._die_with_parent)
        self.app = session.wait_until(self._app, TIMEOUT, f"{os.path.basename(path)} on the accessibility bus",
                                      poll=self._alive)

    def _alive(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended: {self.proc.stderr.read().decode(errors='replace')}")
        time.sleep(0.05)

    def _app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.proc.pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None

    def wait_for(self, pred, what):
        """Polls the program's tree until pred finds what it looks for; a
        part that goes while the tree is read means "not yet"."""
        def look():
            try:
                return find(self.app, pred)
            except GLib.Error:
                return None
        return session.wait_until(look, TIMEOUT, what, poll=self._alive)

    def quit(self, test):
        if self.proc.poll() is None and self.hook:
            self.proc.stdin.write(b"quit\n")
            self.proc.stdin.flush()
        elif self.proc.poll() is None:
            self.proc.terminate()
        try:
            self.proc.wait(30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            test.fail("the program did not end")
        errors = self.proc.stderr.read().decode(errors="replace")
        for report in ("AddressSanitizer", "LeakSanitizer", "runtime error:"):
            test.assertNotIn(report, errors)
        if self.hook:
            test.assertEqual(self.proc.returncode, 0, errors)

    def kill(self):
        session.stop(self.proc)
        for f in (self.proc.stdin, self.proc.stderr):
            f.close()


class ProgramCase(unittest.TestCase):
    program = None
    hook = True

    def setUp(self):
        self.p = Program(PROGRAMS.get(self.program), self.hook)
        self.addCleanup(self.p.kill)
        self.events = Events()
        self.addCleanup(self.events.close)

    def named(self, name, role):
        return self.p.wait_for(lambda o: o.name == name and o.getRoleName() == role, f"{role} {name!r}")


def named_kids(obj, role):
    return [c.name for c in children(obj) if c.getRoleName() == role]


class Bar(ProgramCase):
    program = "bar"

    def test_groups_are_page_tabs_the_open_groups_items_a_list_and_a_click_is_told(self):
        bar = self.named("Bar", "page tab list")
        self.assertEqual(named_kids(bar, "page tab"), ["Demo shortcuts", "My Shortcuts"])
        tabs = [c for c in children(bar) if c.getRoleName() == "page tab"]
        self.assertIn("selected", states(tabs[0]))
        self.assertNotIn("selected", states(tabs[1]))
        self.assertTrue({"selectable", "showing"} <= states(tabs[1]))
        items = find(bar, lambda o: o.getRoleName() == "list" and o.name == "Demo shortcuts")
        self.assertIsNotNone(items)
        self.assertEqual(named_kids(items, "list item")[:3], ["Demo Today", "Inbox", "Calendar"])
        # Opening the other group by a click: it is selected and has the focus.
        self.events.clear()
        click(tabs[1])
        self.events.wait("selected", "My Shortcuts", role="page tab")
        self.events.wait("focused", "My Shortcuts", role="page tab")
        session.wait_until(lambda: "selected" in states(tabs[1]) and "selected" not in states(tabs[0]),
                           TIMEOUT, "the second group selected", poll=pump)
        self.p.quit(self)


class Calendar(ProgramCase):
    program = "calendar"

    def test_a_day_is_a_cell_named_by_its_long_date_and_a_click_selects_it(self):
        cal = self.named("Calendar", "panel")
        page = self.p.wait_for(lambda o: o.getRoleName() == "table" and len(children(o)) >= 28, "a month page")
        day = datetime.datetime.strptime(page.name, "%B %Y").replace(day=10)
        # The long date in the locale's own order: its words are the day's.
        words = {day.strftime("%A"), "10", day.strftime("%B"), day.strftime("%Y")}
        cell = find(page, lambda o: set(re.findall(r"\w+", o.name)) == words)
        self.assertIsNotNone(cell, f"no cell for {words} in {named_kids(page, 'table cell')}")
        name = cell.name
        self.assertEqual(cell.getRoleName(), "table cell")
        self.assertIn("selectable", states(cell))
        buttons = named_kids(cal, "push button")
        self.assertEqual(buttons, ["Previous month", "Next month"])
        self.events.clear()
        click(cell)
        self.events.wait("selected", name, role="table cell")
        self.events.wait("focused", name, role="table cell")
        self.assertIn("selected", states(cell))
        self.p.quit(self)


class TimeView(ProgramCase):
    program = "timeview"

    def test_an_item_is_a_list_item_named_by_caption_and_times_and_a_click_selects_it(self):
        view = self.named("QXTimeView", "panel")
        column = self.p.wait_for(lambda o: o.getRoleName() == "table cell" and o.name.endswith("2027")
                                 or o.getRoleName() == "table cell" and o.name[-4:].isdigit(), "a day column")
        ext = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x = ext.x + ext.width // 2
        # Drag a time range down the day and type its caption: a new item.
        xdotool("mousemove", "--sync", str(x), str(ext.y + 200), "mousedown", "1")
        xdotool("mousemove", "--sync", str(x), str(ext.y + 230))
        xdotool("mousemove", "--sync", str(x), str(ext.y + 262), "mouseup", "1")
        # The selected range is the view's description: "day, 09:30\u201310:00".
        selection = session.wait_until(lambda: view.description, TIMEOUT, "the time selection", poll=pump)
        self.assertTrue(selection.startswith(column.name + ", "), selection)
        times = selection[len(column.name) + 2:]
        self.assertRegex(times, r"^\d\d:\d\d\u2013\d\d:\d\d$")
        xdotool("type", "--delay", "40", "Lunch")
        key("Return")
        # The new item spans the selection.
        item = self.named("Lunch, " + times, "list item")
        self.events.clear()
        click(item)
        self.events.wait("selected", item.name, role="list item")
        self.events.wait("focused", item.name, role="list item")
        self.assertIn("selected", states(item))
        self.p.quit(self)


class TreeView(ProgramCase):
    program = "treeview"

    def test_nodes_are_tree_items_and_keys_expand_and_move_the_selection(self):
        tree = self.named("TreeView", "tree")
        # Qt's bridge reports a tree's items as table cells, as for its own
        # tree views; a screen reader reads them as nodes of the tree.
        root = self.p.wait_for(lambda o: o.name == "Item1", "the root node")
        self.assertEqual(root.getRoleName(), "table cell")
        self.assertTrue({"expandable", "collapsed", "selectable"} <= states(root))
        self.events.clear()
        click(root)
        self.events.wait("selected", "Item1")
        self.events.wait("focused", "Item1")
        # Down expands the selected node, and the next Down goes to its child.
        # Qt's bridge passes no expansion events on (for its own trees
        # neither): the screen reader reads the state, and must not hear the
        # expansion as a check box's "not checked".
        key("Down")
        session.wait_until(lambda: "expanded" in states(root) and children(root), TIMEOUT,
                           "the root expanded, its children shown", poll=pump)
        pump()
        self.assertNotIn("checked", [e[0] for e in self.events.seen])
        child = children(root)[0]
        self.assertTrue(child.name)
        self.assertEqual(child.getRoleName(), "table cell")
        key("Down")
        self.events.wait("selected", child.name)
        self.events.wait("focused", child.name)
        self.assertNotIn("selected", states(root))
        self.p.quit(self)


class Contacts(ProgramCase):
    program = "embed"
    hook = False

    def test_a_card_is_a_list_item_with_its_lines_and_arrows_move_the_focus(self):
        tab = self.named("Contacts", "page tab")
        click(tab)
        card = self.p.wait_for(lambda o: o.name == "Adams" and o.getRoleName() == "list item"
                               and "showing" in states(o), "the card 'Adams'")
        self.assertEqual(card.description, "Phone: 555-0100")
        self.assertIn("selectable", states(card))
        letters = self.p.wait_for(lambda o: o.name == "a-e" and o.getRoleName() == "push button",
                                  "the alphabet button 'a-e'")
        self.assertEqual(named_kids(letters.parent, "push button")[0], "123")
        # A click on the caption: on a value line of the focused card it
        # would start editing it.
        self.events.clear()
        e = card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(e.x + e.width // 2), str(e.y + 3), "click", "1")
        self.events.wait("selected", "Adams", role="list item")
        self.events.wait("focused", "Adams", role="list item")
        key("Down")
        self.events.wait("focused", "Baker", role="list item")
        self.events.wait("selected", "Baker", role="list item")
        self.p.quit(self)


def main():
    # A runner's timeout ends us by SIGTERM: stop the session on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser(add_help=False)
    for name in ("bar", "calendar", "timeview", "treeview", "embed"):
        parser.add_argument("--" + name)
    args, rest = parser.parse_known_args()
    PROGRAMS.update({k: v for k, v in vars(args).items() if v})
    try:
        # The bindings' own deprecation notices are not ours to fix.
        unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, warnings="ignore")
    finally:
        SESSION.stop()


if __name__ == "__main__":
    main()
