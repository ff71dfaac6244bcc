#!/usr/bin/env bash
# The package's metadata agrees with the project: debian/changelog and the software
# centres' newest release carry the project's version, the metainfo launches the menu
# entry under its installed name and offers only types the entry opens, and
# appstreamcli accepts it (when installed).
#   check_metadata.sh SOURCE_FOLDER PROJECT_VERSION APP_ID
set -uo pipefail
source=$1
version=$2
app_id=$3
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
metainfo=$source/resources/desktop/tavelin.metainfo.xml
entry=$source/resources/desktop/tavelin.desktop

changelog=$(sed -n '1s/^tavelin (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] ||
    fail "debian/changelog has version '$changelog', the project $version"

python3 - "$metainfo" "$entry" "$version" "$app_id" <<'PY' || failed=1
import sys
import xml.etree.ElementTree as ET
metainfo, entry, version, app_id = sys.argv[1:5]
root = ET.parse(metainfo).getroot()
problems = []
if root.findtext("id") != app_id:
    problems.append("id %r, installed as %r" % (root.findtext("id"), app_id))
if root.findtext("launchable") != app_id + ".desktop":
    problems.append("launchable %r" % root.findtext("launchable"))
newest = root.find("releases/release")
if newest is None or newest.get("version") != version:
    problems.append("newest release %r, the project %s" % (
        None if newest is None else newest.get("version"), version))
mime = next(l for l in open(entry, encoding="utf-8") if l.startswith("MimeType="))
opened = set(mime.strip()[len("MimeType="):].split(";"))
for t in root.findall("provides/mediatype"):
    if t.text not in opened:
        problems.append("mediatype %s is not opened by the menu entry" % t.text)
for p in problems:
    print("FAIL metainfo:", p)
sys.exit(1 if problems else 0)
PY

if command -v appstreamcli >/dev/null; then
    said=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $said"
else
    echo "skip appstreamcli validate: appstreamcli missing"
fi
[ "$failed" -eq 0 ] && echo "metadata: all checks pass"
exit "$failed"
