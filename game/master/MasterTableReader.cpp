// Header and cell checks shared by every master table, so each table only lists its columns.
#include "master/MasterTableReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "master/CsvReader.h"
#include "master/MasterDataError.h"

namespace Skirmora {
namespace {

using Columns = std::vector<MasterColumnRule>;

// Walks the text one code point at a time: the lead byte tells how many continuation bytes follow,
// their payload bits are gathered into cp, and cp is then checked against the range that length
// may encode. An empty string passes. ParseCell calls this before looking at the column type, so
// numeric cells are held to it too.
bool IsValidUtf8(std::string_view s) {
    // Lowest code point that needs each number of continuation bytes, indexed by `extra`. Entry 0
    // only fills the slot, since ASCII is skipped and an `extra` of 0 is rejected before the
    // lookup.
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int extra = (lead & 0xE0) == 0xC0   ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : 0;
        // An `extra` of 0 here means a stray continuation byte or an impossible lead such as 0xFF.
        // The second test rejects a sequence cut off by the end of the text, which keeps s[i + k]
        // below in range.
        if (extra == 0 || i + extra >= s.size()) return false;
        // The mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes. For 0xC3 0xA9 this
        // leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not text.
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Keeps messages to one readable line even when a cell holds a paragraph.
std::string Shown(const std::string& value) {
    constexpr std::size_t kMax = 40;
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The limit counts output bytes, but the cut waits for a byte that starts a character, so
        // a multi-byte character is not split. Exactly 40 plain bytes are shown whole, without the
        // ellipsis.
        if (out.size() >= kMax && (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80)
            return "\"" + out + "…\"";
        if (value[i] == '\n') {
            out += "\\n";
        } else if (value[i] != '\r') {
            out += value[i];
        }
    }
    return "\"" + out + "\"";
}

[[noreturn]] void Fail(const std::string& file, int row, int column, const Columns& columns,
                       const std::string& what) {
    std::string message = file + " row " + std::to_string(row) + ", column " + std::to_string(column);
    // `column` counts from 1. A surplus column lies past the list and has no name to add, so its
    // message carries the number alone.
    if (column >= 1 && column <= static_cast<int>(columns.size()))
        message += " (" + columns[column - 1].name + ")";
    throw MasterDataError(message + ": " + what, row, column);
}

void CheckHeader(const std::vector<std::string>& header, const std::string& file, const Columns& columns) {
    // Running to the longer of the two lists lets one loop catch missing, surplus and misnamed
    // columns. A normal return means header and list agree in length, names and order.
    const std::size_t count = std::max(header.size(), columns.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int column = static_cast<int>(i) + 1;
        if (i >= header.size()) {
            Fail(file, 1, column, columns,
                 "missing from the header, which ends after column " + std::to_string(header.size()));
        }
        if (i >= columns.size()) {
            Fail(file, 1, column, columns,
                 "unexpected column " + Shown(header[i]) + "; the table has " +
                     std::to_string(columns.size()) + " columns");
        }
        if (header[i] == columns[i].name) continue;
        std::string what = "the header says " + Shown(header[i]);
        // With columns id, name and a header of name, id, the failure is at column 1 and adds that
        // "name" belongs in column 2.
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (header[i] == columns[j].name) {
                what += ", which belongs in column " + std::to_string(j + 1) + " (columns out of order)";
            }
        }
        Fail(file, 1, column, columns, what);
    }
}

MasterValue ParseCell(const std::string& cell, const MasterColumnRule& rule, const std::string& file, int row,
                      int column, const Columns& columns) {
    if (!IsValidUtf8(cell)) Fail(file, row, column, columns, "the text is not valid UTF-8");
    const char* first = cell.data();
    const char* last = cell.data() + cell.size();
    switch (rule.type) {
        case MasterColumnRule::Type::Int: {
            int value = 0;
            const auto [end, ec] = std::from_chars(first, last, value);
            // Tested before the general check, which would also match this error and call a huge
            // number "not a whole number".
            if (ec == std::errc::result_out_of_range) {
                Fail(file, row, column, columns, Shown(cell) + " does not fit a 32-bit integer");
            }
            // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" fail
            // here. Comparing `end` with `last` catches "12a" and "4.5", where parsing stops early
            // without an error.
            if (ec != std::errc() || end != last || cell.empty()) {
                Fail(file, row, column, columns, Shown(cell) + " is not a whole number");
            }
            if (value < rule.minValue || value > rule.maxValue) {
                Fail(file, row, column, columns,
                     std::to_string(value) + " is outside " + std::to_string(rule.minValue) + " to " +
                         std::to_string(rule.maxValue));
            }
            return value;
        }
        case MasterColumnRule::Type::Float: {
            float value = 0.0f;
            const auto [end, ec] = std::from_chars(first, last, value);
            if (ec == std::errc::result_out_of_range) {
                Fail(file, row, column, columns, Shown(cell) + " does not fit a 32-bit float");
            }
            if (ec != std::errc() || end != last || cell.empty()) {
                Fail(file, row, column, columns, Shown(cell) + " is not a number");
            }
            // from_chars reads "inf" and "nan" without an error, so they have to be turned away
            // separately.
            if (!std::isfinite(value))
                Fail(file, row, column, columns, Shown(cell) + " is not a finite number");
            return value;
        }
        case MasterColumnRule::Type::String:
            break;
    }
    return cell;
}

}  // namespace

std::vector<std::vector<MasterValue>> MasterTableReader::Read(std::string_view text,
                                                              const std::string& fileLabel,
                                                              const Columns& columns) {
    CsvReader reader(text);
    std::vector<std::string> fields;
    // Returns true for a record and false at the end of the text. A reader error leaves through
    // Fail as an exception, so the callers need to handle only those two results.
    const auto readRecord = [&]() {
        const CsvReader::Result result = reader.Next(fields);
        if (result == CsvReader::Result::Error) {
            Fail(fileLabel, reader.Row(), reader.ErrorColumn(), columns, reader.ErrorReason());
        }
        return result == CsvReader::Result::Record;
    };

    // An empty file reads as a header without columns, so it is reported as the first missing column.
    if (!readRecord()) fields.clear();
    CheckHeader(fields, fileLabel, columns);

    std::vector<std::vector<MasterValue>> rows;
    while (readRecord()) {
        const int row = reader.Row();
        // The first absent column is the one reported: 3 fields against 5 columns name column 4.
        // Once both size checks pass, fields[i] and columns[i] can be paired by index below.
        if (fields.size() < columns.size()) {
            Fail(fileLabel, row, static_cast<int>(fields.size()) + 1, columns,
                 "missing; the row has " + std::to_string(fields.size()) + " fields, the table has " +
                     std::to_string(columns.size()) + " columns");
        }
        if (fields.size() > columns.size()) {
            Fail(fileLabel, row, static_cast<int>(columns.size()) + 1, columns,
                 "extra field " + Shown(fields[columns.size()]) + "; the table has " +
                     std::to_string(columns.size()) + " columns");
        }
        // The reference stays valid while the row is filled, because `rows` grows only with the
        // next record. If a cell fails, the exception discards the rows read so far.
        std::vector<MasterValue>& values = rows.emplace_back();
        values.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            values.push_back(
                ParseCell(fields[i], columns[i], fileLabel, row, static_cast<int>(i) + 1, columns));
        }
    }
    return rows;
}

}  // namespace Skirmora
