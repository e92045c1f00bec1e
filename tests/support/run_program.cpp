#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// A pipe whose ends are closed when the test starts any program, so that each program holds
// only the ends it was given.
struct Pipe {
    int Read = -1;
    int Write = -1;
    bool Open() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        Read = ends[0];
        Write = ends[1];
        return true;
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (Read >= 0)
            close(Read);
        Read = -1;
    }
    void CloseWrite() {
        if (Write >= 0)
            close(Write);
        Write = -1;
    }
};

std::string Reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error) + "\n";
}

// Feeds `input` and reads both outputs at once, so that neither side waits on a full pipe.
void Exchange(Pipe& in, Pipe& out, Pipe& err, const std::string& input, ProgramRun& run) {
    std::size_t written = 0;
    if (input.empty())
        in.CloseWrite();
    while (out.Read >= 0 || err.Read >= 0) {
        pollfd fds[3] = {{in.Write, POLLOUT, 0}, {out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            run.Err += Reason("poll", errno);
            return;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = write(in.Write, input.data() + written, input.size() - written);
            if (n > 0)
                written += std::size_t(n);
            // A program that stops reading early (EPIPE) just does not get the rest.
            if (written == input.size() || (n < 0 && errno != EINTR && errno != EAGAIN))
                in.CloseWrite();
        }
        for (int i = 1; i < 3; ++i) {
            if (fds[i].revents == 0)
                continue;
            Pipe& from = i == 1 ? out : err;
            std::string& to = i == 1 ? run.Out : run.Err;
            char buffer[65536];
            const ssize_t n = read(from.Read, buffer, sizeof buffer);
            if (n > 0)
                to.append(buffer, std::size_t(n));
            else if (n == 0 || errno != EINTR)
                from.CloseRead();
        }
    }
    in.CloseWrite();
}

} // namespace

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::string& input) {
    // Writing to a program that has ended must be an error, not the end of the test.
    static const bool kIgnoresBrokenPipes = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)kIgnoresBrokenPipes;

    ProgramRun run;
    Pipe in, out, err;
    if (!in.Open() || !out.Open() || !err.Open()) {
        run.Err = Reason("pipe", errno);
        return run;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Write, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.Err = Reason(("cannot start " + path).c_str(), spawned);
        return run;
    }
    in.CloseRead();
    // Never blocks on a full pipe while the program waits for us to read its output.
    fcntl(in.Write, F_SETFL, fcntl(in.Write, F_GETFL) | O_NONBLOCK);
    out.CloseWrite();
    err.CloseWrite();
    Exchange(in, out, err, input, run);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            run.Err += Reason("waitpid", errno);
            return run;
        }
    }
    if (WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.Err += std::string("ended by signal ") + strsignal(WTERMSIG(status)) + "\n";
    return run;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::vector<std::string> Words(std::string_view text, const std::vector<std::string>& rest) {
    std::vector<std::string> words = Words(text);
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
}
