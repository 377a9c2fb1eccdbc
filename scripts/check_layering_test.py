#!/usr/bin/env python3
"""Cases of scripts/check_layering.py on a small tree: a clean one, then one fault each."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

# engine <- base <- mid <- top; mid also uses `secret` privately. mid_tests tests mid.
FILES = {
    "engine/clock.h": "#pragma once\n",
    "engine/clock.cpp": '#include "engine/clock.h"\n#include <vector>\n',
    "base/wallet.h": '#pragma once\n#include "engine/clock.h"\n',
    "base/wallet.cpp": '#include "base/wallet.h"\n',
    "secret/vault.h": "#pragma once\n",
    "secret/vault.cpp": '#include "secret/vault.h"\n',
    "mid/shop.h": '#pragma once\n#include "base/wallet.h"\n',
    "mid/shop.cpp": '#include "mid/shop.h"\n#include "secret/vault.h"\n#include "build_info.h"\n',
    "mid/shop_test.cpp": '#include "mid/shop.h"\n#include "secret/vault.h"\n',
    "top/main.cpp": '#include "mid/shop.h"\n#include "engine/clock.h"\n',
}

# name: (kind, folder, sources, public, private)
TARGETS = {
    "engine": ("library", "engine", ["engine/clock.cpp"], [], ["Threads::Threads"]),
    "base": ("library", "base", ["base/wallet.cpp"], ["engine"], []),
    "secret": ("library", "secret", ["secret/vault.cpp"], [], []),
    "mid": ("library", "mid", ["mid/shop.cpp"], ["base"], ["secret"]),
    "mid_tests": ("tests", "mid", ["mid/shop_test.cpp"], [], ["mid", "secret", "GTest::gtest_main"]),
    "top": ("executable", "top", ["top/main.cpp"], [], ["mid"]),
}


REACH = ", directly or through a public dependency"


def manifest_line(name, kind, folder, sources, public, private):
    # As CMake records a static library: public in both lists, private as LINK_ONLY.
    link = public + private
    interface = public + [f"$<LINK_ONLY:{dep}>" for dep in private] if kind == "library" else []
    return "\t".join([name, kind, folder, ";".join(sources), ";".join(link), ";".join(interface)]) + "\n"


def run(files=None, targets=None, skipped=None):
    files = {**FILES, **(files or {})}
    targets = {**TARGETS, **(targets or {})}
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        manifest = os.path.join(root, "build", "layering_targets.tsv")
        os.makedirs(os.path.dirname(manifest))
        with open(manifest, "w", encoding="utf-8") as out:
            for name, fields in targets.items():
                if fields is not None:
                    out.write(manifest_line(name, *fields))
            if skipped:
                out.write(f"{skipped}\tnot-built\t{skipped}\t\t\t\n")
        return check_layering.Layering(root, *check_layering.read_manifest(manifest)).run()


class CheckLayeringTest(unittest.TestCase):
    def test_a_tree_that_keeps_its_declarations_passes(self):
        # top reaches engine only through base, a public dependency of its own dependency mid.
        self.assertEqual(run(), [])

    def test_each_fault_is_reported_where_it_is(self):
        cases = [
            ("a private dependency of a dependency, reported once where it is included",
             {"top/main.cpp": '#include "mid/shop.h"\n#include "secret/vault.h"\n',
              "secret/vault.h": '#pragma once\n#include "secret/inner.h"\n', "secret/inner.h": "#pragma once\n"}, {},
             "top/main.cpp:2: includes secret/vault.h of target secret, but target top does not depend on secret" + REACH),
            ("a header passing on a private dependency",
             {"mid/shop.h": '#pragma once\n#include "base/wallet.h"\n#include "secret/vault.h"\n'}, {},
             "mid/shop.h:3: includes secret/vault.h of target secret, but target top (compiled into it through "
             "top/main.cpp) does not depend on secret" + REACH),
            ("a folder that is not declared at all",
             {"base/wallet.cpp": '#include "base/wallet.h"\n#include "mid/shop.h"\n'}, {},
             "base/wallet.cpp:2: includes mid/shop.h of target mid, but target base does not depend on mid" + REACH),
            ("the engine including a game header",
             {"engine/clock.cpp": '#include "engine/clock.h"\n#include "base/wallet.h"\n'}, {},
             "engine/clock.cpp:2: includes base/wallet.h: engine/ and platform/ never include a game header"),
            ("a dependency nothing includes",
             {}, {"top": ("executable", "top", ["top/main.cpp"], [], ["mid", "secret"])},
             "top/CMakeLists.txt: target top declares secret but includes none of its headers"),
            ("a test-only dependency on the library",
             {"mid/shop_test.cpp": '#include "mid/shop.h"\n'}, {},
             "mid/CMakeLists.txt: target mid_tests declares secret but includes none of its headers"),
            ("a public dependency no header needs",
             {}, {"mid": ("library", "mid", ["mid/shop.cpp"], ["base", "secret"], [])},
             "mid/CMakeLists.txt: target mid makes secret public, but no header that another target includes "
             "needs it: make it PRIVATE"),
            ("a source no target builds",
             {"mid/stray.cpp": '#include "mid/shop.h"\n'}, {},
             "mid/stray.cpp: no target builds this file"),
        ]
        for name, files, targets, expected in cases:
            with self.subTest(name):
                self.assertEqual(run(files, targets), [expected])

    def test_a_folder_left_out_of_the_configuration_is_not_checked(self):
        # Were it built, its files would have no target.
        extra = {"extra/tool.cpp": '#include "mid/shop.h"\n', "extra/tool.h": "#pragma once\n",
                 "top/main.cpp": '#include "mid/shop.h"\n#include "engine/clock.h"\n#include "extra/tool.h"\n'}
        self.assertEqual(run(extra), ["extra/tool.cpp: no target builds this file",
                                      "extra/tool.h: no target owns this header's folder"])
        self.assertEqual(run(extra, skipped="extra"), [])

    def test_a_test_reaches_what_it_declares_and_its_library_passes_on(self):
        # mid_tests sees base and engine through mid's public base, secret only by its own link.
        extra = {"mid/shop_test.cpp": '#include "mid/shop.h"\n#include "secret/vault.h"\n#include "engine/clock.h"\n'}
        self.assertEqual(run(extra), [])
        without_secret = {"mid_tests": ("tests", "mid", ["mid/shop_test.cpp"], [], ["mid"])}
        self.assertEqual(run(extra, without_secret),
                         ["mid/shop_test.cpp:2: includes secret/vault.h of target secret, but target mid_tests "
                          "does not depend on secret" + REACH])

    def test_the_command_fails_with_the_problems_on_stderr(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine"))
            with open(os.path.join(root, "engine", "a.cpp"), "w", encoding="utf-8") as out:
                out.write('#include "game/b.h"\n')
            os.makedirs(os.path.join(root, "game"))
            with open(os.path.join(root, "game", "b.h"), "w", encoding="utf-8") as out:
                out.write("#pragma once\n")
            manifest = os.path.join(root, "targets.tsv")
            with open(manifest, "w", encoding="utf-8") as out:
                out.write(manifest_line("engine", "library", "engine", ["engine/a.cpp"], [], []))
                out.write(manifest_line("game", "library", "game", [], ["engine"], []))
            self.assertEqual(check_layering.main(["check_layering.py", root, manifest]), 1)
            self.assertEqual(check_layering.main(["check_layering.py", root, manifest + ".missing"]), 2)


if __name__ == "__main__":
    unittest.main()
