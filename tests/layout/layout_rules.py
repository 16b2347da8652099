#!/usr/bin/env python3
"""The source layout's rules, checked on every test run:
- includes run one way: platform < common < store < the four tabs < reports, exchange, online, protection < app;
- nothing outside src/app/ and src/main.cpp includes a header of src/app/;
- the plain logic (the kesenot_core library) includes QtCore and other logic only, never a window;
- nothing in src/store/ includes a QtWidgets header or a header of the windows library (kesenot_gui);
- no class or struct is named in capitals, no member or method after an original control;
- no widget is looked up by its object name: data comes from the models.
Usage: layout_rules.py <src folder> <QtCore include folders, ';'-separated> [<QtWidgets include folders>]"""
import os
import re
import sys

src = sys.argv[1]
qt_core_dirs = [d for d in sys.argv[2].split(';') if d]
qt_widgets_dirs = [d for d in (sys.argv[3] if len(sys.argv) > 3 else '').split(';')
                   if d and os.path.basename(d.rstrip('/')) == 'QtWidgets']
rank = {'platform': 0, 'common': 1, 'store': 2, 'ledger': 3, 'installments': 3, 'statements': 3, 'cards': 3,
        'reports': 4, 'exchange': 4, 'online': 4, 'protection': 4, 'app': 5}
problems = []


def sources_of(library):
    text = open(os.path.join(src, 'CMakeLists.txt'), encoding='utf-8').read()
    block = re.search(r'add_library\(' + library + r' STATIC(.*?)\)', text, re.S).group(1)
    return {line.strip() for line in block.split() if line.strip().endswith('.cpp')}


core = sources_of('kesenot_core')
gui = sources_of('kesenot_gui')
files = []
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith(('.cpp', '.h')):
            files.append(os.path.relpath(os.path.join(folder, name), src))


for path in files:
    folder = path.split('/')[0] if '/' in path else ''
    # A source of the logic library, or the header beside one.
    logic = os.path.splitext(path)[0] + '.cpp' in core
    for number, line in enumerate(open(os.path.join(src, path), encoding='utf-8'), 1):
        where = f'src/{path}:{number}'
        m = re.match(r'#include "([a-z]+)/([\w.]+)"', line)
        if m:
            target_folder, target = m.group(1), m.group(1) + '/' + m.group(2)
            if target_folder == 'app' and folder not in ('app', ''):
                problems.append(f'{where}: includes {target} from below app/')
            elif folder in rank and target_folder in rank and target_folder != folder and \
                    rank[target_folder] >= rank[folder]:
                problems.append(f'{where}: {folder}/ may not include {target}')
            if logic and os.path.splitext(target)[0] + '.cpp' in gui:
                problems.append(f'{where}: logic includes the window header {target}')
            elif folder == 'store' and os.path.splitext(target)[0] + '.cpp' in gui:
                problems.append(f'{where}: store/ includes the window header {target}')
        m = re.match(r'#include <(QtWidgets/\w+|Q\w+)>', line)
        if m and folder == 'store' and (m.group(1).startswith('QtWidgets/') or any(
                os.path.exists(os.path.join(d, m.group(1))) for d in qt_widgets_dirs)):
            problems.append(f'{where}: store/ includes the QtWidgets header <{m.group(1)}>')
        m = re.match(r'#include <(Q\w+)>', line)
        if m and logic and not any(os.path.exists(os.path.join(d, m.group(1))) for d in qt_core_dirs):
            problems.append(f'{where}: logic includes <{m.group(1)}>, which is not QtCore')
        m = re.match(r'(?:class|struct) ([A-Z][A-Z0-9_]{2,})\b', line)
        if m:
            problems.append(f'{where}: {m.group(1)} is named in capitals')
        # The original controls' names are object names only; members and methods say what a thing is.
        m = re.search(r'\bm_([A-Z]\w*)', line)
        if m:
            problems.append(f'{where}: member m_{m.group(1)} is not named in English')
        m = re.match(r'\s+(?:virtual |static )?(?!(?:explicit|return|new|throw|else|delete)\b)[\w:<>*&]+[*&]? ([A-Z]\w*)\(',
                     line)
        if m and path.endswith('.h'):
            problems.append(f'{where}: method {m.group(1)}() is not named in lowerCamelCase')
        # Data travels as a model's values: nothing looks a widget up by its object name to read it.
        if re.search(r'\bfindChild(?:ren)?\s*<[^>]*>\s*\(\s*[^)\s]', line):
            problems.append(f'{where}: looks a widget up by name')

for p in problems:
    print(p)
print(f'layout rules: {len(files)} files, {len(problems)} problems')
sys.exit(1 if problems else 0)
