/*
 * Stores the marking thread's id; until then the default id matches no thread, so on_main_thread
 * is false.
 */
#include "framework/gtk/main_thread.hpp"

#include <thread>

namespace framework::gtk {
namespace {
std::thread::id main_thread;
}  // namespace

void mark_main_thread() { main_thread = std::this_thread::get_id(); }
bool on_main_thread() { return std::this_thread::get_id() == main_thread; }

}  // namespace framework::gtk
