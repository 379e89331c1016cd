#pragma once

// Opening a file made to fail for real in the test's own process, while an
// object lives, for readers that must tell a file they cannot open from one
// that is damaged.

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

// This thread's file access checked as an ordinary user's: a file readable
// by its owner alone cannot be opened, even by a test that runs as root,
// which chmod alone cannot stop. Everything else about the process stays.
class OrdinaryUserAccess {
public:
    static constexpr unsigned kNobody = 65534;

    OrdinaryUserAccess() : previousUser_(setfsuid(kNobody)), previousGroup_(setfsgid(kNobody)) {}
    ~OrdinaryUserAccess() {
        setfsgid(previousGroup_);
        setfsuid(previousUser_);
    }
    OrdinaryUserAccess(const OrdinaryUserAccess&) = delete;
    OrdinaryUserAccess& operator=(const OrdinaryUserAccess&) = delete;

private:
    int previousUser_;
    int previousGroup_;
};

// No descriptor left for the process: the limit of open files is lowered to
// the lowest one free, so the next open fails with "Too many open files".
class NoFreeDescriptor {
public:
    NoFreeDescriptor() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(lowestFree);
        rlimit limited = previous_;
        limited.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &previous_); }
    NoFreeDescriptor(const NoFreeDescriptor&) = delete;
    NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;

private:
    rlimit previous_{};
};

} // namespace test_support
