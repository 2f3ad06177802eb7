#include "framework/gtk/rendering.hpp"

#include "platform/process.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace framework::gtk {
namespace {

namespace fs = std::filesystem;

struct Setting {
    const char* name;
    const char* value;
    bool (*wanted)(const RenderingFacts&);
};

bool everywhere(const RenderingFacts&) { return true; }

// Read by the web processes WebKit starts, which inherit this process's environment. The
// transparent widget composites with GL.
constexpr Setting settings[] = {
    // llvmpipe draws in the calling thread: the widget's frames are tiny, and waking and syncing
    // a thread per core for each of them cost more than drawing them.
    {"LP_NUM_THREADS", "0", software_gl},
    // Layers are painted by Skia on the CPU and only composited with GL: no GL buffers for
    // painting, and less work per frame. With a GPU, WebKit paints with it; this would stop that.
    {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", software_gl},
    // Not for drawing: JavaScriptCore collects without its young generation. With it, each minor
    // collection of the page's steady garbage leaves a little behind that only a full collection
    // frees, and the first full one comes after hours: the web process grew by about 20 MiB an
    // hour. An internal JavaScriptCore option, not a documented setting: a WebKit without it
    // brings the growth back, and `make soak` fails on it.
    {"JSC_useGenerationalGC", "0", everywhere},
};

constexpr std::string_view always_software = "LIBGL_ALWAYS_SOFTWARE";

// Mesa's reading of a boolean variable: these words in any letter case are true, the rest false.
bool mesa_true(std::string_view value) {
    static constexpr std::string_view words[] = {"1", "true", "yes", "y"};
    const auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return std::ranges::any_of(words, [&](std::string_view word) { return std::ranges::equal(value, word, same); });
}

// A render node with a GPU behind it. The virtual GEM driver has none: Mesa draws with llvmpipe there.
bool gpu(const RenderNode& node) { return node.usable && node.driver != "vgem"; }

RenderingFacts read_facts() {
    RenderingFacts facts;
    std::error_code listing;
    for (const auto& entry : fs::directory_iterator("/dev/dri", listing)) {
        const std::string name = entry.path().filename();
        if (!name.starts_with("renderD")) continue;
        std::error_code unknown;
        const auto driver = fs::read_symlink(fs::path("/sys/class/drm") / name / "device" / "driver", unknown);
        facts.render_nodes.push_back(
            {unknown ? "" : driver.filename().string(), ::access(entry.path().c_str(), R_OK | W_OK) == 0});
    }
    std::vector<std::string> read{std::string(always_software)};
    for (const auto& s : settings) read.emplace_back(s.name);
    for (const auto& name : read)
        if (auto value = platform::environment_variable(name.c_str())) facts.environment.emplace(name, std::move(*value));
    return facts;
}

}  // namespace

bool software_gl(const RenderingFacts& facts) {
    const auto forced = facts.environment.find(always_software);
    if (forced != facts.environment.end() && mesa_true(forced->second)) return true;
    return std::ranges::none_of(facts.render_nodes, gpu);
}

std::vector<Variable> rendering_variables(const RenderingFacts& facts) {
    std::vector<Variable> variables;
    for (const auto& s : settings)
        if (!facts.environment.contains(s.name) && s.wanted(facts)) variables.push_back({s.name, s.value});
    return variables;
}

void set_rendering_environment() {
    for (const auto& v : rendering_variables(read_facts())) platform::set_own_variable(v.name, v.value);
}

}  // namespace framework::gtk
