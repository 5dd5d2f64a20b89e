#!/usr/bin/env bash
# The shortcuts while the in-place editor is open but has lost the keyboard: a
# balloon double-clicked and typed into, a fill swatch clicked in the inspector,
# Delete leaves the edited balloon alone, Ctrl+Z undoes the swatch (and, as every
# undo does, ends the editing) and Ctrl+S saves. The saved file holds the typed
# text and the old fill.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project with a panel and a balloon and start the program on it"
e2e_start_on_canvas_sample editor
e2e_settled_line canvas_page_x >/dev/null

e2e_step "double-click the balloon and type into it"
read -r x y <<<"$(e2e_screen_point 420 520)"
e2e_double_click "$x,$y"
e2e_wait_probe inline_editor
e2e_wait_value undo_depth 1
sleep 0.2
e2e_type " A"

e2e_step "click the red fill swatch in the inspector: the editor stays open without the keyboard"
e2e_click inspector_colour_fill_swatch2
e2e_wait_value undo_depth 2
e2e_wait_probe inline_editor 2

e2e_step "Delete leaves the edited balloon alone"
e2e_key Delete
sleep 0.3
e2e_wait_value element_count 2 1
e2e_wait_value undo_depth 2 1

e2e_step "Ctrl+Z undoes the swatch"
e2e_key ctrl+z
e2e_wait_value undo_depth 1
e2e_wait_value redo_depth 1

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved file through the core"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the saved document is not as expected"
import json, sys
doc = json.load(open(sys.argv[1]))
elements = doc["pages"][0]["elements"]
assert len(elements) == 2, f"{len(elements)} elements"
balloon = elements[1]
print("fill", balloon["fillHex"], "text", repr(balloon["text"]))
assert balloon["fillHex"] == "#FFFFFF", balloon["fillHex"]
assert balloon["text"] == "Your words here! A", repr(balloon["text"])
PY
echo "[$E2E_NAME] ok"
