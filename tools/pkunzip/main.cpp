// pkunzip: extracts a zip archive the way the entry program's restore of validation files
// runs it ("pkunzip -o ARCHIVE TARGET"); see Unzip.h for the command line and exit codes.
#include "Unzip.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onStopSignal(int) { g_stop = 1; }

} // namespace

int main(int argc, char* argv[])
{
    // Stopped from outside, the file being written is dropped rather than left half done.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);

    std::vector<std::string> args(argv + 1, argv + argc);
    return qvw::pkunzip::run(args, std::cout, std::cerr, &g_stop);
}
