#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rk {

/// The player's persistent key-value store: one flat name space of text keys, each holding a
/// 32-bit integer, a 32-bit float or a text, kept in one SQLite file.
///
/// Every write is committed to the file before the call returns. A read of an absent key, or of
/// a key holding another type, gives 0, 0.0 or "". A file that cannot be opened or is corrupt is
/// moved aside (a log line names both paths) and the store starts empty.
class PrefsStore {
public:
    /// Opens (creating when needed) the store file at `path`; its folder is created too.
    /// Never fails: a broken file (not a database, failing its integrity check, or holding
    /// tables of another shape) is renamed to "<path>.corrupt-<UTC time>", its journal files
    /// with it, and a fresh store takes its place. When even that cannot be done, or another
    /// program holds the file locked, the file is left alone and the store lives in memory for
    /// this run, with a logged error.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    /// A store that lives in memory only (tools and tests that need no file).
    static std::unique_ptr<PrefsStore> InMemory();
    /// Closes the file.
    ~PrefsStore();

    /// Stores `value` under `key` (replacing a value of any type), committed to the file on return.
    /// Should the write fail, the error is logged and the value is kept for this run's reads and
    /// written again with the next write.
    void SetInt(std::string_view key, int value);
    /// As SetInt, for a float (kept exactly; infinities too, and a NaN reads back as NaN).
    void SetFloat(std::string_view key, float value);
    /// As SetInt, for a text (kept byte for byte).
    void SetString(std::string_view key, std::string_view value);

    /// The integer under `key`; 0 when absent or holding another type.
    int GetInt(std::string_view key) const;
    /// The float under `key`; 0.0 when absent or holding another type.
    float GetFloat(std::string_view key) const;
    /// The text under `key`; "" when absent or holding another type.
    std::string GetString(std::string_view key) const;
    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    /// The file behind the store, as an absolute path ("" for a store in memory).
    const std::string& Path() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace rk
