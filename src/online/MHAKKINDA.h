#pragma once

#include <QDialog>

struct Context;

// About KESENOT, with the address of the setup archive to click.
class MHAKKINDA : public QDialog
{
    Q_OBJECT

public:
    explicit MHAKKINDA(Context& context, QWidget* parent = nullptr);
    void Label1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Context& m_context;
    class QLabel* m_Label1 = nullptr;
};

// The instructions: a few fixed lines, closed by the title bar.
class KULLANMA : public QDialog
{
    Q_OBJECT

public:
    explicit KULLANMA(QWidget* parent = nullptr);
};
