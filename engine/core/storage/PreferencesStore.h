// The persistent key-value store of strings kept in one file of the data folder; saves are atomic.
#pragma once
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
        Unreadable,  // the file or the folder could not be read or made
    };

    // Called before each save step; returning an errno value fails that step as the system would.
    // Tests use it to stop a save part-way; the game never sets it.
    using FaultHook = std::function<int(SaveStep step)>;

    static constexpr const char* FILE_NAME = "preferences.json";

    // The store the game uses; the app opens it at start with the data folder.
    static PreferencesStore& Instance();

    // $XDG_DATA_HOME/skirmora, else ~/.local/share/skirmora; the folder is created when missing.
    static std::string DefaultDataDir();

    // Reads the store from `dataDir` (created when missing), replacing what is in memory.
    // A file that cannot be parsed is moved aside as "<file>.corrupt-<timestamp>" and the store starts empty.
    OpenResult Open(const std::string& dataDir);
    // Reads the store without changing anything in the folder; Save then refuses. For inspecting a profile.
    OpenResult OpenReadOnly(const std::string& dataDir);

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
    void MoveAside(const std::string& path);
    bool Fail(SaveStep step, int error, const std::string& tempPath, int fd);
    int Fault(SaveStep step) const { return faultHook ? faultHook(step) : 0; }

    std::map<std::string, std::string> values;
    std::string dataDir;
    bool readOnly = false;
    // Set when a damaged file could not be moved aside: saving over it would lose it.
    bool keepDamagedFile = false;
    FaultHook faultHook;
};

}  // namespace eng
