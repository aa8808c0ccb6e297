#!/usr/bin/env python3
"""The content generator writes a table only where its text changes: run
again on the same content it touches no table, a changed field rewrites only
the table that holds it (so that a build recompiles only the sources that
include that one), and refused content leaves every table as it was.

    python3 writes_test.py GENERATOR WORK

It changes the refusal tests' floor (floor.json beside this file), so that
the game's content can change freely.
"""

import os
import shutil
import subprocess
import sys

generator, work = sys.argv[1:3]
content = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'floor.json')
with open(content, encoding='utf-8', newline='') as file:
    original = file.read()
tables = os.path.join(work, 'tables')
LONG_AGO = 1_000_000_000  # a time no run of the generator writes

# A change of the content, the one table it must rewrite, and what that
# table then holds.
CHANGES = [
    ('"Здесь лестница, ведущая вниз."', '"Здесь лестница, ведущая в подвал."', 'rooms.inc', 'в подвал'),
    ('"Здесь эта вещь ценнее денег."', '"Здесь эта вещь дороже денег."', 'items.inc', 'дороже'),
    ('"health": 10, "skill": 2,', '"health": 11, "skill": 2,', 'cast.inc', '11, 2, 3'),
    ('{"handler": "dropItem", "stems": ["брос"]}', '{"handler": "dropItem", "stems": ["брос", "кинь"]}',
     'commands.inc', 'u"кинь"'),
    ('"  выход - закончить игру.",', '"  выход - закончить эту игру.",', 'help_lines.inc', 'эту игру'),
    ('"damage": 6,', '"damage": 7,', 'roster.inc', '.damage = 7,'),
    ('"room": "darkCell"}', '"room": "tortureRoom"}', 'floor_items.inc', '&itemRows::medkit, &World::tortureRoom'),
]


def generate(text):
    path = os.path.join(work, 'content.json')
    with open(path, 'w', encoding='utf-8', newline='') as file:
        file.write(text)
    return subprocess.run([sys.executable, generator, path, tables], capture_output=True, text=True)


def times():
    return {name: os.stat(os.path.join(tables, name)).st_mtime for name in sorted(os.listdir(tables))}


def age_tables():
    for name in os.listdir(tables):
        os.utime(os.path.join(tables, name), (LONG_AGO, LONG_AGO))


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []
if generate(original).returncode != 0:
    raise SystemExit('the game\'s content was refused')
made = times()
if len(made) != 16:
    failures.append(f'the first run made {len(made)} tables, not the 16: {", ".join(made)}')

age_tables()
generate(original)
touched = [name for name, when in times().items() if when != LONG_AGO]
if touched:
    failures.append(f'run again on the same content, it wrote {", ".join(touched)}')

for old, new, table, shown in CHANGES:
    if original.count(old) != 1:
        raise SystemExit(f'the text to change must stand in floor.json once: {old}')
    generate(original)
    age_tables()
    run = generate(original.replace(old, new))
    touched = [name for name, when in times().items() if when != LONG_AGO]
    with open(os.path.join(tables, table), encoding='utf-8') as file:
        shows = shown in file.read()
    if run.returncode != 0 or touched != [table] or not shows:
        failures.append(f'{old} changed to {new} wrote {", ".join(touched) or "nothing"} '
                        f'(status {run.returncode}, the new text in {table}: {shows}), not {table} alone')

generate(original)
age_tables()
run = generate(original.replace('"Здесь лестница, ведущая вниз."', '"Здесь лестница - ведущая вниз.",'))
touched = [name for name, when in times().items() if when != LONG_AGO]
if run.returncode == 0 or touched:
    failures.append(f'refused content (status {run.returncode}) wrote {", ".join(touched) or "nothing"}')

if failures:
    print('\n'.join(failures))
    sys.exit(1)
print(f'nothing written again, and each of {len(CHANGES)} changes wrote its one table')
