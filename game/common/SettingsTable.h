// The one reader of settings files: each tunable is a row of key, type, default and accepted range.
#pragma once
#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/ContentJson.h"

namespace Skirmora {

class SettingsTable {
public:
    using Json = ContentJson::Json;

    // Accepted numbers: [min, max], either end open when asked.
    struct Range {
        float min = -FLT_MAX;
        float max = FLT_MAX;
        bool minOpen = false;
        bool maxOpen = false;

        static Range Any() { return {}; }
        static Range AtLeast(float low) { return {low, FLT_MAX, false, false}; }
        static Range Above(float low) { return {low, FLT_MAX, true, false}; }
        bool Contains(float v) const;
        std::string Describe() const;
    };

    // One tunable. `key` is a path below the document ("titleView/priority" is the member "priority" of
    // the object "titleView"); the row writes into its target. A row without a default must be in the
    // file; one with a default takes it when the key is left out. Rows built without a default keep the
    // target's own value when the key is left out.
    class Row {
    public:
        Row(std::string key, float& target, float defaultValue, Range range = Range::Any());
        Row(std::string key, float& target, Range range = Range::Any());
        Row(std::string key, int& target, int defaultValue, int min, int max);
        Row(std::string key, int& target, int min, int max);
        Row(std::string key, bool& target);
        Row(std::string key, eng::Vec3& target, eng::Vec3 defaultValue);
        Row(std::string key, eng::Vec3& target);
        Row(std::string key, eng::Color& target);
        Row(std::string key, std::string& target);
        // Two numbers written [min, max].
        static Row Pair(std::string key, float& min, float& max);
        // A list of colours that must be given.
        static Row RequiredColours(std::string key, std::vector<eng::Color>& target);
        // A value the caller reads itself (a nested list, a record of its own); `read` throws through
        // ContentJson::Fail naming the pointer it is given.
        static Row Custom(std::string key, std::function<void(const Json&, const std::string&)> read,
                          bool required);
        // One of the named values.
        template <class E>
        static Row Choice(std::string key, E& target, std::vector<std::pair<const char*, E>> names);

        const std::string& Key() const { return key; }

    private:
        friend class SettingsTable;
        Row(std::string k, std::function<void(const Json&, const std::string&)> r, std::function<void()> d,
            bool req)
            : key(std::move(k)), read(std::move(r)), applyDefault(std::move(d)), required(req) {}

        std::string key;
        // Checks the value (at the JSON pointer given) and writes it; throws naming the pointer.
        std::function<void(const Json&, const std::string&)> read;
        std::function<void()> applyDefault;
        bool required = false;
    };

    // Writes every row's default into its target.
    static void ApplyDefaults(const std::vector<Row>& rows);

    // Reads the object `object` (found at JSON pointer `path`) into the rows' targets: every member must
    // be a row's key or lead to one, every row without a default must be there. Throws
    // std::runtime_error("<pointer>: <what>") on the first problem, with targets partly written; read into
    // a copy and keep it on success.
    static void ReadObject(const Json& object, const std::string& path, const std::vector<Row>& rows);

    // A whole settings file's text; false with `error` set ("<pointer>: <what>", or the syntax error's
    // line and column) on the first problem.
    static bool ReadText(const std::string& text, const std::vector<Row>& rows, std::string& error);

    // Reads assets/<relativePath> into a fresh `Settings` (its constructor sets the defaults, its
    // Rows() binds the table to it). On any problem one error line says "<owner>: assets/<path>: <what>;
    // <fallback>" and the defaults are returned.
    template <class Settings>
    static Settings Load(const std::string& relativePath, const std::string& owner,
                         const std::string& fallback) {
        Settings read;
        std::string error;
        if (!LoadInto(relativePath, read.Rows(), error)) {
            ReportFailure(owner, error, fallback);
            return Settings();
        }
        return read;
    }

private:
    static bool LoadInto(const std::string& relativePath, const std::vector<Row>& rows, std::string& error);
    static void ReportFailure(const std::string& owner, const std::string& error,
                              const std::string& fallback);
};

template <class E>
SettingsTable::Row SettingsTable::Row::Choice(std::string key, E& target,
                                              std::vector<std::pair<const char*, E>> names) {
    auto read = [&target, names](const Json& value, const std::string& path) {
        if (value.is_string())
            for (const auto& [name, choice] : names)
                if (value.get<std::string>() == name) {
                    target = choice;
                    return;
                }
        std::string list;
        for (const auto& entry : names) list += (list.empty() ? "" : ", ") + std::string(entry.first);
        ContentJson::Fail(path, "expected one of " + list);
    };
    return Row(
        std::move(key), read, [] {}, false);
}

}  // namespace Skirmora
