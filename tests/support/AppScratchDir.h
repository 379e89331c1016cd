#pragma once

// A fresh copy of the built data set (build/game, without the program and
// any player data) as the current folder while the object lives, for tests
// that run the game in-process or as a child process.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace gametest {

inline std::filesystem::path GameDir() {
    return LUMAVALE_GAME_DIR;
}

class ScratchGameDir {
public:
    ScratchGameDir() : previous_(std::filesystem::current_path()), path_(NewPath()) {
        namespace fs = std::filesystem;
        fs::remove_all(path_);
        for (const auto& entry : fs::recursive_directory_iterator(GameDir())) {
            const fs::path target = path_ / fs::relative(entry.path(), GameDir());
            if (entry.is_directory())
                fs::create_directories(target);
            else if (!IsLeftOut(entry.path()))
                fs::copy_file(entry.path(), target);
        }
        fs::current_path(path_);
    }

    ~ScratchGameDir() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    ScratchGameDir(const ScratchGameDir&) = delete;
    ScratchGameDir& operator=(const ScratchGameDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void Remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }

    // Replaces the file (a new file: the original's bytes are never touched).
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::remove(path_ / relative);
        std::ofstream out(path_ / relative, std::ios::binary);
        out << bytes;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static std::filesystem::path NewPath() {
        static std::atomic<int> serial{0};
        return std::filesystem::current_path() /
               ("scratch-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    }

    static bool IsLeftOut(const std::filesystem::path& file) {
        const std::string name = file.filename().string();
        return name == "lumavale" || name.rfind("lumavale.dat", 0) == 0;
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace gametest
