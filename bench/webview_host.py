"""Reference host for the benchmarks: the built page in two pywebview windows on WebKitGTK.

    webview_host.py DIST_DIR PORT

Serves DIST_DIR on 127.0.0.1:PORT and opens the widget (380 x 380) and the dashboard (980 x 720).
Prints "loaded <label> <monotonic ns>" when a page has loaded. Reads commands from standard input,
one a line, and answers each with one JSON line:
    eval <label> <script>   the script's value
    hide <label>            hides the window
"""
import functools
import http.server
import json
import sys
import threading
import time

import webview

dist, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=dist)
handler.log_message = lambda *args: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()

base = f"http://127.0.0.1:{port}/index.html"
windows = {
    "widget": webview.create_window("Brindlet", f"{base}?win=widget", width=380, height=380),
    "main": webview.create_window("Pomodoro Dashboard & Settings", f"{base}?win=main", width=980, height=720),
}


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


for name, window in windows.items():
    window.loaded += functools.partial(lambda label: say(f"loaded {label} {time.monotonic_ns()}"), name)


def commands():
    for line in sys.stdin:
        verb, label, *rest = line.rstrip("\n").split(" ", 2)
        if verb == "eval":
            try:
                say(json.dumps(windows[label].evaluate_js(rest[0])))
            except Exception as e:  # a script error is the answer, not the end of the host
                say(json.dumps({"error": str(e)}))
        elif verb == "hide":
            windows[label].hide()
            say("null")
    for window in list(windows.values()):
        window.destroy()


webview.start(commands, gui="gtk")
