"""A desktop session for reading programs as a screen reader does: an X
server with a window manager, a session bus, and the accessibility bus that
at-spi2-core starts on it. Everything it starts it stops again, children of
the accessibility bus included."""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout, what, poll=None):
    """Polls condition until it returns something true; fails after timeout
    seconds. poll() runs between tries (it may block briefly, e.g. a main
    loop iteration)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout}s waiting for {what}")
        if poll:
            poll()
        else:
            time.sleep(0.02)


def _children(pid):
    """Direct children of pid, from /proc."""
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        if int(fields[1]) == pid:
            out.append(int(entry))
    return out


def _descendants(pid):
    out, todo = [], [pid]
    while todo:
        for c in _children(todo.pop()):
            out.append(c)
            todo.append(c)
    return out


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[1][0] != "Z"
    except OSError:
        return False


def stop(proc, grace=3.0):
    """Ends a process we started, and its descendants with it."""
    if proc is None or proc.poll() is not None:
        return
    family = _descendants(proc.pid)
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(grace)
    for pid in family:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    _kill_late(family, grace)


def _kill_late(pids, grace):
    """Gives pids grace seconds in all to end, then kills what is left."""
    deadline = time.monotonic() + grace
    for pid in pids:
        while _alive(pid) and time.monotonic() < deadline:
            time.sleep(0.02)
        if _alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def _die_with_parent():
    # Whatever ends this process (a test runner's timeout kill included), the
    # servers it started end with it.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Session:
    def __init__(self):
        self.procs = []
        self.runtime = None
        self.env = None

    def _spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent, **kw)
        self.procs.append(p)
        return p

    def start(self):
        for tool in ("Xvfb", "openbox", "wmctrl", "xdotool", "dbus-daemon"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is missing: scripts/setup.sh installs it")
        if not os.access(LAUNCHER, os.X_OK):
            raise RuntimeError(f"{LAUNCHER} is missing: scripts/setup.sh installs at-spi2-core")
        # What the buses start on their own (the registry daemon, settings)
        # is left to us when its parent goes: we reap it.
        ctypes.CDLL(None, use_errno=True).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
        self.runtime = tempfile.mkdtemp(prefix="qx-atspi-")
        os.chmod(self.runtime, 0o700)
        env = dict(os.environ)
        for k in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            env.pop(k, None)
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["HOME"] = env.get("HOME", self.runtime)
        self.env = env

        # The X server tells its display number once it listens.
        r, w = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                    pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("the X server did not start")
        env["DISPLAY"] = ":" + number

        # The session bus prints its address once it listens.
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if not env["DBUS_SESSION_BUS_ADDRESS"]:
            raise RuntimeError("the session bus did not start")

        wm = self._spawn(["openbox", "--sm-disable"], stderr=subprocess.PIPE, text=True)

        def wm_up():
            if wm.poll() is not None:
                raise RuntimeError("the window manager ended: " + wm.stderr.read())
            return subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode == 0
        wait_until(wm_up, 20, "the window manager")

        # The accessibility bus, ours to stop (not activated behind our back),
        # with accessibility on for everyone who asks.
        self._spawn([LAUNCHER, "--launch-immediately"], stderr=subprocess.DEVNULL)
        wait_until(lambda: self._bus_owned("org.a11y.Bus"), 20, "the accessibility bus launcher")
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], env=env, check=True, capture_output=True)
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})

    def _bus_owned(self, name):
        r = subprocess.run(["dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                           env=self.env, capture_output=True, text=True)
        return r.returncode == 0 and "boolean true" in r.stdout

    def stop(self):
        # Last started first: the accessibility bus before the session bus
        # it hangs on, the X server last.
        for p in reversed(self.procs):
            stop(p)
            for f in (p.stdout, p.stderr):
                if f:
                    f.close()
        self.procs = []
        # The orphans the buses left, ended and reaped.
        _kill_late(_children(os.getpid()), 3)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    time.sleep(0.02)
            except ChildProcessError:
                break
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None
