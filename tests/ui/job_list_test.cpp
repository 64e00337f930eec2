/*
 * Drives the job list with a view that keeps its rows in memory and with scripted dialogs, so no
 * window is opened. Paths come in by a direct add, from the open dialog's answer or from a file
 * drop, and each accepted path becomes a row tied to its own record. The record's status starts as
 * waiting and supplies the text of the second column; the path fills the first. Tests that need a
 * dialog answer queue it before the call, and an unanswered dialog counts as cancelled.
 */
#include "ui/jobs/job_list.h"

#include <gtest/gtest.h>

#include "tests/ui/job_test_doubles.h"

namespace quillon {
namespace {

using namespace std::string_literals;
using testing::PathOfLength;
using testing::Paths;
using testing::Statuses;

constexpr WindowHandle MAIN_WINDOW = 77;

struct JobListTest : ::testing::Test {
    testing::VectorJobListView view;
    testing::ScriptedDialogs dialogs;
    JobList jobs{view, dialogs, MAIN_WINDOW};
};

TEST_F(JobListTest, AddedJobsShowTheirPathAndWaitInTheOrderAdded) {
    EXPECT_TRUE(jobs.AddJob(u"D:\\rec\\a.bhd"));
    EXPECT_TRUE(jobs.AddJob(u"D:\\rec\\b.bhd"));
    EXPECT_TRUE(jobs.AddJob(u"D:\\rec\\a.bhd"));  // no test for duplicates
    ASSERT_EQ(jobs.GetCount(), 3);
    EXPECT_EQ(Paths(jobs), (std::vector<std::u16string>{u"D:\\rec\\a.bhd", u"D:\\rec\\b.bhd", u"D:\\rec\\a.bhd"}));
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_WAITING, JOB_WAITING, JOB_WAITING}));
    EXPECT_EQ(jobs.GetItemText(1, 1), u"等待");
    // Each row is tied to its own record.
    EXPECT_NE(jobs.RecordAt(0), jobs.RecordAt(2));
}

TEST_F(JobListTest, APathIsKeptWholeUpToTheRecordAndRefusedBeyondIt) {
    // The longest path that still leaves one unit of the record for the terminating zero.
    const std::u16string longest = PathOfLength(JOB_PATH_CAPACITY - 1, u"D:\\", u".bhd");
    EXPECT_TRUE(jobs.AddJob(longest));
    EXPECT_FALSE(jobs.AddJob(PathOfLength(JOB_PATH_CAPACITY, u"D:\\", u".bhd")));
    // The `s` suffix keeps the zero inside the string; a plain literal would end at it and pass as
    // an ordinary path.
    EXPECT_FALSE(jobs.AddJob(u"D:\\a.bhd\0.txt"s));  // would name another file once stored
    ASSERT_EQ(jobs.GetCount(), 1);
    EXPECT_EQ(jobs.GetItemText(0, 0), longest);
}

TEST_F(JobListTest, CellTextsFollowTheColumnAndTheStatus) {
    jobs.AddJob(u"D:\\a.bhd");
    struct Case {
        std::int32_t status;
        std::u16string text;
    };
    const Case cases[] = {
        {JOB_WAITING, u"等待"}, {JOB_CONVERTING, u"正在转码"}, {JOB_DONE, u"完成"},
        {JOB_FAILED, u"转码失败"}, {4, u""},                  {-1, u""},
    };
    for (const Case& c : cases) {
        // The status is written straight into the record so that values outside the enumeration
        // can be tried. 4 and -1 give an empty text, as do a column or row that does not exist.
        jobs.RecordAt(0)->status = JobStatus(c.status);
        EXPECT_EQ(jobs.GetItemText(0, 1), c.text) << "status " << c.status;
        EXPECT_EQ(jobs.GetItemText(0, 0), u"D:\\a.bhd");
    }
    EXPECT_EQ(jobs.GetItemText(0, 2), u"");
    EXPECT_EQ(jobs.GetItemText(1, 0), u"");
    EXPECT_EQ(jobs.GetItemText(-1, 1), u"");
}

TEST_F(JobListTest, DeletingTheSelectedRowKeepsTheOthersInOrder) {
    for (auto path : {u"D:\\a.bhd", u"D:\\b.bhd", u"D:\\c.bhd"}) jobs.AddJob(path);
    // A selection of -1 means that no row is selected, so the delete does nothing.
    view.selection = -1;
    jobs.DeleteSelectedJob();
    EXPECT_EQ(jobs.GetCount(), 3);

    view.selection = 1;
    jobs.DeleteSelectedJob();
    EXPECT_EQ(Paths(jobs), (std::vector<std::u16string>{u"D:\\a.bhd", u"D:\\c.bhd"}));
}

TEST_F(JobListTest, ClearRemovesEveryRowAndTellsOfEveryRecord) {
    std::vector<const JobRecord*> removed;
    jobs.SetRemovalObserver([&](const JobRecord* record) { removed.push_back(record); });
    jobs.ClearJobs();  // empty: nothing happens
    EXPECT_TRUE(removed.empty());

    for (auto path : {u"D:\\a.bhd", u"D:\\b.bhd", u"D:\\c.bhd"}) jobs.AddJob(path);
    // The expected order runs from the last row to the first. The addresses are collected before
    // clearing and afterwards merely compared, since the records are gone by then.
    const std::vector<const JobRecord*> records{jobs.RecordAt(2), jobs.RecordAt(1), jobs.RecordAt(0)};
    jobs.ClearJobs();
    EXPECT_EQ(jobs.GetCount(), 0);
    EXPECT_EQ(removed, records);
}

TEST_F(JobListTest, ResetMakesEveryRowWaitAndRepaintsIt) {
    for (auto path : {u"D:\\a.bhd", u"D:\\b.bhd", u"D:\\c.bhd", u"D:\\d.bhd"}) jobs.AddJob(path);
    jobs.SetStatus(0, JOB_DONE);
    jobs.SetStatus(1, JOB_FAILED);
    jobs.SetStatus(2, JOB_CONVERTING);
    // SetStatus repaints too, so its entries are dropped first. The reset then repaints each row
    // once from the top, including row 3, which was already waiting.
    view.repainted.clear();
    jobs.ResetJobs();
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>(4, JOB_WAITING));
    EXPECT_EQ(view.repainted, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(JobListTest, TheOpenDialogIsAskedForMultipleBhdFiles) {
    jobs.AddFilesFromDialog();  // cancelled: nothing added
    EXPECT_EQ(jobs.GetCount(), 0);
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const OpenFileRequest& request = dialogs.openRequests[0];
    EXPECT_EQ(request.owner, MAIN_WINDOW);
    EXPECT_EQ(request.title, u"打开文件");
    EXPECT_EQ(request.filterText, u"BHD文件(*.bhd)");
    EXPECT_EQ(request.filterPattern, u"*.bhd");
    EXPECT_EQ(request.bufferUnits, 20800u);
    EXPECT_EQ(request.defaultExtension, u"");
    EXPECT_EQ(request.flags, 0x80200u);
}

TEST_F(JobListTest, NamesChosenInTheDialogAreJoinedToItsFolder) {
    const std::u16string folder500 = PathOfLength(500, u"D:\\", u"");
    struct Case {
        const char* what;
        std::u16string buffer;
        std::size_t fileOffset;
        std::vector<std::u16string> rows;
    };
    // The unit before the offset tells the two forms apart. A separator there means one full path;
    // a zero means a folder followed by names, each ended by a zero. "D:\rec" has 6 units, so its
    // first name starts at 7 after the zero. A root such as "D:\" gets no second separator. In the
    // long case 500 + 1 + 11 = 512 units exceed the 511 a record holds, while a.bhd and c.bhd come
    // to 506 and are added. An offset of zero or past the end adds nothing.
    const Case cases[] = {
        {"one file in a folder", u"D:\\rec\\a.bhd\0"s, 7, {u"D:\\rec\\a.bhd"}},
        {"one file in a drive root", u"D:\\a.bhd\0"s, 3, {u"D:\\a.bhd"}},
        {"several in a drive root", u"D:\\\0a.bhd\0b.bhd\0\0"s, 4, {u"D:\\a.bhd", u"D:\\b.bhd"}},
        {"several in a folder", u"D:\\rec\0a.bhd\0b.bhd\0\0"s, 7, {u"D:\\rec\\a.bhd", u"D:\\rec\\b.bhd"}},
        {"too long: refused, the others added", folder500 + u"\0a.bhd\0"s + PathOfLength(11, u"", u".bhd") + u"\0c.bhd\0\0"s,
         501, {folder500 + u"\\a.bhd", folder500 + u"\\c.bhd"}},
        {"several in a POSIX folder", u"/home/u/rec\0a.bhd\0b.bhd\0\0"s, 12, {u"/home/u/rec/a.bhd", u"/home/u/rec/b.bhd"}},
        {"several in the POSIX root", u"/\0a.bhd\0\0"s, 2, {u"/a.bhd"}},
        {"one file, POSIX", u"/home/u/a.bhd\0"s, 8, {u"/home/u/a.bhd"}},
        {"typed name without extension", u"D:\\rec\\notes\0"s, 7, {u"D:\\rec\\notes"}},
        {"offset outside the answer", u"D:\\a.bhd\0"s, 40, {}},
        {"offset zero", u"D:\\a.bhd\0"s, 0, {}},
    };
    for (const Case& c : cases) {
        jobs.ClearJobs();
        dialogs.openAnswers.push_back(OpenFileAnswer{c.buffer, c.fileOffset});
        jobs.AddFilesFromDialog();
        EXPECT_EQ(Paths(jobs), c.rows) << c.what;
        EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>(c.rows.size(), JOB_WAITING)) << c.what;
    }
}

TEST_F(JobListTest, DroppedNamesAreTakenWhenTheyEndExactlyInBhd) {
    const std::u16string longest = PathOfLength(JOB_PATH_CAPACITY - 1, u"D:\\", u".bhd");
    // Its first 511 units end in "bhd": cutting it would add a file nobody dropped.
    const std::u16string tooLong = PathOfLength(JOB_PATH_CAPACITY - 1, u"D:\\", u"bhd") + u"\\x.bhd";
    // Names ending in "bhd" or "BHD" are taken, with or without a dot, but mixed case is not. "hd"
    // is shorter than the ending itself and must be refused without reading before its start. The
    // last name has 511 + 6 = 517 units and is refused whole.
    const std::vector<std::u16string> dropped{
        u"D:\\x.bhd", u"D:\\y.BHD", u"D:\\z.Bhd", u"D:\\notes.txt", u"D:\\xbhd", u"bhd", u"hd", longest, tooLong,
    };
    jobs.OnDropFiles(dropped);
    EXPECT_EQ(Paths(jobs), (std::vector<std::u16string>{u"D:\\x.bhd", u"D:\\y.BHD", u"D:\\xbhd", u"bhd", longest}));

    jobs.OnDropFiles({});
    EXPECT_EQ(jobs.GetCount(), 5);
}

}  // namespace
}  // namespace quillon
