#pragma once

struct GetCategoriesInput {
    int page = 0;
    int limit = 0;

    bool operator==(const GetCategoriesInput&) const = default;
};
