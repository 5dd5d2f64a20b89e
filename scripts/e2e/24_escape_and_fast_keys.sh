#!/usr/bin/env bash
# Escape and quick keys with real input: Escape that closes the canvas's context
# menu leaves the selection alone (a second Escape clears it), and ten Shift+Down
# presses sent as fast as xdotool can move the balloon 100 points, each press
# nudging by the Shift held with it. Ctrl+S saves the moved balloon.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project with a panel and a balloon and start the program on it"
e2e_start_on_canvas_sample fast
e2e_settled_line canvas_page_x >/dev/null

e2e_step "right-click the balloon: its menu opens"
read -r x y <<<"$(e2e_screen_point 420 520)"
e2e_move "$x" "$y"
xdotool mousedown 3
sleep 0.1
xdotool mouseup 3
e2e_wait_probe canvas_menu_duplicate
e2e_wait_probe inspector_tab_1  # the balloon's inspector: it is selected

e2e_step "Escape closes the menu and keeps the selection"
e2e_key Escape
e2e_wait_gone canvas_menu_duplicate 5
sleep 0.3
[ -n "$(e2e_probe_line inspector_tab_1)" ] || e2e_fail "the Escape that closed the menu also cleared the selection"

e2e_step "ten fast Shift+Down presses"
xdotool key --delay 1 shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down \
  shift+Down shift+Down
sleep 0.5

e2e_step "a second Escape clears the selection"
e2e_key Escape
e2e_wait_gone inspector_tab_1 5

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved balloon"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the balloon did not move 100 points down"
import json, sys
balloon = json.load(open(sys.argv[1]))["pages"][0]["elements"][1]
y = balloon["frame"]["origin"]["y"]
print("balloon y", y)
sys.exit(0 if y == 468 + 100 else 1)
PY
echo "[$E2E_NAME] ok"
