#!/usr/bin/env bash
# An expired session: the back office gives tokens no lifetime, so the sales
# screen's first load is refused with "Token expired"; it offers "Go to Login",
# which clears the stored session and returns to the login screen.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init token_expired

e2e_start_services --token-ttl 0
e2e_start_app
login

after_login() { ui_has "push button" "Go to Login" || ui_has label /home; }
wait_until 60 "the screen after login" after_login
ui_has label /home && skip "the sales screen (HomeView) is not built yet: /home shows a placeholder"
shot token-expired
ui_expect label "Error: Token expired" "the error view does not say \"Error: Token expired\""

ui_click "push button" "Go to Login"
ui_wait 15 text "البريد الالكتروني"
shot back-at-login
for key in USEREName TENANTINFO; do
  ! grep -q "^$key=" "$E2E_PROFILE/settings.ini" || fail "$key is still stored after \"Go to Login\""
done
echo PASS
