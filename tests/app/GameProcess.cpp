#include "tests/app/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

pid_t StartGameProcess(std::vector<std::string> args, const std::filesystem::path& errFile) {
    args.insert(args.begin(), SPRINTWAY_EXE);
    // The pointers lead into `args`, which must not change until the spawn; a null pointer ends
    // the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, SPRINTWAY_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitGameProcess(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunGameProcess(std::vector<std::string> args, const std::filesystem::path& errFile) {
    return WaitGameProcess(StartGameProcess(std::move(args), errFile));
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void GameFolderTest::SetUp() {
    dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void GameFolderTest::TearDown() {
    std::filesystem::remove_all(dir_);
}

int GameFolderTest::Run(std::vector<std::string> args, const std::string& dataDir, std::string& err) {
    auto errFile = dir_ / "stderr.txt";
    args.push_back("--data-dir");
    args.push_back(Path(dataDir).string());
    int code = RunGameProcess(std::move(args), errFile);
    err = ReadFile(errFile);
    return code;
}

}  // namespace testing_support
