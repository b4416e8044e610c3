#pragma once
// A file layer for tests that loses power on cue. Installed as SQLite's
// default VFS before the encrypting VFS is first used, it sits under it and
// sees the bytes that reach the files. Every write, truncation, sync and
// delete is an operation, numbered from 1 since start(); at the chosen one
// the power goes: it and every later one fail, and once the connections
// are closed power_loss() leaves the files as a disk would: what each sync
// made durable stays, what was written since is thrown away or torn.
#include <cstdint>
#include <string>
#include <vector>

namespace powerloss {

// What a power loss does to the writes since each file's last sync.
enum class Loss {
    discard,  // all lost
    tear,     // each 512-byte sector kept or lost, new space garbage, the
              // interrupted write cut short
};

enum class OpKind { write, truncate, sync, remove };
struct Op {
    OpKind kind;
    std::string file;         // the path
    std::int64_t offset = 0;  // of a write
};

// Registers the layer as the default VFS over the one that was default.
void install();

// Counts operations from here; `crash_at` 0 never crashes. The files'
// present state counts as durable.
void start(std::int64_t crash_at);
// The operations since start(), in order.
const std::vector<Op>& operations();
bool crashed();
// With every connection closed: the files as the power loss leaves them
// (the WAL index files go, as memory does). Then counting stops.
void power_loss(Loss loss, unsigned seed);
// Stops counting (and crashing) without a power loss.
void stop();

}  // namespace powerloss
