#!/usr/bin/env bash
# Checks that the product code's includes go one way: every `#include "..."`
# in a product folder names a file of its own folder or of a folder that the
# table below lets it use, and no two files or modules include each other
# around a loop.  The tests, benchmarks and fuzz targets may include anything.
#   scripts/check-layers.sh [ROOT]
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}

# Each product folder and the folders it may include, lowest first.  A
# folder missing from the table is refused, so that a new one takes its place
# in the order on purpose.
table='
seam:
text: seam
files: text seam
media: seam
timing: text seam
formats: timing text seam
session: formats timing media files text seam
view: text seam
win32: text seam
resources:
dialogs: win32 session formats timing media files text seam resources
ui: dialogs view win32 session formats timing media files text seam resources
cli: session formats timing media files text seam
'

exec python3 - "$root" "$table" <<'PY'
import os, re, sys

root, table = sys.argv[1], sys.argv[2]
allowed = {}
for line in table.strip().splitlines():
    folder, _, below = line.partition(':')
    allowed[folder.strip()] = set(below.split())

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
faults = []
edges = {}  # file -> [(included file, line number)]
for folder in sorted(os.listdir(root)):
    path = os.path.join(root, folder)
    if not os.path.isdir(path) or folder.startswith('.') or folder in ('build', 'tests', 'bench', 'scripts', 'cmake', 'samples', 'run'):
        continue
    sources = [n for n in sorted(os.listdir(path)) if n.endswith(('.h', '.cpp', '.rc'))]
    if not sources:
        continue
    if folder not in allowed:
        faults.append(f'{folder}/: a product folder that the layer table does not name')
        continue
    for name in sources:
        rel = f'{folder}/{name}'
        with open(os.path.join(path, name), encoding='utf-8', errors='replace') as f:
            for number, text in enumerate(f, 1):
                m = include.match(text)
                if not m:
                    continue
                target = m.group(1)
                if '/' not in target:
                    # The resource scripts name their neighbours without a folder.
                    target = f'{folder}/{target}'
                edges.setdefault(rel, []).append((target, number))
                to = target.split('/', 1)[0]
                if to != folder and to not in allowed[folder]:
                    faults.append(f'{rel}:{number}: includes "{m.group(1)}": {folder}/ may not include {to}/')

# A loop of includes between files, or between modules (a header and its
# source taken as one): either means neither can be read or changed alone.
def module(path):
    return os.path.splitext(path)[0]

def loops(graph):
    found, state, stack = [], {}, []
    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2
    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found

file_graph = {a: {b for b, _ in bs} for a, bs in edges.items()}
module_graph = {}
for a, bs in file_graph.items():
    module_graph.setdefault(module(a), set()).update(module(b) for b in bs if module(b) != module(a))
for loop in loops(file_graph):
    faults.append('include loop between files: ' + ' -> '.join(loop))
for loop in loops(module_graph):
    faults.append('include loop between modules: ' + ' -> '.join(loop))

for fault in faults:
    print(f'check-layers: {fault}', file=sys.stderr)
if faults:
    sys.exit(1)
print(f'check-layers: {len(edges)} files, every include goes down the layer table')
PY
