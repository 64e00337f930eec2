/*
 * Checks how a folder is added to and taken out of a semicolon-separated PATH value. The cases
 * treat the value as exact text: adding appends, taking out removes the folder's entries, and the
 * other entries keep their spelling, order and empty places. Most tests share one folder, and the
 * first feeds the result of adding into taking out to show that the two undo each other.
 */
#include <gtest/gtest.h>

#include "packaging/windows/path_entry/path_list.h"

namespace quillon::installer {
namespace {

const std::wstring FOLDER = LR"(C:\Program Files\Quillon)";

TEST(PathList, AddingTheFolderAndTakingItOutGivesBackTheValue) {
    struct Case {
        const char* what;
        std::wstring before, added;
    };
    // Comes to 10697 characters: 400 numbered entries with their separators, then a last entry
    // without one.
    const std::wstring longPath = [] {
        std::wstring path;
        for (int i = 0; i < 400; ++i) path += LR"(C:\Tools\Folder number )" + std::to_wstring(i) + L";";
        return path + LR"(C:\Last)";
    }();
    // A value that ends in a separator still gets another, so `C:\Windows;` becomes `C:\Windows;;`
    // plus the folder. Taking out the folder with one separator then gives back the original
    // ending.
    const Case cases[] = {
        {"no PATH yet", L"", FOLDER},
        {"one entry", LR"(C:\Windows)", LR"(C:\Windows;)" + FOLDER},
        {"a final separator", LR"(C:\Windows;)", LR"(C:\Windows;;)" + FOLDER},
        {"variables and empty entries", LR"(%SystemRoot%;;C:\bin)", LR"(%SystemRoot%;;C:\bin;)" + FOLDER},
        {"far longer than an installer's strings", longPath, longPath + L";" + FOLDER},
        {"Chinese names", LR"(D:\工具)", LR"(D:\工具;)" + FOLDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring added = WithPathEntry(c.before, FOLDER);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(WithoutPathEntry(added, FOLDER), c.before);
    }
}

TEST(PathList, AFolderAlreadyListedIsNotAddedTwice) {
    // The same folder written exactly, in capitals with a final backslash, and in quotes. Each
    // value must come back unchanged, not rewritten to the spelling of FOLDER.
    for (const wchar_t* path : {LR"(C:\Windows;C:\Program Files\Quillon)", LR"(C:\PROGRAM FILES\QUILLON\;C:\x)",
                                     LR"("C:\Program Files\Quillon";C:\x)"}) {
        EXPECT_EQ(WithPathEntry(path, FOLDER), path);
    }
}

TEST(PathList, TakingOutLeavesEveryOtherEntryAsItWas) {
    struct Case {
        const char* what;
        std::wstring before, after;
    };
    // One separator goes with each entry taken out, so no empty entry is left behind, while empty
    // entries already there stay. Entries are compared whole: `Quillon2` and `Quillon\bin` only
    // begin with the folder's path and must survive.
    const Case cases[] = {
        {"first", LR"(C:\Program Files\Quillon;C:\a;C:\b)", LR"(C:\a;C:\b)"},
        {"between", LR"(C:\a;C:\Program Files\Quillon;C:\b)", LR"(C:\a;C:\b)"},
        {"the only one", LR"(C:\Program Files\Quillon)", L""},
        {"another case and a backslash", LR"(C:\a;c:\program files\quillon\)", LR"(C:\a)"},
        {"listed twice", LR"(C:\Program Files\Quillon;C:\a;C:\Program Files\Quillon)", LR"(C:\a)"},
        {"a folder inside it", LR"(C:\Program Files\Quillon\bin;C:\Program Files\Quillon2)",
         LR"(C:\Program Files\Quillon\bin;C:\Program Files\Quillon2)"},
        {"not there", LR"(C:\a;;C:\b;)", LR"(C:\a;;C:\b;)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithoutPathEntry(c.before, FOLDER), c.after);
    }
}

TEST(PathList, AFolderWithTheSeparatorInItsNameIsQuoted) {
    // Without quotes this name would read as two entries, `D:\a` and `b\Quillon`. The quoted entry
    // must also be recognised later, or a second call would add it again and taking out would miss
    // it.
    const std::wstring folder = LR"(D:\a;b\Quillon)";
    const std::wstring added = WithPathEntry(LR"(C:\x)", folder);
    EXPECT_EQ(added, LR"(C:\x;"D:\a;b\Quillon")");
    EXPECT_EQ(WithPathEntry(added, folder), added);
    EXPECT_EQ(WithoutPathEntry(added, folder), LR"(C:\x)");
}

}  // namespace
}  // namespace quillon::installer
