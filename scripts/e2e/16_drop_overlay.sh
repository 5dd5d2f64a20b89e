#!/usr/bin/env bash
# A file dragged from another program and held over the canvas: a real XDND drag
# (xdnd_drag.py: its own window pressed with real input, the XdndSelection
# selection, the pointer grab, XdndEnter and XdndPosition) shows the canvas's drop
# overlay, the blue tint and "Drop Photo to Place in Panel", for as long as it is
# held there. The drag then leaves without dropping (its program still owning the
# selection for a while, as file managers do): the overlay goes and the document
# is as it was, nothing to save. A press of the user's own in the window, while
# that program still owns the selection, shows no overlay.
source "$(dirname "$0")/lib.sh"

# Waits until the drag source has printed WORD (it prints each step as it is done).
drag_says() {
  local deadline=$((SECONDS + 20))
  until grep -q "^$1" "$E2E_WORK/drag.out"; do
    kill -0 "$DRAG_PID" 2>/dev/null || e2e_fail "the drag source ended: $(cat "$E2E_WORK/drag.out")"
    [ $SECONDS -lt $deadline ] || e2e_fail "the drag source did not say '$1' in 20 s"
    sleep 0.1
  done
}

e2e_step "start the program"
e2e_start
e2e_wait_value canvas_drop_overlay 0
e2e_wait_value dirty 0
read -r CX CY < <(e2e_center panel_canvas)
CANVAS=$(e2e_settled_line panel_canvas | awk '{ print $3, $4, $5, $6 }')
e2e_move "$CX" "$CY"  # the drag ends with the window taking the pointer here, as it hovers now
e2e_screenshot "$E2E_WORK/before.png"

e2e_step "drag a file over the canvas and hold it there"
XDND_LINGER=8 python3 "$E2E_LIB_DIR/xdnd_drag.py" "$E2E_WIN" "$CX" "$CY" "$E2E_WORK/leave" \
  >"$E2E_WORK/drag.out" 2>&1 &
DRAG_PID=$!
drag_says holding
e2e_wait_value canvas_drop_overlay 1 5
sleep 1.5  # held still: no more XDND messages come, the overlay stays
e2e_wait_value canvas_drop_overlay 1 1
e2e_screenshot "$E2E_WORK/over.png"
e2e_wait_value canvas_drop_overlay 1 1

e2e_step "take the drag away without dropping"
touch "$E2E_WORK/leave"
drag_says left
e2e_wait_value canvas_drop_overlay 0 3  # the drag's program still owns the selection
e2e_screenshot "$E2E_WORK/after.png"

e2e_step "a press of the user's own in the window is no drag, even while that selection lingers"
read -r X0 Y0 _ < <(echo "$CANVAS")
PX=${X0%.*}; PY=${Y0%.*}
e2e_move $((PX + 12)) $((PY + 12))  # the grey around the page: a marquee over nothing
xdotool mousedown 1
for i in 1 2 3 4 5; do
  xdotool mousemove --window "$E2E_WIN" $((PX + 12 + 4 * i)) $((PY + 12 + 2 * i))
  sleep 0.1
  [ "$(e2e_probe_line canvas_drop_overlay | awk '{ print $3 + 0 }')" = 0 ] ||
    { xdotool mouseup 1; e2e_fail "the user's own press showed the drop overlay"; }
done
xdotool mouseup 1
kill -0 "$DRAG_PID" 2>/dev/null || e2e_fail "the drag source ended before the press was tried"
wait "$DRAG_PID" || e2e_fail "the drag source failed: $(cat "$E2E_WORK/drag.out")"

e2e_step "check the canvas pixels and the document"
# shellcheck disable=SC2086
python3 - "$E2E_WORK" $CANVAS <<'PY' || e2e_fail "the overlay was not drawn as it should be"
import struct, sys, zlib
work, x0, y0, x1, y1 = sys.argv[1], *(int(float(v)) for v in sys.argv[2:6])

def pixels(name):
    """The RGB rows of a screenshot.py PNG (no row filters)."""
    data = open(f'{work}/{name}', 'rb').read()
    w, h = struct.unpack('>II', data[16:24])
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        if kind == b'IDAT':
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    return [raw[y * (w * 3 + 1) + 1:(y + 1) * (w * 3 + 1)] for y in range(h)]

def changed(a, b):
    """The share of canvas pixels (every third) that differ."""
    n = diff = 0
    for y in range(y0 + 2, y1 - 2, 3):
        for x in range(x0 + 2, x1 - 2, 3):
            n += 1
            diff += a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]
    return diff / n

before, over, after = pixels('before.png'), pixels('over.png'), pixels('after.png')
tinted, gone = changed(before, over), changed(before, after)
print(f'canvas pixels changed: {tinted:.1%} while held over, {gone:.1%} after the drag left')
assert tinted > 0.95, 'the tint does not cover the canvas'
assert gone < 0.005, 'the canvas did not come back as it was'
# The blue tint pulls every pixel towards #155BD0: blue rises against red.
cy, cx = (y0 + y1) // 2, (x0 + x1) // 2
r0, g0, b0 = before[cy - 150][3 * cx:3 * cx + 3]
r1, g1, b1 = over[cy - 150][3 * cx:3 * cx + 3]
assert b1 - r1 > b0 - r0, 'the canvas is not tinted blue'
PY
e2e_wait_value dirty 0 1
e2e_wait_value undo_depth 0 1

e2e_step "close the window: nothing to save"
e2e_close_and_expect_exit
echo "[$E2E_NAME] ok"
