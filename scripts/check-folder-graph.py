#!/usr/bin/env python3
"""The folders of game/ include each other without a cycle, and engine/ and game/model/ include
nothing above them. Prints the folder graph; exits with 1 and names a cycle or a bad include when
there is one. Run from the repository root, or give the root as the first argument."""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"(?:game/)?([a-z]+)/')


def folder_of(path):
    parts = path.split('/')
    return parts[1] if len(parts) > 2 else 'game'


def game_graph(root):
    edges = collections.defaultdict(set)
    game = os.path.join(root, 'game')
    known = {d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d))}
    for folder, _, files in os.walk(game):
        for name in files:
            if not name.endswith(('.cpp', '.h')):
                continue
            src = folder_of(os.path.relpath(os.path.join(folder, name), root))
            with open(os.path.join(folder, name), errors='ignore') as text:
                for line in text:
                    m = INCLUDE.match(line)
                    if m and m.group(1) in known and m.group(1) != src:
                        edges[src].add(m.group(1))
    return edges


def find_cycle(edges):
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def includes_above(root, folder, allowed):
    bad = []
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(base, name)
            with open(path, errors='ignore') as text:
                for number, line in enumerate(text, 1):
                    m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if m and not m.group(1).startswith(allowed) and '/' in m.group(1):
                        bad.append('%s:%d: %s' % (os.path.relpath(path, root), number, m.group(1)))
    return bad


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    edges = game_graph(root)
    for src in sorted(edges):
        print(src, '->', ' '.join(sorted(edges[src])))
    failed = False
    cycle = find_cycle(edges)
    if cycle:
        print('cycle between folders of game/:', ' -> '.join(cycle))
        failed = True
    for folder, allowed in (('engine', ('engine/',)), ('game/model', ('engine/', 'game/model/'))):
        for line in includes_above(root, folder, allowed):
            print('includes above %s: %s' % (folder, line))
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
