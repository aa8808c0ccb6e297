#pragma once

// The file a record of the game goes to. Opening and writing a file is the
// platform's work: each backend has its own, and the record itself
// (transcript.h) stays the same on every platform.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tyurma {

// Where the record goes, as the command line gave it: the path, and where
// it stands on the command line (the argument's index, and where in that
// argument the path begins), for a platform whose own command line holds
// more than the narrow arguments can.
struct RecordPath {
    std::string path;
    int argument = 0;
    std::size_t offset = 0;
};

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    virtual ~RecordFile() = default;

    // Queues bytes for the file; they may be written at once.
    virtual void add(std::string_view bytes) = 0;

    // Writes what is queued. Once a write has failed nothing more is
    // written: the record ends where it broke rather than with a hole.
    virtual void flush() = 0;

    // Whether a write has failed, and the system's words for why.
    virtual bool failed() const = 0;
    virtual std::u16string failure() const = 0;

    // The file's name as it is to be shown in a message.
    virtual std::u16string shownName() const = 0;

    // How the platform ends a line in a text file.
    virtual std::string_view lineEnd() const = 0;
};

// What the game says on standard error once it is over, however it ended,
// when its record broke off: the file's name and the system's words for
// why, and a line end.
inline std::u16string recordBrokeWord(std::u16string_view shownName, std::u16string_view reason)
{
    std::u16string word(u"tyurma: запись в ");
    word += shownName;
    word += u" оборвалась: ";
    word += reason;
    word += u"\n";
    return word;
}

// Opens the file for appending, creating it if it is missing. Null when it
// cannot be opened; `shownName` and `reason` then say which file and why.
std::unique_ptr<RecordFile> openRecordFile(const RecordPath& where, std::u16string& shownName,
                                           std::u16string& reason);

}  // namespace tyurma
