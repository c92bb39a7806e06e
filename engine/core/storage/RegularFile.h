// Reads a whole file only when it is a regular file of bounded size, so FIFOs and devices never hang or
// flood.
#pragma once
#include <cstddef>
#include <string>

namespace eng {

class RegularFile {
public:
    enum class Status {
        Read,        // `text` holds the whole file
        Missing,     // no such file (a dangling symbolic link included)
        NotRegular,  // a FIFO, device, socket, folder or symbolic link loop: never read
        TooLarge,    // larger than the limit: not read
        Failed,      // the system refused (permissions, a symbolic link loop, a name too long, I/O)
    };

    // Reads `path` into `text`. On anything but Read, `problem` says what was wrong in a few words
    // ("is a FIFO", "is larger than 1048576 bytes", "Too many levels of symbolic links").
    static Status Read(const std::string& path, std::size_t maxBytes, std::string& text,
                       std::string& problem);
};

}  // namespace eng
