#!/usr/bin/env bash
# Open and Save As through the real GTK file dialogs: the program starts with
# no file, Ctrl+O opens a copy of a small project (its path typed into the
# dialog), Ctrl+Shift+S saves it under a new name, and closing the window ends
# the program by itself. The new file is the same document (saving only
# touches its modification time), and nothing temporary or recovered is left.
source "$(dirname "$0")/lib.sh"

e2e_step "write a two-page project"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
SOURCE="$DOCS/small.vantrel"
NEW="$DOCS/saved as.vantrel"
e2e_sample "$SOURCE" 2
before=$(sha256sum "$SOURCE")

e2e_step "start with no file"
e2e_start
e2e_wait_title '^Vantrel — Rooftop Express$'

e2e_step "Ctrl+O and type the path into the open dialog"
e2e_key ctrl+o
e2e_focus_window 'Open' >/dev/null
e2e_key ctrl+l
e2e_type "$SOURCE"
e2e_key Return
e2e_wait_title '^Vantrel — E2E Comic$' 20
e2e_wait_value page_count 2
e2e_wait_value dirty 0

e2e_step "Ctrl+Shift+S and type the new name into the save dialog"
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || true
e2e_key ctrl+shift+s
e2e_focus_window 'Save' >/dev/null
e2e_key ctrl+a
e2e_type "$NEW"
e2e_key Return
deadline=$((SECONDS + 20))
until [ -f "$NEW" ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "no file at '$NEW' after 20 s"
  e2e_alive || e2e_fail "the program ended while saving"
  sleep 0.2
done
e2e_wait_value dirty 0

e2e_step "close the window"
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || true
e2e_close_and_expect_exit

e2e_step "check the saved file through the core"
e2e_dump "$SOURCE" >"$E2E_WORK/source.json"
e2e_dump "$NEW" >"$E2E_WORK/new.json"
python3 - "$E2E_WORK/source.json" "$E2E_WORK/new.json" <<'PY' || e2e_fail "the saved document differs"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
for doc in (a, b):
    doc.pop('modifiedAt', None)
if a != b:
    print('source:', json.dumps(a)[:400]); print('saved: ', json.dumps(b)[:400]); sys.exit(1)
assert [p['name'] for p in b['pages']] == ['Page 1', 'Page 2'], b['pages']
PY
[ "$(sha256sum "$SOURCE")" = "$before" ] || e2e_fail "the opened file was changed"
left=$(e2e_leftovers "$DOCS" small.vantrel "saved as.vantrel")
[ -z "$left" ] || e2e_fail "left in the folder: $left"
[ ! -e "$E2E_SETTINGS/recovery.vantrel" ] || e2e_fail "a recovery file was left"
grep -qF "saved as.vantrel" "$E2E_SETTINGS/prefs.json" || e2e_fail "the new file is not among the recent files"
echo "[$E2E_NAME] ok"
