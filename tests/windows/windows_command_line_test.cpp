// The command line of the Windows window program, split by the system under Wine.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/fixtures/media_probe.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// One run of the probe under Wine answers two questions: how the words on its own command line
// come back, and how each line of a file it is given gets split. The case lines are written to
// that file in order, and the output is read in the same order, first the probe's own words and
// then one line for each case. SplitPrinted turns a printed line back into words for the
// comparison.
const fs::path COMMAND_LINE_PROBE_EXE =
    fs::path(QUILLON_WINDOWS_BUILD) / "tests" / "windows" / "helpers" / "command_line_probe.exe";

using Words = std::vector<std::string>;

// Words are parted by the character 0x1F, so spaces and quotation marks inside a word survive:
// "q\x1f\x1fx" gives "q", "" and "x". A \r left by getline would otherwise stick to the last word.
Words SplitPrinted(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Words words;
    // Without this return the last push_back would make one empty word of an empty line, where the
    // case "nothing" expects no words.
    if (line.empty()) return words;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find('\x1f', start)) != std::string::npos; start = at + 1)
        words.push_back(line.substr(start, at - start));
    words.push_back(line.substr(start));
    return words;
}

TEST(WindowsCommandLine, SplitsAsWindowsProgramsDo) {
    struct Case {
        const char* what;
        std::string line;
        Words words;
    };
    const Case cases[] = {
        {"a quoted path with Chinese and a space", R"(quillon.exe "C:\录像 2026\第一段.bhd" b.bhd)",
         {"quillon.exe", R"(C:\录像 2026\第一段.bhd)", "b.bhd"}},
        {"the program in a folder with a space", R"("C:\Program Files\Quillon\quillon.exe" a.bhd)",
         {R"(C:\Program Files\Quillon\quillon.exe)", "a.bhd"}},
        {"backslashes before no quotation mark", R"(q a\\b c\d\)", {"q", R"(a\\b)", R"(c\d\)"}},
        {"an even run of backslashes before a quotation mark", R"(q c\\\\"d e")", {"q", R"(c\\d e)"}},
        {"an odd run of backslashes before a quotation mark", R"(q a\"b)", {"q", R"(a"b)"}},
        {"an empty word", R"(q "" x)", {"q", "", "x"}},
        {"runs of spaces and tabs", "q   spaced\t\twords  ", {"q", "spaced", "words"}},
        {"an unterminated quotation", R"(q "unterminated quote)", {"q", "unterminated quote"}},
        {"a character beyond the basic plane", "q \xf0\x9f\x98\x80.bhd", {"q", "\xf0\x9f\x98\x80.bhd"}},
        {"nothing", "", {}},
    };
    const fs::path folder = test::MakeFolder("quillon-command-line");
    const fs::path lines = folder / "lines.txt";
    {
        std::ofstream out(lines, std::ios::binary);
        for (const Case& c : cases) out << c.line << '\n';
    }
    // The first word names the file of case lines. The empty one at the end makes the printed line
    // end in a separator, after which SplitPrinted must still add a word.
    const std::vector<std::string> ownWords = {test::WindowsName(lines), "录像 2026\\第一段.bhd", "a \"quoted\" word", ""};
    std::string arguments;
    for (const std::string& word : ownWords) arguments += " " + fixtures::ShellQuote(word);
    int status = -1;
    const std::string printed = test::RunOnWine(COMMAND_LINE_PROBE_EXE, arguments, &status);
    fs::remove_all(folder);
    ASSERT_EQ(status, 0) << printed;

    std::istringstream in(printed);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // What Wine quoted from the words it was given comes back as those words.
    EXPECT_EQ(SplitPrinted(line), ownWords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(SplitPrinted(line), c.words);
    }
}

}  // namespace
}  // namespace quillon
