/*
 * Snapshots a tab's named widgets into PageValues: every ColumnList's rows, and the text of each
 * named line edit and label, searching all descendants of 'root'.
 */
#include "PageValues.h"

#include "common/ColumnList.h"

#include <QLabel>
#include <QLineEdit>

PageValues PageValues::of(const QWidget& root)
{
    PageValues values;
    for (const ColumnList* list : root.findChildren<const ColumnList*>()) {
        QStringList rows;
        rows.reserve(list->count());
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->rowText(i));
        values.lists.insert(list->objectName(), rows);
    }
    for (const QLineEdit* box : root.findChildren<const QLineEdit*>()) {
        if (!box->objectName().isEmpty())
            values.texts.insert(box->objectName(), box->text());
    }
    // Labels go in after boxes, so a label sharing a box's name replaces its text; unnamed ones
    // are left out.
    for (const QLabel* label : root.findChildren<const QLabel*>()) {
        if (!label->objectName().isEmpty())
            values.texts.insert(label->objectName(), label->text());
    }
    return values;
}
