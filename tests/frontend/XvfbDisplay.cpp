#include "XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace frontend_test {

XvfbDisplay& XvfbDisplay::Shared() {
    static XvfbDisplay display = [] {
        XvfbDisplay d;
        d.Start();
        return d;
    }();
    return display;
}

// SDL unloads the GL driver when its window closes; a leak checker then sees the driver's small
// leftovers with no name to them. Keeping the driver loaded lets them be told apart from ours.
void KeepGlDriverLoaded() {
    for (const char* name : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0"})
        dlopen(name, RTLD_NOW | RTLD_NODELETE);
    void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD);
    char origin[4096] = {};
    if (mesa && dlinfo(mesa, RTLD_DI_ORIGIN, origin) == 0)
        dlopen((std::string(origin) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
}

void XvfbDisplay::Start() {
    KeepGlDriverLoaded();
    // Drawing is checked pixel by pixel: Mesa's software renderer gives the same pixels everywhere.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "cannot make a pipe for Xvfb";
        return;
    }
    pid_t pid = fork();
    if (pid < 0) {
        problem_ = "cannot fork for Xvfb";
        return;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        int status = 0;
        bool exited = waitpid(pid_, &status, WNOHANG) == pid_;
        problem_ = exited && WIFEXITED(status) && WEXITSTATUS(status) == 127
                       ? "Xvfb is not installed (the xvfb package)"
                       : "Xvfb did not start";
        Stop();
        return;
    }
    number.pop_back();
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready_ = true;
}

void XvfbDisplay::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    ready_ = false;
}

}  // namespace frontend_test
