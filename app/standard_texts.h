#pragma once
// The texts Qt draws itself (the standard buttons of boxes and dialogs, the
// file dialog, the text fields' menus) in the program's language: the
// program ships no Qt translations, and a desktop user reads no English
// button among Chinese captions.
#include <QTranslator>

class standard_texts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
