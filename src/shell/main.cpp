#include "shell/console.h"
#include "shell/game.h"

int main()
{
    tyurma::initConsole();
    tyurma::buildWorld();
    tyurma::runCommandLoop();
}
