"""The soak run behind `make soak`: the real program counting for hours without a pause.

Runs inside tests/desktop/xsession. The program starts past its tour with focus, short and long
breaks of one minute each and both auto-starts on, so that from the first click on the countdown
it runs a fixed two-minute cycle: every focus phase credits one minute as it ends, and the long
break after each fourth round lasts as long as a short one. It counts with the widget shown and
the pet walking. Every SOAK_SAMPLE_SECONDS (30) the driver reads each process's anonymous memory
(its heaps: a figure no other program on the machine moves, unlike PSS) and PSS. The web
process's anonymous memory is a sawtooth: it climbs while the page allocates and drops when
JavaScriptCore collects, every few minutes. What stays after a collection is what grows over
hours, so the soak judges the lows after the warm-up (SOAK_WARMUP_MINUTES, 15, at most a quarter
of the run): the lowest sample just after each drop, or with fewer than two drops the lowest of
each SOAK_LOW_MINUTES (10), with a least-squares line through them. The run ends SOAK_HOURS (8, fractional allowed) later,
in the middle of a break, and then checks

  - the web process: its anonymous lows rise less than 2 MiB an hour;
  - the tree (the program and its web and network processes): its anonymous lows, projected
    along their line to 8 hours of counting, grow less than 10 % over their value at the end of
    the warm-up;
  - credited minutes: the stored session log holds one minute per focus phase that has ended,
    the count the elapsed time and the cycle give. A countdown that runs slow or fast by half a
    minute over the run, or a lost or doubled credit, changes that count.

It prints, for the tree and each process, the first and last values (medians after the warm-up
and at the end), the first and last lows, their trend and its projection, the drops it saw, and
a verdict, and exits non-zero when a check fails. With SOAK_LOG set it writes every sample there as
a line of JSON.
"""
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

from bench import TICK, X_DISPLAY, Brindlet, cpu_ticks, mapped_windows, rollup, root_geometry, settle, wait_started

HOURS = float(os.environ.get("SOAK_HOURS", "8"))
SAMPLE_SECONDS = float(os.environ.get("SOAK_SAMPLE_SECONDS", "30"))
WARMUP_MINUTES = float(os.environ.get("SOAK_WARMUP_MINUTES", "15"))
LOG = os.environ.get("SOAK_LOG")  # every sample as a line of JSON, for a closer look at the sawtooth
LOW_MINUTES = float(os.environ.get("SOAK_LOW_MINUTES", "10"))
REPORT_SECONDS = 300  # a progress line this often, with the span's lowest and highest samples
WEB_LOWS_LIMIT = 2.0  # MiB an hour
PROJECTED_HOURS = 8  # a working day
GROWTH_LIMIT = 0.10
DROP_MIB = 10  # a fall this large is a collection
SPIKE_SAMPLES = 3  # how far back a fall is measured, past a passing peak
AFTER_DROP_SECONDS = 150  # a collection's low comes within this of its drop
PHASE = 60  # every phase lasts a minute
CYCLE = 2 * PHASE
SETTINGS = {"focusDuration": 1, "shortBreakDuration": 1, "longBreakDuration": 1,
            "autoStartBreaks": True, "autoStartFocus": True}


def digits(v):
    """The pixels of the widget's countdown digits, which change every second while it counts."""
    x, y, w, h = root_geometry(mapped_windows(v.pids())[0])
    return X_DISPLAY.screen().root.get_image(x + w // 2 - 60, y + h - 115, 120, 50, 2, 0xFFFFFFFF).data


def counting(v):
    """Whether the digits change from one read to the next, 1.2 s apart, within 6 s: a page slowed
    by a loaded machine may show a click's start a few seconds late, and a second click then would
    stop it again."""
    end = time.monotonic() + 6
    while time.monotonic() < end:
        first = digits(v)
        time.sleep(1.2)
        if digits(v) != first:
            return True
    return False


def start_counting(v):
    """Clicks the countdown until it counts (a click before the page has settled is lost); returns
    the monotonic and the epoch time of the click that started it."""
    for _ in range(10):
        at = time.monotonic(), time.time()
        v.play()
        time.sleep(1)  # the hover's panels fade out once the pointer has left
        if counting(v):
            return at
    raise RuntimeError("the countdown did not start")


ROLES = {"brindlet": "UI", "WebKitWebProces": "web", "WebKitNetworkPr": "network"}


def role(pid):
    """The process's part in the tree by its name; None once it has ended."""
    try:
        with open(f"/proc/{pid}/comm") as f:
            name = f.read().strip()
    except OSError:
        return None
    return ROLES.get(name, name)


def engine_options(pids):
    """The JavaScriptCore options (JSC_ variables) in the web process's environment: the soak's
    figures hold for these."""
    for p in pids:
        if role(p) == "web":
            try:
                with open(f"/proc/{p}/environ", "rb") as f:
                    return sorted(e.decode() for e in f.read().split(b"\0") if e.startswith(b"JSC_"))
            except OSError:
                pass
    return []


def sample(pids):
    """Anonymous memory and PSS in MiB and the CPU time used so far in clock ticks, for the tree
    ("tree") and for each process by its role."""
    out = {"tree": {"anon": 0.0, "pss": 0.0, "cpu": 0}}
    ticks = cpu_ticks(pids)
    for p in pids:
        part, r = role(p), rollup(p)
        if part is None or not r or p not in ticks:
            continue
        figures = {"anon": r.get("Anonymous", 0) / 1024, "pss": r.get("Pss", 0) / 1024, "cpu": ticks[p]}
        for key in ("tree", part):
            into = out.setdefault(key, {"anon": 0.0, "pss": 0.0, "cpu": 0})
            for k, v in figures.items():
                into[k] += v
    return out


def series(samples, key, figure="anon"):
    return [(t, m[key][figure]) for t, m in samples if key in m]


def median_between(points, start, end):
    return statistics.median(v for t, v in points if start <= t <= end)


def lows(points, start):
    """The lows from `start` on, and what they are: the lowest sample within AFTER_DROP_SECONDS of
    each drop (a collection) when there are two or more; else, with no trend of collections to go
    by, the lowest sample of each LOW_MINUTES (a span cut short at the end counts if it holds half a
    span)."""
    falls = [t for t in drops(points) if t >= start]
    if len(falls) >= 2:
        return [min((p for p in points if t <= p[0] <= t + AFTER_DROP_SECONDS), key=lambda p: p[1])
                for t in falls], "after each drop"
    out, span = [], LOW_MINUTES * 60
    while start + span / 2 <= points[-1][0]:
        inside = [p for p in points if start <= p[0] < start + span]
        if inside:
            out.append(min(inside, key=lambda p: p[1]))
        start += span
    return out, f"of each {LOW_MINUTES:g} min"


def trend(points):
    """MiB an hour of the least-squares line through the points, and the line as a function of time."""
    slope, intercept = statistics.linear_regression([t for t, _ in points], [v for _, v in points])
    return slope * 3600, lambda t: intercept + slope * t


def drops(points):
    """The times at which the value fell by DROP_MIB or more below each of the SPIKE_SAMPLES samples
    before, one per fall. A phase's end can lift a single sample by as much as a collection frees;
    its fall back is no collection, and measured against the samples before the spike it is none."""
    out = []
    for i in range(1, len(points)):
        t1, b = points[i]
        if min(v for _, v in points[max(0, i - SPIKE_SAMPLES):i]) - b < DROP_MIB:
            continue
        if out and out[-1] == points[i - 1][0]:
            out[-1] = t1
        else:
            out.append(t1)
    return out


def report(samples, warmup, window, end_at):
    """Prints each part's figures; gives the web process's trend of its lows and the tree's projected
    growth."""
    print(f"anonymous memory (MiB): first and last (medians of {warmup / 60:.1f}-{(warmup + window) / 60:.1f} min "
          f"and of the last {window / 60:.1f} min), the lows after the warm-up (first, last, their trend); PSS "
          f"beside, and CPU (% of a core) after the warm-up")
    out = {}
    for key in ["tree"] + sorted({k for _, m in samples for k in m} - {"tree"}):
        anon = series(samples, key)
        low, which = lows(anon, warmup)
        if len(low) < 2:
            continue
        first, last = median_between(anon, warmup, warmup + window), median_between(anon, end_at - window, end_at)
        per_hour, line = trend(low)
        growth = line(PROJECTED_HOURS * 3600) / line(warmup) - 1
        pss = series(samples, key, "pss")
        p_first, p_last = median_between(pss, warmup, warmup + window), median_between(pss, end_at - window, end_at)
        (t0, c0), (t1, c1) = next((t, c) for t, c in series(samples, key, "cpu") if t >= warmup), \
            series(samples, key, "cpu")[-1]
        cpu = 100 * (c1 - c0) / TICK / (t1 - t0)
        falls = drops(anon)
        every = f", every {(falls[-1] - falls[0]) / (len(falls) - 1) / 60:.1f} min" if len(falls) > 1 else ""
        print(f"  {key:8} {first:7.1f} -> {last:7.1f} ({last - first:+6.1f})   lows {which} {low[0][1]:7.1f} -> "
              f"{low[-1][1]:7.1f}, {per_hour:+6.2f} MiB/h, {PROJECTED_HOURS} h {growth * 100:+5.1f} %   "
              f"{len(falls)} drops{every}   PSS {p_first:7.1f} -> {p_last:7.1f}   CPU {cpu:5.2f} %")
        out[key] = per_hour, growth
    return out


def progress(span):
    """The lowest and highest anonymous memory of the tree and each process over the span's samples."""
    parts = []
    for key in ["tree"] + sorted({k for _, m in span for k in m} - {"tree"}):
        values = [m[key]["anon"] for _, m in span if key in m]
        parts.append(f"{key} {min(values):.1f}-{max(values):.1f}")
    return "anonymous MiB, lowest-highest: " + ", ".join(parts)


def main():
    duration = HOURS * 3600
    # The run ends half-way through the break after focus phase `phases`.
    phases = max(2, int(duration // CYCLE))
    end_at = (phases - 1) * CYCLE + PHASE + PHASE / 2
    warmup = min(WARMUP_MINUTES * 60, end_at / 4)
    window = min(600.0, end_at / 4)  # the span each of the two medians covers
    print(f"soak: {end_at / 3600:.2f} h, {phases} focus phases of one minute, a sample every {SAMPLE_SECONDS:g} s, "
          f"lows after a warm-up of {warmup / 60:.1f} min", flush=True)

    log = open(LOG, "w") if LOG else None
    work = tempfile.mkdtemp(prefix="soak-")
    v = Brindlet(work)
    failures = []
    samples = []
    try:
        v.start(SETTINGS)
        wait_started(v)
        t0, t0_epoch = start_counting(v)
        print(f"  the web process's script engine options: {' '.join(engine_options(v.pids())) or 'none'}", flush=True)
        reported = 0
        while (elapsed := time.monotonic() - t0) < end_at:
            if v.proc.poll() is not None:
                failures.append(f"the program ended after {elapsed:.0f} s (exit {v.proc.returncode})")
                break
            pids = v.pids()
            samples.append((elapsed, sample(pids)))
            if log:
                print(json.dumps([round(elapsed, 1), samples[-1][1]]), file=log, flush=True)
            if elapsed - samples[reported][0] >= REPORT_SECONDS or len(samples) == 1:
                print(f"  {elapsed / 60:6.1f} min  {progress(samples[reported:])}  {len(pids)} processes  "
                      f"{sum(r['durationMinutes'] for r in v.sessions())} min credited", flush=True)
                reported = len(samples)
            time.sleep(max(0.0, min(SAMPLE_SECONDS, end_at - (time.monotonic() - t0))))

        sessions = sorted(v.sessions(), key=lambda r: r["timestamp"])
        credited = sum(r["durationMinutes"] for r in sessions)
        print(f"\ncredited: {credited} min in {len(sessions)} records; expected {phases} min "
              f"(one per focus phase ended in {end_at / 60:.1f} min of two-minute cycles)")
        if sessions:
            # The credit of phase i (from 0) is due at its end, i cycles and one phase after the click.
            drifts = [r["timestamp"] / 1000 - (t0_epoch + i * CYCLE + PHASE) for i, r in enumerate(sessions)]
            print(f"credit times against the cycle: first {drifts[0]:+.2f} s, last {drifts[-1]:+.2f} s, "
                  f"widest {max(drifts, key=abs):+.2f} s")
        if credited != phases:
            failures.append(f"{credited} minutes credited where {phases} focus phases ended")

        if not failures:
            figures = report(samples, warmup, window, end_at)
            web_per_hour, tree_growth = figures["web"][0], figures["tree"][1]
            print(f"web process's lows {web_per_hour:+.2f} MiB/h (limit {WEB_LOWS_LIMIT:g}); the tree's projected "
                  f"over {PROJECTED_HOURS} h {tree_growth * 100:+.1f} % (limit {GROWTH_LIMIT * 100:.0f} %); "
                  f"{len(samples)} samples")
            if web_per_hour >= WEB_LOWS_LIMIT:
                failures.append(f"the web process's anonymous lows rise {web_per_hour:.2f} MiB/h")
            if tree_growth >= GROWTH_LIMIT:
                failures.append(f"the tree's anonymous memory grows {tree_growth * 100:.1f} % over "
                                f"{PROJECTED_HOURS} h on its trend")
    finally:
        v.stop()
        settle()
        shutil.rmtree(work, ignore_errors=True)
        if log:
            log.close()

    print("\nverdict: " + ("PASS" if not failures else "FAIL: " + "; ".join(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
