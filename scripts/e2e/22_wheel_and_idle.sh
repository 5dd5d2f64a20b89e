#!/usr/bin/env bash
# The frame loop with real input: one notch of the wheel with the pointer held
# still pans the page its whole step (40 points) within 0.3 s, and a program with
# nothing pending draws no frame at all for 2 s (the probe counts frames drawn);
# left alone, with only the caret blinking, it gives its idle memory back once.
source "$(dirname "$0")/lib.sh"

# Waits until no frame has been drawn for SECS seconds (at most LIMIT seconds).
wait_idle() {
  local secs=$1 limit=${2:-20} deadline=$((SECONDS + ${2:-20})) before after
  while true; do
    before=$(e2e_value frames_drawn)
    sleep "$secs"
    after=$(e2e_value frames_drawn)
    [ "$before" = "$after" ] && return 0
    [ $SECONDS -lt $deadline ] || e2e_fail "frames kept coming for ${limit} s ($before, then $after)"
  done
}

e2e_step "write a one-page project and start the program on it"
e2e_start_on_canvas_sample wheel

e2e_step "hold the pointer still over the canvas until nothing is pending"
read -r cx cy <<<"$(e2e_center panel_canvas)"
e2e_move "$cx" "$cy"
wait_idle 1

e2e_step "one notch of the wheel: the whole step shows within 0.3 s"
y0=$(e2e_value canvas_page_y)
xdotool click 5
sleep 0.3
y1=$(e2e_value canvas_page_y)
awk -v a="$y0" -v b="$y1" 'BEGIN { d = a - b; exit !(d > 39.85 && d < 40.15) }' ||
  e2e_fail "the page moved from y $y0 to $y1 in 0.3 s, not 40 points up"

e2e_step "with nothing pending no frame is drawn for 2 s"
sleep 0.5
f0=$(e2e_value frames_drawn)
sleep 2
f1=$(e2e_value frames_drawn)
[ "$f0" = "$f1" ] || e2e_fail "frames were drawn while idle: $f0, then $f1"
[ "$(e2e_value canvas_page_y)" = "$y1" ] || e2e_fail "the page went on moving after the notch"

e2e_step "left alone with the title field's caret blinking, the program gives its idle memory back once"
e2e_click topbar_title
sleep 0.5
r1=$(e2e_value rests_released | awk '{ print $1 + 1 }')
e2e_wait_value rests_released "$r1" 10
sleep 6
awk -v a="$(e2e_value rests_released)" -v b="$r1" 'BEGIN { exit !(a + 0 == b + 0) }' ||
  e2e_fail "memory was given back more than once in one rest"

e2e_step "close the window"
e2e_close_and_expect_exit
echo "[$E2E_NAME] ok"
