/*
 * Turns the command line into a refusal, an option's answer or a running game.
 */
#include "shell/arguments.h"
#include "shell/console.h"
#include "shell/game.h"

int main(int argc, char* argv[])
{
    const tyurma::Invocation invocation = tyurma::readArguments(argc, argv);
    if (invocation == tyurma::Invocation::misuse) {
        return tyurma::refuseArguments();
    }
    tyurma::initConsole();
    if (invocation != tyurma::Invocation::play) {
        // Has to end the program itself: a return would fall through into buildWorld.
        tyurma::answerOption(invocation);
    }
    tyurma::buildWorld();
    tyurma::runCommandLoop();
}
