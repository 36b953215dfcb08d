#!/usr/bin/env python3
"""The SCORM packages as a course site reads them on import: the manifest well-formed and of its
version, one organization whose item launches one SCO, the SCO's file in the zip, every file of
the zip listed in the manifest and every listed file in the zip, and the page the one built."""

import os
import pathlib
import sys
import unittest
import xml.etree.ElementTree as ET
import zipfile

PACKAGES = [pathlib.Path(p) for p in sys.argv[1:]]
PAGE = pathlib.Path(os.environ['TREVALON_PAGE'])
VERSIONS = {
    '1.2': ('http://www.imsproject.org/xsd/imscp_rootv1p1p2',
            'http://www.adlnet.org/xsd/adlcp_rootv1p2', 'scormtype', 'datafromlms'),
    '2004 4th Edition': ('http://www.imsglobal.org/xsd/imscp_v1p1',
                         'http://www.adlnet.org/xsd/adlcp_v1p3', 'scormType', 'dataFromLMS'),
}


class ScormPackage(unittest.TestCase):
    def test_packages(self):
        self.assertEqual(len(PACKAGES), 2)
        seen = set()
        for path in PACKAGES:
            with self.subTest(package=path.name), zipfile.ZipFile(path) as package:
                self.assertIsNone(package.testzip())
                names = set(package.namelist())
                self.assertIn('imsmanifest.xml', names)
                root = ET.fromstring(package.read('imsmanifest.xml'))  # well-formed, or raises
                version = root.findtext('{*}metadata/{*}schemaversion')
                self.assertIn(version, VERSIONS)
                seen.add(version)
                cp, adlcp, scormtype, launch = VERSIONS[version]
                self.assertEqual(root.tag, f'{{{cp}}}manifest')

                organizations = root.find(f'{{{cp}}}organizations')
                [organization] = organizations.findall(f'{{{cp}}}organization')
                self.assertEqual(organizations.get('default'), organization.get('identifier'))
                [item] = organization.findall(f'{{{cp}}}item')
                self.assertRegex(item.findtext(f'{{{adlcp}}}{launch}'), r'^variant=')

                resources = root.findall(f'{{{cp}}}resources/{{{cp}}}resource')
                scos = [r for r in resources if r.get(f'{{{adlcp}}}{scormtype}') == 'sco']
                self.assertEqual(len(scos), 1)
                [sco] = scos
                self.assertEqual(item.get('identifierref'), sco.get('identifier'))
                self.assertIn(sco.get('href'), names)

                listed = {f.get('href') for r in resources for f in r.findall(f'{{{cp}}}file')}
                self.assertEqual(listed, names - {'imsmanifest.xml'})
                self.assertEqual(package.read(sco.get('href')), PAGE.read_bytes())
        self.assertEqual(seen, set(VERSIONS))


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
