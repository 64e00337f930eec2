// Dialog implementations lay out their chosen paths as the Windows dialog
// would; the job list must read back exactly those paths.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "ui/jobs/chosen_paths.h"

namespace quillon {
namespace {

using namespace std::string_literals;

TEST(OpenFileAnswer, ChosenPathsLaidOutAndReadBackAreTheSame) {
    struct Case {
        std::vector<std::u16string> paths;
        std::u16string buffer;
        std::size_t fileOffset;
    };
    // The s suffix keeps the embedded NULs; a plain literal would be cut at the first one. One
    // path is stored whole and its offset points past the last separator. Several paths become
    // folder, NUL, names, and an extra NUL, so "D:\rec" (6 units) puts the first name at 7. A root
    // keeps its separator: "D:\" is 3 units, giving 4.
    const Case cases[] = {
        {{u"D:\\rec\\a.bhd"}, u"D:\\rec\\a.bhd\0"s, 7},
        {{u"D:\\a.bhd", u"D:\\b.bhd"}, u"D:\\\0a.bhd\0b.bhd\0\0"s, 4},
        {{u"D:\\rec\\a.bhd", u"D:\\rec\\b.bhd"}, u"D:\\rec\0a.bhd\0b.bhd\0\0"s, 7},
        {{u"/home/u/a.bhd", u"/home/u/b c.bhd"}, u"/home/u\0a.bhd\0b c.bhd\0\0"s, 8},
        {{u"/a.bhd", u"/b.bhd"}, u"/\0a.bhd\0b.bhd\0\0"s, 2},
        {{u"/a.bhd"}, u"/a.bhd\0"s, 1},
    };
    for (const Case& c : cases) {
        const auto answer = LayOutOpenFileAnswer(c.paths, 20800);
        ASSERT_TRUE(answer) << "case with offset " << c.fileOffset;
        EXPECT_EQ(answer->buffer, c.buffer);
        EXPECT_EQ(answer->fileOffset, c.fileOffset);
        EXPECT_EQ(ChosenPaths(*answer), c.paths);
    }
}

TEST(OpenFileAnswer, NothingWhenThePathsCannotBeLaidOut) {
    const std::vector<std::u16string> two{u"D:\\rec\\a.bhd", u"D:\\rec\\b.bhd"};  // needs 20 units
    struct Case {
        const char* what;
        std::vector<std::u16string> paths;
        std::size_t bufferUnits;
    };
    // For the two paths the sum is 6+1 for the folder, 5+1 for each name and 1 closing NUL, 20 in
    // all. The single path is 8 units plus its NUL, so 8 fails.
    const Case cases[] = {
        {"nothing chosen", {}, 100},
        {"two folders", {u"D:\\rec\\a.bhd", u"D:\\old\\b.bhd"}, 100},
        {"a folder and its subfolder", {u"D:\\rec\\a.bhd", u"D:\\rec\\x\\b.bhd"}, 100},
        {"no folder", {u"a.bhd"}, 100},
        {"a folder instead of a file", {u"D:\\rec\\"}, 100},
        {"one unit short", two, 19},
        {"one path one unit short", {u"D:\\a.bhd"}, 8},
    };
    for (const Case& c : cases) EXPECT_FALSE(LayOutOpenFileAnswer(c.paths, c.bufferUnits)) << c.what;
    // The exact sizes must succeed, which pins the limit from both sides.
    EXPECT_TRUE(LayOutOpenFileAnswer(two, 20));
    EXPECT_TRUE(LayOutOpenFileAnswer(std::vector<std::u16string>{u"D:\\a.bhd"}, 9));
}

TEST(OpenFileAnswer, AFolderGainsTheSeparatorItAlreadyUses) {
    struct Case {
        std::u16string folder;
        std::u16string expected;
    };
    // Roots and folders that already end in a separator stay unchanged, while "E:/out" gains a
    // slash because it has no backslash.
    const Case cases[] = {
        {u"E:\\out", u"E:\\out\\"}, {u"E:\\", u"E:\\"}, {u"E:/out", u"E:/out/"},
        {u"/srv/out", u"/srv/out/"}, {u"/", u"/"},   {u"/srv/out/", u"/srv/out/"},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderWithSeparator(c.folder), c.expected);
}

}  // namespace
}  // namespace quillon
