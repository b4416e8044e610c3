#pragma once
// The Qt front end under test: one QApplication per test process, a front
// end per test, and ways to find what a person sees.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/tempdir.h"

namespace guitest {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class Gui : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        fe = std::make_unique<rt::gui::QtFrontEnd>();
    }
    void TearDown() override {
        fe.reset();
        QApplication::processEvents();
    }

    rt::Window* window(const std::string& title) const {
        for (rt::Window* w : fe->runtime().windows())
            if (w->def().title == title) return w;
        return nullptr;
    }
    template <class W>
    W* widget(const std::string& title, int control) const {
        rt::Window* w = window(title);
        return w ? dynamic_cast<W*>(fe->control_widget(*w, control)) : nullptr;
    }
    // Types text as key presses, characters beyond ASCII included.
    static void type(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    // Lets queued work (zero timers, deferred deletes) run.
    static void settle(int ms = 20) { QTest::qWait(ms); }

    testsupport::TempWorkspace workspace;
    std::unique_ptr<rt::gui::QtFrontEnd> fe;
};

}  // namespace guitest
