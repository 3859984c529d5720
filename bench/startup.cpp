// Start-up benchmark: starts the program and a bare Qt Widgets window
// (bench_bare_window) in turn, each as a new process, and polls the X server
// for a viewable top-level window of that process (its _NET_WM_PID). Prints
// the time from the start to the window shown, min / median / max of each,
// and the ratio of the medians. The program runs with a home of its own,
// prepared by one untimed start so that the timed ones find their settings
// as a returning user's would. Needs a display: run under xvfb-run.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Whether a viewable window of process pid hangs below root.
bool hasViewableWindow(Display *display, Window root, pid_t pid, Atom pidAtom)
{
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &r, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data) {
            if (items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid) {
                XWindowAttributes attributes;
                found = XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.map_state == IsViewable;
            }
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Milliseconds from the start of program until its window is viewable;
// negative when it did not show one within 60 s. The process is ended after.
double timeToWindow(Display *display, const std::string &program, const std::string &home)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!home.empty()) {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        }
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    double ms = -1;
    while (Clock::now() - t0 < std::chrono::seconds(60)) {
        if (hasViewableWindow(display, DefaultRootWindow(display), child, pidAtom)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return ms;
}

struct Figures
{
    double min = 0, median = 0, max = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? Figures{} : Figures{v.front(), v[v.size() / 2], v.back()};
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    char pattern[] = "/tmp/orvant_startup_XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "/tmp";
    mkdir((home + "/run").c_str(), 0700);

    // The first start writes the settings; not timed.
    if (timeToWindow(display, ORVANT_BIN, home) < 0) {
        std::fprintf(stderr, "the program showed no window\n");
        return 1;
    }
    std::vector<double> ours, bare;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(timeToWindow(display, BARE_WINDOW_BIN, std::string()));
        ours.push_back(timeToWindow(display, ORVANT_BIN, home));
    }
    const Figures a = figures(ours), b = figures(bare);
    std::printf("start to window shown, %d rounds, ms min / median / max\n", rounds);
    std::printf("  orvant      %8.1f %8.1f %8.1f\n", a.min, a.median, a.max);
    std::printf("  bare window %8.1f %8.1f %8.1f\n", b.min, b.median, b.max);
    const double ratio = b.median > 0 ? a.median / b.median : 0;
    std::printf("  ratio of medians %.2f (target <= 1.5): %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    XCloseDisplay(display);
    return 0;
}
