/*
 * Decides call by call whether a key may go ahead, by topping up its token bucket for the time
 * gone by and then spending one token. No timer runs: a bucket's level is worked out when the key
 * is next seen or when its shard is pruned. Pruning relies on the shard lock that Allow already
 * holds.
 */
#include "board/RateLimiter.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace rk {

RateLimiter::RateLimiter(RateLimit limit, std::size_t maxKeys)
    : limit_(limit), maxKeysPerShard_(std::max<std::size_t>(1, maxKeys / kShards)) {
    // A burst below 1 would cap a bucket short of the whole token Allow asks for, so its key could
    // never pass.
    limit_.burst = std::max(1.0, limit_.burst);
}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    if (!Limits()) return true;
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    auto [it, added] = shard.buckets.try_emplace(key, Bucket{limit_.burst, nowMs});
    Bucket& b = it->second;
    if (!added) {
        // At 30 a minute, 4000 ms bring back 2 tokens.
        const double refill = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.lastMs)) * limit_.perMinute / 60000.0;
        b.tokens = std::min(limit_.burst, b.tokens + refill);
        b.lastMs = nowMs;
    }
    // The answer is settled before Prune runs, since Prune may erase this very bucket and leave b
    // dangling.
    const bool allowed = b.tokens >= 1.0;
    if (allowed) b.tokens -= 1.0;
    if (added && shard.buckets.size() > maxKeysPerShard_) Prune(shard, nowMs);
    return allowed;
}

int RateLimiter::RetryAfterSeconds() const {
    if (!Limits()) return 1;
    // The time one token takes, rounded up: 7 a minute gives 8.57 + 0.999, cut to 9 seconds.
    return std::max(1, static_cast<int>(60.0 / limit_.perMinute + 0.999));
}

void RateLimiter::Prune(Shard& shard, std::int64_t nowMs) {
    auto level = [&](const Bucket& b) {
        const double refill = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.lastMs)) * limit_.perMinute / 60000.0;
        return std::min(limit_.burst, b.tokens + refill);
    };
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
        if (level(it->second) >= limit_.burst) it = shard.buckets.erase(it);
        else ++it;
    }
    if (shard.buckets.size() <= maxKeysPerShard_ / 2) return;
    // Still crowded: keep the emptiest half, the keys that are spending fastest.
    std::vector<double> levels;
    levels.reserve(shard.buckets.size());
    for (const auto& [key, b] : shard.buckets) levels.push_back(level(b));
    auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
    std::nth_element(levels.begin(), middle, levels.end());
    const double cut = *middle;
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
        if (level(it->second) >= cut) it = shard.buckets.erase(it);
        else ++it;
    }
}

} // namespace rk
