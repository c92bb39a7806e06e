// Opens without blocking and checks the opened file itself, so nothing can be swapped in between.
#include "engine/core/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// The phrases have no subject because callers put the path in front, as the log line in
// PreferencesStore::MoveAside does.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    return "is not a regular file";
}

}  // namespace

RegularFile::Status RegularFile::Read(const std::string& path, std::size_t maxBytes, std::string& text,
                                      std::string& problem) {
    // Cleared first, so text from an earlier call cannot pass for this file's content when an
    // early return follows.
    text.clear();
    problem.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        problem = std::strerror(error);
        if (error == ELOOP) problem = "is a symbolic link loop (" + problem + ")";
        // The status decides what PreferencesStore does next: NotRegular lets Open move the
        // looping link aside, while Failed makes it refuse to save over the path.
        return error == ENOENT ? Status::Missing : error == ELOOP ? Status::NotRegular : Status::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        close(fd);
        return Status::Failed;
    }
    // A folder opens read-only without error, so it is turned away here and not by the open above.
    if (!S_ISREG(info.st_mode)) {
        problem = KindOf(info.st_mode);
        close(fd);
        return Status::NotRegular;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        close(fd);
        return Status::TooLarge;
    }
    // A file that grows while it is read is still cut at the limit.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any bytes were read, so trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            close(fd);
            text.clear();
            return Status::Failed;
        }
        if (n == 0) break;
        // Tested before appending, so the text never exceeds the limit. With 1048576 bytes, 64
        // full buffers of 16384 fit exactly, and one more byte gives TooLarge.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            problem = "is larger than " + std::to_string(maxBytes) + " bytes";
            close(fd);
            // Drops the part already read, so a caller never sees a truncated file.
            text.clear();
            return Status::TooLarge;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return Status::Read;
}

}  // namespace eng
