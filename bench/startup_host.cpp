// The program as it starts for real (packaged context, real page, the shell's handlers), which
// reports once both pages have called the shell: the time since exec and the PSS of its process
// tree (UI, web and network processes), then exits.

#include "framework/app.hpp"
#include "framework/gtk/application.hpp"
#include "shell/app_context.hpp"
#include "shell/commands.hpp"
#include "shell/setup.hpp"
#include "shell/window_events.hpp"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Milliseconds since this process was started (its exec), by the kernel's clock.
double ms_since_exec() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: start time in clock ticks since boot
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + now.tv_nsec / 1e9 - started) * 1000.0;
}

std::vector<int> tree(int root) {
    std::vector<int> pids{root};
    for (std::size_t i = 0; i < pids.size(); ++i) {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pids[i]) + "/task", error)) {
            std::ifstream children(task.path() / "children");
            for (int child; children >> child;) pids.push_back(child);
        }
    }
    return pids;
}

long pss_kib(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.starts_with("Pss:")) return std::stol(line.substr(4));
    return 0;
}

std::set<std::string> loaded;

}  // namespace

int main() {
    framework::Builder builder;
    builder.plugin_autostart({"--minimized"})
        .plugin_global_shortcut()
        .on_window_event(shell::handle_window_event)
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            const bool first = loaded.insert(request.window_label).second;
            const bool handled = shell::handle_invoke(app, request);
            if (first && loaded.size() == 2) {
                const double ms = ms_since_exec();
                // Let the widget paint and both processes settle before measuring memory.
                g_timeout_add(1500, [](gpointer data) -> gboolean {
                    long total = 0;
                    for (int pid : tree(getpid())) total += pss_kib(pid);
                    std::printf("startup_ms %.1f pss_mib %.1f\n", *static_cast<double*>(data), total / 1024.0);
                    std::fflush(stdout);
                    ::_exit(0);
                }, new double(ms));
            }
            return handled;
        })
        .setup_hook([](framework::App& app) { return shell::setup_app(app); });
    auto context = shell::build_context_on_startup_thread(framework::embedded_assets(), shell::run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) return 1;
    framework::gtk::run(std::move(*app));
}
