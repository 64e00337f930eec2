// The tools' JSON lines, read back by jsoncpp.
#include <gtest/gtest.h>

#include "cli/json_writer.h"
#include "tests/cli/cli_run.h"

namespace quillon {
namespace {

// The same text goes in as key and as value, so both ways of writing a string are checked against
// one expected reading.
TEST(JsonWriter, StringsSurviveAReaderThatIsNotOurs) {
    struct Case {
        const char* name;
        std::string text;
        std::string read;  // what a reader gets back
    };
    // The NUL case passes its length, or the string would end at the NUL. The literal "a\xFF" "b"
    // is split because the hex escape would otherwise take in the b. A stray byte is read back as
    // four characters, a backslash, x and two hex digits.
    const Case cases[] = {
        {"plain", "cam1.bhd", "cam1.bhd"},
        {"quote and backslash", "a\"b\\c", "a\"b\\c"},
        {"control characters", "tab\tnew\nline\x01\x1f", "tab\tnew\nline\x01\x1f"},
        {"NUL inside", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"Chinese", "录像.bhd", "录像.bhd"},
        {"four-byte sequence", "\xF0\x9F\x93\xB9", "\xF0\x9F\x93\xB9"},
        // Bytes that are no UTF-8 are kept, as text that names them, never replaced.
        {"stray byte", "a\xFF" "b", "a\\xffb"},
        {"GBK name", "\xD6\xD0\xCE\xC4.bhd", "\\xd6\\xd0\\xce\\xc4.bhd"},
        {"overlong NUL", "\xC0\x80", "\\xc0\\x80"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"cut short at the end", "ab\xE5\xBD", "ab\\xe5\\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonWriter json;
        json.BeginObject().Key(c.text).String(c.text).EndObject();
        // Reports are read line by line, so a raw newline inside a string would split one in two.
        EXPECT_EQ(json.Text().find('\n'), std::string::npos);
        const Json::Value value = testing::ParseJson(json.Text());
        ASSERT_TRUE(value.isObject());
        ASSERT_EQ(value.getMemberNames().size(), 1u);
        EXPECT_EQ(value.getMemberNames()[0], c.read);
        EXPECT_EQ(value[c.read].asString(), c.read);
    }
}

TEST(JsonWriter, NestedValuesAndNumbers) {
    JsonWriter json;
    json.BeginObject();
    // The large number is the highest 64-bit unsigned value, which a detour through double would
    // change.
    json.Key("list").BeginArray().Integer(-3).Unsigned(18446744073709551615u).Bool(true).BeginObject().EndObject().BeginArray().EndArray().EndArray();
    json.Key("seconds").Number(2.0 / 3, 3);
    // JSON has no infinity, so the division by zero must come out as 0.0, with the one decimal
    // asked for.
    json.Key("nothing").Number(1.0 / 0.0, 1);
    json.Key("inner").BeginObject().Key("a").String("x").Key("b").Bool(false).EndObject();
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"list":[-3,18446744073709551615,true,{},[]],"seconds":0.667,"nothing":0.0,"inner":{"a":"x","b":false}})");
    const Json::Value value = testing::ParseJson(json.Text());
    EXPECT_EQ(value["list"][1].asUInt64(), 18446744073709551615u);
    EXPECT_DOUBLE_EQ(value["seconds"].asDouble(), 0.667);
    EXPECT_FALSE(value["inner"]["b"].asBool());
}

}  // namespace
}  // namespace quillon
