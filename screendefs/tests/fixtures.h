// Small helpers the library's tests share: a scratch directory of their own
// and boxes answered and recorded instead of shown.
#pragma once

#include "platformservices.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace panorix::testing {

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("panorix-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // A host path, which the file namespace takes as it stands.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Directory() const { return path_.string() + "/"; }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

// The bytes of a file given by its host path ("" when it cannot be read).
inline std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned style;
};

// Records every box shown while it lives, answering OK.
class BoxRecorder {
public:
    BoxRecorder()
    {
        previous_ =
            SetBoxHandler([this](const std::string& text, const std::string& caption, unsigned style) {
                boxes.push_back({text, caption, style});
                return BoxAnswerOk;
            });
    }
    ~BoxRecorder() { SetBoxHandler(std::move(previous_)); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> boxes;

private:
    BoxHandler previous_;
};

} // namespace panorix::testing
