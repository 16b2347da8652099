#pragma once

#include <QPushButton>

// A push button whose caption wraps onto as many lines as its fixed size needs.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    WrappingButton(const QString& text, const QString& objectName, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
