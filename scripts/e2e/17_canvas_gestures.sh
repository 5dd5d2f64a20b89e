#!/usr/bin/env bash
# Canvas gestures with real input: a panel dragged by a known distance, a balloon
# resized by its bottom-right handle, the balloon double-clicked and typed into,
# Escape, a right click and "Duplicate (Ctrl+D)" from the context menu, one undo
# (the duplicate goes), Ctrl+S. The saved file holds the moved panel, the resized
# balloon with the typed text, and two elements.
source "$(dirname "$0")/lib.sh"

TYPED=" E2E"

e2e_step "write a one-page project with a panel and a balloon and start the program on it"
e2e_start_on_canvas_sample canvas
e2e_wait_value dirty 0
e2e_settled_line canvas_page_x >/dev/null
ZOOM=$(e2e_value canvas_zoom_percent)

e2e_step "drag the panel by (50, 30) screen points"
read -r x y <<<"$(e2e_screen_point 190 160)"
e2e_drag "$x,$y" "$((x + 50)),$((y + 30))"
e2e_wait_value undo_depth 1

e2e_step "select the balloon and drag its bottom-right handle by (40, 24)"
read -r x y <<<"$(e2e_screen_point 420 520)"
e2e_click_at "$x" "$y"
read -r x y <<<"$(e2e_screen_point 515 572)"
e2e_drag "$x,$y" "$((x + 40)),$((y + 24))"
e2e_wait_value undo_depth 2

e2e_step "double-click the balloon and type into it"
read -r cx cy <<<"$(awk -v z="$ZOOM" 'BEGIN { printf "%.3f %.3f\n", 325 + (190 + 4000 / z) / 2, 468 + (104 + 2400 / z) / 2 }')"
read -r x y <<<"$(e2e_screen_point "$cx" "$cy")"
e2e_double_click "$x,$y"
e2e_wait_probe inline_editor
e2e_wait_value undo_depth 3
sleep 0.2
e2e_type "$TYPED"

e2e_step "press Escape: the editor closes and keeps the text"
e2e_key Escape
e2e_wait_gone inline_editor

e2e_step "right-click the balloon and choose Duplicate"
e2e_move "$x" "$y"
xdotool mousedown 3
sleep 0.1
xdotool mouseup 3
e2e_click canvas_menu_duplicate
e2e_wait_value element_count 3
e2e_wait_value undo_depth 4

e2e_step "undo once: the duplicate goes"
e2e_key ctrl+z
e2e_wait_value element_count 2
e2e_wait_value undo_depth 3

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved file through the core"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" "$ZOOM" "$TYPED" <<'PY' || e2e_fail "the saved document is not as expected"
import json, sys
doc = json.load(open(sys.argv[1]))
zoom = float(sys.argv[2]) / 100
elements = doc["pages"][0]["elements"]
assert len(elements) == 2, f"{len(elements)} elements"
panel, balloon = elements
def near(a, b, what):
    # The probe keeps the zoom to one decimal of a percent.
    assert abs(a - b) < 0.5, f"{what}: {a} against {b}"
near(panel["frame"]["origin"]["x"], 40 + 50 / zoom, "panel x")
near(panel["frame"]["origin"]["y"], 60 + 30 / zoom, "panel y")
near(balloon["frame"]["origin"]["x"], 325, "balloon x")
near(balloon["frame"]["origin"]["y"], 468, "balloon y")
near(balloon["frame"]["size"]["width"], 190 + 40 / zoom, "balloon width")
near(balloon["frame"]["size"]["height"], 104 + 24 / zoom, "balloon height")
assert balloon["text"] == "Your words here!" + sys.argv[3], repr(balloon["text"])
PY
echo "[$E2E_NAME] ok"
