// Record splitting of table exports: quoting, line breaks inside texts, and where broken quoting is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "master/CsvReader.h"

namespace Skirmora {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Reads until Next stops returning Record. The same fields vector is passed in each time, so
// push_back has to copy it before the next call. On Error the records read so far are still
// returned, and the failed expectation prints the reader's reason.
Records ReadAll(const std::string& text) {
    CsvReader reader(text);
    Records records;
    std::vector<std::string> fields;
    CsvReader::Result result;
    while ((result = reader.Next(fields)) == CsvReader::Result::Record) records.push_back(fields);
    EXPECT_EQ(result, CsvReader::Result::End) << reader.ErrorReason();
    return records;
}

struct SplitCase {
    const char* label;
    std::string text;
    Records expected;
};

// An empty record differs from no record: a blank line between two others gives one field holding
// empty text, while an empty input gives no records at all.
TEST(CsvReaderTest, SplitsRecordsAndUnquotesFields) {
    const std::vector<SplitCase> cases = {
        {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"CRLF line ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"byte-order mark is skipped",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}}},
        {"empty fields and a trailing comma", ",x,\n", {{"", "x", ""}}},
        {"comma inside quotes", "\"Hello, world\",2\n", {{"Hello, world", "2"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
        {"line break inside quotes", "\"two\nlines\",x\ny,z\n", {{"two\nlines", "x"}, {"y", "z"}}},
        {"CRLF inside quotes becomes LF", "\"two\r\nlines\"\r\n", {{"two\nlines"}}},
        {"empty quoted field", "\"\",a\n", {{"", "a"}}},
        {"blank line in the middle is an empty record", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"blank lines at the end are not records", "a\n\n\r\n\n", {{"a"}}},
        {"empty text", "", {}},
        {"UTF-8 text passes through", "さくら,\"ドン！\"\n", {{"さくら", "ドン！"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.text), c.expected) << c.label;
    }
}

struct BrokenCase {
    const char* label;
    std::string text;
    // Counts records from 1, the first one included, so a quote left open in the record after
    // "a,b" is in row 2.
    int row;
    // The field within that record, also from 1: for 1,2,"x"y the third field is at fault.
    int column;
    std::string reason;
};

TEST(CsvReaderTest, BrokenQuotingNamesRowAndField) {
    const std::vector<BrokenCase> cases = {
        {"unclosed quote runs to the end", "a,b\n1,\"open\n2,3\n", 2, 2,
         "a quoted field has no closing quote"},
        {"quote inside an unquoted field", "a,b\nx,say \"hi\"\n", 2, 2,
         "a quote inside an unquoted field (quote the whole field and double the quote)"},
        {"text after the closing quote", "a,b,c\n1,2,\"x\"y\n", 2, 3, "text after the closing quote"},
        // The row is the record number, so a text spanning lines does not shift the rows after it.
        {"rows count records, not lines", "a\n\"1\n2\n3\"\nb\"\n", 3, 1,
         "a quote inside an unquoted field (quote the whole field and double the quote)"},
    };
    for (const auto& c : cases) {
        CsvReader reader(c.text);
        std::vector<std::string> fields;
        CsvReader::Result result;
        while ((result = reader.Next(fields)) == CsvReader::Result::Record) {
        }
        // A failure here ends the whole test, because row, column and reason are only meaningful
        // after an Error.
        ASSERT_EQ(result, CsvReader::Result::Error) << c.label;
        EXPECT_EQ(reader.Row(), c.row) << c.label;
        EXPECT_EQ(reader.ErrorColumn(), c.column) << c.label;
        EXPECT_EQ(reader.ErrorReason(), c.reason) << c.label;
    }
}

}  // namespace
}  // namespace Skirmora
