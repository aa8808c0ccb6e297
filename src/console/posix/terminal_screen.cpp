#include "console/posix/terminal_screen.h"

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/posix/job_control.h"

namespace tyurma::posix {

namespace {

constexpr std::string_view enterAlternate = "\x1b[?1049h";
constexpr std::string_view leaveAlternate = "\x1b[?1049l";
// On the alternate screen a clear leaves the scrollback alone: it is the
// shell's.
constexpr std::string_view clearAlternate = "\x1b[H\x1b[2J";
constexpr std::string_view clearWithScrollback = "\x1b[H\x1b[2J\x1b[3J";

// Both stay zero when the size can't be had, which lastScreenful takes as unknown and then returns
// the whole text.
void windowSize(long& rows, long& columns)
{
    winsize size{};
    rows = 0;
    columns = 0;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    }
}

}  // namespace

void TerminalScreen::enter(std::string& pending)
{
    if (!terminal_ || alternate_) {
        return;
    }
    alternate_ = true;
    pending.insert(0, enterAlternate);
    // The sequence goes in front of what is already pending, so the line start moves along by its
    // eight bytes.
    lineStart_ += enterAlternate.size();
    noteAlternateScreen(true);
}

void TerminalScreen::clear(std::string& pending)
{
    pending += alternate_ ? clearAlternate : clearWithScrollback;
    if (terminal_) {
        lineStart_ = pending.size();
        currentLine_.clear();
        kept_.clear();
        changed_ = true;
    }
}

void TerminalScreen::shown(const std::string& pending, std::size_t from)
{
    if (!terminal_) {
        return;
    }
    const std::string_view added = std::string_view(pending).substr(from);
    kept_.add(added);
    changed_ = true;
    // With "ab" pending before and "x\ny>" added at 2, the feed is at 1, the current line becomes
    // "y>" and starts at 4. Without a feed the line goes on, and its start stays.
    const std::size_t feed = added.rfind('\n');
    if (feed == std::string_view::npos) {
        currentLine_ += added;
    } else {
        currentLine_.assign(added.substr(feed + 1));
        lineStart_ = from + feed + 1;
    }
}

void TerminalScreen::echoed(std::string_view bytes)
{
    if (!terminal_) {
        return;
    }
    kept_.add(bytes);
    changed_ = true;
    if (bytes.find('\n') != std::string_view::npos) {
        currentLine_.clear();
    }
}

void TerminalScreen::sent()
{
    // The line's text is kept although its bytes are gone: takePrompt() tells by the difference
    // what is on the screen already.
    lineStart_ = 0;
    if (alternate_ && changed_) {
        changed_ = false;
        publishLastScreen(lastScreen());
    }
}

std::string TerminalScreen::takePrompt(std::string& pending)
{
    const std::size_t pendingOfLine = pending.size() - lineStart_;
    pending.resize(lineStart_);
    // If "Name: " has only its last two bytes pending, four are on the screen, and the carriage
    // return lets the editor draw over them.
    if (pendingOfLine < currentLine_.size()) {
        pending += '\r';
    }
    return currentLine_;
}

void TerminalScreen::lineEnded(const std::string& pending)
{
    currentLine_.clear();
    lineStart_ = pending.size();
}

void TerminalScreen::draw(std::string& pending, std::string_view leaveOut, std::string_view tail,
                          std::string_view upToCursor)
{
    // Whatever was held back is part of the screen drawn now.
    pending.clear();
    // The game may still count as on the alternate screen while the terminal shows the shell's, as
    // after a stop.
    if (alternate_ && !alternateScreenShown()) {
        pending += enterAlternate;
        noteAlternateScreen(true);
    }
    long rows = 0;
    long columns = 0;
    windowSize(rows, columns);
    std::string_view text(kept_.text());
    // Only the length of `leaveOut` counts, so it has to be the very end of the kept text.
    text.remove_suffix(std::min(leaveOut.size(), text.size()));
    pending += alternate_ ? clearAlternate : clearWithScrollback;
    pending += lastScreenful(text, rows, columns, tail.empty() ? 1 : rowsOf(tail, columns, true));
    if (!upToCursor.empty()) {
        // A start of the tail that takes three rows needs two line feeds.
        pending.append(static_cast<std::size_t>(rowsOf(upToCursor, columns, true) - 1), '\n');
    }
    lineStart_ = pending.size();
}

std::string TerminalScreen::leave()
{
    if (!alternate_ || !alternateScreenShown()) {
        return {};
    }
    noteAlternateScreen(false);
    return std::string(leaveAlternate) + lastScreen();
}

// The game's last screen as the shell's screen gets it at the end, a row
// left for the shell's prompt below it.
std::string TerminalScreen::lastScreen() const
{
    long rows = 0;
    long columns = 0;
    windowSize(rows, columns);
    // A screen that ends with a line end has the prompt's row already: the
    // empty one after it.
    const std::string_view kept = kept_.text();
    const bool ended = !kept.empty() && kept.back() == '\n';
    std::string text(lastScreenful(kept, ended || rows <= 1 ? rows : rows - 1, columns));
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

}  // namespace tyurma::posix
