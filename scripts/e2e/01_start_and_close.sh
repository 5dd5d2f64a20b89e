#!/usr/bin/env bash
# The program starts on a file named on the command line and, with nothing
# changed, ends by itself when its window is closed: status 0, the file
# untouched, nothing left beside it or in the settings folder.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project"
mkdir -p "$E2E_WORK/docs"
FILE="$E2E_WORK/docs/start.vantrel"
e2e_sample "$FILE" 1
before=$(sha256sum "$FILE")

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_value page_count 1
e2e_wait_value dirty 0

e2e_step "close the window"
e2e_close_and_expect_exit

e2e_step "check the files"
[ "$(sha256sum "$FILE")" = "$before" ] || e2e_fail "the file changed"
left=$(e2e_leftovers "$E2E_WORK/docs" start.vantrel)
[ -z "$left" ] || e2e_fail "left beside the file: $left"
[ ! -e "$E2E_SETTINGS/recovery.vantrel" ] || e2e_fail "a recovery file was left"
echo "[$E2E_NAME] ok"
