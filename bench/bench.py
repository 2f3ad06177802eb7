"""The benchmarks behind `make bench`: the program side by side with three references.

Runs inside tests/desktop/xsession (Xvfb + openbox + xcompmgr) and a D-Bus session. Every
measurement alternates the variants (A B C D A B C D ...), a warm-up round first and then
BENCH_RUNS rounds (5), and prints the medians with the program's ratio to each reference. The
figures go to bench/RESULTS.md with the core count and the date.

One launch per variant and round gives, in order: start-up (exec until every page has fired its
load event and the first window is mapped), PSS, USS and RSS of the process tree 10 s after the
exec, CPU while a focus phase counts with the pet shown, CPU stopped with the widget and its pet
visible, and CPU stopped with every window hidden. A second launch gives CPU stopped with the
widget visible and no pet, and a third CPU counting a 3-minute focus phase with the pet shown
(where every second moves the progress overlay by more than a pixel). Each CPU figure is taken over BENCH_CPU_SECONDS (30 s). The
countdown-accuracy test then runs the program alone for a 2-minute focus phase.
"""
import contextlib
import ctypes
import datetime
import functools
import http.server
import json
import os
import queue
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from Xlib import X, Xatom
from Xlib import display as xdisplay

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "bench")
DIST = os.path.join(ROOT, "dist")
BUILD = os.path.join(ROOT, os.environ.get("BENCH_BUILD", "build"))
PROGRAM = os.path.join(BUILD, "brindlet")
SHIM = os.path.join(BUILD, "bench", "load_signal.so")
RUNS = int(os.environ.get("BENCH_RUNS", "5"))
CPU_SECONDS = float(os.environ.get("BENCH_CPU_SECONDS", "30"))
ACCURACY_RUNS = int(os.environ.get("BENCH_ACCURACY_RUNS", str(RUNS)))
MEMORY_AT = 10.0
FOCUS_MINUTES = 2
TICK = os.sysconf("SC_CLK_TCK")
PYTHON = "/usr/bin/python3"  # Debian's, where python3-webview and the GI bindings live

# Orphaned descendants (Chromium's crash handler, double-forked helpers) stay in our tree.
ctypes.CDLL(None).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER

SETTINGS = {"petType": "cat-idle", "musicEnabled": False, "videoUrl": "", "focusDuration": 25}
SEED = {"mirthlen_onboarding_completed": "true"}
X_DISPLAY = xdisplay.Display()
ATOM = {n: X_DISPLAY.intern_atom(n) for n in ("_NET_CLIENT_LIST", "_NET_WM_PID")}


def seed_items(settings):
    return {**SEED, "vellisk_settings_v1": json.dumps({**SETTINGS, **settings})}


# ---- processes ------------------------------------------------------------------------------

def children_map():
    kids = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            kids.setdefault(ppid, []).append(int(entry))
    return kids


def tree(pid):
    kids, out, todo = children_map(), [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(kids.get(p, []))
    return out


def settle(timeout=5):
    """Waits for every leftover process below the driver to end (the seeding host's web processes
    outlive it a moment), then ends the rest, so that no figure counts another launch's processes."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        left = [p for p in tree(os.getpid()) if p != os.getpid()]
        for p in left:
            try:
                os.waitpid(p, os.WNOHANG)  # orphans come back to us as children: reap them
            except ChildProcessError:
                pass
        left = [p for p in tree(os.getpid()) if p != os.getpid() and not zombie(p)]
        if not left:
            return
        time.sleep(0.1)
    for p in left:
        try:
            os.kill(p, signal.SIGKILL)
        except ProcessLookupError:
            pass


def zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def rollup(pid):
    """The figures of a process's smaps_rollup in KiB by name ("Pss", "Pss_Anon", ...); none once it
    has ended."""
    out = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[2] == "kB":
                    out[parts[0].rstrip(":")] = int(parts[1])
    except (OSError, ValueError):
        pass
    return out


def memory_mib(pids):
    """PSS, USS (private pages) and RSS of the processes, summed."""
    total = {"pss_mib": 0, "uss_mib": 0, "rss_mib": 0}
    for p in pids:
        r = rollup(p)
        total["pss_mib"] += r.get("Pss", 0)
        total["uss_mib"] += r.get("Private_Clean", 0) + r.get("Private_Dirty", 0)
        total["rss_mib"] += r.get("Rss", 0)
    return {k: v / 1024 for k, v in total.items()}


def cpu_ticks(pids):
    out = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            out[p] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return out


def xserver_pid():
    for p in children_map().get(os.getppid(), []):
        try:
            with open(f"/proc/{p}/comm") as f:
                if f.read().strip() == "Xvfb":
                    return p
        except OSError:
            pass
    return None


# ---- windows --------------------------------------------------------------------------------

def mapped_windows(pids):
    """Client windows managed by the window manager, viewable, owned by one of `pids`."""
    root = X_DISPLAY.screen().root
    prop = root.get_full_property(ATOM["_NET_CLIENT_LIST"], Xatom.WINDOW)
    out = []
    for wid in prop.value if prop else []:
        w = X_DISPLAY.create_resource_object("window", wid)
        try:
            pid = w.get_full_property(ATOM["_NET_WM_PID"], Xatom.CARDINAL)
            if pid and pid.value[0] in pids and w.get_attributes().map_state == X.IsViewable:
                out.append(w)
        except Exception:
            continue
    return out


def root_geometry(w):
    g = w.get_geometry()
    t = w.translate_coords(X_DISPLAY.screen().root, 0, 0)
    return -t.x, -t.y, g.width, g.height


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


# ---- variants -------------------------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class StaticServer:
    def __init__(self):
        handler = functools.partial(QuietHandler, directory=DIST)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_port}/index.html"


class Variant:
    windows = 2  # windows that must be mapped for the start to count as done

    def __init__(self, work):
        self.work = work

    def launch(self, argv, env=None):
        self.t0 = time.monotonic_ns()
        self.t0_epoch = time.time_ns()
        self.proc = subprocess.Popen(argv, env={**os.environ, **(env or {})}, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    def pids(self):
        # Everything below the driver: one variant runs at a time, and its orphans come back here.
        return [p for p in tree(os.getpid()) if p != os.getpid() and not zombie(p)]

    def loads(self):
        return []  # monotonic ns of each page's load; a native program has none

    pages = 0

    def started(self):
        pass

    def pause(self):
        self.play()  # the play control toggles

    def stop(self):
        for p in reversed(self.pids()):
            try:
                os.kill(p, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            for p in self.pids():
                os.kill(p, signal.SIGKILL)
            self.proc.wait()


class Brindlet(Variant):
    name, pages, windows = "brindlet", 2, 1

    def start(self, settings):
        data = os.path.join(self.work, "data")
        shutil.copytree(self.template(settings), os.path.join(data, "com.brindlet.app"))
        self.log = os.path.join(self.work, "loads")
        self.launch([PROGRAM], {"XDG_DATA_HOME": data, "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
                                "LD_PRELOAD": SHIM, "BENCH_LOAD_LOG": self.log})
        self.data = os.path.join(data, "com.brindlet.app")

    templates = {}

    @classmethod
    def template(cls, settings):
        key = json.dumps(settings, sort_keys=True)
        if key not in cls.templates:
            folder = tempfile.mkdtemp(prefix="bench-seed-")
            subprocess.run([PYTHON, os.path.join(BENCH, "seed_storage.py"), folder, json.dumps(seed_items(settings))],
                           check=True, stderr=subprocess.DEVNULL)
            settle()
            cls.templates[key] = folder
        return cls.templates[key]

    def loads(self):
        try:
            with open(self.log) as f:
                return [int(line.split()[0]) for line in f]
        except OSError:
            return []

    def play(self):
        # The countdown digits are the play control: 190 px in, 88 px above the window's bottom.
        # The pause lets the click-through tracker (30 ms passes) give the card the pointer first.
        x, y, w, h = root_geometry(mapped_windows(self.pids())[0])
        xdotool("mousemove", str(x + w // 2), str(y + h - 88))
        time.sleep(0.3)
        xdotool("click", "1")
        # Then away, as a user's pointer goes: a hovered card shows its controls over blur panels.
        xdotool("mousemove", "0", "0")

    def hide(self):
        # The program's own toggle, the global shortcut; without it, the window manager withdraws the window.
        xdotool("key", "ctrl+space")
        time.sleep(0.3)
        for w in mapped_windows(self.pids()):
            Brindlet.hidden_by = "the window withdrawn (xdotool windowunmap): Ctrl+Space did not hide it"
            xdotool("windowunmap", str(w.id))

    hidden_by = "Ctrl+Space"

    def sessions(self):
        db = os.path.join(self.data, "webview", "localstorage", "brindlet_localhost_0.localstorage")
        with sqlite3.connect(f"file:{db}?mode=ro", uri=True) as c:
            row = c.execute("select value from ItemTable where key='vellisk_sessions_v2'").fetchone()
        return json.loads(bytes(row[0]).decode("utf-16-le")) if row else []


class ScriptedPages(Variant):
    """A web-view reference driven through scripts run in its pages."""

    def seed_and_reload(self, settings):
        items = json.dumps(seed_items(settings))
        self.eval("widget", f"Object.entries({items}).forEach(([k, v]) => localStorage.setItem(k, v))")
        for label in ("widget", "main"):
            self.eval(label, "setTimeout(() => location.reload(), 0)")

    def play(self):
        self.eval("widget", "document.querySelector('[title^=\"Click to \"]')?.click()")


class WebViewHost(ScriptedPages):
    name, pages = "python3-webview", 2

    def start(self, settings):
        port = StaticServer().server.server_port  # a free port
        self.t0 = time.monotonic_ns()
        self.t0_epoch = time.time_ns()
        self.proc = subprocess.Popen([PYTHON, os.path.join(BENCH, "webview_host.py"), DIST, str(port + 1)],
                                     env={**os.environ, "XDG_DATA_HOME": os.path.join(self.work, "data")},
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, start_new_session=True)
        self.loaded, self.answers = [], queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.settings = settings

    def read(self):
        for line in self.proc.stdout:
            if line.startswith("loaded "):
                self.loaded.append(int(line.split()[2]))
            else:
                self.answers.put(json.loads(line))

    def loads(self):
        return self.loaded

    def eval(self, label, script):
        self.proc.stdin.write(f"eval {label} {script}\n")
        self.proc.stdin.flush()
        return self.answers.get(timeout=10)

    def hide(self):
        for label in ("widget", "main"):
            self.proc.stdin.write(f"hide {label} -\n")
            self.proc.stdin.flush()
            self.answers.get(timeout=10)


class ChromiumApp(ScriptedPages):
    name, pages = "chromium --app", 2
    server = None

    def start(self, settings):
        ChromiumApp.server = ChromiumApp.server or StaticServer()
        self.profile = os.path.join(self.work, "profile")
        flags = [f"--user-data-dir={self.profile}", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-gpu", "--remote-debugging-port=0",
                 "--disable-features=AsyncDns"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses its sandbox to root
        self.launch(["chromium", *flags, "--window-size=380,380", f"--app={self.server.base}?win=widget"])
        # A second start hands its window to the running browser and exits, but only once that browser
        # listens: started earlier, it can race the first for the profile and lose its window. The
        # browser writes its debugging port once it listens.
        while not os.path.exists(os.path.join(self.profile, "DevToolsActivePort")):
            if time.monotonic_ns() - self.t0 > 20e9:
                raise RuntimeError("chromium did not open its debugging port within 20 s")
            time.sleep(0.005)
        subprocess.Popen(["chromium", *flags, f"--app={self.server.base}?win=main"], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)

    def page(self, label):
        with open(os.path.join(self.profile, "DevToolsActivePort")) as f:
            port = f.read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json") as r:
            targets = json.load(r)
        return next(t for t in targets if t["type"] == "page" and f"win={label}" in t["url"])

    def eval(self, label, script):
        ws = websocket.create_connection(self.page(label)["webSocketDebuggerUrl"], timeout=10)
        try:
            ws.send(json.dumps({"id": 1, "method": "Runtime.evaluate",
                                "params": {"expression": script, "returnByValue": True}}))
            while True:
                answer = json.loads(ws.recv())
                if answer.get("id") == 1:
                    return answer["result"]["result"].get("value")
        finally:
            ws.close()

    def loads(self):
        out = []
        for label in ("widget", "main"):
            try:
                end = self.eval(label, "performance.timeOrigin + (performance.getEntriesByType('navigation')[0]"
                                       "?.loadEventEnd || NaN)")
            except (OSError, StopIteration, websocket.WebSocketException):
                continue
            if isinstance(end, (int, float)) and end == end:
                out.append(self.t0 + int(end * 1e6) - self.t0_epoch)
        return out

    def hide(self):
        for w in mapped_windows(self.pids()):
            xdotool("windowminimize", str(w.id))

    def started(self):
        # Both app windows open at the first window's size; the dashboard gets its own.
        self.eval("main", "window.resizeTo(980, 720)")


class GnomePomodoro(Variant):
    name, windows = "gnome-pomodoro", 1

    def start(self, settings):
        # Its settings from a key file of its own, with the phase length asked for.
        config = os.path.join(self.work, "config")
        os.makedirs(os.path.join(config, "glib-2.0", "settings"), exist_ok=True)
        with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as f:
            f.write(f"[org/gnome/pomodoro/preferences]\npomodoro-duration={60.0 * {**SETTINGS, **settings}['focusDuration']}\n")
        self.launch(["gnome-pomodoro"], {"XDG_DATA_HOME": os.path.join(self.work, "data"), "XDG_CONFIG_HOME": config,
                                         "GSETTINGS_BACKEND": "keyfile"})

    def play(self):
        subprocess.run(["gnome-pomodoro", "--start"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def pause(self):
        subprocess.run(["gnome-pomodoro", "--pause"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def hide(self):
        for w in mapped_windows(self.pids()):
            xdotool("windowminimize", str(w.id))


# ---- one launch -----------------------------------------------------------------------------

def wait_started(v, deadline_s=30):
    mapped_at = None
    while time.monotonic_ns() - v.t0 < deadline_s * 1e9:
        if mapped_at is None and len(mapped_windows(v.pids())) >= v.windows:
            mapped_at = time.monotonic_ns()
        loads = v.loads() if mapped_at is not None or v.pages else []
        if mapped_at is not None and len(loads) >= v.pages:
            return (max([mapped_at, *loads[: v.pages]]) - v.t0) / 1e6
        time.sleep(0.005 if mapped_at is None else 0.02)
    raise RuntimeError(f"{v.name} did not start within {deadline_s} s")


def cpu_percent(v, seconds, xpid):
    before, xbefore = cpu_ticks(v.pids()), cpu_ticks([xpid])
    time.sleep(seconds)
    after, xafter = cpu_ticks(v.pids()), cpu_ticks([xpid])
    used = sum(t - before.get(p, 0) for p, t in after.items())
    xused = sum(xafter.values()) - sum(xbefore.values())
    return 100 * used / TICK / seconds, 100 * xused / TICK / seconds


@contextlib.contextmanager
def launched(cls):
    """A variant in a scratch folder of its own, stopped and cleared away afterwards."""
    work = tempfile.mkdtemp(prefix="bench-")
    v = cls(work)
    try:
        yield v
    finally:
        v.stop()
        settle()
        shutil.rmtree(work, ignore_errors=True)


def one_launch(cls, xpid):
    with launched(cls) as v:
        v.start({})
        out = {"startup_ms": wait_started(v)}
        v.started()
        time.sleep(max(0.0, MEMORY_AT - (time.monotonic_ns() - v.t0) / 1e9))
        out.update(memory_mib(v.pids()))
        if isinstance(v, ScriptedPages):
            v.seed_and_reload({})
            time.sleep(3)
        v.play()
        time.sleep(2)
        out["cpu_counting"], out["x_counting"] = cpu_percent(v, CPU_SECONDS, xpid)
        v.pause()
        time.sleep(2)
        out["cpu_visible"], out["x_visible"] = cpu_percent(v, CPU_SECONDS, xpid)
        v.hide()
        time.sleep(2)
        out["cpu_stopped"], out["x_stopped"] = cpu_percent(v, CPU_SECONDS, xpid)
        return out


@contextlib.contextmanager
def started_with(cls, settings):
    """A variant launched with `settings`, its pages showing them (the scripted ones are seeded and
    reloaded), never started."""
    with launched(cls) as v:
        v.start(settings)
        wait_started(v)
        v.started()
        if isinstance(v, ScriptedPages):
            v.seed_and_reload(settings)
        time.sleep(3)
        yield v


NO_PET = {"petType": "none"}


def no_pet_launch(cls, xpid):
    """CPU stopped with the widget visible and no pet: a launch of its own, never started."""
    with started_with(cls, NO_PET) as v:
        out = {}
        out["cpu_visible_no_pet"], out["x_visible_no_pet"] = cpu_percent(v, CPU_SECONDS, xpid)
        return out


SHORT_PHASE = {"focusDuration": 3}


def short_phase_launch(cls, xpid):
    """CPU counting a 3-minute focus phase with the pet shown: a launch of its own."""
    with started_with(cls, SHORT_PHASE) as v:
        v.play()
        time.sleep(2)
        out = {}
        out["cpu_counting_short"], out["x_counting_short"] = cpu_percent(v, CPU_SECONDS, xpid)
        return out


def accuracy_run():
    with launched(Brindlet) as v:
        v.start({"focusDuration": FOCUS_MINUTES, "autoStartBreaks": False})
        wait_started(v)
        time.sleep(1)
        v.play()
        started = time.time() * 1000
        v.hide()
        time.sleep(FOCUS_MINUTES * 60 + 4)
        credited = [r for r in v.sessions() if r["timestamp"] >= started]
        if not credited:
            return None
        return (credited[-1]["timestamp"] - started) / 1000 - FOCUS_MINUTES * 60


# ---- sizes ----------------------------------------------------------------------------------

def sizes():
    distinct = {}
    for folder, _, files in os.walk(DIST):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                distinct[f.read()] = name
    packed = 0
    for content in distinct:
        packed += len(subprocess.run(["brotli", "-c", "-q", "11", "-w", "22"], input=content, capture_output=True,
                                     check=True).stdout)
    return {"executable": os.path.getsize(PROGRAM), "assets_brotli": packed,
            "assets_raw": sum(len(c) for c in distinct)}


def face_sizes():
    """The faces the page carries for use with no network: their count, bytes and brotli streams."""
    faces = [os.path.join(folder, n) for folder, _, files in os.walk(DIST) for n in files if n.endswith(".woff2")]
    packed = sum(len(subprocess.run(["brotli", "-c", "-q", "11", "-w", "22", p], capture_output=True,
                                    check=True).stdout) for p in faces)
    return {"count": len(faces), "raw": sum(os.path.getsize(p) for p in faces), "brotli": packed}


# ---- report ---------------------------------------------------------------------------------

def below(limit):
    return f"< {limit:g}", lambda mine, refs, own: mine < limit


# Each figure's target: its text in the table and its check on the medians (the program's figure,
# the references' figures by name, and all the program's figures by key).
METRICS = [
    ("startup_ms", "start-up (ms)",
     ("< both web views", lambda mine, refs, own: mine < min(refs["python3-webview"], refs["chromium --app"]))),
    ("pss_mib", "PSS 10 s after start (MiB)", below(240)),
    ("uss_mib", "  USS (MiB)", None),
    ("rss_mib", "  RSS (MiB)", None),
    ("cpu_counting", "CPU counting, pet shown (% of a core)",
     ("≤ ⅓ of chromium --app", lambda mine, refs, own: mine <= refs["chromium --app"] / 3)),
    ("x_counting", "  X server meanwhile (%)", None),
    ("cpu_counting_short", "CPU counting a 3-minute phase, pet shown (%)",
     ("≤ 1.5 × a 25-minute one", lambda mine, refs, own: mine <= 1.5 * own["cpu_counting"])),
    ("x_counting_short", "  X server meanwhile (%)", None),
    ("cpu_visible", "CPU stopped, widget and pet visible (%)", below(5)),
    ("x_visible", "  X server meanwhile (%)", None),
    ("cpu_visible_no_pet", "CPU stopped, widget visible, no pet (%)", below(1)),
    ("x_visible_no_pet", "  X server meanwhile (%)", None),
    ("cpu_stopped", "CPU stopped, windows hidden (%)", below(0.3)),
    ("x_stopped", "  X server meanwhile (%)", None),
]


def main():
    variants = [Brindlet, WebViewHost, ChromiumApp, GnomePomodoro]
    xpid = xserver_pid()
    results = {cls.name: [] for cls in variants}
    for round_ in range(RUNS + 1):
        for cls in variants:
            figures = {}
            for launch in (one_launch, no_pet_launch, short_phase_launch):
                try:
                    figures.update(launch(cls, xpid))
                except RuntimeError as e:  # a variant that hangs at start once gets one more try
                    print(f"round {round_} {cls.name}: {e}; launching again", flush=True)
                    figures.update(launch(cls, xpid))
            print(f"round {round_}{' (warm-up)' if round_ == 0 else ''} {cls.name}: "
                  + ", ".join(f"{k} {v:.2f}" for k, v in figures.items()), flush=True)
            if round_:
                results[cls.name].append(figures)
    medians = {n: {k: statistics.median(r[k] for r in runs) for k in runs[0]} for n, runs in results.items()}

    offsets = []
    for round_ in range(ACCURACY_RUNS + 1 if ACCURACY_RUNS else 0):
        off = accuracy_run()
        print(f"accuracy round {round_}: end {off if off is None else f'{off:+.3f}'} s from 2 min", flush=True)
        if round_ and off is not None:
            offsets.append(off)
    size = sizes()
    faces = face_sizes()

    refs = [cls.name for cls in variants[1:]]
    lines = [f"# Benchmark results", "",
             f"Run {datetime.datetime.now().astimezone():%Y-%m-%d %H:%M %Z} on {os.cpu_count()} cores "
             f"({RUNS} rounds after a warm-up, medians; CPU over {CPU_SECONDS:g} s; `make bench`).", "",
             "| figure | brindlet | " + " | ".join(refs) + " | target | met |",
             "|---|---|" + "---|" * len(refs) + "---|---|"]
    for key, label, target in METRICS:
        mine = medians["brindlet"][key]
        cells = [f"{medians[r][key]:.2f} (×{mine / medians[r][key]:.2f})" if medians[r][key] else
                 f"{medians[r][key]:.2f}" for r in refs]
        text, met = ("", "") if target is None else (
            target[0], "yes" if target[1](mine, {r: medians[r][key] for r in refs}, medians["brindlet"]) else "**no**")
        lines.append(f"| {label} | {mine:.2f} | " + " | ".join(cells) + f" | {text} | {met} |")
    lines += ["", "PSS shares each library page among the processes that map it, so the tree's PSS reads lower "
                  "whenever other WebKit processes run on the machine; USS (the tree's private pages) does not "
                  "depend on them, and RSS counts every page the tree maps.", ""]
    lines += [f"brindlet's windows were hidden by {Brindlet.hidden_by}.", "",
              "The page's font stylesheet is on a server this machine cannot reach; Chromium runs with its own "
              "DNS client off, so the lookup fails at once as it does in WebKit (Chromium's client retried for "
              "1 or 5 s before the page's load event)."]
    if offsets:
        worst = max(offsets, key=abs)
        lines += ["", f"Countdown accuracy (2-minute focus phase, widget hidden after the start; end read from the "
                      f"credited minute's timestamp; widget hidden by {Brindlet.hidden_by}): median {statistics.median(offsets):+.3f} s, worst {worst:+.3f} s "
                      f"from 2 min; target within 1 s: {'met' if abs(worst) < 1 else '**missed**'}."]
    elif ACCURACY_RUNS:
        lines += ["", "Countdown accuracy: no credited minute was read back (the countdown did not start)."]
    lines += ["", f"Size: executable {size['executable']:,} bytes; asset set {size['assets_raw']:,} bytes, "
                  f"{size['assets_brotli']:,} bytes as brotli streams (quality 11, window 22, one per distinct file).",
              "", f"Of the asset set, the {faces['count']} faces carried for use with no network take {faces['raw']:,} "
                  f"bytes, {faces['brotli']:,} as brotli streams; without them the set is "
                  f"{size['assets_raw'] - faces['raw']:,} bytes, {size['assets_brotli'] - faces['brotli']:,} as brotli.",
              "", "Ratios are brindlet's figure over the reference's (below 1: brindlet uses less).", ""]
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(BENCH, "RESULTS.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
