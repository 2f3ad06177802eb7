"""Writes localStorage entries for the program's origin into its web-view data folder.

    seed_storage.py DATA_DIR JSON

DATA_DIR is the program's app-data folder ($XDG_DATA_HOME/com.brindlet.app); JSON an object of
key -> text. It opens the folder with the same data manager layout and origin as the program
(brindlet://localhost), stores the entries from a page of that origin and closes the views so the
network process writes them out.
"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402

data_dir, entries = sys.argv[1], json.loads(sys.argv[2])
manager = WebKit2.WebsiteDataManager(
    base_data_directory=f"{data_dir}/webview", base_cache_directory=f"{data_dir}/webview-cache"
)
context = WebKit2.WebContext.new_with_website_data_manager(manager)
context.get_security_manager().register_uri_scheme_as_secure("brindlet")
script = "".join(f"localStorage.setItem({json.dumps(k)}, {json.dumps(v)});" for k, v in entries.items())
page = f"<script>{script}document.title='seeded';</script>".encode()


def serve(request):
    body = Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(page))
    request.finish(body, len(page), "text/html")


context.register_uri_scheme("brindlet", serve)
window = Gtk.OffscreenWindow()
view = WebKit2.WebView.new_with_context(context)
window.add(view)
window.show_all()


def titled(*_):
    if view.get_title() == "seeded":
        # Give the network process time to take the writes, then close so it stores them.
        GLib.timeout_add(300, Gtk.main_quit)


view.connect("notify::title", titled)
view.load_uri("brindlet://localhost/seed.html")
GLib.timeout_add_seconds(20, lambda: sys.exit("seed_storage: the seeding page did not load"))
Gtk.main()
window.destroy()
del view
while Gtk.events_pending():
    Gtk.main_iteration_do(False)
