// The rename that never replaces, on file systems that lack what it prefers: the kernel is
// made to refuse renameat2's flags (as NFS does), and hard links too (as FAT does), for one
// thread, which then moves files as the conversion would.
#include <gtest/gtest.h>

#include <seccomp.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/file_ranges.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

struct Refusal {
    const char* name;
    bool renameFlags;  // renameat2 with flags fails with EINVAL
    bool hardLinks;    // link fails with EPERM
};

const Refusal REFUSALS[] = {
    {"NoRefusal", false, false},
    {"NoRenameFlags", true, false},
    {"NoRenameFlagsNorHardLinks", true, true},
};

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the refusals into the calling thread only.
bool Refuse(const Refusal& refusal) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) return false;
    bool ok = true;
    // renameat2's fifth argument is its flags; without them it still renames.
    const scmp_arg_cmp withFlags{4, SCMP_CMP_NE, 0, 0};
    if (refusal.renameFlags)
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(renameat2), 1, withFlags) == 0;
    if (refusal.hardLinks) {
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(link), 0) == 0;
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(linkat), 0) == 0;
    }
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

class NoReplaceMove : public ::testing::TestWithParam<Refusal> {};

TEST_P(NoReplaceMove, MovesToAFreeNameAndKeepsATakenOne) {
    const fs::path folder = fs::temp_directory_path() / ("quillon-no-replace-" + std::string(GetParam().name));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Write(folder / "ours", "ours");
    Write(folder / "theirs", "theirs");

    bool refused = false, movedOntoTaken = true, movedToFree = false;
    int takenError = 0;
    std::thread([&] {
        refused = Refuse(GetParam());
        if (!refused) return;
        movedOntoTaken = MoveFileNoReplace(folder / "ours", folder / "theirs");
        takenError = errno;
        movedToFree = MoveFileNoReplace(folder / "ours", folder / "free");
    }).join();
    ASSERT_TRUE(refused) << "the system call filter could not be loaded";

    EXPECT_FALSE(movedOntoTaken);
    EXPECT_EQ(takenError, EEXIST);
    EXPECT_EQ(Read(folder / "theirs"), "theirs");
    EXPECT_TRUE(movedToFree);
    EXPECT_EQ(Read(folder / "free"), "ours");
    // Nothing left under the old name, no second name for either file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    EXPECT_EQ(fs::hard_link_count(folder / "free"), 1u);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoReplaceMove, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
