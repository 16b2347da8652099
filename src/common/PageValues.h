#pragma once

#include <QHash>
#include <QStringList>

class QWidget;

// What a tab shows, as plain values, for a page that prints it: the rows of its lists and the texts of its
// boxes and labels, by the object name they carry on the tab and on the page alike.
struct PageValues
{
    QHash<QString, QStringList> lists;
    QHash<QString, QString> texts;

    QStringList rows(const QString& name) const { return lists.value(name); }
    QString text(const QString& name) const { return texts.value(name); }

    // The values of the named lists, boxes and labels inside 'root'.
    static PageValues of(const QWidget& root);
};
