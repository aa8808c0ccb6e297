"""The generated tables: the game's texts as C++ literals, and the files
written only where their text changes, so that a build recompiles only the
sources that include a table that changed."""

import os

BANNER = '// Made by generator/generate_content.py from content/prison.json: change that file.\n'


def cxx_text(text):
    """A text of the game as a C++ literal; none is the empty text."""
    text = (text or '').replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
    return f'u"{text}"'


def cxx_flag(value):
    return 'true' if value else 'false'


def write_tables(folder, tables):
    """Writes each table {name: body} whose file does not hold it already."""
    os.makedirs(folder, exist_ok=True)
    for name, body in tables.items():
        path = os.path.join(folder, name)
        data = (BANNER + body).encode('utf-8')
        try:
            with open(path, 'rb') as file:
                if file.read() == data:
                    continue
        except FileNotFoundError:
            pass
        # A build stopped half-way leaves no half-written table behind.
        with open(path + '.new', 'wb') as file:
            file.write(data)
        os.replace(path + '.new', path)
