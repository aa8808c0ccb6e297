// The wide strings the line readers keep (a history entry, libedit's prompt)
// and the UTF-8 bytes of the terminal. On POSIX a wchar_t holds a whole code
// point.
#pragma once

#include <string>
#include <string_view>

#include "console/utf8.h"

namespace tyurma::posix {

inline std::wstring wide(std::string_view bytes)
{
    std::size_t at = 0;
    utf8::Decoder decoder([bytes, &at] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
    std::wstring text;
    for (int code; (code = decoder.nextCodePoint()) >= 0;) {
        text.push_back(static_cast<wchar_t>(code));
    }
    return text;
}

inline std::string narrow(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        utf8::appendCodePoint(bytes, static_cast<char32_t>(c));
    }
    return bytes;
}

}  // namespace tyurma::posix
