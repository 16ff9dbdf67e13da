#pragma once

struct PosLogoutRequest {
    int id = 0; // the stored user id

    bool operator==(const PosLogoutRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const PosLogoutRequest& r, F&& member)
{
    member("id", r.id);
}
