"""The C++ routines the content may name, read from the code itself.

A field that names a routine (a command's handler, a weapon's attack, an
item's use) ends up in a table that one source includes, as a value of a
function pointer type. The routines it may name are therefore the functions
of that type's signature that the source declares, or the project headers it
includes declare, before the line that includes the table: exactly what the
compiler would take. So the list lives in the code, and a new routine
declared beside the others is known without a word here.
"""

import os
import re
from dataclasses import dataclass


@dataclass(frozen=True)
class Routine:
    what: str      # how a message names one
    alias: str     # the function pointer type of the field
    user: str      # the source that includes the table, from src/
    table: str     # the table, from the generated folder


ROUTINES = {
    'handler': Routine('command handler', 'CommandHandler', 'commands/dispatcher.cpp', 'content/commands.inc'),
    'attack': Routine('attack routine', 'AttackRoutine', 'combat/roster.h', 'content/roster.inc'),
    'use': Routine('use routine', 'UseRoutine', 'items/item_table.cpp', 'content/items.inc'),
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# Comments, string and character literals, and preprocessor lines: nothing
# in them declares a function.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#[^\n]*',
                   re.S | re.M)
FUNCTION = re.compile(r'([A-Za-z_][\w:<>\s*&]*?)\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:noexcept\s*)?[;{]')
SPECIFIERS = {'static', 'inline', 'extern', 'constexpr'}


class CodeFault(Exception):
    """The code is not where this file says it is."""


def normal_type(text):
    text = ' '.join(text.split())
    return re.sub(r'\s*([&*<>,]|::)\s*', r'\1', text)


def parameter_types(text):
    types = []
    for parameter in (p for p in text.split(',') if p.strip()):
        parameter = normal_type(parameter.split('=')[0])
        named = re.fullmatch(r'(.*[ &*>])([A-Za-z_]\w*)', parameter)
        if named and named.group(1).strip() not in ('', 'const', 'unsigned', 'signed'):
            parameter = named.group(1)
        types.append(normal_type(parameter))
    return tuple(types)


def return_type(text):
    words = [w for w in text.split() if w not in SPECIFIERS]
    return normal_type(' '.join(words))


class Code:
    """The sources under src/, read once each; `read` is every file read."""

    def __init__(self, src):
        self.src = src
        self.read = []
        self.texts = {}

    def raw(self, name):
        if name not in self.texts:
            path = os.path.join(self.src, name)
            with open(path, encoding='utf-8') as file:
                self.texts[name] = file.read()
            self.read.append(path)
        return self.texts[name]

    def visible(self, user, table):
        """The texts the compiler has read where `user` includes `table`, each
        without its comments, literals and preprocessor lines."""
        raw = self.raw(user)
        at = re.search(r'^[ \t]*#[ \t]*include[ \t]*"' + re.escape(table) + '"', raw, re.M)
        if not at:
            raise CodeFault(f'{os.path.join(self.src, user)} no longer includes "{table}": '
                            f'say in generator/routines.py which source does')
        seen, texts = {user}, []

        def walk(text):
            for included in INCLUDE.findall(text):
                if included not in seen and os.path.isfile(os.path.join(self.src, included)):
                    seen.add(included)
                    walk(self.raw(included))
            texts.append(NOISE.sub(' ', text))

        walk(raw[:at.start()])
        return texts

    def offered(self, routine):
        """The names of the functions of the routine's type, sorted as declared."""
        texts = self.visible(routine.user, routine.table)
        alias = re.compile(r'\busing\s+' + routine.alias + r'\s*=\s*([^;]*?)\(\s*\*\s*\)\s*\(([^()]*)\)\s*;')
        signature = None
        for text in texts:
            found = alias.search(text)
            if found:
                signature = (return_type(found.group(1)), parameter_types(found.group(2)))
        if signature is None:
            raise CodeFault(f'{os.path.join(self.src, routine.user)} sees no "using {routine.alias} = ..."')
        names = []
        for text in texts:
            for found in FUNCTION.finditer(text):
                ret, name, params = found.groups()
                if (return_type(ret), parameter_types(params)) == signature and name not in names:
                    names.append(name)
        return names
