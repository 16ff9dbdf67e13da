#pragma once

struct PosLogoutInput {
    int id = 0; // the user id

    bool operator==(const PosLogoutInput&) const = default;
};
