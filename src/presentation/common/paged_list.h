#pragma once

#include "domain/models/pagination.h"

#include <QString>

#include <optional>

// Folds one fetched page into a list holder's loaded state. A later page keeps
// what the screen shows besides the rows (selection, one-shot messages are
// cleared); page 1, or no loaded state yet, starts afresh.
template <typename Loaded, typename Rows>
Loaded withFetchedPage(const Loaded* current, int page, Rows Loaded::*rows, Rows fetched,
                       std::optional<Pagination> pagination, std::optional<QString> search)
{
    Loaded next = current && page > 1 ? *current : Loaded{};
    next.*rows = std::move(fetched);
    next.pagination = std::move(pagination);
    next.searchQuery = std::move(search);
    next.isLoadingMore = false;
    next.errorMessage.reset();
    return next;
}
