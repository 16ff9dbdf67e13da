#!/usr/bin/env bash
# A sale made from the keyboard alone, on the real window: F1 shows the key list
# and Esc closes it; two scans (the second into the customer search, which must
# not keep the code); Ctrl++ on the chosen line; F6 and F7 for VAT and payment;
# F5 the walk-in customer; F12 confirms with the button out of view; F9 opens
# the order history, under which the sales screen is not reported as showing.
# Every screen on the way has no pressable control without a name.
source "$(dirname "$0")/e2e_lib.sh"
e2e_init keys

e2e_start_services
api_token
e2e_start_app
login
wait_until 60 "the sales screen" ui_has label "المنتجات"
orders_before=$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')
mapfile -t picked < <(api /pos/products | jq -r '[.data[] | select(.stock > 2)][0:2][] | [.sku, .name] | @tsv')
[ "${#picked[@]}" -eq 2 ] || fail "the demo catalogue has fewer than two products in stock"
IFS=$'\t' read -r sku1 name1 <<<"${picked[0]}"
IFS=$'\t' read -r sku2 name2 <<<"${picked[1]}"

press F1
ui_wait 10 label "اختصارات لوحة المفاتيح"
ui_has label "تأكيد الطلب" || fail "the key list does not list F12"
shot key-help
expect_named "the key list"
press Escape
no_help() { ! ui_has label "اختصارات لوحة المفاتيح"; }
wait_until 10 "the key list to close" no_help

press F2
scan "$sku1"
ui_wait 10 label "$name1"
press F3
scan "$sku2"
ui_wait 10 label "$name2"
[ -z "$(ui_text text "أدخل رقم العميل أو الاسم")" ] || fail "the customer search kept the scanned code"
press ctrl+plus
ui_wait 10 label "×2"
press F5 F6 F7
shot keyed-order
expect_named "the order panel"
press F12
ui_wait 30 label "تم إنشاء الطلب بنجاح"
shot confirmed
order_created() { [ "$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')" -eq $((orders_before + 1)) ]; }
wait_until 30 "exactly one new order in the back office" order_created

press F9
wait_until 30 "the order history" ui_has label "رقم الأوردر"
not_covering() { ! ui_has label "المنتجات"; }
wait_until 10 "the sales screen to stop showing under the order history" not_covering
shot orders
expect_named "the order history"
echo PASS
