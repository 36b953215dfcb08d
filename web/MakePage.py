#!/usr/bin/env python3
"""Puts the web page together: one HTML file that holds everything it needs.

MakePage.py --out Trevalon.html --template page.html --style page.css
            --scripts panel.js ... page.js --module trevalon_wasm.js --pictures DIR --fonts DIR --licence FILE
            --credits FILE --manual DIR

The module is emscripten's glue with its .wasm beside it; DIR of --pictures holds x1/ and x2/
with every panel picture and the icons icon-32.png and icon-64.png, as the picture tool writes
them. Every file of the manual's folder goes in, pictures too, under its path in that folder.
The page may make no request of any kind, so nothing is left outside it. The scripts are the
front end's modules, joined in their order inside one function, so they share one scope and leave
nothing in the page's global one.
"""
import argparse
import base64
import gzip
import json
import mimetypes
import pathlib
import re
import sys

LIMIT = 4_000_000  # bytes: the page must stay small enough to mail
FONTS = [  # file, family, weight
    ('TrevalonMono-Bold.ttf', 'Trevalon Mono', 700),
    ('TrevalonMono-Regular.ttf', 'Trevalon Mono', 400),
    ('TrevalonSans-Regular.ttf', 'Trevalon Sans', 400),
]
TEXT_TYPES = {'.html': 'text/html', '.htm': 'text/html', '.css': 'text/css', '.hhc': 'text/html',
              '.hhk': 'text/html', '.hhp': 'text/plain', '.txt': 'text/plain', '.js': 'text/javascript',
              '.svg': 'image/svg+xml'}


def b64bytes(data):
    return base64.b64encode(data).decode('ascii')


def b64(path):
    return b64bytes(path.read_bytes())


def script_text(path):
    text = path.read_text(encoding='utf-8')
    if re.search(r'</script|<!--', text, re.I):
        sys.exit(f'{path}: holds "</script" or "<!--", which would end its script early')
    return text


def manual(folder):
    files = {}
    for path in sorted(p for p in folder.rglob('*') if p.is_file()):
        name = path.relative_to(folder).as_posix()
        kind = TEXT_TYPES.get(path.suffix.lower())
        if kind:
            files[name] = {'type': kind, 'text': path.read_text(encoding='utf-8')}
        else:
            guessed = mimetypes.guess_type(path.name)[0] or 'application/octet-stream'
            files[name] = {'type': guessed, 'base64': b64(path)}
    if 'index.html' not in files or 'toc.hhc' not in files:
        sys.exit(f'{folder}: no index.html or toc.hhc, not the manual\'s pages')
    return files


def main():
    args = argparse.ArgumentParser()
    args.add_argument('--scripts', type=pathlib.Path, nargs='+', required=True)
    for name in ('out', 'template', 'style', 'module', 'pictures', 'fonts', 'licence',
                 'credits', 'manual'):
        args.add_argument('--' + name, type=pathlib.Path, required=True)
    a = args.parse_args()

    pictures = {}
    for scale in ('x1', 'x2'):
        found = sorted((a.pictures / scale).glob('*.png'))
        if not found:
            sys.exit(f'{a.pictures / scale}: no pictures')
        pictures[scale] = {p.stem: b64(p) for p in found}
    if pictures['x1'].keys() != pictures['x2'].keys():
        sys.exit(f'{a.pictures}: the sets at 1x and 2x differ')

    data = {
        'wasm': b64(a.module.with_suffix('.wasm')),
        'pictures': pictures,
        'icon': {'x1': b64(a.pictures / 'icon-32.png'), 'x2': b64(a.pictures / 'icon-64.png')},
        'credits': a.credits.read_text(encoding='utf-8'),
        # Gzipped: the pages are mostly text, which shrinks to a fifth, and the page's opening
        # time grows with every byte of the file. The browser unpacks them when the manual opens.
        'manual': b64bytes(gzip.compress(
            json.dumps(manual(a.manual), ensure_ascii=False, separators=(',', ':')).encode('utf-8'),
            9, mtime=0)),
    }
    # No "<" at all inside the data block, so no text in it can end the block.
    data_text = json.dumps(data, ensure_ascii=False, separators=(',', ':')).replace('<', '\\u003c')

    faces = ''.join(
        f'@font-face{{font-family:"{family}";font-weight:{weight};font-style:normal;'
        f'src:url(data:font/ttf;base64,{b64(a.fonts / file)}) format("truetype")}}\n'
        for file, family, weight in FONTS)
    parts = {
        '/*@FONTS@*/': faces,
        '/*@STYLE@*/': a.style.read_text(encoding='utf-8'),
        '@ICON@': 'data:image/png;base64,' + data['icon']['x1'],
        '@FONT_LICENCE@': script_text(a.licence),
        '@DATA@': data_text,
        '/*@MODULE@*/': script_text(a.module),
        '/*@SCRIPTS@*/': "(() => {\n'use strict';\n" +
                          '\n'.join(script_text(path) for path in a.scripts) + '})();',
    }
    html = a.template.read_text(encoding='utf-8')
    # One pass, so that no inserted text is searched for placeholders again.
    for key in parts:
        if html.count(key) != 1:
            sys.exit(f'{a.template}: placeholder {key} must occur once')
    pattern = re.compile('|'.join(re.escape(k) for k in parts))
    html = pattern.sub(lambda m: parts[m.group()], html)

    size = len(html.encode('utf-8'))
    if size >= LIMIT:
        sys.exit(f'{a.out}: {size} bytes, more than the {LIMIT} a page may have')
    a.out.write_text(html, encoding='utf-8')


if __name__ == '__main__':
    main()
