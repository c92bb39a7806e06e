// The persistent key-value store of strings kept in one file of the data folder; saves are atomic.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace eng {

class PreferencesStore {
public:
    // The steps of a save, in order; the fault hook can fail any of them.
    enum class SaveStep { OpenTemp, Write, SyncFile, Close, Rename, SyncFolder };

    enum class OpenResult {
        Loaded,      // the file was read
        Missing,     // no file yet: a first run
        Damaged,     // the file could not be parsed (Open moves it aside)
        Unreadable,  // the file could not be read (Save then refuses to replace it)
        NoFolder,    // the data folder cannot be made, is not a folder or cannot be written to
        InUse,       // another running game holds the data folder; nothing was read
    };

    // Called before each save step; returning an errno value fails that step as the system would.
    // Tests use it to stop a save part-way; the game never sets it.
    using FaultHook = std::function<int(SaveStep step)>;

    static constexpr const char* FILE_NAME = "preferences.json";

    // The store the game uses; the app opens it at start with the data folder.
    static PreferencesStore& Instance();

    // $XDG_DATA_HOME/skirmora, else ~/.local/share/skirmora; the folder is created when missing.
    static std::string DefaultDataDir();

    // The largest store file that is read; a profile is a few kilobytes, so anything this big is damage.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    PreferencesStore() = default;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;
    ~PreferencesStore();

    // Reads the store from `dataDir` (created when missing), replacing what is in memory, and holds the
    // folder for this process until the store is opened again or destroyed: a second game on the same
    // folder gets InUse. The folder must take a new file, or the result is NoFolder. A file that cannot
    // be parsed, is not a regular file or is far too large is moved aside as "<file>.corrupt-<timestamp>"
    // and the store starts empty. Every result but Loaded and Missing logs one line with the cause.
    OpenResult Open(const std::string& dataDir);
    // Reads the store without changing anything in the folder or holding it; Save then refuses.
    // For inspecting a profile, also while a game is running on it.
    OpenResult OpenReadOnly(const std::string& dataDir);
    // Why the last Open failed or what it moved aside, in a few words; empty after Loaded or Missing.
    const std::string& Problem() const { return problem; }

    // Asks that the file as it is on disk now be kept as "<file>.<why>-<timestamp>" before the next save
    // replaces it: a record that could not be read is then still there to be recovered. Once per Open.
    void KeepCopyBeforeNextSave(const std::string& why);

    bool Has(const std::string& key) const;
    // The value under `key`, or `fallback` when there is none.
    std::string Get(const std::string& key, const std::string& fallback = "") const;
    // Set, Delete and DeleteAll change memory only; Save makes them durable.
    void Set(const std::string& key, const std::string& value);
    void Delete(const std::string& key);
    void DeleteAll();

    // Writes the whole store durably (temporary file, sync, rename, sync of the folder).
    // On failure the previous file is left as it was, one error line names the file, and memory keeps
    // the unsaved values.
    bool Save();

    const std::map<std::string, std::string>& Values() const { return values; }
    // Empty until Open has been called.
    std::string FilePath() const;
    void SetFaultHook(FaultHook hook) { faultHook = std::move(hook); }

private:
    OpenResult Load(const std::string& dataDir, bool mayChangeFolder);
    OpenResult TakeFolder();
    void MoveAside(const std::string& path, const std::string& why);
    bool KeepCopy();
    void ReleaseFolder();
    bool Fail(SaveStep step, int error, const std::string& tempPath, int fd);
    int Fault(SaveStep step) const { return faultHook ? faultHook(step) : 0; }

    std::map<std::string, std::string> values;
    std::string dataDir;
    bool readOnly = false;
    // Set when a damaged file could not be moved aside: saving over it would lose it.
    bool keepDamagedFile = false;
    // The reason given to KeepCopyBeforeNextSave, until the copy is made.
    std::string keepCopyAs;
    std::string problem;
    // The open data folder, locked with flock for as long as this store uses it; -1 when none is held.
    int folderFd = -1;
    FaultHook faultHook;
};

}  // namespace eng
