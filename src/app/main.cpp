#include "app/arguments.h"
#include "app/game.h"
#include "console/console.h"
#include "state/world.h"

// The one place that ends the program: the game only says that it is over.
int main(int argc, char* argv[])
{
    const tyurma::Arguments arguments = tyurma::readArguments(argc, argv);
    const tyurma::Invocation invocation = arguments.invocation;
    if (invocation == tyurma::Invocation::misuse) {
        return tyurma::refuseArguments();
    }
    if (arguments.plainText) {
        tyurma::choosePlainText();
    }
    if (invocation == tyurma::Invocation::play && !arguments.transcriptPath.empty()) {
        // Before any screen: a game whose record cannot be kept does not
        // start.
        const tyurma::RecordPath where{arguments.transcriptPath, arguments.transcriptArgument,
                                       arguments.transcriptOffset};
        if (!tyurma::keepRecord(where)) {
            return tyurma::misuseStatus;
        }
    }
    tyurma::initConsole();
    if (invocation == tyurma::Invocation::play) {
        // The whole game lives here; its objects go with it.
        tyurma::World world;
        tyurma::buildWorld(world);
        // Every ending leaves the same way: status 0, or 1 when the record
        // broke off.
        static_cast<void>(tyurma::runCommandLoop(world));
    } else {
        tyurma::answerOption(invocation);
    }
    tyurma::endProgram();
}
