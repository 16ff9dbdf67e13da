#pragma once

#include "domain/models/create_order_result.h"

// An order as fetched by id: the same record as a created order.
using OrderDetails = CreateOrderResult;
