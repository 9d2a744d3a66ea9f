// The halden binary: the app in the player, the dev server and the
// operators' tools.
#include <exception>
#include <iostream>
#include <string>

#include "app/AppLauncher.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/MapPackCommand.h"
#include "app/PlayerSession.h"
#include "app/PlayerWindow.h"
#include "app/ServeCommand.h"
#include "app/StateShowCommand.h"
#include "screens/VellNativeShare.h"

namespace {

using halden::CommandLine;
using halden::PlayerSession;

// Picks one of three ways to play, in this order: a script file, the headless tour, then a window.
// The result becomes the exit status, and an exception thrown here is left for main to report.
int Run(const CommandLine& line) {
    // The launcher (and the dev server it may start) outlives the scene.
    halden::AppLauncher launcher(line);
    // The build callback holds a reference to the launcher, so the launcher must stay declared
    // above the session: locals are destroyed in reverse order.
    PlayerSession session(line, std::cout, std::cerr,
                          [&launcher](halden::engine::Scene& scene) { launcher.Build(scene); });
    // The share captures the frame the player draws.
    if (halden::VellNativeShare* share = halden::VellNativeShare::Instance.Get()) {
        // A borrowed pointer into the session, valid until Run returns. With no share instance the
        // step is skipped.
        share->renderer = &session.Renderer();
    }
    // Tested before headless, so a command line that sets both runs the script and not the tour.
    if (line.script) {
        return session.RunScriptFile(*line.script);
    }
    if (line.headless) {
        return session.RunTour(PlayerSession::kTourFolder);
    }
    // Declared after the session because it borrows the session's scene and renderer; it is
    // therefore destroyed first.
    halden::PlayerWindow window(session.Scene(), session.Renderer(),
                                [&session] { session.AfterFrame(); });
    std::string error;
    // A display that can't be opened is not fatal: the reason goes to stderr and the tour's status
    // is returned in place of the window's.
    if (!window.Open(line.size, error)) {
        std::cerr << "halden: no display can be opened (" << error
                  << "); running the built-in tour headless instead\n";
        return session.RunTour(PlayerSession::kTourFolder);
    }
    window.Run();
    return session.WindowExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    // Parsing has its own handler so that a bad command line prints the usage and returns
    // kExitUsage, apart from the 1 returned for a failed run.
    try {
        line = CommandLine::Parse(argc, argv);
    } catch (const halden::CommandLineError& error) {
        std::cerr << "halden: " << error.what() << "\n" << CommandLine::Usage();
        return CommandLine::kExitUsage;
    }
    // There is no default label, so a compiler that checks enum switches can point out a new
    // Subcommand without a case. The return after the switch serves a value that matches none.
    switch (line.command) {
        case halden::Subcommand::Help:
            std::cout << CommandLine::Usage();
            return 0;
        case halden::Subcommand::Serve:
            return halden::ServeCommand::Run(line);
        case halden::Subcommand::ContentCheck:
            return halden::ContentCheck::Run(line.source, line.json, std::cout, std::cerr);
        case halden::Subcommand::StateShow:
            return halden::StateShowCommand::Run(line, std::cout, std::cerr);
        case halden::Subcommand::MapPack:
            return halden::MapPackCommand::Run(line, std::cout, std::cerr);
        case halden::Subcommand::Run:
            try {
                return Run(line);
            } catch (const std::exception& error) {
                // The scene could not be composed (an asset missing or broken).
                std::cerr << "halden: " << error.what() << "\n";
                return 1;
            }
    }
    return 0;
}
