#!/usr/bin/env bash
# Keyboard activation with real input: the page's paper made dark with a click on
# its last swatch, a click on the canvas hands the keys back to it (no widget
# shows the focus), Tab goes on through the widgets until the first Paper swatch
# has the focus, Return chooses it and Ctrl+S saves. The saved page has the
# first swatch's paper colour.
source "$(dirname "$0")/lib.sh"

# The numbers of probe rect NAME ("x0 y0 x1 y1"), empty when it is not there.
rect_of() { e2e_probe_line "$1" | awk '$1 == "rect" { print $3, $4, $5, $6 }'; }

e2e_step "write a one-page project and start the program on it"
mkdir -p "$E2E_WORK/docs"
FILE="$E2E_WORK/docs/keys.vantrel"
e2e_sample "$FILE" 1
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'

e2e_step "click the last Paper swatch: a dark page"
e2e_click inspector_colour_paper_swatch3
e2e_wait_value undo_depth 1

e2e_step "click the canvas beside the page: no widget shows the focus"
read -r x0 y0 _ _ <<<"$(rect_of panel_canvas)"
e2e_click_at "$(awk -v x="$x0" 'BEGIN { printf "%d", x + 12 }')" "$(awk -v y="$y0" 'BEGIN { printf "%d", y + 12 }')"
[ -z "$(rect_of keyboard_focus)" ] || e2e_fail "a widget shows the focus after a click on the canvas"

e2e_step "Tab until the first Paper swatch has the focus"
target=$(e2e_settled_line inspector_colour_paper_swatch0 | awk '{ print $3, $4, $5, $6 }')
presses=0
until [ "$(rect_of keyboard_focus)" = "$target" ]; do
  [ $presses -lt 120 ] || e2e_fail "120 presses of Tab never reached the swatch (focus at '$(rect_of keyboard_focus)')"
  xdotool key Tab
  presses=$((presses + 1))
  sleep 0.1
done
echo "[$E2E_NAME] reached after $presses presses of Tab"

e2e_step "Return chooses the swatch"
e2e_key Return
e2e_wait_value undo_depth 2

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved paper colour"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the saved page does not have the first swatch's colour"
import json, sys
page = json.load(open(sys.argv[1]))["pages"][0]
print("background", page["backgroundHex"])
sys.exit(0 if page["backgroundHex"] == "#FFFDF9" else 1)
PY
echo "[$E2E_NAME] ok"
