// Splits spreadsheet-export text (RFC 4180: commas, double-quoted fields, doubled quotes) into records.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Skirmora {

class CsvReader {
public:
    enum class Result { Record, End, Error };

    // Skips a leading UTF-8 byte-order mark, which spreadsheet programs like to write.
    explicit CsvReader(std::string_view text);

    // Reads the next record into `fields`. Line breaks inside quotes stay in the field (CRLF becomes LF).
    // Blank lines at the very end of the text are not records.
    Result Next(std::vector<std::string>& fields);

    // Record number of the record just read or of the one that failed; the first record is row 1.
    int Row() const { return row; }
    // On Error: the 1-based field where the text broke the quoting rules, and why.
    int ErrorColumn() const { return errorColumn; }
    const std::string& ErrorReason() const { return errorReason; }

private:
    bool AtLineBreak() const;
    void SkipLineBreak();
    Result Fail(int column, std::string reason);

    std::string_view text;
    std::size_t pos = 0;
    int row = 0;
    int errorColumn = 0;
    std::string errorReason;
};

}  // namespace Skirmora
