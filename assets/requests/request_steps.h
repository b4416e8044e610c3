#pragma once
// Steps on the open resource request in FILERQST's buffer that the request
// form and the purchase step share.
#include <cstdint>
#include <optional>

#include "common/dictionary/decl.h"

namespace requests {

// The request number after 999,999 is 1 again; numbers an open or archived
// request still holds are stepped over.
inline constexpr std::int32_t kLastRequestNumber = 999'999;
std::optional<std::int32_t> next_request_number();

// The sum of the totals of the request's hardware and software lines
// (read through their request-number keys).
double requested_total(std::int32_t request);

// The request copied into the archive (closed today, its days open counted)
// and, when `stored`, its open row deleted; inside the caller's write
// transaction. Answers the table error (0 done). The request's buffer is
// left as it was.
int archive_request(bool stored);

// A failed write of an outcome, after its roll-back: warning 24 naming the
// repeated key, else warning 14 with the error.
void report_write_failure(const rt::TableDecl& table, int error, int key);

}  // namespace requests
