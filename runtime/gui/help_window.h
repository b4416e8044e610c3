#pragma once
// The help window: a help document is a folder of HTML pages, one per help
// keyword (the page's file is the keyword in lower case with '-' for what is
// not a letter or digit: "Assets Management" is assets-management.html), with
// index.html for its contents and how-to-use-help.html for the window itself.
// The window lists the pages, searches their text and shows one page in a
// text browser.
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace rt::gui {

// The folder of the help document a program names ("VLMGUIDE.HLP" is
// help/vlmguide in the resources).
std::filesystem::path help_folder(const std::string& help_file);
// The page of a keyword within a help document's folder.
std::filesystem::path help_page(const std::filesystem::path& folder, const std::string& keyword);

class HelpWindow final : public QWidget {
public:
    HelpWindow(std::filesystem::path folder, QWidget* parent);

    void show_contents();
    void show_topic(const std::string& keyword);  // the contents when it has no page
    bool has_topic(const std::string& keyword) const;
    // A page made for a window that has none in the document.
    void show_page(const QString& title, const QString& html);
    void show_search();
    void show_how_to_use();
    // The pages whose text holds every word of `words`, by title.
    std::vector<std::string> search(const QString& words);

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* search_field() const { return field_; }
    QListWidget* results() const { return results_; }
    std::filesystem::path current_page() const;

private:
    struct Page {
        std::filesystem::path file;
        QString title, text;
    };
    void load();
    void open(const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::vector<Page> pages_;
    QTabWidget* tabs_;
    QListWidget* contents_;
    QLineEdit* field_;
    QListWidget* results_;
    QTextBrowser* browser_;
};

}  // namespace rt::gui
