/*
 * Tests build_context_on_startup_thread, which runs a context builder on a thread of its own. A
 * builder that throws ends the process with 101 and a message on stderr, which a death test
 * checks. A measuring builder records the stack size of the thread it runs on in seen_stack, then
 * forwards to run_context_builder so the returned context can be checked as well.
 */
#include "shell/app_context.hpp"

#include <gtest/gtest.h>

#include <pthread.h>
#include <stdexcept>

namespace {

framework::AppContext aborting_builder(framework::AssetSet) { throw std::runtime_error("no context"); }

std::size_t seen_stack = 0;

framework::AppContext measuring_builder(framework::AssetSet assets) {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &seen_stack);
    pthread_attr_destroy(&attributes);
    return shell::run_context_builder(std::move(assets));
}

TEST(StartupThread, AnAbortingContextBuilderEndsTheProcessWith101) {
    EXPECT_EXIT(shell::build_context_on_startup_thread(framework::embedded_assets(), aborting_builder),
                testing::ExitedWithCode(101), "the generated application context failed during its creation");
}

TEST(StartupThread, BuildsTheContextOnAThreadWithAn8MiBStack) {
    const auto context = shell::build_context_on_startup_thread(framework::embedded_assets(), measuring_builder);
    EXPECT_EQ(seen_stack, 8u * 1024 * 1024);
    ASSERT_EQ(context.windows.size(), 2u);
    EXPECT_EQ(context.windows[0].label, "widget");
    EXPECT_EQ(context.windows[1].label, "main");
    EXPECT_EQ(context.default_window_icon.width, 32u);
    EXPECT_EQ(context.default_window_icon.height, 32u);
    // The icon is 32 by 32 pixels of 4 RGBA bytes each: 32 * 32 * 4 = 4096.
    EXPECT_EQ(context.default_window_icon.rgba.size(), 4096u);
    EXPECT_FALSE(context.content_security_policy);
    EXPECT_EQ(context.identity.identifier, "com.brindlet.app");
    EXPECT_NE(context.assets.find("/index.html"), nullptr);
}

}  // namespace
