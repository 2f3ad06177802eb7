"""The soak run behind `make soak`: the real program counting for hours without a pause.

Runs inside tests/desktop/xsession. The program starts past its tour with focus, short and long
breaks of one minute each and both auto-starts on, so that from the first click on the countdown
it runs a fixed two-minute cycle: every focus phase credits one minute as it ends, and the long
break after each fourth round lasts as long as a short one. It counts with the widget shown and
the pet walking. Every SOAK_SAMPLE_SECONDS (30) the driver reads the PSS of the whole process tree
(the program and its web and network processes) and of each process with its anonymous part, so
that a growth can be put down to one process, and heap told apart from library pages read in
again after the page cache was dropped. The run ends SOAK_HOURS (8) later, in the middle of a
break, and then checks

  - memory: the median of the last samples grew less than 10 % over the median of the samples
    just after the warm-up (SOAK_WARMUP_MINUTES, 15, at most a quarter of the run);
  - credited minutes: the stored session log holds one minute per focus phase that has ended,
    the count the elapsed time and the cycle give. A countdown that runs slow or fast by half a
    minute over the run, or a lost or doubled credit, changes that count.

It prints the figures, each process's baseline and end beside the tree's, and a verdict, and exits
non-zero when a check fails.
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

from bench import X_DISPLAY, Brindlet, mapped_windows, rollup, root_geometry, settle, wait_started

HOURS = float(os.environ.get("SOAK_HOURS", "8"))
SAMPLE_SECONDS = float(os.environ.get("SOAK_SAMPLE_SECONDS", "30"))
WARMUP_MINUTES = float(os.environ.get("SOAK_WARMUP_MINUTES", "15"))
REPORT_SECONDS = 300  # a progress line this often
GROWTH_LIMIT = 0.10
PHASE = 60  # every phase lasts a minute
CYCLE = 2 * PHASE
SETTINGS = {"focusDuration": 1, "shortBreakDuration": 1, "longBreakDuration": 1,
            "autoStartBreaks": True, "autoStartFocus": True}


def digits(v):
    """The pixels of the widget's countdown digits, which change every second while it counts."""
    x, y, w, h = root_geometry(mapped_windows(v.pids())[0])
    return X_DISPLAY.screen().root.get_image(x + w // 2 - 60, y + h - 115, 120, 50, 2, 0xFFFFFFFF).data


def counting(v):
    first = digits(v)
    time.sleep(1.2)
    return digits(v) != first


def start_counting(v):
    """Clicks the countdown until it counts (a click before the page has settled is lost); returns
    the monotonic and the epoch time of the click that started it."""
    for _ in range(10):
        at = time.monotonic(), time.time()
        v.play()
        time.sleep(1)  # the hover's panels fade out once the pointer has left
        if counting(v):
            return at
        time.sleep(2)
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


def sample(pids):
    """PSS and its anonymous part in MiB, for the tree ("tree") and for each process by its role."""
    out = {"tree": {"pss": 0.0, "anon": 0.0}}
    for p in pids:
        part, r = role(p), rollup(p)
        if part is None or not r:
            continue
        figures = {"pss": r.get("Pss", 0) / 1024, "anon": r.get("Pss_Anon", 0) / 1024}
        for key in ("tree", part):
            into = out.setdefault(key, {"pss": 0.0, "anon": 0.0})
            for k, v in figures.items():
                into[k] += v
    return out


def median_between(samples, start, end, key="tree", figure="pss"):
    return statistics.median(m.get(key, {}).get(figure, 0.0) for t, m in samples if start <= t <= end)


def print_parts(samples, base_span, end_span):
    print("baseline and end of the tree and of each process (MiB): PSS, and its anonymous part")
    for key in ["tree"] + sorted({k for _, m in samples for k in m} - {"tree"}):
        (bp, ba), (ep, ea) = ([median_between(samples, *span, key, f) for f in ("pss", "anon")]
                              for span in (base_span, end_span))
        print(f"  {key:8} {bp:7.1f} -> {ep:7.1f} ({ep - bp:+6.1f})   "
              f"anonymous {ba:7.1f} -> {ea:7.1f} ({ea - ba:+6.1f})")


def progress(m):
    parts = " + ".join(f"{k} {v['pss']:.1f}" for k, v in m.items() if k != "tree")
    return f"PSS {m['tree']['pss']:7.1f} MiB ({parts}; anonymous {m['tree']['anon']:.1f})"


def main():
    duration = HOURS * 3600
    # The run ends half-way through the break after focus phase `phases`.
    phases = max(2, int(duration // CYCLE))
    end_at = (phases - 1) * CYCLE + PHASE + PHASE / 2
    warmup = min(WARMUP_MINUTES * 60, end_at / 4)
    window = min(600.0, end_at / 4)  # the span each of the two medians covers
    print(f"soak: {end_at / 3600:.2f} h, {phases} focus phases of one minute, a sample every {SAMPLE_SECONDS:g} s, "
          f"baseline after a warm-up of {warmup / 60:.1f} min", flush=True)

    work = tempfile.mkdtemp(prefix="soak-")
    v = Brindlet(work)
    failures = []
    samples = []
    try:
        v.start(SETTINGS)
        wait_started(v)
        t0, t0_epoch = start_counting(v)
        reported = 0.0
        while (elapsed := time.monotonic() - t0) < end_at:
            if v.proc.poll() is not None:
                failures.append(f"the program ended after {elapsed:.0f} s (exit {v.proc.returncode})")
                break
            pids = v.pids()
            samples.append((elapsed, sample(pids)))
            if elapsed - reported >= REPORT_SECONDS or len(samples) == 1:
                reported = elapsed
                print(f"  {elapsed / 60:6.1f} min  {progress(samples[-1][1])}  {len(pids)} processes  "
                      f"{sum(r['durationMinutes'] for r in v.sessions())} min credited", flush=True)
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
            base = median_between(samples, warmup, warmup + window)
            last = median_between(samples, end_at - window, end_at)
            growth = last / base - 1
            pss = [m["tree"]["pss"] for _, m in samples]
            print(f"PSS of the tree: baseline {base:.1f} MiB (median of {warmup / 60:.1f}-{(warmup + window) / 60:.1f} "
                  f"min), end {last:.1f} MiB (median of the last {window / 60:.1f} min), growth {growth * 100:+.1f} % "
                  f"(limit {GROWTH_LIMIT * 100:.0f} %); lowest {min(pss):.1f}, highest {max(pss):.1f} MiB "
                  f"over {len(samples)} samples")
            print_parts(samples, (warmup, warmup + window), (end_at - window, end_at))
            if growth >= GROWTH_LIMIT:
                failures.append(f"memory grew {growth * 100:.1f} %")
    finally:
        v.stop()
        settle()
        shutil.rmtree(work, ignore_errors=True)

    print("\nverdict: " + ("PASS" if not failures else "FAIL: " + "; ".join(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
