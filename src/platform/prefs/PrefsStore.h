#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rk {

/// The player's persistent key-value store: one flat name space of text keys, each holding a
/// 32-bit integer, a 32-bit float or a text, kept in one SQLite file.
///
/// Every write is committed to the file before the call returns. A read of an absent key, or of
/// a key holding another type, gives 0, 0.0 or "". A file SQLite finds corrupt is moved aside (a
/// log line names both paths) and the store starts empty. Trouble that passes (a full disk, an
/// I/O error, no file descriptors left, no permission, another program's lock) never moves the
/// file: the values are kept in memory, the trouble is logged once, and they are written out as
/// soon as a later attempt succeeds. No call ever waits for another program's lock.
class PrefsStore {
public:
    /// Opens (creating when needed) the store file at `path`; its folder is created too.
    /// Never fails: a broken file (not a database, malformed, failing its integrity check, or
    /// holding tables of another shape) goes with its journal files into a new folder
    /// "<path>.corrupt-<UTC time>", and a fresh store takes its place; a move cut short by a
    /// crash is finished by the next Open. When the file cannot be opened for another reason it
    /// is left alone: the store keeps this run's values in memory and opens the file on a later
    /// write, or gives up at the end of the run with a logged error.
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
    /// How many values were stored through this store; goes up with every Set call, so a value
    /// read from it stays the stored one while the count stays the same.
    unsigned long Writes() const;

    /// Writes out the values kept after failed writes, at most once a second of real time;
    /// costs nothing when none are kept. The engine calls it every frame.
    void RetryPending();
    /// True while some value is kept in memory only, waiting for the file to take it.
    bool HasPending() const;

    /// What keeps the file from taking writes right now, in the words of the logged line; ""
    /// while there is no such trouble. It starts with the first failed open or write and ends
    /// with the first write (or retry) that gets everything into the file.
    const std::string& Trouble() const;
    /// A count that goes up by one each time a trouble starts and each time it ends (odd while
    /// one lasts); another failure during the same trouble leaves it as it is.
    unsigned TroubleChanges() const;
    /// The TroubleChanges value the player was last told about; kept with the store, so a scene
    /// loaded later does not tell the same news again.
    unsigned TroubleToldChanges() const;
    /// Records that the player has been told about the trouble as of `changes`.
    void SetTroubleToldChanges(unsigned changes);

    /// The file behind the store, as an absolute path ("" for a store in memory).
    const std::string& Path() const;

    /// Every value the store holds, as JSON text (an object of keys, each {"i": integer},
    /// {"f": the float's bits} or {"s": text}); what InMemoryFrom takes back.
    std::string Snapshot() const;
    /// A store in memory holding the values of `snapshot` exactly; nullptr, with `error` saying
    /// what is wrong, when the text is not a snapshot.
    static std::unique_ptr<PrefsStore> InMemoryFrom(std::string_view snapshot, std::string& error);

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace rk
