#pragma once
// The report viewer's work files, through the table layer's text and raw-byte
// drivers. Kept apart from the window code: the table layer's declarations
// and the window model's cannot share a translation unit yet.
#include <string>
#include <vector>

namespace viewer_files {

// Writes the text of the pages, in order, as one text file (replaced when it
// exists). False, with the reason in *error, when it cannot be written.
bool save_as_text(const std::string& file, const std::vector<std::string>& pages, std::string* error);

// Copies a page image byte for byte. False, with the reason, when it fails.
bool copy_page(const std::string& from, const std::string& to, std::string* error);

}  // namespace viewer_files
