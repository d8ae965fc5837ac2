#pragma once
// Clicking a button of the dialog in the property pane as a user does: the
// button found by its text (in the dialog's bar or on a row), its row
// scrolled into view, then a mouse click on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "CFrameWndKT_VORN.h"
#include "property_grid.h"

namespace app_test {

inline void press_pane_button(CFrameWndKT_VORN& frame, const char* caption) {
    property_grid& grid = *frame.grid();
    const QString text = QString::fromUtf8(caption);
    QPushButton* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QApplication::processEvents();
            for (QPushButton* b : grid.findChildren<QPushButton*>())
                if (b->text().trimmed() == text && b->isVisible() && b->isEnabled()) button = b;
            return button != nullptr;
        },
        5000))
        << "no button " << caption;
    if (QTreeWidget* tree = grid.tree())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (tree->itemWidget(*it, 1) && tree->itemWidget(*it, 1)->isAncestorOf(button)) tree->scrollToItem(*it);
    QApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

}  // namespace app_test
