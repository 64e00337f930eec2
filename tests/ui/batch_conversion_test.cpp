// Batches of real recordings through the scheduler and the real conversion
// worker, with the worker's messages handed to the scheduler on this thread as
// the main window would.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>

#include "convert/conversion_worker.h"
#include "platform/utf.h"
#include "platform/window_messages.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"
#include "tests/ui/job_test_doubles.h"
#include "tests/ui/worker_messages.h"
#include "ui/jobs/conversion_scheduler.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::Recording;
using testing::Statuses;

const std::u16string END_OF_LIST = u"列表文件转码结束......";

// The recording is built once, on the first call, and each later call returns a reference to the
// same object, so tests may keep references into it. ExpectComplete takes its expected packet
// counts from the sample lists kept here beside the file bytes.
const Recording& GoodRecording() {
    static const Recording recording = [] {
        const fs::path streams = QUILLON_FIXTURE_STREAMS;
        fixtures::RecordingOptions options;
        options.videoFrames = 25;
        options.audioSeconds = 1.0;
        options.framesPerBlock = 5;
        return fixtures::BuildRecording(fixtures::ReadAnnexB(streams / "video.h264"),
                                        fixtures::ReadAdts(streams / "audio44k.aac"), options);
    }();
    return recording;
}

// Cut off in the middle of its frame blocks, as a recorder that lost power leaves it.
Bytes BrokenRecording() {
    // The halving rounds down, and the cast is there because iterator arithmetic takes a signed
    // offset.
    const Bytes& whole = GoodRecording().file;
    return Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
}

// Runs whole batches on real threads. StartNextJob calls the starter given to the scheduler, which
// starts a conversion thread; that thread's messages collect in `messages`, and RunUntilIdle hands
// them to the scheduler on the test's thread. The end message of one job makes the scheduler start
// the next. Rows, dialogs, folder field and progress bar are test doubles, so the tests can read
// what the user would have seen.
class BatchConversionTest : public ::testing::Test {
protected:
    // The random number and the test's name keep apart the directories of tests that run at the
    // same time. Creating "out" also creates dir_ above it.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quillon-jobs-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "out");
    }

    void TearDown() override {
        // The control must outlive any worker still reading it.
        scheduler.Stop();
        // Stop merely asks the worker to end, so the end message still has to be handled here. The
        // directory goes afterwards, when no conversion is using files in it.
        EXPECT_TRUE(RunUntilIdle());
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, so leftovers on disk
        // do not fail a test.
        fs::remove_all(dir_, ignored);
    }

    // Writes the recording and lists it; returns where its MP4 will be.
    fs::path AddRecording(const std::string& name, const Bytes& bytes, JobStatus status = JOB_WAITING) {
        const fs::path input = dir_ / name;
        fixtures::WriteFileBytes(input, bytes);
        EXPECT_TRUE(jobs.AddJob(Utf8ToUtf16(input.string())));
        // AddJob appends, so the new row is the last one. A status other than JOB_WAITING makes
        // the scheduler pass over the row.
        jobs.SetStatus(jobs.GetCount() - 1, status);
        // This repeats the scheduler's naming rule: with a folder chosen, cam.bhd becomes
        // out/cam.mp4, without one cam.bhd.mp4 beside the input. The folder text is read now, so
        // ChooseOutputFolder has to be called before the recordings are added.
        const bool inFolder = outputFolder.text.size() >= 3;
        return inFolder ? dir_ / "out" / (input.stem().string() + ".mp4") : fs::path(input.string() + ".mp4");
    }

    void ChooseOutputFolder() {
        dialogs.folderAnswers.push_back(Utf8ToUtf16((dir_ / "out").string()));
        scheduler.ChooseOutputFolder();
    }

    // A job that finishes or fails starts its successor while its end message is being handled, so
    // the scheduler stays busy between jobs and one call covers the whole batch.
    bool RunUntilIdle() {
        return messages.PumpUntil(scheduler, [this] { return !scheduler.IsWorkerRunning(); });
    }

    std::size_t EndOfListMessages() const {
        return std::size_t(std::count_if(dialogs.messageBoxes.begin(), dialogs.messageBoxes.end(),
                                         [](const auto& box) { return box.text == END_OF_LIST; }));
    }

    // A failed ASSERT leaves just this helper, not the calling test. Comparing packet counts with
    // the source's sample counts shows lost or repeated frames, which a file that merely opens
    // would hide.
    static void ExpectComplete(const fs::path& mp4) {
        ASSERT_TRUE(fs::exists(mp4)) << mp4;
        const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
        ASSERT_EQ(probe.streams.size(), 2u) << mp4;
        EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), GoodRecording().videoSamples.size()) << mp4;
        EXPECT_EQ(probe.PacketsOf(probe.StreamOf("audio")).size(), GoodRecording().audioSamples.size()) << mp4;
        EXPECT_EQ(fixtures::DecodeErrors(mp4), "") << mp4;
    }

    fs::path dir_;
    // Buttons pressed once the next job is set up but before its worker runs,
    // so even a job quicker than the test sees them.
    std::function<void()> beforeNextWorker_;
    // Workers between their start and their NOTIFY_JOB_END post.
    std::atomic<int> inFlight_{0};
    // Highest value inFlight_ had at any worker start. A result of 1 shows that no worker was
    // started while another was still at work.
    std::atomic<int> mostInFlight_{0};
    int workersStarted_ = 0;
    ConversionControl control;
    testing::WorkerMessages messages{[this](std::uintptr_t kind, std::intptr_t) {
        if (kind == NOTIFY_JOB_END) --inFlight_;
    }};
    testing::VectorJobListView view;
    testing::ScriptedDialogs dialogs;
    testing::FolderFieldStub outputFolder;
    testing::ProgressStub progressBar;
    // Members are built in the order declared and destroyed in reverse, so the list and the
    // scheduler have to stay below the objects passed to them.
    JobList jobs{view, dialogs, messages.Handle()};
    ConversionScheduler scheduler{jobs, control, messages.Handle(), dialogs, outputFolder, progressBar,
                                  [this](ConversionControl* c) {
                                      ++workersStarted_;
                                      // The exchange empties the hook before calling it, so it
                                      // fires for one worker and later jobs run undisturbed.
                                      if (beforeNextWorker_) std::exchange(beforeNextWorker_, nullptr)();
                                      // Counted before the thread exists; otherwise a quick job
                                      // could post its end first and take the count below zero.
                                      const int now = ++inFlight_;
                                      int most = mostInFlight_.load();
                                      // A failed exchange reloads `most`, so the loop ends once
                                      // the stored maximum is at least `now`. The first job raises
                                      // it from 0 to 1; a second one starting after the first has
                                      // ended also sees 1 and skips the loop.
                                      while (now > most && !mostInFlight_.compare_exchange_weak(most, now)) {}
                                      StartConversionThread(c);
                                  }};
};

TEST_F(BatchConversionTest, EveryWaitingJobIsConvertedOnceAndTheListEndsOnce) {
    ChooseOutputFolder();
    const Bytes& good = GoodRecording().file;
    const fs::path done = AddRecording("done.bhd", good, JOB_DONE);
    const fs::path first = AddRecording("first.bhd", good);
    const fs::path failed = AddRecording("failed.bhd", good, JOB_FAILED);
    const fs::path broken = AddRecording("broken.bhd", BrokenRecording());
    const fs::path last = AddRecording("a.last.bhd", good);

    scheduler.StartNextJob();
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_DONE, JOB_DONE, JOB_FAILED, JOB_FAILED, JOB_DONE}));
    EXPECT_EQ(jobs.GetItemText(1, 1), u"完成");
    EXPECT_EQ(jobs.GetItemText(3, 1), u"转码失败");
    // Of the five rows, first, broken and last were waiting. The broken one fails without holding
    // up the last.
    EXPECT_EQ(workersStarted_, 3);
    EXPECT_EQ(mostInFlight_.load(), 1);
    EXPECT_EQ(EndOfListMessages(), 1u);
    EXPECT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(progressBar.value, 1000);
    EXPECT_EQ(progressBar.text, u"100.0%");
    ExpectComplete(first);
    ExpectComplete(last);
    EXPECT_EQ(last.filename(), "a.last.mp4");
    // The two skipped rows get no output, and the failed conversion leaves no partial MP4 behind.
    for (const fs::path& none : {done, failed, broken}) EXPECT_FALSE(fs::exists(none)) << none;
}

TEST_F(BatchConversionTest, AStoppedJobWaitsAgainAndTheNextStartConvertsItFromTheBeginning) {
    const fs::path first = AddRecording("first.bhd", GoodRecording().file);
    const fs::path second = AddRecording("second.bhd", GoodRecording().file);
    // Gives the bar a known text. The job stopped below posts no progress of its own, so 45.5%
    // must still stand afterwards.
    scheduler.OnWorkerNotify(NOTIFY_PROGRESS, 455);

    // The stop has to come from the hook: StartNextJob sets the state back to running, so a stop
    // pressed before it would be lost.
    beforeNextWorker_ = [this] { scheduler.Stop(); };
    scheduler.StartNextJob();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_WAITING, JOB_WAITING}));
    EXPECT_EQ(workersStarted_, 1);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(progressBar.text, u"45.5%");

    scheduler.StartNextJob();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Statuses(jobs), (std::vector<JobStatus>{JOB_DONE, JOB_DONE}));
    // One stopped start plus two full conversions.
    EXPECT_EQ(workersStarted_, 3);
    EXPECT_EQ(mostInFlight_.load(), 1);
    EXPECT_EQ(EndOfListMessages(), 1u);
    ExpectComplete(first);
    ExpectComplete(second);
}

TEST_F(BatchConversionTest, PausePressedTwiceLetsTheJobRunOn) {
    const fs::path mp4 = AddRecording("cam.bhd", GoodRecording().file);
    scheduler.StartNextJob();
    // No messages are handled between the start and these presses, so the scheduler still counts
    // the job as running however quick the worker is.
    scheduler.Pause();
    scheduler.Pause();
    EXPECT_EQ(control.state.load(), CONVERSION_RUNNING);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_DONE});
    ExpectComplete(mp4);
}

TEST_F(BatchConversionTest, PausePressedAfterStopStillStops) {
    AddRecording("cam.bhd", GoodRecording().file);
    beforeNextWorker_ = [this] {
        scheduler.Stop();
        scheduler.Pause();
    };
    scheduler.StartNextJob();
    // The state is set to running before the starter is called and not touched afterwards, so the
    // stop made inside the hook survives the return.
    EXPECT_EQ(control.state.load(), CONVERSION_STOP);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_WAITING});
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(BatchConversionTest, RowsRemovedWhileAJobRunsDoNotStopTheBatch) {
    ChooseOutputFolder();
    AddRecording("gone.bhd", GoodRecording().file);
    const fs::path kept = AddRecording("kept.bhd", GoodRecording().file);
    scheduler.StartNextJob();
    view.selection = 0;
    // Row 0 is the job being converted. Its outcome then belongs to no row, and the batch goes on
    // with kept.bhd.
    jobs.DeleteSelectedJob();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Statuses(jobs), std::vector<JobStatus>{JOB_DONE});
    ExpectComplete(kept);
    EXPECT_EQ(EndOfListMessages(), 1u);

    // Puts kept.bhd back to waiting so that it runs a second time. The list is then emptied under
    // it, and its end brings the second end-of-list message.
    jobs.ResetJobs();
    scheduler.StartNextJob();
    jobs.ClearJobs();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(jobs.GetCount(), 0);
    EXPECT_EQ(EndOfListMessages(), 2u);
    EXPECT_EQ(mostInFlight_.load(), 1);
}

}  // namespace
}  // namespace quillon
