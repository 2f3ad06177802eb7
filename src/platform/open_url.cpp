#include "platform/open_url.hpp"

#include "platform/process.hpp"

#include <gio/gio.h>

#include <algorithm>

namespace platform {
namespace {

// RFC 3986 allows only these characters; GLib's parser checks the structure and the
// percent-escapes but lets blanks and quotes through.
bool uri_character(char c) {
    static constexpr std::string_view others = "-._~:/?#[]@!$&'()*+,;=%";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           others.find(c) != std::string_view::npos;
}

}  // namespace

bool is_web_address(const std::string& text) {
    if (!std::ranges::all_of(text, uri_character)) return false;
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (uri == nullptr) return false;
    // GLib keeps the scheme in lower case whatever the text had.
    const char* scheme = g_uri_get_scheme(uri);
    const bool web = g_strcmp0(scheme, "http") == 0 || g_strcmp0(scheme, "https") == 0;
    g_uri_unref(uri);
    return web;
}

unsigned open_with_default_handler(const std::string& address) {
    constexpr unsigned accepted = 42;
    // The browser gets the user's environment: none of what this program set for itself.
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const auto& name : own_variables()) g_app_launch_context_unsetenv(context, name.c_str());
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(address.c_str(), context, &error);
    g_object_unref(context);
    if (launched) return accepted;
    unsigned code = 0;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND)) code = 2;
    else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED)) code = 5;
    else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) code = 31;
    g_error_free(error);
    return code;
}

}  // namespace platform
