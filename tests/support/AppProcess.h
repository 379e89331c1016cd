#pragma once

// The real program as a child process: started in a folder, its output kept
// in a file there, watched without fixed waits, and ended with everything it
// started however the test ends. The game's folder is the one that holds the
// program, so the program is put into the folder (a link to the built one, or
// a copy on another filesystem) unless one is there.
//
// The program runs in a process group of its own, and so does every process
// it starts (SDL shows its message box on X11 from a forked child, which
// would otherwise outlive a program killed while the box is up, keep the
// program's X connection and its window alive, and hold the test's output).
// The object ends the whole group when it goes; the program dies with the
// test's thread that started it (a parent-death signal), and a keeper in the
// group ends the rest of the group when the program dies.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace gametest {

class AppProcess {
public:
    // What the program finds for a screen: the caller's (DISPLAY as it is),
    // SDL's dummy video driver, or no display at all.
    enum class Screen { Inherited, Dummy, None };

    // Variables of the environment the program finds, after those set here.
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // What the child does to itself just before it becomes the program:
    // lowers a limit, takes another user's identity.
    using Preparation = std::function<void()>;

    AppProcess(const std::filesystem::path& folder, Screen screen,
               const Environment& environment = {}, const Preparation& prepare = {});
    ~AppProcess();

    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // True once the program has ended. The program is only reaped when the
    // object goes, so its pid, the group's id, stays its own until then.
    bool Ended();

    // Polls until the program ends or the deadline passes.
    bool WaitForEnd(std::chrono::seconds deadline = std::chrono::seconds(120));

    pid_t Pid() const { return pid_; }

    // The processes of the program's group still running: the program (until
    // it ends) and every process it started.
    std::vector<pid_t> Group() const;

    // The exit code once ended; -1 for a program that did not exit normally.
    int ExitCode() const { return exitCode_; }

    // What the program has written to its standard error stream so far.
    std::string Errors() const;

    // The program in the folder, put there when it is missing.
    static std::filesystem::path PlaceProgram(const std::filesystem::path& folder);

private:
    [[noreturn]] void Exec(const std::filesystem::path& folder, Screen screen,
                           const Environment& environment, const Preparation& prepare, pid_t test);

    std::filesystem::path errorsFile_;
    std::filesystem::path program_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

// Whether the process already runs the program and has a handler for the
// signal (/proc/<pid>/status): between fork and exec it is still the test,
// and the desktop backend catches SIGHUP only once its window exists.
bool ProgramCatches(pid_t pid, int signal);

} // namespace gametest
