#!/usr/bin/env bash
# The headless end-to-end check: runs the screenshot tour under Xvfb with an
# empty home folder and checks its screenshots, the exported pages and that the
# settings folder stayed untouched. With --keep DIR the tour writes into DIR
# (created when missing) and its screenshots stay there to be looked at.
#   bash scripts/smoke.sh [--keep DIR] [build/app/vantrel]
set -euo pipefail
KEEP=""
if [ "${1:-}" = --keep ]; then
  [ -n "${2:-}" ] || { echo "smoke: --keep needs a folder"; exit 1; }
  KEEP=$2
  shift 2
fi
BIN=${1:-build/app/vantrel}
LIMIT=${VANTREL_SMOKE_TIMEOUT:-150}
[ -x "$BIN" ] || { echo "smoke: no program at $BIN"; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
OUT="$WORK/tour"
if [ -n "$KEEP" ]; then
  mkdir -p "$KEEP"
  OUT=$(cd "$KEEP" && pwd)
  # An earlier tour's files would hide a missing one: only the tour's own names go.
  rm -f "$OUT"/0[0-9]_windows_*.png "$OUT"/extra.png
fi
mkdir -p "$HOME_DIR"

echo "smoke: tour into $OUT (limit ${LIMIT}s)"
start=$(date +%s)
set +e
HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" LIBGL_ALWAYS_SOFTWARE=1 \
  timeout "$LIMIT" xvfb-run -a -s "-screen 0 1920x1200x24" "$BIN" --smoke-screenshots "$OUT"
rc=$?
set -e
echo "smoke: tour ended with status $rc after $(( $(date +%s) - start ))s"
if [ "$rc" -eq 124 ]; then echo "smoke: the tour did not finish in ${LIMIT}s"; exit 1; fi
if [ -n "$KEEP" ]; then echo "smoke: the screenshots stay in $OUT"; fi

python3 - "$OUT" "$HOME_DIR" <<'PY'
import os, struct, sys, zlib

out, home = sys.argv[1], sys.argv[2]
fail = []

def png(path):
    """Width, height and, for 8-bit RGB(A) files, the mean luma and the distinct-colour flag."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, w, h, depth, ctype = 8, b'', 0, 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    return w, h, depth, ctype, idat

def luma_stats(path):
    w, h, depth, ctype, idat = png(path)
    bpp = {2: 3, 6: 4}.get(ctype)
    if depth != 8 or bpp is None:
        return None
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    total, colours, pos, centre = 0, set(), 0, []
    for y in range(h):
        f = raw[pos]; line = bytearray(raw[pos + 1:pos + 1 + stride]); pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if y % 8 == 0:
            for x in range(0, w, 8):
                r, g, bl = line[x * bpp], line[x * bpp + 1], line[x * bpp + 2]
                luma = 0.299 * r + 0.587 * g + 0.114 * bl
                total += luma
                colours.add((r, g, bl))
                if 0.3 * w <= x < 0.7 * w and 0.3 * h <= y < 0.7 * h:
                    centre.append(luma)
    samples = ((h + 7) // 8) * ((w + 7) // 8)
    return total / samples, len(colours), centre

shots = ['01_windows_studio_editor.png', '02_windows_template_chooser.png', '03_windows_asset_library.png',
         '04_windows_dark_zh_balloon_edit.png', '05_windows_export_modal.png', 'extra.png']
stats = {}
for name in shots:
    path = os.path.join(out, name)
    if not os.path.isfile(path):
        fail.append('missing ' + name); continue
    w, h, *_ = png(path)
    if (w, h) != (1440, 900):
        fail.append('%s is %dx%d, not 1440x900' % (name, w, h))
    s = luma_stats(path)
    if s:
        stats[name] = s
        if s[1] < 3:
            fail.append(name + ' is uniform')
if '01_windows_studio_editor.png' in stats and '04_windows_dark_zh_balloon_edit.png' in stats:
    if not stats['04_windows_dark_zh_balloon_edit.png'][0] < stats['01_windows_studio_editor.png'][0] - 20:
        fail.append('the dark screenshot is not darker than the light one')

# The chooser and the library cover the middle of the editor.
first = stats.get('01_windows_studio_editor.png')
for name in ('02_windows_template_chooser.png', '03_windows_asset_library.png'):
    if first and name in stats:
        a, b = first[2], stats[name][2]
        if len(a) == len(b) and sum(abs(x - y) for x, y in zip(a, b)) / max(1, len(a)) < 2:
            fail.append(name + ' does not differ from the editor in the centre')

pages = {'07_windows_exported_comic-page-1.png': (1650, 1275), '07_windows_exported_comic-page-2.png': (1275, 1650)}
for name, size in pages.items():
    path = os.path.join(out, name)
    if not os.path.isfile(path):
        fail.append('missing ' + name); continue
    w, h, *_ = png(path)
    if (w, h) != size:
        fail.append('%s is %dx%d, not %dx%d' % (name, w, h, size[0], size[1]))

written = []
for root, dirs, files in os.walk(home):
    for f in files:
        written.append(os.path.relpath(os.path.join(root, f), home))
if written:
    fail.append('the tour wrote into the home folder: ' + ', '.join(written))
if os.path.exists(os.path.join(home, '.config', 'Vantrel')):
    fail.append('the tour created the settings folder')
if os.path.exists('imgui.ini') or os.path.exists(os.path.join(out, 'imgui.ini')):
    fail.append('an imgui.ini was written')

for line in fail:
    print('smoke: FAIL ' + line)
if fail:
    sys.exit(1)
print('smoke: all %d screenshots and %d exported pages present and sized; settings untouched' % (len(shots), len(pages)))
PY
