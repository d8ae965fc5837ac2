#pragma once
// The commands' modeless progress panels in the program
// (KTUI_progress_panel.h): a small tool window over the main window with
// the command's title and one or two bars, each with its message line above
// it. It takes no input and blocks nothing; the command closes it by
// letting it go (or it goes with the main window). The service is installed
// while the object lives.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <vector>

#include "KTUI_progress_panel.h"
#include "std_unique_ptr.h"

class QLabel;
class QProgressBar;
class QWidget;

class progress_panel_window : public QDialog {
public:
    progress_panel_window(QWidget* parent, const QString& title, int bars);
    void set_bar(int bar, long pos, long low, long high, const QString& message);
    // The bars and their message lines, first bar first.
    const std::vector<QProgressBar*>& bars() const { return m_bars; }
    const std::vector<QLabel*>& messages() const { return m_messages; }

private:
    std::vector<QProgressBar*> m_bars;
    std::vector<QLabel*> m_messages;
};

class progress_panels : public QObject {
public:
    // The panels open over parent (the main window).
    explicit progress_panels(QWidget* parent);
    ~progress_panels() override;

    std::unique_ptr<KTUI_progress_panel> open(const CString& title, int bars);
    // The panels open now.
    std::vector<progress_panel_window*> windows() const;

private:
    QWidget* m_parent;
};
