#include "app/arguments.h"
#include "console/console.h"
#include "app/game.h"
#include "state/world.h"

int main(int argc, char* argv[])
{
    const tyurma::Invocation invocation = tyurma::readArguments(argc, argv);
    if (invocation == tyurma::Invocation::misuse) {
        return tyurma::refuseArguments();
    }
    tyurma::initConsole();
    if (invocation != tyurma::Invocation::play) {
        tyurma::answerOption(invocation);
    }
    // The whole game lives here until the process ends.
    tyurma::World world;
    tyurma::buildWorld(world);
    tyurma::runCommandLoop(world);
}
