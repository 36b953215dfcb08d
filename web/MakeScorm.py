#!/usr/bin/env python3
"""Packs the bench's page for a course site: a SCORM package is a zip with imsmanifest.xml at its
root, and here the page is its one SCO. SCORM 1.2 and 2004 need manifests of their own (the
version is read from the manifest, and a site imports one version per package), so one zip is
written for each; the page in both is the same file, which finds whichever run-time launched it.

The launch data of the package's item gives the variant: "variant=learner" (each student his
own, drawn from his id), "variant=7" (one for all) or "variant=choice" (the student chooses)."""

import argparse
import pathlib
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

TITLE = 'Trevalon: лабораторная работа по помехоустойчивым кодам'
PAGE = 'Trevalon.html'
# Every entry dated alike, so the same page always packs to the same bytes.
STAMP = (2026, 1, 1, 0, 0, 0)

MANIFEST_12 = '''<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="trevalon-bench" version="1.0"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="trevalon-course">
    <organization identifier="trevalon-course">
      <title>{title}</title>
      <item identifier="trevalon-lab" identifierref="trevalon-page" isvisible="true">
        <title>{title}</title>
        <adlcp:datafromlms>{launch}</adlcp:datafromlms>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="trevalon-page" type="webcontent" adlcp:scormtype="sco" href={page}>
{files}
    </resource>
  </resources>
</manifest>
'''

MANIFEST_2004 = '''<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="trevalon-bench" version="1"
          xmlns="http://www.imsglobal.org/xsd/imscp_v1p1"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3"
          xmlns:adlseq="http://www.adlnet.org/xsd/adlseq_v1p3"
          xmlns:adlnav="http://www.adlnet.org/xsd/adlnav_v1p3"
          xmlns:imsss="http://www.imsglobal.org/xsd/imsss"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>2004 4th Edition</schemaversion>
  </metadata>
  <organizations default="trevalon-course">
    <organization identifier="trevalon-course">
      <title>{title}</title>
      <item identifier="trevalon-lab" identifierref="trevalon-page" isvisible="true">
        <title>{title}</title>
        <adlcp:dataFromLMS>{launch}</adlcp:dataFromLMS>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="trevalon-page" type="webcontent" adlcp:scormType="sco" href={page}>
{files}
    </resource>
  </resources>
</manifest>
'''

VERSIONS = {'1.2': MANIFEST_12, '2004': MANIFEST_2004}


def manifest(version, files, launch):
    return VERSIONS[version].format(
        title=escape(TITLE), launch=escape(launch), page=quoteattr(PAGE),
        files='\n'.join(f'      <file href={quoteattr(name)}/>' for name in files))


def pack(out, version, page, launch):
    entries = {PAGE: page.read_bytes()}
    entries['imsmanifest.xml'] = manifest(version, [PAGE], launch).encode('utf-8')
    out.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as package:
        for name in ('imsmanifest.xml', PAGE):
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            package.writestr(info, entries[name])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--page', type=pathlib.Path, required=True)
    parser.add_argument('--out-dir', type=pathlib.Path, required=True)
    parser.add_argument('--launch', default='variant=learner',
                        help='the launch data: variant=learner, variant=N or variant=choice')
    args = parser.parse_args()
    if not args.page.is_file():
        sys.exit(f'{args.page}: no page to pack')
    for version in VERSIONS:
        pack(args.out_dir / f'Trevalon-SCORM-{version}.zip', version, args.page, args.launch)


if __name__ == '__main__':
    main()
