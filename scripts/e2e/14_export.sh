#!/usr/bin/env bash
# The export window, reached from the top bar with a real click: PNG, the
# current page only, 96 DPI, into a folder typed into the GTK save dialog. The
# file appears with the page's size in pixels at that resolution.
source "$(dirname "$0")/lib.sh"

e2e_step "write a two-page project"
mkdir -p "$E2E_WORK/docs" "$E2E_WORK/out"
FILE="$E2E_WORK/docs/book.vantrel"
OUT="$E2E_WORK/out/page two.png"
e2e_sample "$FILE" 2

e2e_step "start the program on it and go to page 2"
e2e_start "$FILE"
e2e_wait_value page_count 2
e2e_key Next
e2e_wait_value current_page 1

e2e_step "open the export window from the top bar"
e2e_click topbar_export
e2e_wait_value export_state 0

e2e_step "choose PNG, the current page and 96 DPI"
e2e_click export_format_png
e2e_click export_pages_current
e2e_click export_dpi_96

e2e_step "choose the output in the save dialog"
e2e_click export_start
dialog=$(e2e_focus_window 'Export Comic')
# The name field holds the suggested name: replace it with the whole path.
xdotool key --window "$dialog" ctrl+a
e2e_type "$OUT"
e2e_key Return

e2e_step "wait for the export to finish"
e2e_wait_value export_state 2 60

e2e_step "check the file"
[ -f "$OUT" ] || e2e_fail "no file at $OUT; the folder holds: $(ls "$E2E_WORK/out")"
size=$(e2e_dump "$FILE" | python3 -c '
import json, sys
page = json.load(sys.stdin)["pages"][1]
print(round(page["width"] * 96 / 72), round(page["height"] * 96 / 72))')
got=$(python3 -c '
import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print(*struct.unpack(">II", head[16:24]))' "$OUT") || e2e_fail "the output is not a PNG"
[ "$got" = "$size" ] || e2e_fail "the PNG is $got pixels, the page at 96 DPI is $size"
left=$(e2e_leftovers "$E2E_WORK/out" "page two.png")
[ -z "$left" ] || e2e_fail "left beside the export: $left"

e2e_step "close the window"
e2e_close_and_expect_exit
echo "[$E2E_NAME] ok"
