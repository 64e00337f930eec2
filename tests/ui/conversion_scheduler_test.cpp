// The scheduler driven by hand: workers are only recorded, and their messages
// are handed in by the test.
#include "ui/jobs/conversion_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window_messages.h"
#include "tests/ui/job_test_doubles.h"

namespace quillon {
namespace {

using testing::PathOfLength;
using testing::Paths;
using testing::Statuses;

// The tests just compare this handle with the owner of message boxes and the window given to
// workers; no such window exists.
constexpr WindowHandle MAIN_WINDOW = 41;
const std::u16string END_OF_LIST = u"列表文件转码结束......";

// What the control held at the moment a worker was started. The strings are copies because the
// next job overwrites the same control.
struct StartedWorker {
    std::u16string inputPath;
    std::u16string outputPath;
    std::int32_t state;
    WindowHandle notifyWindow;
};

// Replaces the worker thread with an entry in `started`, so a job runs until the test calls
// EndJob. Everything happens on one thread and in a fixed order, which lets a test change the list
// at an exact point between a job's start and its end.
struct SchedulerTest : ::testing::Test {
    // A failed ASSERT returns from this helper, not from the test that called it.
    void AddJobs(std::initializer_list<const char16_t*> paths) {
        for (const char16_t* path : paths) ASSERT_TRUE(jobs.AddJob(path));
    }
    // Plays the worker's last message. The scheduler may start the next job before this returns,
    // so `started` can already be longer afterwards.
    void EndJob(std::intptr_t outcome) { scheduler.OnWorkerNotify(NOTIFY_JOB_END, outcome); }
    std::size_t EndOfListMessages() const {
        std::size_t count = 0;
        for (const auto& box : dialogs.messageBoxes) count += box.text == END_OF_LIST;
        return count;
    }

    testing::VectorJobListView view;
    testing::ScriptedDialogs dialogs;
    testing::FolderFieldStub outputFolder;
    testing::ProgressStub progressBar;
    ConversionControl control;
    std::vector<StartedWorker> started;
    // The list and the scheduler are built from the members above them, and the starter writes to
    // `started`, so these two stay last.
    JobList jobs{view, dialogs, MAIN_WINDOW};
    ConversionScheduler scheduler{jobs, control, MAIN_WINDOW, dialogs, outputFolder, progressBar,
                                  [this](ConversionControl* c) {
                                      started.push_back({c->inputPath, c->outputPath, c->state.load(), c->notifyWindow});
                                  }};
};

TEST_F(SchedulerTest, WithNoWaitingJobOnlyTheEndOfListMessageIsShown) {
    // The list is still empty here; the second start below finds rows, but none waiting. Each call
    // shows its own message, hence two boxes.
    scheduler.StartNextJob();
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
    jobs.SetStatus(0, JOB_DONE);
    jobs.SetStatus(1, JOB_FAILED);
    scheduler.StartNextJob();

    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(scheduler.IsWorkerRunning());
    ASSERT_EQ(dialogs.messageBoxes.size(), 2u);
    for (const auto& box : dialogs.messageBoxes) {
        EXPECT_EQ(box.owner, MAIN_WINDOW);
        EXPECT_EQ(box.text, END_OF_LIST);
        EXPECT_EQ(box.caption, u"提示");
        EXPECT_EQ(box.type, MB_OK);
    }
}

TEST_F(SchedulerTest, TheFirstWaitingJobStartsWithItsPathsInTheControl) {
    AddJobs({u"D:\\rec\\a.bhd", u"D:\\rec\\b.bhd"});
    jobs.SetStatus(0, JOB_DONE);
    control.state.store(CONVERSION_STOP);  // a stop pressed while idle is forgotten
    scheduler.StartNextJob();

    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].inputPath, u"D:\\rec\\b.bhd");
    // With no folder chosen, the whole input name is kept and ".mp4" is added to it.
    EXPECT_EQ(started[0].outputPath, u"D:\\rec\\b.bhd.mp4");
    EXPECT_EQ(started[0].state, CONVERSION_RUNNING);
    EXPECT_EQ(started[0].notifyWindow, MAIN_WINDOW);
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_DONE, JOB_CONVERTING}));
    EXPECT_EQ(jobs.GetItemText(1, 1), u"正在转码");
    EXPECT_EQ(scheduler.RunningRow(), 1);
    EXPECT_TRUE(scheduler.IsWorkerRunning());
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(SchedulerTest, OutputIsNamedAfterTheInputInTheChosenFolder) {
    struct Case {
        std::u16string input;
        std::u16string folder;
        std::u16string output;
    };
    // With a folder, the name after the last slash or backslash is used and a final ".bhd" is
    // dropped: a.b.bhd gives a.b.mp4, while xbhd has no such extension and gives xbhd.mp4. Without
    // a folder, ".mp4" is added to the full input path.
    const Case cases[] = {
        {u"D:\\rec\\cam1.bhd", u"E:\\out\\", u"E:\\out\\cam1.mp4"},
        {u"D:\\rec\\cam1.bhd", u"", u"D:\\rec\\cam1.bhd.mp4"},
        {u"D:\\rec\\a.b.bhd", u"E:\\", u"E:\\a.b.mp4"},
        {u"D:\\rec\\xbhd", u"E:\\o\\", u"E:\\o\\xbhd.mp4"},
        {u"D:/rec/cam2.bhd", u"E:\\o\\", u"E:\\o\\cam2.mp4"},
        {u"/srv/rec/cam3.bhd", u"/srv/out/", u"/srv/out/cam3.mp4"},
        {u"/srv/rec/cam3.bhd", u"", u"/srv/rec/cam3.bhd.mp4"},
    };
    for (const Case& c : cases) {
        jobs.ClearJobs();
        started.clear();
        outputFolder.text = c.folder;
        ASSERT_TRUE(jobs.AddJob(c.input));
        scheduler.StartNextJob();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].inputPath, c.input);
        EXPECT_EQ(started[0].outputPath, c.output);
        // Ends the job so that the scheduler is idle; the start in the next round would otherwise
        // be ignored.
        EndJob(JOB_OUTCOME_FINISHED);
    }
}

TEST_F(SchedulerTest, AJobWhosePathsDoNotFitTheControlFailsAndTheNextOneStarts) {
    // One unit of the control's path array is needed for the terminating zero.
    const std::size_t fits = CONVERSION_PATH_CAPACITY - 1;
    // The length counts prefix and suffix, so this folder is exactly 240 units long with its
    // closing backslash.
    const std::u16string folder240 = PathOfLength(240, u"E:\\", u"\\");
    struct Case {
        const char* what;
        std::u16string input;
        std::u16string folder;
        bool starts;
    };
    // Without a folder the output is 4 units longer than the input, so an input of fits - 4 just
    // passes and fits - 3 is one too many. With the long folder, 240 + 11 + 4 = 255 units pass and
    // a base name of 12 makes 256, which is refused. The third case has a short output, E:\a.mp4,
    // so the input alone causes the refusal.
    const Case cases[] = {
        {"output just fits", PathOfLength(fits - 4, u"D:\\", u".bhd"), u"", true},
        {"output one unit too long", PathOfLength(fits - 3, u"D:\\", u".bhd"), u"", false},
        {"input too long, output short", PathOfLength(fits + 1, u"D:\\", u"\\a.bhd"), u"E:\\", false},
        {"input fits the record only", PathOfLength(JOB_PATH_CAPACITY - 1, u"D:\\", u".bhd"), u"", false},
        // The folder leaves room for a base name of 11 units.
        {"base name too long for the folder", PathOfLength(3 + 12 + 4, u"D:\\", u".bhd"), folder240, false},
        {"base name just fits the folder", PathOfLength(3 + 11 + 4, u"D:\\", u".bhd"), folder240, true},
    };
    for (const Case& c : cases) {
        jobs.ClearJobs();
        started.clear();
        outputFolder.text = c.folder;
        ASSERT_TRUE(jobs.AddJob(c.input));
        AddJobs({u"D:\\next.bhd"});
        scheduler.StartNextJob();
        // One worker starts in either case: a refused job is marked failed, and the same call
        // moves on to next.bhd.
        ASSERT_EQ(started.size(), 1u) << c.what;
        if (c.starts) {
            EXPECT_EQ(started[0].inputPath, c.input) << c.what;
            EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_CONVERTING, JOB_WAITING})) << c.what;
        } else {
            EXPECT_EQ(started[0].inputPath, u"D:\\next.bhd") << c.what;
            EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_FAILED, JOB_CONVERTING})) << c.what;
        }
        // A stop leaves the scheduler idle without starting another job. A finish would start
        // next.bhd in the cases where the first job ran, and the following round could not start
        // its own.
        EndJob(JOB_OUTCOME_STOPPED);
    }
}

TEST_F(SchedulerTest, WhenEveryJobIsRefusedTheListEnds) {
    // The list accepts 300 units, but the control's path array does not, so the refusal comes from
    // the scheduler. No worker ever runs, and the end of the list is reported from within
    // StartNextJob.
    ASSERT_TRUE(jobs.AddJob(PathOfLength(300, u"D:\\", u".bhd")));
    scheduler.StartNextJob();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_FAILED});
    EXPECT_EQ(EndOfListMessages(), 1u);
}

// The scheduler has to know by itself that a worker runs. If it judged by row status, the third
// start would find row 0 waiting after the reset and convert it a second time into the shared
// control.
TEST_F(SchedulerTest, StartWhileAWorkerRunsStartsNothing) {
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
    scheduler.StartNextJob();
    scheduler.StartNextJob();
    jobs.ResetJobs();  // the running row no longer looks running
    scheduler.StartNextJob();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(SchedulerTest, EachOutcomeSetsTheRunningRowAndDecidesWhatFollows) {
    struct Case {
        std::intptr_t outcome;
        JobStatus ended;
        std::size_t starts;  // workers started in all
        bool running;
    };
    // Finished and failed jobs both let b.bhd start, which makes two workers. A stop puts the row
    // back to waiting and starts nothing. Values outside the three outcomes are ignored: the row
    // stays converting and the worker still counts as running.
    const Case cases[] = {
        {JOB_OUTCOME_FINISHED, JOB_DONE, 2, true},   {JOB_OUTCOME_STOPPED, JOB_WAITING, 1, false},
        {JOB_OUTCOME_FAILED, JOB_FAILED, 2, true},   {3, JOB_CONVERTING, 1, true},
        {-1, JOB_CONVERTING, 1, true},               {1000, JOB_CONVERTING, 1, true},
    };
    for (const Case& c : cases) {
        jobs.ClearJobs();
        started.clear();
        view.repainted.clear();
        AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
        scheduler.StartNextJob();
        EndJob(c.outcome);
        EXPECT_EQ(jobs.RecordAt(0)->status, c.ended) << c.outcome;
        EXPECT_EQ(started.size(), c.starts) << c.outcome;
        EXPECT_EQ(scheduler.IsWorkerRunning(), c.running) << c.outcome;
        // Row 0 is repainted once when it starts converting and once more when a known outcome
        // changes its status.
        EXPECT_EQ(std::count(view.repainted.begin(), view.repainted.end(), 0), c.ended == JOB_CONVERTING ? 1 : 2)
            << c.outcome;
        // Leaves no worker running for the next round. As a stop does not go on to another job, no
        // round reaches the end of the list, which the check after the loop relies on.
        if (c.running) EndJob(JOB_OUTCOME_STOPPED);
    }
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(SchedulerTest, TheLastJobEndingDoneOrFailedEndsTheList) {
    // A failure ends the list just as success does. The boxes are cleared in each round, so the
    // count of 1 belongs to that outcome alone.
    for (std::intptr_t outcome : {JOB_OUTCOME_FINISHED, JOB_OUTCOME_FAILED}) {
        jobs.ClearJobs();
        dialogs.messageBoxes.clear();
        AddJobs({u"D:\\a.bhd"});
        scheduler.StartNextJob();
        EndJob(outcome);
        EXPECT_EQ(EndOfListMessages(), 1u) << outcome;
        EXPECT_FALSE(scheduler.IsWorkerRunning());
    }
}

// The program is ending: a job that finishes or fails just as it is stopped starts no other.
struct SchedulerShutdownTest : SchedulerTest, ::testing::WithParamInterface<std::intptr_t> {};

// Shutdown sets the same stop state as Stop but is final: neither the job's end nor a new
// StartNextJob starts a worker, and no end-of-list message appears while the program closes. After
// a plain Stop, the next start would convert again.
TEST_P(SchedulerShutdownTest, AfterShutdownNoJobStartsWhateverTheOutcome) {
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
    scheduler.StartNextJob();
    scheduler.Shutdown();
    EXPECT_EQ(control.state.load(), CONVERSION_STOP);
    EndJob(GetParam());
    EXPECT_FALSE(scheduler.IsWorkerRunning());
    scheduler.StartNextJob();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(jobs.RecordAt(1)->status, JOB_WAITING);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SchedulerShutdownTest,
                         ::testing::Values(JOB_OUTCOME_FINISHED, JOB_OUTCOME_STOPPED, JOB_OUTCOME_FAILED));

TEST_F(SchedulerTest, AnEndWithoutARunningWorkerChangesNothing) {
    AddJobs({u"D:\\a.bhd"});
    // The row looks as if it were being converted, yet no worker was started. The end must be
    // judged by the scheduler's own knowledge of a running job, not by the row's status.
    jobs.SetStatus(0, JOB_CONVERTING);
    EndJob(JOB_OUTCOME_FINISHED);
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_CONVERTING});
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(SchedulerTest, PauseAndStopActOnTheSharedState) {
    struct Case {
        const char* presses;  // p: pause, s: stop
        ConversionState state;
    };
    // Pause switches between running and paused, and Stop wins from either. Once stopped, a
    // further pause changes nothing, as "sp" and "psp" show.
    const Case cases[] = {
        {"p", CONVERSION_PAUSED}, {"pp", CONVERSION_RUNNING}, {"ppp", CONVERSION_PAUSED},
        {"s", CONVERSION_STOP},   {"sp", CONVERSION_STOP},    {"ps", CONVERSION_STOP},
        {"psp", CONVERSION_STOP},
    };
    for (const Case& c : cases) {
        control.state.store(CONVERSION_RUNNING);
        for (const char* press = c.presses; *press; ++press) *press == 'p' ? scheduler.Pause() : scheduler.Stop();
        EXPECT_EQ(control.state.load(), c.state) << c.presses;
    }
}

TEST_F(SchedulerTest, ProgressShowsPermilleAsPercentWithOneDecimal) {
    struct Case {
        std::intptr_t permille;
        std::u16string text;
    };
    // The last digit of the permille value becomes the decimal: 455 gives 45 and 5, and 5 gives 0
    // and 5, so the leading zero has to be written. The final row leaves 1000 in the bar for the
    // checks after the loop.
    const Case cases[] = {{0, u"0.0%"}, {5, u"0.5%"}, {455, u"45.5%"}, {999, u"99.9%"}, {1000, u"100.0%"}};
    for (const Case& c : cases) {
        scheduler.OnWorkerNotify(NOTIFY_PROGRESS, c.permille);
        EXPECT_EQ(progressBar.value, c.permille);
        EXPECT_EQ(progressBar.text, c.text);
    }
    // The bar keeps its last value across a job's end and the end of the list.
    AddJobs({u"D:\\a.bhd"});
    scheduler.StartNextJob();
    EndJob(JOB_OUTCOME_FINISHED);
    EXPECT_EQ(progressBar.value, 1000);
    EXPECT_EQ(progressBar.text, u"100.0%");
    // The notice kind is the window's own.
    scheduler.OnWorkerNotify(NOTIFY_NOTICE, 1);
    // Had the notice been taken for progress, its value 1 would now stand in the bar.
    EXPECT_EQ(progressBar.value, 1000);
}

TEST_F(SchedulerTest, TheChosenOutputFolderAlwaysEndsInASeparator) {
    struct Case {
        std::optional<std::u16string> answer;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"E:\\out", u"E:\\out\\"}, {std::nullopt, u"E:\\out\\"}, {u"", u"E:\\out\\"},
        {u"E:\\", u"E:\\"},         {u"/srv/out", u"/srv/out/"},  {u"/", u"/"},
    };
    for (const Case& c : cases) {
        // The scripted answer has to be queued before the dialog is asked for.
        dialogs.folderAnswers.push_back(c.answer);
        scheduler.ChooseOutputFolder();
        EXPECT_EQ(outputFolder.text, c.shown);
    }
    ASSERT_FALSE(dialogs.folderRequests.empty());
    EXPECT_EQ(dialogs.folderRequests[0].owner, NO_WINDOW);
    EXPECT_EQ(dialogs.folderRequests[0].title, u"选择输出文件保存路径");
    EXPECT_EQ(dialogs.folderRequests[0].flags, 0x18u);
}

// The running job is known by its record: rows that go while it runs never
// pass its outcome on to another row.
TEST_F(SchedulerTest, DeletingTheRunningRowLeavesEveryOtherRowAlone) {
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
    scheduler.StartNextJob();
    view.selection = 0;
    jobs.DeleteSelectedJob();
    // -1 says that the running job has no row any more, although its worker is still counted as
    // running.
    EXPECT_EQ(scheduler.RunningRow(), -1);
    AddJobs({u"D:\\c.bhd"});  // may even reuse the freed record's memory
    // Row 0 now holds b.bhd. An outcome applied by row number would mark that job failed, and it
    // would not be converted.
    EndJob(JOB_OUTCOME_FAILED);
    // The batch goes on with the first waiting row.
    EXPECT_EQ(Paths(jobs), (std::vector<std::u16string>{u"D:\\b.bhd", u"D:\\c.bhd"}));
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_CONVERTING, JOB_WAITING}));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].inputPath, u"D:\\b.bhd");

    view.selection = 0;
    jobs.DeleteSelectedJob();
    // After a stop nothing else starts, so c.bhd must still be waiting and the number of workers
    // stays at two.
    EndJob(JOB_OUTCOME_STOPPED);
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_WAITING});
    EXPECT_EQ(started.size(), 2u);
}

// A new record may be allocated where the running one was freed. Here a row
// takes that address outright: its status must never be touched (the sanitizer
// reports any access to the freed record).
TEST_F(SchedulerTest, AnEndNeverReachesARowThatReusesTheGoneJobsAddress) {
    AddJobs({u"D:\\a.bhd"});
    scheduler.StartNextJob();
    // A row's tag is the address of its record, kept here as a plain number so that it can be used
    // again after the record is freed.
    const std::uintptr_t goneAddress = view.GetRowTag(0);
    view.selection = 0;
    jobs.DeleteSelectedJob();
    // Added straight to the view, without a record from the list, so the tag points at freed
    // memory.
    view.AddRow(goneAddress);
    view.repainted.clear();
    // The outcome has to be a stop: a finish or a failure would go on to look for a waiting row
    // and so read the freed record.
    EndJob(JOB_OUTCOME_STOPPED);
    EXPECT_TRUE(view.repainted.empty());
    EXPECT_FALSE(scheduler.IsWorkerRunning());
}

TEST_F(SchedulerTest, DeletingARowAboveTheRunningOneKeepsItsOutcomeOnIt) {
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd", u"D:\\c.bhd"});
    jobs.SetStatus(0, JOB_DONE);
    scheduler.StartNextJob();
    ASSERT_EQ(scheduler.RunningRow(), 1);
    view.selection = 0;
    jobs.DeleteSelectedJob();
    // The row is looked up anew from the running record: deleting a.bhd moved b.bhd from row 1 to
    // row 0, and its outcome follows it there.
    EXPECT_EQ(scheduler.RunningRow(), 0);
    EndJob(JOB_OUTCOME_FINISHED);
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_DONE, JOB_CONVERTING}));
    EXPECT_EQ(scheduler.RunningRow(), 1);
}

TEST_F(SchedulerTest, ClearingWhileAJobRunsStillEndsTheList) {
    AddJobs({u"D:\\a.bhd", u"D:\\b.bhd"});
    scheduler.StartNextJob();
    jobs.ClearJobs();
    // The outcome has no row to go to, but it still frees the scheduler and ends the list. The
    // second half shows that a new job can then start as usual.
    EndJob(JOB_OUTCOME_FINISHED);
    EXPECT_EQ(jobs.GetCount(), 0);
    EXPECT_EQ(EndOfListMessages(), 1u);
    EXPECT_FALSE(scheduler.IsWorkerRunning());

    AddJobs({u"D:\\c.bhd"});
    scheduler.StartNextJob();
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(scheduler.RunningRow(), 0);
}

}  // namespace
}  // namespace quillon
