// The line editor runs only when both standard input and standard output
// are a terminal. With the output sent to a file (`tyurma > file` typed at
// a terminal), the terminal's own line mode reads the lines: it echoes what
// is typed, and the editor's mode is never taken.

#include <string>

#include "pty_content.h"
#include "pty_program.h"

namespace {

using namespace pty;

// The player's first punch at the cellmate: the attack's words round the
// content's names (pty_content.h, made from the content file).
const std::string kFirstPunch = std::string(content::hero) + " бьёт " + std::string(content::cellmate) + "а " +
                                std::string(content::punchesWith);

// Reads the output pipe until it holds the text; false on timeout.
bool waitForPiped(PtyProgram& game, std::string_view text)
{
    const auto deadline = Clock::now() + kPatience;
    while (game.pipeOutput().find(text) == std::string::npos) {
        if (Clock::now() > deadline) {
            return false;
        }
        game.readFor(10ms);
    }
    return true;
}

TEST(EditorStart, NotWhenTheOutputIsNotATerminal)
{
    Start start;
    start.outputToPipe = true;
    PtyProgram game(TYURMA_GAME_BINARY, start);
    ASSERT_TRUE(game.started());
    // Standard input is the terminal: the key wait takes one key.
    ASSERT_TRUE(waitForPiped(game, kNotice)) << game.pipeOutput();
    ASSERT_TRUE(game.waitForKeyMode());
    game.type("x");
    // The fight's letter is read as a line: everything before it is out.
    ASSERT_TRUE(waitForPiped(game, "в) Сменить оружие")) << game.pipeOutput();
    // An editor would take its mode at once, as it starts reading.
    const auto until = Clock::now() + 1s;
    while (Clock::now() < until) {
        ASSERT_FALSE(isEditorMode(game.localModes())) << "the line editor runs with the output in a file";
        game.readFor(5ms);
    }
    ASSERT_TRUE(game.waitForModes(isLineMode));
    const std::size_t before = game.output().size();
    game.type("а\r");
    // The terminal echoes the line itself, and the game reads it.
    EXPECT_TRUE(game.waitForText("а\r\n", before)) << game.output();
    EXPECT_TRUE(waitForPiped(game, kFirstPunch)) << game.pipeOutput();
}

}  // namespace
