#pragma once

struct Pagination {
    int page = 0;
    int total = 0;
    int totalPages = 0;

    bool operator==(const Pagination&) const = default;
};
