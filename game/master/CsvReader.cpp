// RFC 4180 record splitting, one record per call so the first problem in the file is the one reported.
#include "master/CsvReader.h"

namespace Skirmora {

// Walks the text once with a single cursor, pos, which a successful Next leaves at the start of
// the following record. Next gathers one record's fields, and a broken quote ends it through Fail,
// which keeps the column and reason for the caller. The text is only viewed, not copied, so its
// buffer must outlive the reader.
CsvReader::CsvReader(std::string_view csv) : text(csv) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
}

bool CsvReader::AtLineBreak() const { return pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'); }

void CsvReader::SkipLineBreak() {
    // CRLF counts as one break; skipping just the CR would leave the LF to be read as an extra
    // record with one empty field.
    if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') {
        pos += 2;
    } else if (AtLineBreak()) {
        ++pos;
    }
}

CsvReader::Result CsvReader::Fail(int column, std::string reason) {
    errorColumn = column;
    errorReason = std::move(reason);
    return Result::Error;
}

CsvReader::Result CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    // Editors often leave an extra empty line after the last row; it is not an empty record.
    if (text.find_first_not_of("\r\n", pos) == std::string_view::npos) {
        pos = text.size();
        return Result::End;
    }
    // A blank line between records gets here too and counts as a row with one empty field.
    ++row;
    while (true) {
        const int column = static_cast<int>(fields.size()) + 1;
        std::string field;
        if (pos < text.size() && text[pos] == '"') {
            ++pos;
            while (true) {
                if (pos >= text.size()) return Fail(column, "a quoted field has no closing quote");
                const char c = text[pos];
                if (c == '"') {
                    // Two quotes in a row stand for one literal quote, so "a""b" reads as a"b; a
                    // single one closes the field.
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                    field += '\n';
                    pos += 2;
                    continue;
                }
                field += c;
                ++pos;
            }
            if (pos < text.size() && text[pos] != ',' && !AtLineBreak()) {
                return Fail(column, "text after the closing quote");
            }
        } else {
            while (pos < text.size() && text[pos] != ',' && !AtLineBreak()) {
                if (text[pos] == '"') {
                    return Fail(
                        column,
                        "a quote inside an unquoted field (quote the whole field and double the quote)");
                }
                field += text[pos];
                ++pos;
            }
        }
        fields.push_back(std::move(field));
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            // A comma promises another field: a,b, gives three fields, the last one empty.
            continue;
        }
        SkipLineBreak();
        return Result::Record;
    }
}

}  // namespace Skirmora
