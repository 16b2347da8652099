#include "CodePageFilter.h"

#include "platform/CodePage.h"

#include <QLineEdit>

void CodePageFilter::attach(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString filtered = CodePage::filterLineText(text);
        if (filtered == text)
            return;
        // Keep the cursor where the user was typing, less the characters taken out before it.
        const int cursor = edit->cursorPosition();
        const int removedBefore = int(text.left(cursor).size() - CodePage::filterLineText(text.left(cursor)).size());
        edit->setText(filtered);
        edit->setCursorPosition(cursor - removedBefore);
    });
}
