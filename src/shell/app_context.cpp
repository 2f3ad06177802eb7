/*
 * Builds the application context from configuration, and runs a context builder on its own thread
 * with an 8 MiB stack, waiting for it to finish. Any failure on that path ends the process through
 * fail_start.
 */
#include "shell/app_context.hpp"

#include "config/config.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace shell {

void fail_start(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // The flush is needed because _exit skips stdio flushing and atexit handlers.
    std::fflush(stderr);
    ::_exit(101);
}

namespace {

constexpr std::size_t kStartupStack = 8 * 1024 * 1024;

struct StartupWork {
    framework::AssetSet assets;
    ContextBuilder builder;
    std::optional<framework::AppContext> context;
};

// The catch keeps any exception from leaving the thread; failures end the process through
// fail_start instead.
void* startup_thread(void* data) {
    auto* work = static_cast<StartupWork*>(data);
    try {
        work->context.emplace(work->builder(std::move(work->assets)));
    } catch (...) {
        fail_start("the generated application context failed during its creation");
    }
    return nullptr;
}

}  // namespace

framework::AppContext build_app_context(framework::AssetSet assets) {
    return framework::AppContext{
        .identity = config::identity(),
        .windows = config::window_definitions(),
        .permissions = config::permissions(),
        .default_window_icon = config::default_window_icon(),
        .content_security_policy = std::nullopt,
        .assets = std::move(assets),
    };
}

framework::AppContext run_context_builder(framework::AssetSet assets) { return build_app_context(std::move(assets)); }

framework::AppContext build_context_on_startup_thread(framework::AssetSet assets, ContextBuilder builder) {
    // `work` lives on this stack, which stays valid for the thread because pthread_join waits for
    // it to finish.
    StartupWork work{std::move(assets), builder, std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, kStartupStack);
    pthread_t thread{};
    if (error == 0) error = pthread_create(&thread, &attributes, startup_thread, &work);
    pthread_attr_destroy(&attributes);
    // fail_start does not return, so join only ever runs on a thread that was started.
    if (error != 0) fail_start(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
    pthread_join(thread, nullptr);
    // The optional is always engaged here, because the thread either filled it or ended the
    // process.
    return std::move(*work.context);
}

}  // namespace shell
