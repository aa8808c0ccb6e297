#!/usr/bin/env python3
"""Joins the page's script parts into the one file the page is served, without
their comments, indentation and blank lines.

    python3 strip_script.py OUT PART...

Only what lies between two tokens changes: every token (names, numbers,
strings, template literals, regular expressions, punctuators) is written as it
stands, a line break between two tokens stays a line break (so that automatic
semicolon insertion reads the file as before), and a space stays where two
tokens would otherwise run together. The result is read again and must give
the same tokens, or the build fails.
"""

import sys

# After these a slash starts a regular expression, not a division.
REGEX_AFTER_WORDS = {
    'return', 'typeof', 'instanceof', 'in', 'of', 'new', 'delete', 'void', 'throw',
    'case', 'do', 'else', 'yield', 'await',
}
PUNCTUATORS = sorted([
    '>>>=', '...', '===', '!==', '**=', '<<=', '>>=', '>>>', '&&=', '||=', '??=',
    '=>', '==', '!=', '<=', '>=', '&&', '||', '??', '?.', '++', '--', '+=', '-=', '*=',
    '/=', '%=', '&=', '|=', '^=', '<<', '>>', '**',
    '{', '}', '(', ')', '[', ']', ';', ',', '<', '>', '+', '-', '*', '/', '%', '&',
    '|', '^', '!', '~', '?', ':', '=', '.', '@', '#',
], key=len, reverse=True)
LINE_ENDS = '\n\r\u2028\u2029'


class ScriptError(Exception):
    pass


def is_word_char(c):
    return c.isalnum() or c in '_$\\' or ord(c) > 127


def tokens(text):
    """Yields (gap, token) pairs: the whitespace and comments before each
    token, and the token's text. The last pair's token is ''."""
    i = 0
    n = len(text)
    braces = []         # the brace depth at which each open ${ returns to its template
    depth = 0
    regex_ok = True
    gap_start = 0

    def template_chunk(start):
        # From just after ` or }, to just after the closing ` or the ${.
        j = start
        while j < n:
            c = text[j]
            if c == '\\':
                j += 2
            elif c == '`':
                return j + 1, False
            elif c == '$' and text.startswith('${', j):
                return j + 2, True
            else:
                j += 1
        raise ScriptError('unterminated template literal')

    while True:
        # Whitespace and comments.
        while i < n:
            c = text[i]
            if c.isspace() or c == '\ufeff':
                i += 1
            elif text.startswith('//', i):
                while i < n and text[i] not in LINE_ENDS:
                    i += 1
            elif text.startswith('/*', i):
                end = text.find('*/', i + 2)
                if end < 0:
                    raise ScriptError('unterminated comment')
                i = end + 2
            else:
                break
        gap = text[gap_start:i]
        if i >= n:
            yield gap, ''
            return
        start = i
        c = text[i]
        if is_word_char(c) or (c == '.' and i + 1 < n and text[i + 1].isdigit()):
            while i < n and (is_word_char(text[i]) or text[i] == '.' and text[start].isdigit()):
                if text[i] == '\\':
                    i += 1
                i += 1
            word = text[start:i]
            regex_ok = word in REGEX_AFTER_WORDS
        elif c in '\'"':
            i += 1
            while i < n and text[i] != c:
                if text[i] == '\\':
                    i += 1
                elif text[i] in LINE_ENDS:
                    raise ScriptError('unterminated string')
                i += 1
            if i >= n:
                raise ScriptError('unterminated string')
            i += 1
            regex_ok = False
        elif c == '`':
            i, opened = template_chunk(i + 1)
            if opened:
                braces.append(depth)
            regex_ok = opened
        elif c == '}' and braces and braces[-1] == depth:
            braces.pop()
            i, opened = template_chunk(i + 1)
            if opened:
                braces.append(depth)
            regex_ok = opened
        elif c == '/' and regex_ok:
            i += 1
            in_class = False
            while i < n and (in_class or text[i] != '/'):
                if text[i] == '\\':
                    i += 1
                elif text[i] == '[':
                    in_class = True
                elif text[i] == ']':
                    in_class = False
                elif text[i] in LINE_ENDS:
                    raise ScriptError('unterminated regular expression')
                i += 1
            if i >= n:
                raise ScriptError('unterminated regular expression')
            i += 1
            while i < n and is_word_char(text[i]):
                i += 1
            regex_ok = False
        else:
            for p in PUNCTUATORS:
                if text.startswith(p, i):
                    break
            else:
                raise ScriptError(f'unexpected character {c!r}')
            i += len(p)
            if p == '{' or p == '${':
                depth += 1
            elif p == '}':
                depth -= 1
            regex_ok = p not in (')', ']')
        gap_start = i
        yield gap, text[start:i]


def needs_space(before, after):
    a = before[-1]
    b = after[0]
    if is_word_char(a) and is_word_char(b):
        return True
    if a in '+-' and b == a:
        return True
    if a == '/' and b in '/*':
        return True
    return (a == '.' and b.isdigit()) or (a.isdigit() and b == '.')


def strip(text):
    out = []
    previous = ''
    for gap, token in tokens(text):
        if not token:
            break
        if previous:
            if any(c in LINE_ENDS for c in gap):
                out.append('\n')
            elif gap and needs_space(previous, token):
                out.append(' ')
        out.append(token)
        previous = token
    out.append('\n')
    return ''.join(out)


def main(argv):
    if len(argv) < 3:
        sys.exit('usage: strip_script.py OUT PART...')
    whole = ''
    for part in argv[2:]:
        with open(part, encoding='utf-8') as f:
            whole += f.read()
        if not whole.endswith('\n'):
            whole += '\n'
    try:
        stripped = strip(whole)
        if [t for _, t in tokens(stripped)] != [t for _, t in tokens(whole)]:
            raise ScriptError('the stripped script reads differently')
    except ScriptError as e:
        sys.exit(f'strip_script.py: {e}')
    with open(argv[1], 'w', encoding='utf-8', newline='\n') as f:
        f.write(stripped)


if __name__ == '__main__':
    main(sys.argv)
