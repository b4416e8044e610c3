#pragma once
// Tables opened one after another, with nothing between their openings
// that waits (no box, no event, no other fiber): the openings read one
// snapshot of their database instead of a read transaction each.

namespace rt {

// While one lives on the running thread, a sound opening leaves its
// snapshot for the next opening on the same database. Any other use of
// that database, an opening that fails or writes, a wait, and the end of
// the scope give it back.
class OpeningTogether {
public:
    OpeningTogether();
    ~OpeningTogether();
    OpeningTogether(const OpeningTogether&) = delete;
    OpeningTogether& operator=(const OpeningTogether&) = delete;
};

}  // namespace rt
