/*
 * Exercises the static value store three ways: with no file open, across a close and reopen, and
 * after its process is killed. The fixture closes the store around each test, because the store is
 * shared by the whole process. In the kill test a forked child opens the file, writes and flushes,
 * then sends one byte through a pipe. The parent waits for that byte, kills the child, opens the
 * same file itself and counts the entries that did not survive.
 */
#include "platform/store/StoredValues.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/store/StoreTestSupport.h"

namespace platform {
namespace {

using testing::LoggedErrors;
using testing::TempDir;

class StoredValuesTest : public ::testing::Test {
  protected:
    // Values or an open file left behind by one test would otherwise be visible to the next.
    void SetUp() override { StoredValues::Close(); }
    void TearDown() override { StoredValues::Close(); }
};

TEST_F(StoredValuesTest, WithoutAFileTheValuesLiveInMemory) {
    StoredValues::SetInt("money", 5);
    StoredValues::SetFloat("shield", 1.5f);
    StoredValues::FlushIfChanged();
    EXPECT_EQ(StoredValues::GetInt("money"), 5);
    EXPECT_EQ(StoredValues::GetFloat("shield"), 1.5f);
    EXPECT_FALSE(StoredValues::Current().HasFile());
    StoredValues::Close();
    EXPECT_FALSE(StoredValues::HasKey("money"));
}

TEST_F(StoredValuesTest, CloseWritesWhatChangedAndOpenReadsItBack) {
    TempDir dir;
    // TempDir makes only its own folder, so Open succeeds here only if a missing "data" folder is
    // no obstacle.
    auto path = dir.Path() / "data" / "stored-values.db";
    ASSERT_TRUE(StoredValues::Open(path));
    StoredValues::SetInt("money", 27587);
    StoredValues::SetString("player", "player2");
    StoredValues::Close();
    // An absent int reads as 0, so this shows that Close emptied the memory and that the 27587
    // below comes from the file.
    EXPECT_EQ(StoredValues::GetInt("money"), 0);

    ASSERT_TRUE(StoredValues::Open(path));
    EXPECT_EQ(StoredValues::GetInt("money"), 27587);
    EXPECT_EQ(StoredValues::GetString("player"), "player2");
}

// The child writes values, ends a frame (or saves), tells the parent, and goes on playing; the parent
// kills it at once. What was flushed must all be there.
class KilledProcess : public StoredValuesTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(StoredValues, KilledProcess, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterSave" : "AfterFrameEnd"; });

// Used by child and parent alike: both work out the values from the index, so the two formulas
// must stay the same.
constexpr int kFlushedKeys = 500;

[[noreturn]] void PlayUntilKilled(const std::filesystem::path& path, bool save, int signalFd) {
    // Leaves the forked copy at once, without running the exit handlers inherited from the test
    // program. The codes 2 and 3 show up in the parent's status message.
    if (!StoredValues::Open(path)) ::_exit(2);
    for (int i = 0; i < kFlushedKeys; ++i) {
        std::string n = std::to_string(i);
        StoredValues::SetInt("int" + n, i * 7919 - 100000);
        StoredValues::SetFloat("float" + n, float(i) * 0.25f);
        StoredValues::SetString("string" + n, "value " + n);
    }
    // A deletion has to survive the kill as well. The parent checks this key on its own and starts
    // its loop at 1.
    StoredValues::DeleteKey("int0");
    if (save) {
        StoredValues::Save();
    } else {
        StoredValues::FlushIfChanged();
    }
    char done = 1;
    // Sent only after the flush has returned, so the parent cannot kill the child before that
    // point.
    if (::write(signalFd, &done, 1) != 1) ::_exit(3);
    // Later frames, which may or may not make it.
    for (int frame = 0;; ++frame) {
        StoredValues::SetInt("late" + std::to_string(frame), frame);
        StoredValues::FlushIfChanged();
    }
}

TEST_P(KilledProcess, LosesNothingThatWasFlushed) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that failed half-way
        ::close(fds[0]);
        PlayUntilKilled(path, GetParam(), fds[1]);
    }
    ::close(fds[1]);
    char done = 0;
    // Blocks until the child reports. The parent has closed its own write end, so if the child
    // exits early this returns 0 instead of waiting forever.
    ssize_t got = ::read(fds[0], &done, 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_EQ(got, 1) << "the child stopped before it flushed, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    LoggedErrors errors;
    ASSERT_TRUE(StoredValues::Open(path));
    // The kill may land in the middle of a later frame's write, and opening the file must still
    // log no error.
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_FALSE(StoredValues::HasKey("int0"));
    int missing = 0;
    for (int i = 1; i < kFlushedKeys; ++i) {
        std::string n = std::to_string(i);
        // For i = 1 the values are -92081, 0.25 and "value 1". Quarters of small integers are
        // exact in a float, so == is enough.
        bool same = StoredValues::GetInt("int" + n) == i * 7919 - 100000 &&
                    StoredValues::GetFloat("float" + n) == float(i) * 0.25f &&
                    StoredValues::GetString("string" + n) == "value " + n;
        if (!same) ++missing;
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace platform
