#include "shell/single_instance.hpp"

#include "platform/writable_folder.hpp"
#include "shell/app_context.hpp"
#include "shell/windows.hpp"

#include <cstdio>
#include <unistd.h>

namespace shell {

DataFolderClaim claim_data_folder(const std::expected<std::filesystem::path, std::string>& folder) {
    if (!folder) fail_start("Brindlet has no folder to keep its data in: " + folder.error());
    if (const auto ready = platform::make_writable_folder(*folder); !ready)
        fail_start("Brindlet cannot keep its data in " + folder->string() + ": " + ready.error());

    auto lock = platform::InstanceLock::take(*folder / "instance.lock");
    if (!lock) fail_start("Brindlet cannot keep its data in " + folder->string() + ": " + lock.error());
    const auto socket = *folder / "instance.sock";
    if (!*lock) {
        // Nobody answering means the holder is still starting or about to end; either way this
        // start has nothing to add.
        (void)platform::knock(socket);
        std::fputs("Brindlet is already running\n", stderr);
        std::fflush(stderr);
        ::_exit(0);
    }
    return DataFolderClaim{std::move(**lock),
                           platform::fits_socket_address(socket) ? std::optional(socket) : std::nullopt};
}

void handle_second_start(framework::App& app) { show_and_focus_widget(app); }

}  // namespace shell
