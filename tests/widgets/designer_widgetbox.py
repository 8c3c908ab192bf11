#!/usr/bin/python3
"""Qt Designer itself with the plugin: starts `designer` on a private Xvfb
display with QT_PLUGIN_PATH at the build tree's plugins and reads, through
its accessibility tree (AT-SPI), the group "Pellmora" in its widget box and
the six class names that its Help > About Plugins dialog lists under our
plugin among the loaded ones. The desktop session (X server, window manager,
session and accessibility buses) is the screen-reader tests' own. With
QX_DESIGNER_PRELOAD set (the sanitizer build's run-time libraries), Designer
starts with them preloaded, since its own code is not instrumented; leaks are
not reported there, Designer ends by a signal.

    designer_widgetbox.py DESIGNER PLUGIN_PATH [TIMEOUT_SECONDS]
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
import session  # noqa: E402

CLASSES = ["QXBarWidget", "QXCalendarWidget", "QXTimeViewWidget", "QXTreeViewWidget",
           "QXContactsTableWidget", "QXCTButtonsBarWidget"]
PLUGIN_FILE = "libqxdesignerplugin.so"
SKIP = 77


def names(acc, depth=0, limit=40):
    """(role, name) of acc and everything under it, depth first."""
    out = []
    if acc is None or depth > limit:
        return out
    try:
        out.append((acc.getRoleName(), acc.name or ""))
        count = acc.childCount
    except Exception:  # the tree changes while it is read
        return out
    for i in range(min(count, 500)):
        try:
            out.extend(names(acc.getChildAtIndex(i), depth + 1, limit))
        except Exception:
            pass
    return out


def find(acc, role, name, depth=0):
    if acc is None or depth > 40:
        return None
    try:
        if acc.getRoleName() == role and acc.name == name:
            return acc
        count = acc.childCount
    except Exception:
        return None
    for i in range(count):
        try:
            hit = find(acc.getChildAtIndex(i), role, name, depth + 1)
        except Exception:
            hit = None
        if hit is not None:
            return hit
    return None


class Failure(Exception):
    pass


def wait_for(what, probe, deadline, proc):
    def step():
        if proc.poll() is not None:
            raise Failure("designer exited (%d) while waiting for %s" % (proc.returncode, what))
        return probe()
    try:
        return session.wait_until(step, max(0.0, deadline - time.monotonic()), what, poll=lambda: time.sleep(0.2))
    except session.Timeout as e:
        raise Failure(str(e))


def designer_app(pyatspi):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.name == "Designer":
                return app
        except Exception:
            pass
    return None


def top_level(app, title):
    try:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title:
                return window
    except Exception:
        pass
    return None


def plugin_classes(dialog):
    """The class names listed under our plugin among the loaded plugins."""
    cells = [n for role, n in names(dialog) if role == "table cell"]
    if "Loaded Plugins" not in cells:
        return None
    loaded = cells[cells.index("Loaded Plugins") + 1:]
    if "Failed Plugins" in loaded:
        loaded = loaded[:loaded.index("Failed Plugins")]
    if PLUGIN_FILE not in loaded:
        return []
    listed = []
    for cell in loaded[loaded.index(PLUGIN_FILE) + 1:]:
        if cell.endswith(".so"):
            break
        listed.append(cell)
    return listed


def main():
    designer, plugin_path = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 90
    deadline = time.monotonic() + timeout  # for the whole run, the session's start included
    if not os.access(designer, os.X_OK):
        print("SKIP: no Qt Designer at " + designer)
        return SKIP
    # A runner's timeout ends us by SIGTERM: stop the session on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    home = tempfile.TemporaryDirectory(prefix="qx-designer-")
    desktop = session.Session()
    log_name = os.path.join(home.name, "designer.log")
    proc = None
    ok = False
    try:
        desktop.start()
        # The bindings join the session's buses: imported once it runs.
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        import pyatspi
        # A menu entry that opens a modal dialog answers only once the dialog
        # closes: calls give up after two seconds instead of the default 25.
        Atspi.set_timeout(2000, 20000)
        env = dict(desktop.env)
        env.update({
            "HOME": home.name,  # Designer's settings start fresh and stay here
            "XDG_CONFIG_HOME": os.path.join(home.name, ".config"),
            "QT_PLUGIN_PATH": plugin_path,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        preload = os.environ.get("QX_DESIGNER_PRELOAD", "")
        if preload:
            env["LD_PRELOAD"] = preload
            env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        with open(log_name, "w") as log:
            proc = subprocess.Popen([designer], env=env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT, start_new_session=True)

        app = wait_for("Designer on the accessibility bus", lambda: designer_app(pyatspi), deadline, proc)
        wait_for("the group Pellmora in the widget box",
                 lambda: ("table cell", "Pellmora") in names(top_level(app, "Widget Box") or
                                                             find(app, "frame", "Widget Box")), deadline, proc)
        print("widget box: group Pellmora")

        about = wait_for("Help > About Plugins", lambda: find(app, "menu item", "About Plugins"), deadline, proc)
        try:
            about.queryAction().doAction(0)
        except Exception:
            pass  # the dialog is modal: the call returns when it closes
        dialog = wait_for("the plugin dialog", lambda: top_level(app, "Plugin Information"), deadline, proc)
        listed = wait_for("the plugin's classes", lambda: plugin_classes(dialog), deadline, proc)
        print("About Plugins, " + PLUGIN_FILE + ": " + ", ".join(listed))
        missing = [c for c in CLASSES if c not in listed]
        if missing:
            raise Failure("missing: " + ", ".join(missing))
        ok = True
        return 0
    except Failure as e:
        print(str(e))
        return 1
    except (RuntimeError, session.Timeout) as e:
        print("the desktop session did not start: " + str(e))
        return 1
    finally:
        if proc is not None:
            session.stop(proc)
        desktop.stop()
        if not ok and os.path.exists(log_name):
            with open(log_name) as log:
                print("designer's output (end):\n" + "".join(log.readlines()[-40:]))
        home.cleanup()


if __name__ == "__main__":
    sys.exit(main())
