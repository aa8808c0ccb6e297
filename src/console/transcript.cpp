#include "console/transcript.h"

#include <utility>

#include "console/utf8.h"

namespace tyurma {

Transcript::Transcript(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}

void Transcript::put(std::u16string_view text)
{
    if (text.empty()) {
        return;
    }
    // The form feed stands directly before the next screen's text, so that
    // clears with nothing between them make one page break, and the first
    // screen none.
    if (newPage_) {
        newPage_ = false;
        file_->add("\f");
    }
    started_ = true;
    bytes_.clear();
    const std::string_view lineEnd = file_->lineEnd();
    for (;;) {
        const std::size_t feed = text.find(u'\n');
        utf8::append(bytes_, text.substr(0, feed));
        if (feed == std::u16string_view::npos) {
            break;
        }
        bytes_ += lineEnd;
        text.remove_prefix(feed + 1);
    }
    // Handed over at once: the file keeps it where an ending signal still
    // finds it.
    file_->add(bytes_);
}

void Transcript::written(std::u16string_view text)
{
    put(text);
}

void Transcript::cleared()
{
    if (started_) {
        newPage_ = true;
    }
}

// A control character typed into a line (Ctrl-L, Ctrl-G, a backspace taken
// literally) is the game's to read, but in the record a form feed would
// stand for a new screen and the others for nothing a reader can show:
// only the tab stays.
void Transcript::lineTaken(std::u16string_view line, bool ended)
{
    std::u16string shown;
    shown.reserve(line.size());
    for (const char16_t unit : line) {
        if ((unit >= 0x20 && unit != 0x7F) || unit == u'\t') {
            shown.push_back(unit);
        }
    }
    put(shown);
    if (ended) {
        lineEnded();
    }
}

void Transcript::lineEnded()
{
    put(u"\n");
}

void Transcript::flush()
{
    file_->flush();
}

}  // namespace tyurma
