// The message boxes the user sees: one size, no minimise or maximise button, and wide enough for the title.
#include "app/AppStyle.h"
#include "platform/Prompter.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/Typing.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once before any box is built, so every width measured below is that of a styled box.
    void initTestCase() { AppStyle::apply(); }

    void boxesShowTheirTitle_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("text");
        QTest::newRow("short message") << false << "Save complete....";
        // Short texts, so any width well beyond the text must come from the title.
        QTest::newRow("short question") << true << "Sure ?";
    }
    void boxesShowTheirTitle()
    {
        QFETCH(bool, question);
        QFETCH(QString, text);
        MessageBoxPrompter boxes;
        // Default arguments are picked by the static type, so calling through this reference uses
        // the ones Prompter declares.
        Prompter& prompter = boxes; // the defaults of the seam, as the windows call it
        int width = 0;
        int titleWidth = 0;
        Qt::WindowFlags flags;
        // Set up before the prompter call, which only returns once the box is closed; the button
        // click in the handler is what closes it.
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("KESENOT"));
            // Values are copied out and checked after the call, because a failing QVERIFY or
            // QCOMPARE inside the lambda returns only from the lambda.
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            flags = box->windowFlags();
            box->buttons().first()->click();
        });
        if (question)
            prompter.question(nullptr, text);
        else
            prompter.message(nullptr, text);
        QVERIFY2(width >= titleWidth + 120,
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
        // No minimise or maximise button while close stays, so the box keeps one size and can
        // still be dismissed.
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }

    // The password asked again: typed hidden, given back on OK, nothing on Cancel.
    void passwordBoxHidesWhatIsTyped_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void passwordBoxHidesWhatIsTyped()
    {
        QFETCH(bool, ok);
        MessageBoxPrompter boxes;
        Prompter& prompter = boxes;
        int width = 0;
        int titleWidth = 0;
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            QVERIFY(box);
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            // findChild takes the first QLineEdit in the dialog as the password field.
            auto* text = box->findChild<QLineEdit*>();
            QCOMPARE(text->echoMode(), QLineEdit::Password);
            // Turkish letters and a space check that the text comes back unchanged.
            typeText(text, QStringLiteral("gizli şifre"));
            // Taken before the click, while the box still shows the hidden text.
            saveScreenshot(box, QStringLiteral("password-again"));
            auto* buttons = box->findChild<QDialogButtonBox*>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        // The typed text must come back only when the row clicks OK.
        const std::optional<QString> typed =
            prompter.password(nullptr, QStringLiteral("Your password"), QStringLiteral("Encrypt Data Files"));
        QCOMPARE(typed, ok ? std::optional<QString>(QStringLiteral("gizli şifre")) : std::nullopt);
        // Its whole title shows beside the frame's buttons.
        QVERIFY2(width >= titleWidth + 120,
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestPrompter)
#include "TestPrompter.moc"
