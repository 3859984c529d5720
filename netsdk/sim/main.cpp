// orvant-netcam-sim: runs the simulated network cameras for manual use of
// the program. Cameras come from the file named by ORVANT_SIMULATED_NETCAMS
// (or the first argument; "default" is the built-in set). Prints one line
// per camera, then "orvant-netcam-sim: ready" once all of them listen, then
// every request the cameras receive, passwords masked, until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "SimCameraSet.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    const char *env = std::getenv("ORVANT_SIMULATED_NETCAMS");
    std::string spec = argc > 1 ? argv[1] : (env ? env : "default");
    netsim::SimCameraSetSpec set;
    std::string error;
    if (!netsim::loadCameraSet(spec, set, error)) {
        std::fprintf(stderr, "orvant-netcam-sim: %s\n", error.c_str());
        return 2;
    }
    netsim::SimCameraSet cameras;
    if (!cameras.start(set, error)) {
        std::fprintf(stderr, "orvant-netcam-sim: %s\n", error.c_str());
        return 1;
    }
    for (auto &c : cameras.cameras()) {
        std::printf("%s %s:%d (discovery port %d)%s\n", c->config().model.c_str(), c->ip().c_str(), c->port(),
                    set.discoveryPort, c->config().password.empty() ? " - no password set, log-ins refused" : "");
    }
    // Every camera listens and answers discovery from here on: whoever
    // started the simulator waits for this line, not for a time.
    std::printf("orvant-netcam-sim: ready\n");
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::vector<std::size_t> printed(cameras.cameras().size(), 0);
    while (!g_stop) {
        for (std::size_t i = 0; i < cameras.cameras().size(); ++i) {
            auto requests = cameras.cameras()[i]->requests();
            for (; printed[i] < requests.size(); ++printed[i]) {
                std::printf("%s <- %s\n", cameras.cameras()[i]->ip().c_str(),
                            netsim::SimNetCamera::maskedText(requests[printed[i]]).c_str());
            }
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // polling the log for display
    }
    cameras.stop();
    return 0;
}
