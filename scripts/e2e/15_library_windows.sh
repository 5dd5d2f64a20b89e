#!/usr/bin/env bash
# The three page-filling windows with real clicks: the Template Chooser's
# "+ Page" on Four-Panel Grid adds a page, the Asset Library's "Badge #2" lands
# on it as a 76 x 76 sticker, and the Script to Comic window's sample script is
# appended as one more page. Ctrl+S then saves, and the file holds all three.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
FILE="$DOCS/library.vantrel"
e2e_sample "$FILE" 1

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'

e2e_step "open the Template Chooser and add a Four-Panel Grid page"
e2e_click topbar_templates
e2e_click template_add_page_3
e2e_wait_title ' \*$'

e2e_step "open the Asset Library and insert Badge #2"
e2e_click topbar_assets
e2e_click "asset_vector/badge_2"

e2e_step "open Script to Comic, load the sample and append its pages"
e2e_click topbar_script
e2e_click script_load_sample
e2e_click script_append

e2e_step "save with Ctrl+S"
e2e_key ctrl+s
e2e_wait_title '^Vantrel — E2E Comic$'

e2e_step "check the file through the core"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the file does not hold the new pages and the badge"
import json, sys
doc = json.load(open(sys.argv[1]))
pages = doc['pages']
assert len(pages) == 3, '%d pages' % len(pages)
grid = pages[1]['elements']
assert sum(e['kind'] == 'panel' for e in grid) == 4, 'the added page is not the four-panel grid'
badge = grid[-1]
assert badge['kind'] == 'sticker' and badge.get('assetIdentifier') == 'vector/badge_2', badge
size = badge['frame']['size']
w, h = (size['width'], size['height']) if isinstance(size, dict) else size
assert (w, h) == (76, 76), (w, h)
texts = [e.get('text', '') for e in pages[2]['elements']]
assert 'ROOFTOP EXPRESS' in texts, texts
PY
e2e_close_window
e2e_wait_exit 15
echo "[$E2E_NAME] ok"
