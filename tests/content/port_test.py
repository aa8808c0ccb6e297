#!/usr/bin/env python3
"""The port's acceptance test, while the CMake generator still stands beside
the Python one: both make the tables of the game's content, of the refusal
tests' floor and of variants of them that use every way of writing a field,
and every table must be the same bytes.

    python3 port_test.py CMAKE SOURCE WORK
"""

import os
import subprocess
import sys

cmake, source, work = sys.argv[1:4]
prison = open(os.path.join(source, 'content/prison.json'), encoding='utf-8').read()
floor = open(os.path.join(source, 'tests/content/floor.json'), encoding='utf-8').read()


def variant(text, *replacements):
    for old, new in replacements:
        assert text.count(old) == 1, old
        text = text.replace(old, new)
    return text


FLOORS = {
    'prison': prison,
    'floor': floor,
    'columns': variant(
        prison,
        ('{"line": 7, "text": "|         ТЫ ЗДЕСЬ                  |       |        |"}',
         '{"line": 7, "column": 10}'),
        ('{"line": 2, "text": "\\t |      \\t                     ТЫ ЗДЕСЬ|"}', '{"line": 2, "column": 44}')),
    'escapes_and_defaults': variant(
        prison,
        ('"description": "Простой и надёжный пистолет."',
         '"description": "Back\\\\slash, \\"quotes\\", a\\ttab,\\na line end and\\u00a0a no-break space"'),
        ('"damage": 4,', '"damage": -4, "automatic": true,'),
        ('{"id": "key", "name": "жёлтый ключ",', '{"id": "key", "name": "жёлтый ключ", "//": "a comment",'),
        ('"floorText": "Здесь лежит аптечка.", "kind": "medkit", "use": "useMedkit"}',
         '"floorText": "Здесь лежит аптечка.", "kind": "medkit", "use": "useMedkit"},\n'
         '  {"//": "a comment row"},\n'
         '  {"id": "knife", "name": "нож", "keyword": "нож", "weapon": "shiv"}'),
        ('{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"}',
         '{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"},\n'
         '  {"id": "floorKnife", "item": "knife", "room": "exitRoom"}'),
        ('"ways": {"north": "upperCorridor3"}}\n]', '"ways": {"//": "a way out", "north": "upperCorridor3"}}\n]')),
    'more_rows': variant(
        prison,
        ('"help": {\n  "words": ["help", "справк", "помощ"],', '"help": {\n  "words": ["help"],'),
        ('{"name": "west", "back": "east", "words": ["запад", "лево"]}\n',
         '{"name": "west", "back": "east", "words": ["запад", "лево"]},\n  {"//": "no more"}\n'),
        ('{"handler": "exitGame", "stems": ["выход", "выйди"]}',
         '{"//": "the last"},\n  {"handler": "exitGame", "stems": ["выход"]}'),
        ('{"name": "firearm", "slots": [2, 3, 4, 5]}', '{"name": "firearm", "slots": [2, 3, 4, 5]},\n'
         '  {"name": "claws", "slots": [0, 5]}'),
        ('"health": 15, "skill": 4, "marksmanship": 6, "weapon": "parabellum", "room": "upperCorridor3"}',
         '"health": 15, "skill": 4, "marksmanship": 6, "weapon": "parabellum", "room": "upperCorridor3"},\n'
         '  {"id": "cellarGuard", "name": "Охранник", "health": 20, "skill": 5, "marksmanship": 7,'
         ' "weapon": "parabellum", "room": "cellar"}'),
        ('  {"id": "tortureRoom",',
         '  {"id": "cellar", "name": "Подвал.", "description": "Сыро.", "marker": null, "ways": {"east": "tortureRoom"}},\n'
         '  {"id": "tortureRoom",'),
        ('"ways": {"north": "upperCorridor1"}}', '"ways": {"north": "upperCorridor1", "west": "cellar"}}')),
}

failures = []
for name, text in FLOORS.items():
    path = os.path.join(work, name + '.json')
    os.makedirs(work, exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='') as file:
        file.write(text)
    made = {}
    for who, command in (
            ('cmake', [cmake, f'-DCONTENT={path}', f'-DOUT={work}/{name}-cmake',
                       '-P', os.path.join(source, 'cmake/content.cmake')]),
            ('python', [sys.executable, os.path.join(source, 'generator/generate_content.py'), path,
                        f'{work}/{name}-python'])):
        run = subprocess.run(command, capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f'{name}: the {who} generator refused it:\n{run.stdout}{run.stderr}')
        folder = f'{work}/{name}-{who}'
        made[who] = {table: open(os.path.join(folder, table), 'rb').read()
                     for table in sorted(os.listdir(folder))} if os.path.isdir(folder) else {}
    if not made['cmake'] or made['cmake'] != made['python']:
        differ = sorted(t for t in set(made['cmake']) | set(made['python'])
                        if made['cmake'].get(t) != made['python'].get(t))
        failures.append(f'{name}: the tables differ: {", ".join(differ) or "none made"}')
    else:
        print(f'{name}: {len(made["python"])} tables, the same bytes')

if failures:
    print('\n'.join(failures))
    sys.exit(1)
