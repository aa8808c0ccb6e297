// The line reader of plain text at a terminal. A screen reader follows the
// terminal as a stream of lines, so nothing here moves the cursor but a
// backspace and nothing is drawn again: each typed character is echoed as
// it comes, Backspace rubs out the last character, Up and Down put a
// command of the history in place of the line, and every other special key
// is dropped whole, so that its sequence never reaches a command.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <termios.h>

#include "console/posix/command_history.h"
#include "console/posix/job_control.h"
#include "console/posix/key_parser.h"
#include "console/posix/line_editor.h"
#include "console/posix/typed_line.h"
#include "console/posix/wide_text.h"

namespace tyurma::posix {

namespace {

class PlainLineReader final : public LineEditor {
public:
    explicit PlainLineReader(LineEditorHost& host) : host_(host) {}

    bool drawsPrompt() const override { return false; }

    bool readLine(std::string_view, bool command, std::string& line) override
    {
        termios settings;
        if (!keepShellSettings(settings)) {
            return false;
        }
        // An editor's shell buffer that turned the echo off shows its own
        // copy of what is typed; the game adds none there.
        echoes_ = (settings.c_lflag & ECHO) != 0;
        // The mode of a line editor: keys one by one, no echo of the
        // terminal's, the signal keys still the terminal's.
        termios mode = settings;
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        if (!enterOwnMode(mode)) {
            return false;
        }
        const bool typed = read(command, line);
        leaveOwnMode();
        return typed;
    }

    // Nothing is drawn again: after a stop the host writes the line once
    // more, with what echoedSoFar gives.
    void redraw(bool) override {}

    std::string echoedSoFar() const override { return echoes_ ? typed_.text() : std::string(); }

private:
    void show(const std::string& bytes)
    {
        if (echoes_ && !bytes.empty()) {
            host_.editorOutput(bytes);
        }
    }

    // The history belongs to the commands: at a fight's letter or a weapon's
    // number Up and Down recall nothing.
    void recall(const std::optional<std::wstring>& entry)
    {
        if (entry) {
            show(typed_.replace(narrow(*entry)));
        }
    }

    bool read(bool command, std::string& line)
    {
        typed_ = TypedLine();
        history_.startLine();
        bool escaped = false;
        for (;;) {
            const KeyPress key = readKeyPress([this](int patienceMs) { return host_.typedByte(patienceMs); });
            host_.giveBack(key.following);
            if (key.bytes.empty()) {
                // The input ended: a line cut short by it is still a line.
                line += typed_.text();
                return !typed_.empty();
            }
            const bool afterEscape = std::exchange(escaped, false);
            if (key.bytes == "\x1b") {
                escaped = true;
                continue;
            }
            if (afterEscape && (key.bytes == "[" || key.bytes == "O")) {
                // A special key whose Escape came apart from the rest, as it
                // does from a slow line: it is taken whole again.
                host_.giveBack("\x1b" + key.bytes);
                continue;
            }
            const LineKey what = lineKeyOf(key.bytes);
            if (afterEscape && what == LineKey::character) {
                // Escape and then a character: Alt typed slowly.
                continue;
            }
            switch (what) {
            case LineKey::character:
                show(typed_.type(key.bytes));
                break;
            case LineKey::enter:
                show("\n");
                if (command) {
                    history_.enter(wide(typed_.text()));
                }
                line += typed_.text();
                line += '\n';
                typed_ = TypedLine();
                return true;
            case LineKey::erase:
                show(typed_.erase());
                break;
            case LineKey::eraseWord:
                show(typed_.eraseWord());
                break;
            case LineKey::eraseLine:
                show(typed_.eraseAll());
                break;
            case LineKey::older:
                if (command) {
                    recall(history_.older(wide(typed_.text())));
                }
                break;
            case LineKey::newer:
                if (command) {
                    recall(history_.newer());
                }
                break;
            case LineKey::end:
                if (typed_.empty()) {
                    return false;
                }
                break;
            case LineKey::dropped:
                break;
            }
        }
    }

    LineEditorHost& host_;
    CommandHistory history_;
    TypedLine typed_;
    bool echoes_ = true;
};

}  // namespace

std::unique_ptr<LineEditor> plainLineReader(LineEditorHost& host)
{
    return std::make_unique<PlainLineReader>(host);
}

}  // namespace tyurma::posix
