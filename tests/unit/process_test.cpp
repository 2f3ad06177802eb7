#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

bool listed(int pid, std::string_view prefix) {
    const auto children = platform::running_children(prefix);
    return std::find(children.begin(), children.end(), pid) != children.end();
}

// A child is found by its program's name while it runs, and no longer once it has ended, even
// before it is reaped.
TEST(RunningChildren, AreTheLiveChildrenOfThatProgram) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Between fork and exec the child still runs this test's program.
    while (!listed(child, "sleep")) usleep(10 * 1000);
    EXPECT_FALSE(listed(child, "WebKit"));

    kill(child, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
    EXPECT_FALSE(listed(child, "sleep"));
    waitpid(child, nullptr, 0);
}

}  // namespace
