#pragma once

#include "data/network/failture.h"
#include "domain/models/pagination.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// Fixtures for the paged lists (clients, order history): their use cases
// answer `{rows, pagination}` results, their holders publish a loaded page.

// `state` after `change`: an expected state reads as "page 1, but adding".
template <typename State, typename Change> State with(State state, const Change& change)
{
    change(state);
    return state;
}

// A list use case (a FakeUsecase) that answers the same rows to every request.
template <typename Fake, typename Rows>
void answerRows(Fake& fake, Rows rows, std::optional<Pagination> pagination)
{
    using Output = typename Fake::OutputType;
    fake.answer = [rows = std::move(rows), pagination](const auto&) {
        return Result<Output>(Output{rows, pagination});
    };
}

// Page `n` as `page(n)` builds it, for whichever page is asked.
template <typename Fake> void answerPages(Fake& fake, std::function<typename Fake::OutputType(int)> page)
{
    using Output = typename Fake::OutputType;
    fake.answer = [page = std::move(page)](const auto& input) { return Result<Output>(page(input.page)); };
}

template <typename Fake> void answerFailure(Fake& fake, Failture failure)
{
    using Output = typename Fake::OutputType;
    fake.answer = [failure = std::move(failure)](const auto&) {
        return Result<Output>(std::unexpected(failure));
    };
}

// Like a broken layer below: the call throws std::runtime_error(what).
template <typename Fake> void answerThrowing(Fake& fake, const char* what)
{
    fake.answer = [what](const auto&) -> Result<typename Fake::OutputType> {
        throw std::runtime_error(what);
    };
}

// The state a holder publishes for `page` (rows and paging as answered) with
// `search`: `Loaded` names its rows `rows` (ClientsLoaded::clients, ...).
template <typename Loaded, typename Rows, typename ListResult>
Loaded loadedFrom(Rows Loaded::*rows, const ListResult& page, std::optional<QString> search = std::nullopt)
{
    const auto& [pageRows, pagination] = page;
    Loaded state;
    state.*rows = pageRows;
    state.pagination = pagination;
    state.searchQuery = std::move(search);
    return state;
}
