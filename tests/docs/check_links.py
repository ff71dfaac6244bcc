#!/usr/bin/env python3
"""Every relative link and picture of README.md and docs/*.md names a file that exists,
and every #anchor a heading of that file (GitHub's heading ids).

Links into the user guide (docs/guide/) are checked once the guide is in the tree.
Usage: check_links.py SOURCE_DIR"""
import pathlib
import re
import sys
import urllib.parse

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '.').resolve()
link = re.compile(r'!?\[(?:[^\]\\]|\\.)*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')


def prose(text):
    """The text without fenced blocks and code spans, where brackets are not links."""
    text = re.sub(r'^```.*?^```', '', text, flags=re.S | re.M)
    return re.sub(r'`[^`\n]*`', '', text)


def slug(heading):
    s = heading.strip().lower()
    s = re.sub(r'[^\w\- ]', '', s)
    return s.replace(' ', '-')


def anchors(path):
    seen, ids = {}, set()
    for line in re.sub(r'^```.*?^```', '', path.read_text(), flags=re.S | re.M).splitlines():
        m = re.match(r'#{1,6}\s+(.*?)\s*#*\s*$', line)
        if not m:
            continue
        base = slug(m.group(1))
        n = seen.get(base, 0)
        seen[base] = n + 1
        ids.add(base if n == 0 else f'{base}-{n}')
    return ids


pages = [root / 'README.md'] + sorted((root / 'docs').rglob('*.md'))
guide = root / 'docs' / 'guide'
faults, checked = [], 0
for page in pages:
    for target in link.findall(prose(page.read_text())):
        if re.match(r'[a-z][a-z0-9+.-]*:', target):  # http:, https:, mailto:
            continue
        path, _, anchor = target.partition('#')
        dest = (page.parent / urllib.parse.unquote(path)).resolve() if path else page
        if not guide.exists() and guide in dest.parents:
            print(f'not checked yet (no docs/guide/): {page.relative_to(root)}: {target}')
            continue
        checked += 1
        if not dest.exists():
            faults.append(f'{page.relative_to(root)}: {target}: no such file')
        elif anchor and dest.suffix == '.md' and anchor not in anchors(dest):
            faults.append(f'{page.relative_to(root)}: {target}: no heading with this id')
print(f'{checked} links checked in {len(pages)} files')
for f in faults:
    print(f, file=sys.stderr)
sys.exit(1 if faults else 0)
