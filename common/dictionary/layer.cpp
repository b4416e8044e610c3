/*
 * Finds the running thread's record buffers through rt::table and copies one over another once
 * their field signatures match.
 */
#include "common/dictionary/layer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/table/table.h"

namespace dict {

void* current_record(const rt::TableDecl& t) { return rt::table(t).record(); }

void copy_whole(const rt::TableDecl& to, const rt::TableDecl& from) {
    if (to.field_signature() != from.field_signature()) {
        std::fprintf(stderr, "copy_whole: %.*s and %.*s differ in layout\n", static_cast<int>(to.label().size()),
                     to.label().data(), static_cast<int>(from.label().size()), from.label().data());
        std::abort();
    }
    // The count comes from `to` alone and relies on the check above to hold for `from`.
    std::memcpy(rt::table(to).record(), rt::table(from).record(), static_cast<std::size_t>(to.buffer_length()));
}

} // namespace dict
