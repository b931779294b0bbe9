// The three machine formats' lines: quoting, UTF-8 through the code page,
// bare JSON values, and the header.
#include "shell/records.h"

#include <gtest/gtest.h>

#include <string>

namespace dm {
namespace {

const Record kRecord = {{"query", "A,\"B\""},       // a comma and quotes need CSV quoting
                        {"city", "SANT\x82 \x01"},  // CP437 e-acute and a smiley
                        {"number", "7", true},
                        {"assigned", "false", true},
                        {"error", ""}};

TEST(RecordsTest, EachFormatQuotesAsItsReadersExpect) {
  struct Case {
    OutputFormat format;
    std::string header;
    std::string line;
  };
  const Case cases[] = {
      {OutputFormat::kTsv, "query\tcity\tnumber\tassigned\terror\n",
       "A,\"B\"\tSANT\xc3\xa9 \xe2\x98\xba\t7\tfalse\t\n"},
      {OutputFormat::kCsv, "query,city,number,assigned,error\r\n",
       "\"A,\"\"B\"\"\",SANT\xc3\xa9 \xe2\x98\xba,7,false,\r\n"},
      {OutputFormat::kJson, "",
       "{\"query\":\"A,\\\"B\\\"\",\"city\":\"SANT\xc3\xa9 \xe2\x98\xba\",\"number\":7,"
       "\"assigned\":false,\"error\":\"\"}\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeaderLine(c.format, kRecord), c.header);
    EXPECT_EQ(RecordLine(c.format, kRecord), c.line);
  }
}

TEST(RecordsTest, JsonEscapesABackslash) {
  EXPECT_EQ(RecordLine(OutputFormat::kJson, {{"q", "\\"}}), "{\"q\":\"\\\\\"}\n");
}

}  // namespace
}  // namespace dm
