// The line editor at a terminal, through libedit. It works in wide
// characters, which the one UTF-8 codec turns into the game's bytes.

#include "console/posix/line_editor.h"

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include <histedit.h>
#include <termios.h>
#include <unistd.h>

#include "console/posix/command_history.h"
#include "console/posix/job_control.h"
#include "console/posix/joined_characters.h"
#include "console/posix/key_parser.h"
#include "console/posix/wide_text.h"
#include "console/utf8.h"

namespace tyurma::posix {

namespace {

// The escape sequences the editor acts on, as the usual terminals send
// them, whatever the terminal database says. Every other one is dropped
// whole before the editor sees it: the editor binds exact sequences only,
// and would leave the tail of an unknown one ("~", "5D") in the line, as
// with Insert, Page Up, the function keys, the bracketed-paste markers.
struct Binding {
    std::string_view bytes;
    const wchar_t* function;
};

constexpr Binding sequences[] = {
    {"\x1b[A", L"tyurma-older"},        {"\x1bOA", L"tyurma-older"},      {"\x1b[B", L"tyurma-newer"},
    {"\x1bOB", L"tyurma-newer"},     {"\x1b[C", L"ed-next-char"},      {"\x1bOC", L"ed-next-char"},
    {"\x1b[D", L"ed-prev-char"},        {"\x1bOD", L"ed-prev-char"},      {"\x1b[H", L"ed-move-to-beg"},
    {"\x1bOH", L"ed-move-to-beg"},      {"\x1b[1~", L"ed-move-to-beg"},   {"\x1b[7~", L"ed-move-to-beg"},
    {"\x1b[F", L"ed-move-to-end"},      {"\x1bOF", L"ed-move-to-end"},    {"\x1b[4~", L"ed-move-to-end"},
    {"\x1b[8~", L"ed-move-to-end"},     {"\x1b[3~", L"ed-delete-next-char"},
    // Ctrl with Left or Right moves by words, as in a shell.
    {"\x1b[1;5D", L"tyurma-prev-word"}, {"\x1b[5D", L"tyurma-prev-word"}, {"\x1b\x1b[D", L"tyurma-prev-word"},
    {"\x1b[1;5C", L"tyurma-next-word"}, {"\x1b[5C", L"tyurma-next-word"}, {"\x1b\x1b[C", L"tyurma-next-word"},
};

// What the editor is handed for a mark that joins the character before
// the cursor; the key itself, Ctrl-^, does nothing when typed.
constexpr wchar_t joinKey = 0x1e;
// Ctrl-_ begins the keys the editor is handed for the steps of Ctrl-W
// (the editor's own mark and kill, so that Ctrl-Y brings the word back);
// typed, it does nothing.
constexpr wchar_t stepKey = 0x1f;
constexpr const wchar_t* deleteWordSteps = L"\x1fm\x1fs\x1fk";

// Control keys: Tab completes nothing, there being no file names here;
// Ctrl-R and Ctrl-S search nothing, the history being a few commands.
// Ctrl-W and Ctrl-U as at the shell; Ctrl-P and Ctrl-N as Up and Down.
constexpr Binding controls[] = {
    {"\t", L"tyurma-ignore"},          {"\x12", L"tyurma-ignore"},        {"\x13", L"tyurma-ignore"},
    {"\x0c", L"tyurma-redraw"},        {"\x04", L"tyurma-end-or-delete"}, {"\x17", L"tyurma-delete-prev-word"},
    {"\x15", L"vi-kill-line-prev"},    {"\x11", L"tyurma-ignore"},        {"\x10", L"tyurma-older"},
    {"\x0e", L"tyurma-newer"},         {"\x1e", L"tyurma-join"},
    {"\x1fm", L"em-set-mark"},          {"\x1fs", L"tyurma-to-word-start"}, {"\x1fk", L"em-kill-region"},
};

bool bound(std::string_view key)
{
    return std::any_of(std::begin(sequences), std::end(sequences),
                       [key](const Binding& binding) { return binding.bytes == key; });
}

// The key as libedit's bind command spells it.
std::wstring spelled(std::string_view bytes)
{
    std::wstring spelling;
    for (const char c : bytes) {
        if (c == '\x1b') {
            spelling += L"\\e";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            spelling += L'^';
            spelling += static_cast<wchar_t>(c + 0x40);
        } else {
            spelling += static_cast<wchar_t>(c);
        }
    }
    return spelling;
}

// A mark that the terminal draws on the character before it, in its cell.
bool joinsPrevious(wchar_t c)
{
    return c >= 0x300 && wcwidth(c) == 0;
}

// The editor works in wide characters; a locale that speaks UTF-8 tells it
// their widths and how to write them, whatever the player's locale.
bool takeUtf8Locale()
{
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) == nullptr) {
            continue;
        }
        wchar_t probe = 0;
        std::mbstate_t state{};
        if (std::mbrtowc(&probe, "\xD0\xB6", 2, &state) == 2 && probe == 0x436) {
            return true;
        }
    }
    std::setlocale(LC_CTYPE, "C");
    return false;
}

bool terminalNamed()
{
    const char* type = std::getenv("TERM");
    return type != nullptr && *type != '\0' && std::string_view(type) != "dumb";
}

// Where the editor's output goes: to the host's writer, once the editor is
// known to work; a message of a failed start is dropped.
struct Sink {
    LineEditorHost* host;
    JoinedCharacters* joined;
    bool open = false;
};

void pass(void* sink, std::string_view bytes)
{
    Sink& to = *static_cast<Sink*>(sink);
    if (to.open) {
        to.host->editorOutput(to.joined->spellOutOutput(bytes));
    }
}

#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__) || \
    defined(__DragonFly__)
extern "C" int writeToSink(void* sink, const char* bytes, int size)
{
    pass(sink, std::string_view(bytes, static_cast<std::size_t>(size)));
    return size;
}
FILE* sinkStream(Sink& sink)
{
    return funopen(&sink, nullptr, writeToSink, nullptr, nullptr);
}
#else
extern "C" ssize_t writeToSink(void* sink, const char* bytes, std::size_t size)
{
    pass(sink, std::string_view(bytes, size));
    return static_cast<ssize_t>(size);
}
FILE* sinkStream(Sink& sink)
{
    cookie_io_functions_t functions{};
    functions.write = writeToSink;
    return fopencookie(&sink, "w", functions);
}
#endif

class Editor final : public LineEditor {
public:
    explicit Editor(LineEditorHost& host) : host_(host), sink_{&host, &joined_} {}

    ~Editor() override
    {
        sink_.open = false;
        if (editor_ != nullptr) {
            el_end(editor_);
        }
        for (FILE* stream : {output_, errors_}) {
            if (stream != nullptr) {
                std::fclose(stream);
            }
        }
        std::free(errorText_);
    }

    bool open()
    {
        output_ = sinkStream(sink_);
        errors_ = open_memstream(&errorText_, &errorSize_);
        if (output_ == nullptr || errors_ == nullptr) {
            return false;
        }
        std::setvbuf(output_, nullptr, _IONBF, 0);
        editor_ = el_init_fd("tyurma", stdin, output_, errors_, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
        if (editor_ == nullptr) {
            return false;
        }
        // Any message (an unknown terminal type) means the terminal cannot
        // be driven as the editor needs.
        std::fflush(errors_);
        if (errorSize_ != 0) {
            return false;
        }
        sink_.open = true;
        el_wset(editor_, EL_CLIENTDATA, this);
        el_wset(editor_, EL_EDITOR, L"emacs");
        // The game's own handlers restore the terminal and draw again.
        el_wset(editor_, EL_SIGNAL, 0);
        el_wset(editor_, EL_PROMPT, prompt);
        // Ctrl-S and Ctrl-Q reach the editor, which ignores them, instead of
        // stopping the output until the player guesses Ctrl-Q.
        el_wset(editor_, EL_SETTY, L"-d", L"-ixon", nullptr);
        el_wset(editor_, EL_GETCFN, character);
        el_wset(editor_, EL_ADDFN, L"tyurma-ignore", L"Does nothing", ignoreKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-redraw", L"Draws the screen again", redrawKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-end-or-delete", L"Ends the input or deletes", endOrDeleteKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-older", L"Recalls the command before", olderKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-newer", L"Recalls the command after", newerKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-join", L"Joins a mark to its character", joinMarkKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-prev-word", L"Goes to the word's start", prevWordKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-next-word", L"Goes to the word's end", nextWordKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-delete-prev-word", L"Deletes the word before", deletePrevWordKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-to-word-start", L"Goes to the word's start", prevWordKey);
        for (const Binding& binding : sequences) {
            el_wset(editor_, EL_BIND, spelled(binding.bytes).c_str(), binding.function, nullptr);
        }
        for (const Binding& binding : controls) {
            el_wset(editor_, EL_BIND, spelled(binding.bytes).c_str(), binding.function, nullptr);
        }
        return true;
    }

    bool drawsPrompt() const override { return true; }

    bool readLine(std::string_view promptText, bool command, std::string& line) override
    {
        termios settings;
        if (!keepShellSettings(settings) || !enterOwnMode(settings)) {
            return false;
        }
        const bool typed = edit(promptText, command, line);
        leaveOwnMode();
        return typed;
    }

    void redraw(bool) override
    {
        // The size is taken again after a stop too: a window resized
        // meanwhile told only the shell.
        el_resize(editor_);
        drawScreen(false);
        el_wset(editor_, EL_REFRESH);
    }

private:
    bool edit(std::string_view promptText, bool command, std::string& line)
    {
        prompt_ = wide(promptText);
        promptBytes_ = promptText;
        command_ = command;
        history_.startLine();
        escaped_ = false;
        el_resize(editor_);
        modeAdopted_ = false;
        int count = 0;
        const wchar_t* typed = el_wgets(editor_, &count);
        if (typed == nullptr || count <= 0) {
            return false;
        }
        std::wstring entry(typed, typed + count);
        joined_.appendUtf8(line, entry);
        if (entry.back() == L'\n') {
            entry.pop_back();
        }
        if (command) {
            history_.enter(entry);
        }
        return true;
    }

    static Editor& of(EditLine* editor)
    {
        void* self = nullptr;
        el_wget(editor, EL_CLIENTDATA, &self);
        return *static_cast<Editor*>(self);
    }

    // Before a redisplay the editor goes up from its cursor's row to the
    // prompt's, clearing; a refresh starts where the cursor is.
    void drawScreen(bool redisplay)
    {
        const LineInfoW* typed = el_wline(editor_);
        const std::wstring_view all(typed->buffer, static_cast<std::size_t>(typed->lastchar - typed->buffer));
        std::string line = promptBytes_;
        joined_.appendUtf8(line, all);
        std::string upToCursor;
        if (redisplay) {
            upToCursor = promptBytes_;
            const auto before = static_cast<std::size_t>(std::max(typed->cursor - typed->buffer, std::ptrdiff_t{0}));
            joined_.appendUtf8(upToCursor, all.substr(0, before));
        }
        host_.drawScreenAbovePrompt(line, upToCursor);
    }

    // One character: the keys come whole from the key parser, and a special
    // key the editor does not know never reaches it. Alt with a character
    // means nothing here, nor does Escape and then a character (Alt typed
    // slowly, as at the shell), so no key opens an editor's command line.
    int nextCharacter(wchar_t* out)
    {
        if (!modeAdopted_) {
            // The editor has set its mode by the time it first reads.
            adoptCurrentMode();
            modeAdopted_ = true;
        }
        while (pending_.empty()) {
            const KeyPress key = readKeyPress([this](int patienceMs) { return host_.typedByte(patienceMs); });
            host_.giveBack(key.following);
            if (key.bytes.empty()) {
                return 0;
            }
            const bool afterEscape = std::exchange(escaped_, false);
            if (key.bytes[0] == '\x1b') {
                escaped_ = key.bytes.size() == 1;
                if (isEscapeSequence(key.bytes) && bound(key.bytes)) {
                    pendKey(key.bytes);
                }
                continue;
            }
            if (afterEscape && (key.bytes == "[" || key.bytes == "O")) {
                // A special key whose Escape came apart from the rest, as it
                // does from a slow line: it is taken whole again.
                host_.giveBack("\x1b" + key.bytes);
                continue;
            }
            if (afterEscape && static_cast<unsigned char>(key.bytes[0]) >= 0x20 && key.bytes[0] != '\x7f') {
                continue;
            }
            pendKey(key.bytes);
        }
        *out = pending_.front();
        pending_.pop_front();
        return 1;
    }

    void pendKey(const std::string& bytes)
    {
        std::size_t at = 0;
        utf8::Decoder decoder(
            [&bytes, &at] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
        for (int code; (code = decoder.nextCodePoint()) >= 0;) {
            const wchar_t c = static_cast<wchar_t>(code);
            if (c == joinKey || c == stepKey) {
                continue;
            }
            if (joinsPrevious(c)) {
                marks_.push_back(c);
                pending_.push_back(joinKey);
            } else {
                pending_.push_back(joined_.typed(c));
            }
        }
    }

    // The whole line becomes `text`, the cursor at its end.
    void replaceLine(const std::wstring& text)
    {
        const LineInfoW* line = el_wline(editor_);
        el_cursor(editor_, static_cast<int>(line->lastchar - line->cursor));
        line = el_wline(editor_);
        el_wdeletestr(editor_, static_cast<int>(line->lastchar - line->buffer));
        if (!text.empty()) {
            el_winsertstr(editor_, text.c_str());
        }
    }

    // Up and Down go through the commands; at an answer they do nothing.
    static unsigned char olderKey(EditLine* editor, int)
    {
        Editor& self = of(editor);
        const LineInfoW* line = el_wline(editor);
        const auto entry =
            self.command_ ? self.history_.older(std::wstring(line->buffer, line->lastchar)) : std::nullopt;
        if (!entry) {
            return CC_NORM;
        }
        self.replaceLine(*entry);
        return CC_REFRESH;
    }

    static unsigned char newerKey(EditLine* editor, int)
    {
        Editor& self = of(editor);
        const auto entry = self.command_ ? self.history_.newer() : std::nullopt;
        if (!entry) {
            return CC_NORM;
        }
        self.replaceLine(*entry);
        return CC_REFRESH;
    }

    // A letter of a word as the editor's own word keys count them (letters,
    // digits and "*?_-.[]~="), a letter with its marks included.
    bool inWord(wchar_t c) const
    {
        const wchar_t first = joined_.spelledOut(c).front();
        return std::iswalnum(static_cast<wint_t>(first)) != 0 || std::wcschr(L"*?_-.[]~=", first) != nullptr;
    }

    // Where the word before the cursor starts, and where the word from the
    // cursor on ends, as a shell's word keys go.
    const wchar_t* wordStart() const
    {
        const LineInfoW* line = el_wline(editor_);
        const wchar_t* at = line->cursor;
        while (at > line->buffer && !inWord(at[-1])) {
            --at;
        }
        while (at > line->buffer && inWord(at[-1])) {
            --at;
        }
        return at;
    }

    const wchar_t* wordEnd() const
    {
        const LineInfoW* line = el_wline(editor_);
        const wchar_t* at = line->cursor;
        while (at < line->lastchar && !inWord(*at)) {
            ++at;
        }
        while (at < line->lastchar && inWord(*at)) {
            ++at;
        }
        return at;
    }

    static unsigned char prevWordKey(EditLine* editor, int)
    {
        Editor& self = of(editor);
        el_cursor(editor, -static_cast<int>(el_wline(editor)->cursor - self.wordStart()));
        return CC_CURSOR;
    }

    static unsigned char nextWordKey(EditLine* editor, int)
    {
        Editor& self = of(editor);
        el_cursor(editor, static_cast<int>(self.wordEnd() - el_wline(editor)->cursor));
        return CC_CURSOR;
    }

    // Ctrl-W: the editor's mark at the cursor, the cursor to the word's
    // start, the editor's kill of what lies between.
    static unsigned char deletePrevWordKey(EditLine* editor, int)
    {
        if (el_wline(editor)->cursor == el_wline(editor)->buffer) {
            return CC_NORM;
        }
        el_wpush(editor, deleteWordSteps);
        return CC_NORM;
    }

    // A mark typed after a character of one cell becomes one code with it,
    // which the editor shows, edits and steps over as one character.
    static unsigned char joinMarkKey(EditLine* editor, int)
    {
        Editor& self = of(editor);
        if (self.marks_.empty()) {
            return CC_NORM;
        }
        const wchar_t mark = self.marks_.front();
        self.marks_.pop_front();
        const LineInfoW* line = el_wline(editor);
        wchar_t code = 0;
        if (line->cursor > line->buffer && wcwidth(self.joined_.spelledOut(line->cursor[-1]).front()) == 1) {
            code = self.joined_.join(line->cursor[-1], mark);
        }
        if (code != 0) {
            el_wdeletestr(editor, 1);
        }
        const wchar_t text[2] = {code != 0 ? code : mark, L'\0'};
        el_winsertstr(editor, text);
        return CC_REFRESH;
    }

    static int character(EditLine* editor, wchar_t* out)
    {
        return of(editor).nextCharacter(out);
    }

    static wchar_t* prompt(EditLine* editor)
    {
        return of(editor).prompt_.data();
    }

    static unsigned char ignoreKey(EditLine*, int)
    {
        return CC_NORM;
    }

    // Ctrl-D ends the input on an empty line, without echoing itself as
    // "^D", and deletes the character under the cursor otherwise.
    static unsigned char endOrDeleteKey(EditLine* editor, int)
    {
        const LineInfoW* line = el_wline(editor);
        if (line->lastchar == line->buffer) {
            return CC_EOF;
        }
        if (line->cursor == line->lastchar) {
            return CC_NORM;
        }
        el_cursor(editor, 1);
        el_wdeletestr(editor, 1);
        return CC_REFRESH;
    }

    // Ctrl-L draws the game's screen again, as after a stop.
    static unsigned char redrawKey(EditLine* editor, int)
    {
        of(editor).drawScreen(true);
        return CC_REDISPLAY;
    }

    LineEditorHost& host_;
    Sink sink_;
    EditLine* editor_ = nullptr;
    JoinedCharacters joined_;
    CommandHistory history_;
    // Whether the line is a command: the answers to a fight's questions
    // neither enter nor recall the history.
    bool command_ = true;
    // Escape came alone: a character after it is Alt with that character.
    bool escaped_ = false;
    // The marks behind the join keys handed to the editor, in order.
    std::deque<wchar_t> marks_;
    FILE* output_ = nullptr;
    FILE* errors_ = nullptr;
    char* errorText_ = nullptr;
    std::size_t errorSize_ = 0;
    std::wstring prompt_;
    std::string promptBytes_;
    std::deque<wchar_t> pending_;
    bool modeAdopted_ = false;
};

}  // namespace

std::unique_ptr<LineEditor> startLineEditor(LineEditorHost& host)
{
    if (!terminalNamed() || !takeUtf8Locale()) {
        return nullptr;
    }
    auto editor = std::make_unique<Editor>(host);
    if (!editor->open()) {
        return nullptr;
    }
    return editor;
}

}  // namespace tyurma::posix
