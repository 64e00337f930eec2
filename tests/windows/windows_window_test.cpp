// quillon.exe under Wine on Xvfb, beside the Linux window on the same server:
// the same window to the pixel outside its texts, every text drawn where Linux
// draws it (no blank, no boxes for Chinese), files named on the command line
// listed and converted through the window into the MP4s the Linux build writes.
// The screenshots stay beside the test for whoever wants to look.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <span>

#include "notice/reply_writer.h"
#include "tests/fixtures/elementary_streams.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"
#include "tests/notice/loopback_http_server.h"
#include "tests/windows/window_on_wine.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Where the main window writes text, a little larger than the text itself.
struct TextBox {
    const char* what;
    QRect box;
};
const TextBox MAIN_WINDOW_TEXTS[] = {
    {"the title", {50, 12, 177, 32}},      {"the version line", {0, 676, 260, 24}},
    {"清空列表", {92, 60, 76, 27}},        {"删除列表项", {331, 60, 90, 27}},
    {"复位列表", {585, 60, 75, 27}},       {"添加BHD", {831, 60, 76, 27}},
    {"BHD文件", {326, 92, 76, 27}},        {"状态", {727, 92, 48, 27}},
    {"保存到:", {2, 559, 61, 27}},          {"选择", {933, 559, 49, 27}},
    {"开始转换", {133, 598, 76, 28}},      {"暂停/继续", {458, 598, 81, 28}},
    {"停止转换", {790, 598, 76, 28}},      {"0.0%", {467, 637, 66, 28}},
};

const TextBox ABOUT_WINDOW_TEXTS[] = {
    {"the title", {6, 6, 120, 31}},        {"the first line up to the host's name", {0, 41, 160, 25}},
    {"the second line", {0, 66, 436, 24}}, {"the third line", {0, 90, 518, 24}},
    {"the fourth line", {0, 114, 305, 23}}, {"the offline line", {0, 143, 186, 20}},
    {"支持我们", {162, 569, 77, 24}},      {"关闭返回", {561, 569, 77, 24}},
};
// The rest of the first line names each build's own host ("Qt", "Win32 GDI+").
const TextBox ABOUT_WINDOW_OWN_TEXTS[] = {{"the first line from the host's name", {160, 41, 640, 25}}};

bool InAnyBox(std::span<const TextBox> texts, QPoint point) {
    return std::any_of(texts.begin(), texts.end(), [&](const TextBox& text) { return text.box.contains(point); });
}

// The share of these ink pixels that have ink of the other picture within reach pixels.
double Covered(const std::vector<QPoint>& ink, const std::vector<QPoint>& other, int reach) {
    if (ink.empty()) return 0;
    std::vector<bool> near(WINDOW_WIDTH * WINDOW_HEIGHT, false);
    for (const QPoint& p : other) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = p.x() + dx;
                const int y = p.y() + dy;
                if (x >= 0 && y >= 0 && x < WINDOW_WIDTH && y < WINDOW_HEIGHT) near[y * WINDOW_WIDTH + x] = true;
            }
        }
    }
    const auto hits = std::count_if(ink.begin(), ink.end(), [&](QPoint p) { return near[p.y() * WINDOW_WIDTH + p.x()]; });
    return double(hits) / double(ink.size());
}

// Of thin strokes inside Linux's: above 0.7 for the same text, about 0.4 for another word there.
constexpr double SAME_TEXT = 0.6;

// The same text in the same place: about as much ink, lying where the other's lies.
void ExpectSameText(const QImage& windows, const QImage& linux, const QRect& box, const std::string& what) {
    const std::vector<QPoint> drawn = Ink(windows, box);
    const std::vector<QPoint> expected = Ink(linux, box);
    ASSERT_GE(expected.size(), 20u) << what << ": the Linux window shows no text here";
    // GDI+ on Wine draws thinner stems than FreeType does on Linux.
    ASSERT_GE(drawn.size(), expected.size() / 3) << what << ": blank or thin on Windows";
    EXPECT_LE(drawn.size(), expected.size() * 2) << what << ": more ink than text would leave (boxes?)";
    // Thin strokes lie inside Linux's, which lie within a pixel of them.
    EXPECT_GE(Covered(drawn, expected, 0), SAME_TEXT) << what << ": ink where Linux has none";
    EXPECT_GE(Covered(expected, drawn, 1), 0.75) << what << ": Linux's glyphs missing on Windows";
}

// The pixels of the area where the two pictures differ by more than a blend would, outside the texts.
std::vector<QPoint> Differing(const QImage& a, const QImage& b, const QRect& area, std::span<const TextBox> texts = {},
                              std::span<const TextBox> ownTexts = {}) {
    std::vector<QPoint> differing;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (InAnyBox(texts, {x, y}) || InAnyBox(ownTexts, {x, y}) || ChannelDistance(a.pixel(x, y), b.pixel(x, y)) <= 24)
                continue;
            differing.emplace_back(x, y);
        }
    }
    return differing;
}

// What changed on Linux from before (a focus mark, a lit button, a scrolled list) Windows draws as Linux does.
void ExpectDrawnAsOnLinux(const QImage& before, const QImage& windows, const QImage& linux, const QRect& area,
                          const std::string& what) {
    const std::vector<QPoint> changed = Differing(linux, before, area, MAIN_WINDOW_TEXTS);
    ASSERT_GE(changed.size(), 40u) << what << ": nothing to see on Linux";
    const auto asOnLinux = std::count_if(changed.begin(), changed.end(), [&](QPoint p) {
        return ChannelDistance(windows.pixel(p), linux.pixel(p)) <= 24;
    });
    EXPECT_GE(std::size_t(asOnLinux), changed.size() * 4 / 5) << what << ": not drawn where Linux draws it";
}

// Outside the texts every pixel as on Linux, but for a few where rounded corners blend; the texts alike,
// and where each build says its own words, about as much ink as Linux's.
void ExpectSameLook(const QImage& windows, const QImage& linux, std::span<const TextBox> texts,
                    std::span<const TextBox> ownTexts = {}) {
    ASSERT_EQ(windows.size(), linux.size());
    const std::vector<QPoint> differing = Differing(windows, linux, linux.rect(), texts, ownTexts);
    EXPECT_LE(differing.size(), 400u) << "first at " << differing.front().x() << "," << differing.front().y();
    for (const TextBox& text : texts) ExpectSameText(windows, linux, text.box, text.what);
    for (const TextBox& text : ownTexts) {
        const std::size_t drawn = Ink(windows, text.box).size();
        const std::size_t expected = Ink(linux, text.box).size();
        EXPECT_GE(drawn, expected / 3) << text.what << ": blank or thin on Windows";
        EXPECT_LE(drawn, expected * 2) << text.what << ": more ink than text would leave (boxes?)";
    }
}

// The state cell of the job list's row (from 0), a row's height below the one above.
QRect StateCell(int row) { return {708, 122 + 24 * row, 50, 23}; }
const QRect STATE_CELLS[] = {StateCell(0), StateCell(1)};
const QRect CELL_BELOW_ROWS = StateCell(2);

TEST_F(WindowOnWine, ShowsTheLinuxWindowCentredAtTheSkinsSize) {
    const QImage linux = LinuxLook({}, QStringLiteral("quillon-window-linux.png"));
    ASSERT_EQ(linux.size(), QSize(WINDOW_WIDTH, WINDOW_HEIGHT));

    StartWindows();
    const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"));
    ASSERT_FALSE(window.isEmpty()) << "no 1000 x 700 window of quillon.exe";
    const Geometry geometry = GeometryOf(window);
    EXPECT_LE(std::abs(geometry.x - (SCREEN_WIDTH - WINDOW_WIDTH) / 2), 1);
    EXPECT_LE(std::abs(geometry.y - (SCREEN_HEIGHT - WINDOW_HEIGHT) / 2), 1);
    const QImage windows = Screenshot(window, QStringLiteral("quillon-window-wine.png"));
    ASSERT_EQ(windows.size(), linux.size());

    ExpectSameLook(windows, linux, MAIN_WINDOW_TEXTS);
}

// Names with spaces and Chinese characters, in a folder named so too.
const char* const RECORDINGS[] = {"第一段 录像.bhd", "夜间 2.bhd"};

TEST_F(WindowOnWine, ListsNamedFilesAndConvertsThemIntoTheFilesLinuxWrites) {
    std::map<std::string, QImage> listed;
    std::map<std::string, QImage> converted;
    for (const char* side : {"linux", "windows"}) {
        const bool windows = std::string(side) == "windows";
        const fs::path folder = root_ / side / "录像 2026";
        fs::create_directories(folder);
        QStringList files;
        for (const char* name : RECORDINGS) {
            fixtures::WriteRecordingFile(folder / name, 2);
            const std::string path = windows ? test::WindowsName(folder / name) : (folder / name).string();
            files << QString::fromStdString(path);
        }
        const QString window = StartSide(windows, files);
        ASSERT_FALSE(window.isEmpty()) << side << ": no main window";
        listed[side] = Screenshot(window, QStringLiteral("quillon-listed-%1.png").arg(QLatin1String(side)));
        converted[side] = ConvertListed(window, windows, QStringLiteral("quillon-converted-%1.png").arg(QLatin1String(side)));
        ASSERT_FALSE(converted[side].isNull()) << side << ": no end box";
        StopSide(windows);
    }
    for (const QRect& cell : STATE_CELLS) {
        ExpectSameText(listed["windows"], listed["linux"], cell, "等待");
        ExpectSameText(converted["windows"], converted["linux"], cell, "完成");
    }
    // The comparison tells the two states apart.
    EXPECT_LT(Covered(Ink(converted["windows"], STATE_CELLS[0]), Ink(listed["linux"], STATE_CELLS[0]), 0), SAME_TEXT)
        << "完成 looks like 等待";
    EXPECT_TRUE(Ink(listed["windows"], CELL_BELOW_ROWS).empty()) << "a row more than files named";

    for (const char* name : RECORDINGS) {
        const std::string output = std::string(name) + ".mp4";
        const fixtures::Bytes expected = fixtures::ReadFileBytes(root_ / "linux" / "录像 2026" / output);
        ASSERT_FALSE(expected.empty()) << output << ": the Linux window wrote nothing";
        EXPECT_TRUE(fixtures::ReadFileBytes(root_ / "windows" / "录像 2026" / output) == expected)
            << output << " differs from the Linux window's";
    }
}

// Installed by the setup program, the window opens a .bhd file the shell is asked to open,
// just as the program started with that name does.
TEST_F(WindowOnWine, OpensARecordingTheShellOpensOnceInstalled) {
    const fs::path recording = root_ / "双击 打开的录像.bhd";
    fixtures::WriteRecordingFile(recording, 1);
    const QString name = QString::fromStdString(test::WindowsName(recording));
    const QString exe = QStringLiteral("quillon.exe");
    const QImage linux = LinuxLook({QString::fromStdString(recording.string())}, QStringLiteral("quillon-opened-linux.png"));

    StartWindows({name});
    QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty()) << "no window of the program started with the name";
    const QImage started = Screenshot(window, QStringLiteral("quillon-opened-started-wine.png"));
    Stop(windows_);
    QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});

    // On this display too: the first program of a Wine session sets up its desktop.
    const auto runOnWine = [&](const QStringList& arguments) {
        QProcess process;
        Start(process, QStringLiteral("wine"), arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    ASSERT_EQ(runOnWine({QStringLiteral(QUILLON_SETUP), QStringLiteral("/S")}), 0);
    ASSERT_EQ(runOnWine({QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("start"), QString(), name}), 0);
    window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty()) << "the shell opened no window of the installed program";
    const QImage opened = Screenshot(window, QStringLiteral("quillon-opened-shell-wine.png"));

    ExpectSameText(opened, linux, STATE_CELLS[0], "等待");
    EXPECT_TRUE(Ink(opened, STATE_CELLS[1]).empty()) << "more rows than the one file";
    // The same program with the same name on its command line draws the same pixels.
    ASSERT_EQ(opened.size(), started.size());
    EXPECT_TRUE(Differing(opened, started, opened.rect()).empty()) << "the shell gave the program another name, or none";

    Keys(window, {QStringLiteral("alt+F4")});
    EXPECT_TRUE(WaitForWindows(exe, 0)) << "the window stayed open";
}

constexpr QPoint ABOUT_BUTTON{893, 18};

TEST_F(WindowOnWine, TheAboutWindowLooksAsOnLinuxAndKeysWork) {
    const QString exe = QStringLiteral("quillon.exe");
    const fs::path typed = root_ / "typed.bhd";  // typed by key presses: plain letters
    fixtures::WriteRecordingFile(typed, 1);
    // The Linux about window, to hold Windows' to.
    StartLinux();
    const QString linuxWindow = WaitForMainWindow(QStringLiteral("quillon"));
    ASSERT_FALSE(linuxWindow.isEmpty());
    Click(linuxWindow, ABOUT_BUTTON.x(), ABOUT_BUTTON.y());
    ASSERT_TRUE(WaitForWindows(QStringLiteral("quillon"), 2)) << "no Linux about window";
    QThread::msleep(1000);
    QImage linuxAbout;
    for (const QString& shown : Windows(QStringLiteral("quillon"))) {
        if (shown != linuxWindow) linuxAbout = Screenshot(shown, QStringLiteral("quillon-about-linux.png"));
    }
    Stop(linux_);

    StartWindows();
    const QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());

    // The about window over the main one, as on Linux, and Escape closes it.
    Click(window, ABOUT_BUTTON.x(), ABOUT_BUTTON.y());
    ASSERT_TRUE(WaitForWindows(exe, 2)) << "no about window";
    QString about;
    for (const QString& shown : Windows(exe)) {
        if (shown != window) about = shown;
    }
    ASSERT_FALSE(about.isEmpty());
    const Geometry aboutGeometry = GeometryOf(about);
    EXPECT_EQ(aboutGeometry.width, 800);
    EXPECT_EQ(aboutGeometry.height, 600);
    QThread::msleep(1000);
    ExpectSameLook(Screenshot(about, QStringLiteral("quillon-about-wine.png")), linuxAbout, ABOUT_WINDOW_TEXTS,
                   ABOUT_WINDOW_OWN_TEXTS);
    Keys(about, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitForWindows(exe, 1)) << "Escape left the about window open";

    // Ctrl+O is 添加BHD: the system's open dialog; a name typed into it is listed.
    Click(window, 500, 400);
    Keys(window, {QStringLiteral("ctrl+o")});
    ASSERT_TRUE(WaitForWindows(exe, 2)) << "Ctrl+O opened no dialog";
    QThread::msleep(1000);
    Output(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                       QString::fromStdString(test::WindowsName(typed))});
    Output(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitForWindows(exe, 1)) << "the dialog stayed open";
    QThread::msleep(1500);  // the list repaints where the dialog was
    const QImage listed = Screenshot(window, QStringLiteral("quillon-typed-wine.png"));
    EXPECT_GE(Ink(listed, STATE_CELLS[0]).size(), 20u) << "the typed file is not listed";
    EXPECT_TRUE(Ink(listed, STATE_CELLS[1]).empty()) << "more rows than files";

    // Delete takes the focused row off the list.
    Click(window, 300, STATE_CELLS[0].center().y());
    Keys(window, {QStringLiteral("Delete")});
    QThread::msleep(1000);
    EXPECT_TRUE(Ink(Screenshot(window, QStringLiteral("quillon-deleted-wine.png")), STATE_CELLS[0]).empty())
        << "Delete left the row";
    EXPECT_EQ(windows_.state(), QProcess::Running);
}

// What a file manager's drag holds, and whether the window lists it: names ending in "bhd"
// or "BHD", folders too; no other endings, nor mixed case.
struct DroppedEntry {
    const char* name;
    bool folder;
    bool listed;
};
const DroppedEntry DROPPED[] = {
    {"第一段 录像.bhd", false, true}, {"备注.txt", false, false}, {"夜间 2.BHD", false, true},
    {"片段.Bhd", false, false},       {"子文件夹", true, false},  {"归档 bhd", true, true},
};
constexpr QPoint DROP_POINT{500, 350};  // over the list, below its rows

// Dropped from a file manager (XDND, which Wine turns into WM_DROPFILES), the window lists
// what the Linux window lists for the same drop and converts it into the same files.
TEST_F(WindowOnWine, ListsDroppedFilesAsLinuxDoesAndConvertsThem) {
    std::map<std::string, QImage> listed;
    std::map<std::string, QImage> converted;
    QStringList windowsNames;
    for (const char* side : {"linux", "windows"}) {
        const bool windows = std::string(side) == "windows";
        const fs::path folder = root_ / side / "录像 2026";
        std::vector<fs::path> dropped;
        for (const DroppedEntry& entry : DROPPED) {
            const fs::path path = folder / entry.name;
            if (entry.folder) {
                fs::create_directories(path);
            } else {
                fs::create_directories(folder);
                fixtures::WriteRecordingFile(path, 2);
            }
            dropped.push_back(path);
            if (windows) windowsNames << QString::fromStdString(test::WindowsName(path));
        }
        const QString window = StartSide(windows, {});
        ASSERT_FALSE(window.isEmpty()) << side << ": no main window";
        ASSERT_EQ(Drop(window, DROP_POINT, dropped), 0) << side << ": the window did not take the drop";
        QThread::msleep(1000);
        ParkPointer();
        const QLatin1String name(side);
        listed[side] = Screenshot(window, QStringLiteral("quillon-dropped-%1.png").arg(name));
        converted[side] = ConvertListed(window, windows, QStringLiteral("quillon-dropped-converted-%1.png").arg(name));
        ASSERT_FALSE(converted[side].isNull()) << side << ": no end box";
        StopSide(windows);
    }
    const auto rows =
        static_cast<int>(std::count_if(std::begin(DROPPED), std::end(DROPPED), [](const DroppedEntry& e) { return e.listed; }));
    for (int row = 0; row < rows; ++row) {
        ExpectSameText(listed["windows"], listed["linux"], StateCell(row), "等待");
        // The recordings are done, the folder failed, on both.
        ExpectSameText(converted["windows"], converted["linux"], StateCell(row), "the state once converted");
    }
    EXPECT_TRUE(Ink(listed["linux"], StateCell(rows)).empty()) << "the Linux window lists more than it takes";
    EXPECT_TRUE(Ink(listed["windows"], StateCell(rows)).empty()) << "a row more than the drop's files it takes";
    // What each side wrote, nothing where it wrote nothing.
    const auto written = [&](const char* side, const std::string& name) {
        const fs::path output = root_ / side / "录像 2026" / name;
        return fs::exists(output) ? fixtures::ReadFileBytes(output) : fixtures::Bytes{};
    };
    for (const DroppedEntry& entry : DROPPED) {
        const std::string output = std::string(entry.name) + ".mp4";
        const fixtures::Bytes expected = written("linux", output);
        EXPECT_EQ(expected.empty(), entry.folder || !entry.listed) << output << ": written by the Linux window, or not";
        EXPECT_TRUE(written("windows", output) == expected) << output << " differs from the Linux window's";
    }

    // The names the drop gave are those of the files on the command line: the same rows, to the pixel.
    const QString window = StartSide(true, windowsNames);
    ASSERT_FALSE(window.isEmpty());
    ParkPointer();
    const QImage named = Screenshot(window, QStringLiteral("quillon-dropped-named-wine.png"));
    EXPECT_TRUE(Differing(named, listed["windows"], named.rect()).empty()) << "the drop listed other names";
}

constexpr QPoint CHOOSE_BUTTON{957, 572};
const QRect OUTPUT_FOLDER_LINE{76, 558, 846, 28};
const QRect FOLDER_BROWSER_PROMPT{0, 0, 200, 34};

TEST_F(WindowOnWine, TheFolderBrowserChoosesWhereConversionsGo) {
    const QString exe = QStringLiteral("quillon.exe");
    const fs::path input = root_ / "录像 2026" / "第一段 录像.bhd";
    fs::create_directories(input.parent_path());
    fixtures::WriteRecordingFile(input, 2);
    const fs::path chosen = root_ / "out 输出";
    fs::create_directories(chosen);
    StartWindows({QString::fromStdString(test::WindowsName(input))});
    const QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(Ink(Screenshot(window, QStringLiteral("quillon-folder-unset-wine.png")), OUTPUT_FOLDER_LINE).empty())
        << "an output folder before one was chosen";

    const auto openBrowser = [&] {
        Click(window, CHOOSE_BUTTON.x(), CHOOSE_BUTTON.y());
        EXPECT_TRUE(WaitForWindows(exe, 2)) << "选择 showed no folder browser";
        QThread::msleep(1000);
        const QStringList shown =
            Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("^Browse for Folder$")})
                .split(u'\n', Qt::SkipEmptyParts);
        return shown.isEmpty() ? QString() : shown.front();
    };
    // 选择: the system's folder browser with the window's prompt; the folder picked in it is shown.
    QString browser = openBrowser();
    ASSERT_FALSE(browser.isEmpty());
    EXPECT_GE(Ink(Screenshot(browser, QStringLiteral("quillon-folder-browser-wine.png")), FOLDER_BROWSER_PROMPT).size(), 100u)
        << "no prompt in the folder browser";
    PickInFolderTree(browser, chosen);
    Keys(browser, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitForWindows(exe, 1)) << "the folder browser stayed open";
    QThread::msleep(1000);
    ParkPointer();
    const QImage picked = Screenshot(window, QStringLiteral("quillon-folder-chosen-wine.png"));
    EXPECT_GE(Ink(picked, OUTPUT_FOLDER_LINE).size(), 100u) << "the chosen folder is not shown";

    // Cancelled, the browser leaves the folder as it was.
    browser = openBrowser();
    ASSERT_FALSE(browser.isEmpty());
    Keys(browser, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitForWindows(exe, 1)) << "Escape left the folder browser open";
    QThread::msleep(1000);
    ParkPointer();
    const QImage kept = Screenshot(window, QStringLiteral("quillon-folder-kept-wine.png"));
    EXPECT_TRUE(Differing(kept, picked, OUTPUT_FOLDER_LINE).empty()) << "cancelling changed the output folder";

    // The MP4 goes into the chosen folder, named after the recording without its extension.
    ASSERT_FALSE(ConvertListed(window, true, QStringLiteral("quillon-folder-converted-wine.png")).isNull()) << "no end box";
    const fs::path output = chosen / "第一段 录像.mp4";
    ASSERT_TRUE(fs::exists(output)) << "nothing written into the chosen folder";
    EXPECT_FALSE(fs::exists(input.string() + ".mp4")) << "written beside the recording as well";
    EXPECT_TRUE(fixtures::DecodeErrors(output).empty());
    EXPECT_EQ(fixtures::ProbeMedia(output).streams.size(), 2u);
}

constexpr QPoint PAUSE_BUTTON{498, 611};
constexpr QPoint STOP_BUTTON{828, 611};
// Large enough that a conversion runs for seconds under Wine.
constexpr int LARGE_RECORDING_MIB = 120;

// The fixture clip repeated into a recording of that size, named prefix.bhd.
void WriteLargeRecording(const fs::path& prefix, int mebibytes) {
    const fs::path streams = QUILLON_FIXTURE_STREAMS;
    int status = -1;
    const std::string output = fixtures::RunCommand(
        fixtures::ShellQuote(QUILLON_MAKE_BENCH_RECORDING) + " " + fixtures::ShellQuote((streams / "video.h264").string()) +
            " " + fixtures::ShellQuote((streams / "audio44k.aac").string()) + " " + std::to_string(mebibytes) + " " +
            fixtures::ShellQuote(prefix.string()) + " 25 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
}

std::uintmax_t SizeOr0(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

TEST_F(WindowOnWine, PausedResumedAndStoppedConversionsLeavePlayableFiles) {
    const fs::path input = root_ / "大 录像.bhd";
    WriteLargeRecording(root_ / "大 录像", LARGE_RECORDING_MIB);
    const fs::path output = root_ / "大 录像.bhd.mp4";
    const fs::path staged = root_ / "大 录像.bhd.mp4.part";
    const QString exe = QStringLiteral("quillon.exe");
    const QString name = QString::fromStdString(test::WindowsName(input));

    // Paused at once: the output stops growing; resumed: it is finished, and plays.
    StartWindows({name});
    QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());
    const Geometry at = GeometryOf(window);
    const auto point = [&](QPoint p) { return QStringList{QString::number(at.x + p.x()), QString::number(at.y + p.y())}; };
    Output(QStringLiteral("xdotool"), QStringList{QStringLiteral("mousemove")} + point(START_BUTTON) +
                                          QStringList{QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("mousemove")} +
                                          point(PAUSE_BUTTON) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(1500);
    ASSERT_TRUE(fs::exists(staged)) << "the conversion did not start, or ended before the pause";
    const std::uintmax_t pausedSize = SizeOr0(staged);
    QThread::msleep(1500);
    EXPECT_FALSE(fs::exists(output)) << "finished before the pause took hold";
    EXPECT_EQ(SizeOr0(staged), pausedSize) << "the paused conversion went on";
    Click(window, PAUSE_BUTTON.x(), PAUSE_BUTTON.y());
    ASSERT_TRUE(WaitForWindows(exe, 2)) << "no end box after resuming";
    EXPECT_TRUE(fixtures::DecodeErrors(output).empty());
    const fixtures::MediaProbe whole = fixtures::ProbeMedia(output);
    EXPECT_EQ(whole.streams.size(), 2u);
    Stop(windows_);
    QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});

    // Stopped at once: what was converted is a playable file of its own.
    fs::remove(output);
    StartWindows({name});
    window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());
    Output(QStringLiteral("xdotool"), QStringList{QStringLiteral("mousemove")} + point(START_BUTTON) +
                                          QStringList{QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("mousemove")} +
                                          point(STOP_BUTTON) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(output) && timer.elapsed() < 30000) QThread::msleep(200);
    QThread::msleep(500);
    ASSERT_TRUE(fs::exists(output)) << "stopping left no file";
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_TRUE(fixtures::DecodeErrors(output).empty());
    const std::size_t kept = fixtures::ProbeMedia(output).packets.size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, whole.packets.size()) << "stopping did not stop";
}

TEST_F(WindowOnWine, QuittingWhileAJobRunsLeavesAPlayableFile) {
    const fs::path input = root_ / "大 录像.bhd";
    WriteLargeRecording(root_ / "大 录像", LARGE_RECORDING_MIB);
    const fs::path output = root_ / "大 录像.bhd.mp4";
    StartWindows({QString::fromStdString(test::WindowsName(input))});
    const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"));
    ASSERT_FALSE(window.isEmpty());
    Click(window, START_BUTTON.x(), START_BUTTON.y());
    QThread::msleep(300);
    // Alt+F4 is the system's close command, which ends the program at once.
    Keys(window, {QStringLiteral("alt+F4")});
    ASSERT_TRUE(windows_.waitForFinished(30000)) << "the program did not end";
    ASSERT_TRUE(fs::exists(output)) << "no MP4 after quitting";
    EXPECT_FALSE(fs::exists(root_ / "大 录像.bhd.mp4.part"));
    // A whole conversion is a little larger than its recording.
    EXPECT_LT(fs::file_size(output), fs::file_size(input)) << "the job had ended before the quit";
    EXPECT_TRUE(fixtures::DecodeErrors(output).empty());
    EXPECT_FALSE(fixtures::ProbeMedia(output).packets.empty());
}

// Tab walks the skin's order (the about, minimise and close buttons, then the tool row):
// seven presses reach 添加BHD.
constexpr int TABS_TO_ADD_BUTTON = 7;

TEST_F(WindowOnWine, TabMovesTheFocusMarkAsOnLinuxAndEnterAndSpacePressTheFocusedButton) {
    const QStringList tabs(TABS_TO_ADD_BUTTON, QStringLiteral("Tab"));
    StartLinux();
    const QString linuxWindow = WaitForMainWindow(QStringLiteral("quillon"));
    ASSERT_FALSE(linuxWindow.isEmpty());
    Keys(linuxWindow, tabs);
    QThread::msleep(500);
    const QImage linuxFocused = Screenshot(linuxWindow, QStringLiteral("quillon-focus-linux.png"));
    Stop(linux_);

    const QString exe = QStringLiteral("quillon.exe");
    StartWindows();
    const QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());
    const QImage unfocused = Screenshot(window, QStringLiteral("quillon-unfocused-wine.png"));
    Keys(window, tabs);
    QThread::msleep(500);
    const QImage focused = Screenshot(window, QStringLiteral("quillon-focus-wine.png"));
    ExpectSameLook(focused, linuxFocused, MAIN_WINDOW_TEXTS);
    // The focus mark: where Linux's focused window differs from the unfocused one, Windows draws as Linux.
    ExpectDrawnAsOnLinux(unfocused, focused, linuxFocused, focused.rect(), "the focus mark");

    for (const QString& key : {QStringLiteral("Return"), QStringLiteral("space")}) {
        SCOPED_TRACE(key.toStdString());
        Keys(window, {key});
        ASSERT_TRUE(WaitForWindows(exe, 2)) << "the key on 添加BHD opened no dialog";
        QThread::msleep(1000);
        Output(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(WaitForWindows(exe, 1)) << "Escape left the dialog open";
    }
    EXPECT_EQ(windows_.state(), QProcess::Running);
}

// More rows than the list shows at once.
constexpr int MANY_ROWS = 30;
constexpr int WHEEL_CLICKS = 3;
const QRect ABOUT_BUTTON_AREA{872, 6, 42, 24};

TEST_F(WindowOnWine, ButtonsLightUnderThePointerAndTheWheelScrollsAsOnLinux) {
    std::map<std::string, std::array<QImage, 3>> looks;  // before, pointer on the about button, scrolled
    for (const char* side : {"linux", "windows"}) {
        const bool windows = std::string(side) == "windows";
        QStringList files;
        for (int i = 0; i < MANY_ROWS; ++i) {
            const fs::path file = root_ / QStringLiteral("%1.bhd").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            std::ofstream(file) << "x";
            files << QString::fromStdString(windows ? test::WindowsName(file) : file.string());
        }
        const QString windowClass = MainWindowClass(windows);
        const QString window = StartSide(windows, files);
        ASSERT_FALSE(window.isEmpty()) << side;
        const Geometry at = GeometryOf(window);
        const auto pointTo = [&](QPoint point) {
            Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x + point.x()),
                                               QString::number(at.y + point.y())});
            QThread::msleep(700);
        };
        // Every visible window of the program, the small ones too.
        const auto shownWindows = [&] {
            return Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--class"), QStringLiteral("^%1$").arg(QRegularExpression::escape(windowClass))})
                .count(u'\n');
        };
        pointTo({500, 660});
        const auto shot = [&](const char* what) {
            return Screenshot(window, QStringLiteral("quillon-%1-%2.png").arg(QLatin1String(what), QLatin1String(side)));
        };
        looks[side][0] = shot("many-rows");
        const qsizetype withoutTooltip = shownWindows();
        pointTo(ABOUT_BUTTON);
        looks[side][1] = shot("hover");
        EXPECT_EQ(shownWindows(), withoutTooltip + 1) << side << ": no tooltip for the about button";
        // Off the window, the tooltip goes with the pointer.
        ParkPointer();
        QElapsedTimer left;
        left.start();
        while (shownWindows() != withoutTooltip && left.elapsed() < 5000) QThread::msleep(200);
        EXPECT_EQ(shownWindows(), withoutTooltip) << side << ": the tooltip stayed when the pointer left the window";
        pointTo({500, 300});
        for (int i = 0; i < WHEEL_CLICKS; ++i) Output(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});
        pointTo({500, 660});
        looks[side][2] = shot("scrolled");
        StopSide(windows);
    }
    const auto& linux = looks["linux"];
    const auto& windows = looks["windows"];
    ExpectDrawnAsOnLinux(windows[0], windows[1], linux[1], ABOUT_BUTTON_AREA, "the lit about button");
    // The paths differ; the state column and the scroll bar show how far the list scrolled.
    const QRect stateColumnAndScrollBar{700, 118, 296, 430};
    ExpectDrawnAsOnLinux(windows[0], windows[2], linux[2], stateColumnAndScrollBar, "the scrolled list");
}

constexpr QPoint MINIMISE_BUTTON{935, 18};
constexpr QPoint CLOSE_BUTTON{977, 18};

TEST_F(WindowOnWine, TheTitleStripMovesTheWindowAndTheTitleButtonsAct) {
    const QString exe = QStringLiteral("quillon.exe");
    StartWindows();
    const QString window = WaitForMainWindow(exe);
    ASSERT_FALSE(window.isEmpty());
    // Holds the left button at a point of the window and lets go of it moved by the offset.
    const auto drag = [&](QPoint from, QPoint by) {
        const Geometry at = GeometryOf(window);
        Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x + from.x()),
                                           QString::number(at.y + from.y()), QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 4; ++step) {
            QThread::msleep(100);
            Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x + from.x() + by.x() * step / 4),
                                               QString::number(at.y + from.y() + by.y() * step / 4)});
        }
        QThread::msleep(100);
        Output(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
        QThread::msleep(800);
    };

    const Geometry start = GeometryOf(window);
    drag({500, 20}, {80, 40});
    const Geometry moved = GeometryOf(window);
    EXPECT_EQ(moved.x - start.x, 80) << "the title strip does not move the window";
    EXPECT_EQ(moved.y - start.y, 40);
    EXPECT_EQ(moved.width, WINDOW_WIDTH);

    // The frame reports no border zones: a drag from the corner leaves the size as it is.
    drag({WINDOW_WIDTH - 2, WINDOW_HEIGHT - 2}, {100, 60});
    const Geometry dragged = GeometryOf(window);
    EXPECT_EQ(dragged.width, WINDOW_WIDTH);
    EXPECT_EQ(dragged.height, WINDOW_HEIGHT);
    EXPECT_EQ(dragged.x, moved.x);

    // The close button shows the about window, and the program ends once it closes.
    Click(window, CLOSE_BUTTON.x(), CLOSE_BUTTON.y());
    ASSERT_TRUE(WaitForWindows(exe, 2)) << "the close button showed no about window";
    QThread::msleep(1000);
    Output(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(windows_.waitForFinished(30000)) << "the program did not end with its about window";
    EXPECT_EQ(windows_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(windows_.exitCode(), 0);

    // The minimise button minimises the window (held by the system: no window manager here shows it);
    // the program goes on.
    StartWindows();
    const QString again = WaitForMainWindow(exe);
    ASSERT_FALSE(again.isEmpty());
    const auto state = [&] {
        return Output(QStringLiteral("wine"), {QStringLiteral(QUILLON_WINDOWS_BUILD "/tests/windows/helpers/window_state.exe"),
                                               QStringLiteral("QuillonMainFrame")})
            .trimmed();
    };
    EXPECT_EQ(state(), QStringLiteral("normal"));
    Click(again, MINIMISE_BUTTON.x(), MINIMISE_BUTTON.y());
    QThread::msleep(500);
    EXPECT_EQ(state(), QStringLiteral("minimised"));
    EXPECT_EQ(windows_.state(), QProcess::Running);
}

// Windows at twice the pixels per inch, on a screen where the window fits at twice its size.
class WindowOnWineAt192Dpi : public WindowOnWine {
protected:
    QSize ScreenSize() const override { return {2400, 1600}; }

    static void SetPixelsPerInch(int dpi) {
        QProcess::execute(QStringLiteral("wine"),
                          {QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKCU\\Control Panel\\Desktop"),
                           QStringLiteral("/v"), QStringLiteral("LogPixels"), QStringLiteral("/t"),
                           QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")});
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    }
    void SetUp() override {
        WindowOnWine::SetUp();
        SetPixelsPerInch(192);
    }
    void TearDown() override {
        WindowOnWine::TearDown();
        SetPixelsPerInch(96);
    }
};

TEST_F(WindowOnWineAt192Dpi, ScalesTheWholeWindowByTwo) {
    const QImage linux = LinuxLook({}, QStringLiteral("quillon-window-linux-1x.png"));
    ASSERT_EQ(linux.size(), QSize(WINDOW_WIDTH, WINDOW_HEIGHT));
    StartWindows();
    const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"), 2);
    ASSERT_FALSE(window.isEmpty()) << "no 2000 x 1400 window of quillon.exe";
    const QImage scaled = Screenshot(window, QStringLiteral("quillon-window-wine-2x.png"));
    // Two by two device pixels are one of the skin's: the same colours, blended at the edges.
    const QImage halved = scaled.scaled(linux.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            if (!InAnyBox(MAIN_WINDOW_TEXTS, {x, y}) && ChannelDistance(halved.pixel(x, y), linux.pixel(x, y)) > 32) {
                ++differing;
            }
        }
    }
    EXPECT_LE(differing, WINDOW_WIDTH * WINDOW_HEIGHT / 100);
    for (const TextBox& text : MAIN_WINDOW_TEXTS) {
        EXPECT_GE(Ink(halved, text.box).size(), 20u) << text.what << ": no text at twice the size";
    }
}

const fs::path HELPERS = fs::path(QUILLON_WINDOWS_BUILD) / "tests" / "windows" / "helpers";
const fs::path OPEN_RECORDER = HELPERS / "open_recorder.exe";
const QString UPDATE_CAPTION = QStringLiteral("软件更新提示");
const QString SUPPORT_CAPTION = QStringLiteral("支持我们");
const QString END_CAPTION = QStringLiteral("提示");
const std::string MAIN_WINDOW_LINE = "owner QuillonMainFrame: Quillon";
// The schemes whose pages the shell opens with a program of the prefix: the browser, unless a test says otherwise.
const char* const SHELL_SCHEMES[] = {"http", "https", "ftp"};

// quillon.exe asks the maker's server it was built for. Its WinINet goes through the proxy that
// http_proxy names, as it would through a user's proxy: here the test's server on 127.0.0.1, which
// so sees the request and answers for the maker. The shell's programs for web and ftp pages are
// replaced by a recorder, which is also the program a file:// URL of the tests names: the test sees
// every page opened and every program run.
class NoticeOnWine : public WindowOnWine {
protected:
    void SetUp() override {
        WindowOnWine::SetUp();
        if (HasFatalFailure()) return;
        opened_ = root_ / "opened.txt";
        environment_.insert(QStringLiteral("QUILLON_OPENED_LOG"), QString::fromStdString(test::WindowsName(opened_)));
        const QString recorder = QString::fromStdString("\"" + test::WindowsName(OPEN_RECORDER) + "\" \"%1\"");
        for (const char* scheme : SHELL_SCHEMES) {
            const QString key = QStringLiteral("HKCR\\%1\\shell\\open\\command").arg(QLatin1String(scheme));
            ASSERT_EQ(Reg({QStringLiteral("export"), key, SavedHandler(scheme), QStringLiteral("/y")}), 0);
            ASSERT_EQ(Reg({QStringLiteral("add"), key, QStringLiteral("/ve"), QStringLiteral("/d"), recorder,
                           QStringLiteral("/f")}),
                      0);
        }
    }

    void TearDown() override {
        Stop(windows_);
        for (const char* scheme : SHELL_SCHEMES) {
            if (fs::exists(SavedHandler(scheme).toStdString())) {
                EXPECT_EQ(Reg({QStringLiteral("import"), SavedHandler(scheme)}), 0);
            }
        }
        WindowOnWine::TearDown();
    }

    QString SavedHandler(const char* scheme) const {
        return QString::fromStdString((root_ / (std::string(scheme) + "-handler.reg")).string());
    }

    // Wine's reg with these arguments; its exit status.
    int Reg(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(QStringLiteral("wine"), QStringList{QStringLiteral("reg")} + arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void StartBehindProxy(const test::LoopbackHttpServer& server, const QStringList& files = {}) {
        environment_.insert(QStringLiteral("http_proxy"), QString::fromStdString(server.Url("")));
        StartWindows(files);
    }

    QString Caption(const QString& window) {
        return Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).trimmed();
    }

    // The captions of the program's shown windows.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const QString& window : Windows(QStringLiteral("quillon.exe")))
            captions.push_back(Caption(window).toStdString());
        return captions;
    }

    bool Shows(const QString& caption) {
        const std::vector<std::string> captions = Captions();
        return std::find(captions.begin(), captions.end(), caption.toStdString()) != captions.end();
    }

    // The shown window of the program with that caption, once there is one.
    QString WaitForBox(const QString& caption) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            for (const QString& window : Windows(QStringLiteral("quillon.exe"))) {
                if (Caption(window) == caption) {
                    QThread::msleep(500);  // its first paint
                    return window;
                }
            }
            QThread::msleep(300);
        }
        return {};
    }

    // What the box of that caption holds, as Windows sees it: its owner, then its controls and their texts.
    std::vector<std::string> BoxContents(const QString& caption) {
        const QString probe = QString::fromStdString((HELPERS / "window_texts_probe.exe").string());
        std::vector<std::string> lines;
        for (const QString& line : Output(QStringLiteral("wine"), {probe, caption}).split(u'\n', Qt::SkipEmptyParts))
            lines.push_back(line.trimmed().toStdString());
        return lines;
    }

    // The pages and programs the shell opened, in order; waits for `count` of them first.
    std::vector<std::string> Opened(std::size_t count) {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::string> lines;
        do {
            std::ifstream log(opened_, std::ios::binary);
            lines.clear();
            for (std::string line; std::getline(log, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            QThread::msleep(200);
        } while (timer.elapsed() < 30000);
        return lines;
    }

    fs::path opened_;
};

std::string NoticeDocument(const std::string& updateUrl, const std::string& adUrl) {
    return R"({"updata":{"ver":1.5,"url":")" + updateUrl + R"(","tip":"<b>有新版本</b> & 下载"},)" +
           R"("ad":{"auto":1,"url":")" + adUrl + R"(","tip":"请支持我们 <a href='x'>链接</a>"}})";
}

test::LoopbackReply NoticePage(const std::string& document) {
    return test::HttpReply(200, MakeNoticeReplyPage(MakeNoticeEnvelope(document, true)));
}

void ExpectBoxHolds(const std::vector<std::string>& contents, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_NE(std::find(contents.begin(), contents.end(), line), contents.end())
            << "no \"" << line << "\" in " << testing::PrintToString(contents);
    }
}

// One GET for the maker's notice endpoint, with the MAC text, in the absolute form a proxy is sent.
void ExpectOneNoticeRequest(const test::LoopbackHttpServer& server) {
    const std::vector<std::string> heads = server.RequestHeads();
    ASSERT_EQ(heads.size(), 1u);
    const std::string host = QUILLON_MAKER_HOST;
    const std::regex line("GET http://" + std::regex_replace(host, std::regex(R"(\.)"), R"(\.)") +
                          R"((:80)?/quillon/appcount\.php\?appname=quillon&mac=[0-9A-F]{12} HTTP/1\.1\r\n[^]*)");
    EXPECT_TRUE(std::regex_match(heads[0], line)) << heads[0];
    EXPECT_NE(heads[0].find("\r\nHost: " + host + "\r\n"), std::string::npos) << heads[0];
}

TEST_F(NoticeOnWine, ShowsTheUpdateThenTheSupportBoxAsPlainTextAndOpensOnlyWebPages) {
    // A file:// URL naming a program would run it.
    const std::string program = "file:///" + QString::fromStdString(test::WindowsName(OPEN_RECORDER))
                                                 .replace(u'\\', u'/').toStdString();
    const struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> opened;  // a page opened by mistake would be listed before the one opened after it
    } cases[] = {
        {"web pages", NoticeDocument("http://u.example/get?a=1&b=2", "HTTPS://s.example/thanks"),
         {"http://u.example/get?a=1&b=2", "HTTPS://s.example/thanks"}},
        {"an ftp update page", NoticeDocument("ftp://u.example/quillon.zip", "https://s.example/"),
         {"https://s.example/"}},
        {"a program as the update page", NoticeDocument(program, "http://s.example/"),
         {"http://s.example/"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(opened_);
        const test::LoopbackReply reply = NoticePage(c.document);
        test::LoopbackHttpServer server([&](const std::string&) { return reply; });
        StartBehindProxy(server);
        const QString update = WaitForBox(UPDATE_CAPTION);
        ASSERT_FALSE(update.isEmpty()) << "no update box";
        EXPECT_FALSE(Shows(SUPPORT_CAPTION)) << "the support box came before the update box was closed";
        Screenshot(update, QStringLiteral("quillon-notice-update-%1.png").arg(++run));
        // The tip's markup is the box's text as it is: MessageBoxW draws no markup.
        ExpectBoxHolds(BoxContents(UPDATE_CAPTION),
                       {MAIN_WINDOW_LINE, "child Static: <b>有新版本</b> & 下载", "child Button: OK"});
        EXPECT_TRUE(Opened(0).empty()) << "a page opened while its box was still open";
        Keys(update, {QStringLiteral("Return")});

        const QString support = WaitForBox(SUPPORT_CAPTION);
        ASSERT_FALSE(support.isEmpty()) << "no support box after the update box";
        EXPECT_FALSE(Shows(UPDATE_CAPTION)) << "the update box stayed";
        Screenshot(support, QStringLiteral("quillon-notice-support-%1.png").arg(run));
        ExpectBoxHolds(BoxContents(SUPPORT_CAPTION),
                       {MAIN_WINDOW_LINE, "child Static: 请支持我们 <a href='x'>链接</a>", "child Button: OK"});
        Keys(support, {QStringLiteral("Return")});

        EXPECT_TRUE(WaitForWindows(QStringLiteral("quillon.exe"), 1))
            << "a box stayed open: " << testing::PrintToString(Captions());
        EXPECT_EQ(Opened(c.opened.size()), c.opened);
        ExpectOneNoticeRequest(server);
        Stop(windows_);
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    }
}

// No notice: no box, and the window goes on as usual, converting a file and closing.
TEST_F(NoticeOnWine, ShowsNothingWhenTheServerIsSilentOrTheReplyIsMalformed) {
    const std::string readable = NoticeDocument("http://u.example/", "http://s.example/");
    // Read as far as "auto": the update's values are in, but the notice failed.
    const std::string unreadable = R"({"updata":{"ver":1.5,"url":"http://u.example/","tip":"x"},)"
                                   R"("ad":{"auto":"1","url":"http://s.example/","tip":"y"}})";
    const struct Case {
        const char* name;
        test::LoopbackReply reply;
    } cases[] = {
        {"a server that accepts and never answers", {"", true}},
        {"a notice whose checksum is wrong",
         test::HttpReply(200, MakeNoticeReplyPage(MakeNoticeEnvelope(0, NoticeCrc32(readable) ^ 1, readable)))},
        {"a notice whose support flag is text", NoticePage(unreadable)},
    };
    const fs::path recording = root_ / "通知 录像.bhd";
    fixtures::WriteRecordingFile(recording, 1);
    const fs::path output = root_ / "通知 录像.bhd.mp4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(output);
        test::LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        StartBehindProxy(server, {QString::fromStdString(test::WindowsName(recording))});
        const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"));
        ASSERT_FALSE(window.isEmpty());
        QElapsedTimer timer;
        timer.start();
        while (server.Targets().empty() && timer.elapsed() < 60000) QThread::msleep(200);
        ExpectOneNoticeRequest(server);

        // While the server keeps the notice waiting, or after it answered.
        Click(window, START_BUTTON.x(), START_BUTTON.y());
        const QString end = WaitForBox(END_CAPTION);
        ASSERT_FALSE(end.isEmpty()) << "the conversion did not end; shown: " << testing::PrintToString(Captions());
        EXPECT_TRUE(fs::exists(output));
        Keys(end, {QStringLiteral("Return")});
        ASSERT_TRUE(WaitForWindows(QStringLiteral("quillon.exe"), 1));

        // The client gives up on a silent server after its own time-out; any notice would come then.
        ASSERT_TRUE(server.WaitForSilencedClientsToLeave(std::chrono::seconds(120))) << "the notice waits for ever";
        QThread::msleep(3000);
        EXPECT_EQ(Captions(), std::vector<std::string>{"Quillon"});
        EXPECT_TRUE(Opened(0).empty());

        Keys(window, {QStringLiteral("alt+F4")});
        ASSERT_TRUE(windows_.waitForFinished(30000)) << "the window did not close";
        EXPECT_EQ(windows_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(windows_.exitCode(), 0);
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    }
}

}  // namespace
}  // namespace quillon
