// Loads and atomically saves the preferences file; a crash mid-save leaves the old or the new file whole.
#include "engine/core/storage/PreferencesStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/base/JsonReader.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"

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

// The store file holds one JSON object whose members are all strings; anything else is damage.
bool Parse(const std::string& text, std::map<std::string, std::string>& out) {
    nlohmann::json parsed;
    std::string error;
    if (!JsonReader::TryParseUnordered(text, parsed, error) || !parsed.is_object()) return false;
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
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("preferences: cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

PreferencesStore::OpenResult PreferencesStore::Open(const std::string& dir) { return Load(dir, true); }

PreferencesStore::OpenResult PreferencesStore::OpenReadOnly(const std::string& dir) {
    return Load(dir, false);
}

PreferencesStore::OpenResult PreferencesStore::Load(const std::string& dir, bool mayChangeFolder) {
    values.clear();
    dataDir = dir.empty() ? "." : dir;
    readOnly = !mayChangeFolder;
    keepDamagedFile = false;

    std::error_code ec;
    if (mayChangeFolder) {
        fs::create_directories(dataDir, ec);
        if (ec) {
            Log::Error("preferences: cannot create the data folder " + dataDir + ": " + ec.message());
            return OpenResult::Unreadable;
        }
        // A save killed before its rename leaves its temporary file; it never holds the live data.
        fs::remove(FilePath() + ".tmp", ec);
    }

    const std::string path = FilePath();
    if (!fs::exists(path, ec)) return ec ? OpenResult::Unreadable : OpenResult::Missing;

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::Error("preferences: cannot read " + path + ": " + std::strerror(errno));
        // What could not be read must not be overwritten by the next save.
        keepDamagedFile = true;
        return OpenResult::Unreadable;
    }
    if (!Parse(text.str(), values)) {
        values.clear();
        if (mayChangeFolder) MoveAside(path);
        return OpenResult::Damaged;
    }
    return OpenResult::Loaded;
}

void PreferencesStore::MoveAside(const std::string& path) {
    std::string aside = path + ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("preferences: cannot parse " + path + " and cannot move it aside (" +
                   std::strerror(errno) + "); starting empty and leaving the file untouched");
        keepDamagedFile = true;
        return;
    }
    const std::string asideName = fs::path(aside).filename().string();
    Log::Error("preferences: cannot parse " + path + "; moved it aside as " + asideName +
               " and starting empty");
    Trace::Emit("prefs_corrupt", Json{{"file", asideName}});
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
    unlink(tempPath.c_str());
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
    if (keepDamagedFile) {
        Log::Error("preferences: not saving over " + path + ", which could not be read or moved aside");
        return false;
    }

    // Values the game writes are ASCII; a stray invalid byte elsewhere must not stop the save.
    const std::string text =
        nlohmann::json(values).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string tempPath = path + ".tmp";

    int error = Fault(SaveStep::OpenTemp);
    int fd = error != 0 ? -1 : open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(SaveStep::OpenTemp, error != 0 ? error : errno, tempPath, -1);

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
