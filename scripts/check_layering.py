#!/usr/bin/env python3
"""Fails when an include crosses a dependency that the build does not declare.

    check_layering.py SOURCE_ROOT MANIFEST

MANIFEST is written by cmake/plum.cmake at configure time (build/<preset>/layering_targets.tsv):
one line per target of the project, tab-separated: name, kind (library, tests or executable),
folder, sources, LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES (lists joined with ";"). A folder the
configuration leaves out has a line of kind not-built: its files and the includes of them are
not checked.

Rules (docs/architecture.md, "Layers"):
  1. A file may include a header of its own target and of every target its target depends on,
     directly or through a public dependency. A header counts for every target that includes it,
     so a header that includes a private dependency cannot be included from another target.
  2. engine/ and platform/ never include a game header.
  3. Every declared dependency on a target of the project is used by an include, and a public
     one by a header that another target includes (else it is private).
  4. Every .cpp file belongs to a target.
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")
SOURCE_SUFFIXES = (".cpp", ".h")
SKIPPED_DIRS = {"build", ".git", ".cache"}
LOW_LAYERS = ("engine", "platform")


class Target:
    def __init__(self, name, kind, folder, sources, link, interface):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = sources
        interface_deps = [d for d in interface if not LINK_ONLY.match(d)]
        self.public = interface_deps
        self.private = [d for d in link if d not in interface_deps]

    def deps(self):
        return self.public + self.private


def split_list(field):
    return [item for item in field.split(";") if item and not item.endswith("-NOTFOUND")]


def read_manifest(path):
    targets = {}
    skipped = []
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 6:
                continue
            name, kind, folder, sources, link, interface = fields
            if kind == "not-built":
                skipped.append(folder)
                continue
            targets[name] = Target(name, kind, folder, split_list(sources), split_list(link),
                                   split_list(interface))
    return targets, skipped


def code_files(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def read_includes(root, path):
    includes = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                includes.append((number, match.group(1)))
    return includes


def in_folder(path, folder):
    return folder == "" or path == folder or path.startswith(folder + "/")


class Layering:
    def __init__(self, root, targets, skipped=()):
        self.root = root
        self.targets = targets
        self.skipped = list(skipped)
        self.errors = []
        self.owner = {}
        self.includes = {}
        self.consumers = defaultdict(set)
        self.via = {}

    def error(self, where, message):
        self.errors.append(f"{where}: {message}")

    def header_owner(self, path):
        # The deepest folder wins (engine/sdl before engine); in a folder a library before the
        # executables that share it (app before plumvale2).
        best = None
        for target in self.targets.values():
            if target.kind == "tests" or not in_folder(path, target.folder):
                continue
            key = (len(target.folder), target.kind == "library")
            if best is None or key > best[0]:
                best = (key, target.name)
        return best[1] if best else None

    def assign_owners(self, files):
        for target in self.targets.values():
            for source in target.sources:
                self.owner[source] = target.name
        for path in files:
            if path in self.owner:
                continue
            if path.endswith(".cpp"):
                self.error(path, "no target builds this file")
                continue
            owner = self.header_owner(path)
            if owner is None:
                self.error(path, "no target owns this header's folder")
            else:
                self.owner[path] = owner

    def public_closure(self, name, seen=None):
        seen = set() if seen is None else seen
        if name in seen or name not in self.targets:
            return seen
        seen.add(name)
        for dep in self.targets[name].public:
            self.public_closure(dep, seen)
        return seen

    def reach(self, name):
        reached = {name}
        for dep in self.targets[name].deps():
            reached |= self.public_closure(dep)
        return reached

    def resolve(self, include):
        return include if include in self.owner and os.path.isfile(os.path.join(self.root, include)) else None

    def find_consumers(self):
        # Every target that compiles a file, through any chain of includes; `via` keeps one
        # source of that target for the message.
        pending = []
        for path, owner in self.owner.items():
            if path.endswith(".cpp"):
                self.consumers[path].add(owner)
                self.via[(path, owner)] = path
                pending.append((path, owner))
        while pending:
            path, consumer = pending.pop()
            for _, include in self.includes.get(path, []):
                header = self.resolve(include)
                if header is None or consumer in self.consumers[header]:
                    continue
                self.consumers[header].add(consumer)
                self.via[(header, consumer)] = self.via[(path, consumer)]
                pending.append((header, consumer))
        # A header that nothing includes is held to what its own target reaches.
        for path, owner in self.owner.items():
            if not self.consumers[path]:
                self.consumers[path].add(owner)
                self.via[(path, owner)] = path

    def check_includes(self):
        reaches = {name: self.reach(name) for name in self.targets}
        for path in sorted(self.owner):
            low = any(in_folder(path, layer) for layer in LOW_LAYERS)
            for number, include in self.includes.get(path, []):
                header = self.resolve(include)
                if header is None:
                    continue  # a system or generated header
                where = f"{path}:{number}"
                if low and not any(in_folder(header, layer) for layer in LOW_LAYERS):
                    self.error(where, f"includes {header}: engine/ and platform/ never include a game header")
                    continue
                provider = self.owner[header]
                for consumer in sorted(self.consumers[path]):
                    # Past a wrong include, the headers it pulls in are that include's fault.
                    if provider in reaches[consumer] or self.owner[path] not in reaches[consumer]:
                        continue
                    through = self.via[(path, consumer)]
                    seen_from = "" if through == path else f" (compiled into it through {through})"
                    self.error(where, f"includes {header} of target {provider}, but target {consumer}{seen_from} "
                                      f"does not depend on {provider}, directly or through a public dependency")

    def check_declared(self):
        used = defaultdict(set)  # target -> targets whose headers its compiled files include
        needed_public = defaultdict(set)  # target -> targets its headers pass on to other targets
        for path, owner in self.owner.items():
            for _, include in self.includes.get(path, []):
                header = self.resolve(include)
                if header is None:
                    continue
                provider = self.owner[header]
                for consumer in self.consumers[path] | {owner}:
                    used[consumer].add(provider)
                if path.endswith(".h") and self.consumers[path] - {owner}:
                    needed_public[owner].add(provider)
        for target in self.targets.values():
            for dep in target.deps():
                if dep in self.targets and dep not in used[target.name]:
                    self.error(f"{target.folder}/CMakeLists.txt",
                               f"target {target.name} declares {dep} but includes none of its headers")
            if target.kind != "library" or not target.sources:
                continue  # a header-only library can only pass its dependencies on
            for dep in target.public:
                if dep in self.targets and dep in used[target.name] and dep not in needed_public[target.name]:
                    self.error(f"{target.folder}/CMakeLists.txt",
                               f"target {target.name} makes {dep} public, but no header that another target "
                               f"includes needs it: make it PRIVATE")

    def run(self):
        files = [f for f in code_files(self.root) if not any(in_folder(f, folder) for folder in self.skipped)]
        self.assign_owners(files)
        for path in self.owner:
            self.includes[path] = read_includes(self.root, path)
        self.find_consumers()
        self.check_includes()
        self.check_declared()
        return self.errors


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root, manifest = argv[1], argv[2]
    if not os.path.isfile(manifest):
        print(f"layering: no manifest at {manifest} (configure the build first)", file=sys.stderr)
        return 2
    targets, skipped = read_manifest(manifest)
    errors = Layering(root, targets, skipped).run()
    for line in errors:
        print(line, file=sys.stderr)
    if errors:
        print(f"layering: {len(errors)} problem(s); the folder graph is in docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
