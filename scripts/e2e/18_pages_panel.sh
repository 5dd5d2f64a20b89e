#!/usr/bin/env bash
# The pages panel with real clicks: a card's label changes the page, "Dup"
# duplicates that page, "↑" moves the copy up, Ctrl+S saves. The saved file
# holds the pages in the new order (plain page names renumbered by position,
# the copy's name kept) and the copy is a page of its own.
source "$(dirname "$0")/lib.sh"

e2e_step "write a three-page project"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
FILE="$DOCS/pages.vantrel"
e2e_sample "$FILE" 3
e2e_dump "$FILE" >"$E2E_WORK/before.json"

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_value page_count 3
e2e_wait_value pages.thumbnails_outdated 0

e2e_step "click the second card's label"
e2e_click pages.label.2
e2e_wait_value current_page 1
e2e_wait_value dirty 0

e2e_step "duplicate the second page"
e2e_click pages.dup.2
e2e_wait_value page_count 4
e2e_wait_value current_page 2

e2e_step "move the copy up"
e2e_click pages.up.3
e2e_wait_value current_page 1
e2e_wait_value undo_depth 2

e2e_save_in_place
e2e_wait_value pages.thumbnails_outdated 0

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the page order in the saved file"
e2e_dump "$FILE" >"$E2E_WORK/after.json"
python3 - "$E2E_WORK/before.json" "$E2E_WORK/after.json" <<'PY' || e2e_fail "the saved pages are not in the new order"
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
b, a = before['pages'], after['pages']
names = [p['name'] for p in a]
assert names == ['Page 1', 'Page 2 Copy', 'Page 3', 'Page 4'], names
ids = [p['id'] for p in a]
assert ids[0] == b[0]['id'] and ids[2] == b[1]['id'] and ids[3] == b[2]['id'], 'pages out of order'
assert ids[1] not in [p['id'] for p in b], 'the copy kept its page id'
assert a[1]['elements'][0]['id'] != b[1]['elements'][0]['id'], 'the copy kept its element ids'
assert a[1]['elements'][0]['frame'] == b[1]['elements'][0]['frame'], 'the copy is not of the second page'
PY
left=$(e2e_leftovers "$DOCS" pages.vantrel)
[ -z "$left" ] || e2e_fail "left in the folder: $left"
echo "[$E2E_NAME] ok"
