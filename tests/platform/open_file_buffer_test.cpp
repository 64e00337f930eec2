#include "platform/open_file_buffer.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using namespace std::string_literals;

TEST(OpenFileFilterList, IsTextPatternAndTheListsEnd) {
    OpenFileRequest request;
    request.filterText = u"BHD文件(*.bhd)";
    request.filterPattern = u"*.bhd";
    EXPECT_EQ(OpenFileFilterList(request), u"BHD文件(*.bhd)\0*.bhd\0\0"s);
}

// What the dialog leaves in its buffer: the answer, then whatever the rest of the buffer held.
TEST(ReadOpenFileBuffer, TakesTheAnswerTheDialogLaidOut) {
    struct Case {
        const char* what;
        std::u16string buffer;
        std::size_t fileOffset;
        std::optional<std::u16string> answer;
    };
    const Case cases[] = {
        {"one file", u"C:\\录像 2026\\a.bhd\0\0\0\0"s, 10, u"C:\\录像 2026\\a.bhd\0"s},
        {"one file, the buffer filled to its last unit", u"D:\\b.bhd\0"s, 3, u"D:\\b.bhd\0"s},
        {"several files", u"C:\\录像 2026\0a.bhd\0b c.bhd\0\0\0junk"s, 11, u"C:\\录像 2026\0a.bhd\0b c.bhd\0\0"s},
        {"several files in a root", u"C:\\\0a.bhd\0b.bhd\0\0"s, 4, u"C:\\\0a.bhd\0b.bhd\0\0"s},
        {"one file without its zero", u"C:\\a.bhd"s, 3, std::nullopt},
        {"several files without the closing zero", u"C:\\x\0a.bhd\0b.bhd"s + u'\0', 5, std::nullopt},
        {"an offset at the start", u"a.bhd\0\0"s, 0, std::nullopt},
        {"an offset past the buffer", u"C:\\a.bhd\0"s, 12, std::nullopt},
        {"an offset at a zero", u"C:\\x\0\0"s, 5, std::nullopt},
        {"an offset that is not after the folder", u"C:\\x\0a.bhd\0b.bhd\0\0"s, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = ReadOpenFileBuffer(c.buffer, c.fileOffset);
        ASSERT_EQ(answer.has_value(), c.answer.has_value());
        if (!answer) continue;
        EXPECT_EQ(answer->buffer, *c.answer);
        EXPECT_EQ(answer->fileOffset, c.fileOffset);
    }
}

// The answer the other platforms lay out reads back the same.
TEST(ReadOpenFileBuffer, ReadsWhatLayOutOpenFileAnswerWrites) {
    const std::vector<std::vector<std::u16string>> choices = {
        {u"C:\\录像 2026\\a.bhd"}, {u"C:\\录像 2026\\a.bhd", u"C:\\录像 2026\\b.bhd"}, {u"/home/u/x.bhd", u"/home/u/y.bhd"}};
    for (const auto& paths : choices) {
        const auto laidOut = LayOutOpenFileAnswer(paths, 1024);
        ASSERT_TRUE(laidOut);
        std::u16string buffer = laidOut->buffer;
        buffer.resize(1024, u'\0');
        const auto read = ReadOpenFileBuffer(buffer, laidOut->fileOffset);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->buffer, laidOut->buffer);
        EXPECT_EQ(read->fileOffset, laidOut->fileOffset);
    }
}

}  // namespace
}  // namespace quillon
