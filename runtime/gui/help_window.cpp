/*
 * Shows one help document as a list of its pages, a word search over them and a browser. The
 * constructor builds the widgets, wires their signals and ends with load(), which reads the folder
 * into pages_; the contents list and search() both work from that copy, so a file added later is
 * not listed. List items carry their page's path, and clicks, Enter and links lead to open(),
 * which gives the browser the file and sets the window title. The show functions pick a tab and go
 * through open() too, except show_page(), whose HTML comes from the caller.
 */
#include "runtime/gui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "runtime/gui/icons.h"

namespace rt::gui {
namespace {

constexpr int kFileRole = Qt::UserRole;

// A file that cannot be opened gives an empty string, and load() then lists the page under its
// file name with no text to search. The bytes are read as UTF-8 whatever charset the page
// declares.
QString html_of(const std::filesystem::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

// Any directory and the extension go before the case is lowered, so "docs/Guide.HLP" gives
// help/guide. The lambda takes unsigned char because std::tolower is undefined for negative
// values.
std::filesystem::path help_folder(const std::string& help_file) {
    std::string name = std::filesystem::path(help_file).stem().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return resource_dir() / "help" / name;
}

// A run of other characters becomes one '-', none at the start, and the one left at the end is
// removed: "Print & Export (PDF)" gives print-export-pdf.html. As '/' and '.' are replaced as
// well, the page always lies directly in the folder. A keyword without letters or digits leaves
// just ".html".
std::filesystem::path help_page(const std::filesystem::path& folder, const std::string& keyword) {
    std::string name;
    for (unsigned char c : keyword) {
        if (std::isalnum(c)) name += static_cast<char>(std::tolower(c));
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return folder / (name + ".html");
}

HelpWindow::HelpWindow(std::filesystem::path folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)) {
    setWindowTitle("Help");
    if (QIcon icon = QIcon::fromTheme("help-browser"); !icon.isNull()) setWindowIcon(icon);
    auto* split = new QSplitter(this);
    tabs_ = new QTabWidget(split);
    contents_ = new QListWidget;
    // A long title wraps rather than being cut.
    contents_->setWordWrap(true);
    contents_->setTextElideMode(Qt::ElideNone);
    tabs_->addTab(contents_, "&Contents");
    auto* search_tab = new QWidget;
    auto* lay = new QVBoxLayout(search_tab);
    auto* prompt = new QLabel("&Words to look for:", search_tab);
    field_ = new QLineEdit(search_tab);
    prompt->setBuddy(field_);
    results_ = new QListWidget(search_tab);
    results_->setWordWrap(true);
    results_->setTextElideMode(Qt::ElideNone);
    lay->addWidget(prompt);
    lay->addWidget(field_);
    lay->addWidget(results_, 1);
    tabs_->addTab(search_tab, "&Search");
    browser_ = new QTextBrowser(split);
    browser_->setOpenExternalLinks(false);
    // With this off the browser does not follow links itself but only emits anchorClicked, so the
    // handler below decides where each one goes.
    browser_->setOpenLinks(false);
    split->addWidget(tabs_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(split);
    resize(860, 600);
    split->setSizes({240, 620});

    // Connected to both activation and click, so that the keyboard and a single click work alike.
    // Where one gesture sends both signals, the same page is just set twice.
    auto follow = [this](QListWidgetItem* item) {
        if (item) open(item->data(kFileRole).toString().toStdString());
    };
    connect(contents_, &QListWidget::itemActivated, this, follow);
    connect(contents_, &QListWidget::itemClicked, this, follow);
    connect(results_, &QListWidget::itemActivated, this, follow);
    connect(results_, &QListWidget::itemClicked, this, follow);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& words) { search(words); });
    // The results are already those of the current words, since textChanged has searched after
    // each edit; Enter takes the first.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (results_->count() > 0) open(results_->item(0)->data(kFileRole).toString().toStdString());
    });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links of other schemes, such as http, do nothing. Of the rest only the file name counts:
        // "../other/page.html" opens page.html in this document's folder.
        if (url.isRelative() || url.isLocalFile()) {
            const std::string name = url.isLocalFile() ? url.toLocalFile().toStdString() : url.path().toStdString();
            open(folder_ / std::filesystem::path(name).filename());
        }
    });
    load();
}

void HelpWindow::load() {
    pages_.clear();
    // With an error code, a missing folder gives an iterator already at its end, so the window
    // opens with an empty list instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (entry.path().extension() != ".html") continue;
        const QString html = html_of(entry.path());
        // Parsing the page yields its title and its plain text, so that search() matches what the
        // reader sees and not the tags.
        QTextDocument doc;
        doc.setHtml(html);
        QString title = doc.metaInformation(QTextDocument::DocumentTitle);
        if (title.isEmpty()) title = QString::fromStdString(entry.path().stem().string());
        pages_.push_back({entry.path(), title, doc.toPlainText()});
    }
    // The contents first, then the pages by title.
    std::sort(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) {
        const bool ai = a.file.filename() == "index.html", bi = b.file.filename() == "index.html";
        if (ai != bi) return ai;
        return a.title.localeAwareCompare(b.title) < 0;
    });
    contents_->clear();
    for (const Page& p : pages_) {
        auto* item = new QListWidgetItem(p.title, contents_);
        item->setData(kFileRole, QString::fromStdString(p.file.string()));
    }
}

// The title changes only if the path equals one in pages_. Callers therefore pass folder_ / name,
// the same form the directory iterator gave load(); another spelling of the path would show the
// page but leave the old title.
void HelpWindow::open(const std::filesystem::path& file) {
    browser_->setSearchPaths({QString::fromStdString(folder_.string())});
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    for (const Page& p : pages_)
        if (p.file == file) setWindowTitle("Help - " + p.title);
}

std::filesystem::path HelpWindow::current_page() const { return browser_->source().toLocalFile().toStdString(); }

void HelpWindow::show_contents() {
    tabs_->setCurrentIndex(0);
    open(folder_ / "index.html");
    contents_->setFocus();
}

// The empty keyword is turned away first, as help_page() would make ".html" of it. A failing
// exists() counts as no page.
void HelpWindow::show_topic(const std::string& keyword) {
    const auto page = help_page(folder_, keyword);
    std::error_code ec;
    if (keyword.empty() || !std::filesystem::exists(page, ec)) return show_contents();
    tabs_->setCurrentIndex(0);
    open(page);
    browser_->setFocus();
}

// Must stay the same test as in show_topic(): true means that show_topic() opens the keyword's own
// page and not the contents.
bool HelpWindow::has_topic(const std::string& keyword) const {
    std::error_code ec;
    return !keyword.empty() && std::filesystem::exists(help_page(folder_, keyword), ec);
}

void HelpWindow::show_page(const QString& title, const QString& html) {
    tabs_->setCurrentIndex(0);
    // The HTML has no file of its own, so relative names in it need the document's folder as
    // search path, even when open() has not run yet.
    browser_->setSearchPaths({QString::fromStdString(folder_.string())});
    browser_->setHtml(html);
    setWindowTitle("Help - " + title);
    browser_->setFocus();
}

void HelpWindow::show_search() {
    tabs_->setCurrentIndex(1);
    open(folder_ / "index.html");
    field_->setFocus();
    field_->selectAll();
}

void HelpWindow::show_how_to_use() {
    tabs_->setCurrentIndex(0);
    open(folder_ / "how-to-use-help.html");
    browser_->setFocus();
}

// Words match as parts of words, in any order: "rep print" finds a page with "Printing" and
// "Report". Blank input clears the list and finds nothing. Hits keep the order of pages_.
std::vector<std::string> HelpWindow::search(const QString& words) {
    results_->clear();
    std::vector<std::string> found;
    const QStringList wanted = words.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (wanted.isEmpty()) return found;
    for (const Page& p : pages_) {
        // The newline keeps a word from matching across the end of the title and the start of the
        // text.
        const QString haystack = p.title + "\n" + p.text;
        bool all = std::all_of(wanted.begin(), wanted.end(),
                               [&](const QString& w) { return haystack.contains(w, Qt::CaseInsensitive); });
        if (!all) continue;
        auto* item = new QListWidgetItem(p.title, results_);
        item->setData(kFileRole, QString::fromStdString(p.file.string()));
        found.push_back(p.title.toStdString());
    }
    return found;
}

}  // namespace rt::gui
