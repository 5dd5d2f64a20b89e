#!/usr/bin/env bash
# The inspector with real input: the panel of a small project is selected by
# a click in the Layers menu (a click on the canvas selects as well; the canvas
# scenario does that), a number is typed into its X field (Ctrl+click opens the
# field for typing), the Opacity slider is dragged past its left end, and Ctrl+S
# saves. The saved file holds both values, and the whole drag made exactly one
# undo step.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project"
mkdir -p "$E2E_WORK/docs"
FILE="$E2E_WORK/docs/inspect.vantrel"
e2e_sample "$FILE" 1

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'

e2e_step "select the panel in the Layers menu"
e2e_click inspector_layers
e2e_click inspector_layer_1
e2e_wait_probe inspector_tab_1

e2e_step "open the Arrange tab"
e2e_click inspector_tab_1
e2e_wait_value inspector_tab 1
e2e_wait_probe inspector_field_x

e2e_step "type 123 into the X field"
read -r fx fy <<<"$(e2e_center inspector_field_x)"
e2e_move "$fx" "$fy"
xdotool keydown ctrl
e2e_click_at "$fx" "$fy"
xdotool keyup ctrl
sleep 0.15
e2e_key ctrl+a
e2e_type 123
e2e_key Return
e2e_wait_value inspector_field_x_value 123

e2e_step "drag the Opacity slider past its left end"
e2e_wait_probe inspector_slider_opacity
before_drag=$(e2e_value undo_depth)
before_drag=${before_drag%.*}
read -r x0 y0 x1 y1 <<<"$(e2e_probe_line inspector_slider_opacity | awk '{ print int($3), int($4), int($5), int($6) }')"
ymid=$(((y0 + y1) / 2))
e2e_drag "$(((x0 + x1) / 2)),$ymid" "$((x0 - 40)),$ymid"
e2e_wait_value inspector_slider_opacity_value 0.1
e2e_wait_value undo_depth $((before_drag + 1))

e2e_save_in_place

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the saved values"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the saved panel does not hold the edited values"
import json, sys
doc = json.load(open(sys.argv[1]))
panel = doc["pages"][0]["elements"][0]
x, opacity = panel["frame"]["origin"]["x"], panel["opacity"]
print("x", x, "opacity", opacity)
sys.exit(0 if x == 123 and abs(opacity - 0.1) < 1e-9 else 1)
PY
echo "[$E2E_NAME] ok"
