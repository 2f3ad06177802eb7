// The listener for later starts of the program: each connection to the hand-over socket is one
// knock, whose request is what the other side sent before it closed; the application's
// second-start handler answers it once the windows exist.
#include "framework/fmt.hpp"
#include "framework/gtk/app.hpp"
#include "platform/single_instance.hpp"

#include <gio/gunixsocketaddress.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace framework::gtk {
namespace {

// One knock while its request is read, without blocking the main loop on a slow sender.
struct Knock {
    GtkApp& app;
    Object<GSocketConnection> connection;
    std::array<char, kSecondStartRequestMax> request{};
};

void on_request_read(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Knock> knock(static_cast<Knock*>(data));
    gsize size = 0;
    GError* raw = nullptr;
    g_input_stream_read_all_finish(G_INPUT_STREAM(stream), result, &size, &raw);
    // A sender that broke off early still knocked: what arrived is its request.
    const ErrorPtr ignored(raw);
    knock->app.builder_.hand_over->handler(knock->app, std::string_view(knock->request.data(), size));
}

gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer app) {
    auto* knock = new Knock{*static_cast<GtkApp*>(app), retain(connection)};
    g_input_stream_read_all_async(g_io_stream_get_input_stream(G_IO_STREAM(connection)), knock->request.data(),
                                  knock->request.size(), G_PRIORITY_DEFAULT, nullptr, on_request_read, knock);
    return TRUE;
}

}  // namespace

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
    g_signal_connect(service.get(), "incoming", G_CALLBACK(on_incoming), this);
    hand_over_ = std::move(service);
    return {};
}

}  // namespace framework::gtk
