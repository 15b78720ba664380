// What the targets that read through the suite's modules share: a copy of
// the installation image as drive C, message boxes answered with their
// default button, and TESSARO started on the installation's vocabulary with
// an empty model, as the editor starts it.
#pragma once

#include "classlib.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace fuzz {

struct Installation {
    Installation()
    {
        if (!AfxStartModules() ||
            LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1 || READQENVYNINPUTFILE(0, 1, 0, 0) != 0)
            std::abort();
    }

    // An input begins: what the last one showed is forgotten, and the file
    // is the bytes after the first, which chooses how the file is read.
    std::string_view Begin(const std::uint8_t* data, std::size_t size)
    {
        boxes.Clear();
        return std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    }

    harness::TestDrives drives;
    harness::MessageBoxRecorder boxes;
};

} // namespace fuzz
