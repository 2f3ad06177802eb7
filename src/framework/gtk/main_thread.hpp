#pragma once

// The GTK main thread: every GTK and WebKit call is made there.

#include <glib.h>

#include <future>
#include <utility>

namespace framework::gtk {

// Makes the calling thread the main thread; called once, before GTK starts.
void mark_main_thread();
bool on_main_thread();

// Runs `work` on the main thread and gives its result; called there, it runs at once.
template <class F>
auto on_main(F work) -> decltype(work()) {
    if (on_main_thread()) return work();
    using R = decltype(work());
    auto task = new std::packaged_task<R()>(std::move(work));
    auto result = task->get_future();
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
            auto* t = static_cast<std::packaged_task<R()>*>(data);
            (*t)();
            delete t;
            return G_SOURCE_REMOVE;
        },
        task);
    return result.get();
}

}  // namespace framework::gtk
