#include "shell/arguments.h"
#include "shell/console.h"
#include "shell/game.h"

int main(int argc, char* argv[])
{
    tyurma::initConsole();
    const tyurma::Invocation invocation = tyurma::readArguments(argc, argv);
    if (invocation != tyurma::Invocation::play) {
        return tyurma::answerInvocation(invocation);
    }
    tyurma::buildWorld();
    tyurma::runCommandLoop();
}
