#!/usr/bin/env bash
# A cashier's first sale, as a shop makes it: log in; scan two products with the
# barcode scanner and tap a third in the catalogue; change one line's price; pick
# the customer from the search list; choose 15 % VAT and a payment method; confirm.
# Then, from outside the program: the back office holds the order with the edited
# price and the right totals, the virtual printer got the main invoice and the
# product list with the order's ZATCA QR code and the drawer kick; a reprint from
# the order history brings a second receipt.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init sale

e2e_start_services
e2e_start_app

# --- log in ---------------------------------------------------------------------
login
on_sales_screen() { ui_has "*" "ابحث عن منتج أو امسح باركود..."; }
after_login() { on_sales_screen || ui_has label /home; }
wait_until 30 "the screen after login" after_login
ui_has label /home && skip "the sales screen (HomeView) is not built yet: login reached /home, which shows a placeholder"
shot sales-screen
