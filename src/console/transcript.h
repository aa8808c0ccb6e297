#pragma once

// The record of a game as a reader of plain text wants it: what the game
// wrote and the lines it read, in the order the game took them, with a
// form feed where one screen gave way to the next, and nothing a terminal
// is driven with. The console operations feed it; redraws happen inside a
// backend and never reach it.

#include <memory>
#include <string>
#include <string_view>

#include "console/record_file.h"

namespace tyurma {

class Transcript {
public:
    explicit Transcript(std::unique_ptr<RecordFile> file);

    // Text the game wrote; a line feed ends a line.
    void written(std::u16string_view text);

    // The screen was cleared: the next text begins a new page.
    void cleared();

    // A line the game takes, as it was decoded, without its control
    // characters but the tab; `ended` when its line end
    // is part of what was taken (a line longer than a line the game keeps
    // gets its end later, through lineEnded).
    void lineTaken(std::u16string_view line, bool ended);
    void lineEnded();

    // Hands everything so far to the file.
    void flush();

    bool failed() const { return file_->failed(); }
    std::u16string failure() const { return file_->failure(); }
    std::u16string shownName() const { return file_->shownName(); }

private:
    void put(std::u16string_view text);

    std::unique_ptr<RecordFile> file_;
    std::string bytes_;  // the piece being encoded
    bool started_ = false;
    bool newPage_ = false;
};

}  // namespace tyurma
