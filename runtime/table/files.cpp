// The small file drivers: comma-separated (RFC 4180), plain text lines and
// raw bytes. Text is written in UTF-8 and read back into the code page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/table/impl.h"
#include "runtime/values/codepage.h"
#include "runtime/values/fixed.h"

namespace rt::detail {

namespace {

std::string path_of(const Table::Impl& t) { return t.name.empty() ? std::string(t.decl.label()) : t.name; }

bool require(Table::Impl& t) {
    if (t.file && t.file->f) return true;
    set_error(code::driver, "Table is not open", t.error_name());
    return false;
}

void io_error(Table::Impl& t, const char* what) {
    set_error(code::driver, std::string(what) + ": " + std::strerror(errno), t.error_name(), errno);
}

std::string to_text(std::string_view cp) { return rt::to_utf8(cp); }
std::string from_text(std::string_view utf8) {
    auto v = rt::from_utf8(utf8);
    return v ? *v : std::string(utf8);
}

// One record of a comma-separated file; false at the end of the file.
bool read_csv_record(std::FILE* f, std::vector<std::string>& fields) {
    fields.assign(1, {});
    int c = std::fgetc(f);
    if (c == EOF) return false;
    bool quoted = false, any = false;
    for (; c != EOF; c = std::fgetc(f)) {
        any = true;
        char ch = static_cast<char>(c);
        if (quoted) {
            if (ch == '"') {
                int n = std::fgetc(f);
                if (n == '"') fields.back() += '"';
                else {
                    quoted = false;
                    if (n != EOF) std::ungetc(n, f);
                }
            } else {
                fields.back() += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.emplace_back();
        } else if (ch == '\r') {
            int n = std::fgetc(f);
            if (n != '\n' && n != EOF) std::ungetc(n, f);
            break;
        } else if (ch == '\n') {
            break;
        } else {
            fields.back() += ch;
        }
    }
    return any;
}

// Sends the records added so far to the file; false (error set) when that fails.
bool flush_added(Table::Impl& t) {
    FileDriver& d = *t.file;
    if (!d.writing) return true;
    d.writing = false;
    if (std::fflush(d.f) == 0) return true;
    d.lost = errno;
    set_error(code::driver, std::string("Cannot write the file: ") + std::strerror(d.lost), t.error_name(), d.lost);
    return false;
}

// A failed flush that no operation reported yet.
bool report_lost(Table::Impl& t) {
    FileDriver& d = *t.file;
    if (!d.lost) return false;
    set_error(code::driver, std::string("Cannot write the file: ") + std::strerror(d.lost), t.error_name(), d.lost);
    return true;
}

void write_csv_field(std::string& out, std::string_view v) {
    bool quote = v.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quote) {
        out += v;
        return;
    }
    out += '"';
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

// Exports and saved pages may be written where others can write too: a file
// is created or written only as a plain file of this user, never through a
// symbolic link, and keeps rights for its owner alone.
void file_create(Table::Impl& t) {
    const int fd = ::open(path_of(t).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return io_error(t, "Cannot create the file");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return set_error(code::driver, "Cannot create the file: it is not a plain file of this user", t.error_name());
    }
    const bool ok = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0;
    ::close(fd);
    if (!ok) return io_error(t, "Cannot create the file");
    set_ok(t.error_name());
}

void file_open(Table::Impl& t, int) {
    if (t.file && t.file->f) return set_error(code::already_open, {}, t.error_name());
    std::error_code ec;
    if (!std::filesystem::exists(path_of(t), ec)) return set_error(code::missing, {}, t.error_name());
    // Written only when it is not a link; read (an import) either way.
    std::FILE* f = nullptr;
    if (const int fd = ::open(path_of(t).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        f = ::fdopen(fd, "r+b");
        if (!f) ::close(fd);
    }
    if (!f) f = std::fopen(path_of(t).c_str(), "rbe");
    if (!f) return io_error(t, "Cannot open the file");
    t.file = std::make_unique<FileDriver>();
    t.file->f = f;
    // An export of a large table writes many short records.
    constexpr std::size_t kBuffer = 64 << 10;
    t.file->buffer = std::make_unique<char[]>(kBuffer);
    std::setvbuf(f, t.file->buffer.get(), _IOFBF, kBuffer);
    t.open = true;
    set_ok(t.error_name());
}

// The close writes what is buffered and says whether every record reached the file.
void file_close(Table::Impl& t) {
    bool ok = true;
    if (t.file && t.file->f) {
        ok = flush_added(t) && !report_lost(t);
        const int failed = std::fclose(t.file->f) != 0 ? errno : 0;
        t.file->f = nullptr;
        if (ok && failed) {
            errno = failed;
            io_error(t, "Cannot write the file");
            ok = false;
        }
    }
    t.file.reset();
    t.open = false;
    if (ok) set_ok(t.error_name());
}

void file_remove(Table::Impl& t) {
    if (t.open) return set_error(code::already_open, {}, t.error_name());
    std::error_code ec;
    if (!std::filesystem::remove(path_of(t), ec)) {
        if (ec) return set_error(code::driver, ec.message(), t.error_name(), ec.value());
        return set_error(code::missing, {}, t.error_name());
    }
    set_ok(t.error_name());
}

void file_empty(Table::Impl& t) {
    if (!require(t)) return;
    // The file as opened, not the name again: never through a link.
    std::FILE* f = t.file->f;
    t.file->writing = false;
    t.file->lost = 0;  // the records it would have held go anyway
    if (std::fflush(f) != 0 || ::ftruncate(::fileno(f), 0) != 0) return io_error(t, "Cannot empty the file");
    std::rewind(f);
    set_ok(t.error_name());
}

void file_set(Table::Impl& t) {
    if (!t.file || !t.file->f) return;
    flush_added(t);  // a failure is kept for the next add or the close
    std::fseek(t.file->f, 0, SEEK_SET);
}

void file_next(Table::Impl& t) {
    if (!require(t) || !flush_added(t)) return;
    auto& st = t.state();
    std::FILE* f = t.file->f;
    const int len = t.decl.record_length();
    switch (t.decl.spec().driver) {
    case Driver::csv: {
        std::vector<std::string> values;
        if (!read_csv_record(f, values)) return set_error(code::end_of_records, {}, t.error_name());
        t.blank(st.buf.data());
        std::size_t i = 0;
        for (int fi = 0; fi < static_cast<int>(t.decl.fields().size()) && i < values.size(); ++fi) {
            if (t.decl.fields()[static_cast<std::size_t>(fi)].type == FieldType::RESERVED) continue;
            Field(t.self, fi).set(std::string_view(from_text(values[i++])));
        }
        st.last_len = len;
        break;
    }
    case Driver::ascii: {
        std::string line;
        int c = std::fgetc(f);
        if (c == EOF) return set_error(code::end_of_records, {}, t.error_name());
        for (; c != EOF && c != '\n'; c = std::fgetc(f)) line += static_cast<char>(c);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = from_text(line);
        put_string(st.buf.data(), static_cast<std::size_t>(len), line);
        st.last_len = static_cast<int>(std::min<std::size_t>(line.size(), static_cast<std::size_t>(len)));
        break;
    }
    default: {
        std::size_t n = std::fread(st.buf.data(), 1, static_cast<std::size_t>(len), f);
        if (n == 0) return set_error(code::end_of_records, {}, t.error_name());
        if (n < static_cast<std::size_t>(len)) std::memset(st.buf.data() + n, 0, static_cast<std::size_t>(len) - n);
        st.last_len = static_cast<int>(n);
    }
    }
    set_ok(t.error_name());
}

void file_add(Table::Impl& t, int length) {
    if (!require(t)) return;
    auto& st = t.state();
    if (report_lost(t)) return;
    std::FILE* f = t.file->f;
    // Records follow one another at the end: only the first of a run seeks
    // there (a seek would write the buffer out).
    if (!t.file->writing) std::fseek(f, 0, SEEK_END);
    std::string out;
    switch (t.decl.spec().driver) {
    case Driver::csv: {
        bool first = true;
        for (int fi = 0; fi < static_cast<int>(t.decl.fields().size()); ++fi) {
            auto& fd = t.decl.fields()[static_cast<std::size_t>(fi)];
            if (fd.type == FieldType::RESERVED) continue;
            if (!first) out += ',';
            first = false;
            write_csv_field(out, to_text(Field(t.self, fi).text()));
        }
        out += "\r\n";
        break;
    }
    case Driver::ascii:
        out = to_text(clip(st.buf.data(), static_cast<std::size_t>(t.decl.record_length()))) + "\n";
        break;
    default:
        out.assign(st.buf.data(),
                   static_cast<std::size_t>(std::clamp(length, 0, t.decl.record_length())));
    }
    t.file->writing = true;
    if (std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
        t.file->lost = errno;
        return io_error(t, "Cannot write the file");
    }
    set_ok(t.error_name());
}

// What is measured by name includes the records still buffered.
bool flushed_for_measure(Table::Impl& t) { return !t.file || !t.file->f || flush_added(t); }

std::int64_t file_bytes(Table::Impl& t) {
    if (!flushed_for_measure(t)) return 0;
    std::error_code ec;
    auto n = std::filesystem::file_size(path_of(t), ec);
    if (ec) {
        set_error(code::missing, {}, t.error_name());
        return 0;
    }
    set_ok(t.error_name());
    return static_cast<std::int64_t>(n);
}

std::int64_t file_records(Table::Impl& t) {
    if (t.decl.spec().driver == Driver::raw || t.decl.spec().driver == Driver::flat) {
        std::int64_t n = file_bytes(t);
        return (n + t.decl.record_length() - 1) / std::max(1, t.decl.record_length());
    }
    if (!flushed_for_measure(t)) return 0;
    std::FILE* f = std::fopen(path_of(t).c_str(), "rb");
    if (!f) {
        set_error(code::missing, {}, t.error_name());
        return 0;
    }
    std::int64_t lines = 0;
    if (t.decl.spec().driver == Driver::csv) {
        std::vector<std::string> v;
        while (read_csv_record(f, v)) ++lines;
    } else {
        int c, last = '\n';
        while ((c = std::fgetc(f)) != EOF) {
            if (c == '\n') ++lines;
            last = c;
        }
        if (last != '\n') ++lines;
    }
    std::fclose(f);
    set_ok(t.error_name());
    return lines;
}

std::int64_t file_date(Table::Impl& t) {
    if (!flushed_for_measure(t)) return 0;
    struct stat st {};
    if (::stat(path_of(t).c_str(), &st) != 0) {
        set_error(code::missing, {}, t.error_name());
        return 0;
    }
    set_ok(t.error_name());
    return static_cast<std::int64_t>(st.st_mtime);
}

}  // namespace rt::detail
