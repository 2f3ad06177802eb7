#include "framework/gtk/rendering.hpp"

#include <cstdlib>

namespace framework::gtk {

// Read by the web processes WebKit starts, which inherit our environment. The transparent widget
// composites with GL, on machines without a GPU through Mesa's llvmpipe; a value the user set wins.
void set_rendering_environment() {
    struct Variable {
        const char* name;
        const char* value;
    };
    static constexpr Variable variables[] = {
        // llvmpipe draws in the calling thread: the widget's frames are tiny, and waking and syncing
        // a thread per core for each of them cost more than drawing them.
        {"LP_NUM_THREADS", "0"},
        // Layers are painted by Skia on the CPU and only composited with GL: no GL buffers for
        // painting, and less work per frame.
        {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"},
        // Not for drawing: JavaScriptCore collects without its young generation. With it, each
        // minor collection of the page's steady garbage leaves a little behind that only a full
        // collection frees, and the first full one comes after hours: the web process grew by
        // about 20 MiB an hour. An internal JavaScriptCore option, not a documented setting: a
        // WebKit without it brings the growth back, and `make soak` fails on it.
        {"JSC_useGenerationalGC", "0"},
    };
    for (const auto& v : variables) ::setenv(v.name, v.value, 0);
}

}  // namespace framework::gtk
