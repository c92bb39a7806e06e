// Table-driven reads of settings objects: unknown keys, wrong types and values out of range are named.
#include "common/SettingsTable.h"

#include <algorithm>
#include <sstream>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"

namespace Skirmora {
namespace {

// Reads JSON settings into variables bound by a list of rows. LoadInto fetches the file's text,
// ReadText parses it, and ReadObject first checks the document's member names against the rows,
// then lets each row read its value or apply its default. Problems travel as exceptions from the
// row readers and checks up to ReadText, which turns them into an error string. Rows hold
// references to their targets, so the settings object must stay in place while its rows are in
// use.
std::string NumberText(float v) {
    std::ostringstream out;
    // Default stream precision gives six significant digits, so 0.1f reads "0.1" in messages.
    out << v;
    return out.str();
}

float RangedNumber(const ContentJson::Json& value, const std::string& path,
                   const SettingsTable::Range& range) {
    const float v = ContentJson::Number(value, path);
    // With the range [0, 1], a 3 in the file is reported as "3 is out of range, expected at least
    // 0 and at most 1".
    if (!range.Contains(v))
        ContentJson::Fail(path, value.dump() + " is out of range, expected " + range.Describe());
    return v;
}

// The member names along a row's key.
std::vector<std::string> Segments(const std::string& key) {
    // "titleView/priority" gives two parts; a key without a slash gives itself as the only part.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(key.substr(start, slash - start));
    parts.push_back(key.substr(start));
    return parts;
}

// The added slash keeps a partial name from matching: "title" is no group just because
// "titleView/priority" is a row, but "titleView" is.
bool IsGroup(const std::vector<SettingsTable::Row>& rows, const std::string& relative) {
    return std::any_of(rows.begin(), rows.end(), [&](const SettingsTable::Row& row) {
        return row.Key().rfind(relative + "/", 0) == 0;
    });
}

bool IsRow(const std::vector<SettingsTable::Row>& rows, const std::string& relative) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const SettingsTable::Row& row) { return row.Key() == relative; });
}

// Every member of `object` must be a row or a group of rows: a misspelt key would otherwise leave its
// value at the default without a word.
void CheckMembers(const ContentJson::Json& object, const std::string& path, const std::string& relative,
                  const std::vector<SettingsTable::Row>& rows) {
    // Also catches a group written as a plain value, such as "titleView": 5, because the recursion
    // below lands here.
    if (!object.is_object()) ContentJson::Fail(path, "expected an object");
    for (const auto& [key, value] : object.items()) {
        // `relative` is matched against row keys, while `path` is only for messages; they differ
        // when the object read is itself nested in a document.
        const std::string child = relative.empty() ? key : relative + "/" + key;
        // Whatever lies inside a row's own value is left for that row's `read` to check.
        if (IsRow(rows, child)) continue;
        if (!IsGroup(rows, child)) ContentJson::Fail(path, "unknown key \"" + key + "\"");
        CheckMembers(value, path + "/" + key, child, rows);
    }
}

}  // namespace

bool SettingsTable::Range::Contains(float v) const {
    // NaN fails every comparison, so it lies in no range, not even Any().
    return (minOpen ? v > min : v >= min) && (maxOpen ? v < max : v <= max);
}

std::string SettingsTable::Range::Describe() const {
    // An end still at its FLT_MAX limit counts as unbounded and is left out of the text.
    const bool low = min > -FLT_MAX, high = max < FLT_MAX;
    const std::string from = (minOpen ? "more than " : "at least ") + NumberText(min);
    const std::string to = (maxOpen ? "less than " : "at most ") + NumberText(max);
    if (low && high) return from + " and " + to;
    if (low) return from;
    if (high) return to;
    return "a number";
}

// The default is written as given, without a check against `range`.
SettingsTable::Row::Row(std::string k, float& target, float defaultValue, Range range)
    : Row(
          std::move(k),
          [&target, range](const Json& v, const std::string& p) { target = RangedNumber(v, p, range); },
          [&target, defaultValue] { target = defaultValue; }, false) {}

SettingsTable::Row::Row(std::string k, float& target, Range range)
    : Row(
          std::move(k),
          [&target, range](const Json& v, const std::string& p) { target = RangedNumber(v, p, range); },
          [] {}, false) {}

// Three numbers after the target mean default, min, max; two mean min, max with no default.
SettingsTable::Row::Row(std::string k, int& target, int defaultValue, int min, int max)
    : Row(
          std::move(k),
          [&target, min, max](const Json& v, const std::string& p) {
              target = ContentJson::Integer(v, p, min, max);
          },
          [&target, defaultValue] { target = defaultValue; }, false) {}

SettingsTable::Row::Row(std::string k, int& target, int min, int max)
    : Row(
          std::move(k),
          [&target, min, max](const Json& v, const std::string& p) {
              target = ContentJson::Integer(v, p, min, max);
          },
          [] {}, false) {}

SettingsTable::Row::Row(std::string k, bool& target)
    : Row(
          std::move(k), [&target](const Json& v, const std::string& p) { target = ContentJson::Bool(v, p); },
          [] {}, false) {}

SettingsTable::Row::Row(std::string k, eng::Vec3& target, eng::Vec3 defaultValue)
    : Row(
          std::move(k), [&target](const Json& v, const std::string& p) { target = ContentJson::Vec3(v, p); },
          [&target, defaultValue] { target = defaultValue; }, false) {}

SettingsTable::Row::Row(std::string k, eng::Vec3& target)
    : Row(
          std::move(k), [&target](const Json& v, const std::string& p) { target = ContentJson::Vec3(v, p); },
          [] {}, false) {}

SettingsTable::Row::Row(std::string k, eng::Color& target)
    : Row(
          std::move(k),
          [&target](const Json& v, const std::string& p) { target = ContentJson::Colour(v, p); }, [] {},
          false) {}

SettingsTable::Row::Row(std::string k, std::string& target)
    : Row(
          std::move(k),
          [&target](const Json& v, const std::string& p) { target = ContentJson::String(v, p); }, [] {},
          false) {}

// `min` is written before the second number is read, so a bad second entry leaves `min` already
// changed.
SettingsTable::Row SettingsTable::Row::Pair(std::string key, float& min, float& max) {
    auto read = [&min, &max](const Json& v, const std::string& p) {
        if (!v.is_array() || v.size() != 2) ContentJson::Fail(p, "expected [min, max]");
        min = ContentJson::Number(v[0], p + "/0");
        max = ContentJson::Number(v[1], p + "/1");
    };
    return Row(
        std::move(key), read, [] {}, false);
}

SettingsTable::Row SettingsTable::Row::RequiredColours(std::string key, std::vector<eng::Color>& target) {
    auto read = [&target](const Json& value, const std::string& path) {
        if (!value.is_array()) ContentJson::Fail(path, "expected an array of colours");
        // Collected aside first, so a bad colour part way through leaves `target` as it was.
        std::vector<eng::Color> colours;
        for (std::size_t i = 0; i < value.size(); ++i)
            colours.push_back(ContentJson::Colour(value[i], path + "/" + std::to_string(i)));
        target = std::move(colours);
    };
    return Row(
        std::move(key), read, [] {}, true);
}

// There is no default even when `required` is false: a missing key then leaves the caller's data
// untouched.
SettingsTable::Row SettingsTable::Row::Custom(std::string key,
                                              std::function<void(const Json&, const std::string&)> read,
                                              bool required) {
    return Row(
        std::move(key), std::move(read), [] {}, required);
}

// Rows built without a default do nothing here, so their targets keep the values they were
// initialised with.
void SettingsTable::ApplyDefaults(const std::vector<Row>& rows) {
    for (const Row& row : rows) row.applyDefault();
}

void SettingsTable::ReadObject(const Json& object, const std::string& path, const std::vector<Row>& rows) {
    // Runs before any row writes, so an unknown key is reported with all targets still untouched.
    CheckMembers(object, path, "", rows);
    for (const Row& row : rows) {
        const Json* value = &object;
        std::string at = path;
        for (const std::string& segment : Segments(row.key)) {
            auto it = value->find(segment);
            if (it == value->end()) {
                // `at` names the deepest object that was found, so the message points to where the
                // member should be added.
                if (row.required) ContentJson::Fail(at, "missing \"" + segment + "\"");
                value = nullptr;
                break;
            }
            // Steps down by pointer into the document, so nothing is copied and `object` must
            // outlive the loop.
            value = &*it;
            at += "/" + segment;
        }
        if (value)
            row.read(*value, at);
        else
            row.applyDefault();
    }
}

// Rows read before the failing one have already written their targets, so a false result means the
// bound object should be discarded, as Load does.
bool SettingsTable::ReadText(const std::string& text, const std::vector<Row>& rows, std::string& error) {
    try {
        ReadObject(ContentJson::Parse(text), "", rows);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool SettingsTable::LoadInto(const std::string& relativePath, const std::vector<Row>& rows,
                             std::string& error) {
    std::string text;
    // A failed file read passes its error on as it stands; only parse and content errors get the
    // path prefix below.
    if (!eng::AssetPaths::ReadText(relativePath, text, error)) return false;
    if (ReadText(text, rows, error)) return true;
    error = "assets/" + relativePath + ": " + error;
    return false;
}

void SettingsTable::ReportFailure(const std::string& owner, const std::string& error,
                                  const std::string& fallback) {
    // A trailingRate of 2 logs "SwipeManager: assets/config/Swipe.json: /trailingRate: 2 is out of
    // range, expected more than 0 and at most 1; swiping uses its default settings".
    eng::Log::Error(owner + ": " + error + "; " + fallback);
}

}  // namespace Skirmora
