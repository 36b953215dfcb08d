#!/usr/bin/env python3
"""Puts the web page together: one HTML file that holds everything it needs.

MakePage.py --out Trevalon.html --template page.html --style page.css
            --scripts page.js panel.js ... --module trevalon_wasm.js --pictures DIR
            --licence FILE --credits FILE [--manual DIR] --fonts FILE... --cwebp PROGRAM

The module is emscripten's glue with its .wasm beside it; DIR of --pictures holds x1/ and x2/ with
every panel picture, the icons icon-32.png and icon-64.png and panel.json (the panel's size,
colours and the pictures of the started bench), as the picture tool writes them. The fonts are the
faces the page carries, each known by the family and weight written in it, the display's first.
Every file of the manual's folder goes in, pictures too, under its path in that folder; without
--manual the page has no manual. The page may make no request of any kind, so nothing is left
outside it. The scripts are the front end's ES modules, joined inside one function, so that they
leave nothing in the page's global one (see join_modules).

The browser reads the whole file before it is done, and every byte costs time, so what the first
panel needs comes first, before the script: the WebAssembly, the display's face and the started
bench's pictures at 1x and 2x. Everything else follows the script, each picture in a block of its
own that the browser only reads as text and the script decodes when it is first shown. The
pictures, the manual's too, go in as lossless WebP (cwebp), which every current browser draws:
pixel for pixel the PNG, at 40 % of its size for the panel's. The faces and the manual are gzipped,
which halves them, and the browser unpacks them (DecompressionStream). The WebAssembly is not: it
would shrink to a third, but the page could only start the bench after unpacking it, and each step
of that waits for the parser reading the rest of the file, which made the panel complete later.

The file is ASCII: one letter beyond it anywhere makes Chromium hold the whole file as 16-bit
text, and reading it takes a third longer. Russian text is written as character references in
the HTML and as \\u escapes in the scripts, and the credits go in as base64 of their UTF-8.
"""
import argparse
import base64
import gzip
import json
import mimetypes
import pathlib
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

LIMIT = 4_000_000  # bytes: the page must stay small enough to mail
TEXT_TYPES = {'.html': 'text/html', '.htm': 'text/html', '.css': 'text/css', '.hhc': 'text/html',
              '.hhk': 'text/html', '.hhp': 'text/plain', '.txt': 'text/plain', '.js': 'text/javascript',
              '.svg': 'image/svg+xml'}


def b64(data):
    return base64.b64encode(data).decode('ascii')


def gzipped(data):
    return gzip.compress(data, 9, mtime=0)


def webp(cwebp, path):
    """The picture as lossless WebP. -exact keeps the colour of fully transparent pixels too, so
    the picture decodes to the very pixels of the PNG. Effort 6 of 9: 2 % larger than 9, and a
    third of its time in the build."""
    return subprocess.run([cwebp, '-quiet', '-lossless', '-exact', '-z', '6', str(path), '-o', '-'],
                          capture_output=True, check=True).stdout


def script_text(path):
    text = path.read_text(encoding='utf-8')
    if re.search(r'</script|<!--', text, re.I):
        sys.exit(f'{path}: holds "</script" or "<!--", which would end its script early')
    return text


IMPORT = re.compile(r"^import\s*\{([^}]*)\}\s*from\s*'\./([\w.-]+)';[ \t]*\n", re.M)
DECLARATION = re.compile(r'^(export\s+)?(?:const|let|var|class|(?:async\s+)?function\*?)\s+([\w$]+)',
                         re.M)
OTHER_MODULE_SYNTAX = re.compile(
    r'^(?:[ \t]+(?:import|export)\b|import\b|export\b(?!\s+(?:const|let|var|class|function|async\s+function)\b))',
    re.M)


def join_modules(paths):
    """The modules as one script, each after the modules it imports, in one scope: an import
    becomes the very declaration it names, so a binding stays live as between modules. Only
    `import { a, b } from './m.js'` and `export` before a top-level declaration are understood.
    The scope is shared, so no two modules may declare the same top-level name, and a module may
    not declare a browser global's name (the lint sees to that). An import cycle would run a
    module before one it needs, and is refused here."""
    modules = {}
    for path in paths:
        text = script_text(path)
        imports = [(source, [n.strip() for n in names.split(',') if n.strip()])
                   for names, source in IMPORT.findall(text)]
        body = IMPORT.sub('', text)
        if OTHER_MODULE_SYNTAX.search(body):
            sys.exit(f'{path}: only "import {{ names }} from \'./module.js\'" and "export" before '
                     'a top-level declaration can be joined')
        declared = DECLARATION.findall(body)
        body = re.sub(r'^export\s+', '', body, flags=re.M)
        modules[path.name] = {'path': path, 'imports': imports, 'body': body,
                              'names': [name for _, name in declared],
                              'exports': {name for export, name in declared if export}}

    owner = {}
    for name, module in modules.items():
        for declared in module['names']:
            if declared in owner:
                sys.exit(f'{module["path"]}: "{declared}" is declared by {owner[declared]} too')
            owner[declared] = name
        for source, names in module['imports']:
            if source not in modules:
                sys.exit(f'{module["path"]}: imports {source}, which is not one of the scripts')
            for imported in names:
                if imported not in modules[source]['exports']:
                    sys.exit(f'{module["path"]}: {source} exports no "{imported}"')

    order, done = [], set()

    def visit(name, chain):
        if name in done:
            return
        if name in chain:
            sys.exit('an import cycle: ' + ' -> '.join(chain[chain.index(name):] + [name]))
        for source, _ in modules[name]['imports']:
            visit(source, chain + [name])
        done.add(name)
        order.append(name)

    for name in modules:
        visit(name, [])
    return "(() => {\n'use strict';\n" + ''.join(
        f'// {name}\n' + modules[name]['body'] for name in order) + '})();'


def js_ascii(text):
    """A script with every letter beyond ASCII as \\u escapes of its UTF-16 code units, which
    JavaScript reads alike in strings, comments, regular expressions and names."""
    def escape(match):
        units = match.group().encode('utf-16-be')
        return ''.join(f'\\u{units[i]:02x}{units[i + 1]:02x}' for i in range(0, len(units), 2))
    return re.sub(r'[^\x00-\x7f]', escape, text)


def html_ascii(text):
    """HTML text and attributes with every letter beyond ASCII as a character reference."""
    return re.sub(r'[^\x00-\x7f]', lambda m: f'&#{ord(m.group())};', text)


def block(block_id, text, kind='application/octet-stream', **attributes):
    """A script block the browser does not run: its text is read by the page's script."""
    extra = ''.join(f' data-{name}="{value}"' for name, value in attributes.items())
    return f'<script type="{kind}" id="{block_id}"{extra}>{text}</script>\n'


def manual(folder, cwebp):
    files = {}
    for path in sorted(p for p in folder.rglob('*') if p.is_file()):
        name = path.relative_to(folder).as_posix()
        kind = TEXT_TYPES.get(path.suffix.lower())
        if kind:
            files[name] = {'type': kind, 'text': path.read_text(encoding='utf-8')}
        elif path.suffix.lower() == '.png':
            # Under its own name, which the pages link to; its type says what it holds.
            files[name] = {'type': 'image/webp', 'base64': b64(webp(cwebp, path))}
        else:
            guessed = mimetypes.guess_type(path.name)[0] or 'application/octet-stream'
            files[name] = {'type': guessed, 'base64': b64(path.read_bytes())}
    if 'index.html' not in files or 'toc.hhc' not in files:
        sys.exit(f'{folder}: no index.html or toc.hhc, not the manual\'s pages')
    return files


def face(path):
    """The family and weight the face names itself by, as CSS names them."""
    font = TTFont(path)
    names = font['name']
    family = names.getDebugName(16) or names.getDebugName(1)
    return family, font['OS/2'].usWeightClass


def main():
    args = argparse.ArgumentParser()
    args.add_argument('--scripts', type=pathlib.Path, nargs='+', required=True)
    for name in ('out', 'template', 'style', 'module', 'pictures', 'licence', 'credits'):
        args.add_argument('--' + name, type=pathlib.Path, required=True)
    args.add_argument('--manual', type=pathlib.Path)
    args.add_argument('--fonts', type=pathlib.Path, nargs='+', required=True)
    args.add_argument('--cwebp', required=True)
    a = args.parse_args()

    facts = json.loads((a.pictures / 'panel.json').read_text(encoding='utf-8'))
    sets = {}
    for scale in ('x1', 'x2'):
        found = sorted((a.pictures / scale).glob('*.png'))
        if not found:
            sys.exit(f'{a.pictures / scale}: no pictures')
        sets[scale] = {p.stem: p for p in found}
    if sets['x1'].keys() != sets['x2'].keys():
        sys.exit(f'{a.pictures}: the sets at 1x and 2x differ')
    if not set(facts['start']) <= sets['x1'].keys():
        sys.exit(f'{a.pictures}: the started bench shows pictures that are not there')

    first = [block('wasm', b64(a.module.with_suffix('.wasm').read_bytes()))]
    rest = []
    # The display's face is the first: the first panel needs it. The About window's follow the
    # script, as every byte before it delays the start.
    for index, path in enumerate(a.fonts):
        family, weight = face(path)
        (rest if index else first).append(
            block('face-' + path.stem, b64(gzipped(path.read_bytes())), family=family,
                  weight=weight))
    for scale, pictures in sets.items():
        for name, path in pictures.items():
            (first if name in facts['start'] else rest).append(
                block(f'picture-{scale}-{name}', b64(webp(a.cwebp, path))))
    rest.append(block('icon-x2', b64((a.pictures / 'icon-64.png').read_bytes())))
    rest.append(block('credits', b64(a.credits.read_bytes())))
    if a.manual:
        # The pages are mostly text, which shrinks to a fifth.
        pages = json.dumps(manual(a.manual, a.cwebp), ensure_ascii=False, separators=(',', ':'))
        rest.append(block('manual-files', b64(gzipped(pages.encode('utf-8')))))

    # The panel's size and colours as the program has them, for page.css and the script.
    constants = (f':root {{ --panel-width: {facts["width"]}px; --panel-height: {facts["height"]}px; '
                 f'--panel-colour: {facts["panelColour"]}; --plate-colour: {facts["plateColour"]}; }}\n')
    parts = {
        '/*@STYLE@*/': constants + a.style.read_text(encoding='utf-8'),
        '@ICON@': 'data:image/png;base64,' + b64((a.pictures / 'icon-32.png').read_bytes()),
        '@FONT_LICENCE@': script_text(a.licence),
        '@FIRST@': ''.join(first),
        '/*@MODULE@*/': js_ascii(script_text(a.module)),
        '/*@SCRIPTS@*/': js_ascii(join_modules(a.scripts)),
        '@REST@': ''.join(rest),
    }
    html = html_ascii(a.template.read_text(encoding='utf-8'))
    # One pass, so that no inserted text is searched for placeholders again.
    for key in parts:
        if html.count(key) != 1:
            sys.exit(f'{a.template}: placeholder {key} must occur once')
    pattern = re.compile('|'.join(re.escape(k) for k in parts))
    html = pattern.sub(lambda m: parts[m.group()], html)

    if not html.isascii():
        sys.exit(f'{a.out}: a letter beyond ASCII came from '
                 + ', '.join(k for k, v in parts.items() if not v.isascii()))
    size = len(html.encode('utf-8'))
    if size >= LIMIT:
        sys.exit(f'{a.out}: {size} bytes, more than the {LIMIT} a page may have')
    a.out.write_text(html, encoding='utf-8')


if __name__ == '__main__':
    main()
