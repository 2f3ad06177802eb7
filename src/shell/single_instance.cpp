#include "shell/single_instance.hpp"

#include "platform/writable_folder.hpp"
#include "shell/app_context.hpp"
#include "shell/flags.hpp"
#include "shell/onboarding.hpp"
#include "shell/windows.hpp"

#include <cstdio>
#include <unistd.h>

namespace shell {
namespace {

constexpr std::string_view kOnboardRequest = "onboard";

// The tour, as a start with the onboarding flag opens it; the page asks the switch again only
// when it loads, so the dashboard's page is loaded afresh.
void open_tour(framework::App& app) {
    ONBOARD_HANDED_OVER.store(true);
    if (const auto dashboard = app.get_window("main")) (void)dashboard->reload();
    open_dashboard(app);
    (void)hide_widget(app);
}

// What this start asks of the running program.
std::string_view second_start_request() { return is_onboard_flag() ? kOnboardRequest : std::string_view(); }

}  // namespace

DataFolderClaim claim_data_folder(const std::expected<std::filesystem::path, std::string>& folder) {
    if (!folder) fail_start("Brindlet has no folder to keep its data in: " + folder.error());
    if (const auto ready = platform::make_writable_folder(*folder); !ready)
        fail_start("Brindlet cannot keep its data in " + folder->string() + ": " + ready.error());

    auto lock = platform::InstanceLock::take(*folder / "instance.lock");
    if (!lock) fail_start("Brindlet cannot keep its data in " + folder->string() + ": " + lock.error());
    const auto socket = platform::hand_over_socket(*folder);
    if (!*lock) {
        // Nobody answering means the holder is still starting or about to end; either way this
        // start has nothing to add.
        if (socket) (void)platform::knock(*socket, second_start_request());
        std::fputs("Brindlet is already running\n", stderr);
        std::fflush(stderr);
        ::_exit(0);
    }
    // The program runs all the same; only later starts cannot bring it forward.
    if (!socket) std::fprintf(stderr, "Brindlet will not hear later starts: %s\n", socket.error().c_str());
    return DataFolderClaim{std::move(**lock), socket ? std::optional(*socket) : std::nullopt};
}

void handle_second_start(framework::App& app, std::string_view request) {
    if (request == kOnboardRequest) open_tour(app);
    else show_and_focus_widget(app);
}

}  // namespace shell
