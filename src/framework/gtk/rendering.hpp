#pragma once

// The environment the web view's processes draw and collect their garbage in. Nothing here needs
// GTK: it is settled before GTK starts.

#include <map>
#include <string>
#include <vector>

namespace framework::gtk {

// A DRM render node (/dev/dri/renderD*), the device Mesa draws on with a GPU.
struct RenderNode {
    std::string driver;  // the kernel driver bound to it; empty when unknown
    bool usable;         // this process may open it for reading and writing
};

struct RenderingFacts {
    std::vector<RenderNode> render_nodes;
    // The variables of the process the rule reads; absent means unset.
    std::map<std::string, std::string, std::less<>> environment;
};

struct Variable {
    std::string name;
    std::string value;
};

// Whether GL draws on the CPU, through Mesa's llvmpipe or softpipe: no render node of a GPU can be
// opened, or LIBGL_ALWAYS_SOFTWARE asks Mesa for its software renderer.
bool software_gl(const RenderingFacts& facts);

// The variables to set on this machine (those for drawing only where GL draws on the CPU); a
// variable already in the environment is left as it is.
std::vector<Variable> rendering_variables(const RenderingFacts& facts);

// Reads the facts of this machine and sets those variables for this process and its web view's
// processes, not for the programs it launches for the user. Called before GTK starts.
void set_rendering_environment();

}  // namespace framework::gtk
