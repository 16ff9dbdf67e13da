#pragma once

struct PosLogoutRequest {
    int id = 0; // the stored user id

    bool operator==(const PosLogoutRequest&) const = default;
};
