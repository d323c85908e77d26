#include "render/RendererChoice.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Log.h"

extern char** environ;

namespace {

// Set in the environment of the child that answers for the accelerated renderer.
constexpr const char* kProbeSetting = "KM_RENDERER_PROBE=1";
// More than an answer can be: a child that says this much is not answering.
constexpr size_t kLongestAnswer = 4096;

void WriteAll(const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
}

// What KM_RENDERER_PROBE_TEST asks the child to do in place of asking SDL; false when it
// asks nothing.
bool ActAsTestAsks() {
    const char* act = std::getenv("KM_RENDERER_PROBE_TEST");
    if (!act || !*act) return false;
    if (std::strcmp(act, "hang") == 0) {
        for (;;) pause();
    }
    if (std::strcmp(act, "crash") == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // A sanitizer's report of the crash asked for would read as a fault of the program.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        raise(SIGSEGV);
        _exit(0);  // not reached, whatever catches the signal
    }
    if (std::strcmp(act, "garbage") == 0) {
        WriteAll("\x7f" "ELF\x02\x01 made\n");
        return true;
    }
    if (std::strcmp(act, "flood") == 0) {
        WriteAll("made\n" + std::string(kLongestAnswer * 4, '#'));
        return true;
    }
    if (std::strcmp(act, "none") == 0) {
        WriteAll("none\n");
        return true;
    }
    if (std::strncmp(act, "made:", 5) == 0) {
        WriteAll(std::string("made\n") + (act + 5) + "\n");
        return true;
    }
    return false;
}

// The child: this program started again with the setting above. It makes SDL's accelerated
// renderer for a hidden window, says on standard output whether it could ("made" or
// "none") and the name of its OpenGL driver, and ends before main runs.
[[noreturn]] void AnswerAsProbe() {
    if (!ActAsTestAsks()) {
        std::string answer = "none\n";
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            if (SDL_Window* window = SDL_CreateWindow("renderer probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)) {
                if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, kAcceleratedFlags))
                    answer = "made\n" + GlRendererName(renderer) + "\n";
            }
        }
        WriteAll(answer);
    }
    // Nothing of this process is wanted: no destructors, no leak report, no SDL_Quit.
    _exit(0);
}

// Runs while the program's globals are made, before main, in every program that can make
// a renderer: only the child has the setting.
[[maybe_unused]] const bool gAnsweredAsProbe = [] {
    const char* value = std::getenv("KM_RENDERER_PROBE");
    if (value && std::strcmp(value, "1") == 0) AnswerAsProbe();
    return false;
}();

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Text from the child, fit for one log line: printable bytes only, cut short.
std::string Printable(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 40)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return text.size() > 40 ? shown + "..." : shown;
}

}  // namespace

bool SystemListsGpu(const std::string& deviceFolder) {
    if (access((deviceFolder + "/nvidia0").c_str(), F_OK) == 0) return true;
    DIR* dri = opendir((deviceFolder + "/dri").c_str());
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = readdir(dri))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(dri);
    return found;
}

bool AskAcceleratedRenderer(AcceleratedAnswer& answer, int timeoutMs) {
    answer = AcceleratedAnswer{};
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        answer.failure = std::string("no pipe to a child process (") + std::strerror(errno) + ")";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> environment;
    // The setting comes last and once: an earlier one of the same name would be the one read.
    for (char** setting = environ; setting && *setting; ++setting)
        if (std::strncmp(*setting, "KM_RENDERER_PROBE=", 18) != 0) environment.push_back(*setting);
    environment.push_back(const_cast<char*>(kProbeSetting));
    environment.push_back(nullptr);
    char* argv[] = {const_cast<char*>("renderer probe"), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        answer.failure = std::string("the child process could not be started (") + std::strerror(spawned) + ")";
        return false;
    }
    std::string said;
    bool ended = false;
    const long long deadline = NowMs() + timeoutMs;
    for (long long left = timeoutMs; left > 0 && said.size() <= kLongestAnswer; left = deadline - NowMs()) {
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        said.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    // A child that has not closed its output (hung, or saying too much) is stopped.
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (said.size() > kLongestAnswer) {
        answer.failure = "the child process said more than an answer (\"" + Printable(said) + "\")";
        return false;
    }
    if (!ended) {
        answer.failure = "no answer from the child process within " + std::to_string(timeoutMs) + " ms (it was stopped)";
        return false;
    }
    if (WIFSIGNALED(status)) {
        answer.failure = "the child process was ended by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        answer.failure = "the child process ended with exit code " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    const size_t lineEnd = said.find('\n');
    const std::string first = said.substr(0, lineEnd);
    if (first != "made" && first != "none") {
        answer.failure = "the child process gave no answer (\"" + Printable(said) + "\")";
        return false;
    }
    answer.made = first == "made";
    if (answer.made && lineEnd != std::string::npos) {
        answer.glName = said.substr(lineEnd + 1);
        if (!answer.glName.empty() && answer.glName.back() == '\n') answer.glName.pop_back();
    }
    return true;
}

RendererDecision ChooseRenderer(const std::string& deviceFolder, int timeoutMs) {
    RendererDecision decision;
    if (!SystemListsGpu(deviceFolder)) {
        decision.why = "the system lists no GPU (no render node under " + deviceFolder + "/dri)";
        return decision;
    }
    AcceleratedAnswer answer;
    if (!AskAcceleratedRenderer(answer, timeoutMs)) {
        // The child exists to keep a driver that hangs or crashes out of the game.
        decision.why = "the accelerated renderer could not be vouched for: " + answer.failure;
        return decision;
    }
    if (!answer.made) {
        decision.why = "a child process could make no accelerated renderer";
    } else if (answer.glName.empty()) {
        decision.why = "the accelerated renderer a child process made names no OpenGL driver";
    } else if (IsSoftwareRasteriser(answer.glName.c_str())) {
        decision.why = "OpenGL draws on the software rasteriser \"" + Printable(answer.glName) + "\"";
    } else {
        decision.choice = RendererChoice::kAccelerated;
        decision.why = "a child process made the accelerated renderer on \"" + Printable(answer.glName) + "\"";
    }
    return decision;
}

bool SdlKnowsRenderDriver(const char* name, std::string& known) {
    known.clear();
    bool found = false;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
        known += (known.empty() ? "" : ", ") + std::string(info.name);
        if (name && SDL_strcasecmp(name, info.name) == 0) found = true;
    }
    return found;
}

bool IsSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    std::string name(glRenderer);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}
