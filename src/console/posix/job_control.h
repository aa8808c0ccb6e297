#pragma once

// The terminal's modes and the signals that concern them, for the whole
// run of a game at a terminal. The handlers only put back what must be
// restored (the shell's settings, the shell's screen) and note what
// happened; everything else (taking the game's mode again, drawing the
// screen again) is done in the game's own flow, woken through a self-pipe
// that a signal between two reads cannot miss.

#include <string_view>

#include <termios.h>

namespace tyurma::posix {

// Ignores SIGPIPE, so that output to a closed pipe fails instead of killing
// the game; where standard input or output is a terminal, also puts the
// handlers in place until the process ends. A signal that was ignored when
// the game started stays ignored.
void startJobControl(bool inputIsTerminal, bool outputIsTerminal);

// Whether the game's process group has the terminal; true without one.
bool inForeground();

// Takes the terminal's current settings as the ones to put back, and gives
// them; false when standard input is no terminal that can be read.
bool keepShellSettings(termios& settings);

// Switches the terminal to a mode of the game's; it is taken again after
// every stop while the game still wants it.
bool enterOwnMode(const termios& mode);
// The mode a line editor chose for itself, to be taken again after a stop.
void adoptCurrentMode();
// Back to the settings kept, for good.
void leaveOwnMode();

// Whether the game's screen is up on the terminal's alternate screen; a
// stop, and every signal that ends the game, leaves it.
void noteAlternateScreen(bool shown);
bool alternateScreenShown();

// What a signal that ends the game writes on the shell's screen after
// leaving the alternate one: the game's last screen. Kept in two halves, so
// that a handler never reads one while it is being written.
void publishLastScreen(std::string_view bytes);

// Called where a read of the terminal found nothing or failed, or a wait
// saw it hang up: if the terminal is gone (its window closed, `tmux
// kill-pane`, the line dropped), the game ends here as a SIGHUP ends it,
// whether or not that signal reaches the game itself; a hung-up terminal is
// never a key press, nor the end of input. Where SIGHUP is ignored
// (`nohup`), it returns, and the game finds its input ended.
void endIfHungUp();

enum class Wake {
    input,       // standard input has something, or has ended
    timeout,     // nothing in the time given
    resumed,     // the game went on after a stop, in the foreground
    resized,     // the window changed size
    outputGone,  // nobody reads standard output any more
};

// Waits for standard input, `patienceMs` milliseconds at most (no limit
// when negative). In the background it does not look at the terminal at
// all; once the game is in the foreground again, its mode is taken again
// before the wait reports `resumed`.
Wake waitForInput(int patienceMs);

}  // namespace tyurma::posix
