/*
 * Checks a program's command line against its Command. parse walks the arguments once: --help or a
 * refusal ends it with an exit code, and the rest is sorted into options and operands, while the
 * toolkit's own options are skipped for the toolkit to read. check wraps it for programs that need
 * the verdict alone.
 */
#include "runtime/core/arguments.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace rt::args {
namespace {

// The toolkit's standard options, each with one dash or two.
constexpr std::string_view kWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title",    "qwindowicon",        "icon",          "session", "style",          "stylesheet", "display",
    "name",     "visual",             "qmljsdebugger"};
// The value has to follow the sign in the same argument: "-style=x" is taken, a bare "-style="
// falls through and is refused as unknown.
constexpr std::string_view kJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};
constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};

bool among(std::string_view word, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

void print_usage(std::FILE* to, const Command& c) {
    std::fprintf(to, "usage: %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
}

}  // namespace

Command desktop(std::string_view name) {
    Command c;
    c.name = name;
    c.usage = name;
    c.desktop = true;
    return c;
}

int refuse(const Command& c, std::string_view why) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(why.size()), why.data());
    print_usage(stderr, c);
    return 2;
}

std::optional<Parsed> parse(int argc, const char* const* argv, const Command& c, int& exit_code) {
    Parsed p;
    bool options_ended = false;
    auto refused = [&](std::string why) {
        exit_code = refuse(c, why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_ended && arg == "--help") {
            print_usage(stdout, c);
            if (c.desktop) std::printf("The desktop toolkit's standard options (-style, -platform ...) are taken.\n");
            exit_code = 0;
            return std::nullopt;
        }
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        // A lone "-" and an empty argument count as operands. After "--" so does everything, even
        // "--help".
        if (options_ended || arg.size() < 2 || arg.front() != '-') {
            if (static_cast<int>(p.operands.size()) >= c.max_operands)
                return refused("unexpected argument " + std::string(arg));
            p.operands.push_back(arg);
            continue;
        }
        // Compared with its dashes as typed, and before the toolkit's lists, so a command's own
        // option wins over one of the same name.
        if (among(arg, c.options)) {
            p.options.push_back(arg);
            continue;
        }
        if (c.desktop) {
            std::string_view word = arg.substr(arg.starts_with("--") ? 2 : 1);
            if (among(word, kFlags)) continue;
            if (std::any_of(std::begin(kJoined), std::end(kJoined),
                            [&](std::string_view j) { return word.starts_with(j) && word.size() > j.size(); }))
                continue;
            if (among(word, kWithValue)) {
                if (i + 1 >= argc) return refused("option " + std::string(arg) + " needs a value");
                // The value is stepped over unread, so in "-title --help" the second word is a
                // title and prints no usage.
                ++i;
                continue;
            }
        }
        return refused("unknown option " + std::string(arg));
    }
    exit_code = -1;
    // The views in p point into argv, whose strings must outlive it.
    return p;
}

int check(int argc, const char* const* argv, const Command& c) {
    int exit_code = -1;
    return parse(argc, argv, c, exit_code) ? -1 : exit_code;
}

}  // namespace rt::args
