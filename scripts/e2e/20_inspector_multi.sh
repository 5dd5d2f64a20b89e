#!/usr/bin/env bash
# The multi-selection and page inspectors with real input: a second panel comes
# from the shelf, a click on the empty page clears the selection, two Shift-clicks
# on the canvas select both panels, "Left" in the inspector lines them up, Deselect
# shows the page inspector, a click on the last paper swatch changes the page's
# background, and Ctrl+S saves. The saved file holds both changes.
source "$(dirname "$0")/lib.sh"

# The screen point of page point (X, Y), from the canvas probes (origin and zoom in percent).
screen_point() {
  local px py z
  px=$(e2e_value canvas_page_x)
  py=$(e2e_value canvas_page_y)
  z=$(e2e_value canvas_zoom_percent)
  awk -v x="$1" -v y="$2" -v px="$px" -v py="$py" -v z="$z" 'BEGIN { printf "%d %d\n", px + x * z / 100, py + y * z / 100 }'
}

calc() { awk "BEGIN { print $1 }"; }

shift_click_page() {
  local sx sy
  read -r sx sy <<<"$(screen_point "$1" "$2")"
  e2e_move "$sx" "$sy"
  xdotool keydown shift
  e2e_click_at "$sx" "$sy"
  xdotool keyup shift
  sleep 0.15
}

e2e_step "write a one-page project and read its panel's frame"
mkdir -p "$E2E_WORK/docs"
FILE="$E2E_WORK/docs/multi.vantrel"
e2e_sample "$FILE" 1
e2e_dump "$FILE" >"$E2E_WORK/start.json"
# The sample panel, and where "+ Panel" puts the new one (220 x 160 about the page centre).
read -r AX AY AW AH PW PH <<<"$(python3 - "$E2E_WORK/start.json" <<'PY'
import json, sys
page = json.load(open(sys.argv[1]))["pages"][0]
f = page["elements"][0]["frame"]
print(f["origin"]["x"], f["origin"]["y"], f["size"]["width"], f["size"]["height"], page["width"], page["height"])
PY
)"
BX=$(calc "$PW / 2 - 110")
BY=$(calc "$PH / 2 - 80")

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_value element_count 1

e2e_step "add a second panel from the shelf"
e2e_click shelf_panel
e2e_wait_value element_count 2

e2e_step "clear the selection with a click on the empty page"
read -r ex ey <<<"$(screen_point "$(calc "$PW - 30")" "$(calc "$PH - 30")")"
e2e_click_at "$ex" "$ey"
e2e_wait_probe inspector_colour_paper_swatch3

e2e_step "Shift-click both panels on the canvas"
shift_click_page "$(calc "$AX + $AW / 2")" "$(calc "$AY + $AH / 2")"
shift_click_page "$(calc "$BX + 110")" "$(calc "$BY + 80")"
e2e_wait_probe inspector_align_0

e2e_step "align their left edges from the inspector"
depth=$(e2e_value undo_depth)
e2e_click inspector_align_0
e2e_wait_value undo_depth $((${depth%.*} + 1))

e2e_step "deselect and pick the last paper swatch"
e2e_click inspector_batch_1
e2e_wait_probe inspector_colour_paper_swatch3
depth=$(e2e_value undo_depth)
e2e_click inspector_colour_paper_swatch3
e2e_wait_value undo_depth $((${depth%.*} + 1))

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved alignment and paper"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" "$AX" "$AY" "$BY" <<'PY' || e2e_fail "the saved page does not hold the alignment and the paper colour"
import json, sys
page = json.load(open(sys.argv[1]))["pages"][0]
ax, ay, by = (float(v) for v in sys.argv[2:5])
frames = [e["frame"]["origin"] for e in page["elements"]]
print("paper", page["backgroundHex"], "origins", frames)
ok = len(frames) == 2 and all(f["x"] == ax for f in frames)
ok = ok and frames[0]["y"] == ay and frames[1]["y"] == by  # only x moved
ok = ok and page["backgroundHex"] == "#1F2328"
sys.exit(0 if ok else 1)
PY
echo "[$E2E_NAME] ok"
