// The line editor at a terminal, through libedit. It works in wide
// characters, which the one UTF-8 codec turns into the game's bytes.

#include "console/posix/line_editor.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <string>

#include <histedit.h>
#include <termios.h>
#include <unistd.h>

#include "console/posix/job_control.h"
#include "console/posix/key_parser.h"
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
    {"\x1b[A", L"ed-prev-history"},     {"\x1bOA", L"ed-prev-history"},   {"\x1b[B", L"ed-next-history"},
    {"\x1bOB", L"ed-next-history"},     {"\x1b[C", L"ed-next-char"},      {"\x1bOC", L"ed-next-char"},
    {"\x1b[D", L"ed-prev-char"},        {"\x1bOD", L"ed-prev-char"},      {"\x1b[H", L"ed-move-to-beg"},
    {"\x1bOH", L"ed-move-to-beg"},      {"\x1b[1~", L"ed-move-to-beg"},   {"\x1b[7~", L"ed-move-to-beg"},
    {"\x1b[F", L"ed-move-to-end"},      {"\x1bOF", L"ed-move-to-end"},    {"\x1b[4~", L"ed-move-to-end"},
    {"\x1b[8~", L"ed-move-to-end"},     {"\x1b[3~", L"ed-delete-next-char"},
    // Ctrl with Left or Right moves by words, as in a shell.
    {"\x1b[1;5D", L"ed-prev-word"},     {"\x1b[5D", L"ed-prev-word"},     {"\x1b\x1b[D", L"ed-prev-word"},
    {"\x1b[1;5C", L"em-next-word"},     {"\x1b[5C", L"em-next-word"},     {"\x1b\x1b[C", L"em-next-word"},
};

// Control keys: Tab completes nothing, there being no file names here;
// Ctrl-R and Ctrl-S search nothing, the history being a few commands.
// Ctrl-W and Ctrl-U as at the shell.
constexpr Binding controls[] = {
    {"\t", L"tyurma-ignore"},          {"\x12", L"tyurma-ignore"},        {"\x13", L"tyurma-ignore"},
    {"\x0c", L"tyurma-redraw"},        {"\x04", L"tyurma-end-or-delete"}, {"\x17", L"ed-delete-prev-word"},
    {"\x15", L"vi-kill-line-prev"},      {"\x11", L"tyurma-ignore"},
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

std::wstring wide(std::string_view bytes)
{
    std::size_t at = 0;
    utf8::Decoder decoder([bytes, &at] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
    std::wstring text;
    for (int code; (code = decoder.nextCodePoint()) >= 0;) {
        text.push_back(static_cast<wchar_t>(code));
    }
    return text;
}

std::string narrow(const wchar_t* from, const wchar_t* to)
{
    std::string bytes;
    for (; from < to; ++from) {
        utf8::appendCodePoint(bytes, static_cast<char32_t>(*from));
    }
    return bytes;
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
    bool open = false;
};

void pass(void* sink, std::string_view bytes)
{
    Sink& to = *static_cast<Sink*>(sink);
    if (to.open) {
        to.host->editorOutput(bytes);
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
    explicit Editor(LineEditorHost& host) : host_(host), sink_{&host} {}

    ~Editor() override
    {
        sink_.open = false;
        if (editor_ != nullptr) {
            el_end(editor_);
        }
        for (HistoryW* history : {commands_, answers_}) {
            if (history != nullptr) {
                history_wend(history);
            }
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
        commands_ = history_winit();
        answers_ = history_winit();
        if (editor_ == nullptr || commands_ == nullptr || answers_ == nullptr) {
            return false;
        }
        // Any message (an unknown terminal type) means the terminal cannot
        // be driven as the editor needs.
        std::fflush(errors_);
        if (errorSize_ != 0) {
            return false;
        }
        sink_.open = true;
        HistEventW event;
        history_w(commands_, &event, H_SETSIZE, 1000);
        history_w(commands_, &event, H_SETUNIQUE, 1);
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
        el_wset(editor_, EL_HIST, history_w, command ? commands_ : answers_);
        el_resize(editor_);
        modeAdopted_ = false;
        int count = 0;
        const wchar_t* typed = el_wgets(editor_, &count);
        if (typed == nullptr || count <= 0) {
            return false;
        }
        line += narrow(typed, typed + count);
        std::wstring entry(typed, typed + count);
        if (!entry.empty() && entry.back() == L'\n') {
            entry.pop_back();
        }
        const bool blank = entry.find_first_not_of(L" \t") == std::wstring::npos;
        if (command && !blank) {
            HistEventW event;
            history_w(commands_, &event, H_ENTER, entry.c_str());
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
        const wchar_t* cursor = std::min(typed->cursor, typed->lastchar);
        const std::string line = promptBytes_ + narrow(typed->buffer, typed->lastchar);
        const std::string upToCursor = redisplay ? promptBytes_ + narrow(typed->buffer, cursor) : std::string();
        host_.drawScreenAbovePrompt(line, upToCursor);
    }

    // One character: the keys come whole from the key parser, and a special
    // key the editor does not know never reaches it.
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
            if (isEscapeSequence(key.bytes) && !bound(key.bytes)) {
                continue;
            }
            std::size_t at = 0;
            const std::string& bytes = key.bytes;
            utf8::Decoder decoder(
                [&bytes, &at] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
            for (int code; (code = decoder.nextCodePoint()) >= 0;) {
                pending_.push_back(static_cast<wchar_t>(code));
            }
        }
        *out = pending_.front();
        pending_.pop_front();
        return 1;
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
    HistoryW* commands_ = nullptr;
    // Empty for good: the answers to a fight's questions recall nothing.
    HistoryW* answers_ = nullptr;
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
