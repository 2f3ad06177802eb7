#pragma once

namespace framework::gtk {

// Sets the variables the web processes WebKit starts read for drawing and for their script engine;
// called before GTK starts.
void set_rendering_environment();

}  // namespace framework::gtk
