#pragma once
// Which limit an OpenRouter-shaped 402 ran into: one request costing more than the credit
// holds at once (with or without a longest answer the user can lower), the balance, the
// key's own limit, or credit held by requests in flight. A plain value; any thread.

namespace pm {

struct CreditLimit {
    enum class Kind { request, balance, key, inFlight };

    Kind kind = Kind::balance;
    bool answer = false; // request only: the request set a longest answer the user can lower

    static CreditLimit request(bool answer) { return {Kind::request, answer}; }
    static CreditLimit balance() { return {Kind::balance, false}; }
    static CreditLimit key() { return {Kind::key, false}; }
    static CreditLimit inFlight() { return {Kind::inFlight, false}; }

    bool operator==(const CreditLimit&) const = default;
};

} // namespace pm
