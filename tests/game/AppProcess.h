#pragma once

// The real program as a child process: started in a folder, its standard
// error stream kept in a file there, watched without fixed waits, and killed
// if it is still running when the object goes. The game's folder is the one
// that holds the program, so the program is put into the folder (a link to
// the built one, or a copy on another filesystem) unless one is there.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
               const Environment& environment = {}, const Preparation& prepare = {})
        : errorsFile_(folder / "stderr.txt"), program_(PlaceProgram(folder)) {
        pid_ = fork();
        if (pid_ == 0)
            Exec(folder, screen, environment, prepare);
    }

    // The program in the folder, put there when it is missing.
    static std::filesystem::path PlaceProgram(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        const fs::path program = folder / fs::path(LUMAVALE_PROGRAM).filename();
        std::error_code error;
        if (!fs::exists(fs::symlink_status(program, error))) {
            fs::create_hard_link(LUMAVALE_PROGRAM, program, error);
            if (error)
                fs::copy_file(LUMAVALE_PROGRAM, program, error);
        }
        return program;
    }

    ~AppProcess() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // True once the program has ended.
    bool Ended() {
        int status = 0;
        if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return ended_;
    }

    // Polls until the program ends or the deadline passes.
    bool WaitForEnd(std::chrono::seconds deadline = std::chrono::seconds(120)) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!Ended() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Ended();
    }

    pid_t Pid() const { return pid_; }

    // The exit code once ended; -1 for a program that did not exit normally.
    int ExitCode() const { return exitCode_; }

    // What the program has written to its standard error stream so far.
    std::string Errors() const {
        std::ifstream in(errorsFile_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    [[noreturn]] void Exec(const std::filesystem::path& folder, Screen screen,
                           const Environment& environment, const Preparation& prepare) {
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        const int errors = open(errorsFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
        if (screen != Screen::Inherited) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
        }
        if (screen == Screen::Dummy)
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL drops a click that comes within a few milliseconds of the
        // window gaining focus; a test's clicks come that fast.
        setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (prepare)
            prepare();
        execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }

    std::filesystem::path errorsFile_;
    std::filesystem::path program_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

} // namespace gametest
