#include "console/windows/record_file.h"

#include <memory>
#include <string>
#include <utility>

#include <windows.h>

#include "console/codepage.h"
#include "console/record_file.h"

namespace tyurma {

namespace {

// The record is written by the game and, at Ctrl-C or when the window
// closes, by the control handler's thread: one lock for both.
CRITICAL_SECTION recordLock;
HANDLE recordHandle = INVALID_HANDLE_VALUE;
std::u16string recordName;
std::string queued;
bool broken = false;
DWORD brokenBy = 0;

class Locked {
public:
    Locked() { EnterCriticalSection(&recordLock); }
    ~Locked() { LeaveCriticalSection(&recordLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// With the lock held.
void writeQueued()
{
    std::size_t done = 0;
    while (!broken && done < queued.size()) {
        DWORD written = 0;
        // At most a mebibyte a call; DWORD holds no more than that needs.
        const std::size_t left = queued.size() - done;
        const DWORD size = static_cast<DWORD>(left < (std::size_t{1} << 20) ? left : (std::size_t{1} << 20));
        if (WriteFile(recordHandle, queued.data() + done, size, &written, nullptr) == 0 || written == 0) {
            broken = true;
            brokenBy = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
        }
        done += written;
    }
    queued.clear();
}

// What code page 866 cannot show becomes "?", as the console would show it.
std::u16string shown(std::wstring_view text)
{
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(windows::gameCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, "?", nullptr);
    if (size <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(windows::gameCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size, "?",
                        nullptr);
    std::wstring back(bytes.size(), L'\0');
    const int units = MultiByteToWideChar(windows::gameCodePage, 0, bytes.data(), size, back.data(), size);
    back.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
    return std::u16string(back.begin(), back.end());
}

// The system's words for an error, without the line end they come with.
std::u16string systemWords(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text != nullptr) {
        LocalFree(text);
    }
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) {
        words.pop_back();
    }
    return shown(words);
}

// The path as the player typed it: the narrow arguments hold it in the
// ANSI code page, which may not have every letter of it.
std::wstring typedPath(const RecordPath& where)
{
    const std::vector<std::wstring> arguments = windows::splitCommandLine(GetCommandLineW());
    const auto index = static_cast<std::size_t>(where.argument);
    if (index < arguments.size() && where.offset < arguments[index].size()) {
        return arguments[index].substr(where.offset);
    }
    const int size = MultiByteToWideChar(CP_ACP, 0, where.path.data(), static_cast<int>(where.path.size()), nullptr, 0);
    std::wstring path(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
    MultiByteToWideChar(CP_ACP, 0, where.path.data(), static_cast<int>(where.path.size()), path.data(), size);
    return path;
}

class WindowsRecordFile final : public RecordFile {
public:
    explicit WindowsRecordFile(std::u16string name) : name_(std::move(name)) {}

    void add(std::string_view bytes) override
    {
        const Locked locked;
        if (!broken) {
            queued += bytes;
        }
    }

    void flush() override
    {
        const Locked locked;
        writeQueued();
    }

    bool failed() const override
    {
        const Locked locked;
        return broken;
    }

    std::u16string failure() const override
    {
        const Locked locked;
        return systemWords(brokenBy);
    }

    std::u16string shownName() const override { return name_; }
    std::string_view lineEnd() const override { return "\r\n"; }

private:
    std::u16string name_;
};

}  // namespace

std::u16string windows::writeRecordOnControlEvent()
{
    if (recordHandle == INVALID_HANDLE_VALUE) {
        return {};
    }
    const Locked locked;
    writeQueued();
    return broken ? recordBrokeWord(recordName, systemWords(brokenBy)) : std::u16string();
}

std::vector<std::wstring> windows::splitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    std::size_t at = 0;
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    // The program's name ends at the next quote or blank, backslashes and all.
    std::wstring name;
    if (at < line.size() && line[at] == L'"') {
        ++at;
        while (at < line.size() && line[at] != L'"') {
            name += line[at++];
        }
        if (at < line.size()) {
            ++at;
        }
    } else {
        while (at < line.size() && !blank(line[at])) {
            name += line[at++];
        }
    }
    arguments.push_back(name);
    for (;;) {
        while (at < line.size() && blank(line[at])) {
            ++at;
        }
        if (at >= line.size()) {
            return arguments;
        }
        std::wstring argument;
        bool quoted = false;
        while (at < line.size() && (quoted || !blank(line[at]))) {
            std::size_t slashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++slashes;
                ++at;
            }
            if (at < line.size() && line[at] == L'"') {
                argument.append(slashes / 2, L'\\');
                if (slashes % 2 == 1) {
                    argument += L'"';
                } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    // "" inside quotes is one quote, as the runtime reads it.
                    argument += L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                argument.append(slashes, L'\\');
                if (at < line.size() && (quoted || !blank(line[at]))) {
                    argument += line[at++];
                }
            }
        }
        arguments.push_back(argument);
    }
}

std::unique_ptr<RecordFile> openRecordFile(const RecordPath& where, std::u16string& shownName, std::u16string& reason)
{
    const std::wstring path = typedPath(where);
    shownName = shown(path);
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemWords(GetLastError());
        return nullptr;
    }
    InitializeCriticalSection(&recordLock);
    recordHandle = file;
    recordName = shownName;
    return std::make_unique<WindowsRecordFile>(shownName);
}

}  // namespace tyurma
