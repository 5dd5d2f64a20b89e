#!/usr/bin/env bash
# Pasting from the real X clipboard: a line of text put there by xclip becomes a
# caption on Ctrl+V; a small PNG (xclip -t image/png) goes into the page's empty
# panel on the next Ctrl+V; that paste is undone and redone, and Ctrl+S saves the
# project in place. The saved file holds a caption with exactly the text and a
# photo whose bytes decode to the PNG's size.
source "$(dirname "$0")/lib.sh"

command -v xclip >/dev/null || e2e_fail "xclip is missing (bash scripts/setup.sh installs it)"
TEXT='Meanwhile, at the lab — 实验室'
PNG_W=37
PNG_H=23

# xclip serves the clipboard from the background and claims it only after it
# returns: wait until the clipboard offers what was put there.
clip_wait() {
  local deadline=$((SECONDS + 10))
  until xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx "$1"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "xclip did not offer $1"
    sleep 0.1
  done
}

e2e_step "write a one-page project with one empty panel, and a small PNG"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
FILE="$DOCS/paste.vantrel"
e2e_sample "$FILE" 1
python3 - "$E2E_WORK/shot.png" "$PNG_W" "$PNG_H" <<'PY' || e2e_fail "could not write the PNG"
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rows = b"".join(b"\0" + b"".join(bytes((x * 7 % 256, y * 11 % 256, 120, 255)) for x in range(w)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(path, "wb").write(png)
PY

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_value element_count 1
e2e_wait_value dirty 0

e2e_step "put a line of text on the clipboard and press Ctrl+V"
printf '%s' "$TEXT" | xclip -selection clipboard -t UTF8_STRING -i
clip_wait UTF8_STRING
e2e_key ctrl+v
e2e_wait_value element_count 2
e2e_wait_value undo_depth 1
e2e_wait_value dirty 1

e2e_step "put the PNG on the clipboard and press Ctrl+V"
xclip -selection clipboard -t image/png -i "$E2E_WORK/shot.png"
clip_wait image/png
e2e_key ctrl+v
e2e_wait_value undo_depth 2
e2e_wait_value element_count 2  # the photo went into the empty panel

e2e_step "undo the image paste, then redo it"
e2e_key ctrl+z
e2e_wait_value undo_depth 1
e2e_wait_value redo_depth 1
e2e_key ctrl+y
e2e_wait_value undo_depth 2
e2e_wait_value redo_depth 0

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved file through the core"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
"$E2E_TOOL" images "$FILE" >"$E2E_WORK/images.txt" || e2e_fail "the core could not open $FILE"
python3 - "$E2E_WORK/doc.json" "$E2E_WORK/images.txt" "$TEXT" "$PNG_W" "$PNG_H" <<'PY' || e2e_fail "the saved file is not as pasted"
import json, sys
doc = json.load(open(sys.argv[1]))
images = dict(line.split(None, 1) for line in open(sys.argv[2]).read().splitlines())
text, size = sys.argv[3], f"{sys.argv[4]} {sys.argv[5]}"
elements = [e for page in doc["pages"] for e in page["elements"]]
captions = [e for e in elements if e["kind"] == "caption"]
assert len(captions) == 1, f"{len(captions)} captions"
assert captions[0]["text"] == text, f"caption text {captions[0]['text']!r}"
photos = [e for e in elements if e["id"] in images]
assert len(photos) == 1, f"{len(photos)} photos"
assert photos[0]["kind"] == "panel", photos[0]["kind"]
assert images[photos[0]["id"]] == size, f"photo decodes to {images[photos[0]['id']]}, not {size}"
PY
echo "[$E2E_NAME] ok"
