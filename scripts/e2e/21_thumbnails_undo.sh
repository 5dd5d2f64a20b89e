#!/usr/bin/env bash
# Thumbnails on a project of large photos: a generated comic of 20 pages of four
# 12-megapixel photos each. One arrow-key nudge of a panel redraws that page's
# thumbnail alone; Ctrl+Z then brings every thumbnail up to date within 2 s,
# again by drawing that one page (the undo stamps all 20), and neither step
# decodes a photo.
source "$(dirname "$0")/lib.sh"

MAKER="$(dirname "$E2E_BIN")/../bench/make_large_project"

# Screen point "X Y" of page point (X, Y), from the probe's page origin and zoom.
screen_point() {
  awk -v x="$1" -v y="$2" -v px="$(e2e_value canvas_page_x)" -v py="$(e2e_value canvas_page_y)" \
    -v z="$(e2e_value canvas_zoom_percent)" 'BEGIN { printf "%d %d\n", px + x * z / 100 + 0.5, py + y * z / 100 + 0.5 }'
}

e2e_step "generate a comic of 20 pages of 12-megapixel photos"
[ -x "$MAKER" ] || e2e_fail "no project maker at $MAKER (build the make_large_project target)"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
FILE="$DOCS/comic.vantrel"
"$MAKER" comic "$FILE" 20 || e2e_fail "could not write the comic"

e2e_step "start the program on it and wait for the first thumbnails"
e2e_start "$FILE"
e2e_wait_value page_count 20 30
e2e_wait_value pages.thumbnails_current 1 60
e2e_wait_value dirty 0
e2e_settled_line canvas_page_x >/dev/null

e2e_step "select the first panel"
read -r x y <<<"$(screen_point 150 300)"
e2e_click_at "$x" "$y"
sleep 0.3
# Whole numbers, as the probe file writes them with a decimal.
count() { printf '%.0f' "$(e2e_value "$1")"; }
drawn=$(count pages.thumbnails_drawn)
decodes=$(count photo_decodes)

e2e_step "nudge it one point right: its page's thumbnail is drawn again"
e2e_key Right
e2e_wait_value undo_depth 1
e2e_wait_value pages.thumbnails_drawn $((drawn + 1)) 10
e2e_wait_value pages.thumbnails_current 1 10

e2e_step "Ctrl+Z: every thumbnail is current within 2 s"
start=$(date +%s.%N)
e2e_key ctrl+z
e2e_wait_value undo_depth 0 5
e2e_wait_value pages.thumbnails_drawn $((drawn + 2)) 5
e2e_wait_value pages.thumbnails_current 1 5
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
echo "[$E2E_NAME] thumbnails current ${elapsed} s after Ctrl+Z"
awk -v e="$elapsed" 'BEGIN { exit !(e < 2.0) }' || e2e_fail "thumbnails current only after ${elapsed} s"
sleep 0.5
[ "$(count pages.thumbnails_drawn)" = $((drawn + 2)) ] || e2e_fail "the undo drew more than the changed page"
[ "$(count photo_decodes)" = "$decodes" ] || e2e_fail "the nudge or the undo decoded photos"

e2e_step "close without saving"
e2e_close_window
e2e_wait_value prompt_open 1
e2e_click prompt_dont_save
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "[$E2E_NAME] ok"
