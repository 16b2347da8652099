#pragma once

#include <QDialog>

struct Context;
class anapencere;
class QLabel;
class QLineEdit;
class QPushButton;

// The update window: fetches the published version and offers the setup archive when it is newer.
class YENISURUM : public QDialog
{
    Q_OBJECT

public:
    YENISURUM(Context& context, anapencere& main, QWidget* parent = nullptr);

    void Command4Click(); // Check The Version
    void Command1Click(); // OK: download

private:
    void onFetched(const QString& document);

    Context& m_context;
    anapencere& m_main;
    QLineEdit* m_Text2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_Label4 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Command2 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command4 = nullptr;
};
