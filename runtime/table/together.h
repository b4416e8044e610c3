#pragma once
// Tables opened one after another, with nothing between their openings
// that waits (no box, no event, no other fiber): the openings, and the gets
// and counts after them, read one snapshot of their database instead of a
// read transaction each.

namespace rt {

// While one lives on the running thread, a sound opening leaves its
// snapshot for the next opening, get or count on the same database. Any
// other use of that database, a failure, an opening that writes, a wait,
// and the end of the scope give it back.
class OpeningTogether {
public:
    OpeningTogether();
    ~OpeningTogether();
    OpeningTogether(const OpeningTogether&) = delete;
    OpeningTogether& operator=(const OpeningTogether&) = delete;
};

// The same for the reads of one list's refresh (its record, its page, the
// thumb's ends): while one lives on the running thread, a read through the
// database's own connection leaves its snapshot for the next. Any other use
// of that database, a failed read, a wait, and the end of the scope give it
// back.
class ReadingTogether {
public:
    ReadingTogether();
    ~ReadingTogether();
    ReadingTogether(const ReadingTogether&) = delete;
    ReadingTogether& operator=(const ReadingTogether&) = delete;
};

}  // namespace rt
