// Whether a process still ends on SIGTERM and SIGINT, as any program should,
// once `start` has run in it: the check runs in a child process of its own, so
// whatever `start` sets up for its signals stays there.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace cad::testing {

// "" when a child that ran `start` and then received `signal` ended by it;
// otherwise what happened instead.
inline std::string endsOnSignalAfter(const std::function<bool()>& start, int signal)
{
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        // A program started from a desktop or a terminal takes the signal's default
        // action; one started in the background of a script inherits SIGINT ignored.
        // The check is of what `start` does to it, so it begins from the default.
        ::signal(signal, SIG_DFL);
        if (!start())
            ::_exit(3);
        // The signal is taken before raise() returns: the child (one thread)
        // either ends by it there or, when a handler took it, carries on here.
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "the child could not be waited for";
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal)
        return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return "the start failed";
    if (WIFEXITED(status))
        return "the signal was caught and the process went on; it exited with " + std::to_string(WEXITSTATUS(status));
    return "it ended by signal " + std::to_string(WTERMSIG(status));
}

} // namespace cad::testing
