"""The page builder's joining of the page's modules: what it joins runs as the modules would,
and what it cannot join faithfully stops the build with the module named. And the page it built:
small enough, with every panel picture the very pixels the picture tool drew."""
import base64
import gzip
import io
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.environ['TREVALON_WEB_SOURCE'])
import MakePage  # noqa: E402


def join(modules):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in modules.items():
            path = pathlib.Path(folder, name)
            path.write_text(text, encoding='utf-8')
            paths.append(path)
        return MakePage.join_modules(paths)


class JoinModules(unittest.TestCase):
    def test_joined_script_runs_each_module_after_its_imports_with_live_bindings(self):
        script = join({
            'main.js': "import { count, bump } from './count.js';\n"
                       "import { label } from './label.js';\n"
                       "bump(); bump();\nconsole.log(label + count);\n",
            'label.js': "import { count } from './count.js';\n"
                        "export const label = 'count ' + count + ' -> ';\n",
            'count.js': "export let count = 1;\nexport function bump() {\n  count += 1;\n}\n",
        })
        out = subprocess.run([os.environ.get('TREVALON_NODE', 'node')], input=script, text=True,
                             capture_output=True, check=True).stdout
        self.assertEqual(out, 'count 1 -> 3\n')

    def test_what_cannot_be_joined_stops_the_build(self):
        cases = [
            ('a cycle', {'a.js': "import { b } from './b.js';\nexport const a = b;\n",
                         'b.js': "import { a } from './a.js';\nexport const b = a;\n"},
             'an import cycle: a.js -> b.js -> a.js'),
            ('one name twice', {'a.js': 'export const shared = 1;\n',
                                'b.js': 'function shared() {}\n'},
             '"shared" is declared by a.js too'),
            ('a module not given', {'a.js': "import { b } from './b.js';\n"},
             'imports b.js, which is not one of the scripts'),
            ('a name not exported', {'a.js': "import { hidden } from './b.js';\n",
                                     'b.js': 'const hidden = 1;\n'},
             'b.js exports no "hidden"'),
            ('a renamed import', {'a.js': "import { b as c } from './b.js';\n",
                                  'b.js': 'export const b = 1;\n'},
             'b.js exports no "b as c"'),
            ('an export list', {'a.js': 'const a = 1;\nexport { a };\n'}, 'can be joined'),
            ('a default export', {'a.js': 'export default 1;\n'}, 'can be joined'),
            ('a namespace import', {'a.js': "import * as b from './b.js';\n",
                                    'b.js': 'export const b = 1;\n'}, 'can be joined'),
        ]
        for name, modules, message in cases:
            with self.subTest(name):
                with self.assertRaises(SystemExit) as stop:
                    join(modules)
                self.assertIn(message, str(stop.exception))


class BuiltPage(unittest.TestCase):
    """The page of this build (TREVALON_PAGE) beside the pictures drawn for it: the panel's
    (TREVALON_PICTURES) and, where the page has a manual, the manual's (TREVALON_MANUAL_PAGES)."""

    @classmethod
    def setUpClass(cls):
        if 'TREVALON_PAGE' not in os.environ:
            raise unittest.SkipTest('no page built')
        cls.html = pathlib.Path(os.environ['TREVALON_PAGE']).read_text(encoding='ascii')

    def test_page_is_at_most_1_8_MB(self):
        self.assertLessEqual(len(self.html), 1_800_000)

    def test_every_picture_is_carried_pixel_for_pixel(self):
        blocks = dict(re.findall(
            r'<script type="application/octet-stream" id="([\w-]+)"[^>]*>([^<]*)</script>', self.html))
        carried = {name: base64.b64decode(text) for name, text in blocks.items()
                   if name.startswith('picture-')}
        drawn = {f'picture-{path.parent.name}-{path.stem}': path
                 for path in pathlib.Path(os.environ['TREVALON_PICTURES']).glob('x[12]/*.png')}
        if os.environ.get('TREVALON_MANUAL_PAGES'):
            folder = pathlib.Path(os.environ['TREVALON_MANUAL_PAGES'])
            files = json.loads(gzip.decompress(base64.b64decode(blocks['manual-files'])))
            carried |= {name: base64.b64decode(file['base64']) for name, file in files.items()
                        if name.endswith('.png')}
            drawn |= {path.relative_to(folder).as_posix(): path for path in folder.rglob('*.png')}
            self.assertTrue(any(name.endswith('.png') for name in files), 'no manual pictures')
        self.assertEqual(carried.keys(), drawn.keys())
        for name, path in drawn.items():
            with self.subTest(name):
                image = Image.open(io.BytesIO(carried[name]))
                self.assertEqual(image.format, 'WEBP')
                expected = Image.open(path)
                self.assertEqual(image.size, expected.size)
                self.assertEqual(image.convert('RGBA').tobytes(),
                                 expected.convert('RGBA').tobytes())


if __name__ == '__main__':
    unittest.main()
