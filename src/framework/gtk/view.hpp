#pragma once

// A window's web view: the bridge's scripts and message handlers, its settings, what it may load
// and how it recovers when its page is lost.

#include <webkit2/webkit2.h>

namespace framework::gtk {

class GtkApp;
class GtkWin;

// The view of `win`, in the web process of `related` when given; it loads nothing yet.
WebKitWebView* create_view(GtkApp& app, GtkWin& win, WebKitWebView* related);

// Loads the window's page into its view and watches that the page starts.
void load_page(GtkWin& win);

}  // namespace framework::gtk
