/*
 * Picks the PostgreSQL or SQLite back end by the location's prefix, after filling in a missing
 * clock and pool size so that neither has to handle their absence, and supplies the helpers that
 * draw identifiers and turn a query's take and period into bounds.
 */
#include "board/BoardStore.h"

#include "board/PostgresBoardStore.h"
#include "board/SqliteBoardStore.h"

#include <chrono>
#include <climits>
#include <random>

namespace rk {

std::unique_ptr<BoardStore> BoardStore::Open(const std::string& location, std::string& error, Clock clock, int connections) {
    if (!clock) clock = SystemNowMs;
    if (connections <= 0) connections = 8;
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        return PostgresBoardStore::Open(location, error, std::move(clock), connections);
    }
    return SqliteBoardStore::Open(location, error, std::move(clock), connections);
}

std::string BoardStore::NewUserGuid() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string guid;
    guid.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) guid.push_back(kHex[bits & 0xF]);
    }
    return guid;
}

std::int64_t BoardStore::SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t BoardStore::EffectiveTake(const BoardQuery& query) {
    return query.take <= 0 || query.take > kMaxEntriesPerAnswer ? kMaxEntriesPerAnswer : query.take;
}

std::int64_t BoardStore::PeriodStart(const BoardQuery& query, std::int64_t nowMs) {
    // The cast comes before the multiplication because 597 hours in milliseconds already exceed 32
    // bits. Without a period the bound is the smallest value, so a date_ms >= bound test admits
    // every date.
    return query.periodHours > 0 ? nowMs - static_cast<std::int64_t>(query.periodHours) * 3600 * 1000 : INT64_MIN;
}

} // namespace rk
