// `halden serve`: the dev server in the foreground.
#include "app/ServeCommand.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "platform/Assets.h"
#include "platform/Settings.h"

namespace halden {

namespace {

// Set in the signal handler and polled by the wait loop in Run; volatile sig_atomic_t is the type
// a plain handler may portably write.
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

// Builds the whole line first and flushes it, so a reader on a pipe gets each form as it arrives
// rather than when the buffer fills.
void PrintForm(const DevServer::Form& form) {
    std::string line = "form:";
    for (const auto& [key, value] : form) {
        line += " " + key + "=" + value;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::filesystem::path ServeCommand::DefaultContent() {
    return platform::Assets::Path("sample/Get_AllData.json");
}

int ServeCommand::Run(const CommandLine& commandLine) {
    // The server's threads inherit a mask with the stop signals blocked, so
    // they reach this thread, which waits for them in sigsuspend.
    sigset_t stopSignals;
    // The mask from before the block serves twice: sigsuspend waits under it, and it is put back
    // once the server has stopped.
    sigset_t previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

    const std::filesystem::path content = commandLine.content.value_or(DefaultContent());
    DevServer server(content, platform::Settings::Get("HALDEN_ACCESS_SEGMENT"));
    server.SetFormObserver(PrintForm);
    if (commandLine.flapSeed) {
        server.SetFlap(*commandLine.flapSeed);
        std::printf("halden serve: flapping from seed %llu\n",
                    static_cast<unsigned long long>(*commandLine.flapSeed));
    }
    if (commandLine.large) {
        server.ServeLarge(DateTime::Now());
    }
    if (!commandLine.fixedDates) {
        server.MoveDatesAround(&DateTime::Now);
    }
    if (!server.Start(commandLine.port)) {
        std::fprintf(stderr, "halden serve: cannot serve %s on 127.0.0.1:%d\n", content.c_str(),
                     commandLine.port);
        return 1;
    }
    std::printf("halden serve: content at %s\n", server.ContentUrl().c_str());
    std::printf("halden serve: map tiles at %s, map services under %s\n", server.TileUrl().c_str(),
                server.MapsWebBase().c_str());
    // The loop below holds this thread until a signal comes, so the addresses have to leave the
    // buffer before it.
    std::fflush(stdout);
    // A signal landing between this test and sigsuspend stays pending, because it is blocked here;
    // sigsuspend swaps the mask and waits in one step, so the wake-up is not lost. Other handled
    // signals also end the wait, hence the loop.
    while (!interrupted) {
        sigsuspend(&previous);
    }
    server.Stop();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return 0;
}

}  // namespace halden
