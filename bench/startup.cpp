// Start-up benchmark: starts the program and a bare Qt Widgets window
// (bench_bare_window) in turn, each as a new process, and polls the X server
// for a viewable top-level window of that process (its _NET_WM_PID). The
// program runs on the one-camera set of the run command
// (scripts/simulated-camera.json), which it opens by itself; besides the
// window it is timed to its first search result (the time stamp of its log
// line "Detect new cameras", read from its standard output) and to the first
// live frame painted (the window's middle row showing the simulated camera's
// coloured ramps, read from the X server). Beside these, the camera library's own
// open-to-first-frame time for the same camera, in the same run, and the
// number of shared libraries the program has mapped when its window shows.
// Prints min / median / max of each. The program runs with a home of its own,
// prepared by one untimed start so that the timed ones find their settings
// as a returning user's would; besides, every round times a first start in
// an empty home of its own (settings written from their defaults) to its
// window. Needs a display: run under xvfb-run.
//   bench_startup [rounds] [program]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "BenchCamera.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The size the program previews the set's camera at (its first capability).
constexpr int kPreviewWidth = 1920;
constexpr int kPreviewHeight = 1080;

// A viewable top-level window of process pid below root, not a dialog
// (transient for another window); 0 when there is none.
Window viewableWindow(Display *display, Window root, pid_t pid, Atom pidAtom)
{
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &r, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data) {
            if (items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid) {
                XWindowAttributes attributes;
                Window owner = 0;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                    && !XGetTransientForHint(display, children[i], &owner))
                    found = children[i];
            }
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// A window that is resized or remapped between two requests makes the
// reading of its row fail (BadMatch); that poll counts as no picture and the
// next one reads again, instead of Xlib ending the benchmark.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

// Distinct colours (5 bits a channel) along the middle row of the window:
// the simulated camera's picture, diagonal ramps coloured by position, shows
// hundreds, the window without a picture a few.
int coloursInMiddleRow(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 2)
        return 0;
    // Read from the screen (the root window) where the window's middle row
    // lies, clipped to the screen: a window reaching past the screen's edge
    // (a maximised frameless one) cannot be read itself.
    const Window root = DefaultRootWindow(display);
    int x0 = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, 0, attributes.height / 2, &x0, &y, &child))
        return 0;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int left = std::max(0, x0);
    const int right = std::min(screenWidth, x0 + attributes.width);
    if (y < 0 || y >= screenHeight || right - left < 2)
        return 0;
    XImage *row = XGetImage(display, root, left, y, unsigned(right - left), 1, AllPlanes, ZPixmap);
    if (!row)
        return 0;
    std::set<unsigned long> colours;
    for (int x = 0; x < right - left; ++x) {
        const unsigned long p = XGetPixel(row, x, 0);
        colours.insert(((p >> 19) & 0x1f) << 10 | ((p >> 11) & 0x1f) << 5 | ((p >> 3) & 0x1f));
    }
    XDestroyImage(row);
    return int(colours.size());
}

// Milliseconds since the epoch of a log line's time stamp
// ("[yyyy-MM-dd hh:mm:ss.zzz] ...", local time); negative when it has none.
double logLineTime(const std::string &line)
{
    std::tm tm{};
    int ms = 0;
    if (std::sscanf(line.c_str(), "[%d-%d-%d %d:%d:%d.%d]", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &ms) != 7)
        return -1;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    return double(std::mktime(&tm)) * 1000.0 + ms;
}

// The distinct shared libraries (".so" files) mapped into process pid; with
// driver, whether one of them is a DRI (OpenGL) driver. With the variable
// BENCH_STARTUP_LIBRARIES set, their paths are written to the file it names
// (the last start's), to see which of them the window needed.
int mappedLibraries(pid_t pid, bool *driver = nullptr)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos)
            files.insert(path);
        if (driver && path.find("_dri.so") != std::string::npos)
            *driver = true;
    }
    if (const char *list = std::getenv("BENCH_STARTUP_LIBRARIES")) {
        std::ofstream out(list);
        for (const std::string &file : files)
            out << file << '\n';
    }
    return int(files.size());
}

double epochMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct StartTimes
{
    double window = -1;      // window shown
    double searchResult = -1; // first search result logged
    double framePainted = -1; // first live frame on the screen
    int librariesAtWindow = -1; // shared libraries mapped when the window showed
    bool driverAtWindow = false; // an OpenGL (DRI) driver among them
};

// The times from the start of program until its window is viewable and,
// when the program shows a camera (withCamera), until its first search
// result and first painted frame; negative figures were not reached within
// 60 s. The process is ended after.
StartTimes timeStart(Display *display, const std::string &program, const std::string &home, bool withCamera)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    int out[2] = {-1, -1};
    if (withCamera && pipe(out) != 0)
        return {};
    const double startEpochMs = epochMs();
    const auto t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!home.empty()) {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        }
        if (withCamera) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
        }
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    // The program's log, read as it comes (so that it never blocks on a full
    // pipe); the time stamp of the first search result is kept.
    std::mutex logMutex;
    double searchEpochMs = -1;
    std::thread reader;
    if (withCamera) {
        close(out[1]);
        reader = std::thread([&] {
            std::string pending;
            char buffer[4096];
            ssize_t n = 0;
            while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
                pending.append(buffer, std::size_t(n));
                std::size_t eol = 0;
                while ((eol = pending.find('\n')) != std::string::npos) {
                    const std::string line = pending.substr(0, eol);
                    pending.erase(0, eol + 1);
                    std::lock_guard<std::mutex> lock(logMutex);
                    if (searchEpochMs < 0 && line.find("Detect new cameras") != std::string::npos)
                        searchEpochMs = logLineTime(line);
                }
            }
        });
    }
    const auto since = [&t0] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    StartTimes times;
    Window window = 0;
    int emptyColours = 0;
    bool exited = false;
    while (Clock::now() - t0 < std::chrono::seconds(60)) {
        if (!window) {
            window = viewableWindow(display, DefaultRootWindow(display), child, pidAtom);
            if (window) {
                times.window = since();
                times.librariesAtWindow = mappedLibraries(child, &times.driverAtWindow);
                if (!withCamera)
                    break;
                emptyColours = coloursInMiddleRow(display, window);
            }
        } else if (coloursInMiddleRow(display, window) >= std::max(100, 2 * emptyColours)) {
            times.framePainted = since();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (withCamera && times.framePainted >= 0) {
        // The log reaches the pipe at least once a second.
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(logMutex);
                if (searchEpochMs >= 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!exited) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (withCamera) {
        reader.join();
        close(out[0]);
        std::lock_guard<std::mutex> lock(logMutex);
        if (searchEpochMs >= 0)
            times.searchResult = searchEpochMs - startEpochMs;
    }
    return times;
}

// The camera library's own opening of the camera (the first of the set:
// enumeration, open, capture start) to its first decoded frame at the
// program's preview size, in milliseconds; negative when it failed.
double cameraOpenToFirstFrame(int width, int height)
{
    const auto t0 = Clock::now();
    CameraHandle *h = bench::openMjpegCapture(width, height);
    if (!h)
        return -1;
    double ms = -1;
    while (Clock::now() - t0 < std::chrono::seconds(10)) {
        SdkFrame f{};
        if (ktcam_read_frame(h, &f) == KTCAM_OK) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            ktcam_free_frame(&f);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ktcam_close(h);
    return ms;
}

// A private session bus for the run. Without one (xvfb-run starts none) the
// bus library launches one by forking the program the first time anything
// asks: Qt's accessibility bridge asks at the first change of a widget's
// state, which for the program falls while its window is built and for the
// bare window just after its window is mapped. A desktop session has its bus
// before any program starts.
class SessionBus
{
public:
    // The daemon started and its address set for the programs started after.
    bool start()
    {
        int out[2] = {-1, -1};
        if (pipe(out) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(out[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDERR_FILENO);
            const std::string printAddress = "--print-address=" + std::to_string(out[1]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", printAddress.c_str(),
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string address;
        pollfd ready{out[0], POLLIN, 0};
        char c = 0;
        // The daemon prints its address, one line, once it listens.
        while (m_pid > 0 && poll(&ready, 1, 5000) == 1 && read(out[0], &c, 1) == 1 && c != '\n')
            address.push_back(c);
        close(out[0]);
        if (address.empty())
            return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return true;
    }
    ~SessionBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

struct Figures
{
    double min = 0, median = 0, max = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? Figures{} : Figures{v.front(), v[v.size() / 2], v.back()};
}

void printRow(const char *name, const std::vector<double> &values)
{
    const Figures f = figures(values);
    std::printf("  %-36s %8.1f %8.1f %8.1f\n", name, f.min, f.median, f.max);
}

} // namespace

int main(int argc, char **argv)
{
    bool sessionBus = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-session-bus") == 0)
            sessionBus = false;
        else
            args.emplace_back(argv[i]);
    }
    const int rounds = !args.empty() ? std::max(1, std::atoi(args[0].c_str())) : 5;
    // Another build of the program (a before figure) may be named second.
    const std::string program = args.size() > 1 ? args[1] : ORVANT_BIN;
    SessionBus privateBus;
    const char *given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!sessionBus) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::printf("session bus: none\n");
    } else if (given && *given) {
        std::printf("session bus: the caller's\n");
    } else if (privateBus.start()) {
        std::printf("session bus: a private dbus-daemon for the run\n");
    } else {
        std::fprintf(stderr, "cannot start dbus-daemon (package dbus-daemon); --no-session-bus times without\n");
        return 1;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    setenv("KTCAM_SIMULATED_CAMERAS", ONE_CAMERA_SET, 1);
    char pattern[] = "/tmp/orvant_startup_XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "/tmp";
    mkdir((home + "/run").c_str(), 0700);

    // The first start writes the settings; not timed.
    if (timeStart(display, program, home, true).window < 0) {
        std::fprintf(stderr, "the program showed no window\n");
        return 1;
    }
    std::vector<double> window, firstWindow, search, frame, afterDelays, bare, library, libraries, bareLibraries;
    int missed = 0, driverRounds = 0, bareDriverRounds = 0;
    for (int i = 0; i < rounds; ++i) {
        const StartTimes b = timeStart(display, BARE_WINDOW_BIN, std::string(), false);
        bare.push_back(b.window);
        bareLibraries.push_back(b.librariesAtWindow);
        bareDriverRounds += b.driverAtWindow;
        const StartTimes t = timeStart(display, program, home, true);
        window.push_back(t.window);
        libraries.push_back(t.librariesAtWindow);
        driverRounds += t.driverAtWindow;
        if (t.searchResult >= 0 && t.framePainted >= 0) {
            search.push_back(t.searchResult);
            frame.push_back(t.framePainted);
            afterDelays.push_back(t.framePainted - t.searchResult - 500.0);
        } else {
            ++missed;
        }
        const std::string firstHome = home + "/first" + std::to_string(i);
        mkdir(firstHome.c_str(), 0700);
        mkdir((firstHome + "/run").c_str(), 0700);
        firstWindow.push_back(timeStart(display, program, firstHome, false).window);
        // The camera's own figure after the program has let it go.
        library.push_back(cameraOpenToFirstFrame(kPreviewWidth, kPreviewHeight));
    }
    std::printf("start-up on the one-camera set, %d rounds, ms min / median / max\n", rounds);
    printRow("orvant: start to window shown", window);
    printRow("orvant first start: to window shown", firstWindow);
    printRow("bare Qt window: start to window shown", bare);
    printRow("orvant: start to first search result", search);
    printRow("orvant: start to first live frame", frame);
    // The same round's frame after its search result and the opening delay.
    printRow("orvant: frame after result + 0.5 s", afterDelays);
    printRow("ktcam: open to first frame", library);
    printRow("orvant: libraries mapped at window", libraries);
    printRow("bare Qt window: libraries mapped", bareLibraries);
    // Qt makes every widget window of X11 OpenGL-capable: the bare window
    // loads the driver too, when its native window is made.
    std::printf("  OpenGL driver mapped at window: orvant %d/%d rounds, bare Qt window %d/%d\n", driverRounds,
                rounds, bareDriverRounds, rounds);
    if (missed)
        std::printf("  %d round(s) without a search result or a painted frame within 60 s\n", missed);
    const double shown = figures(window).median;
    std::printf("  window within 1 s (median %.1f): %s\n", shown, shown >= 0 && shown <= 1000 ? "met" : "NOT met");
    const double bareShown = figures(bare).median;
    std::printf("  window within 2x the bare Qt window (median %.1f vs %.1f, %.2fx): %s\n", shown, bareShown,
                bareShown > 0 ? shown / bareShown : 0.0, shown >= 0 && shown <= 2 * bareShown ? "met" : "NOT met");
    const double firstShown = figures(firstWindow).median;
    for (const auto &start : {std::make_pair("later", shown), std::make_pair("first", firstShown)}) {
        std::printf("  %s start within 1.5x the bare Qt window (median %.1f vs %.1f, %.2fx): %s\n", start.first,
                    start.second, bareShown, bareShown > 0 ? start.second / bareShown : 0.0,
                    start.second >= 0 && start.second <= 1.5 * bareShown ? "met" : "NOT met");
    }
    // The first frame is due 0.5 s after the search result plus the opening
    // delay the program waits before opening a single camera (0.5 s).
    if (!frame.empty()) {
        const double afterDelays = figures(frame).median - figures(search).median - 500.0;
        std::printf("  first frame %.1f ms after the search result and the 0.5 s opening delay (target <= 500): %s\n",
                    afterDelays, afterDelays <= 500 ? "met" : "NOT met");
    }
    XCloseDisplay(display);
    return 0;
}
