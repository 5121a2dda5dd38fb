// Stored values written by game code reach the disk by the end of their frame: a process killed right
// after a frame ends loses none of them, and the next process reads them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/store/StoreFlush.h"
#include "platform/store/StoredValues.h"

using namespace platform;

namespace {

// Frame 40 stores 40 under "frame40" and 20 under "last": one key of its own for each frame, so a
// lost one shows, and one key written over and over.
class Writer : public Behaviour {
  public:
    void OnFrame() override {
        int frame = int(Time::FrameCount());
        StoredValues::SetInt("frame" + std::to_string(frame), frame);
        StoredValues::SetFloat("last", float(frame) / 2);
    }
};

}  // namespace

TEST(Persistence, KilledRightAfterAFrameLosesNothingAndARestartReadsIt) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto file = dir / "stored-values.db";
    constexpr int kSignalledFrame = 40;

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // A real second process is needed: SIGKILL cannot be caught, so no destructor, exit handler or
    // Close gets to write anything out.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Log::SetEcho(false);
        StoredValues::Open(file);
        {
            EngineConfig config;
            config.assets = std::string(SPRINTWAY_FIXTURES_DIR) + "/assets";
            Engine engine(config);
            engine.System<StoreFlush>();
            Objects::Create("Writer")->AddBehaviour<Writer>();
            for (int i = 0;; ++i) {
                engine.Step(1.0f / 60);
                // Step has returned, so frame 40 is over when the byte goes out. The child keeps
                // stepping until the kill reaches it.
                if (engine.TimeData().frameCount == kSignalledFrame) {
                    char byte = 1;
                    if (write(pipeFds[1], &byte, 1) != 1) _exit(3);
                }
            }
        }
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // instead of blocking forever.
    close(pipeFds[1]);
    char byte;
    ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(StoredValues::Open(file));
    for (int frame = 1; frame <= kSignalledFrame; ++frame)
        EXPECT_EQ(StoredValues::GetInt("frame" + std::to_string(frame)), frame) << "frame " << frame;
    // The child may have run further frames before it died, so 20 is the least value, not the
    // exact one.
    EXPECT_GE(StoredValues::GetFloat("last"), kSignalledFrame / 2.0f);
    StoredValues::Close();
    std::filesystem::remove_all(dir);
}
