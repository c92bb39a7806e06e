// Loads and atomically saves the preferences file; a crash mid-save leaves the old or the new file whole.
#include "engine/core/storage/PreferencesStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"
#include "engine/core/storage/RegularFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* StepName(PreferencesStore::SaveStep step) {
    switch (step) {
        case PreferencesStore::SaveStep::OpenTemp:
            return "creating the temporary file";
        case PreferencesStore::SaveStep::Write:
            return "writing";
        case PreferencesStore::SaveStep::SyncFile:
            return "flushing to disk";
        case PreferencesStore::SaveStep::Close:
            return "closing";
        case PreferencesStore::SaveStep::Rename:
            return "replacing the old file";
        case PreferencesStore::SaveStep::SyncFolder:
            return "flushing the folder";
    }
    return "saving";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

// Copies `from` to the new file `to`, flushed to disk; 0 or the errno of the step that failed.
int CopyFile(const std::string& from, const std::string& to) {
    std::string text, problem;
    if (RegularFile::Read(from, PreferencesStore::MAX_FILE_BYTES, text, problem) != RegularFile::Status::Read)
        return EIO;
    const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; error == 0 && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(to.c_str());
    return error;
}

// The store file holds one JSON object whose members are all strings; anything else is damage.
bool Parse(const std::string& text, std::map<std::string, std::string>& out) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (auto& [key, value] : parsed.items()) {
        if (!value.is_string()) return false;
        out[key] = value.get<std::string>();
    }
    return true;
}

}  // namespace

PreferencesStore& PreferencesStore::Instance() {
    static PreferencesStore store;
    return store;
}

std::string PreferencesStore::DefaultDataDir() {
    fs::path base;
    // Relative values are ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        base = fs::path(HomeFolder()) / ".local" / "share";
    }
    fs::path dir = base / "skirmora";
    // A folder that cannot be made is reported by Open, which every start goes through.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

PreferencesStore::~PreferencesStore() { ReleaseFolder(); }

void PreferencesStore::ReleaseFolder() {
    if (folderFd >= 0) close(folderFd);  // closing drops the flock
    folderFd = -1;
}

PreferencesStore::OpenResult PreferencesStore::Open(const std::string& dir) { return Load(dir, true); }

PreferencesStore::OpenResult PreferencesStore::OpenReadOnly(const std::string& dir) {
    return Load(dir, false);
}

// Loaded here only means the folder is held and can take a new file; the caller reads the file next.
PreferencesStore::OpenResult PreferencesStore::TakeFolder() {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec && !fs::is_directory(dataDir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        problem = ec.message();
        Log::Error("preferences: cannot use the data folder " + dataDir + ": " + problem);
        return OpenResult::NoFolder;
    }
    folderFd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ReleaseFolder();
        if (error == EWOULDBLOCK) {
            problem = "in use by another running game";
            Log::Error("preferences: the data folder " + dataDir +
                       " is in use by another running game; only one game at a time may save there");
            return OpenResult::InUse;
        }
        problem = std::strerror(error);
        Log::Error("preferences: cannot use the data folder " + dataDir + ": " + problem);
        return OpenResult::NoFolder;
    }
    // A folder that cannot take the temporary file can never be saved to: found now, not at the first save.
    std::string probe = FilePath() + ".tmp-XXXXXX";
    const int probeFd = mkostemp(probe.data(), O_CLOEXEC);
    if (probeFd < 0) {
        problem = std::strerror(errno);
        ReleaseFolder();
        Log::Error("preferences: cannot write to the data folder " + dataDir + ": " + problem);
        return OpenResult::NoFolder;
    }
    close(probeFd);
    unlink(probe.c_str());
    // A save killed before its rename leaves its temporary file; it never holds the live data, and with the
    // folder held no other game can be writing one now.
    const std::string tempPrefix = std::string(FILE_NAME) + ".tmp";
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        if (entry.path().filename().string().rfind(tempPrefix, 0) == 0) fs::remove(entry.path(), ec);
    }
    return OpenResult::Loaded;
}

PreferencesStore::OpenResult PreferencesStore::Load(const std::string& dir, bool mayChangeFolder) {
    ReleaseFolder();
    values.clear();
    dataDir = dir.empty() ? "." : dir;
    readOnly = !mayChangeFolder;
    keepDamagedFile = false;
    keepCopyAs.clear();
    problem.clear();

    if (mayChangeFolder) {
        if (const OpenResult taken = TakeFolder(); taken != OpenResult::Loaded) return taken;
    } else {
        std::error_code ec;
        const auto status = fs::status(dataDir, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            problem = ec.message();
        } else if (fs::exists(status) && !fs::is_directory(status)) {
            problem = std::strerror(ENOTDIR);
        }
        if (!problem.empty()) {
            Log::Error("preferences: cannot use the data folder " + dataDir + ": " + problem);
            return OpenResult::NoFolder;
        }
    }

    const std::string path = FilePath();
    std::string text;
    switch (RegularFile::Read(path, MAX_FILE_BYTES, text, problem)) {
        case RegularFile::Status::Missing:
            problem.clear();
            return OpenResult::Missing;
        case RegularFile::Status::Failed:
            Log::Error("preferences: cannot read " + path + ": " + problem);
            // What could not be read must not be overwritten by the next save.
            keepDamagedFile = true;
            return OpenResult::Unreadable;
        case RegularFile::Status::NotRegular:
        case RegularFile::Status::TooLarge:
            break;
        case RegularFile::Status::Read:
            if (Parse(text, values)) return OpenResult::Loaded;
            values.clear();
            problem = "cannot be parsed";
            break;
    }
    if (mayChangeFolder) MoveAside(path, problem);
    return OpenResult::Damaged;
}

void PreferencesStore::MoveAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".corrupt-" + UtcStamp();
    std::error_code ec;
    // symlink_status: a dangling or looping link is still a name that is taken.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    // rename moves the name itself, so a link, FIFO or folder in the file's place is kept as it was.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("preferences: " + path + " " + why + " and cannot be moved aside (" +
                   std::strerror(errno) + "); starting empty and leaving the file untouched");
        keepDamagedFile = true;
        return;
    }
    const std::string asideName = fs::path(aside).filename().string();
    Log::Error("preferences: " + path + " " + why + "; moved it aside as " + asideName +
               " and starting empty");
    Trace::Emit("prefs_corrupt", Json{{"file", asideName}});
}

void PreferencesStore::KeepCopyBeforeNextSave(const std::string& why) {
    if (keepCopyAs.empty()) keepCopyAs = why;
}

bool PreferencesStore::KeepCopy() {
    const std::string path = FilePath();
    std::string aside = path + "." + keepCopyAs + "-" + UtcStamp();
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = path + "." + keepCopyAs + "-" + UtcStamp() + "-" + std::to_string(n);
    // A second name for the same file: the save's rename then replaces only the main name. Where the file
    // system has no hard links, a copy of the bytes does.
    int error = link(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
    if (error != 0 && error != ENOENT) error = CopyFile(path, aside);
    if (error != 0 && error != ENOENT) {
        Log::Error("preferences: cannot keep a copy of " + path + " as " +
                   fs::path(aside).filename().string() + " (" + std::strerror(error) +
                   "); not saving over a record that could not be read");
        return false;
    }
    if (fs::exists(fs::symlink_status(aside, ec))) {
        const std::string asideName = fs::path(aside).filename().string();
        Log::Error("preferences: kept the profile as it was as " + asideName +
                   " before saving over a record that could not be read");
        Trace::Emit("prefs_kept", Json{{"file", asideName}});
    }
    keepCopyAs.clear();
    return true;
}

bool PreferencesStore::Has(const std::string& key) const { return values.count(key) != 0; }

std::string PreferencesStore::Get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void PreferencesStore::Set(const std::string& key, const std::string& value) { values[key] = value; }

void PreferencesStore::Delete(const std::string& key) { values.erase(key); }

void PreferencesStore::DeleteAll() { values.clear(); }

std::string PreferencesStore::FilePath() const {
    return dataDir.empty() ? std::string() : (fs::path(dataDir) / FILE_NAME).string();
}

bool PreferencesStore::Fail(SaveStep step, int error, const std::string& tempPath, int fd) {
    if (fd >= 0) close(fd);
    const std::string path = FilePath();
    if (step == SaveStep::SyncFolder) {
        Log::Error("preferences: saved " + path + " but " + StepName(step) +
                   " failed: " + std::strerror(error));
        return false;
    }
    if (!tempPath.empty()) unlink(tempPath.c_str());
    Log::Error("preferences: cannot save " + path + " (" + StepName(step) + ": " + std::strerror(error) +
               "); the previous file is unchanged");
    return false;
}

bool PreferencesStore::Save() {
    if (dataDir.empty()) {
        Log::Error("preferences: the store was never opened; nothing saved");
        return false;
    }
    const std::string path = FilePath();
    if (readOnly) {
        Log::Error("preferences: " + path + " was opened read-only; nothing saved");
        return false;
    }
    if (folderFd < 0) {
        Log::Error("preferences: not saving into the data folder " + dataDir + ": " + problem);
        return false;
    }
    if (keepDamagedFile) {
        Log::Error("preferences: not saving over " + path + ", which could not be read or moved aside");
        return false;
    }

    // Values the game writes are ASCII; a stray invalid byte elsewhere must not stop the save.
    const std::string text =
        nlohmann::json(values).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!keepCopyAs.empty() && !KeepCopy()) return false;

    // A name of its own for every save (mkostemp), so no two writers can ever share a temporary file.
    std::string tempPath = path + ".tmp-XXXXXX";
    int error = Fault(SaveStep::OpenTemp);
    int fd = error != 0 ? -1 : mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return Fail(SaveStep::OpenTemp, error != 0 ? error : errno, "", -1);

    error = Fault(SaveStep::Write);
    for (std::size_t done = 0; error == 0 && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error != 0) return Fail(SaveStep::Write, error, tempPath, fd);

    error = Fault(SaveStep::SyncFile);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (error != 0) return Fail(SaveStep::SyncFile, error, tempPath, fd);

    error = Fault(SaveStep::Close);
    if (error != 0) return Fail(SaveStep::Close, error, tempPath, fd);
    if (close(fd) != 0) return Fail(SaveStep::Close, errno, tempPath, -1);

    error = Fault(SaveStep::Rename);
    if (error == 0 && std::rename(tempPath.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) return Fail(SaveStep::Rename, error, tempPath, -1);

    // Without this the rename itself may not survive a power cut.
    error = Fault(SaveStep::SyncFolder);
    if (error == 0) {
        int dirFd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0 || fsync(dirFd) != 0) error = errno;
        if (dirFd >= 0) close(dirFd);
    }
    if (error != 0) return Fail(SaveStep::SyncFolder, error, tempPath, -1);
    return true;
}

}  // namespace eng
