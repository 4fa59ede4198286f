#pragma once
// Runs the built programs (rvnp4-cli, rvnp4-sim) as child processes for the end-to-end tests.
// Every child is bounded in time and killed by its guard on every path, so a failing test leaves
// nothing running.

#include "support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace rvnp4::test {

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string Program(const std::string& name) { return std::string(RVNP4_BIN_DIR) + "/" + name; }

// A child process that is killed (SIGKILL) and reaped by the destructor if it still runs.
class Child {
public:
    Child() = default;
    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `args[0]` with standard input from /dev/null and the given output streams (-1:
    // inherited).
    bool spawn(const std::vector<std::string>& args, int outFd, int errFd)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
        if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) m_pid = -1;
        return rc == 0;
    }

    // Waits at most `bound` for the child to end; its exit status, or nothing (still running or
    // killed by a signal).
    std::optional<int> wait(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    void signal(int sig) const
    {
        if (m_pid > 0) ::kill(m_pid, sig);
    }

    void kill()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

struct ProgramRun {
    std::optional<int> status;  // nothing: did not end in time, or crashed
    std::string out;
    std::string err;

    std::string lastErrLine() const
    {
        std::string text = err;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        const auto cut = text.rfind('\n');
        return cut == std::string::npos ? text : text.substr(cut + 1);
    }
};

// Runs `argv` (argv[0] the program's path) and collects its output in the files
// `stem`-stdout.txt and `stem`-stderr.txt of `dir`. The CLI ends a silent transfer by itself
// after 5 s; the bound is generous for a loaded machine.
inline ProgramRun RunCollected(const TempDir& dir, const std::string& stem, const std::vector<std::string>& args,
                               std::chrono::milliseconds bound = std::chrono::seconds(120))
{
    const auto outPath = dir / (stem + "-stdout.txt");
    const auto errPath = dir / (stem + "-stderr.txt");
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ProgramRun run;
    {
        Child child;
        if (out >= 0 && err >= 0 && child.spawn(args, out, err)) run.status = child.wait(bound);
    }
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
}

// Runs a built program with the arguments, its output collected in files of `dir`.
inline ProgramRun RunProgram(const TempDir& dir, const std::string& program, std::vector<std::string> args,
                             std::chrono::milliseconds bound = std::chrono::seconds(120))
{
    args.insert(args.begin(), Program(program));
    return RunCollected(dir, program, args, bound);
}

inline ProgramRun RunCli(const TempDir& dir, std::vector<std::string> args)
{
    return RunProgram(dir, "rvnp4-cli", std::move(args));
}

}  // namespace rvnp4::test
