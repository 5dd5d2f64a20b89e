#!/usr/bin/env bash
# The draft of a session that ended without saving: start-up moves it aside
# and the banner offers it even when a file is named on the command line;
# "Restore Draft" (nothing unsaved, so nothing to ask) makes it unsaved work
# without a path; closing with "Don't Save" then deletes the draft, so it does
# not come back at the next start.
source "$(dirname "$0")/lib.sh"

e2e_step "leave a draft in the settings folder and write a project to start on"
mkdir -p "$E2E_SETTINGS" "$E2E_WORK/docs"
e2e_sample "$E2E_SETTINGS/recovery.vantrel" 2 "Draft Comic"
FILE="$E2E_WORK/docs/start.vantrel"
e2e_sample "$FILE" 1
before=$(sha256sum "$FILE")

e2e_step "start: the draft is moved aside and the banner offers it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_probe banner_restore
[ ! -e "$E2E_SETTINGS/recovery.vantrel" ] || e2e_fail "the draft was not moved out of the autosave's way"
[ -f "$E2E_SETTINGS/recovery-undecided.vantrel" ] || e2e_fail "the draft is not set aside"

e2e_step "click Restore Draft"
e2e_click banner_restore
e2e_wait_title '^Vantrel — Draft Comic \*$'
e2e_wait_value page_count 2
e2e_wait_value prompt_open 0
[ -f "$E2E_SETTINGS/recovery-undecided.vantrel" ] || e2e_fail "restoring deleted the draft"

e2e_step "close the window and click Don't Save"
e2e_close_window
e2e_wait_value prompt_open 1
e2e_click prompt_dont_save
e2e_wait_exit 15
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"

e2e_step "check the files"
[ ! -e "$E2E_SETTINGS/recovery.vantrel" ] || e2e_fail "a recovery file is still there"
[ ! -e "$E2E_SETTINGS/recovery-undecided.vantrel" ] || e2e_fail "the discarded draft is still there"
[ "$(sha256sum "$FILE")" = "$before" ] || e2e_fail "the start file changed"
echo "[$E2E_NAME] ok"
