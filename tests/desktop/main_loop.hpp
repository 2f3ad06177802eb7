#pragma once

// Driving GTK's main loop from a desktop test while it waits for what the code under test
// promises.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

// Runs the main loop until `done` holds or a limit passes (a hang guard); gives `done()`.
inline bool spin_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Runs a command in the background while the main loop keeps serving events.
inline void run_while_spinning(const std::string& command) {
    std::atomic<bool> finished = false;
    int status = -1;
    std::thread worker([&] {
        status = std::system(command.c_str());
        finished = true;
    });
    spin_until([&] { return finished.load(); }, std::chrono::seconds(30));
    worker.join();
    ASSERT_EQ(status, 0) << command;
    // Let the last events arrive.
    spin_until([] { return false; }, std::chrono::seconds(0));
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    spin_until([&] { return std::chrono::steady_clock::now() >= settle; });
}
