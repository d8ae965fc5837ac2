#pragma once
// A command's dialog shown as a property grid: its title, one line per row
// (caption and an editor for the row's kind), the rows of a group under the
// group's line, and the dialog buttons below. Every value typed and every
// button pressed goes through the dialog's own checks and notifications
// (dlg_set_row_value, dlg_press_row), exactly as a script drives it: a
// refused value is explained and the editor shows the kept value again. The
// right button on a row (its caption or its editor) sends the row's
// request (code 9), as dlg_request_row does.
//
// The grid holds the dialog by its grid number and looks it up before each
// use, since a button may end the command and delete the dialog. Rows are
// rebuilt after the event that changed them has returned, never inside an
// editor's own signal.
#include <QWidget>
#include <map>
#include <vector>
#include <string>

#include "CVORN_DLGx.h"
#include "std_function.h"

class QLabel;
class QPushButton;
class QGridLayout;
class QTreeWidget;
class QTreeWidgetItem;

class property_grid : public QWidget, public vorn::DialogObserver {
    Q_OBJECT
public:
    explicit property_grid(QWidget* parent = nullptr);
    ~property_grid() override;

    // Shows dlg (null: nothing). A dialog that is not displayed shows no rows.
    void show_dialog(CVORN_DLGx* dlg);
    // The title shown for a dialog that gives none (its menu caption).
    void set_untitled_title(const QString& title);
    QString title() const;
    // The dialog shown, or null when there is none or it has gone.
    CVORN_DLGx* dialog() const;

    // The widgets of a row, for the program's own use and for tests.
    QWidget* editor(long id) const;
    QPushButton* button(long id) const;
    QTreeWidgetItem* item(long id) const;
    QTreeWidget* tree() const { return m_tree; }

    // What typing a value and pressing a button do; "" or the reason the
    // dialog refused.
    std::string commit(long id, const QString& text);
    std::string press(long id);
    // What the right button on a row does: the dialog's request (code 9).
    std::string request(long id);

    // The folder a file row's dialog opens in when the row names no folder
    // (the model's); unset: the working folder.
    std::function<QString()> start_folder;
    // What a file row does on its button, a click on its caption, or Enter
    // in its unchanged field: the file dialog (CFileDialog, with the row's
    // filter, to open or save or open several as the row says, in the
    // row's folder), then the file chosen is taken as if typed: a file of
    // that folder by its name, another by its path. "" or the reason.
    std::string choose_file(long id);

    // Room for a caption and its value side by side at the pane's first size.
    QSize sizeHint() const override;
    // The widest caption whole beside the narrowest its values can be drawn:
    // the pane never narrows past it (a title takes no part).
    QSize minimumSizeHint() const override;
    // The most the pane may ask for, set by the window that holds it so that
    // its views keep their room; 0: three fifths of the window.
    void set_most_width(int most);

    void layout_changed() override;
    void row_changed(long id) override;

signals:
    // The rows were made anew (the pane's least width may have changed).
    void rebuilt();
    // A value was taken or a button pressed: the command may have changed
    // the model or ended.
    void acted();
    // Escape in the pane (an editor of it leaves the key): the command is to
    // end, as Escape in a view ends it.
    void escape_pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The captions' column as wide as its widest caption (or as the user
    // dragged it), the values the rest.
    void fit_caption_column();
    // The width the captions need whole, and the narrowest the values can
    // be drawn in (the editors' least, never below room for a number).
    int caption_width_needed() const;
    // The captions' column with every caption's lines unwrapped.
    int caption_width_whole() const;
    int value_width_needed() const;
    // The widest line of the rows that span the pane (headings, notes)
    // with its indentation: the pane's width that shows them whole.
    int spanned_width_needed() const;
    // The dialog buttons in as many rows as the pane's width needs, each
    // whole.
    void arrange_buttons();
    void schedule_rebuild();
    void rebuild();
    void add_row(const CVORN_DlgRow& row, QTreeWidgetItem* parent);
    QWidget* make_editor(const CVORN_DlgRow& row);
    void show_value(long id);
    void detach();

    QLabel* m_title;
    QTreeWidget* m_tree;
    QWidget* m_button_bar;
    QGridLayout* m_button_layout;
    std::vector<QPushButton*> m_bar_buttons;  // the dialog buttons, in order
    CVORN_DLGx* m_dialog = nullptr;
    long m_grid = 0;
    bool m_rebuild_pending = false;
    bool m_filling = false;  // editors are being filled: their signals are not the user's
    bool m_fitting = false;  // the caption column is being sized by the pane, not dragged
    int m_caption_width = 0; // the caption column's width the user dragged it to, 0 for none
    int m_laid_out_width = 0; // the caption column's width the rows' heights were taken at
    int m_most_width = 0;
    QString m_untitled_title;
    int m_laid_out_span = 0;  // the rows' width the spanning rows' heights were taken at
    std::map<long, QWidget*> m_editors;
    std::map<long, QPushButton*> m_buttons;
    std::map<long, QTreeWidgetItem*> m_items;
};
