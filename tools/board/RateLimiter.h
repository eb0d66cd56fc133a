#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rk {

/// How often one client may do one thing: `perMinute` on average, up to `burst` at once.
/// `perMinute` 0 means no limit.
struct RateLimit {
    double perMinute = 0; ///< sustained rate; 0 = unlimited
    double burst = 0; ///< how many may come back to back after a quiet spell (at least 1)
};

/// Token buckets, one per key (a client's address, a player identifier). Its memory is bounded:
/// buckets that have refilled are forgotten (a fresh one is the same), and when more than
/// `maxKeys` keys are being limited at once the fullest half are let go, so a flood of new keys
/// costs memory only up to the bound. Safe to call from many threads (the keys are spread over
/// shards with a lock each).
class RateLimiter {
public:
    /// A limiter applying `limit` to each key, remembering at most about `maxKeys` keys.
    explicit RateLimiter(RateLimit limit, std::size_t maxKeys = 100000);

    /// True when `key` may go ahead at `nowMs` (and counts it); false when it is over its limit.
    bool Allow(const std::string& key, std::int64_t nowMs);
    /// Seconds until `key` may go ahead again (at least 1), for a Retry-After header.
    int RetryAfterSeconds() const;
    /// False when the limit lets everything through.
    bool Limits() const { return limit_.perMinute > 0; }

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t lastMs = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;

    void Prune(Shard& shard, std::int64_t nowMs);

    RateLimit limit_;
    std::size_t maxKeysPerShard_;
    Shard shards_[kShards];
};

} // namespace rk
