// Plain text at a real terminal, asked for with --plain or given by a
// terminal that cannot clear (TERM=dumb): the game writes no control
// sequence at all, reads its lines with its own reader, which only echoes,
// still takes one key press at a key wait, draws nothing again on a resize,
// and after a stop writes a line end and what it waits for once more.

#include <signal.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_content.h"
#include "pty_program.h"

namespace {

using namespace pty;

// The player's first punch at the cellmate: the attack's words round the
// content's names (pty_content.h, made from the content file).
const std::string kFirstPunch = std::string(content::hero) + " бьёт " + std::string(content::cellmate) + "а " +
                                std::string(content::punchesWith);

constexpr std::string_view kPrompt = "Введи команду (help для справки): ";
constexpr std::string_view kMenuEnd = "в) Сменить оружие\r\n";

// The two ways to plain text.
struct Way {
    const char* name;
    const char* const* arguments;
    const char* term;
};
const char* const kPlainOption[] = {"--plain", nullptr};
const Way kWays[] = {
    {"--plain", kPlainOption, "xterm-256color"},
    {"TERM=dumb", nullptr, "dumb"},
};

Start plainStart(const Way& way, bool asJob = false)
{
    Start start;
    start.asJob = asJob;
    start.shell = asJob;
    start.arguments = way.arguments;
    start.termIs = Start::Term::set;
    start.term = way.term;
    return start;
}

std::string piece(const std::string& name)
{
    std::ifstream file(std::string(TYURMA_CASES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Reads until the output has grown past `from` and stayed still a moment:
// the game writes everything up to its next wait at once.
void awaitNextWait(PtyProgram& program, std::size_t from)
{
    const auto deadline = Clock::now() + kPatience;
    while (program.output().size() <= from && Clock::now() < deadline) {
        program.readFor(10ms);
    }
    for (std::size_t seen = 0; seen != program.output().size();) {
        seen = program.output().size();
        program.readFor(100ms);
    }
}

// The game's output without the echo of the lines typed at `echoes` (where
// each was typed, and what was echoed), with the terminal's CR LF as LF.
std::string withoutEchoes(const std::string& output, const std::vector<std::pair<std::size_t, std::string>>& echoes)
{
    std::string text;
    std::size_t at = 0;
    for (const auto& [where, echo] : echoes) {
        text += output.substr(at, where - at);
        EXPECT_EQ(output.substr(where, echo.size()), echo) << "the echo of a typed line is not where it was typed";
        at = where + echo.size();
    }
    text += output.substr(at);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            plain += text[i];
        }
    }
    return plain;
}

// The whole walkthrough typed as a player types it: a key at every key
// wait, a line at every other wait. Not one escape sequence, the game's own
// reader at every read, and the scripted game's plain output byte for byte
// once the echo is taken out: the echo of a command's Enter is the line end
// the game writes after it from a file, so that no more empty lines stand
// between a typed line and what follows than there; an answer's echo stands
// on a line of its own.
TEST(PlainText, TheWalkthroughAtATerminalHoldsNoEscape)
{
    // The scripted plain walkthrough's files: it is typed the walkthrough's
    // input (input=walkthrough in its line of cases.txt).
    const std::vector<std::string> typed = lines(piece("walkthrough.in"));
    const std::string expected = piece("walkthrough_plain.out");
    ASSERT_FALSE(typed.empty());
    ASSERT_FALSE(expected.empty());
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        PtyProgram game(TYURMA_GAME_BINARY, plainStart(way));
        ASSERT_TRUE(game.started());
        std::vector<std::pair<std::size_t, std::string>> echoes;
        std::size_t next = 0;
        int keys = 0;
        awaitNextWait(game, 0);
        while (next < typed.size()) {
            const std::size_t before = game.output().size();
            std::size_t echoed = 0;
            if (std::string_view(game.output()).ends_with(kNotice)) {
                ASSERT_TRUE(game.waitForKeyMode()) << "the key wait did not take single keys";
                game.type("x");
                ++keys;
            } else {
                ASSERT_TRUE(game.waitForEditorMode()) << "a line is not read by the game's own reader";
                const bool command = std::string_view(game.output()).ends_with(kPrompt);
                echoes.emplace_back(before, command ? typed[next] : typed[next] + "\r\n");
                echoed = echoes.back().second.size();
                game.type(typed[next] + "\r");
                ++next;
            }
            awaitNextWait(game, before + echoed);
        }
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status) << "the game did not end after the walkthrough";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
        EXPECT_EQ(next, typed.size());
        EXPECT_GT(keys, 0);
        EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << game.output();
        EXPECT_EQ(withoutEchoes(game.output(), echoes), expected);
        EXPECT_TRUE(isLineMode(game.localModes()));
    }
}

// TERM unset is no plain text: the game takes its alternate screen.
TEST(PlainText, NotWithoutTerm)
{
    Start start;
    start.termIs = Start::Term::unset;
    PtyProgram game(TYURMA_GAME_BINARY, start);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
    EXPECT_EQ(game.output().find("\x1b[?1049h"), 0u) << game.output();
}

// A key wait takes one key press, and what was typed after it goes to the
// read that follows: here the fight's first letter.
TEST(PlainText, AKeyWaitTakesOneKeyPress)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        PtyProgram game(TYURMA_GAME_BINARY, plainStart(way));
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
        ASSERT_TRUE(game.waitForKeyMode());
        game.type("xа\r");
        EXPECT_TRUE(game.waitForText(kFirstPunch)) << game.output();
        EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << game.output();
    }
}

enum class Point { keyWait, menuLetter, weaponNumber, prompt };

const char* name(Point point)
{
    switch (point) {
    case Point::keyWait:
        return "key wait";
    case Point::menuLetter:
        return "menu letter";
    case Point::weaponNumber:
        return "weapon number";
    case Point::prompt:
        break;
    }
    return "prompt";
}

const std::string kFirstMenu = "Торнвальд: 60 ЕЗ\t\tЗомби-сокамерник: 10 ЕЗ\r\n"
                               "а) ударить кулаком\r\n"
                               "б) Ударить ногой\r\n"
                               "в) Сменить оружие\r\n";
const std::string kWeaponList = "Чем хочешь вооружиться?\r\n"
                                "0) кулаки\r\n"
                                "1) пусто\r\n"
                                "2) пусто\r\n"
                                "3) пусто\r\n"
                                "4) пусто\r\n"
                                "5) пусто\r\n";
// Typed at the prompt before the stop, and after it.
const std::string kTypedBefore = "иди на";
const std::string kTypedAfter = " юг";

// Brings the plain game to the point; returns what it waits for, as it
// writes it once more after a stop: the notice, the fight's status line
// and menu, the weapon list and its question, the prompt with what was
// typed after it.
std::string reach(PtyProgram& game, Point point)
{
    EXPECT_TRUE(game.waitForText(kNotice)) << game.output();
    if (point == Point::keyWait) {
        EXPECT_TRUE(game.waitForKeyMode());
        return std::string(kNotice);
    }
    EXPECT_TRUE(game.waitForKeyMode());
    game.type("x");
    EXPECT_TRUE(game.waitForText(kMenuEnd)) << game.output();
    if (point == Point::menuLetter) {
        EXPECT_TRUE(game.waitForEditorMode());
        return kFirstMenu;
    }
    if (point == Point::weaponNumber) {
        EXPECT_TRUE(game.waitForEditorMode());
        game.type("в\r");
        EXPECT_TRUE(game.waitForText("5) пусто\r\n")) << game.output();
        EXPECT_TRUE(game.waitForEditorMode());
        return kWeaponList;
    }
    // The opening fight, won as scripted, up to the prompt.
    for (const std::string& answer : lines(piece("opening.in"))) {
        const std::size_t from = game.output().size();
        game.type(answer + "\r");
        // Past the echo of the answer.
        awaitNextWait(game, from + answer.size() + 2);
        while (std::string_view(game.output()).ends_with(kNotice)) {
            EXPECT_TRUE(game.waitForKeyMode());
            const std::size_t before = game.output().size();
            game.type("x");
            awaitNextWait(game, before);
        }
    }
    EXPECT_TRUE(std::string_view(game.output()).ends_with(kPrompt)) << game.output();
    EXPECT_TRUE(game.waitForEditorMode());
    game.type(kTypedBefore);
    EXPECT_TRUE(game.waitForText(kTypedBefore)) << game.output();
    return std::string(kPrompt) + kTypedBefore;
}

// Ctrl-Z, then fg: a line end and what the game waits for, nothing else;
// and the game reads on as before. Also when the shell continues it in the
// background first and hands it the terminal without a signal.
TEST(PlainText, GoingOnAfterAStopWritesALineEndAndWhatTheGameWaitsFor)
{
    for (const Way& way : kWays) {
        for (const Point point : {Point::keyWait, Point::menuLetter, Point::weaponNumber, Point::prompt}) {
            for (const bool viaBackground : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + ", " + name(point) +
                             (viaBackground ? ", bg then fg without a signal" : ", fg"));
                PtyProgram game(TYURMA_GAME_BINARY, plainStart(way, true));
                ASSERT_TRUE(game.started());
                const std::string current = reach(game, point);
                game.readFor(100ms);
                game.type("\x1a");
                ASSERT_TRUE(shellHasTheTerminal(game)) << "the game did not stop";
                game.readFor(200ms);
                const std::size_t stoppedAt = game.output().size();
                if (viaBackground) {
                    game.background();
                    game.readFor(300ms);
                    EXPECT_EQ(game.output().substr(stoppedAt), "") << "the game wrote in the background";
                }
                game.foreground(!viaBackground);
                ASSERT_TRUE(point == Point::keyWait ? game.waitForKeyMode() : game.waitForEditorMode());
                const std::string again = "\r\n" + current;
                game.waitForText(again, stoppedAt);
                game.readFor(300ms);
                EXPECT_EQ(game.output().substr(stoppedAt), again);
                // The same read goes on.
                const std::size_t resumedAt = game.output().size();
                if (point == Point::keyWait) {
                    game.type("x");
                    EXPECT_TRUE(game.waitForText(kMenuEnd, resumedAt)) << game.output().substr(resumedAt);
                } else if (point == Point::menuLetter) {
                    game.type("а\r");
                    EXPECT_TRUE(game.waitForText(kFirstPunch, resumedAt)) << game.output().substr(resumedAt);
                } else if (point == Point::weaponNumber) {
                    game.type("0\r");
                    EXPECT_TRUE(game.waitForText("Теперь ты вооружён: " + std::string(content::fists) + ". Нажми Enter.", resumedAt)) << game.output().substr(resumedAt);
                } else {
                    game.type(kTypedAfter + "\r");
                    EXPECT_TRUE(game.waitForText("Дальше некуда идти.", resumedAt)) << game.output().substr(resumedAt);
                }
                EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << game.output();
            }
        }
    }
}

// Ctrl-L and a new window size draw nothing.
TEST(PlainText, CtrlLAndAResizeWriteNothing)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        PtyProgram game(TYURMA_GAME_BINARY, plainStart(way));
        ASSERT_TRUE(game.started());
        reach(game, Point::prompt);
        game.readFor(100ms);
        std::size_t from = game.output().size();
        game.resize(30, 100);
        game.readFor(300ms);
        EXPECT_EQ(game.output().substr(from), "") << "a resize wrote something";
        // The reader drops the control character: no echo of it either.
        game.type("\x0c");
        game.readFor(300ms);
        EXPECT_EQ(game.output().substr(from), "") << "Ctrl-L wrote something";
        from = game.output().size();
        game.type("\x15" "иди на юг\r");
        EXPECT_TRUE(game.waitForText("Дальше некуда идти.", from)) << game.output().substr(from);
        EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << game.output();
    }
}

}  // namespace
