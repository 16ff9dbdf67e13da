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

readonly created_message="تم إنشاء الطلب بنجاح" printed_message="تم إرسال الفاتورة إلى الطابعة"
readonly reprinted_message="تمت طباعة 1 طلب/طلبات بنجاح"

e2e_start_services
api_token
e2e_start_app "$created_message" "$printed_message" "$reprinted_message"

# --- log in ---------------------------------------------------------------------
login
on_sales_screen() { ui_has label "المنتجات"; }
after_login() { on_sales_screen || ui_has label /home; }
wait_until 60 "the screen after login" after_login
ui_has label /home && skip "the sales screen (HomeView) is not built yet: login reached /home, which shows a placeholder"
shot sales-screen
expect_named "the sales screen"

# The three products, in catalogue order, as the back office has them.
catalogue=$(api /pos/products)
mapfile -t picked < <(jq -r '[.data | to_entries[] | select(.value.stock > 1)][0:3][]
  | [.value.id, .value.sku, .value.price, .value.name, .key] | @tsv' <<<"$catalogue")
[ "${#picked[@]}" -eq 3 ] || fail "the demo catalogue has fewer than three products in stock"
IFS=$'\t' read -r id1 sku1 price1 name1 _ <<<"${picked[0]}"
IFS=$'\t' read -r id2 sku2 price2 name2 _ <<<"${picked[1]}"
IFS=$'\t' read -r id3 _ price3 name3 place3 <<<"${picked[2]}"
edited_price=$(jq -n "($price1 - 1.5) | . * 100 | round / 100")
orders_before=$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')

# --- two products scanned, a third tapped -----------------------------------------
scan "$sku1"
ui_wait 10 label "$name1"
scan "$sku2"
ui_wait 10 label "$name2"
shot scanned-two
# The grid paints its cards itself: the card's add button is computed from the
# grid's place under the title "المنتجات", four columns from the right (a 1280 px
# window with the sidebar hidden), 20 px between columns and 16 between rows, cards
# 0.8 times as wide as high in a 4 px margin, and the 48 px button in the card's
# bottom left corner, 10 px in.
read -r gx gy gw gh < <(ui_grid_viewport) || fail "no product grid under \"المنتجات\""
card_w=$(((gw - 8 - 3 * 20) / 4))
card_h=$(jq -n "$card_w / 0.8 | round")
card_x=$((gx + gw - 4 - (place3 % 4) * (card_w + 20) - card_w))
card_y=$((gy + 4 + (place3 / 4) * (card_h + 16)))
[ $((card_y + card_h)) -le $((gy + gh)) ] || fail "the card of \"$name3\" is not in view"
click_at $((card_x + 34)) $((card_y + card_h - 34))
ui_wait 10 label "$name3"
shot tapped-third

# --- a line's price edited ----------------------------------------------------------
ui_click label "$name1"
ui_wait 10 "push button" "حفظ التعديل"
ui_click text "سعر الوحدة"
press ctrl+a
type_text "$edited_price"
shot edit-price
ui_click "push button" "حفظ التعديل"
no_dialog() { ! ui_has "push button" "حفظ التعديل"; }
wait_until 10 "the edit dialog to close" no_dialog

# --- the customer, from the search list ---------------------------------------------
client_json=$(api '/pos/clients?page=1&limit=50' | jq -c '[.data[] | select(.isDefault | not) | select(.name | test("^[A-Za-z ]+$"))][0]')
client_name=$(jq -r .name <<<"$client_json")
client_phone=$(jq -r .phone <<<"$client_json")
[ -n "$client_name" ] && [ "$client_name" != null ] || fail "the demo back office has no client with a Latin name"
ui_click text "أدخل رقم العميل أو الاسم"
type_text "$client_name"
# The list comes after the search's pauses; Down and Return take its first entry
# (the list hangs outside the window's accessibility tree).
chosen() { [[ "$(ui_text text "أدخل رقم العميل أو الاسم")" == "$client_name - $client_phone" ]]; }
choose_first() { press Down Return; chosen; }
sleep 1.5
shot customer-search
wait_until 15 "\"$client_name - $client_phone\" in the customer field" choose_first

# --- VAT 15 % and the payment method ------------------------------------------------
# The shop lists the standard rate first, so the sale starts at 15 %: the panel's
# total is the three lines, the edited price included, plus 15 % VAT before any choice.
[ "$(jq '.vats[0].percentage' <<<"$E2E_LOGIN")" = 15 ] || fail "the shop's first VAT option is not 15 %"
vat_title=$(jq -r '.vats[] | select(.percentage == 15) | .title' <<<"$E2E_LOGIN")
total=$(printf '%.2f' "$(jq -n "($edited_price + $price2 + $price3) as \$s | \$s + (\$s * 0.15 * 100 | round / 100)")")
wait_until 15 "the order panel to start at 15 % VAT (total $total)" ui_has label "$total"
# Not the first method, which is chosen from the start.
payment_json=$(api /pos/payment-methods | jq -c '.data[] | select(.code == "card")')
payment_name=$(jq -r .name <<<"$payment_json")
ui_click label "$vat_title"
ui_click label "$payment_name"
shot order-ready
expect_named "the order panel, filled"
ui_expect label "$total" "the order panel does not show the total $total"

# --- confirm ------------------------------------------------------------------------
confirm_enabled() { [[ "$(ui_states "push button" "تأكيد الطلب")" == *enabled* ]]; }
wait_until 10 "the confirm button to be enabled" confirm_enabled
message_mark
ui_click "push button" "تأكيد الطلب"
ui_wait_message 30 "$created_message"
ui_wait_message 60 "$printed_message"
shot printed
orders_after=$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')
[ "$orders_after" -eq $((orders_before + 1)) ] ||
  fail "the back office holds $((orders_after - orders_before)) new orders after one confirmed sale, not one"

# --- the order in the back office ---------------------------------------------------
order_id=$(api '/pos/orders?page=1&limit=1' | jq -r '.data[0].id')
order=$(api "/pos/orders/$order_id" | jq -c .data)
echo "$order" | jq . >"$E2E_ARTIFACTS/order.json"
order_number=$(jq -r .orderNumber <<<"$order")
echo "order $order_number (id $order_id)"
check_order() {
  jq -e --argjson id1 "$id1" --argjson id2 "$id2" --argjson id3 "$id3" \
    --argjson price1 "$edited_price" --argjson price2 "$price2" --argjson price3 "$price3" \
    --arg client "$client_name" --arg phone "$client_phone" --argjson payment "$(jq .id <<<"$payment_json")" '
    def near($a; $b): (($a - $b) | fabs) < 0.005;
    def round2: . * 100 | round / 100;
    ([.items[] | {productId, quantity}] == [{productId: $id1, quantity: 1}, {productId: $id2, quantity: 1},
                                          {productId: $id3, quantity: 1}]) as $lines
    | ([.items[] | .unitPrice] | near(.[0]; $price1) and near(.[1]; $price2) and near(.[2]; $price3)) as $prices
    | ($price1 + $price2 + $price3) as $subtotal
    | ($subtotal * 0.15 | round2) as $vat
    | if ($lines | not) then "lines: \(.items | map({productId, quantity}))"
      elif ($prices | not) then "unit prices: \(.items | map(.unitPrice))"
      elif (near(.totalAmount; $subtotal) | not) then "subtotal \(.totalAmount), expected \($subtotal)"
      elif (near(.totalTaxAmount; $vat) | not) then "VAT \(.totalTaxAmount), expected \($vat)"
      elif (near(.totalWithTax; $subtotal + $vat) | not) then "total \(.totalWithTax), expected \($subtotal + $vat)"
      elif .erpClient.name != $client or .erpClient.phone != $phone then "client \(.erpClient)"
      elif [.payments[].paymentTypeId] != [$payment] then "payments \(.payments)"
      else true end' <<<"$order"
}
verdict=$(check_order) || true
[ "$verdict" = true ] || fail "the back office's order differs: $verdict"

# --- the receipts at the virtual printer ----------------------------------------------
# One job with both receipts (print mode both), then a drawer kick on pin 2 and one
# on pin 5, each on a connection of its own.
wait_until 60 "the receipts and both drawer kicks at the virtual printer" printed_since 1
receipt=$(printer_job "$(receipt_jobs_since 1 | head -n 1)")

check_receipt "$receipt"
echo "receipt of $order_number: $receipt"

# --- a reprint from the order history -------------------------------------------------
jobs_before=$(printer_jobs)
ui_click "push button" "إظهار الشريط الجانبي"
ui_click "push button" "الطلبات السابقة"
on_orders_screen() { ui_has label "رقم الأوردر" || ui_has label /orders; }
wait_until 30 "the order history" on_orders_screen
ui_has label /orders && skip "the orders screen (OrdersView) is not built yet: /orders shows a placeholder"
ui_wait 30 "*" "$order_id"
shot orders-screen
expect_named "the order history"
ui_has label "المنتجات" && fail "the sales screen is reported as showing under the order history"
at=$(ui_find_near "*" "$order_id" "push button") || fail "no selection marker in the row of order $order_id"
# shellcheck disable=SC2086
click_at $at
message_mark
ui_click "push button" "طباعة"
ui_wait_message 60 "$reprinted_message"
shot reprinted
wait_until 60 "the reprint at the virtual printer" printed_since $((jobs_before + 1))
check_receipt "$(printer_job "$(receipt_jobs_since $((jobs_before + 1)) | head -n 1)")"
echo PASS
