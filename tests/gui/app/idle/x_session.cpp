#include "x_session.h"

#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Server {
    pid_t pid = -1;
    bool started = false;
    QString failure;
};

Server& TheServer() {
    static Server server;
    return server;
}

// Runs argv with stdin from inFd and stdout to outFd (-1: /dev/null), its chatter on
// stderr dropped.
pid_t Spawn(const char* const* argv, int inFd, int outFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    }
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void EndProcess(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

bool XSession::Start() {
    Server& server = TheServer();
    if (server.started || !server.failure.isEmpty()) {
        return server.started;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        server.failure = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    // -displayfd: the server picks a free display and writes its number to stdout.
    // -terminate: it ends when its last client leaves, which is this program when it ends
    // (however it ends), so nothing here has to outlive the QApplication to stop it.
    const char* const argv[] = {"Xvfb",         "-displayfd", "1",   "-screen",    "0",
                                "1280x1024x24", "-nolisten",  "tcp", "-terminate", nullptr};
    server.pid = Spawn(argv, -1, pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (server.pid > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    if (server.pid <= 0 || number.empty()) {
        EndProcess(server.pid);
        server.failure = QStringLiteral("Xvfb could not be started (scripts/setup test: xvfb)");
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    server.started = true;
    return true;
}

const QString& XSession::Failure() {
    return TheServer().failure;
}

ClipboardOwner::ClipboardOwner() {
    // Close-on-exec, so that xclip holds no write end of its own input and sees its end.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return;
    }
    const char* const argv[] = {"xclip", "-quiet", "-selection", "clipboard", "-i", nullptr};
    pid_ = Spawn(argv, pipeFds[0], -1);
    close(pipeFds[0]);
    const char* line = kOwnersText;
    if (write(pipeFds[1], line, std::strlen(line)) < 0) {
        Stop();
    }
    close(pipeFds[1]);
}

ClipboardOwner::~ClipboardOwner() {
    Stop();
}

void ClipboardOwner::Stop() {
    EndProcess(pid_);
    pid_ = -1;
}
