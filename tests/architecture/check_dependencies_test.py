#!/usr/bin/env python3
"""The dependency checker on small fixture trees: it passes a tree that keeps the rules and fails on back-edges."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_dependencies  # noqa: E402

RULES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dependency_rules.txt")


class FixtureTree:
    def __init__(self, files):
        self.folder = tempfile.TemporaryDirectory()
        for path, includes in files.items():
            full = os.path.join(self.folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.writelines(f'#include "{include}"\n' for include in includes)

    def problems(self, rules=RULES):
        return check_dependencies.check(rules, self.folder.name)


# The exceptions the table lists, so that a fixture tree does not report them as stale.
LISTED = {
    "core/ZARFolders.cpp": ["services/ZARActionableIssueManagerInterface.h", "services/issues/DiskPermissionsFailed.h"],
    "core/ZARSessionInfo.cpp": ["parameters/ZARParameter.h", "parameters/ZARParameterManagerInterface.h"],
    "services/ZARAnalyticsManager.cpp": ["parameters/ZARPresetManagerInterface.h"],
}


class DependencyRulesTest(unittest.TestCase):
    def tree(self, files):
        return FixtureTree({**LISTED, **files})

    def test_downward_includes_pass(self):
        tree = self.tree({
            "engine/ZARVeloxenNode.h": ["engine/dsp/ZARVeloxen.h", "parameters/ZARParameterInfo.h", "core/ZARLogger.h"],
            "ui/kit/ZARComponent.h": ["constants/ZARPalette.h", "ZARLayeredShadow.h"],
            "plugin/VeloxenAudioProcessor.h": ["ui/editor/VeloxenAudioProcessorEditor.h", "state/ZARPresetManager.h"],
        })
        self.assertEqual(tree.problems(), [])

    def test_back_edges_fail(self):
        cases = [
            ("ui/kit/ZARKnob.cpp", "engine/dsp/ZARVeloxen.h"),
            ("core/ZARLogger.cpp", "parameters/ZARParameter.h"),
            ("engine/dsp/ZARGain.cpp", "engine/ZARVeloxenNode.h"),
            ("parameters/ZARParameter.cpp", "ui/kit/ZARAccidentalGlyphs.h"),
            ("constants/ZARConstants.h", "core/ZARLogger.h"),
            ("dsp_routines/VectorRoutines.cpp", "engine/dsp/ZARGain.h"),
        ]
        for source, include in cases:
            with self.subTest(source=source, include=include):
                problems = self.tree({source: [include]}).problems()
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(source, problems[0])
                self.assertIn(include, problems[0])

    def test_listed_exception_covers_only_its_own_file(self):
        self.assertEqual(self.tree({}).problems(), [])
        problems = self.tree({"core/ZARLogger.cpp": ["services/issues/DiskPermissionsFailed.h"]}).problems()
        self.assertEqual(len(problems), 1, problems)

    def test_unplaced_folder_and_stale_exception_are_reported(self):
        problems = FixtureTree({"newfloor/Thing.h": []}).problems()
        self.assertTrue(any("newfloor" in problem for problem in problems), problems)
        self.assertTrue(any("no longer needed" in problem for problem in problems), problems)


if __name__ == "__main__":
    unittest.main()
