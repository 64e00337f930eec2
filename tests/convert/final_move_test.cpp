// The final move of a finished output: it replaces a file at the final name
// only when told to, even when that file appeared after the output was begun.
#include <gtest/gtest.h>

#include <iterator>

#include "convert/staged_output.h"
#include "platform/file_ranges.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/elementary_streams.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using Existing = StagedOutput::Existing;
using CommitResult = StagedOutput::CommitResult;

// Runs the commit of a staged output through four cases, KEEP or REPLACE against a free or a taken
// final name, and then tests the no-replace move by itself. Each row of COMMIT_CASES drives one
// run of the parameterised test: it creates the staged output, writes through its descriptor, may
// put another file at the final name, commits, and inspects the folder. A row's name becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct CommitCase {
    const char* name;
    Existing existing;
    bool anotherFileAppears;  // between the creation of the temporary file and the commit
    CommitResult result;
    bool oursInPlace;
};

const CommitCase COMMIT_CASES[] = {
    {"KeepWithTheNameFree", Existing::KEEP, false, CommitResult::COMMITTED, true},
    {"KeepWhileAnotherFileTookTheName", Existing::KEEP, true, CommitResult::NAME_TAKEN, false},
    {"ReplaceWithTheNameFree", Existing::REPLACE, false, CommitResult::COMMITTED, true},
    {"ReplaceWhileAnotherFileTookTheName", Existing::REPLACE, true, CommitResult::COMMITTED, true},
};

class StagedOutputCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(StagedOutputCommit, MovesIntoPlaceOrKeepsTheOtherFile) {
    const CommitCase& c = GetParam();
    const fs::path folder = testing::MakeTempFolder("staged");
    const fs::path output = folder / "out.mp4";
    const Bytes ours{'o', 'u', 'r', 's'}, theirs{'t', 'h', 'e', 'i', 'r', 's'};
    std::string error;
    CommitResult result;
    {
        // The inner scope destroys the staged output before the folder is inspected, so a
        // temporary file left by a refused commit has had its chance to be removed.
        const auto staged = StagedOutput::Create(output, error);
        ASSERT_NE(staged, nullptr) << error;
        ASSERT_TRUE(WriteAt(staged->Descriptor(), 0, ours.data(), ours.size()));
        // Written after Create, so a check made only at creation would miss it: the commit itself
        // must notice the taken name.
        if (c.anotherFileAppears) fixtures::WriteFileBytes(output, theirs);
        result = staged->Commit(c.existing, error);
    }
    EXPECT_EQ(result, c.result) << error;
    EXPECT_EQ(error.empty(), result == CommitResult::COMMITTED) << error;
    EXPECT_EQ(fixtures::ReadFileBytes(output), c.oursInPlace ? ours : theirs);
    // The temporary file is gone whatever happened: renamed, or removed with the staged output.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StagedOutputCommit, ::testing::ValuesIn(COMMIT_CASES),
                         [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

TEST(MoveFileNoReplace, RefusesAnyNameThatIsTakenAndLeavesBothAsTheyWere) {
    const fs::path folder = testing::MakeTempFolder("move");
    const fs::path from = folder / "from", file = folder / "file", dangling = folder / "dangling", dir = folder / "dir";
    fixtures::WriteFileBytes(from, {'a'});
    fixtures::WriteFileBytes(file, {'b'});
    // The target is never created, so an existence check that follows links would call this name
    // free.
    fs::create_symlink(folder / "nowhere", dangling);
    fs::create_directory(dir);
    for (const fs::path& taken : {file, dangling, dir}) {
        SCOPED_TRACE(taken.string());
        // Successful calls need not reset errno, so an EEXIST left by the previous round could
        // otherwise pass for this one's.
        errno = 0;
        EXPECT_FALSE(MoveFileNoReplace(from, taken));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(fixtures::ReadFileBytes(from), Bytes{'a'});
    }
    EXPECT_EQ(fixtures::ReadFileBytes(file), Bytes{'b'});
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_TRUE(fs::is_empty(dir));

    EXPECT_TRUE(MoveFileNoReplace(from, folder / "free"));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(fixtures::ReadFileBytes(folder / "free"), Bytes{'a'});
}

}  // namespace
}  // namespace quillon
