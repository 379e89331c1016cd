#include "support/AppProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gametest {

namespace {

// Closes every descriptor above the standard streams: nothing the program
// starts may hold the test's pipes, its X connections or its files.
void CloseInheritedDescriptors() {
    if (close_range(3, ~0U, 0) == 0)
        return;
    const long last = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < last; ++fd)
        close(static_cast<int>(fd));
}

// Forks the group's keeper: a process that waits, blocked, for the program
// to die (a parent-death signal) and then ends the whole group, so that no
// child of the program outlives it, even when the test itself is killed.
// Runs between fork and exec: only async-signal-safe calls.
void StartKeeper(pid_t program) {
    if (fork() != 0)
        return;
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == program) {
        int signal = 0;
        sigwait(&ending, &signal);
    }
    kill(0, SIGKILL);
    _exit(0);
}

// The process group of a process, from /proc/<pid>/stat; -1 when it is gone.
pid_t GroupOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // After the command's closing parenthesis: state, parent, group.
    const auto end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    char state = 0;
    long parent = 0;
    long group = -1;
    if (std::sscanf(text.c_str() + end + 1, " %c %ld %ld", &state, &parent, &group) != 3 ||
        state == 'Z')
        return -1;
    return static_cast<pid_t>(group);
}

} // namespace

AppProcess::AppProcess(const std::filesystem::path& folder, Screen screen,
                       const Environment& environment, const Preparation& prepare)
    : errorsFile_(folder / "stderr.txt"), program_(PlaceProgram(folder)) {
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0)
        Exec(folder, screen, environment, prepare, test);
    // Also here, so that the group exists before this side may signal it.
    if (pid_ > 0)
        setpgid(pid_, pid_);
}

AppProcess::~AppProcess() {
    if (pid_ <= 0)
        return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool AppProcess::Ended() {
    if (ended_ || pid_ <= 0)
        return ended_;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
        ended_ = true;
        exitCode_ = info.si_code == CLD_EXITED ? info.si_status : -1;
    }
    return ended_;
}

bool AppProcess::WaitForEnd(std::chrono::seconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!Ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Ended();
}

std::vector<pid_t> AppProcess::Group() const {
    std::vector<pid_t> members;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (GroupOf(pid) == pid_)
            members.push_back(pid);
    }
    return members;
}

std::filesystem::path AppProcess::PlaceProgram(const std::filesystem::path& folder) {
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

std::string AppProcess::Errors() const {
    std::ifstream in(errorsFile_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AppProcess::Exec(const std::filesystem::path& folder, Screen screen,
                      const Environment& environment, const Preparation& prepare, pid_t test) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != test)
        _exit(122);
    if (chdir(folder.c_str()) != 0)
        _exit(120);
    const int nothing = open("/dev/null", O_RDONLY);
    const int errors = open(errorsFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (nothing < 0 || errors < 0)
        _exit(123);
    dup2(nothing, STDIN_FILENO);
    dup2(errors, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    CloseInheritedDescriptors();
    StartKeeper(getpid());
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
    // A sanitizer build lists the leak suppressions it used when the program
    // ends; that list is not something the program said.
    const char* const leakOptions = getenv("LSAN_OPTIONS");
    setenv(
        "LSAN_OPTIONS",
        (std::string(leakOptions != nullptr ? leakOptions : "") + ":print_suppressions=0").c_str(),
        1);
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    if (prepare)
        prepare();
    execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
    _exit(121);
}

bool ProgramCatches(pid_t pid, int signal) {
    std::error_code error;
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    if (std::filesystem::read_symlink(proc / "exe", error).filename() != "lumavale")
        return false;
    std::ifstream status(proc / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

} // namespace gametest
