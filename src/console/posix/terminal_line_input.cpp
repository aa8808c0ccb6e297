#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "console/posix/job_control.h"
#include "console/posix/line_editor.h"

namespace tyurma::posix {

namespace {

// At a terminal, the line its own line discipline hands over at Enter;
// from a file or a pipe, as much as is there.
class TerminalLineInput final : public LineEditor {
public:
    explicit TerminalLineInput(LineEditorHost& host) : host_(host) {}

    bool drawsPrompt() const override { return false; }

    bool readLine(std::string_view, bool, std::string& line) override
    {
        // What a key wait read beyond its key comes first, as typed.
        std::string ahead = host_.takeTypedAhead();
        if (!ahead.empty()) {
            line += ahead;
            return true;
        }
        if (!host_.awaitLine()) {
            return false;
        }
        const std::size_t from = line.size();
        line.resize(from + chunk);
        ssize_t got = -1;
        do {
            got = ::read(STDIN_FILENO, line.data() + from, chunk);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            endIfHungUp();
        }
        line.resize(from + (got > 0 ? static_cast<std::size_t>(got) : 0));
        return got > 0;
    }

    // After a stop the screen comes back, the prompt with it; a new size
    // draws nothing, which would hide what the terminal holds of the line.
    void redraw(bool resized) override
    {
        if (!resized) {
            host_.drawScreenAbovePrompt({}, {});
        }
    }

private:
    static constexpr std::size_t chunk = 4096;

    LineEditorHost& host_;
};

}  // namespace

std::unique_ptr<LineEditor> terminalLineInput(LineEditorHost& host)
{
    return std::make_unique<TerminalLineInput>(host);
}

}  // namespace tyurma::posix
