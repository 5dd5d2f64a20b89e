#!/usr/bin/env bash
# A session that dies keeps its work: the program starts on a file while a
# draft of an earlier session waits (it is moved aside and offered), an edit is
# autosaved all the same, and the program is killed. The next start, with no
# file, offers that session's work. "Restore Draft" over unsaved changes asks
# first; Cancel keeps the project, its changes and the offer; Don't Save then
# restores the draft.
source "$(dirname "$0")/lib.sh"

ASIDE="$E2E_SETTINGS/recovery-undecided.vantrel"
RECOVERY="$E2E_SETTINGS/recovery.vantrel"

# Pages and elements per page of a project file, as "P:E,E,...".
shape_of() {
  e2e_dump "$1" | python3 -c '
import json, sys
doc = json.load(sys.stdin)
print("%d:%s" % (len(doc["pages"]), ",".join(str(len(p["elements"])) for p in doc["pages"])))'
}

duplicate_first_layer() {
  e2e_click inspector_layers
  e2e_click inspector_layer_1
  e2e_key ctrl+d
  e2e_wait_value dirty 1
}

e2e_step "leave an earlier session's draft and write a project to start on"
mkdir -p "$E2E_SETTINGS" "$E2E_WORK/docs"
e2e_sample "$RECOVERY" 2 "Draft Comic"
FILE="$E2E_WORK/docs/start.vantrel"
e2e_sample "$FILE" 1
before=$(sha256sum "$FILE")

e2e_step "start on the file: the draft is moved aside and offered"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'
e2e_wait_probe banner_restore
[ ! -e "$RECOVERY" ] || e2e_fail "the draft was not moved out of the autosave's way"
[ "$(shape_of "$ASIDE")" = "2:1,1" ] || e2e_fail "the set-aside file is not the earlier draft"

e2e_step "edit: duplicate the panel"
duplicate_first_layer
e2e_wait_value element_count 2

e2e_step "wait for the autosave to appear, the banner still up"
deadline=$((SECONDS + 40))
until [ -f "$RECOVERY" ]; do
  e2e_alive || e2e_fail "the program ended while waiting for the autosave"
  [ $SECONDS -lt $deadline ] || e2e_fail "no autosave within 40 s of an edit"
  sleep 0.2
done
[ "$(shape_of "$RECOVERY")" = "1:2" ] || e2e_fail "the autosave does not hold the edit: $(shape_of "$RECOVERY")"
[ -n "$(e2e_probe_line banner_restore)" ] || e2e_fail "the banner went away"

e2e_step "kill -9 the program"
kill -9 "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""
E2E_WIN=""
rm -f "$E2E_PROBE"

e2e_step "start with no file: the banner offers the killed session's work"
e2e_start
e2e_wait_title '^Vantrel — Rooftop Express$'
e2e_wait_probe banner_restore
[ ! -e "$RECOVERY" ] || e2e_fail "the killed session's autosave was not moved aside"
[ "$(shape_of "$ASIDE")" = "1:2" ] || e2e_fail "the offered draft is not the killed session's work: $(shape_of "$ASIDE")"
offered=$(sha256sum "$ASIDE")

e2e_step "make unsaved changes"
duplicate_first_layer
elements=$(e2e_value element_count)

e2e_step "Restore Draft asks first; Cancel keeps everything"
e2e_click banner_restore
e2e_wait_value prompt_open 1
e2e_click prompt_cancel
e2e_wait_value prompt_open 0
e2e_wait_title '^Vantrel — Rooftop Express \*$'
e2e_wait_value dirty 1
e2e_wait_value element_count "$elements"
e2e_wait_value undo_depth 1
e2e_wait_probe banner_restore
[ "$(sha256sum "$ASIDE")" = "$offered" ] || e2e_fail "Cancel changed the offered draft"

e2e_step "Restore Draft again, Don't Save: the draft is the project"
e2e_click banner_restore
e2e_wait_value prompt_open 1
e2e_click prompt_dont_save
e2e_wait_title '^Vantrel — E2E Comic \*$'
e2e_wait_value page_count 1
e2e_wait_value element_count 2
e2e_wait_gone banner_restore

e2e_step "close with Don't Save: no draft is left"
e2e_close_window
e2e_wait_value prompt_open 1
e2e_click prompt_dont_save
e2e_wait_exit 15
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
left=$(e2e_leftovers "$E2E_SETTINGS" prefs.json)
[ -z "$left" ] || e2e_fail "left in the settings folder: $left"
[ "$(sha256sum "$FILE")" = "$before" ] || e2e_fail "the start file changed"
echo "[$E2E_NAME] ok"
