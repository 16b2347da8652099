#pragma once

#include <QString>

#include <optional>

class QWidget;

// Message boxes. Windows ask through this seam, so tests can read the texts and give the answers.
class Prompter
{
public:
    enum class Icon
    {
        None,
        Information
    };

    virtual ~Prompter() = default;
    // A box with an OK button only.
    virtual void message(QWidget* parent, const QString& text, const QString& title = QStringLiteral("KESENOT"),
                         Icon icon = Icon::None) = 0;
    // A box with Yes and No; true on Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title = QStringLiteral("KESENOT")) = 0;
    // A box that asks for a password, shown as "*"; nothing when the user cancels.
    virtual std::optional<QString> password(QWidget* parent, const QString& text,
                                            const QString& title = QStringLiteral("KESENOT")) = 0;
};

class MessageBoxPrompter : public Prompter
{
public:
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    std::optional<QString> password(QWidget* parent, const QString& text, const QString& title) override;
};
