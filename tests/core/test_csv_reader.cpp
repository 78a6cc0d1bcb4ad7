// RFC 4180 reading: quoting, line ends, faults with their line numbers.
#include <gtest/gtest.h>

#include "core/csv_reader.h"

namespace {

using nimlet::CsvTable;
using nimlet::ParseCsv;
using Rows = std::vector<std::vector<std::string>>;

// Checks the CSV parser at two levels: ParseCsv, which turns a text into records with an ok flag
// and a fault line, and CsvTable, which sets the first record apart as a header. FieldsOf drops
// the line numbers from a result, so a whole input can be compared as nested lists of strings. The
// good inputs, the faults and the integer and quoting helpers have tests of their own.
Rows FieldsOf(const nimlet::CsvParseResult& r) {
  Rows rows;
  for (const auto& rec : r.records) rows.push_back(rec.fields);
  return rows;
}

TEST(CsvReader, ReadsQuotedAndPlainFields) {
  struct Case {
    const char* name;
    std::string text;
    Rows expected;
  };
  const Case cases[] = {
      {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"byte-order mark", "\xEF\xBB\xBFid,x\n0,y\n", {{"id", "x"}, {"0", "y"}}},
      {"empty fields", ",,\n", {{"", "", ""}}},
      {"trailing comma at the end", "a,", {{"a", ""}}},
      {"comma inside quotes", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"line break inside quotes", "\"one\ntwo\",x\n", {{"one\ntwo", "x"}}},
      {"CR LF inside quotes becomes LF", "\"one\r\ntwo\",x\r\n", {{"one\ntwo", "x"}}},
      {"empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"blank lines carry no record", "a\n\n\nb\r\n\r\n", {{"a"}, {"b"}}},
      {"CJK text", "ころまる,圓滾仔\n", {{"ころまる", "圓滾仔"}}},
  };
  for (const Case& c : cases) {
    // A comma always opens one more field, so "a," gives two fields, while a final line end adds
    // no record.
    auto r = ParseCsv(c.text);
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(FieldsOf(r), c.expected) << c.name;
  }
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn) {
  auto r = ParseCsv("h\n\"two\nlines\"\nnext\n\nlast\n");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.records.size(), 4u);
  EXPECT_EQ(r.records[1].line, 2);
  EXPECT_EQ(r.records[2].line, 4);
  EXPECT_EQ(r.records[3].line, 6);
}

TEST(CsvReader, FaultsStopWithTheirLineAndKeepEarlierRecords) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    size_t kept;
  };
  const Case cases[] = {
      {"unterminated quote", "a,b\n1,\"open\n2,3\n", 2, 1},
      {"quote inside an unquoted field", "a,b\nx\"y,2\n", 2, 1},
      {"text after a closing quote", "a,b\n\"x\"y,2\n", 2, 1},
  };
  for (const Case& c : cases) {
    auto r = ParseCsv(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.errorLine, c.line) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    EXPECT_EQ(r.records.size(), c.kept) << c.name;
  }
}

TEST(CsvReader, TableSplitsHeaderAndFindsColumns) {
  CsvTable t = CsvTable::Parse("ID,nameJa,nameEn\n0,あ,A\n1,い,B\n");
  EXPECT_TRUE(t.Ok());
  EXPECT_EQ(t.Column("nameEn"), 2);
  // Column names match by exact case, and -1 stands for a column that is not there.
  EXPECT_EQ(t.Column("nameen"), -1);
  ASSERT_EQ(t.Rows().size(), 2u);
  EXPECT_EQ(t.Rows()[1].fields[1], "い");
  EXPECT_TRUE(CsvTable::Parse("").Header().empty());
  EXPECT_FALSE(CsvTable::Parse("a\n\"x\n").Ok());
}

TEST(CsvReader, IntegersAreStrict) {
  EXPECT_EQ(nimlet::ParseInt32("0"), 0);
  EXPECT_EQ(nimlet::ParseInt32("-45"), -45);
  EXPECT_EQ(nimlet::ParseInt32("2147483647"), 2147483647);
  // 2147483648 is one above the int32 maximum and must be refused, not wrapped.
  for (const char* bad : {"", " 1", "1 ", "+1", "1.5", "12a", "2147483648", "0x10"})
    EXPECT_FALSE(nimlet::ParseInt32(bad).has_value()) << bad;
}

TEST(CsvReader, QuoteRoundTrips) {
  for (const std::string field : {"plain", "a,b", "say \"hi\"", "two\nlines", " padded", ""}) {
    // The second field keeps the line from being blank. An empty field written without quotes
    // would otherwise leave only a line end, which yields no record for records[0] to read.
    auto r = ParseCsv(nimlet::CsvQuote(field) + ",end\n");
    ASSERT_TRUE(r.ok) << field;
    EXPECT_EQ(r.records[0].fields[0], field);
  }
}

}  // namespace
