// The listener for later starts of the program: each connection to the hand-over socket is one
// knock, answered by the application's second-start handler once the windows exist.
#include "framework/fmt.hpp"
#include "framework/gtk/app.hpp"
#include "platform/single_instance.hpp"

#include <gio/gunixsocketaddress.h>

#include <filesystem>

namespace framework::gtk {

Result<void> GtkApp::listen_for_second_starts(const HandOver& hand_over) {
    const auto& path = hand_over.socket;
    if (!platform::fits_socket_address(path)) return fail(path.string() + " is too long for a socket address");
    // The caller holds the data folder, so a socket already there is one a killed process left.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // Made inactive, it already listens: knocks wait in the socket's queue until the windows exist.
    auto service = adopt(G_SOCKET_SERVICE(g_object_new(G_TYPE_SOCKET_SERVICE, "active", FALSE, nullptr)));
    auto address = adopt(g_unix_socket_address_new(path.c_str()));
    GError* raw = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &raw)) {
        ErrorPtr error(raw);
        return fail(fmt("cannot listen on {}: {}", path.string(), error->message));
    }
    g_signal_connect(service.get(), "incoming",
                     G_CALLBACK(+[](GSocketService*, GSocketConnection*, GObject*, gpointer self) -> gboolean {
                         auto& app = *static_cast<GtkApp*>(self);
                         app.builder_.hand_over->handler(app);
                         return FALSE;
                     }),
                     this);
    hand_over_ = std::move(service);
    return {};
}

}  // namespace framework::gtk
