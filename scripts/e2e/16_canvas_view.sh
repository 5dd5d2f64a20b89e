#!/usr/bin/env bash
# The canvas view with real input: Ctrl and the wheel zoom in about the pointer
# (the page point under it stays put), a middle-button drag pans the page by the
# pointer's movement, and neither renders an element picture again. Nothing changes
# in the document, so the window closes without a prompt.
source "$(dirname "$0")/lib.sh"

# Prints the page point under screen point (X, Y) from the probe's origin and zoom (in percent).
page_point() {
  local x=$1 y=$2 px py z
  px=$(e2e_value canvas_page_x)
  py=$(e2e_value canvas_page_y)
  z=$(e2e_value canvas_zoom_percent)
  awk -v x="$x" -v y="$y" -v px="$px" -v py="$py" -v z="$z" 'BEGIN { printf "%.3f %.3f\n", (x - px) * 100 / z, (y - py) * 100 / z }'
}

# Waits until value NAME differs from OLD; prints the new value.
wait_changed() {
  local name=$1 old=$2 deadline=$((SECONDS + 10)) now
  while true; do
    now=$(e2e_value "$name")
    [ "$now" != "$old" ] && { echo "$now"; return 0; }
    [ $SECONDS -lt $deadline ] || e2e_fail "$name stayed $old"
    sleep 0.1
  done
}

e2e_step "start the program on its sample comic"
e2e_start
e2e_wait_value dirty 0
e2e_wait_value canvas_renders 6  # its two balloons, two captions and two lettering pictures
read -r cx cy <<<"$(e2e_center panel_canvas)"
x=$((cx - 80)) y=$((cy - 60))
e2e_move "$x" "$y"
sleep 0.3
zoom0=$(e2e_value canvas_zoom_percent)
renders0=$(e2e_value canvas_renders)
read -r ux uy <<<"$(page_point "$x" "$y")"

e2e_step "zoom in with Ctrl and the wheel"
xdotool keydown ctrl
xdotool click 4
sleep 0.1
xdotool click 4
sleep 0.1
xdotool keyup ctrl
zoom1=$(wait_changed canvas_zoom_percent "$zoom0")
sleep 0.3
zoom1=$(e2e_value canvas_zoom_percent)
awk -v a="$zoom0" -v b="$zoom1" 'BEGIN { exit !(b > a * 1.15 && b < a * 1.25) }' ||
  e2e_fail "two notches took the zoom from $zoom0 to $zoom1"
read -r vx vy <<<"$(page_point "$x" "$y")"
awk -v a="$ux" -v b="$vx" -v c="$uy" -v d="$vy" 'BEGIN { exit !((a - b) ^ 2 + (c - d) ^ 2 < 1) }' ||
  e2e_fail "the page point under the pointer moved from ($ux, $uy) to ($vx, $vy)"

e2e_step "pan with a middle-button drag"
px0=$(e2e_value canvas_page_x)
py0=$(e2e_value canvas_page_y)
xdotool mousedown 2
sleep 0.1
for i in 1 2 3 4 5 6; do
  xdotool mousemove --window "$E2E_WIN" $((x + 10 * i)) $((y + 5 * i))
  sleep 0.05
done
sleep 0.1
xdotool mouseup 2
sleep 0.3
px1=$(e2e_value canvas_page_x)
py1=$(e2e_value canvas_page_y)
awk -v a="$px0" -v b="$px1" -v c="$py0" -v d="$py1" 'BEGIN { exit !(b - a > 59 && b - a < 61 && d - c > 29 && d - c < 31) }' ||
  e2e_fail "a drag of (60, 30) moved the page from ($px0, $py0) to ($px1, $py1)"
[ "$(e2e_value canvas_zoom_percent)" = "$zoom1" ] || e2e_fail "the pan changed the zoom"
[ "$(e2e_value canvas_renders)" = "$renders0" ] || e2e_fail "zoom and pan rendered pictures again"
e2e_wait_value dirty 0 2

e2e_step "close the window"
e2e_close_and_expect_exit
echo "[$E2E_NAME] ok"
